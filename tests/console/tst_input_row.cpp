// The console's input row in the running shipping station on a demo
// folder: the road of a truck load by keyboard (schedule, truck, weight,
// carrier, temperature, Enter) into the plant-1 queue and on to the slip,
// the registration's branches by configuration, link and answers, the
// schedule loaded by number, the truck search's choice list, the cancel
// button, the guarded take-back from the queue list, the tare capture,
// and the temperature sensor through libQuillon.so on a pseudo-terminal.
#include "app/startup.h"
#include "console/mirox_form.h"
#include "data/station.h"
#include "demo/demo_folder.h"
#include "demo/devsim/devices.h"
#include "devices/quillon.h"
#include "engine/cursor.h"
#include "support/modaldriver.h"
#include "support/schedule_grid.h"
#include "support/sql_peer.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/browse.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/timer.h"

#include <QApplication>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace st;
namespace ID = ui::ID;

namespace {

const QString kDay = QStringLiteral("2024.03.07");
const QString kAnswerTitle = QStringLiteral("아니오 예");
const QString kPanelQuestion = QStringLiteral("1번 판넬로 생산지시를 전송 합니다.");
const QString kPrintQuestion = QStringLiteral("송장을 인쇄 합니까?");
const QString kAsconNow = QStringLiteral("아스콘 송장 인쇄 하시겠습니까?");
const QString kWasteNow = QStringLiteral("폐기물 송장 인쇄 하시겠습니까?");
const QString kNowTitle = QStringLiteral(" 인쇄 확인");
const QString kNotPrinted = QStringLiteral("1 호기 송장인쇄안함!");

// COM4 of the folder at the sensor, read through the library just built.
void useSensor(const tst::StationFixture &f, const QString &device)
{
    st::demo::useSerialDevice(f.folder(), 4, device);
    QFile ini(f.file(QStringLiteral("stations.ini")));
    if (!ini.open(QIODevice::Append))
        qFatal("stations.ini");
    ini.write("\nquillon = " QUILLON_PATH "\n");
}

MiroxForm *consoleOf(Station &s)
{
    return dynamic_cast<MiroxForm *>(s.g().mirox.get().data());
}

QWidget *focused()
{
    return QApplication::focusWidget();
}
void key(Qt::Key k, Qt::KeyboardModifiers m = {})
{
    QTest::keyClick(focused(), k, m);
}
void type(const QString &text)
{
    tst::typeText(focused(), text);
}

// What the slip issue and the print dialog were asked.
struct SlipCalls {
    QList<int> issued;  // ip_pos at each song_prt
    QList<int> printed; // the ch_ip1 row print1 opened on
    bool issue = true;  // what song_prt answers
    QString message;    // and says when it does not issue
};

// A shipping station opened on the demo day, its console open; schedule 2
// left with 8.50 t.
struct Console {
    tst::StationFixture f{{.open = false}};
    MiroxForm *form = nullptr;
    ui::Grid *grid = nullptr;
    bool ready = false;
    SlipCalls calls;

