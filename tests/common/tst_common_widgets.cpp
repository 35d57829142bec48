// The company selector on a small host, grid_width's file and Ctrl+P, and
// delay_time on a test clock.
#include "common/company_selector.h"
#include "common/delay_time.h"
#include "common/grid_width.h"
#include "common/main_form.h"
#include "engine/clock.h"
#include "engine/cp949.h"
#include "engine/cursor.h"
#include "support/responder.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace st;

namespace {

const QDate kToday(2024, 3, 7);

// A host that notes what the station's globals held at each reload.
class Host : public GridIniHost {
public:
    explicit Host(const Globals &g) : m_g(g) {}
    // An entry joins number and title, such as "1 곰달 아스콘 (주)". A reload sent before the globals
    // were set would note the old values and fail the comparison.
    void 그리드_ini() override { calls << QStringLiteral("%1 %2").arg(m_g.company_jong.get()).arg(m_g.tform7.get()); }
    QStringList calls;

private:
    // A reference, not a copy: a reload has to see the values of that moment, so the Globals must
    // outlive the host.
    const Globals &m_g;
};

// Inherits both sides, so a test can pass it as a plain ui::Form and check that mainFormOf finds
// the MainForm part.
class FakeMain : public ui::Form, public MainForm {
public:
    FakeMain() : ui::Form(QStringLiteral("mirox"))
    {
        auto *lay = new QVBoxLayout(this);
        // The message test writes to Text5; a Text27 is left out on purpose of the layout, since
        // the same test needs a lookup that fails.
        lay->addWidget(new ui::TextBox(QStringLiteral("Text5"), this));
        lay->addWidget(m_date = new ui::TextBox(QStringLiteral("txtWorkDate"), this));
        lay->addWidget(m_grid = new ui::Grid(QStringLiteral("Grid3"), this));
    }
    ui::Form *form() override { return this; }
    void tot_yejung() override { ++totals; }
    void 그리드_ini() override { ++reloads; }
    ui::Grid *Grid3() override { return m_grid; }
    ui::TextBox *txtWorkDate() override { return m_date; }
    // mainFormInterface calls none of these four itself, so null is enough.
    TruckList *car_review1() override { return nullptr; }
    QWidget *yej_input1() override { return nullptr; }
    ui::CheckBox *Check4() override { return nullptr; }
    ui::OptionGroup *OPT() override { return nullptr; }
    int totals = 0, reloads = 0;

private:
    ui::TextBox *m_date;
    ui::Grid *m_grid;
};

// The marker text keeps a file that cannot be opened apart from an empty one. Without the Text
// flag the CR bytes arrive unchanged.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row.
class TstCommonWidgets : public QObject {
    Q_OBJECT
private slots:
    void selectorItemsAndStart();
    void selectorChoice_data();
    void selectorChoice();
    void selectorOnHostWithoutGrid();
    void gridWidthFile();
    void gridWidthCutsLongLines();
    void gridWidthOnCtrlP();
    void gridWidthRefusesMissingColumns();
    void delayAcrossMidnight();
    void delayDefaultOnTestClock();
    void delayZero();
    void mainFormInterface();
};

void TstCommonWidgets::selectorItemsAndStart()
{
    Globals g(StationKind::Shipping, kToday);
    // Starts from the other company's values, so the checks below pass only if Init sets both
    // globals.
    g.company_jong = 2; // another host still shows 푸실
    g.tform7 = QStringLiteral("푸실공영 아스콘(주)");
    Host host(g);
    // Declared before sel, so sel is destroyed first and leaves its parent; in the other order the
    // form would delete an object on the stack.
    QWidget form;
    CompanySelector sel(g, &host, &form);
    QCOMPARE(sel.objectName(), QStringLiteral("회사명1"));
    // Building the selector must not reload the host; that waits for Init.
    QVERIFY(host.calls.isEmpty());
    sel.Init();
    ui::ComboBox *combo = sel.Combo1();
    QCOMPARE(combo->objectName(), QStringLiteral("Combo1"));
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QStringLiteral("곰달"));
    QCOMPARE(combo->itemText(1), QStringLiteral("푸실"));
    QCOMPARE(combo->itemText(2), QStringLiteral("전체"));
    QCOMPARE(combo->currentText(), QStringLiteral("곰달"));
    QCOMPARE(g.company_jong.get(), 1.0);
    QCOMPARE(g.tform7.get(), QStringLiteral("곰달 아스콘 (주)"));
    QCOMPARE(host.calls, QStringList{QStringLiteral("1 곰달 아스콘 (주)")});
}

