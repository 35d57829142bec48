// The slip status actions (del_input) over the demo folder's real views:
// one table of action x starting status x form on SQLite and (the _pg
// build) PostgreSQL, with every schedule's totals checked after each row;
// two stations on one slip; the reissue's print choice; the day's slip
// list by keyboard through the running console.
#include "console/mirox_form.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/viewcursor.h"
#include "masters/schedule_recount.h"
#include "console/open.h"
#include "engine/cp949.h"
#include "slips/open.h"
#include "slips/slip_actions.h"
#include "slips/sujung_form.h"
#include "support/modaldriver.h"
#include "support/peer_transaction.h"
#include "support/pg_folder.h"
#include "support/slip_day.h"
#include "support/slip_totals.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "server/serverfixture.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QFile>
#include <QHeaderView>
#include <QTest>

using namespace st;

namespace {

// Tests that look up the slip's schedule pair this day with the slip's code, so it has to be the
// date of the slip that prepare() leaves current.
const QString kDay = QStringLiteral("2024.03.07");

#ifdef TAVO_TEST_PG
// A plain constant rather than an #ifdef around the tests: both branches of each kOnPg condition
// are compiled in both builds, so the PostgreSQL code must also compile for SQLite.
constexpr bool kOnPg = true;
#else
constexpr bool kOnPg = false;
#endif

// A file that cannot be opened reads as empty, the same as a file with no bytes. printChoice()
// relies on this: when nothing was printed there may be no LPT1.PRN at all.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Ties the slip-day fixture to the database of this build, so the test bodies need not choose one.
// The optional ini text is passed through to it; the printing tests use it to send lpt1 to a file
// in the test folder.
struct Actions : tst::SlipDay {
    explicit Actions(const QByteArray &ini = {}) : tst::SlipDay(kOnPg, ini) {}
};

} // namespace

// The tests share no members: each builds its own fixture, so one row's change to a slip cannot
// leak into the next. The usual order is to prepare a slip, queue the expected message boxes, run
// del_input() and then read the slip back by id. The boxes have to be queued first because
// del_input() does not return until they are answered.
class TstSlipActions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void actions_data();
    void actions();
    void anotherStationChangedTheSlip();
    void anotherStationCorrectedTheLoad();
    void voidWhileAnotherBooks();
    void printChoice_data();
    void printChoice();
    void missingLayoutAfterTheChange();
    void emptyListDoesNothing();
    void keyboardPath();
    void materialTexts();
};

// A skip raised in initTestCase() makes Qt Test skip the whole class, so the PostgreSQL build
// without a server reports skipped tests instead of connection failures.
void TstSlipActions::initTestCase()
{
    if (kOnPg && !tst::pgConfigured())
        QSKIP("PostgreSQL is not configured (run scripts/test)");
}