    // fake: the slip issue and print dialog record their calls instead.
    explicit Console(const std::function<void(Console &)> &before = {}, bool fake = true)
    {
        {
            tst::SqlPeer other(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("other"));
            other.exec(QStringLiteral("UPDATE yejung SET ye = ch + 8.5, jan = 8.5 WHERE date = ? AND code = 2"), {kDay});
        }
        if (before)
            before(*this);
        f.restart(true);
        openMainForm(f.station());
        form = consoleOf(f.station());
        grid = form ? form->Grid3() : nullptr;
        ready = form && QTest::qWaitForWindowActive(f.station().window());
        if (!form)
            return;
        form->Timer1()->setInterval(0); // the tests serve the requests
        grid->setFocus();
        if (!fake)
            return;
        Plant1Slips slips;
        slips.song_prt = [this](Station &s) {
            calls.issued << int(s.g().ip_pos.get());
            return calls.issue ? SlipOutcome{1, {}, {}} : SlipOutcome{0, calls.message, {}};
        };
        slips.print1 = [this](Station &, int row) { calls.printed << row; };
        slips.temperature = [](double min, double) { return min + 5; };
        form->setPlant1Slips(slips);
    }
    ui::TextBox *box(const char *name) { return form->control<ui::TextBox>(QLatin1String(name)); }
    ui::TextBox *panelBox(const char *panel, const char *name)
    {
        return form->findChild<QWidget *>(QLatin1String(panel))->findChild<ui::TextBox *>(QLatin1String(name));
    }
    QString text(const char *name) { return box(name)->value().trimmed(); }
    eng::Cursor &queue() { return f.station().areas().area(1); }
    // The day's slips of a schedule on the server: CONO, LUBE, TEMP, newest first.
    QList<QVariantList> slips(int code)
    {
        tst::SqlPeer other(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("slips"));
        return other.rows(QStringLiteral("SELECT cono, lube, temp FROM songjang WHERE date = ? AND code = ? ORDER BY id DESC"),
                          {kDay, code});
    }
    double shipped(int code)
    {
        tst::SqlPeer other(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("shipped"));
        return other.value(QStringLiteral("SELECT ch FROM yejung WHERE date = ? AND code = ?"), {kDay, code}).toDouble();
    }
    QList<int> codes()
    {
        QList<int> out;
        eng::Cursor &q = queue();
        for (int r = 1; r <= q.recordCount(); ++r) {
            q.go(r);
            out << int(q.value(u"code").toNumber());
        }
        return out;
    }
    // Moves the grid onto schedule code.
    void schedule(int code)
    {
        grid->setFocus();
        const int row = int(tst::gridCodes(grid).indexOf(code));
        for (int i = 0; i < row; ++i)
            key(Qt::Key_Down);
    }
    // The input row filled by code for a registration.
    void fill(const char *truck, double gross)
    {
        box("Text22")->setValue(QString::fromLatin1(truck));
        panelBox("Caredit1", "Text2")->setValue(eng::Value(gross));
        box("Text10")->setValue(QStringLiteral("600001"));
        box("Text9")->setValue(QStringLiteral("우리운수(주)"));
    }
    void enter()
    {
        box("Text23")->setFocus();
        key(Qt::Key_Return);
    }
    // A panel port in use and the link switched on.
    void linkOn()
    {
        f.g().com1_use = QStringLiteral("1");
        f.g().bp1_on = 1.0;
    }
    // A load registered with the link on: Yes to the panel's question.
    void registerLinked()
    {
        fill("3521", 5);
        f.boxes().expect(kPanelQuestion, kAnswerTitle, ID::Yes);
        enter();
    }
    bool ok() { return f.boxes().ok(); }
};

} // namespace

class TstInputRow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roadWithoutPorts();
    void branches_data();
    void branches();
    void refusals_data();
    void refusals();
    void scheduleByNumber_data();
    void scheduleByNumber();
    void truckChoiceAndCancel();
    void queueFullThenRowTen();
    void takeBack();
    void tareCapture();
    void sensorOnPty();
    void roadWithPanelAndSensor();
    void missingLibrary();
};

