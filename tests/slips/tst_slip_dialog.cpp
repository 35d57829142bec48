// The slip dialog vomu_song over the demo folder's real views (SQLite and,
// in the _pg build, PostgreSQL): the corrected issue as one table with the
// schedule totals checked after every row, two stations on one slip, the
// hand-made issue that leaves the day's data alone, the lookups, the print
// choice, the layout maintenance run, and both keyboard paths through the
// running console.
#include "console/mirox_form.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/viewcursor.h"
#include "masters/picker_call.h"
#include "masters/schedule_recount.h"
#include "slips/open.h"
#include "slips/slip_actions.h"
#include "slips/slip_dialog_rules.h"
#include "slips/slip_layout_run.h"
#include "slips/vomu_song_form.h"
#include "support/modaldriver.h"
#include "support/slip_day.h"
#include "support/slip_totals.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace st;

namespace {

#ifdef TAVO_TEST_PG
// The build picks the database at compile time. This constant goes into the fixture and the second
// station's connection, and it skips the tests that need local files.
constexpr bool kOnPg = true;
#else
constexpr bool kOnPg = false;
#endif

const QString kDay = tst::kSlipDay;
const QString kAsk = QStringLiteral("송장 인쇄 하시겠습니까?");
const QString kAskTitle = QStringLiteral("종료 확인");

// A file that is missing or can't be opened gives the same empty result as an empty one. The tests
// lean on this: an empty LPT1 file means nothing was printed.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A prepared slip day whose text slips go to a file in the demo folder instead of a port. Setting
// prt_use to "DOS" makes slipDialogPrint choose the text slip whatever 송장인쇄 holds, so the tests
// can read the print back as bytes.
struct DialogDay : tst::SlipDay {
    DialogDay() : tst::SlipDay(kOnPg, "lpt1 = print/LPT1.PRN\n") { f.g().prt_use = QStringLiteral("DOS"); }
    eng::Cursor &buffer()
    {
        // song3_prt is the dialog's one-record print buffer. It may still be empty here, so a
        // blank record is added before going to record 1. Each call puts the cursor back on record
        // 1, which makes the returned reference ready for value() and replace().
        eng::Cursor &b = s().areas().area(QStringLiteral("song3_prt"));
        if (b.recordCount() == 0)
            b.appendBlank();
        b.go(1);
        return b;
    }
    // The slip's row as column -> text.
    QHash<QString, QString> row(qint64 id)
    {
        // Column names are lowered so that callers can look them up the same way on both
        // databases. An unknown id gives an empty hash, because the loop condition stops before
        // front() is taken from an empty result.
        const eng::SqlRows r = c.query(QStringLiteral("SELECT * FROM \"songjang\" WHERE \"id\" = ?"), {id});
        QHash<QString, QString> out;
        for (int i = 0; i < r.columns.size() && !r.rows.empty(); ++i)
            out[r.columns[i].toLower()] = r.rows.front()[i].toString();
        return out;
    }
    QByteArray lpt() { return fileBytes(f.file(QStringLiteral("print/LPT1.PRN"))); }
    void clearLpt() { QFile::remove(f.file(QStringLiteral("print/LPT1.PRN"))); }
    // Every row of both tables, as text, in id order.
    QStringList snapshot()
    {
        // Two snapshots are compared whole to show that nothing was written between them. The
        // fixed table order and the id order make equal data give equal lists. A null cell becomes
        // empty text, so null and empty text compare alike.
        QStringList out;
        for (const char *t : {"songjang", "yejung"}) {
            const eng::SqlRows r = c.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"id\"").arg(QLatin1String(t)));
            for (const auto &row : r.rows) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells << v.toString();
                out << cells.join(u'|');
            }
        }
        return out;
    }
    // The slip marked 3 "수정" and copied into the buffer, as F4 does.
    qint64 markCorrected(double lube = 18)
    {
        // The load is written by SQL, behind the back of the schedule totals and the open cursor.
        // So the totals are recounted, the cursor is requeried and then placed on the slip, in
        // that order, before the F4 action works on the current row.
        const qint64 id = prepare(0, QString(), QStringLiteral("1"));
        c.exec(QStringLiteral("UPDATE \"songjang\" SET \"lube\" = ? WHERE \"id\" = ?"), {lube, id});
        recountAll();
        song().requery();
        goTo(id);
        // The answer must be queued before del_input, which asks the question while it runs.
        f.boxes().expect(slipAction(kActCorrected)->question, QStringLiteral("아니오 예"), ui::ID::Yes);
        del_input(s(), kActCorrected, {}, SlipActionForm::Method);
        return id;
    }
};

// Puts the cursor on the first visible row whose own code, used as a search prefix, finds that row
// and no other. A code such as "12" would not do beside "123". With such a row a lookup settles
// without opening a picker.
void goToUnique(eng::Cursor &c, QStringView field)
{
    for (int row : c.visibleRows())
        if (singlePrefixMatch(c, field, c.valueAt(row, c.requireField(field)).toText()) == row) {
            // Rows from visibleRows count from 0 and records from 1, so row 0 is record 1.
            c.go(row + 1);
            return;
        }
    QFAIL("no row with a code of its own");
}

// The demo folder set up for text slips: prt_ini "DOS" in its etc.dbf and
// LPT1 a file.
void textSlipsOn(tst::StationFixture &f)
{
    // Call this before the station opens, which is why its callers build the fixture with open set
    // to false. Both keyboard tests then check that prt_use came up as "DOS". Append mode keeps
    // the settings already in the ini file.
    QFile ini(f.file(QStringLiteral("stations.ini")));
    QVERIFY(ini.open(QIODevice::Append));
    ini.write("lpt1 = print/LPT1.PRN\n");
    eng::LocalTable etc(f.file(QStringLiteral("MADBF/etc.dbf")));
    etc.go(1);
    etc.replace(u"prt_ini", eng::Value(QStringLiteral("DOS")));
}

void click(QWidget *form, const char *button)
{
    tst::pressByKey(form, QLatin1String(button));
}

} // namespace