// The first five columns set up the call (action code, calling form, starting status, its word,
// mixer number) and the last five are the expected result. Values are matched to columns by
// position and exact type, which is why the statuses are written 0.0 and not 0. A row for an
// action with no effect repeats its starting values as the expected ones.
void TstSlipActions::actions_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("program");
    QTest::addColumn<double>("chek");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("bno");
    QTest::addColumn<double>("newChek");
    QTest::addColumn<QString>("newWord");
    QTest::addColumn<QString>("newRemk");
    QTest::addColumn<QString>("newBno");
    QTest::addColumn<bool>("refused");

    // "old" is the remark expected wherever an action leaves remk alone. Only the return rows that
    // really change the slip expect another one.
    const QString del = QStringLiteral("삭제"), ret = QStringLiteral("회차"), old = QStringLiteral("old");
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    // A void ends at status 1 with the word 삭제 from each starting status tried here, and leaves
    // the remark and mixer number as they were.
    row("void 0") << 7 << false << 0.0 << QStringLiteral("") << QStringLiteral("1") << 1.0 << del << old << QStringLiteral("1") << false;
    row("void 삭제 unchanged") << 7 << false << 1.0 << del << QStringLiteral("1") << 1.0 << del << old << QStringLiteral("1") << false;
    // Voided and returned slips share status 1 and differ only in the word. Voiding a returned
    // slip therefore changes chek_cont while chek stays 1, and a check of chek alone would miss
    // it.
    row("void 회차 word only") << 7 << false << 1.0 << ret << QStringLiteral("1") << 1.0 << del << old << QStringLiteral("1") << false;
    row("void 2") << 7 << false << 2.0 << QStringLiteral("재발") << QStringLiteral("1") << 1.0 << del << old << QStringLiteral("1") << false;
    row("void 5") << 7 << false << 5.0 << QStringLiteral("탕수") << QStringLiteral("1") << 1.0 << del << old << QStringLiteral("1") << false;
    row("program void 0") << 7 << true << 0.0 << QStringLiteral("") << QStringLiteral("1") << 1.0 << del << old << QStringLiteral("1") << false;
    // Restore takes status 1, with either word, back to 0 with the word 복구. Called from the method
    // form it does the same for status 5; statuses 2 and 0 are left as they are, word included.
    row("restore 삭제") << 22 << false << 1.0 << del << QStringLiteral("1") << 0.0 << QStringLiteral("복구") << old << QStringLiteral("1") << false;
    row("restore 회차") << 22 << false << 1.0 << ret << QStringLiteral("1") << 0.0 << QStringLiteral("복구") << old << QStringLiteral("1") << false;
    row("restore 5") << 22 << false << 5.0 << QStringLiteral("탕수") << QStringLiteral("1") << 0.0 << QStringLiteral("복구") << old << QStringLiteral("1") << false;
    row("restore 2 unchanged") << 22 << false << 2.0 << QStringLiteral("재발") << QStringLiteral("1") << 2.0 << QStringLiteral("재발") << old << QStringLiteral("1") << false;
    row("restore 0 unchanged") << 22 << false << 0.0 << QStringLiteral("") << QStringLiteral("1") << 0.0 << QStringLiteral("") << old << QStringLiteral("1") << false;
    // The two forms differ here: the program form leaves a trip-only slip at 5, where the method
    // form above resets it to 0. Both restore a voided slip.
    row("program restore 5 unchanged") << 22 << true << 5.0 << QStringLiteral("탕수") << QStringLiteral("1") << 5.0 << QStringLiteral("탕수") << old << QStringLiteral("1") << false;
    row("program restore 삭제") << 22 << true << 1.0 << del << QStringLiteral("1") << 0.0 << QStringLiteral("복구") << old << QStringLiteral("1") << false;
    // The method form stores the reason handed to del_input() as the remark. A slip already
    // returned keeps its old remark, so a second return does not overwrite the first reason. The
    // program form ignores the argument and writes 임의 회차.
    row("return 0") << -1 << false << 0.0 << QStringLiteral("") << QStringLiteral("1") << 1.0 << ret << QStringLiteral("늦음") << QStringLiteral("1") << false;
    row("return 삭제") << -1 << false << 1.0 << del << QStringLiteral("1") << 1.0 << ret << QStringLiteral("늦음") << QStringLiteral("1") << false;
    row("return 회차 unchanged") << -1 << false << 1.0 << ret << QStringLiteral("1") << 1.0 << ret << old << QStringLiteral("1") << false;
    row("program return 0") << -1 << true << 0.0 << QStringLiteral("") << QStringLiteral("1") << 1.0 << ret << QStringLiteral("임의 회차") << QStringLiteral("1") << false;
    // Reissue moves 0, 3 and 4 to status 2, but a trip-only slip stays at 5 with its word. The
    // slip from mixer 2 shows that a reissue does not touch bno.
    row("reissue 0") << -2 << false << 0.0 << QStringLiteral("") << QStringLiteral("1") << 2.0 << QStringLiteral("재발") << old << QStringLiteral("1") << false;
    row("reissue 3") << -2 << false << 3.0 << QStringLiteral("수정") << QStringLiteral("1") << 2.0 << QStringLiteral("재발") << old << QStringLiteral("1") << false;
    row("reissue 4") << -2 << false << 4.0 << QStringLiteral("호기") << QStringLiteral("2") << 2.0 << QStringLiteral("재발") << old << QStringLiteral("2") << false;
    row("reissue 5 stays") << -2 << false << 5.0 << QStringLiteral("탕수") << QStringLiteral("1") << 5.0 << QStringLiteral("탕수") << old << QStringLiteral("1") << false;
    // Status 1 is refused whichever word it carries and whichever form asks, and the slip keeps
    // its status and word.
    row("reissue 삭제 refused") << -2 << false << 1.0 << del << QStringLiteral("1") << 1.0 << del << old << QStringLiteral("1") << true;
    row("reissue 회차 refused") << -2 << true << 1.0 << ret << QStringLiteral("1") << 1.0 << ret << old << QStringLiteral("1") << true;
    // Marking a slip as corrected also brings a voided one back into use: 1 with 삭제 becomes 3 with
    // 수정.
    row("corrected 삭제") << -3 << false << 1.0 << del << QStringLiteral("1") << 3.0 << QStringLiteral("수정") << old << QStringLiteral("1") << false;
    // The swap works within pairs: mixer 1 becomes 2 and mixer 4 becomes 3. Mixer 5 has no partner
    // and is refused with nothing changed. A swap that goes through sets status 4 even on a voided
    // slip.
    row("swap 1") << -4 << false << 0.0 << QStringLiteral("") << QStringLiteral("1") << 4.0 << QStringLiteral("호기") << old << QStringLiteral("2") << false;
    row("swap 4") << -4 << false << 1.0 << del << QStringLiteral("4") << 4.0 << QStringLiteral("호기") << old << QStringLiteral("3") << false;
    row("swap 5 refused") << -4 << false << 0.0 << QStringLiteral("") << QStringLiteral("5") << 0.0 << QStringLiteral("") << old << QStringLiteral("5") << true;
    row("trip-only 삭제") << -5 << false << 1.0 << del << QStringLiteral("1") << 5.0 << QStringLiteral("탕수") << old << QStringLiteral("1") << false;
    row("program trip-only 0") << -5 << true << 0.0 << QStringLiteral("") << QStringLiteral("1") << 5.0 << QStringLiteral("탕수") << old << QStringLiteral("1") << false;
}