void TstInputRow::initTestCase()
{
    QVERIFY(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
}

// Without any port in use, by keyboard: down to schedule 2, F5, the truck's
// last digits, the gross weight, the carrier code (its pop-up closed with
// Esc), the proposed temperature, Enter, Yes: the slip is issued from the
// new row, which leaves the queue.
void TstInputRow::roadWithoutPorts()
{
    Console c({}, false);
    QVERIFY(c.ready);
    const QList<int> before = c.codes();
    const int slipsBefore = int(c.slips(2).size());
    const double shippedBefore = c.shipped(2);
    c.schedule(2);
    QCOMPARE(c.text("Text8"), QStringLiteral("2"));
    QCOMPARE(c.box("Text21")->number(), 8.5);
    key(Qt::Key_F5);
    QCOMPARE(focused(), c.box("Text22"));
    type(QStringLiteral("21"));
    key(Qt::Key_Tab);
    QCOMPARE(c.text("Text22"), QStringLiteral("3521"));
    QCOMPARE(c.box("Text55")->number(), 11.42);
    QCOMPARE(focused(), c.panelBox("Caredit1", "Text1"));
    type(QStringLiteral("19.92"));
    key(Qt::Key_Tab);
    QCOMPARE(c.panelBox("Caredit1", "Text2")->number(), 8.5);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    QCOMPARE(focused(), c.box("Text10"));
    type(QStringLiteral("00001")); // after the mask's fixed 6
    tst::ModalDriver modal;
    modal.on(QStringLiteral("browse"), tst::act::press(QString(), Qt::Key_Escape));
    key(Qt::Key_Tab);
    QVERIFY2(modal.ok(), qPrintable(modal.report()));
    QCOMPARE(c.text("Text9"), QStringLiteral("우리운수(주)"));
    QCOMPARE(focused(), c.panelBox("ondoedit1", "Text1"));
    const double temperature = c.panelBox("ondoedit1", "Text1")->number();
    QVERIFY(temperature > 0); // proposed on the mix's band
    key(Qt::Key_Tab);
    QCOMPARE(focused(), c.box("Text23"));
    c.f.boxes().expect(kAsconNow, kNowTitle, ID::Yes);
    c.form->grab(); // painted with the row filled
    tst::savePng(c.form, QStringLiteral("input_row_filled"));
    key(Qt::Key_Return);
    QVERIFY2(c.ok(), qPrintable(c.f.boxes().report()));
    // The slip of the net weight and the temperature, booked on schedule 2.
    const QList<QVariantList> slips = c.slips(2);
    QCOMPARE(int(slips.size()), slipsBefore + 1);
    QCOMPARE(slips[0][1].toDouble(), 8.5);
    QCOMPARE(slips[0][2].toDouble(), temperature);
    QCOMPARE(c.shipped(2), shippedBefore + 8.5);
    QCOMPARE(c.codes(), before); // the row left the queue again
    QCOMPARE(c.text("Text33"), QStringLiteral("아스콘 송장인쇄"));
    QCOMPARE(focused(), c.grid);
    QCOMPARE(c.text("Text22"), QString());
    QCOMPARE(c.text("Text9"), QStringLiteral("우리운수(주)")); // kept for the next load
}

void TstInputRow::branches_data()
{
    QTest::addColumn<QString>("com1");
    QTest::addColumn<QString>("com2");
    QTest::addColumn<double>("on");
    QTest::addColumn<int>("schedule");
    QTest::addColumn<QStringList>("boxes"); // question text, answer ("Y"/"N"), ...
    QTest::addColumn<bool>("issue");        // what song_prt answers
    QTest::addColumn<QString>("text33");
    QTest::addColumn<bool>("rowStays");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("printed"); // print1 calls
    QTest::addColumn<int>("issues");  // song_prt calls
    const QString y = QStringLiteral("Y"), n = QStringLiteral("N");
    QTest::newRow("no port, Yes, issued") << "0" << "0" << 0.0 << 2 << QStringList{kAsconNow, y} << true
                                          << QStringLiteral("아스콘 송장인쇄") << false << false << 0 << 1;
    QTest::newRow("no port, Yes, not issued") << "0" << "0" << 0.0 << 2 << QStringList{kAsconNow, y} << false
                                              << kNotPrinted << true << false << 0 << 1;
    QTest::newRow("no port, No") << "0" << "0" << 0.0 << 2 << QStringList{kAsconNow, n} << true << kNotPrinted << false
                                 << false << 0 << 0;
    QTest::newRow("unset port, No undoes") << " " << "" << 0.0 << 2 << QStringList{kAsconNow, n} << true << kNotPrinted
                                           << false << false << 0 << 0;
    QTest::newRow("no port, waste") << "0" << "0" << 0.0 << 9 << QStringList{kWasteNow, y} << true
                                    << QStringLiteral("폐기물 송장인쇄") << false << false << 0 << 1;
    QTest::newRow("link on") << "1" << "0" << 1.0 << 2 << QStringList{kPanelQuestion, y} << true << "" << true << true
                             << 0 << 0;
    QTest::newRow("link on, No to the panel") << "1" << "0" << 1.0 << 2 << QStringList{kPanelQuestion, n} << true << ""
                                              << false << false << 0 << 0;
    QTest::newRow("link off, print") << "1" << "0" << 0.0 << 2 << QStringList{kPanelQuestion, y, kPrintQuestion, y}
                                     << true << QStringLiteral("1 호기 송장인쇄") << true << true << 1 << 0;
    QTest::newRow("link off, no print") << "1" << "0" << 0.0 << 2 << QStringList{kPanelQuestion, y, kPrintQuestion, n}
                                        << true << kNotPrinted << true << true << 0 << 0;
    QTest::newRow("plant-2 port, waste, print") << "0" << "1" << 0.0 << 9 << QStringList{kPrintQuestion, y} << true
                                                << QStringLiteral("1 호기 송장인쇄") << true << false << 1 << 0;
}

// The registration's roads, the input row filled and Enter in the time box.
void TstInputRow::branches()
{
    QFETCH(QString, com1);
    QFETCH(QString, com2);
    QFETCH(double, on);
    QFETCH(int, schedule);
    QFETCH(QStringList, boxes);
    QFETCH(bool, issue);
    QFETCH(QString, text33);
    QFETCH(bool, rowStays);
    QFETCH(bool, flag);
    QFETCH(int, printed);
    QFETCH(int, issues);
    Console c;
    QVERIFY(c.ready);
    Globals &g = c.f.g();
    g.com1_use = com1;
    g.com2_use = com2;
    g.bp1_on = on;
    c.calls.issue = issue;
    c.schedule(schedule);
    c.fill("3521", 8.5);
    c.box("Text33")->setValue(QString());
    for (int i = 0; i + 1 < boxes.size(); i += 2) {
        const QString title = boxes[i] == kAsconNow || boxes[i] == kWasteNow ? kNowTitle : kAnswerTitle;
        c.f.boxes().expect(boxes[i], title, boxes[i + 1] == QLatin1String("Y") ? ID::Yes : ID::No);
    }
    c.enter();
    QVERIFY2(c.ok(), qPrintable(c.f.boxes().report()));
    QCOMPARE(c.text("Text33"), text33);
    const QList<int> codes = c.codes();
    QCOMPARE(codes[2], rowStays ? schedule : 0);
    QCOMPARE(c.form->BP1신규입력, flag);
    QCOMPARE(c.calls.printed.size(), printed);
    QCOMPARE(c.calls.issued.size(), issues);
    if (printed)
        QCOMPARE(c.calls.printed.first(), 3);
    if (rowStays) {
        eng::Cursor &q = c.queue();
        q.go(3);
        QCOMPARE(q.value(u"cno").toText().trimmed(), QStringLiteral("3521"));
        QCOMPARE(q.value(u"u_code").toText().trimmed(), QStringLiteral("600001"));
        QCOMPARE(q.value(u"bno").toText(), QStringLiteral("1"));
    }
    QCOMPARE(c.text("Text27"), QString());
}

void TstInputRow::refusals_data()
{
    QTest::addColumn<QString>("truck");
    QTest::addColumn<QString>("carrier");
    QTest::addColumn<int>("schedule"); // 0: the number box emptied
    QTest::addColumn<double>("production");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank truck") << "   " << "x" << 2 << 5.0 << QStringLiteral("차량번호를 입력하시기 바랍니다.") << "";
    QTest::newRow("no carrier") << "3521" << "" << 2 << 5.0 << QStringLiteral("운반회사명을 입력 하세요!!") << "";
    QTest::newRow("schedule 0") << "3521" << "x" << 0 << 5.0 << ""
                                << QStringLiteral("예정 번호가 없습니다. 예정을 선택하세요.");
    QTest::newRow("above 9.99 with the link on") << "3521" << "x" << 2 << 10.0
                                                  << QStringLiteral("1호기 판넬로는 9.99 톤까지 지시할 수 있습니다.") << "";
}

// Refused before anything is written or asked.
void TstInputRow::refusals()
{
    QFETCH(QString, truck);
    QFETCH(QString, carrier);
    QFETCH(int, schedule);
    QFETCH(double, production);
    QFETCH(QString, notice);
    QFETCH(QString, message);
    Console c;
    QVERIFY(c.ready);
    c.linkOn();
    const QList<int> before = c.codes();
    c.schedule(2);
    c.box("Text22")->setValue(truck);
    c.box("Text9")->setValue(carrier);
    c.box("Text21")->setValue(eng::Value(production));
    if (schedule == 0)
        c.box("Text8")->setValue(eng::Value(0.0));
    if (!notice.isEmpty())
        c.f.boxes().expect(notice, QString(), ID::OK);
    c.enter();
    QVERIFY2(c.ok(), qPrintable(c.f.boxes().report()));
    QCOMPARE(c.codes(), before);
    QVERIFY(!c.form->BP1신규입력);
    QCOMPARE(c.text("Text27"), message);
}

void TstInputRow::scheduleByNumber_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("word");
    QTest::newRow("public with nothing left") << 3 << 0.0 << true << QStringLiteral("아스콘");
    // The demo's return trip on schedule 9 leaves it more than 20 t.
    QTest::newRow("waste proposes production") << 9 << 20.0 << false << QStringLiteral("폐기물");
    QTest::newRow("less than 20 left") << 2 << 8.5 << false << QStringLiteral("아스콘");
    QTest::newRow("no such schedule") << 44 << 0.0 << false << QString();
}