// The slots share no members. Each one that needs a station builds its own fixture, so rows can
// write to the tables, the buffer and the globals without affecting the next row.
class TstSlipDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void corrected_data();
    void corrected();
    void twoStations_data();
    void twoStations();
    void handMade();
    void lookups_data();
    void lookups();
    void statusStation();
    void printChoice_data();
    void printChoice();
    void layoutPrint_data();
    void layoutPrint();
    void layoutRun_data();
    void layoutRun();
    void keyboardHandMade();
    void keyboardCorrected();
};

void TstSlipDialog::initTestCase()
{
    // A skip in initTestCase makes Qt Test skip every slot of the class, so the slots needn't ask
    // again whether the server is there.
    if (kOnPg && !tst::pgConfigured())
        QSKIP("PostgreSQL is not configured (run scripts/test)");
}

void TstSlipDialog::corrected_data()
{
    // The word in "change" selects the branches in corrected(). An empty refusal alone does not
    // mean stored: the "esc" row has one too and stores nothing.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("refusal"); // empty: stored and printed
    QTest::newRow("no change") << "none" << QString();
    QTest::newRow("load 18 to 20") << "load" << QString();
    QTest::newRow("customer of no slip") << "customer" << kNoSuchSchedule;
    QTest::newRow("schedule with the same customer") << "schedule" << QString();
    QTest::newRow("number in use") << "number" << QStringLiteral("이미 있습니다");
    QTest::newRow("kind 7") << "kind" << kBadKind;
    QTest::newRow("esc") << "esc" << QString();
}