// Runs one table row: answers the question with Yes, then compares the slip's four fields, the
// outcome and the day's totals. The totals are checked for unchanged and refused rows too, so an
// action that leaves the slip alone but still moves a schedule's figures fails.
void TstSlipActions::actions()
{
    QFETCH(int, key);
    QFETCH(bool, program);
    QFETCH(double, chek);
    QFETCH(QString, word);
    QFETCH(QString, bno);
    QFETCH(double, newChek);
    QFETCH(QString, newWord);
    QFETCH(QString, newRemk);
    QFETCH(QString, newBno);
    QFETCH(bool, refused);

    Actions t;
    const qint64 id = t.prepare(chek, word, bno);
    // The confirmation comes before the refusal: even a refused row is first asked and answered
    // Yes, and only then sees the second box.
    t.f.boxes().expect(slipAction(key)->question, QStringLiteral("아니오 예"), ui::ID::Yes);
    if (refused)
        t.f.boxes().expectContaining(key == kActReissue ? kReissueOfVoidRefused : QStringLiteral("호기수정"),
                                     QStringLiteral("확인"), ui::ID::OK);
    // The same reason is passed for all the actions, so the rows that expect "old" also show that
    // the other actions do not write it to the remark.
    const SlipActionOutcome o =
        del_input(t.s(), key, QStringLiteral("  늦음 "), program ? SlipActionForm::Program : SlipActionForm::Method);
    // Checked before the slip, so that a missing or unexpected box is reported as such and not as
    // a puzzling field mismatch.
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));
    QCOMPARE(!o.refusal.isEmpty(), refused);
    QCOMPARE(t.slip(id, "chek").toDouble(), newChek);
    QCOMPARE(t.slip(id, "chek_cont").toString().trimmed(), newWord);
    QCOMPARE(t.slip(id, "remk").toString().trimmed(), newRemk);
    QCOMPARE(t.slip(id, "bno").toString().trimmed(), newBno);
    QCOMPARE(o.printed, ReissuePrint::Nothing); // 송장인쇄 0
    const QStringList wrong = tst::scheduleTotalsDisagree(t.c, kDay);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    // The pointer is back on the slip.
    QCOMPARE(t.song().currentId(), id);
}