// A schedule number typed into Text8 and left; the lock of a public
// schedule ends with the next schedule loaded.
void TstInputRow::scheduleByNumber()
{
    QFETCH(int, code);
    QFETCH(double, quantity);
    QFETCH(bool, locked);
    QFETCH(QString, word);
    Console c([](Console &k) {
        tst::SqlPeer other(k.f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("public"));
        other.exec(QStringLiteral("UPDATE yejung SET ye = ch, jan = 0 WHERE date = ? AND code = 3"), {kDay});
    });
    QVERIFY(c.ready);
    tst::typeInto(c.form, QStringLiteral("Text8"), QString::number(code));
    QCOMPARE(c.box("Text20")->number(), quantity);
    QCOMPARE(c.box("Text21")->number(), quantity);
    QCOMPARE(c.box("Text21")->isReadOnly(), locked);
    if (!word.isEmpty())
        QCOMPARE(c.text("Text77"), word);
    if (!word.isEmpty()) // the kind number follows the schedule typed
        QCOMPARE(c.text("Text7"), QString::number(word == QStringLiteral("폐기물") ? 2 : 0));
    if (word.isEmpty()) {
        QCOMPARE(c.text("Text16"), QString());
        QCOMPARE(c.text("Text27"), QStringLiteral("해당예정번호가 없습니다"));
        QCOMPARE(focused(), c.grid);
        QCOMPARE(c.box("Text8")->number(), 0.0);
    }
    tst::typeInto(c.form, QStringLiteral("Text8"), QStringLiteral("2"));
    QVERIFY(!c.box("Text21")->isReadOnly());
}