// The company number is the combo index plus one: 전체 at index 2 gives 3.
void TstCommonWidgets::selectorChoice_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("company");
    QTest::addColumn<QString>("title");
    QTest::newRow("곰달") << 0 << 1.0 << QStringLiteral("곰달 아스콘 (주)");
    QTest::newRow("푸실") << 1 << 2.0 << QStringLiteral("푸실공영 아스콘(주)");
    QTest::newRow("전체") << 2 << 3.0 << QStringLiteral("곰달/푸실공영 아스콘(주)");
}

// The operator's choice in the combo (keys on the box itself, as a user
// picks): globals first, then the host reloads under them.
void TstCommonWidgets::selectorChoice()
{
    QFETCH(int, index);
    QFETCH(double, company);
    QFETCH(QString, title);
    Globals g(StationKind::Status, kToday);
    Host host(g);
    QWidget form;
    // On the heap because the form, its parent, deletes it.
    auto *sel = new CompanySelector(g, &host, &form);
    sel->Init();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Drops the reload that came from Init, so what follows comes from the keys.
    host.calls.clear();
    // Init has already put the combo on index 0, so choosing it directly would change nothing. End
    // moves to 전체 first, and Home is then a real change.
    if (index == 0) {
        // Back from 전체 to 곰달.
        QTest::keyClick(sel->Combo1(), Qt::Key_End);
        QTest::keyClick(sel->Combo1(), Qt::Key_Home);
    } else {
        // For index 2 the box passes 푸실 on the way to 전체, so the host may reload more than once;
        // that is why the last entry is compared and not the number of entries.
        for (int i = 0; i < index; ++i)
            QTest::keyClick(sel->Combo1(), Qt::Key_Down);
    }
    QCOMPARE(sel->Combo1()->currentIndex(), index);
    QCOMPARE(g.company_jong.get(), company);
    QCOMPARE(g.tform7.get(), title);
    QVERIFY(!host.calls.isEmpty());
    QCOMPARE(host.calls.last(), QStringLiteral("%1 %2").arg(company).arg(title));

    // A text that is no item changes neither, and the host still reloads.
    host.calls.clear();
    sel->choose(QStringLiteral("기타"));
    QCOMPARE(g.company_jong.get(), company);
    QCOMPARE(g.tform7.get(), title);
    QCOMPARE(host.calls.size(), 1);
}

// The globals must follow the choice even when the host's reload does nothing.
void TstCommonWidgets::selectorOnHostWithoutGrid()
{
    Globals g(StationKind::Status, kToday);
    NoGridIniHost host;
    CompanySelector sel(g, &host);
    sel.Init();
    sel.choose(QStringLiteral("전체"));
    QCOMPARE(g.company_jong.get(), 3.0);
    QCOMPARE(g.tform7.get(), QStringLiteral("곰달/푸실공영 아스콘(주)"));
}

void TstCommonWidgets::gridWidthFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("REPORT1.DOC"));
    {
        // The inner block closes this file, so its 2000 bytes are on disk before grid_width opens
        // the same path.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(2000, 'x')); // an earlier, longer file
    }
    // Ten widths for nine columns: the last, 77, must not reach the file. 1000 fills the
    // four-character field completely, while 5 is padded with three blanks.
    const QList<int> widths{75, 40, 120, 5, 1000, 64, 300, 99, 12, 77};
    QByteArray expected;
    for (int n = 1; n <= 9; ++n)
        expected += QStringLiteral(" vomu_song.grid1.column%1.width=%2 \r").arg(n).arg(widths[n - 1], 4).toLatin1();
    // Pins the line length the cut relies on: with a nine-letter form name and a one-digit column
    // a line is exactly 37 bytes, so the file is 9 * 37 = 333 bytes and nothing of the earlier
    // 2000 may remain.
    QCOMPARE(expected.left(37), QByteArray(" vomu_song.grid1.column1.width=  75 \r"));

    tst::MessageBoxResponder r;
    r.expect(QStringLiteral(" 1 :   75\r 2 :   40\r 3 :  120\r 4 :    5\r 5 : 1000\r 6 :   64\r 7 :  300\r 8 :   99\r 9 :   12\r"),
             QString(), 1);
    grid_width(9, QStringLiteral("1"), QStringLiteral("vomu_song"), widths, dir.path());
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QCOMPARE(r.seen().value(0).style, 0);
    QCOMPARE(readFile(path), expected);
    // The file equals expected, so this holds for the file too: lines end in CR alone.
    QVERIFY(!expected.contains('\n'));
}