void TstSlipDialog::corrected()
{
    QFETCH(QString, change);
    QFETCH(QString, refusal);
    DialogDay t;
    // The marks the dialog takes from HOCHING at opening.
    eng::Cursor &h = t.s().areas().area(QStringLiteral("hoching"));
    // Gives HOCHING a mark that the test can recognise twice: in the buffer once the dialog is
    // open, and in the slip's row after it has been stored.
    h.go(1);
    h.replace(u"MIXOLD", eng::Value(QStringLiteral("구재30")));
    const qint64 id = t.markCorrected(18);
    const int code = t.slip(id, "code").toInt();
    int newCode = code;
    if (change == QLatin1String("schedule")) {
        // A second schedule of the same customer, site and mix, with a slip.
        newCode = t.c.scalar(QStringLiteral("SELECT MAX(\"code\") + 1 FROM \"yejung\" WHERE \"date\" = ?"), {kDay}).toInt();
        t.c.exec(QStringLiteral("INSERT INTO \"yejung\" (\"date\", \"code\", \"법인코드\", \"scode\", \"saho\", \"hcode\", \"hyun\", "
                                "\"bcode\", \"bhap\", \"hon\", \"ye\") SELECT \"date\", ?, \"법인코드\", \"scode\", \"saho\", "
                                "\"hcode\", \"hyun\", \"bcode\", \"bhap\", \"hon\", 100 FROM \"yejung\" WHERE \"date\" = ? AND "
                                "\"code\" = ?"),
                 {newCode, kDay, code});
        // Gives the new schedule a slip of its own, number 9001 with load 10, so that the
        // corrected slip arrives at a schedule that already has something to count.
        t.c.exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"code\", \"법인코드\", \"scode\", \"hcode\", \"bcode\", \"hon\", "
                                "\"cono\", \"lube\", \"chek\", \"nuge1\") SELECT \"date\", ?, \"법인코드\", \"scode\", \"hcode\", "
                                "\"bcode\", \"hon\", 9001, 10, 0, 1 FROM \"songjang\" WHERE \"id\" = ?"),
                 {newCode, id});
        // The inserts went past the dialog, so the totals are brought up to date first. Otherwise
        // the check at the end would report a difference made by the setup. The cursor is then
        // reread and put back on the slip.
        t.recountAll();
        t.song().requery();
        t.goTo(id);
    }
    if (change == QLatin1String("number")) {
        // A void slip of the same day, kind and entity holds number 9500.
        t.c.exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"code\", \"법인코드\", \"hon\", \"cono\", \"chek\", "
                                "\"chek_cont\") SELECT \"date\", \"code\", \"법인코드\", \"hon\", 9500, 1, '삭제' FROM "
                                "\"songjang\" WHERE \"id\" = ?"),
                 {id});
        // The cursor must see the inserted row, and openCorrectedIssue should start with the
        // cursor on the slip being corrected, not on the void one.
        t.song().requery();
        t.goTo(id);
    }
    // Taken after all the setup, so it already holds the mark 3 "수정" and any extra rows. A refused
    // or cancelled correction has to leave both tables exactly like this.
    const QStringList unchanged = t.snapshot();
    const QHash<QString, QString> slipBefore = t.row(id);
    // With the old print removed, bytes found in the file later can only come from this run.
    t.clearLpt();
    bool stored = true;
    // openCorrectedIssue returns only when the dialog has closed, so the work inside the dialog is
    // registered beforehand. driver.ok() is checked after the call.
    tst::ModalDriver driver;
    driver.on(QStringLiteral("vomu_song"), [&](QWidget *w) {
        eng::Cursor &b = t.buffer();
        QCOMPARE(b.value(u"MIXOLD").toText().trimmed(), QStringLiteral("구재30"));
        // Esc leaves without the print question, so this path returns before any answer is queued.
        if (change == QLatin1String("esc")) {
            // Esc reaches the form while none of its boxes holds the focus.
            if (QWidget *fw = w->focusWidget())
                fw->clearFocus();
            QTest::keyClick(w, Qt::Key_Escape);
            return;
        }
        // The changes go straight into the buffer and not through the boxes. This lets a bad value
        // reach Command2, whose checks are under test here. Typed into Text10, kind 7 would
        // already be held back by the box, as handMade() shows.
        if (change == QLatin1String("load"))
            b.replace(u"LUBE", eng::Value(20.0));
        if (change == QLatin1String("customer"))
            b.replace(u"SCODE", eng::Value(QStringLiteral("999999")));
        if (change == QLatin1String("schedule"))
            b.replace(u"CODE", eng::Value(double(newCode)));
        if (change == QLatin1String("number"))
            b.replace(u"CONO", eng::Value(9500.0));
        if (change == QLatin1String("kind"))
            b.replace(u"HON", eng::Value(7.0));
        // Brings the boxes in line with the changed buffer before the button is pressed.
        static_cast<ui::Form *>(w)->refresh();
        // The boxes are queued in the order they come: first the print question, answered Yes, and
        // only then the refusal.
        t.f.boxes().expect(kAsk, kAskTitle, ui::ID::Yes);
        if (!refusal.isEmpty())
            t.f.boxes().expectContaining(refusal, refusal == kNoSuchSchedule ? QString() : QStringLiteral("확인"), ui::ID::OK);
        click(w, "Command2");
        // A stored correction closes the dialog by itself. After a refusal it is still open, and
        // Command1 has to end it or openCorrectedIssue would not return.
        if (!refusal.isEmpty()) {
            // The dialog stayed open with the buffer as it was.
            QVERIFY(w->isVisible());
            click(w, "Command1");
        }
    });
    stored = openCorrectedIssue(t.s(), id);
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));
    // For "load" the refusal is empty and the change isn't "esc", so it is expected to be stored.
    // "kind" fails the first half and "esc" the second.
    const bool expectStored = refusal.isEmpty() && change != QLatin1String("esc");
    QCOMPARE(stored, expectStored);
    QCOMPARE(!t.lpt().isEmpty(), expectStored);
    // The mark was set before the dialog opened, so it stays on the slip whether the correction is
    // stored, refused or cancelled.
    QCOMPARE(t.slip(id, "chek").toInt(), 3);
    QCOMPARE(t.slip(id, "chek_cont").toString().trimmed(), QStringLiteral("수정"));
    if (!expectStored)
        QCOMPARE(t.snapshot(), unchanged);
    // With no edit at all, storing may touch only the columns listed here. Walking through every
    // column of the row also catches a value that was merely rewritten in another form.
    if (change == QLatin1String("none")) {
        // Only the marks and the shipper of HOCHING were written.
        const QHash<QString, QString> after = t.row(id);
        const QStringList marks = {"mixold", "mixnew", "mixrecycle", "recycleqty", "chulman"};
        for (auto it = after.begin(); it != after.end(); ++it)
            if (!marks.contains(it.key()))
                QVERIFY2(it.value() == slipBefore.value(it.key()), qPrintable(it.key()));
    }
    // 20 is the value put in the buffer for the "load" row. In all the other rows the 18 from
    // markCorrected must still be there.
    if (change == QLatin1String("load"))
        QCOMPARE(t.slip(id, "lube").toDouble(), 20.0);
    else
        QCOMPARE(t.slip(id, "lube").toDouble(), 18.0);
    if (expectStored)
        QCOMPARE(t.slip(id, "mixold").toString().trimmed(), QStringLiteral("구재30"));
    // Only the "schedule" row has a newCode that differs from code, so this shows that the stored
    // slip really moved to the other schedule.
    QCOMPARE(t.slip(id, "code").toInt(), expectStored ? newCode : code);
    if (expectStored) {
        // The printed buffer: the truck master's remark and the previous truck.
        const QString rem = t.c.scalar(QStringLiteral("SELECT \"rem\" FROM \"car\" WHERE TRIM(\"cno\") = ?"),
                                       {t.slip(id, "cno").toString().trimmed()})
                                .toString()
                                .trimmed();
        QCOMPARE(t.buffer().value(u"CARNUM").toText().trimmed(), rem);
        QCOMPARE(t.buffer().value(u"F_CARNO").toText().trimmed(),
                 previousTruckOf(t.song(), newCode, t.slip(id, "nuge1").toDouble()).trimmed());
        // After a stored issue the ccode global names the schedule the slip now belongs to, and
        // the correction flag is back at 0.
        QCOMPARE(t.f.g().ccode.get(), double(newCode));
        QCOMPARE(t.f.g().수정발행.get(), 0.0);
    }
    // Checked for refused and cancelled rows as well. When the slip changes its schedule, both the
    // one it left and the one it joined have to agree with their slips.
    const QStringList wrong = tst::scheduleTotalsDisagree(t.c, kDay);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void TstSlipDialog::twoStations_data()
{
    QTest::addColumn<bool>("alsoLoad");
    QTest::newRow("A changes the time") << false;
    QTest::newRow("A changes the load too") << true;
}

// The store works by column. A's buffer was filled with load 18, then B writes 22. If A changes
// only the time, the time is stored and 22 stays. If A also sets the load to 19, both stations
// have changed the same column, so the whole correction is refused, time included.
void TstSlipDialog::twoStations()
{
    // A opens slip s for correction; B corrects s's load meanwhile.
    QFETCH(bool, alsoLoad);
    DialogDay t;
    const qint64 id = t.markCorrected(18);
    // A connection of its own stands for the other station: station A's cursors and buffer learn
    // nothing of what it writes.
    auto b = kOnPg ? tst::openPg() : eng::Connection::openSqlite(t.f.file(QStringLiteral("data/shipping.sqlite")));
    b->exec(QStringLiteral("UPDATE \"songjang\" SET \"lube\" = 22 WHERE \"id\" = ?"), {id});
    // B recounts the schedule as well, as a real correction would, so the totals check at the end
    // judges only what A's store did.
    for (const eng::ServerStatement &st : recountStatements(t.slip(id, "code").toInt(), kDay))
        b->exec(st.sql, st.params);
    t.clearLpt();
    tst::ModalDriver driver;
    driver.on(QStringLiteral("vomu_song"), [&](QWidget *w) {
        eng::Cursor &buf = t.buffer();
        buf.replace(u"TIME", eng::Value(QStringLiteral("1111")));
        if (alsoLoad)
            buf.replace(u"LUBE", eng::Value(19.0));
        t.f.boxes().expect(kAsk, kAskTitle, ui::ID::Yes);
        if (alsoLoad)
            t.f.boxes().expectContaining(QStringLiteral("다른 곳에서 바뀌었습니다"), QStringLiteral("확인"), ui::ID::OK);
        click(w, "Command2");
        // Only the refused dialog is still open here and needs closing.
        if (alsoLoad)
            click(w, "Command1");
    });
    const bool stored = openCorrectedIssue(t.s(), id);
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));
    QCOMPARE(stored, !alsoLoad);
    // B's 22 survives in both rows: in one because A never touched the load, in the other because
    // A's 19 was refused.
    QCOMPARE(t.slip(id, "lube").toDouble(), 22.0);
    if (alsoLoad)
        QVERIFY(t.slip(id, "time").toString().trimmed() != QLatin1String("1111"));
    else
        QCOMPARE(t.slip(id, "time").toString().trimmed(), QStringLiteral("1111"));
    // A refused correction prints nothing, though the print question was answered Yes.
    QCOMPARE(t.lpt().isEmpty(), alsoLoad);
    QVERIFY(tst::scheduleTotalsDisagree(t.c, kDay).isEmpty());
}