void TstSlipActions::anotherStationChangedTheSlip()
{
    // B voids the slip after A's list was read; A's trip-only is refused.
    Actions t;
    const qint64 id = t.prepare(0, QString(), QStringLiteral("1"));
    auto b = kOnPg ? tst::openPg() : eng::Connection::openSqlite(t.f.file(QStringLiteral("data/shipping.sqlite")));
    // Written through B's own connection, so A's list still holds status 0 when the trip-only
    // action starts.
    b->exec(QStringLiteral("UPDATE \"songjang\" SET \"chek\" = 1, \"chek_cont\" = '삭제' WHERE \"id\" = ?"), {id});
    // B's direct UPDATE changes the slip but not the schedule totals. Without this recount the
    // totals check at the end would fail because of the setup, not because of A's action.
    t.recountAll();
    t.f.boxes().expect(slipAction(kActTripOnly)->question, QStringLiteral("아니오 예"), ui::ID::Yes);
    // Caught by hand because the error number and the message are both checked: the message must
    // contain the slip's CONO, so that the operator can tell which slip was changed.
    try {
        del_input(t.s(), kActTripOnly, {}, SlipActionForm::Method);
        QFAIL("the change of a slip another station changed went through");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrUpdateConflict));
        QVERIFY2(e.message().contains(t.song().value(u"CONO").toText().trimmed()), qPrintable(e.message()));
    }
    QCOMPARE(t.slip(id, "chek").toDouble(), 1.0);
    QCOMPARE(t.slip(id, "chek_cont").toString().trimmed(), QStringLiteral("삭제"));
    // The list was re-read: it shows B's change.
    QCOMPARE(t.song().currentId(), id);
    QCOMPARE(t.song().value(u"CHEK").toNumber(), 1.0);
    QVERIFY(tst::scheduleTotalsDisagree(t.c, kDay).isEmpty());
}

void TstSlipActions::anotherStationCorrectedTheLoad()
{
    // B corrects the load 18.00 to 20.00 (and recounts); A's void lands and
    // CH leaves out 20.00.
    Actions t;
    const qint64 id = t.prepare(0, QString(), QStringLiteral("1"));
    // Gives the slip a known load. The recount makes the schedule agree with 18, and the requery
    // with goTo() makes A's list hold 18 on the right slip before B steps in.
    t.c.exec(QStringLiteral("UPDATE \"songjang\" SET \"lube\" = 18 WHERE \"id\" = ?"), {id});
    t.recountAll();
    t.song().requery();
    t.goTo(id);
    const int code = t.slip(id, "code").toInt();
    auto b = kOnPg ? tst::openPg() : eng::Connection::openSqlite(t.f.file(QStringLiteral("data/shipping.sqlite")));
    b->exec(QStringLiteral("UPDATE \"songjang\" SET \"lube\" = 20 WHERE \"id\" = ?"), {id});
    // B recounts the way a real correction would, so CH already includes 20 when it is read below.
    for (const eng::ServerStatement &st : recountStatements(code, kDay))
        b->exec(st.sql, st.params);
    const double ch = t.c.scalar(QStringLiteral("SELECT \"ch\" FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = ?"), {kDay, code}).toDouble();
    t.f.boxes().expect(slipAction(kActVoid)->question, QStringLiteral("아니오 예"), ui::ID::Yes);
    del_input(t.s(), kActVoid, {}, SlipActionForm::Method);
    QCOMPARE(t.slip(id, "chek").toDouble(), 1.0);
    const double after = t.c.scalar(QStringLiteral("SELECT \"ch\" FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = ?"), {kDay, code}).toDouble();
    // The void must subtract the load now in the table, not the one in A's list. Using the stale
    // 18 would leave CH 2 too high.
    QCOMPARE(after, ch - 20);
    QVERIFY(tst::scheduleTotalsDisagree(t.c, kDay).isEmpty());
}

