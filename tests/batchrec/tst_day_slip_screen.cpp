// The day-slip list sup_song1/sup_song2 over the status station on the demo
// folder: how the day file opens from SUPPAN (the questions asked and not
// asked, another day's rows refused), the direct mix entry on a code not
// found, the print button's paths with LPT1 a file, and the dispatcher's
// way by keys from the status menu to a printed, marked day.
#include "batchrec/batch_tables.h"
#include "batchrec/day_slip_form.h"
#include "batchrec/day_slips.h"
#include "batchrec/mark.h"
#include "batchrec/mix_browse.h"
#include "batchrec/mix_designs.h"
#include "batchrec/open.h"
#include "batchrec/read_day_form.h"
#include "batchrec/super_form.h"
#include "engine/connection.h"
#include "engine/cp949.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "status/vomu_form.h"
#include "support/modaldriver.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

using namespace st;
using namespace st::batchrec;
namespace ID = ui::ID;

namespace {

// Two different questions share this text: opening the list over an existing day file while SUPPAN
// holds rows, and pressing print while a printout exists.
const QString kReplace = QStringLiteral(" 기존 화일 존재\r자료 변경 할까요?");
const QString kReplaceTitle = QStringLiteral("자료 확인");
// Asked by the list and by the SUPER1 form alike, so a walk that closes both queues this answer
// twice.
const QString kQuit = QStringLiteral(" 종료하시겠습니까?");
const QString kQuitTitle = QStringLiteral("종료 확인");

// The status station on the demo folder, LPT1 the file print/LPT1.PRN, the
// window shown, the demo's batch day as the day to print.
std::unique_ptr<tst::StationFixture> statusStation()
{
    // The fixture starts with its station closed, so the lpt1 line is already in stations.ini when
    // restart brings the station up.
    auto f = std::make_unique<tst::StationFixture>(tst::StationFixture::Options{.kind = StationKind::Status, .open = false});
    QFile ini(f->file(QStringLiteral("stations.ini")));
    ini.open(QIODevice::Append);
    ini.write("lpt1 = print/LPT1.PRN\n");
    ini.close();
    f->restart(true);
    f->station().window()->show();
    // Set once the station is up; tests that want another day overwrite start_date after this call
    // and before the list opens.
    f->g().start_date = f->demo().batchDay;
    return f;
}

// The cast gives null when no form is open, so a test can check that a form is absent as well as
// use it. The same holds for listOf.
SuperForm *mainOf(Station &st) { return qobject_cast<SuperForm *>(st.g().super_name.get().data()); }
DaySlipForm *listOf(Station &st) { return qobject_cast<DaySlipForm *>(st.g().ssong_name.get().data()); }

// "자료읽기", "자료 읽어오기", Esc: SUPPAN holds the day in Text5.
int importDay(Station &st)
{
    // The steps leave the main form open with the rows waiting in SUPPAN. The returned count is
    // what a caller later compares with the day file or with SUPPAN itself.
    tst::pressByKey(mainOf(st), QStringLiteral("Command5"));
    auto *r = qobject_cast<ReadDayForm *>(st.g().read_day.get().data());
    QRadioButton *b = r->control<ui::OptionGroup>(QStringLiteral("Optiongroup1"))->button(1);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    QTest::keyClick(r->Grid1(), Qt::Key_Escape);
    // Lets the events queued by the Escape run before SUPPAN is counted.
    QCoreApplication::processEvents();
    return st.areas().area(area::SUPPAN).count();
}

int fileRows(Station &st, const QString &day)
{
    // While the list is open its own cursor gives the count. Otherwise find returns null and the
    // day's table is opened here just for counting.
    eng::Cursor *c = st.areas().find(area::SONG_DATA);
    if (c)
        return c->count();
    eng::LocalTable t(st.path(plantPaths(1, day).dayFile()));
    return t.count();
}

void closeList(Station &st)
{
    // Escape raises the quit question, so the caller must have queued the kQuit answer before
    // calling this.
    QTest::keyClick(listOf(st)->Grid4(), Qt::Key_Escape);
    QCoreApplication::processEvents();
}

QByteArray fileBytes(const QString &path)
{
    // A missing or unreadable file gives the same empty array as an empty one. Comparing two files
    // therefore needs a separate check that one of them has content.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<QVector<QVariant>> allSlips(tst::StationFixture &f)
{
    // Reads through a connection of its own, so the result is what the database file holds. The
    // order by id lets two snapshots be compared row by row with ==.
    auto c = eng::Connection::openSqlite(f.file(QStringLiteral("data/shipping.sqlite")));
    return c->query(QStringLiteral("SELECT * FROM \"songjang\" ORDER BY \"id\"")).rows;
}

QString pdfText(const QString &pdf, int page)
{
    // Needs the pdftotext tool on the path. First and last page are the same number, which limits
    // the text to that page, and the final dash sends it to standard output. If the tool cannot
    // start, the text is empty and a search for the mark fails.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString &pdf)
{
    // Needs the pdfinfo tool on the path.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The label "Pages:" is six characters long, so mid(6) leaves the padded number: "Pages:    3"
    // gives 3.
    for (const QString &line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    // Zero covers a missing tool, a missing file and output without the line. The caller must
    // reject it, or a loop over the pages would check nothing.
    return 0;
}

} // namespace

// Each test builds its own station fixture, so no open form, filter or queued answer passes from
// one test to the next. Answers to boxes and handlers for modal windows are set before the key
// that raises them, because that key press does not return until the window is closed.
class TstDaySlipScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before each test function and each data row, so the lock setting is in
    // force for all of them.
    void init() { eng::LocalTable::setLockRetries(3, 0); }
    void opening_data();
    void opening();
    void anotherDaysRowsRefused();
    void mixNotFound_data();
    void mixNotFound();
    void coarseAmountsCopied();
    void mixBrowseChoosesAndAdds();
    void printPaths();
    void timeCellAndOrders();
    void fromTheStatusMenu();
};

// An answer of 0 means that no box is queued; the box report must still be ok at the end, which is
// how "not asked" is checked.
void TstDaySlipScreen::opening_data()
{
    QTest::addColumn<bool>("newDay");  // no day file yet
    QTest::addColumn<bool>("imported"); // SUPPAN holds the day
    QTest::addColumn<int>("answer");   // to "자료 변경 할까요?" (0: not asked)
    QTest::newRow("first opening, SUPPAN empty: one blank row") << true << false << 0;
    QTest::newRow("first opening with the import") << true << true << 0;
    QTest::newRow("existing file, No: rows and SUPPAN kept") << false << true << int(ID::No);
    QTest::newRow("existing file, Yes: the import's rows") << false << true << int(ID::Yes);
    QTest::newRow("existing file, SUPPAN empty: kept unasked") << false << false << 0;
}

void TstDaySlipScreen::opening()
{
    QFETCH(bool, newDay);
    QFETCH(bool, imported);
    QFETCH(int, answer);
    auto f = statusStation();
    Station &st = f->station();
    // Must happen before the list opens, since the presence of this table decides between a first
    // opening and an existing file.
    if (newDay)
        QFile::remove(eng::LocalTable::tablePath(st.path(plantPaths(1, f->demo().batchDay).dayFile())));
    // Counted before the list can change the file. With a new day there is nothing to open, so the
    // count is 0.
    const int before = newDay ? 0 : fileRows(st, f->demo().batchDay);
    openBatchRecord(st, 1);
    const int waiting = imported ? importDay(st) : 0;
    // An import without rows would make the later comparison with the day file prove nothing.
    QVERIFY(!imported || waiting > 0);
    if (answer)
        f->boxes().expect(kReplace, kReplaceTitle, answer);
    tst::pressByKey(mainOf(st), QStringLiteral("Command4"));
    DaySlipForm *list = listOf(st);
    QVERIFY(list);
    QCOMPARE(list->objectName(), QStringLiteral("sup_song1"));
    QCOMPARE(list->windowTitle(), QStringLiteral("송장입력(1)"));
    // The main form stays disabled while the list is open and must be usable again once it is
    // closed.
    QVERIFY(!mainOf(st)->isEnabled());
    QCOMPARE(list->Grid4()->columnCount(), 26);
    eng::Cursor &day = st.areas().area(area::SONG_DATA);
    // A new day takes the import unasked; an existing file takes it on Yes alone. So newDay and
    // imported with answer 0 gives true, while an existing file with the import and No gives
    // false.
    const bool takesImport = imported && (newDay || answer == ID::Yes);
    if (takesImport) {
        QCOMPARE(day.count(), waiting);
        // The rows are moved, not copied: SUPPAN is empty afterwards.
        QCOMPARE(st.areas().area(area::SUPPAN).count(), 0);
    } else if (newDay) {
        // The single row is not wholly blank: its series MSX is taken from PP's sx, while the
        // Text2 box shows 0.
        QCOMPARE(day.count(), 1);
        day.goTop();
        QCOMPARE(day.value(u"MSX").toText(), st.areas().area(area::PP).value(u"sx").toText());
        QCOMPARE(list->control<ui::TextBox>(QStringLiteral("Text2"))->number(), 0.0);
    } else {
        // Serves both the No answer and the unasked case. In the latter waiting is 0, so SUPPAN is
        // expected to be as empty as it was.
        QCOMPARE(day.count(), before);
        QCOMPARE(st.areas().area(area::SUPPAN).count(), waiting);
    }
    // The grid must show as many rows as the day file counts, whichever way the rows came in.
    QCOMPARE(list->Grid4()->gridModel()->rowCount(), day.count());
    f->boxes().expect(kQuit, kQuitTitle, ID::Yes);
    closeList(st);
    // Closing must also clear the global that names the list, or listOf would still find a form.
    QVERIFY(!st.g().ssong_name.get().isSet());
    QVERIFY(mainOf(st)->isEnabled());
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

// Rows imported for one day never land in another day's file.
void TstDaySlipScreen::anotherDaysRowsRefused()
{
    auto f = statusStation();
    Station &st = f->station();
    openBatchRecord(st, 1);
    const int waiting = importDay(st);
    // Changed after the import, so SUPPAN holds rows of the batch day while the list is asked for
    // another one.
    st.g().start_date = QStringLiteral("2024.03.01");
    // Matched on the batch day within the text, as the refusal has to name the day the waiting
    // rows belong to.
    f->boxes().expectContaining(f->demo().batchDay, kReplaceTitle, ID::OK);
    tst::pressByKey(mainOf(st), QStringLiteral("Command4"));
    // The opening is given up as a whole: no list, the main form enabled and the waiting rows
    // still in SUPPAN.
    QVERIFY(!listOf(st));
    QVERIFY(mainOf(st)->isEnabled());
    QCOMPARE(st.areas().area(area::SUPPAN).count(), waiting);
    // The refusal must come before a day file is created; a file left here would turn the next
    // opening into one of an existing day.
    QVERIFY(!QFileInfo::exists(eng::LocalTable::tablePath(st.path(plantPaths(1, QStringLiteral("2024.03.01")).dayFile()))));
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

// These are the texts of an empty design. Plant 1 writes the bare number 0. Plant 2 writes the
// series, a hyphen and the number padded to four places, and pads the strength and slump in the
// name to three and two places.
void TstDaySlipScreen::mixNotFound_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("plant 1") << 1 << "0" << "  -0-0";
    QTest::newRow("plant 2") << 2 << "7-   0" << "  -  0- 0";
}

// A code of a series without designs: the direct mix entry opens, is
// closed at once, the row takes empty values and no design is appended.
void TstDaySlipScreen::mixNotFound()
{
    QFETCH(int, plant);
    QFETCH(QString, code);
    QFETCH(QString, name);
    auto f = statusStation();
    Station &st = f->station();
    // SUPPAN has no import here, so the list opens on this day without a question.
    st.g().start_date = QStringLiteral("2024.03.01");
    openBatchRecord(st, plant);
    tst::pressByKey(mainOf(st), QStringLiteral("Command4"));
    DaySlipForm *list = listOf(st);
    QVERIFY(list);
    eng::Cursor &md = st.areas().area(area::MDESIGN);
    // Counts the records of the whole table, so a filter on one series does not hide an appended
    // design.
    const int designs = md.recordCount();
    ui::Grid *grid = list->Grid4();
    tst::savePng(st.window(), QStringLiteral("batchrec-sup_song%1").arg(plant));
    grid->setFocus();
    // Grid columns are counted from 1; column 3 holds the mix code.
    grid->setActiveColumn(3);
    // Keys go to the widget that has the focus, and the 7 in front selects the series.
    tst::typeText(QApplication::focusWidget(), QStringLiteral("7701"));
    tst::ModalDriver d;
    QString title;
    // The title is stored here and compared after the window has closed, because a failing
    // QCOMPARE inside the lambda would leave just the lambda and not the test.
    d.on(QStringLiteral("browse"), [&](QWidget *w) {
        title = w->windowTitle();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(title, QStringLiteral(" >  배합재료량 직접입력   [종료=ESC키 ]  < "));
    eng::Cursor &day = st.areas().area(area::SONG_DATA);
    day.goTop();
    // The series typed is kept although no design was found; only the code and name fall back to
    // the empty design's texts.
    QCOMPARE(day.value(u"MSX").toText(), QStringLiteral("7"));
    QCOMPARE(day.value(u"BCODE").toText().trimmed(), code);
    QCOMPARE(day.value(u"BHAP").toText().trimmed(), name.trimmed());
    // Closing the entry without adding a design must leave the table at its old size.
    QCOMPARE(md.recordCount(), designs);
}

// Checks that copying four coarse columns into GOL1 to GOL4 touches the visible series and leaves
// the GOL1 values of the other series as they were.
void TstDaySlipScreen::coarseAmountsCopied()
{
    auto f = statusStation();
    Station &st = f->station();
    openBatchRecord(st, 1);
    eng::Cursor &md = st.areas().area(area::MDESIGN);
    const int gol1 = md.requireField(u"GOL1");
    QList<double> otherSeries;
    // The filter is removed before both snapshots, so they cover the same records in the same
    // order.
    md.clearFilter();
    for (int r = 0; r < md.recordCount(); ++r)
        if (md.valueAt(r, md.requireField(u"MSX")).toText().trimmed() != u"1")
            otherSeries << md.valueAt(r, gol1).toNumber();
    // Narrows the cursor to series 1; the copy that follows works on the rows left visible.
    showMixSeries(md, QStringLiteral("1"), false);
    // The source columns are counted from 1, while valueAt counts from 0. Column 6 is therefore
    // read back as index 5 and column 9 as index 8.
    copyCoarseAmounts(md, {6, 7, 8, 9});
    for (int r : md.visibleRows())
        for (int i = 0; i < 4; ++i)
            QCOMPARE(md.valueAt(r, md.requireField(QStringLiteral("GOL%1").arg(i + 1))), md.valueAt(r, 5 + i));
    md.clearFilter();
    QList<double> after;
    for (int r = 0; r < md.recordCount(); ++r)
        if (md.valueAt(r, md.requireField(u"MSX")).toText().trimmed() != u"1")
            after << md.valueAt(r, gol1).toNumber();
    // A copy that ignored the filter would show here wherever another series has a GOL1 different
    // from its sixth column.
    QCOMPARE(after, otherSeries);
}

// Closing the direct mix entry on the third design of the series gives the
// row that design; a design added there (Ctrl+N) starts as a copy of the
// current one.
void TstDaySlipScreen::mixBrowseChoosesAndAdds()
{
    auto f = statusStation();
    Station &st = f->station();
    st.g().start_date = QStringLiteral("2024.03.01");
    openBatchRecord(st, 1);
    eng::Cursor &md = st.areas().area(area::MDESIGN);
    for (int i = 1; i <= 3; ++i) {
        // The blank record becomes the current one, so the replaces below fill it. The loop makes
        // codes 8801 to 8803 with strengths 21 to 23, all in series 8.
        md.appendBlank();
        md.replace(u"MSX", eng::Value(QStringLiteral("8")));
        md.replace(u"CODE", eng::Value(8800 + i));
        md.replace(u"GMAX", eng::Value(QStringLiteral("25")));
        md.replace(u"HCGD", eng::Value(20 + i));
        md.replace(u"SLMP", eng::Value(150));
    }
    const int designs = md.recordCount();
    tst::pressByKey(mainOf(st), QStringLiteral("Command4"));
    DaySlipForm *list = listOf(st);
    QVERIFY(list);
    ui::Grid *grid = list->Grid4();
    // The cell's editor by keys (the window need not be the active one).
    auto lookUp = [&](const QString &code) {
        grid->setFocus();
        grid->setActiveColumn(3);
        // The first key opens the cell's editor and puts an 8 in it.
        QTest::keyClick(grid, Qt::Key_8);
        auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("cellEditor"));
        QVERIFY(editor);
        // Without the selection the code would be typed behind that 8, as in 88999.
        editor->selectAll();
        tst::typeText(editor, code);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    tst::ModalDriver d;
    int shown = 0;
    // The entry starts on the first of the three designs, so two steps down reach 8803. Escape
    // closes it on that row.
    d.on(QStringLiteral("browse"), [&](QWidget *w) {
        auto *g = w->findChild<ui::Grid *>();
        shown = g->gridModel()->rowCount();
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    // 8999 belongs to series 8 but matches none of its designs, which is what brings up the direct
    // entry.
    lookUp(QStringLiteral("8999"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(shown, 3);
    eng::Cursor &day = st.areas().area(area::SONG_DATA);
    day.goTop();
    QCOMPARE(day.value(u"BCODE").toText().trimmed(), QStringLiteral("8803"));
    // Built from GMAX 25, HCGD 20 + 3 and SLMP 150.
    QCOMPARE(day.value(u"BHAP").toText().trimmed(), QStringLiteral("25-23-150"));

    d.on(QStringLiteral("browse"), [&](QWidget *w) {
        auto *g = w->findChild<ui::Grid *>();
        // Three steps up reach the top from whichever of the three rows the entry opens on. One
        // step down then makes 8802 the design to be copied.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(g, Qt::Key_Up);
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_N, Qt::ControlModifier);
        shown = g->gridModel()->rowCount();
        QTest::keyClick(g, Qt::Key_Escape);
    });
    lookUp(QStringLiteral("8999"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    // The new design is visible at once, since its copied series passes the filter.
    QCOMPARE(shown, 4);
    QCOMPARE(md.recordCount(), designs + 1);
    const int added = md.recordCount() - 1; // appended at the end of the file
    // The copy carries the values of the second design, so the code is 8802 and the strength 20 +
    // 2.
    QCOMPARE(md.valueAt(added, md.requireField(u"CODE")).toNumber(), 8802.0);
    QCOMPARE(md.valueAt(added, md.requireField(u"HCGD")).toNumber(), 22.0);
    QCOMPARE(md.valueAt(added, md.requireField(u"MSX")).toText(), QStringLiteral("8"));
}

// The print button with a printout already there: No, the editor, Yes
// sends the file as saved; No, No sends nothing and computes nothing.
void TstDaySlipScreen::printPaths()
{
    auto f = statusStation();
    Station &st = f->station();
    const PlantPaths paths = plantPaths(1, f->demo().batchDay);
    openBatchRecord(st, 1);
    tst::pressByKey(mainOf(st), QStringLiteral("Command4"));
    DaySlipForm *list = listOf(st);
    QVERIFY(list);
    // Sets the global HHON to 2. It outlives this form, and the list of plant 2 is later expected
    // to start with the same choice.
    list->control<ui::OptionGroup>(QStringLiteral("Optiongroup1"))->button(2)->click();
    QCOMPARE(st.g().HHON.get(), 2.0);
    // With no printout on disk the first print computes one without asking whether to replace it.
    QFile::remove(st.path(paths.printout()));

    tst::ModalDriver d;
    // The order of events for one press is the print conditions, the question about totals, the
    // editor and the question whether to print.
    d.on(QStringLiteral("인쇄조건"), tst::act::press(QString(), Qt::Key_Escape));
    f->boxes().expect(QStringLiteral("합계를 인쇄 할까요?"), QStringLiteral("합계인쇄"), ID::Yes);
    d.on(QStringLiteral("textedit"), tst::act::press(QStringLiteral("text"), Qt::Key_Escape));
    f->boxes().expect(QStringLiteral("인쇄하시겠습니까?"), QStringLiteral("인쇄 확인"), ID::No);
    tst::pressByKey(list, QStringLiteral("Command3"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(st.g().REDAY.get(), paths.printoutName());
    // Kept as the reference for the next press, where the file must differ by the edit.
    const QByteArray computed = fileBytes(st.path(paths.printout()));
    // The printout is written in CP949, so the mark is encoded the same way before it is searched
    // for.
    QVERIFY(computed.contains(eng::cp949::encode(kComputedMark)));
    QVERIFY(!QFileInfo::exists(f->file(QStringLiteral("print/LPT1.PRN"))));

    // No, the editor: a line added and saved, then Yes: LPT1 holds the saved bytes.
    f->boxes().expect(kReplace, kReplaceTitle, ID::No);
    // The X goes to the very end of the text, and Space on the save button writes the file before
    // Escape leaves the editor.
    d.on(QStringLiteral("textedit"), [](QWidget *w) {
        auto *text = w->findChild<QWidget *>(QStringLiteral("text"));
        text->setFocus();
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        tst::typeText(text, QStringLiteral("X"));
        QTest::keyClick(w->findChild<QWidget *>(QStringLiteral("save")), Qt::Key_Space);
        QTest::keyClick(text, Qt::Key_Escape);
    });
    f->boxes().expect(QStringLiteral("인쇄하시겠습니까?"), QStringLiteral("인쇄 확인"), ID::Yes);
    tst::pressByKey(list, QStringLiteral("Command3"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    const QByteArray saved = fileBytes(st.path(paths.printout()));
    // Makes the next comparison meaningful: without a change on disk, sending the computed text
    // would look the same as sending the saved one.
    QVERIFY(saved != computed);
    QCOMPARE(fileBytes(f->file(QStringLiteral("print/LPT1.PRN"))), saved);

    // No, No: nothing computed, nothing sent.
    QFile::remove(f->file(QStringLiteral("print/LPT1.PRN")));
    f->boxes().expect(kReplace, kReplaceTitle, ID::No);
    d.on(QStringLiteral("textedit"), tst::act::press(QStringLiteral("text"), Qt::Key_Escape));
    f->boxes().expect(QStringLiteral("인쇄하시겠습니까?"), QStringLiteral("인쇄 확인"), ID::No);
    tst::pressByKey(list, QStringLiteral("Command3"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    // Still the edited text, so the press did not compute the printout again.
    QCOMPARE(fileBytes(st.path(paths.printout())), saved);
    QVERIFY(!QFileInfo::exists(f->file(QStringLiteral("print/LPT1.PRN"))));
    f->boxes().expect(kQuit, kQuitTitle, ID::Yes);
    closeList(st);

    // The method holds on plant 2's list; its print makes the DS file also
    // on a reprint answered No, No.
    f->boxes().expect(kQuit, kQuitTitle, ID::Yes);
    // Closes the main form of plant 1, which asks the quit question queued just above, so that
    // plant 2 can be opened.
    tst::pressByKey(mainOf(st), QStringLiteral("Command6"));
    QCoreApplication::processEvents();
    openBatchRecord(st, 2);
    tst::pressByKey(mainOf(st), QStringLiteral("Command4"));
    DaySlipForm *list2 = listOf(st);
    QVERIFY(list2);
    QCOMPARE(list2->control<ui::OptionGroup>(QStringLiteral("Optiongroup1"))->value(), 2);
    const PlantPaths paths2 = plantPaths(2, f->demo().batchDay);
    // A text that no computation would produce. Finding it unchanged shows that the reprint kept
    // the file, while the production day table must be made all the same.
    QFile old(st.path(paths2.printout()));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old printout\r\n");
    old.close();
    f->boxes().expect(kReplace, kReplaceTitle, ID::No);
    d.on(QStringLiteral("textedit"), tst::act::press(QStringLiteral("text"), Qt::Key_Escape));
    f->boxes().expect(QStringLiteral("인쇄하시겠습니까?"), QStringLiteral("인쇄 확인"), ID::No);
    tst::pressByKey(list2, QStringLiteral("Command3"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY(QFileInfo::exists(eng::LocalTable::tablePath(st.path(paths2.productionDay()))));
    QCOMPARE(fileBytes(st.path(paths2.printout())), QByteArray("old printout\r\n"));
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

// Leaving a time cell refills the row's moisture and shares from its band
// and keeps the reclaimed water typed; header clicks order the list.
void TstDaySlipScreen::timeCellAndOrders()
{
    auto f = statusStation();
    Station &st = f->station();
    openBatchRecord(st, 1);
    tst::pressByKey(mainOf(st), QStringLiteral("Command4")); // the demo's day file, SUPPAN empty: no question
    DaySlipForm *list = listOf(st);
    QVERIFY(list);
    ui::Grid *grid = list->Grid4();
    eng::Cursor &day = st.areas().area(area::SONG_DATA);
    eng::Cursor &pp = st.areas().area(area::PP);
    day.goTop();
    // VAL turns the time text into a number, such as 0930 into 930. A result of -1 would mean no
    // band, and the values expected below could not be looked up.
    const int band = bandOf(pp, eng::VAL(day.value(u"TIME").toText()));
    QVERIFY(band >= 0);
    // Tab leaves the cell, which is what stores the typed value in the row.
    auto typeInto = [&](int col, const QString &text) {
        grid->setFocus();
        grid->setActiveColumn(col);
        tst::typeText(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    typeInto(8, QStringLiteral("9"));  // MOISS1
    typeInto(25, QStringLiteral("7")); // HOY1
    day.goTop();
    // Confirms that the 9 reached the row; otherwise the refill below would have nothing to
    // overwrite.
    QCOMPARE(day.value(u"MOISS1").toNumber(), 9.0);
    // Column 6 is the time. Leaving it by Tab is enough to start the refill, even with the time
    // unchanged.
    grid->setActiveColumn(6);
    QTest::keyClick(grid, Qt::Key_Tab);
    day.goTop();
    QCOMPARE(day.value(u"MOISS1").toNumber(), pp.valueAt(band, pp.requireField(u"sms1")).toNumber());
    // The share of the same pairing is expected, ejs1g2 for JANS1G2, and not ejg2s1.
    QCOMPARE(day.value(u"JANS1G2").toNumber(), pp.valueAt(band, pp.requireField(u"ejs1g2")).toNumber());
    QCOMPARE(day.value(u"HOY1").toNumber(), 7.0);

    // "루베" keeps the row, "배합코드" goes to the first row in code order.
    QHeaderView *header = grid->horizontalHeader();
    // Columns count from 1 and header sections from 0, hence col - 1. The five pixels put the
    // click inside the section.
    auto clickHeader = [&](int col) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(col - 1) + 5, 5));
    };
    // Starts away from the first record, so that keeping the row and jumping to the top of the
    // order can be told apart.
    day.go(3);
    grid->refresh();
    const int row = day.currentRow();
    clickHeader(5);
    QCOMPARE(day.orderText(), QStringLiteral("LUBE"));
    QCOMPARE(day.currentRow(), row);
    // The heading of the ordering column turns red, and goes back to black when another column
    // takes over.
    QCOMPARE(grid->column(5).headerForeColor, QColor(Qt::red));
    clickHeader(3);
    QCOMPARE(day.orderText(), QStringLiteral("BCODE"));
    QCOMPARE(day.currentRow(), day.visibleRows().front());
    QCOMPARE(grid->column(5).headerForeColor, QColor(Qt::black));
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

// The dispatcher's way: " 동하중(1)", "자료읽기", "자료 읽어오기", Esc,
// "송장입력", Yes, "인쇄", the print conditions closed, "합계를 인쇄 할까요?"
// Yes, the editor closed, "인쇄하시겠습니까?" Yes: LPT1 holds the printout
// byte for byte, every PDF page carries the mark, SONGJANG is unchanged.
void TstDaySlipScreen::fromTheStatusMenu()
{
    // Set up by hand because the whole run, from start to exit, happens in runUntilMain below.
    tst::StationFixture f({.kind = StationKind::Status, .open = false});
    QFile ini(f.file(QStringLiteral("stations.ini")));
    ini.open(QIODevice::Append);
    ini.write("lpt1 = print/LPT1.PRN\n");
    ini.close();
    const auto before = allSlips(f);
    const PlantPaths paths = plantPaths(1, f.demo().batchDay);
    // Removing the printout leaves the import as the one cause of the replace question, so a
    // single Yes to it is queued.
    QFile::remove(f.file(QStringLiteral("SUPER1/DATA/RE") + paths.stamp + QStringLiteral(".TXT")));
    // Six answers in the order the boxes appear: replace the day's rows, print the totals, print,
    // leave the list, leave SUPER1 and leave the program.
    f.boxes().expect(kReplace, kReplaceTitle, ID::Yes);
    f.boxes().expect(QStringLiteral("합계를 인쇄 할까요?"), QStringLiteral("합계인쇄"), ID::Yes);
    f.boxes().expect(QStringLiteral("인쇄하시겠습니까?"), QStringLiteral("인쇄 확인"), ID::Yes);
    f.boxes().expect(kQuit, kQuitTitle, ID::Yes);
    f.boxes().expect(kQuit, kQuitTitle, ID::Yes);
    f.boxes().expect(QStringLiteral("곰달아스콘 현황 프로그램 1.0\r종료하시겠습니까?"), kQuitTitle, ID::Yes);
    tst::ModalDriver d;
    d.on(QStringLiteral("인쇄조건"), tst::act::press(QString(), Qt::Key_Escape));
    d.on(QStringLiteral("textedit"), tst::act::press(QStringLiteral("text"), Qt::Key_Escape));
    QStringList failed;
    // Failures are collected and checked after the run. A QVERIFY in the lambda would return from
    // it early, before the quit button is pressed.
    auto check = [&](bool ok, const QString &what) {
        if (!ok)
            failed << what;
    };
    QString png;
    const int code = tst::runUntilMain(f.station(), [&](Station &st) {
        auto *vomu = qobject_cast<VomuForm *>(st.g().mirox.get().data());
        check(QTest::qWaitForWindowActive(st.window()), QStringLiteral("the window active"));
        f.clock().advance(2000);
        auto *quit = vomu->control<ui::CommandButton>(QStringLiteral("Command12"));
        ui::ComboBox *menu = vomu->Combo1();
        tst::chooseByKeyboard(menu, QStringLiteral(" 동하중(1)"));
        SuperForm *s = mainOf(st);
        check(s != nullptr, QStringLiteral("SUPER1 open"));
        if (s) {
            importDay(st);
            tst::pressByKey(s, QStringLiteral("Command4"));
            DaySlipForm *list = listOf(st);
            check(list && list->isVisible(), QStringLiteral("sup_song1 open"));
            if (list) {
                list->Grid4()->setFocus();
                png = tst::savePng(st.window(), QStringLiteral("batchrec-sup_song1"));
                tst::pressByKey(list, QStringLiteral("Command3"));
                closeList(st);
            }
            check(s->isEnabled(), QStringLiteral("SUPER1 enabled"));
            // Escape on this grid closes SUPER1 and uses the second quit answer.
            QTest::keyClick(s->Grid5(), Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
        quit->setFocus();
        QTest::keyClick(quit, Qt::Key_Space);
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QStringLiteral("; "))));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(code, 0);
    QVERIFY(!png.isEmpty());
    const QString txt = f.file(QStringLiteral("SUPER1/DATA/RE") + paths.stamp + QStringLiteral(".TXT"));
    // Checked first, because two missing files would also compare as equal.
    QVERIFY(!fileBytes(txt).isEmpty());
    QCOMPARE(fileBytes(f.file(QStringLiteral("print/LPT1.PRN"))), fileBytes(txt));
    const QString pdf = f.file(QStringLiteral("SUPER1/DATA/RE") + paths.stamp + QStringLiteral(".PDF"));
    const int pages = pdfPages(pdf);
    QVERIFY(pages > 0);
    for (int p = 1; p <= pages; ++p)
        QVERIFY2(pdfText(pdf, p).contains(kComputedMark), qPrintable(QStringLiteral("page %1").arg(p)));
    // The date total was printed: the day's running total starts again.
    eng::LocalTable dayhab(f.station().path(QStringLiteral("SUPER1\\SDBF\\DAYHAB")));
    dayhab.goTop();
    QCOMPARE(dayhab.value(u"tm3").toNumber(), 0.0);
    QVERIFY(allSlips(f) == before);
}

// Creates the QApplication that the forms and grids need.
QTEST_MAIN(TstDaySlipScreen)
#include "tst_day_slip_screen.moc"