void TstSlipDialog::handMade()
{
    DialogDay t;
    // A reissue fills the buffer, then the hand-made issue opens on it.
    const qint64 id = t.prepare(0, QString(), QStringLiteral("1"));
    eng::Cursor &b = t.buffer();
    // A value to follow through the run: neither the reissue nor the opening of the dialog may
    // replace it, which the driver checks below.
    b.replace(u"CARNUM", eng::Value(QStringLiteral("L")));
    t.f.g().송장인쇄 = 0.0;
    t.f.boxes().expect(slipAction(kActReissue)->question, QStringLiteral("아니오 예"), ui::ID::Yes);
    del_input(t.s(), kActReissue, {}, SlipActionForm::Method);
    // Read after the reissue, which may have set it. The hand-made dialog must open with the same
    // previous truck and not look it up afresh.
    const QString fCarno = t.buffer().value(u"F_CARNO").toText();
    // Taken after the reissue, so anything that action wrote is not blamed on the dialog.
    const QStringList before = t.snapshot();
    QByteArray first, second;
    tst::ModalDriver driver;
    driver.on(QStringLiteral("vomu_song"), [&](QWidget *w) {
        auto *form = static_cast<VomuSongForm *>(w);
        QCOMPARE(form->box("Text27")->number(), t.slip(id, "cono").toDouble());
        QCOMPARE(t.buffer().value(u"F_CARNO").toText(), fCarno);
        QCOMPARE(t.buffer().value(u"CARNUM").toText().trimmed(), QStringLiteral("L"));
        QCOMPARE(tst::child<ui::Label>(w, QStringLiteral("Label2"))->text(), QStringLiteral("임의발행"));
        tst::savePng(w, QStringLiteral("vomu_song"));
        // An impossible date stays in its box with a message; the buffer keeps its day.
        const eng::Value day = t.buffer().value(u"DATE");
        t.f.boxes().expectContaining(QString(), QStringLiteral("입력 확인"), ui::ID::OK);
        // 2024 is a leap year, but February still ends on the 29th, so the 30th is no date.
        tst::typeInto(w, QStringLiteral("Text20"), QStringLiteral("2024.02.30"));
        QVERIFY(form->box("Text20")->hasFocus());
        QVERIFY(t.buffer().value(u"DATE") == day);
        // Puts the buffer's good day back in Text20, so the test can go on to the next box.
        form->refresh();
        // Kind 1 shows the recycled marks; 7 is refused and stays in its box.
        tst::typeInto(w, QStringLiteral("Text10"), QStringLiteral("1"));
        QVERIFY(tst::child<QWidget>(w, QStringLiteral("재생표시1"))->isVisible());
        QCOMPARE(form->box("Text77")->value(), QStringLiteral("재생"));
        tst::savePng(w, QStringLiteral("vomu_song_recycled"));
        t.f.boxes().expect(kBadKind, QStringLiteral("확인"), ui::ID::OK);
        tst::typeInto(w, QStringLiteral("Text10"), QStringLiteral("7"));
        QVERIFY(form->box("Text10")->hasFocus());
        // Kind 0 is valid: it releases the box that held 7 and hides the recycled marks again.
        tst::typeInto(w, QStringLiteral("Text10"), QStringLiteral("0"));
        QVERIFY(!tst::child<QWidget>(w, QStringLiteral("재생표시1"))->isVisible());
        // The same slip is printed twice from one open dialog, and both prints must match byte for
        // byte, so printing may not change the buffer. The file is removed before each print so
        // that each capture holds a single slip.
        for (QByteArray *out : {&first, &second}) {
            t.clearLpt();
            t.f.boxes().expect(kAsk, kAskTitle, ui::ID::Yes);
            click(w, "Command2");
            *out = t.lpt();
        }
        // Unlike a stored correction, a hand-made issue leaves the dialog open after printing,
        // ready for the next print. Command1 closes it.
        QVERIFY(w->isVisible());
        click(w, "Command1");
    });
    openSlipDialog(t.s(), SlipDialogMode::HandMade);
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));
    QVERIFY(!first.isEmpty());
    QCOMPARE(second, first);
    QCOMPARE(t.snapshot(), before);
    // The global that marks a hand-made issue must not outlast the dialog.
    QCOMPARE(t.f.g().임의발행.get(), 0.0);
}