void TstSlipActions::voidWhileAnotherBooks()
{
    // B books a new slip on the slip's schedule in an open transaction; A's
    // void waits for it, and CH holds B's slip.
    if (!kOnPg)
        QSKIP("needs two server sessions at once");
    Actions t;
    const qint64 id = t.prepare(0, QString(), QStringLiteral("1"));
    const int code = t.slip(id, "code").toInt();
    const double hon = t.slip(id, "hon").toDouble();
    const QString entity = t.slip(id, "법인코드").toString();
    const qint64 scheduleId =
        t.c.scalar(QStringLiteral("SELECT \"id\" FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = ?"), {kDay, code}).toLongLong();
    // Read before the peer starts, because this thread is held inside del_input() while the void
    // waits.
    const int pidA = tst::backendPid(t.c);
    // The new slip copies the entity, date, code and hon of A's slip so that it lands on the same
    // schedule; that shared schedule is what brings the two stations into contact. The lambda
    // captures these locals by reference, so they must not change before b.join().
    tst::PeerTransaction b(pidA, [&](eng::Connection &c) {
        c.exec(QStringLiteral("INSERT INTO \"songjang\" (\"법인코드\", \"date\", \"code\", \"hon\", \"cono\", \"chek\", \"lube\", "
                              "\"bno\") VALUES (?, ?, ?, ?, 9000, 0, 20, '1')"),
               {entity, kDay, double(code), hon});
        // The 20 booked here has to equal the lube of the slip inserted above, otherwise the
        // totals would disagree whatever A does.
        const eng::ServerStatement book = bookLoadStatement(scheduleId, 20.0, QStringLiteral("0930"), QStringLiteral("1234"));
        c.exec(book.sql, book.params);
    });
    t.f.boxes().expect(slipAction(kActVoid)->question, QStringLiteral("아니오 예"), ui::ID::Yes);
    del_input(t.s(), kActVoid, {}, SlipActionForm::Method);
    // The peer has to be finished before its failure() and waited() are read and before the totals
    // are compared.
    b.join();
    QVERIFY2(b.failure().isEmpty(), qPrintable(b.failure()));
    // Shows that the two transactions really overlapped. Had they merely run one after the other,
    // the totals would agree without proving anything about the locking.
    QVERIFY(b.waited());
    QCOMPARE(t.slip(id, "chek").toDouble(), 1.0);
    const QStringList wrong = tst::scheduleTotalsDisagree(t.c, kDay);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// With printing on, a reissue prints for status 0 and also for 5, whose status it leaves
// unchanged. Nothing is printed when the setting is 0 or when the slip is void. The expected way
// is stored as int, so the table needs no metatype for ReissuePrint.
void TstSlipActions::printChoice_data()
{
    QTest::addColumn<double>("print");
    QTest::addColumn<QString>("prtUse");
    QTest::addColumn<double>("chek");
    QTest::addColumn<int>("way");
    QTest::newRow("text slip") << 1.0 << QStringLiteral("DOS") << 0.0 << int(ReissuePrint::TextSlip);
    QTest::newRow("trip-only printed") << 1.0 << QStringLiteral("DOS") << 5.0 << int(ReissuePrint::TextSlip);
    QTest::newRow("no print") << 0.0 << QStringLiteral("DOS") << 0.0 << int(ReissuePrint::Nothing);
    QTest::newRow("void refused") << 1.0 << QStringLiteral("DOS") << 1.0 << int(ReissuePrint::Nothing);
}

void TstSlipActions::printChoice()
{
    QFETCH(double, print);
    QFETCH(QString, prtUse);
    QFETCH(double, chek);
    QFETCH(int, way);
    // Points lpt1 at a file inside the test folder, so the printed bytes can be read back.
    Actions t("lpt1 = print/LPT1.PRN\n");
    const qint64 id = t.prepare(chek, chek == 1 ? QStringLiteral("삭제") : QString(), QStringLiteral("1"));
    t.f.g().송장인쇄 = print;
    t.f.g().prt_use = prtUse;
    eng::Cursor &buffer = t.s().areas().area(QStringLiteral("song3_prt"));
    // go(1) and replace() need a record to work on, and the buffer table may be empty.
    if (buffer.recordCount() == 0)
        buffer.appendBlank();
    buffer.go(1);
    // A marker in a field the reissue is expected to leave alone. It is read back at the end to
    // show that filling the buffer does not wipe the whole record.
    buffer.replace(u"CARNUM", eng::Value(QStringLiteral("remark")));
    t.f.boxes().expect(slipAction(kActReissue)->question, QStringLiteral("아니오 예"), ui::ID::Yes);
    if (chek == 1)
        t.f.boxes().expect(kReissueOfVoidRefused, QStringLiteral("확인"), ui::ID::OK);
    const SlipActionOutcome o = del_input(t.s(), kActReissue, {}, SlipActionForm::Method);
    QCOMPARE(int(o.printed), way);
    const QByteArray lpt = fileBytes(t.f.file(QStringLiteral("print/LPT1.PRN")));
    // Checks both directions: bytes must be there for a text slip, and there must be none for the
    // rows that print nothing.
    QCOMPARE(!lpt.isEmpty(), way == int(ReissuePrint::TextSlip));
    // Positions the buffer again, since printing may have moved its record pointer.
    buffer.go(1);
    QCOMPARE(buffer.value(u"CARNUM").toText().trimmed(), QStringLiteral("remark"));
    if (way == int(ReissuePrint::TextSlip)) {
        QCOMPARE(buffer.value(u"CONO").toNumber(), t.slip(id, "cono").toDouble());
        // F_CARNO holds the truck that previousTruckOf() finds for the slip's CODE and NUGE1. It
        // is worked out here from the same list, which still stands on the reissued slip.
        const QString prev = previousTruckOf(t.song(), t.song().value(u"CODE").toNumber(), t.song().value(u"NUGE1").toNumber());
        QCOMPARE(buffer.value(u"F_CARNO").toText().trimmed(), prev.trimmed());
        // The load is searched for as formatted text, with one decimal place. The picture yields
        // only digits, spaces and punctuation, so Latin-1 bytes match the printed file.
        QVERIFY(lpt.contains(eng::picture(t.slip(id, "lube").toDouble(), QStringLiteral("9,999.9")).toLatin1()));
    }
}

// The status change is kept when the print after it fails: del_input() throws, yet the slip
// already stands at 2. A caller that catches the error must not assume the slip is unchanged.
void TstSlipActions::missingLayoutAfterTheChange()
{
    Actions t;
    const qint64 id = t.prepare(0, QString(), QStringLiteral("1"));
    t.f.g().송장인쇄 = 1.0;
    t.f.g().prt_use = QString();
    // Both layouts are removed, so the outcome does not depend on which of them the print would
    // load.
    QFile::remove(t.f.file(QStringLiteral("print/SONG30.frx")));
    QFile::remove(t.f.file(QStringLiteral("print/SONG31.frx")));
    t.f.boxes().expect(slipAction(kActReissue)->question, QStringLiteral("아니오 예"), ui::ID::Yes);
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, del_input(t.s(), kActReissue, {}, SlipActionForm::Method));
    QCOMPARE(t.slip(id, "chek").toDouble(), 2.0);
}