void TstCommonWidgets::gridWidthCutsLongLines()
{
    // A long Korean form name: each line keeps 37 bytes, never half a character.
    const QByteArray lines = gridWidthLines(QStringLiteral("송장수정화면"), QStringLiteral("1"), {75, 40});
    const QByteArray first = eng::cp949::encode(QStringLiteral(" 송장수정화면.grid1.column1.width=  75 \r"));
    // Six Korean characters take 12 bytes where vomu_song takes 9, so the full line is 37 + 3 = 40
    // bytes and the cut removes the last three.
    QCOMPARE(first.size(), 40);
    QCOMPARE(lines, first.left(37) + eng::cp949::encode(QStringLiteral(" 송장수정화면.grid1.column2.width=  40 \r")).left(37));
    // 13 bytes of the name plus one blank: a cut inside a character drops it whole.
    const QByteArray odd = gridWidthLines(QStringLiteral("가나다라마바사아자차카타파하"), QStringLiteral("1"), {1});
    QVERIFY(odd.size() <= 37);
    // Starts false, so a decode that left it untouched would fail the test too.
    bool ok = false;
    eng::cp949::decode(odd, &ok);
    QVERIFY(ok);
}

void TstCommonWidgets::gridWidthOnCtrlP()
{
    QTemporaryDir dir;
    eng::MemCursor c(QStringLiteral("chul_song"), {{QStringLiteral("CONO"), 'N', 4, 0}});
    c.appendRow({1});
    auto *form = new ui::Form(QStringLiteral("car_song"));
    // The "1" passed to connectGridWidth and grid_width stands for this name, Grid1.
    auto *grid = new ui::Grid(QStringLiteral("Grid1"), form);
    grid->setRecordSource(&c);
    QList<ui::GridColumn> cols;
    for (int n = 1; n <= 9; ++n) {
        ui::GridColumn col;
        col.name = QStringLiteral("Column%1").arg(n);
        col.field = QStringLiteral("CONO");
        // Widths 31 to 39 differ for each column, so a swapped or repeated column shows in the
        // file.
        col.width = 30 + n;
        cols << col;
    }
    grid->setColumns(cols);
    connectGridWidth(grid, 9, QStringLiteral("1"), form, dir.path());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    // Must exist before the key press, because the box opens while the key is being handled.
    tst::MessageBoxResponder r;
    r.expectContaining(QStringLiteral(" 9 :   39\r"), QString(), 1);
    QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(r.ok(), qPrintable(r.report()));
    const QByteArray bytes = readFile(dir.filePath(QStringLiteral("REPORT1.DOC")));
    // car_song is one letter shorter than vomu_song, so a line has 36 bytes, stays below the cut
    // and keeps its CR.
    QCOMPARE(bytes.count('\r'), 9);
    QVERIFY(bytes.startsWith(" car_song.grid1.column1.width=  31 \r"));
    QVERIFY(bytes.endsWith(" car_song.grid1.column9.width=  39 \r"));

    // The form overload reads the same grid by its number.
    tst::MessageBoxResponder r2;
    r2.expectContaining(QStringLiteral(" 1 :   31\r"), QString(), 1);
    grid_width(2, QStringLiteral("1"), form, dir.path());
    QVERIFY2(r2.ok(), qPrintable(r2.report()));
    // Two lines, not eleven: the second call replaces the file instead of adding to it.
    QCOMPARE(readFile(dir.filePath(QStringLiteral("REPORT1.DOC"))).count('\r'), 2);
    form->release();
}