void TstSlipDialog::lookups_data()
{
    // Texts that begin with "=" are names, not input. lookups() replaces them with codes and
    // values read from the demo tables, so the rows don't depend on particular demo records.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("picker"); // opened, or empty
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // lookups() adds the trucks 3412 and 5612. Both end in 12, so two digits can't decide between
    // them and the picker opens.
    QTest::newRow("truck: two ending digits") << "Text7" << "12" << "car" << "" << "";
    QTest::newRow("truck: whole number") << "Text7" << "3412" << "" << "NAME" << "김기사";
    // Four digits count as a whole truck number. An unknown one is accepted without a picker: it
    // stays in CNO and the name is left empty.
    QTest::newRow("truck: unknown four digits") << "Text7" << "7777" << "" << "NAME" << "";
    QTest::newRow("customer: single match") << "Text2" << "=customer" << "" << "S_TEL" << "=tel";
    // No customer fits, so the picker opens. The test's picker chooses nothing and leaves im_ger
    // where it stood, and the dialog takes the customer of that row.
    QTest::newRow("customer: none, the picker's row") << "Text2" << "ZZZ" << "ger" << "SCODE" << "=customerCode";
    QTest::newRow("site: sets the customer") << "Text4" << "=site" << "" << "SCODE" << "=siteCustomer";
    QTest::newRow("mix: band and temperature") << "Text14" << "=mix" << "" << "TEMP" << "=band";
    // Company 5 is stored as PRT 1, and Text17 shows "타사송장" for it.
    QTest::newRow("company 5") << "Text16" << "5" << "" << "PRT" << "1";
}

void TstSlipDialog::lookups()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, picker);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    DialogDay t;
    Station &s = t.s();
    t.c.exec(QStringLiteral("INSERT INTO \"car\" (\"cno\", \"name\") VALUES ('3412', '김기사'), ('5612', '박기사')"));
    s.areas().area(QStringLiteral("im_car")).requery();
    eng::Cursor &ger = s.areas().area(QStringLiteral("im_ger"));
    eng::Cursor &hyun = s.areas().area(QStringLiteral("im_hyun"));
    eng::Cursor &mix = s.areas().area(QStringLiteral("im_baehap"));
    // Rows whose codes no other code begins with: a lookup finds them alone.
    goToUnique(ger, u"D11_CODE");
    goToUnique(hyun, u"D16_CODE");
    mix.goTop();
    if (typed == QLatin1String("=customer"))
        typed = ger.value(u"D11_CODE").toText().trimmed();
    if (expected == QLatin1String("=customerCode"))
        expected = ger.value(u"D11_CODE").toText().trimmed();
    if (expected == QLatin1String("=tel"))
        expected = ger.value(u"D11_TEL").toText().trimmed();
    if (typed == QLatin1String("=site"))
        typed = hyun.value(u"D16_CODE").toText().trimmed();
    if (expected == QLatin1String("=siteCustomer"))
        expected = hyun.value(u"D11_CODE").toText().trimmed();
    if (typed == QLatin1String("=mix"))
        typed = mix.value(u"D14_CODE").toText().trimmed();
    // The band is read while the cursor is still on the chosen mix, before the lookup runs.
    const double min = mix.value(u"MINONDO1").toNumber(), max = mix.value(u"MAXONDO1").toNumber();

    QStringList opened;
    // The stub only notes which picker was asked for, so no picker window opens. The former opener
    // is kept and put back after the lookup: the stub refers to the local list "opened" and must
    // not be called once this slot has ended.
    const PickerOpener before = setPickerOpener([&](Station &, const QString &name, const QString &) {
        opened << name;
        return QString();
    });
    // The form is built directly and not through openSlipDialog, so its lookups can be called
    // without a running dialog. The flag for the hand-made issue is therefore set by hand.
    t.f.g().임의발행 = 1.0;
    auto *form = new VomuSongForm(s, SlipDialogMode::HandMade);
    form->Init();
    // The pickers return into the dialog from its opening on.
    QCOMPARE(t.f.g().form_chk.get().data(), static_cast<ui::Form *>(form));
    eng::Cursor &b = t.buffer();
    // A stale telephone and an empty customer make sure that the expected values can only have
    // come from the lookup.
    b.replace(u"S_TEL", eng::Value(QStringLiteral("old")));
    b.replace(u"SCODE", eng::Value(QString()));
    form->refresh();
    ui::TextBox *tb = form->box(box.toLatin1().constData());
    tb->setValue(typed);
    if (box == QLatin1String("Text2"))
        form->customerLookup(false);
    else
        QVERIFY(tb->runValid());
    setPickerOpener(before);
    // Compares the whole list: a lookup that settles by itself must open no picker, and the others
    // must open exactly one, of the right name.
    QCOMPARE(opened, picker.isEmpty() ? QStringList() : QStringList{picker});
    if (!field.isEmpty()) {
        const eng::Value v = t.buffer().value(QStringView(field));
        // The temperature needn't be one fixed figure. It has to lie within the mix's band, both
        // ends included, and the two globals must hold that same band.
        if (expected == QLatin1String("=band")) {
            QVERIFY2(v.toNumber() >= min && v.toNumber() <= max, qPrintable(v.toText()));
            QCOMPARE(t.f.g().minondo.get(), min);
            QCOMPARE(t.f.g().maxondo.get(), max);
        } else {
            // Numbers are turned into text first, so a PRT of 1.0 compares equal to the expected
            // "1".
            QCOMPARE(v.isNumber() ? QString::number(v.toNumber()) : v.toText().trimmed(), expected);
        }
    }
    if (box == QLatin1String("Text7") && typed.size() == 4)
        QCOMPARE(t.buffer().value(u"CNO").toText().trimmed(), typed);
    if (box == QLatin1String("Text16"))
        QCOMPARE(form->box("Text17")->value(), QStringLiteral("타사송장"));
    form->release();
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));
}

