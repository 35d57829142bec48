// The picker frame and the truck picker on the real stations over a demo
// folder: the hook opens car, the search, the hand-over into the console's
// boxes and the plant queue, the marker file, the remembered row, the
// deleted-rows switch of one view, a FORM_chk released before the
// hand-over, and the status station's hand-over.
#include "masters/car_picker.h"
#include "masters/handover.h"
#include "masters/picker_frame.h"
#include "picker_test.h"
#include "support/station_fixture.h"
#include "support/uitest.h"

#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/local_table.h"
#include "engine/select_into.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

using namespace st;

namespace {

// Opens the truck picker through the hook with the modal driver doing
// inside what the operator does; returns retval.
QString openCar(tst::StationFixture &f, tst::ModalDriver::Action inside)
{
    return tst::openPickerAs(f.station(), QStringLiteral("car"), std::move(inside));
}

// A frame picker with the deleted-rows switch, over the truck view.
class SwitchPicker : public PickerFrame {
public:
    explicit SwitchPicker(Station &s)
        : PickerFrame(s, {.form = QStringLiteral("tst"), .caption = QStringLiteral("시험"), .keyName = QStringLiteral("tst"),
                          .subject = QStringLiteral("시험"), .alias = QStringLiteral("im_car"),
                          .codeField = QStringLiteral("CNO"), .remembered = &Globals::now_recno})
    {
        setPickerSize(500, 400);
        enableDeletedRowsSwitch();
    }
    void Init() override
    {
        setPickerColumns({{.name = QStringLiteral("Column1"), .header = QStringLiteral("코드"), .field = QStringLiteral("CNO")}});
    }

protected:
    void handOver() override { closeMaintenance(); }
};

} // namespace

class TstCarPicker : public QObject {
    Q_OBJECT
private slots:
    void boxesOfANestedPanelAreNotTheHosts();
    void pickOnTheConsole();
    void statusStation();
    void rememberedRow_data();
    void rememberedRow();
    void addAndDeleteButtons();
    void headerSortKeepsTheRow();
    void deletedRowsOfOneView();
    void releasedFormChk();
};