// Eleven columns are asked for and two widths given. The call must throw before it shows a box or
// touches the file.
void TstCommonWidgets::gridWidthRefusesMissingColumns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("REPORT1.DOC"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }
    tst::MessageBoxResponder r; // no box expected
    try {
        grid_width(11, QStringLiteral("1"), QStringLiteral("rview"), {75, 40}, dir.path());
        QFAIL("no error for missing columns");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrMemberNotFound));
    }
    QVERIFY2(r.ok(), qPrintable(r.report()));
    // Opening the file for writing first would have emptied it, so the old text proves the widths
    // are checked earlier.
    QCOMPARE(readFile(path), QByteArray("earlier"));
}

void TstCommonWidgets::delayAcrossMidnight()
{
    eng::TestClock clock(QDateTime(kToday, QTime(23, 59, 59, 900)));
    eng::Clock::install(&clock);
    QList<qint64> asked;
    // The hook gets the milliseconds still to wait and moves the clock by 70: 200, 130, 60, then
    // 210 have passed and the wait ends. It captures locals by reference, so it must be removed
    // before they go.
    setDelaySleep([&](qint64 remaining) {
        asked << remaining;
        clock.advance(70);
    });
    const qint64 start = clock.monotonicMs();
    delay_time(0.2);
    // Hook and clock are reset before the comparisons, since a failing QCOMPARE leaves the slot at
    // once and later tests would use destroyed objects.
    setDelaySleep({});
    eng::Clock::install(nullptr);
    QCOMPARE(asked, (QList<qint64>{200, 130, 60}));
    QCOMPARE(clock.monotonicMs() - start, 210);
    // 23:59:59.900 plus 210 ms is 00:00:00.110 of the next day, so the wait did cross midnight.
    QCOMPARE(clock.now().date(), kToday.addDays(1));
}

void TstCommonWidgets::delayDefaultOnTestClock()
{
    // Without a sleep of its own a test never hangs: the test clock moves.
    eng::TestClock clock;
    eng::Clock::install(&clock);
    const qint64 start = clock.monotonicMs();
    delay_time(2);
    const qint64 elapsed = clock.monotonicMs() - start;
    eng::Clock::install(nullptr);
    QCOMPARE(elapsed, 2000);
}

void TstCommonWidgets::delayZero()
{
    int calls = 0;
    setDelaySleep([&](qint64) { ++calls; });
    delay_time(0);
    delay_time(-1);
    // Comparisons with NaN are false, so a plain test for zero or less would let it through.
    delay_time(std::nan(""));
    setDelaySleep({});
    QCOMPARE(calls, 0);
}

void TstCommonWidgets::mainFormInterface()
{
    FakeMain main;
    ui::Form &asForm = main;
    MainForm &m = mainFormOf(&asForm);
    m.setMessage(QStringLiteral("Text5"), QStringLiteral("예정등록작업 완료"));
    QCOMPARE(main.control<ui::TextBox>(QStringLiteral("Text5"))->value(), QStringLiteral("예정등록작업 완료"));
    m.setEnabled(false);
    QVERIFY(!m.enabled());
    m.setEnabled(true);
    m.tot_yejung();
    m.그리드_ini();
    // One call to each of the two methods above.
    QCOMPARE(main.totals + main.reloads, 2);
    QCOMPARE(m.Grid3()->objectName(), QStringLiteral("Grid3"));
    try {
        m.messageField(QStringLiteral("Text27"));
        QFAIL("no error for a missing message field");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrMemberNotFound));
    }
    ui::Form other(QStringLiteral("yej_input1"));
    try {
        // A plain form has no MainForm part, so the lookup must throw instead of returning a
        // reference to nothing.
        mainFormOf(&other);
        QFAIL("an entry form is no main form");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrMemberNotFound));
    }
    // A host without a grid reload (the report screen) does nothing on the call.
    NoGridIniHost rview;
    GridIniHost &host = rview;
    host.그리드_ini();
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TstCommonWidgets)
#include "tst_common_widgets.moc"