void TstSlipDialog::statusStation()
{
    // The status station: the mix lookup without band globals, and the
    // notice in the status form's Text1 (no form here: the dialog alone).
    if (kOnPg)
        QSKIP("local lookups only");
    tst::StationFixture f(tst::StationFixture::Options{.kind = StationKind::Status});
    Station &s = f.station();
    // This station has no band globals, so mixLookup must fill the temperature without reading or
    // writing them.
    QVERIFY(!f.g().minondo.exists());
    eng::Cursor &mix = s.areas().area(QStringLiteral("im_baehap"));
    mix.goTop();
    const double min = mix.value(u"MINONDO1").toNumber(), max = mix.value(u"MAXONDO1").toNumber();
    f.g().임의발행 = 1.0;
    auto *form = new VomuSongForm(s, SlipDialogMode::HandMade);
    form->Init();
    form->box("Text14")->setValue(mix.value(u"D14_CODE").toText().trimmed());
    form->mixLookup();
    eng::Cursor &b = s.areas().area(QStringLiteral("song3_prt"));
    b.go(1);
    QVERIFY(b.value(u"TEMP").toNumber() >= min && b.value(u"TEMP").toNumber() <= max);
    QCOMPARE(b.value(u"BCODE").toText().trimmed(), mix.value(u"D14_CODE").toText().trimmed());
    form->release();
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstSlipDialog::printChoice_data()
{
    // "DOS" in upper or lower case wins over 송장인쇄. With any other setting 송장인쇄 decides: 1 goes to
    // the printer and 0 to the preview.
    QTest::addColumn<double>("print");
    QTest::addColumn<QString>("prtUse");
    QTest::addColumn<int>("way");
    QTest::newRow("DOS, 송장인쇄 0") << 0.0 << "DOS" << int(SlipDialogPrint::TextSlip);
    QTest::newRow("DOS, 송장인쇄 1") << 1.0 << "dos" << int(SlipDialogPrint::TextSlip);
    QTest::newRow("layout, 1") << 1.0 << "WIN" << int(SlipDialogPrint::Printer);
    QTest::newRow("layout, 0") << 0.0 << "" << int(SlipDialogPrint::Preview);
}

void TstSlipDialog::printChoice()
{
    QFETCH(double, print);
    QFETCH(QString, prtUse);
    QFETCH(int, way);
    QCOMPARE(int(slipDialogPrint(print, prtUse)), way);
    // The name is SONG3, then the kind, then the company: kind 1 and company 0 give SONG310.
    QCOMPARE(slipDialogLayout(1, 0), QStringLiteral("print\\SONG310"));
    QCOMPARE(printedNotice(0), QStringLiteral("자사송장 인쇄완료"));
    QCOMPARE(printedNotice(1), QStringLiteral("타사송장 인쇄완료"));
}

void TstSlipDialog::layoutPrint_data()
{
    QTest::addColumn<bool>("missing");
    QTest::newRow("SONG311 to a PDF") << false;
    QTest::newRow("missing layout") << true;
}

void TstSlipDialog::layoutPrint()
{
    // Without text slips the layout SONG3 + kind + company prints record 1
    // (the demo has no printer: a PDF); a missing one is reported and the
    // dialog stays.
    QFETCH(bool, missing);
    if (kOnPg)
        QSKIP("local files only");
    DialogDay t;
    // Undoes the "DOS" that DialogDay sets. Together with 송장인쇄 at 1 this leads slipDialogPrint to
    // the printer and not to the text slip.
    t.f.g().prt_use = QString();
    t.f.g().송장인쇄 = 1.0;
    eng::Cursor &b = t.buffer();
    b.replace(u"HON", eng::Value(1.0));
    b.replace(u"PRT", eng::Value(1.0));
    // Without its .frx the layout can't be printed, and the message must name it.
    if (missing)
        QVERIFY(QFile::remove(t.f.file(QStringLiteral("print/SONG311.frx"))));
    const QDir pdf(t.f.file(QStringLiteral("pdf")));
    tst::ModalDriver driver;
    driver.on(QStringLiteral("vomu_song"), [&](QWidget *w) {
        t.f.boxes().expect(kAsk, kAskTitle, ui::ID::Yes);
        if (missing)
            t.f.boxes().expectContaining(QStringLiteral("SONG311"), QStringLiteral("에러 발생"), ui::ID::Yes);
        click(w, "Command2");
        // The dialog stays open after a good print and after the error alike, so Command1 closes
        // it in both rows.
        QVERIFY(w->isVisible());
        click(w, "Command1");
    });
    openSlipDialog(t.s(), SlipDialogMode::HandMade);
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));
    const QStringList pdfs = pdf.entryList({QStringLiteral("SONG311-*.pdf")}, QDir::Files);
    QCOMPARE(pdfs.size(), missing ? 0 : 1);
    if (!missing)
        tst::pdfPageToPng(pdf.filePath(pdfs.first()), QStringLiteral("SONG311"));
}

void TstSlipDialog::layoutRun_data()
{
    QTest::addColumn<double>("company");
    QTest::addColumn<QString>("prtUse");
    QTest::addColumn<QList<int>>("answers");  // in the order the boxes come
    QTest::addColumn<QStringList>("copied");  // "from>to"
    QTest::addColumn<QStringList>("opened");
    // For a copy question, Yes copies and opens the target, No opens it without copying, and
    // Cancel does neither. In "company 0: Yes, No" song100 is copied and opened, and song200 is
    // only opened.
    const int Y = ui::ID::Yes, N = ui::ID::No, C = ui::ID::Cancel;
    QTest::newRow("No at the start") << 0.0 << "" << QList<int>{N} << QStringList{} << QStringList{};
    QTest::newRow("company 0: Yes, No") << 0.0 << "" << QList<int>{Y, Y, N} << QStringList{"song300>song100"}
                                        << QStringList{"song300", "song100", "song200"};
    QTest::newRow("company 0: Cancel, Cancel") << 0.0 << "" << QList<int>{Y, C, C} << QStringList{} << QStringList{"song300"};
    // The six answers match the titles in layoutRun() one by one: edit, 300->100 Cancel, 300->200
    // Yes, 300->301 Yes, 301->101 No, 301->201 Yes. Company 0 gets only the first three questions.
    QTest::newRow("company 1") << 1.0 << "" << QList<int>{Y, C, Y, Y, N, Y}
                               << QStringList{"song300>song200", "song300>song301", "song301>song201"}
                               << QStringList{"song300", "song200", "song301", "song101", "song201"};
    QTest::newRow("company 1: other company not copied") << 1.0 << "" << QList<int>{Y, C, C, N, C, C} << QStringList{}
                                                         << QStringList{"song300", "song301"};
    QTest::newRow("text slips") << 1.0 << "DOS" << QList<int>{Y} << QStringList{} << QStringList{};
}