// The shipping station: HEAD 0, plant 1 addressed, FORM_chk a form with
// the console's truck and driver boxes. "12" in the code search and Tab
// find " 812"; Enter hands it over.
void TstCarPicker::pickOnTheConsole()
{
    tst::StationFixture f;
    Globals &g = f.g();
    tst::HostForm host({QStringLiteral("Text22"), QStringLiteral("Text35")});
    g.form_chk = &host;
    g.head = 0;
    g.bp1_sele = 1;
    g.bp2_sele = 0;
    g.isediting = false;
    g.car_RECNO = 1;
    QByteArray markerWhileOpen;
    QString foundWhileOpen, caption, title;
    bool gridFocused = false;
    const QString r = openCar(f, [&](QWidget *w) {
        markerWhileOpen = tst::fileBytes(f.file(QStringLiteral("CAR.$$$")));
        caption = w->windowTitle();
        title = tst::child<ui::Label>(w, QStringLiteral("Label1"))->text();
        tst::typeAndTab(w, QStringLiteral("Text1"), QStringLiteral("12"));
        auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
        gridFocused = grid->hasFocus();
        foundWhileOpen = f.station().areas().area(QStringLiteral("im_car")).value(u"CNO").toText();
        tst::savePng(w, QStringLiteral("picker-car"));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    QCOMPARE(markerWhileOpen, QByteArray("Ye_R"));
    QCOMPARE(caption, QStringLiteral("차량관리"));
    QCOMPARE(title, QStringLiteral("차량 선택"));
    QVERIFY(gridFocused);
    QCOMPARE(foundWhileOpen, QStringLiteral(" 812"));
    QVERIFY(r.startsWith(QStringLiteral(" 812  12.10 정대식")));
    QCOMPARE(r.mid(0, 4), QStringLiteral(" 812"));
    QCOMPARE(r.mid(5, 6), QStringLiteral(" 12.10"));
    QCOMPARE(r.mid(12).trimmed(), QStringLiteral("정대식"));
    QCOMPARE(host.box(QStringLiteral("Text22")), QStringLiteral(" 812"));
    QCOMPARE(host.box(QStringLiteral("Text35")), QStringLiteral("정대식"));
    eng::Cursor &q = f.station().areas().area(QStringLiteral("ch_ip1"));
    QCOMPARE(q.value(u"cno").toText(), QStringLiteral(" 812"));
    QCOMPARE(q.value(u"name").toText().trimmed(), QStringLiteral("정대식"));
    QVERIFY(!QFile::exists(f.file(QStringLiteral("CAR.$$$"))));
    QCOMPARE(g.jiwon_chk.get(), QStringLiteral(" "));
    QCOMPARE(g.head.get(), 0.0);
    QVERIFY(!g.isediting.get());
    QVERIFY(host.isEnabled());
    QVERIFY(f.boxes().ok());
}

// The status station hands over into FORM_chk.Text7 and Text8 (the whole
// name) and writes no marker file.
void TstCarPicker::statusStation()
{
    tst::StationFixture::Options o;
    o.kind = StationKind::Status;
    tst::StationFixture f(o);
    Globals &g = f.g();
    tst::HostForm host({QStringLiteral("Text7"), QStringLiteral("Text8")});
    g.form_chk = &host;
    g.head = 1;
    g.car_RECNO = 7; // "5519" 한동욱, lent by another plant
    bool marker = true;
    const QString r = openCar(f, [&](QWidget *w) {
        marker = QFile::exists(f.file(QStringLiteral("CAR.$$$")));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QVERIFY(!marker);
    QCOMPARE(r.left(4), QStringLiteral("5519"));
    QCOMPARE(host.box(QStringLiteral("Text7")), QStringLiteral("5519"));
    QCOMPARE(host.box(QStringLiteral("Text8")), QStringLiteral("한동욱"));
    QCOMPARE(g.jiwon_chk.get(), QStringLiteral("Y"));
    QCOMPARE(g.head.get(), 1.0); // HEAD 1 survives the picker
}

void TstCarPicker::rememberedRow_data()
{
    QTest::addColumn<int>("remembered");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("rememberedAfter");
    // The view is in number order: record 1 is "  75", record 10 "9318".
    QTest::newRow("0: where the view stands") << 0 << false << QStringLiteral("  75  10.95 서정훈") << 0;
    QTest::newRow("3") << 3 << false << QStringLiteral("1152  10.87 박철민") << 3;
    QTest::newRow("beyond the rows: the last") << 99 << false << QStringLiteral("9318  11.91 오태근") << 10;
    QTest::newRow("an empty view") << 4 << true << QStringLiteral("       0.00 ") << 0;
}

// The hand-over takes the remembered row: lowered to the row count, the
// view not moved when 0; an empty view hands over empty values.
void TstCarPicker::rememberedRow()
{
    QFETCH(int, remembered);
    QFETCH(bool, empty);
    QFETCH(QString, result);
    QFETCH(int, rememberedAfter);
    tst::StationFixture f;
    Globals &g = f.g();
    if (empty)
        f.station().nhnd()->exec(QStringLiteral("DELETE FROM \"car\""));
    tst::HostForm host({QStringLiteral("Text22"), QStringLiteral("Text35")});
    g.form_chk = &host;
    g.head = 0;
    g.bp1_sele = 1;
    g.car_RECNO = remembered;
    const QString r = openCar(f, [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    QCOMPARE(r.trimmed(), result.trimmed());
    QCOMPARE(r.left(12), result.left(12));
    QCOMPARE(eng::cp949::width(r), 22);
    QCOMPARE(int(g.car_RECNO.get()), rememberedAfter);
    const QString number = result.left(4);
    QCOMPARE(host.box(QStringLiteral("Text22")), number.trimmed().isEmpty() ? QString() : number);
    QCOMPARE(f.station().areas().area(QStringLiteral("ch_ip1")).value(u"cno").toText(), number);
}

namespace {
// A panel that takes its own picks, as the schedule-entry panel does.
class ReceiverPanel : public QWidget, public st::PickReceiver {
public:
    explicit ReceiverPanel(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("yej_input1"));
        new ui::TextBox(QStringLiteral("Text22"), this);
    }
    bool receivePick(const QString &box, const eng::Value &v) override
    {
        received << box + QLatin1Char('=') + v.toText();
        return true;
    }
    QStringList received;
};
} // namespace

// The console's truck box and the panel's aggregate box are both Text22; the
// panel is built before the console's input row. A pick for the console goes
// into the console's box, one for the panel through the panel.
void TstCarPicker::boxesOfANestedPanelAreNotTheHosts()
{
    ui::Form host(QStringLiteral("host"));
    auto *panel = new ReceiverPanel(&host);
    auto *row = new QWidget(&host);
    auto *own = new ui::TextBox(QStringLiteral("Text22"), row);
    QVERIFY(st::putPickBox(&host, QStringLiteral("TEXT22"), eng::Value(QStringLiteral(" 812"))));
    QCOMPARE(own->value(), QStringLiteral(" 812"));
    QCOMPARE(panel->findChild<ui::TextBox *>(QStringLiteral("Text22"))->value(), QString());
    QVERIFY(st::putPickBox(panel, QStringLiteral("Text22"), eng::Value(QStringLiteral("07"))));
    QCOMPARE(panel->received, QStringList{QStringLiteral("Text22=07")});
    QVERIFY(!st::putPickBox(row, QStringLiteral("Text99"), eng::Value(QStringLiteral("x"))));
}

// After the add button the mode button reads "선택" and the delete button
// works, even in pick mode; an add without a number is refused.
void TstCarPicker::addAndDeleteButtons()
{
    tst::StationFixture f;
    f.g().head = 10;
    f.g().car_RECNO = 1;
    f.boxes()
        .expect(QStringLiteral("추가할 차량번호 입력해주세요!!!"), QString(), ui::ID::OK)
        .expect(QStringLiteral("자료를 지움니까?"), QStringLiteral("삭제"), ui::ID::No);
    QString modeAtStart, modeAfterAdd, modeAfterFlip, title;
    openCar(f, [&](QWidget *w) {
        auto *mode = tst::child<ui::CaptionButton>(w, QStringLiteral("_command3"));
        modeAtStart = mode->caption();
        tst::press(w, QStringLiteral("_command1"));
        modeAfterAdd = mode->caption();
        tst::press(w, QStringLiteral("_command2"));
        tst::press(w, QStringLiteral("_command3"));
        modeAfterFlip = mode->caption();
        title = tst::child<ui::Label>(w, QStringLiteral("Label1"))->text();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QCOMPARE(modeAtStart, QStringLiteral("수정"));
    QCOMPARE(modeAfterAdd, QStringLiteral("선택"));
    QCOMPARE(modeAfterFlip, QStringLiteral("선택"));
    QCOMPARE(title, QStringLiteral("차량 관리"));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(f.station().areas().area(QStringLiteral("im_car")).count(), 10);
    QVERIFY(!f.g().isediting.get());
    QCOMPARE(f.g().head.get(), 0.0);
}

// A header click orders by its column, the header red, the current truck
// still current.
void TstCarPicker::headerSortKeepsTheRow()
{
    tst::StationFixture f;
    f.g().head = 10;
    f.g().car_RECNO = 2; // " 812"
    QString current;
    QColor red, other;
    QString first;
    openCar(f, [&](QWidget *w) {
        auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
        Q_EMIT grid->horizontalHeader()->sectionClicked(1); // 기 사 명
        eng::Cursor &car = f.station().areas().area(QStringLiteral("im_car"));
        current = car.value(u"CNO").toText();
        red = grid->gridModel()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
        other = grid->gridModel()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
        car.goTop();
        first = car.value(u"NAME").toText().trimmed();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QCOMPARE(current, QStringLiteral(" 812"));
    QCOMPARE(red, QColor(Qt::red));
    QCOMPARE(other, QColor(Qt::black));
    QCOMPARE(first, QStringLiteral("강민호")); // names in CP949 order
}

// The deleted-rows switch shows the picker's view's deleted rows and the
// mark column only: a local table's deleted row stays hidden, and after
// the close the view hides its deleted rows again.
void TstCarPicker::deletedRowsOfOneView()
{
    tst::StationFixture f;
    const QString path = f.file(QStringLiteral("TEMP/marks.dbf"));
    eng::LocalTable::create(path, {{.name = QStringLiteral("N"), .type = 'N', .width = 2}});
    eng::LocalTable &t = f.station().areas().useTable(40, path, QStringLiteral("marks"));
    t.appendBlank();
    t.appendBlank();
    t.deleteRecord();
    eng::Cursor &car = f.station().areas().area(QStringLiteral("im_car"));
    int shown = 0, tableRows = 0, tableSelected = 0;
    bool marks = false;
    tst::ModalDriver d;
    d.on(QStringLiteral("tst"), tst::inPicker([&](QWidget *w) {
        auto *label = tst::child<ui::Label>(w, QStringLiteral("Label1"));
        QTest::mouseDClick(label, Qt::LeftButton);
        car.goTop();
        car.deleteRecord(); // pending until the view sends it
        shown = car.count();
        tableRows = t.count();
        tableSelected = eng::selectInto(QStringLiteral("tmp"), t, QStringList{})->recordCount();
        marks = !tst::child<ui::Grid>(w, QStringLiteral("Grid1"))->verticalHeader()->isHidden();
        QTest::keyClick(w, Qt::Key_Escape);
    }));
    ui::runModal(f.g().ed_name.ref(), new SwitchPicker(f.station()));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(shown, 10);
    QVERIFY(marks);
    QCOMPARE(tableRows, 1);
    QCOMPARE(tableSelected, 1);
    QVERIFY(eng::Cursor::deletedHidden());
    QCOMPARE(car.count(), 9);
    QVERIFY(!car.showsDeleted());
}

// FORM_chk released before the hand-over: the picker still closes and
// runs every close step, the queue row is written, and one error names
// the boxes it could not fill.
void TstCarPicker::releasedFormChk()
{
    tst::StationFixture f;
    Globals &g = f.g();
    auto *host = new tst::HostForm({QStringLiteral("Text22"), QStringLiteral("Text35")});
    g.form_chk = host;
    host->release();
    g.head = 0;
    g.bp1_sele = 1;
    g.car_RECNO = 2;
    f.boxes().expectContaining(QStringLiteral("FORM_chk.Text22"), ui::kErrChkTitle, ui::ID::Yes);
    const QString r = openCar(f, [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(f.boxes().seen().size(), 1);
    QVERIFY(f.boxes().seen().first().text.contains(QStringLiteral("FORM_chk.Text35")));
    QCOMPARE(r.left(4), QStringLiteral(" 812"));
    QCOMPARE(f.station().areas().area(QStringLiteral("ch_ip1")).value(u"cno").toText(), QStringLiteral(" 812"));
    QVERIFY(!QFile::exists(f.file(QStringLiteral("CAR.$$$"))));
    QVERIFY(!g.ed_name.get().isSet());
}

QTEST_MAIN(TstCarPicker)
#include "tst_car_picker.moc"