// With no slip to act on, the actions must return before asking anything. No box is queued, so a
// question that did appear would be reported by the boxes().ok() check at the end.
void TstSlipActions::emptyListDoesNothing()
{
    Actions t;
    t.c.exec(QStringLiteral("DELETE FROM \"songjang\""));
    // The rows were deleted behind the view's back; until it is requeried it would still offer the
    // old slips.
    t.song().requery();
    // Walks the action table itself, so an action added there later is covered without changing
    // this test.
    for (const SlipAction &a : slipActions())
        if (a.code != kActWaterTrucks)
            QVERIFY(!del_input(t.s(), a.code, {}, SlipActionForm::Method).answered);
    // The water-truck list needs no slip: M opens it on an empty day too.
    QVERIFY(del_input(t.s(), kActWaterTrucks, {}, SlipActionForm::Program).answered);
    // The call returns with the form still open and held in O_chul, so the test has to release it
    // itself before the fixture is torn down.
    QVERIFY(t.s().g().O_chul.ref().isSet());
    t.s().g().O_chul.ref().releaseForm();
    QVERIFY(t.f.boxes().ok());
}

// Drives the slip list as an operator would: the handler for the modal form is registered first,
// then a key press on the console opens the form and the handler works inside it. On the same slip
// it voids, restores, returns with a typed reason and voids again, and afterwards tries the header
// sorting.
void TstSlipActions::keyboardPath()
{
    if (kOnPg)
        QSKIP("the keyboard path runs on the demo's SQLite file");
    tst::StationFixture f({.open = false});
    Station &s = f.station();
    // A connection separate from the station's, so the checks see what reached the file and not
    // what the form's cursors hold.
    auto c = eng::Connection::openSqlite(f.file(QStringLiteral("data/shipping.sqlite")));
    // Set inside the handler but checked after the run, because a failing QVERIFY in a lambda
    // leaves only that lambda. If the handler stops early this stays false and the test still
    // fails.
    bool sameSlip = false;
    const int exit = tst::runUntilMain(s, [&](Station &st) {
        auto *console = qobject_cast<MiroxForm *>(st.g().mirox.get().data());
        QVERIFY(console);
        tst::ModalDriver driver;
        driver.on(QStringLiteral("sujung"), [&](QWidget *w) {
            auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
            QVERIFY(grid->hasFocus());
            QTest::keyClick(grid, Qt::Key_Up);
            // Taken after the Up key, so it names the slip the grid has moved to, and the checks
            // below follow that slip.
            const qint64 id = dynamic_cast<eng::ViewCursor &>(st.areas().area(QStringLiteral("chul_song"))).currentId();
            f.boxes().expect(QStringLiteral("삭제 하시겠습니까?"), QStringLiteral("아니오 예"), ui::ID::Yes);
            QTest::keyClick(grid, Qt::Key_Delete);
            QCOMPARE(c->scalar(QStringLiteral("SELECT \"chek\" FROM \"songjang\" WHERE \"id\" = ?"), {id}).toInt(), 1);
            f.boxes().expect(QStringLiteral("복구 하시겠습니까?"), QStringLiteral("아니오 예"), ui::ID::Yes);
            QTest::keyClick(grid, Qt::Key_Insert);
            QCOMPARE(c->scalar(QStringLiteral("SELECT \"chek\" FROM \"songjang\" WHERE \"id\" = ?"), {id}).toInt(), 0);
            QTest::keyClick(grid, Qt::Key_F2);
            auto *reason = tst::child<QWidget>(w, QStringLiteral("txt회차사유"));
            QVERIFY(reason->hasFocus());
            // Selects what the box already holds, so the typed reason replaces it instead of being
            // added to it.
            QTest::keyClick(reason, Qt::Key_A, Qt::ControlModifier);
            tst::typeText(reason, QStringLiteral("고장"));
            f.boxes().expect(QStringLiteral("회차 처리 하시겠습니까?"), QStringLiteral("아니오 예"), ui::ID::Yes);
            QTest::keyClick(reason, Qt::Key_Return);
            QCOMPARE(c->scalar(QStringLiteral("SELECT \"remk\" FROM \"songjang\" WHERE \"id\" = ?"), {id}).toString().trimmed(),
                     QStringLiteral("고장"));
            // Del on the focused "재발행(F3)": the older program's void.
            auto *reissue = tst::child<QWidget>(w, QStringLiteral("Command3"));
            reissue->setFocus();
            f.boxes().expect(QStringLiteral("삭제 하시겠습니까?"), QStringLiteral("아니오 예"), ui::ID::Yes);
            QTest::keyClick(reissue, Qt::Key_Delete);
            // The slip was just returned, so chek was already 1 before this void. Only the word,
            // changing from 회차 to 삭제, shows that the key worked.
            QCOMPARE(c->scalar(QStringLiteral("SELECT \"chek_cont\" FROM \"songjang\" WHERE \"id\" = ?"), {id}).toString().trimmed(),
                     QStringLiteral("삭제"));
            // Header "예정No" then "송장No": the same slip stays current.
            auto &song = dynamic_cast<eng::ViewCursor &>(st.areas().area(QStringLiteral("chul_song")));
            grid->setFocus();
            grid->headerClick(2);
            // Read between the two header clicks, so the comparison covers the second re-sort: the
            // rows change order but the current slip must not.
            const qint64 keep = song.currentId();
            grid->headerClick(1);
            sameSlip = song.currentId() == keep;
            tst::savePng(w, QStringLiteral("sujung"));
            // Closes the modal form. Until then the key press on Command7 below does not return.
            QTest::keyClick(tst::child<QWidget>(w, QStringLiteral("Command1")), Qt::Key_Space);
        });
        auto *button = tst::child<QWidget>(console, QStringLiteral("Command7"));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY2(driver.problems().isEmpty(), qPrintable(driver.problems().join(u'\n')));
        QVERIFY2(driver.ok(), qPrintable(driver.report()));
        // Queued only now, after the list has closed, because quitting asks for confirmation. The
        // Yes ends the console, and with it runUntilMain().
        f.boxes().expectContaining(QStringLiteral("을 모두 종료하시겠습니까?"), QStringLiteral("종료 확인"), ui::ID::Yes);
        auto *quit = tst::child<QWidget>(console, QStringLiteral("Command12"));
        quit->setFocus();
        QTest::keyClick(quit, Qt::Key_Space);
    });
    Q_UNUSED(exit);
    QVERIFY(sameSlip);
    QVERIFY2(f.boxes().problems().isEmpty(), qPrintable(f.boxes().report()));
    // The totals must still agree after the whole chain of void, restore, return and second void
    // made through the form.
    const QStringList wrong = tst::scheduleTotalsDisagree(*c, kDay);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// Opens the slip texts form twice. Closing it untouched must leave HOCHING.dbf identical byte for
// byte; after an edit, the new text must appear on the next printed text slip.
void TstSlipActions::materialTexts()
{
    if (kOnPg)
        QSKIP("local tables only");
    Actions t("lpt1 = print/LPT1.PRN\n");
    const QString hoching = t.f.file(QStringLiteral("MADBF/HOCHING.dbf"));
    const QByteArray before = fileBytes(hoching);
    {
        // The driver lives only in this block, so its handler is gone before the next block
        // registers another under the same form name.
        tst::ModalDriver driver;
        driver.on(QStringLiteral("송장관리"), tst::act::click(QStringLiteral("Command1")));
        openSlipTexts(t.s());
        QVERIFY2(driver.ok(), qPrintable(driver.report()));
    }
    QCOMPARE(fileBytes(hoching), before);
    {
        tst::ModalDriver driver;
        driver.on(QStringLiteral("송장관리"), [](QWidget *w) {
            auto *box = tst::child<QWidget>(w, QStringLiteral("Text3"));
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            tst::typeText(box, QStringLiteral("한라시멘트"));
            // Tab moves the focus out of the box, so the edit is complete before the form is
            // closed.
            QTest::keyClick(box, Qt::Key_Tab);
            tst::savePng(w, QStringLiteral("slip_texts"));
            QTest::keyClick(tst::child<QWidget>(w, QStringLiteral("Command1")), Qt::Key_Space);
        });
        openSlipTexts(t.s());
        QVERIFY2(driver.ok(), qPrintable(driver.report()));
    }
    eng::Cursor &buffer = t.s().areas().area(QStringLiteral("song3_prt"));
    // As in printChoice(), the print buffer needs a record before a slip can be printed from it.
    if (buffer.recordCount() == 0)
        buffer.appendBlank();
    printTextSlip(t.s(), QStringLiteral("3"));
    // The printer file holds CP949 bytes, so the Korean name has to be encoded the same way before
    // it is searched for.
    QVERIFY(fileBytes(t.f.file(QStringLiteral("print/LPT1.PRN"))).contains(eng::cp949::encode(QStringLiteral("한라시멘트"))));
}

QTEST_MAIN(TstSlipActions)
#include "tst_slip_actions.moc"