void TstSlipDialog::layoutRun()
{
    QFETCH(double, company);
    QFETCH(QString, prtUse);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, copied);
    QFETCH(QStringList, opened);
    if (kOnPg)
        QSKIP("local files only");
    tst::StationFixture f;
    Station &s = f.station();
    f.g().company = company;
    f.g().prt_use = prtUse;
    const QStringList names = {"song300", "song301", "song100", "song101", "song200", "song201"};
    QHash<QString, QByteArray> before;
    for (const QString &n : names)
        for (const char *ext : {".frx", ".frt"}) {
            // A layout is a pair of files, .frx and .frt. The four characters of the path's
            // extension are cut off so that both can be reached.
            const QString p = slipLayoutPath(s, n).chopped(4) + QLatin1String(ext);
            QVERIFY2(QFile::exists(p), qPrintable(p));
            before[n + QLatin1String(ext)] = fileBytes(p);
        }
    const QStringList titles = {"송장 내용 수정", "인쇄 위치 수정(300->100 COPY)", "인쇄 위치 수정(300->200 COPY)",
                                "인쇄 위치 수정(300->301 COPY)", "인쇄 위치 수정(301->101 COPY)", "인쇄 위치 수정(301->201 COPY)"};
    // Answer i belongs to title i, so a question left out or asked in another order shows up as a
    // box that doesn't match.
    for (int i = 0; i < answers.size(); ++i)
        f.boxes().expectContaining(i == 0 ? QStringLiteral("송장 인쇄 내용을 수정하는 화면입니다.") : QString(), titles[i], answers[i]);
    if (prtUse == QLatin1String("DOS"))
        f.boxes().expect(kTextSlipHasNoLayout, QStringLiteral("송장 내용 수정"), ui::ID::OK);
    QStringList seen;
    // The callback stands in for the layout editor. It only records the base names, so the run
    // continues at once and the order of opening can be compared.
    runSlipLayoutMaintenance(s, {.edit = [&](const QString &frx) { seen << QFileInfo(frx).completeBaseName().toLower(); }});
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(seen, opened);
    // Each copy took both files of its source; every other layout is as it was.
    QHash<QString, QString> source;
    for (const QString &c : copied)
        source[c.section(u'>', 1)] = c.section(u'>', 0, 0);
    for (const QString &n : names)
        for (const char *ext : {".frx", ".frt"}) {
            const QByteArray now = fileBytes(slipLayoutPath(s, n).chopped(4) + QLatin1String(ext));
            QString from = n;
            // Copies build on each other. With song300>song301 and then song301>song201, song301
            // already holds song300's bytes when it is copied on. So song201 is traced back
            // through song301 to song300 and compared with what song300 held before the run.
            while (source.contains(from))
                from = source[from];
            QVERIFY2(now == before[from + QLatin1String(ext)], qPrintable(n + QLatin1String(ext)));
        }
}

void TstSlipDialog::keyboardHandMade()
{
    if (kOnPg)
        QSKIP("the keyboard path runs on the demo's SQLite file");
    tst::StationFixture f({.open = false});
    textSlipsOn(f);
    Station &s = f.station();
    // A separate connection sees what has reached the database file, not what the station's
    // cursors hold.
    auto c = eng::Connection::openSqlite(f.file(QStringLiteral("data/shipping.sqlite")));
    auto snapshot = [&] {
        QStringList out;
        for (const char *t : {"songjang", "yejung"})
            for (const auto &row : c->query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"id\"").arg(QLatin1String(t))).rows) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells << v.toString();
                out << cells.join(u'|');
            }
        return out;
    };
    const QStringList before = snapshot();
    // Declared outside the lambda: the notice is read while the console runs, but compared after
    // it has closed.
    QString customer, site, mixCode, notice;
    tst::runUntilMain(s, [&](Station &st) {
        auto *console = qobject_cast<MiroxForm *>(st.g().mirox.get().data());
        QVERIFY(console);
        QCOMPARE(st.g().prt_use.get().trimmed(), QStringLiteral("DOS"));
        eng::Cursor &ger = st.areas().area(QStringLiteral("im_ger"));
        eng::Cursor &hyun = st.areas().area(QStringLiteral("im_hyun"));
        eng::Cursor &mix = st.areas().area(QStringLiteral("im_baehap"));
        goToUnique(hyun, u"D16_CODE");
        site = hyun.value(u"D16_CODE").toText().trimmed();
        customer = hyun.value(u"D11_CODE").toText().trimmed();
        // The customer is the one the site belongs to, so the two entries agree. Its code must
        // also find a single customer, or typing it would open a picker.
        QVERIFY(singlePrefixMatch(ger, u"D11_CODE", customer));
        mix.goTop();
        mixCode = mix.value(u"D14_CODE").toText().trimmed();
        Q_UNUSED(ger);
        tst::ModalDriver driver;
        driver.on(QStringLiteral("vomu_song"), [&](QWidget *w) {
            // The hand-made dialog opens with the focus on the date, so an operator can type at
            // once.
            QVERIFY(tst::child<QWidget>(w, QStringLiteral("Text20"))->hasFocus());
            tst::typeInto(w, QStringLiteral("Text20"), QStringLiteral("2024.03.07"));
            auto *cust = tst::child<QWidget>(w, QStringLiteral("Text2"));
            cust->setFocus();
            // Ctrl+A selects what the box holds, so the typed code replaces it instead of being
            // added to it. Return then ends the entry.
            QTest::keyClick(cust, Qt::Key_A, Qt::ControlModifier);
            tst::typeText(cust, customer);
            QTest::keyClick(cust, Qt::Key_Return);
            auto *siteBox = tst::child<QWidget>(w, QStringLiteral("Text4"));
            siteBox->setFocus();
            QTest::keyClick(siteBox, Qt::Key_A, Qt::ControlModifier);
            tst::typeText(siteBox, site);
            QTest::keyClick(siteBox, Qt::Key_Return);
            tst::typeInto(w, QStringLiteral("Text7"), QStringLiteral("9876"));
            auto *mixBox = tst::child<QWidget>(w, QStringLiteral("Text14"));
            mixBox->setFocus();
            QTest::keyClick(mixBox, Qt::Key_A, Qt::ControlModifier);
            tst::typeText(mixBox, mixCode);
            QTest::keyClick(mixBox, Qt::Key_Return);
            tst::typeInto(w, QStringLiteral("Text12"), QStringLiteral("17.5"));
            tst::savePng(w, QStringLiteral("vomu_song_typed"));
            f.boxes().expect(kAsk, kAskTitle, ui::ID::Yes);
            click(w, "Command2");
            // Read while the dialog is still open: the notice of the finished print appears on the
            // console behind it.
            notice = console->messageField(QStringLiteral("Text8"))->value();
            click(w, "Command1");
        });
        auto *button = tst::child<QWidget>(console, QStringLiteral("Command8"));
        QVERIFY(button->isEnabled());
        button->setFocus();
        // The space bar presses the button that has the focus. The dialog runs inside this key
        // press, so the driver's result can be checked right after it.
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY2(driver.ok(), qPrintable(driver.report()));
        // Closing the console asks a question too. Its answer must be queued before the key press,
        // and runUntilMain returns once the console has ended.
        f.boxes().expectContaining(QStringLiteral("을 모두 종료하시겠습니까?"), QStringLiteral("종료 확인"), ui::ID::Yes);
        auto *quit = tst::child<QWidget>(console, QStringLiteral("Command12"));
        quit->setFocus();
        QTest::keyClick(quit, Qt::Key_Space);
    });
    QVERIFY2(f.boxes().problems().isEmpty(), qPrintable(f.boxes().report()));
    QCOMPARE(notice, QStringLiteral("자사송장 인쇄완료"));
    const QByteArray lpt = fileBytes(f.file(QStringLiteral("print/LPT1.PRN")));
    // The truck number, the load and the year typed above must all turn up in the print, which
    // shows that the boxes reached the buffer. The tables, compared last, must not have changed.
    QVERIFY(lpt.contains("9876"));
    QVERIFY(lpt.contains("17.5"));
    QVERIFY(lpt.contains("2024"));
    QCOMPARE(snapshot(), before);
}