// Two of the demo's trucks end in 2 (1152 and 812): the choice list in
// truck order, Esc taking the one under the cursor. Cancel then empties the
// truck and carrier and hides the panels.
void TstInputRow::truckChoiceAndCancel()
{
    Console c;
    QVERIFY(c.ready);
    c.schedule(2);
    key(Qt::Key_F5);
    type(QStringLiteral("2"));
    QStringList shown;
    tst::ModalDriver modal;
    modal.on(QStringLiteral("차량선택"), [&](QWidget *w) {
        auto *list = dynamic_cast<ui::BrowseWindow *>(w);
        eng::Cursor *rows = list->grid()->recordSource();
        for (int r = 1; r <= rows->recordCount(); ++r) {
            rows->go(r);
            shown << rows->value(u"CNO").toText();
        }
        rows->goTop();
        list->grid()->refresh();
        list->grid()->setFocus();
        QTest::keyClick(list->grid(), Qt::Key_Down);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    key(Qt::Key_Tab);
    QVERIFY2(modal.ok(), qPrintable(modal.report()));
    QCOMPARE(shown, (QStringList{QStringLiteral(" 812"), QStringLiteral("1152")}));
    QCOMPARE(c.text("Text22"), QStringLiteral("1152"));
    QCOMPARE(c.box("Text55")->number(), 10.87);
    QVERIFY(c.form->findChild<QWidget *>(QStringLiteral("Caredit1"))->isVisible());
    // The shared truck area keeps its own order.
    QVERIFY(c.f.station().areas().area(QStringLiteral("im_car")).orderText().isEmpty());
    tst::pressByKey(c.form, QStringLiteral("Command6"));
    QCOMPARE(c.text("Text22"), QString());
    QCOMPARE(c.box("Text55")->number(), 0.0);
    QVERIFY(!c.form->findChild<QWidget *>(QStringLiteral("Caredit1"))->isVisible());
    QCOMPARE(focused(), c.grid);
}

// With ten orders the eleventh is refused; after a removal it takes row 10.
void TstInputRow::queueFullThenRowTen()
{
    Console c;
    QVERIFY(c.ready);
    c.linkOn();
    c.schedule(2);
    for (int i = 0; i < 8; ++i) // the demo's queue holds two orders
        c.registerLinked();
    QVERIFY(!c.codes().mid(0, 10).contains(0));
    c.registerLinked();
    QCOMPARE(c.text("Text27"), QStringLiteral("1호기 더이상 입력이 안됨니다. 생산이 끝날때까지 기다리세요."));
    c.form->입력삭제(1, 4);
    c.registerLinked();
    QCOMPARE(c.codes()[9], 2);
    QVERIFY2(c.ok(), qPrintable(c.f.boxes().report()));
}

// The take-back loads the whole row and rewrites it by number; a free line
// is refused, and a removal in between refuses the correction.
void TstInputRow::takeBack()
{
    Console c;
    QVERIFY(c.ready);
    Globals &g = c.f.g();
    c.linkOn();
    ui::ListBox *list = c.form->List1();
    // Line 1 holds the demo's schedule 1 (truck 3521, carrier 600001).
    list->setFocus();
    list->setListIndex(1);
    c.f.boxes().expect(QStringLiteral("1번 생산지시를 수정 합니까?"), kAnswerTitle, ID::Yes);
    key(Qt::Key_F10, Qt::ShiftModifier); // the right-click by keyboard
    QVERIFY2(c.ok(), qPrintable(c.f.boxes().report()));
    QCOMPARE(g.입력수정.get(), 1.0);
    QCOMPARE(c.text("Text8"), QStringLiteral("1"));
    QCOMPARE(c.text("Text22"), QStringLiteral("3521"));
    QCOMPARE(c.box("Text21")->number(), 9.5);
    QCOMPARE(c.box("Text20")->number(), 20.0);
    QCOMPARE(c.text("Text10"), QStringLiteral("600001"));
    QCOMPARE(c.text("Text35"), QStringLiteral("김영수"));
    QCOMPARE(c.box("Text55")->number(), 11.42);
    QCOMPARE(c.text("Text7"), QStringLiteral("0"));
    // Corrected: production 7.00, the same row.
    c.box("Text21")->setValue(eng::Value(7.0));
    c.f.boxes().expect(kPanelQuestion, kAnswerTitle, ID::Yes);
    c.enter();
    eng::Cursor &q = c.queue();
    q.go(1);
    QCOMPARE(q.value(u"lube").toNumber(), 7.0);
    QCOMPARE(c.codes().mid(0, 3), (QList<int>{1, 5, 0}));
    QCOMPARE(g.입력수정.get(), 0.0);

    // A free line: refused.
    c.form->List1()->setListIndex(3);
    c.form->List1()->rightClick();
    QCOMPARE(c.text("Text27"), QStringLiteral("3번은 수정할 생산지시가 없습니다."));

    // Line 2 taken back, then line 1 removed: the order moved up.
    c.form->List1()->setListIndex(2);
    c.f.boxes().expect(QStringLiteral("2번 생산지시를 수정 합니까?"), kAnswerTitle, ID::Yes);
    c.form->List1()->rightClick();
    c.form->입력삭제(1, 1);
    c.f.boxes().expect(kPanelQuestion, kAnswerTitle, ID::Yes);
    c.enter();
    QCOMPARE(c.text("Text27"), QStringLiteral("2번 생산지시가 그 사이 바뀌었습니다. 다시 선택하세요."));
    QCOMPARE(c.codes().mid(0, 3), (QList<int>{5, 0, 0}));
    QVERIFY2(c.ok(), qPrintable(c.f.boxes().report()));
}

// The tare capture writes only a weight the scale gave; Command7's
// right-click opens the box empty.
void TstInputRow::tareCapture()
{
    Console c;
    QVERIFY(c.ready);
    c.box("Text18")->setValue(QStringLiteral("77"));
    c.form->control<ui::CommandButton>(QStringLiteral("Command7"))->rightClick();
    QCOMPARE(c.text("Text18"), QString());
    QCOMPARE(focused(), c.box("Text18"));
    c.f.boxes().expect(QStringLiteral("저울 중량이 없습니다."), QString(), ID::OK);
    tst::typeInto(c.form, QStringLiteral("Text18"), QStringLiteral("7730"));
    eng::Cursor &car = c.f.station().areas().area(QStringLiteral("im_car"));
    QVERIFY(car.locate([](const eng::Record &r) { return r.value(u"CNO").toText() == QLatin1String("7730"); }));
    QCOMPARE(car.value(u"BINCAR").toNumber(), 11.76);
    c.form->bp_comm3(QStringLiteral("ST,GS,+0012340Kg"));
    QCOMPARE(c.box("Text88")->number(), 12.34);
    c.f.boxes().expect(QStringLiteral("7730번 공차중량이 12.34Ton 으로 입력 되었습니다."), QStringLiteral("공차중량 입력확인"), ID::OK);
    tst::typeInto(c.form, QStringLiteral("Text18"), QStringLiteral("7730"));
    QVERIFY(car.locate([](const eng::Record &r) { return r.value(u"CNO").toText() == QLatin1String("7730"); }));
    QCOMPARE(car.value(u"BINCAR").toNumber(), 12.34);
    QCOMPARE(c.text("Text18"), QString());
    c.f.boxes().expect(QStringLiteral("차번호가 없습니다."), QString(), ID::OK);
    tst::typeInto(c.form, QStringLiteral("Text18"), QStringLiteral("4444"));
    QVERIFY2(c.ok(), qPrintable(c.f.boxes().report()));
}

// The sensor on a pty through the real libQuillon.so: bursts give rows of
// ondo and the average in Text99; a message without a reading leaves it.
void TstInputRow::sensorOnPty()
{
    devsim::TemperatureSensor sensor;
    QVERIFY(sensor.open());
    Console c([&](Console &k) { useSensor(k.f, sensor.portPath()); });
    QVERIFY(c.ready);
    QVERIFY(c.form->Ocomm4());
    QVERIFY(c.form->Ocomm4()->IsPortOpen());
    eng::Cursor &ondo = c.f.station().areas().area(QStringLiteral("ondo"));
    auto waitRows = [&](int n) { return QTest::qWaitFor([&] { return ondo.count() >= n; }, 5000); };
    QVERIFY(sensor.sendReading(160));
    QVERIFY(waitRows(1));
    QVERIFY(sensor.sendReading(161, QByteArray::fromHex("01")));
    QVERIFY(waitRows(2));
    QVERIFY(sensor.sendReading(163));
    QVERIFY(waitRows(3));
    QCOMPARE(c.box("Text99")->number(), 161.0);
    QList<int> aver;
    for (int r = 1; r <= 3; ++r) {
        ondo.go(r);
        aver << int(ondo.value(u"aver").toNumber());
    }
    QCOMPARE(aver, (QList<int>{160, 161, 161}));
    QVERIFY(!c.text("Text5").isEmpty());
    // No reading in the message: the average stands, the text goes.
    QVERIFY(sensor.sendBytes(QByteArray::fromHex("0A05")));
    QVERIFY(QTest::qWaitFor([&] { return c.form->sensorText() == QLatin1String("0A 05"); }, 5000));
    QCOMPARE(c.box("Text99")->number(), 161.0);
    QCOMPARE(c.text("Text5"), QString());
    QCOMPARE(c.f.g().com4_data.get(), QStringLiteral("8")); // the block's data bits
    QFile log(c.f.file(QStringLiteral("SEDBF/SE240307.TXT")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("event 4 rcv:0A 05->"));
}

// COM1 at the simulated panel and COM4 at the sensor, by keyboard after
// one click on the link switch: the load registered waits in row 3, the
// next tick sends the frame with it, and Enter on its list line opens the
// print dialog on it.
void TstInputRow::roadWithPanelAndSensor()
{
    devsim::PlantPanel panel;
    devsim::TemperatureSensor sensor;
    QVERIFY(panel.open());
    QVERIFY(sensor.open());
    Console c(
        [&](Console &k) {
            st::demo::useSerialDevice(k.f.folder(), 1, panel.portPath());
            useSensor(k.f, sensor.portPath());
        },
        false);
    QVERIFY(c.ready);
    QVERIFY(sensor.sendReading(158));
    QVERIFY(QTest::qWaitFor([&] { return c.box("Text99")->number() == 158; }, 5000));
    QRadioButton *link = c.form->control<ui::OptionGroup>(QStringLiteral("Optiongroup1"))->button(1);
    tst::clickWidget(link);
    QCOMPARE(c.f.g().bp1_on.get(), 1.0);
    QVERIFY(panel.waitForFrames(1, 3000)); // the switch frame
    c.form->Timer1()->setInterval(300); // on the test clock
    c.schedule(2);
    key(Qt::Key_F5);
    type(QStringLiteral("21"));
    key(Qt::Key_Tab);
    type(QStringLiteral("19.92"));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    type(QStringLiteral("00001"));
    tst::ModalDriver modal;
    modal.on(QStringLiteral("browse"), tst::act::press(QString(), Qt::Key_Escape));
    key(Qt::Key_Tab);
    QVERIFY2(modal.ok(), qPrintable(modal.report()));
    QCOMPARE(focused(), c.panelBox("ondoedit1", "Text1"));
    key(Qt::Key_Tab);
    c.f.boxes().expect(kPanelQuestion, kAnswerTitle, ID::Yes);
    key(Qt::Key_Return);
    QVERIFY2(c.ok(), qPrintable(c.f.boxes().report()));
    eng::Cursor &q = c.queue();
    q.go(3);
    QCOMPARE(int(q.value(u"code").toNumber()), 2);
    QCOMPARE(q.value(u"cno").toText().trimmed(), QStringLiteral("3521"));
    QCOMPARE(q.value(u"lube").toNumber(), 8.5);
    QCOMPARE(q.value(u"s_lube").toNumber(), 8.5);
    QCOMPARE(q.value(u"u_code").toText().trimmed(), QStringLiteral("600001"));
    QCOMPARE(q.value(u"bincar").toNumber(), 11.42);
    QVERIFY(c.form->BP1신규입력);
    c.f.clock().advance(300); // the next tick sends the queue
    QVERIFY(panel.waitForFrames(2, 3000));
    const QByteArray frame = panel.frames().at(1);
    QCOMPARE(frame.size(), 109);
    QCOMPARE(frame.mid(34, 11), QByteArray("00038503521")); // row 3: schedule 2, 8.50 t, truck 3521
    QVERIFY(!c.form->BP1신규입력);

    // The print dialog from the list line: the gross weight, Tab to
    // "송장 인쇄", Enter, Yes.
    const int slipsBefore = int(c.slips(2).size());
    const double shippedBefore = c.shipped(2);
    ui::ListBox *list = c.form->List1();
    list->setFocus();
    list->setListIndex(3);
    key(Qt::Key_Return);
    QTRY_VERIFY(focused() && focused()->objectName() == QLatin1String("Text11"));
    type(QStringLiteral("19.92"));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Tab);
    QCOMPARE(focused()->objectName(), QStringLiteral("Command2"));
    c.f.boxes().expect(QStringLiteral("송장 인쇄 하시겠습니까?"), QStringLiteral("종료 확인"), ID::Yes);
    key(Qt::Key_Return);
    QTRY_VERIFY2(c.ok(), qPrintable(c.f.boxes().report()));
    const QList<QVariantList> slips = c.slips(2);
    QCOMPARE(int(slips.size()), slipsBefore + 1);
    QCOMPARE(slips[0][1].toDouble(), 8.5);
    QCOMPARE(c.shipped(2), shippedBefore + 8.5);
    QVERIFY(!QDir(c.f.file(QStringLiteral("pdf")))
                 .entryList({QStringLiteral("SONG1*-%1.pdf").arg(slips[0][0].toInt(), 4, 10, QLatin1Char('0'))})
                 .isEmpty());
    // Issued with the link on: the row waits for its removal.
    eng::Cursor &issued = c.queue();
    issued.go(3);
    QCOMPARE(issued.value(u"s_prt").toNumber(), 1.0);
}

// No library where the settings point: one message naming it, and the
// console runs without temperature.
void TstInputRow::missingLibrary()
{
    tst::StationFixture f{{.open = false}};
    st::demo::useSerialDevice(f.folder(), 4, QStringLiteral("/nonexistent/ttyS9"));
    {
        QFile ini(f.file(QStringLiteral("stations.ini")));
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("\nquillon = /nonexistent/libQuillon.so\n");
    }
    f.restart(true);
    f.boxes().expectContaining(QStringLiteral("/nonexistent/libQuillon.so"), QStringLiteral("온도 센서"), ID::OK);
    openMainForm(f.station());
    MiroxForm *form = consoleOf(f.station());
    QVERIFY(form);
    QVERIFY(!form->Ocomm4());
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

QTEST_MAIN(TstInputRow)
#include "tst_input_row.moc"