void TstSlipDialog::keyboardCorrected()
{
    if (kOnPg)
        QSKIP("the keyboard path runs on the demo's SQLite file");
    tst::StationFixture f({.open = false});
    textSlipsOn(f);
    Station &s = f.station();
    auto c = eng::Connection::openSqlite(f.file(QStringLiteral("data/shipping.sqlite")));
    qint64 id = 0;
    tst::runUntilMain(s, [&](Station &st) {
        auto *console = qobject_cast<MiroxForm *>(st.g().mirox.get().data());
        QVERIFY(console);
        QCOMPARE(st.g().prt_use.get().trimmed(), QStringLiteral("DOS"));
        tst::ModalDriver driver;
        // Two windows take part: the list of slips and the correction dialog. Both handlers are
        // registered before Command7 is pressed, since everything they do happens inside that key
        // press.
        driver.on(QStringLiteral("sujung"), [&](QWidget *w) {
            auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
            QVERIFY(grid->hasFocus());
            // Notes which slip the list stands on before F4 acts on it, so that the same row can
            // be looked up in the database afterwards.
            id = dynamic_cast<eng::ViewCursor &>(st.areas().area(QStringLiteral("chul_song"))).currentId();
            f.boxes().expect(QStringLiteral("수정발행 하시겠습니까?"), QStringLiteral("아니오 예"), ui::ID::Yes);
            QTest::keyClick(grid, Qt::Key_F4);
            // Closes the list after the slip has been marked.
            QTest::keyClick(tst::child<QWidget>(w, QStringLiteral("Command1")), Qt::Key_Space);
        });
        driver.on(QStringLiteral("vomu_song"), [&](QWidget *w) {
            QCOMPARE(tst::child<ui::Label>(w, QStringLiteral("Label2"))->text(), QStringLiteral("수정발행"));
            tst::typeInto(w, QStringLiteral("Text12"), QStringLiteral("21.25"));
            tst::savePng(w, QStringLiteral("vomu_song_corrected"));
            f.boxes().expect(kAsk, kAskTitle, ui::ID::Yes);
            // No Command1 follows here, because a stored correction closes the dialog.
            click(w, "Command2");
        });
        auto *button = tst::child<QWidget>(console, QStringLiteral("Command7"));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY2(driver.ok(), qPrintable(driver.report()));
        f.boxes().expectContaining(QStringLiteral("을 모두 종료하시겠습니까?"), QStringLiteral("종료 확인"), ui::ID::Yes);
        auto *quit = tst::child<QWidget>(console, QStringLiteral("Command12"));
        quit->setFocus();
        QTest::keyClick(quit, Qt::Key_Space);
    });
    QVERIFY2(f.boxes().problems().isEmpty(), qPrintable(f.boxes().report()));
    QVERIFY(id > 0);
    // Read through the test's own connection, so the typed load has really been stored and isn't
    // just showing in the station's buffer.
    QCOMPARE(c->scalar(QStringLiteral("SELECT \"lube\" FROM \"songjang\" WHERE \"id\" = ?"), {id}).toDouble(), 21.25);
    QCOMPARE(c->scalar(QStringLiteral("SELECT \"chek\" FROM \"songjang\" WHERE \"id\" = ?"), {id}).toInt(), 3);
    const QStringList wrong = tst::scheduleTotalsDisagree(*c, kDay);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// QTEST_MAIN supplies main() with an application object, which the widgets need. The moc output is
// included here because the class with Q_OBJECT is declared in a .cpp file and not in a header.
QTEST_MAIN(TstSlipDialog)
#include "tst_slip_dialog.moc"
