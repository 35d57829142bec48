// Schedules against a real server: SQLite (tst_schedule_server_sqlite) and
// PostgreSQL through ODBC (tst_schedule_server_pg, with the cluster of
// scripts/test): numbering, the recount from the slips, the deletion guard,
// the stored procedures, and on PostgreSQL two stations at the same moment.
#include "server/serverfixture.h"

#include "data/globals.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/unitofwork.h"
#include "engine/viewcursor.h"
#include "engine/work_areas.h"
#include "masters/schedule.h"
#include "masters/schedule_recount.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <thread>

using namespace st;
using eng::Value;

namespace {

// The same day as the QDate that Station gives its globals, in the text form stored in the date
// columns. Change both together, or the stations would work on another day than the rows the
// helpers insert.
const QString kDay = QStringLiteral("2024.05.20");
const QString kOtherDay = QStringLiteral("2024.05.21");

// One station: its globals, its views of the work day and its work areas.
struct Station {
    Globals g{StationKind::Shipping, QDate(2024, 5, 20)};
    eng::WorkAreas areas;
    // Both pointers are borrowed: the work areas own the cursors once the constructor has moved
    // them in, so they are valid no longer than areas.
    eng::ViewCursor *yejung = nullptr;
    eng::ViewCursor *song = nullptr;

    // The resolver captures this, so a station must stay where it was built while its views can
    // still look names up; don't copy or move it.
    explicit Station(eng::Connection &c)
    {
        // Set before the views open, so that a name looked up during open() already finds the day.
        g.yydate = kDay;
        auto resolver = [this](const QString &name) { return g.lookup(name); };
        auto y = std::make_unique<eng::ViewCursor>(tst::container().requireView(QStringLiteral("예정")), c, resolver);
        auto s = std::make_unique<eng::ViewCursor>(tst::container().requireView(QStringLiteral("송장")), c, resolver);
        y->open();
        s->open();
        // Taken before the moves below, which leave y and s empty.
        yejung = y.get();
        song = s.get();
        areas.open(10, std::move(y), QStringLiteral("chul_yejung"));
        areas.open(4, std::move(s), QStringLiteral("chul_song"));
        // Leaves an area selected that is neither 10 nor 4. Tests that later find area 10 selected
        // thereby know that the called code selected it.
        areas.select(1);
    }
};

// Writes the row by plain SQL, past the views and the numbering, so a test can also plant a
// repeated number or stale totals. The remainder is derived as ye - ch: a plan of 100 with 99
// shipped stores 1.
qint64 addSchedule(eng::Connection &c, int code, double ye, double ch = 0, int nuge = 0, const QString &day = kDay,
                   const QString &entity = QStringLiteral("001"))
{
    c.exec(QStringLiteral("INSERT INTO \"yejung\" (\"법인코드\", \"date\", \"code\", \"ye\", \"ch\", \"jan\", \"nuge\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
           {entity, day, double(code), ye, ch, ye - ch, double(nuge)});
    // The highest id is the row just inserted as long as ids rise and no other session inserts
    // into the table in between.
    return c.scalar(QStringLiteral("SELECT MAX(\"id\") FROM \"yejung\"")).toLongLong();
}

// A chek of 1 makes the slip void; the other statuses used here count as shipped. The slip alone
// changes no schedule totals: a booking or a recount has to do that.
void addSlip(eng::Connection &c, int code, double lube, int chek, const QString &day = kDay,
             const QString &entity = QStringLiteral("001"))
{
    // Numbers of their own: a day's slip numbers are unique on the server.
    static std::atomic<int> cono{0};
    // The counter is atomic because the two-station tests also add slips from a second thread. It
    // runs on through all tests; init() empties the tables but does not reset it.
    c.exec(QStringLiteral("INSERT INTO \"songjang\" (\"법인코드\", \"date\", \"code\", \"lube\", \"chek\", \"cono\") VALUES (?, ?, ?, ?, ?, ?)"),
           {entity, day, double(code), lube, double(chek), double(++cono)});
}

// The defaults of -1 stand for "no such schedule", so a missing row can't pass for one whose
// totals are really 0.
struct Totals {
    double ch = -1, jan = -1;
    int nuge = -1;
};

// Reads the server and not a view, so a test can compare what was stored with what the station
// shows. Date and code are enough to find the row, because a number is unique within its day,
// whatever the entity.
Totals serverTotals(eng::Connection &c, int code, const QString &day = kDay)
{
    const eng::SqlRows r = c.query(QStringLiteral("SELECT \"ch\", \"jan\", \"nuge\" FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = ?"),
                                   {day, double(code)});
    if (r.rows.empty())
        return {};
    return {r.rows[0][0].toDouble(), r.rows[0][1].toDouble(), r.rows[0][2].toInt()};
}



} // namespace

// Checks schedule handling end to end on one shared connection. Each test plants rows by SQL,
// builds a Station whose views read them, calls the code under test, then compares the server's
// rows with the view's. Rows have to be in place before the Station is built, or its views need a
// requery. Where a test says "another station", a statement on the same connection usually plays
// it, unseen by the open view; the tests that need real lock waits open further connections in
// threads and are skipped on SQLite.
class TstScheduleServer : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    // Declared after the backend, so it is destroyed before it.
    std::unique_ptr<eng::Connection> m_c;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so no test runs with m_c still null.
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_c = m_backend.open();
    }

    void init()
    {
        // Runs before each data row too, so the slips of one row don't add to the totals of the
        // next.
        tst::Backend::clear(*m_c, {QStringLiteral("YEJUNG"), QStringLiteral("SONGJANG")});
    }

    // ------------------------------------------------------------ recount

    void recount_data()
    {
        QTest::addColumn<QString>("slips"); // lube:chek[:d other day][:2 entity 002] ...
        QTest::addColumn<int>("nuge");
        QTest::addColumn<double>("ch");
        // Status 1 drops the 11, leaving 10 + 12 + 13 + 14 + 15.5 = 64.5 in five trips.
        QTest::newRow("every status but void counts") << "10:0 11:1 12:2 13:3 14:4 15.5:5" << 5 << 64.5;
        QTest::newRow("another date is not counted") << "20:0 30:0:d" << 1 << 20.0;
        // The day's number is shared by the entities, so a slip of 002 counts for a schedule of
        // 001: 20 + 7.25 = 27.25.
        QTest::newRow("both entities") << "20:0 7.25:0:2" << 2 << 27.25;
        QTest::newRow("all void") << "20:1 30:1" << 0 << 0.0;
        QTest::newRow("no slip") << "" << 0 << 0.0;
    }
    void recount()
    {
        QFETCH(QString, slips);
        QFETCH(int, nuge);
        QFETCH(double, ch);
        addSchedule(*m_c, 3, 100.0, 99.0, 9); // stale totals on purpose
        addSchedule(*m_c, 4, 50.0);
        // Skipping empty parts turns the empty text of "no slip" into no slips at all, instead of
        // one part without a status.
        for (const QString &s : slips.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList p = s.split(QLatin1Char(':'));
            // The size test keeps a status from being read as the entity: "12:2" also contains the
            // part "2" but has two parts, so it stays with 001, while "7.25:0:2" goes to 002.
            addSlip(*m_c, 3, p[0].toDouble(), p[1].toInt(), p.contains(QStringLiteral("d")) ? kOtherDay : kDay,
                    p.contains(QStringLiteral("2")) && p.size() > 2 ? QStringLiteral("002") : QStringLiteral("001"));
        }
        addSlip(*m_c, 4, 40.0, 0, kOtherDay); // another schedule's number elsewhere
        Station a(*m_c);
        a.yejung->goBottom(); // the recount puts the pointer on the schedule
        Yejung_Apply(3, a.areas, a.g);

        const Totals t = serverTotals(*m_c, 3);
        QCOMPARE(t.nuge, nuge);
        QCOMPARE(t.ch, ch);
        QCOMPARE(t.jan, 100.0 - ch);
        QCOMPARE(serverTotals(*m_c, 4).ch, 0.0);
        // The station began in area 1, so the recount itself selected the schedules and leaves
        // them selected.
        QCOMPARE(a.areas.selected(), 10);
        // No requery stands between the recount and these checks: the view must already show the
        // server's new totals.
        QCOMPARE(a.yejung->value(u"CODE").toNumber(), 3.0);
        QCOMPARE(a.yejung->value(u"CH").toNumber(), ch);
        QCOMPARE(a.yejung->value(u"JAN").toNumber(), 100.0 - ch);
        QCOMPARE(a.yejung->value(u"NUGE").toNumber(), double(nuge));
        // The totals were written on the server. Were they pending in the view as well, the next
        // send would write them again, perhaps over a later booking.
        QVERIFY(!a.yejung->hasPendingChanges());
        // Station does not open this area; the recount opens it with the totals it found.
        eng::Cursor &last = a.areas.area(QStringLiteral("Last_song"));
        QCOMPARE(last.value(u"회전수").toNumber(), double(nuge));
        QCOMPARE(last.value(u"누계출하량").toNumber(), ch);
    }

    void recountWithoutScheduleChangesNothing()
    {
        // Schedule 3 has totals but no slips, so a recount that touched it by mistake would bring
        // its 10 t down to 0.
        addSchedule(*m_c, 3, 100.0, 10.0, 1);
        addSlip(*m_c, 8, 20.0, 0);
        Station a(*m_c);
        Yejung_Apply(8, a.areas, a.g);
        const Totals t = serverTotals(*m_c, 3);
        QCOMPARE(t.ch, 10.0);
        QCOMPARE(t.nuge, 1);
        QCOMPARE(a.areas.selected(), 10);
        // The slips of number 8 are summed although no schedule takes the result.
        QCOMPARE(a.areas.area(QStringLiteral("Last_song")).value(u"누계출하량").toNumber(), 20.0);
        // Called again: the result set is replaced, not opened twice.
        Yejung_Apply(3, a.areas, a.g);
        QCOMPARE(a.areas.area(QStringLiteral("Last_song")).value(u"누계출하량").toNumber(), 0.0);
    }

    void recountSendsThePendingVoidFirst()
    {
        addSchedule(*m_c, 5, 60.0, 30.0, 2);
        addSlip(*m_c, 5, 10.0, 0);
        addSlip(*m_c, 5, 20.0, 0);
        // The view reads both slips here, so the void below exists in the view and not yet on the
        // server.
        Station a(*m_c);
        // Slip management voids a slip; the change is still in the view.
        QVERIFY(a.song->locate([](const eng::Record &r) { return r.value(u"LUBE").toNumber() == 20.0; }));
        a.song->replace(u"CHEK", Value(1));
        a.song->replace(u"CHEK_CONT", Value(QStringLiteral("삭제")));
        Yejung_Apply(5, a.areas, a.g);
        // The server sums its own rows. Had the void not been sent first, both slips would count
        // and give 30; with it 10 is left, and the remainder is 60 - 10 = 50.
        QCOMPARE(serverTotals(*m_c, 5).ch, 10.0);
        QCOMPARE(serverTotals(*m_c, 5).jan, 50.0);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\" WHERE \"chek\" = 1")).toInt(), 1);
    }

    // ------------------------------------------------------------ numbers

    void newNumberIsTheDaysHighestWhateverTheFilter()
    {
        addSchedule(*m_c, 1, 10.0, 0, 0, kDay, QStringLiteral("001"));
        addSchedule(*m_c, 7, 10.0, 0, 0, kDay, QStringLiteral("001"));
        addSchedule(*m_c, 2, 10.0, 0, 0, kDay, QStringLiteral("002"));
        addSchedule(*m_c, 40, 10.0, 0, 0, kOtherDay);
        Station a(*m_c);
        // The second entity alone is shown: its highest is 2, the day's 7.
        a.yejung->setFilter([](const eng::Record &r) { return r.value(u"법인코드").toText() == QLatin1String("002"); });
        // The number comes from the server by way of the connection, so the view's filter plays no
        // part. The highest of 1, 7 and 2 gives 8; counting the other day's 40 would give 41.
        QCOMPARE(proposedScheduleCode(*m_c, kDay), 8);
        // The callback fills the new row before it is sent, so entity, name and quantity reach the
        // server together with the number.
        const NewSchedule n = insertNewSchedule(*a.yejung, kDay, [](eng::Cursor &y) {
            y.replace(u"법인코드", Value(QStringLiteral("002")));
            y.replace(u"SAHO", Value(QStringLiteral("새 거래처")));
            setPlannedQuantity(y, 35.5);
        });
        QVERIFY(n);
        QCOMPARE(n.code, 8);
        // An id above 0 shows that the view has taken over the key the server gave the new row.
        QVERIFY(a.yejung->currentId() > 0);
        QVERIFY(!a.yejung->hasPendingChanges());
        const eng::SqlRows r = m_c->query(QStringLiteral("SELECT \"법인코드\", \"ye\", \"ch\", \"jan\", \"nuge\" FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = 8"), {kDay});
        QCOMPARE(int(r.rows.size()), 1);
        QCOMPARE(r.rows[0][0].toString(), QStringLiteral("002"));
        QCOMPARE(r.rows[0][1].toDouble(), 35.5);
        QCOMPARE(r.rows[0][3].toDouble(), 35.5); // JAN = YE at creation
        QCOMPARE(r.rows[0][4].toInt(), 0);
        // A first schedule of an empty day is number 1.
        QCOMPARE(proposedScheduleCode(*m_c, QStringLiteral("2024.06.01")), 1);
    }

    void numberTakenMeanwhileIsRetriedWithTheNext()
    {
        addSchedule(*m_c, 1, 10.0);
        Station a(*m_c);
        // Another station saves between our reading of the highest number
        // and our insert: fill runs in that window.
        const NewSchedule n = insertNewSchedule(*a.yejung, kDay, [this](eng::Cursor &) { addSchedule(*m_c, 2, 5.0); });
        QCOMPARE(n.code, 3);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(DISTINCT \"code\") FROM \"yejung\" WHERE \"date\" = ?"), {kDay}).toInt(), 3);
        // Three rows in all: the refused try left nothing behind. A callback run again for the
        // second try would have inserted 2 once more and hit the index itself.
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 3);
    }

    void theHundredthScheduleIsRefused()
    {
        // Number 99 belongs to the other entity and is hidden by the filter below, so a limit
        // checked on the visible rows would miss it.
        addSchedule(*m_c, 99, 10.0, 0, 0, kDay, QStringLiteral("002"));
        Station a(*m_c);
        a.yejung->setFilter([](const eng::Record &r) { return r.value(u"법인코드").toText() == QLatin1String("001"); });
        const int rows = a.yejung->recordCount();
        bool filled = false;
        const NewSchedule n = insertNewSchedule(*a.yejung, kDay, [&](eng::Cursor &) { filled = true; });
        QVERIFY(!n);
        QCOMPARE(n.refusal, kScheduleNumbersFull);
        // The refusal comes before the callback is called and before a blank row is added, so the
        // view keeps its row count.
        QVERIFY(!filled);
        QCOMPARE(a.yejung->recordCount(), rows);
        // The proposal knows no limit and simply answers 99 + 1; it is insertNewSchedule that
        // refuses it. Callers that show the proposal must expect 100.
        QCOMPARE(proposedScheduleCode(*m_c, kDay), 100);
        // 98 taken while we fill: 99 is still free and is taken.
        tst::Backend::clear(*m_c, {QStringLiteral("YEJUNG")});
        addSchedule(*m_c, 97, 1.0);
        // The view still holds rows that were cleared on the server behind its back.
        a.yejung->requery();
        const NewSchedule m = insertNewSchedule(*a.yejung, kDay, [this](eng::Cursor &) { addSchedule(*m_c, 98, 1.0); });
        QCOMPARE(m.code, 99);
        // Now full while we fill: refused, and the new row never reaches the server.
        tst::Backend::clear(*m_c, {QStringLiteral("YEJUNG")});
        addSchedule(*m_c, 98, 1.0);
        a.yejung->requery();
        // The first try is 99, which the callback takes; the next would be 100, so the retry ends
        // in the same refusal.
        const NewSchedule k = insertNewSchedule(*a.yejung, kDay, [this](eng::Cursor &) { addSchedule(*m_c, 99, 1.0); });
        QVERIFY(!k);
        a.yejung->requery();
        // Counted after the requery, so a leftover new row sent by it would show up as a third
        // one.
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 2);
    }

    void uniqueIndexRefusesARepeatedNumber()
    {
        addSchedule(*m_c, 4, 10.0);
        QVERIFY_THROWS_EXCEPTION(eng::EngineError, addSchedule(*m_c, 4, 20.0));
        // The same number on another day is accepted: the index covers the day together with the
        // number.
        addSchedule(*m_c, 4, 20.0, 0, 0, kOtherDay);
    }

    // Follows one schedule through creation, booking, a changed plan and a recount, and checks JAN
    // = YE - CH on the server after each. The figures build on one another, so a changed quantity
    // alters all the later ones.
    void remainderKeptByEveryWriter()
    {
        Station a(*m_c);
        // A failed check returns from the lambda and marks the test failed, but the steps after it
        // still run; the step's name tells which one broke.
        auto check = [this](const char *step) {
            const eng::SqlRows r = m_c->query(QStringLiteral("SELECT \"ye\", \"ch\", \"jan\" FROM \"yejung\""));
            QVERIFY2(r.rows.size() == 1, step);
            // qFuzzyCompare compares relative to the size of its arguments and is of no use near
            // 0, so 1 is added to both sides.
            QVERIFY2(qFuzzyCompare(1 + r.rows[0][2].toDouble(), 1 + r.rows[0][0].toDouble() - r.rows[0][1].toDouble()), step);
        };
        // Created.
        const NewSchedule n = insertNewSchedule(*a.yejung, kDay, [](eng::Cursor &y) { setPlannedQuantity(y, 60.3); });
        QCOMPARE(n.code, 1);
        check("new");
        // A slip issue books 20.1 t (and may run past the plan).
        const qint64 id = a.yejung->currentId();
        for (double load : {20.1, 45.0}) {
            eng::UnitOfWork w(*m_c);
            addSlip(*m_c, 1, load, 0);
            w.exec(bookLoadStatement(id, load, QStringLiteral("815"), QStringLiteral("77")));
            w.commit();
            // The booking is a server statement the view knows nothing of; without this the checks
            // below would read the old totals.
            a.yejung->refreshCurrent();
            check("booked");
        }
        // CH is 20.1 + 45 = 65.1, so the remainder is 60.3 - 65.1 = -4.8. A load beyond the plan
        // is booked and the remainder goes below zero.
        QCOMPARE(a.yejung->value(u"JAN").toNumber(), -4.8);
        QCOMPARE(a.yejung->value(u"NUGE").toNumber(), 2.0);
        // Both columns come back filled with blanks to four characters, so comparisons have to
        // allow for the padding.
        QCOMPARE(a.yejung->value(u"F_TIME").toText(), QStringLiteral("815 "));
        QCOMPARE(a.yejung->value(u"F_CARNO").toText(), QStringLiteral("77  "));
        // The panel changes the plan.
        setPlannedQuantity(*a.yejung, 70.0);
        a.yejung->send();
        check("changed");
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT \"jan\" FROM \"yejung\"")).toDouble(), 4.9);
        // Slip management voids the second slip and recounts.
        m_c->exec(QStringLiteral("UPDATE \"songjang\" SET \"chek\" = 1 WHERE \"lube\" = 45"));
        Yejung_Apply(1, a.areas, a.g);
        check("recounted");
        // With the 45 t slip void, 20.1 is left: 70 - 20.1 = 49.9.
        QCOMPARE(a.yejung->value(u"JAN").toNumber(), 49.9);
    }

    // ------------------------------------------------------------ booking

    // Slip issue books the load with the new slip in one unit of work. A
    // schedule deleted by another station meanwhile: the booking changes no
    // row, and the slip is not committed without its schedule.
    void bookingWhoseScheduleWentLeavesNothing()
    {
        const qint64 id = addSchedule(*m_c, 3, 100.0, 10.0, 1);
        Station a(*m_c);
        // The new slip waits in the view; nothing is on the server until the unit of work commits.
        a.song->appendBlank();
        a.song->replace(u"DATE", Value(QDate(2024, 5, 20)));
        a.song->replace(u"CODE", Value(3));
        a.song->replace(u"LUBE", Value(20.0));
        // Deleted behind the view, so the id passed to the booking below no longer matches a row.
        m_c->exec(QStringLiteral("DELETE FROM \"yejung\" WHERE \"id\" = ?"), {id});
        eng::UnitOfWork w(*m_c);
        // The slip goes into the unit along with the booking, so the conflict has to undo an
        // insert that by itself would succeed.
        w.add(*a.song);
        w.exec(bookLoadStatement(id, 20.0, QStringLiteral("0930"), QStringLiteral("1234")));
        try {
            w.commit();
            QFAIL("the slip was committed without its schedule");
        } catch (const eng::EngineError &e) {
            QCOMPARE(e.number(), int(eng::ErrUpdateConflict));
            // The error must name the statement that matched no row, by its place among the unit's
            // server statements and by its SQL.
            QVERIFY2(e.message().contains(QStringLiteral("서버 문장 1")), qPrintable(e.message()));
            QVERIFY(e.statement().contains(QLatin1String("UPDATE \"yejung\"")));
        }
        QVERIFY(!m_c->inTransaction());
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 0);
        // After the rollback the slip is still pending in the view and has no server id, so the
        // input is not lost.
        QVERIFY(a.song->hasPendingChanges());
        QCOMPARE(a.song->currentId(), qint64(0));
    }

    // What the schedule's fields cannot hold is refused before anything is
    // sent (NaN would stay in CH for every later booking); a trip count or
    // quantity that the booking itself would push past its column is refused
    // by the server, SQLite as PostgreSQL. Nothing is written either way.
    void bookingOutsideTheFieldsIsRefused_data()
    {
        QTest::addColumn<double>("load");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("truck");
        QTest::addColumn<double>("ch");
        QTest::addColumn<int>("nuge");
        QTest::addColumn<int>("error");
        const QString t = QStringLiteral("0930");
        const QString c = QStringLiteral("1234");
        QTest::newRow("NaN") << qQNaN() << t << c << 0.0 << 0 << int(eng::ErrDataType);
        QTest::newRow("infinity") << qInf() << t << c << 0.0 << 0 << int(eng::ErrDataType);
        // Refused for its width although the value is finite: the check covers the column's range,
        // not just NaN and infinity.
        QTest::newRow("wider than CH") << 12345.67 << t << c << 0.0 << 0 << int(eng::ErrDataType);
        QTest::newRow("time outside CP949") << 20.0 << QStringLiteral("0ก9") << c << 0.0 << 0 << int(eng::ErrDataType);
        QTest::newRow("truck outside CP949") << 20.0 << t << QStringLiteral("12🚚") << 0.0 << 0 << int(eng::ErrDataType);
        QTest::newRow("NUL in the truck") << 20.0 << t << (QStringLiteral("12") + QChar(0) + QStringLiteral("4")) << 0.0 << 0
                                          << int(eng::ErrDataType);
        // The load itself is fine. The trip count goes from 999 to 1000 on the server, so the
        // error comes from there and has the other number.
        QTest::newRow("trip 1000") << 20.0 << t << c << 10.0 << 999 << int(eng::ErrConnectivity);
        // 99990 + 20 = 100010 no longer fits. The outcome depends on the stored CH, which a check
        // of the load alone can't see.
        QTest::newRow("CH past its column") << 20.0 << t << c << 99990.0 << 5 << int(eng::ErrConnectivity);
    }
    void bookingOutsideTheFieldsIsRefused()
    {
        QFETCH(double, load);
        QFETCH(QString, time);
        QFETCH(QString, truck);
        QFETCH(double, ch);
        QFETCH(int, nuge);
        QFETCH(int, error);
        const qint64 id = addSchedule(*m_c, 3, 100.0, ch, nuge);
        Station a(*m_c);
        a.song->appendBlank();
        a.song->replace(u"DATE", Value(QDate(2024, 5, 20)));
        a.song->replace(u"CODE", Value(3));
        try {
            // Declared inside the try block, so whichever step throws, the unit is already gone
            // when the checks look for an open transaction.
            eng::UnitOfWork w(*m_c);
            w.add(*a.song);
            // Values refused in advance and those refused by the server are caught by the same
            // handler; the expected error number tells them apart.
            w.exec(bookLoadStatement(id, load, time, truck));
            w.commit();
            QFAIL("booked");
        } catch (const eng::EngineError &e) {
            QCOMPARE(e.number(), error);
        }
        QVERIFY(!m_c->inTransaction());
        const Totals after = serverTotals(*m_c, 3);
        QCOMPARE(after.ch, ch);
        QCOMPARE(after.nuge, nuge);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 0);
        // The truck number is written by the same booking, so a blank one shows that no part of
        // the update stayed. Trimmed because the column may be padded.
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT \"f_carno\" FROM \"yejung\" WHERE \"id\" = ?"), {id}).toString().trimmed(), QString());
    }

    // ------------------------------------------------------------ deletion

    void shippedScheduleIsNeverDeleted()
    {
        const qint64 id = addSchedule(*m_c, 6, 30.0);
        addSchedule(*m_c, 9, 30.0);
        Station a(*m_c);
        QVERIFY(a.yejung->locate([](const eng::Record &r) { return r.value(u"CODE").toNumber() == 6; }));
        // Judged from the view's row, where CH is still 0. It is a first check for the station;
        // the deletion has to look again.
        QVERIFY(scheduleDeletable(*a.yejung));
        // Another station books a load after we read the view.
        m_c->exec(QStringLiteral("UPDATE \"yejung\" SET \"ch\" = 20, \"jan\" = 10, \"nuge\" = 1 WHERE \"id\" = ?"), {id});
        // Returns false without throwing: a shipped schedule is an ordinary refusal, unlike the
        // conflict in the next test.
        QVERIFY(!deleteSchedule(*a.yejung));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"id\" = ?"), {id}).toInt(), 1);
        // The refused deletion has brought the server's row into the view, so the check below now
        // says no as well.
        QCOMPARE(a.yejung->value(u"CH").toNumber(), 20.0);
        QVERIFY(!scheduleDeletable(*a.yejung));
        // An unshipped one goes.
        QVERIFY(a.yejung->locate([](const eng::Record &r) { return r.value(u"CODE").toNumber() == 9; }));
        QVERIFY(deleteSchedule(*a.yejung));
        a.yejung->requery();
        QCOMPARE(a.yejung->recordCount(), 1);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 1);
    }

    // Another station changed the schedule (not its CH) since we read it:
    // the delete is refused and reported, its change kept.
    void staleScheduleIsNotDeleted()
    {
        const qint64 id = addSchedule(*m_c, 6, 30.0);
        Station a(*m_c);
        QVERIFY(a.yejung->locate([](const eng::Record &r) { return r.value(u"CODE").toNumber() == 6; }));
        m_c->exec(QStringLiteral("UPDATE \"yejung\" SET \"ye\" = 45 WHERE \"id\" = ?"), {id});
        // CH is still 0, so the schedule counts as deletable; what stops the deletion is that the
        // row differs from the one the view read.
        QVERIFY(scheduleDeletable(*a.yejung));
        try {
            deleteSchedule(*a.yejung);
            QFAIL("a changed schedule was deleted");
        } catch (const eng::EngineError &e) {
            QCOMPARE(e.number(), int(eng::ErrUpdateConflict));
        }
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT \"ye\" FROM \"yejung\" WHERE \"id\" = ?"), {id}).toDouble(), 45.0);
        // The view is refreshed even though the call threw. Without that, the second attempt would
        // meet the same conflict again.
        QCOMPARE(a.yejung->value(u"YE").toNumber(), 45.0);
        // Now that the view holds the server's row it goes.
        QVERIFY(deleteSchedule(*a.yejung));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 0);
    }

    // ------------------------------------------------------------ procedures

    void uYejungSendsChangedColumnsAndReportsARefusal()
    {
        const qint64 id = addSchedule(*m_c, 2, 40.0, 10.0, 1);
        // Matches the schedule's 10 t and one trip, so a recount by the server procedure leaves
        // the totals as they are.
        addSlip(*m_c, 2, 10.0, 0);
        Station a(*m_c);
        a.g.ccode = 2.0;
        // u_yejung is given the work areas and not a view, so the schedule area has to be selected
        // first; the slip call below needs area 4 in the same way.
        a.areas.select(10);
        QVERIFY(a.yejung->locate([](const eng::Record &r) { return r.value(u"CODE").toNumber() == 2; }));
        a.yejung->replace(u"STA_TIME", Value(QStringLiteral("2")));
        u_yejung(a.areas, *m_c, a.g);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT \"sta_time\" FROM \"yejung\" WHERE \"id\" = ?"), {id}).toString().trimmed(), QStringLiteral("2"));
        QVERIFY(!a.yejung->hasPendingChanges());

        // Another station changed the same column meanwhile: refused, reported.
        a.yejung->replace(u"REMK", Value(QStringLiteral("우리 비고")));
        // Changes the very column that is pending in the view, so sending it would overwrite the
        // other station's text.
        m_c->exec(QStringLiteral("UPDATE \"yejung\" SET \"remk\" = ? WHERE \"id\" = ?"), {QStringLiteral("남의 비고"), id});
        try {
            u_yejung(a.areas, *m_c, a.g);
            QFAIL("refused change not reported");
        } catch (const eng::EngineError &e) {
            QCOMPARE(e.number(), int(eng::ErrUpdateConflict));
        }
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT \"remk\" FROM \"yejung\" WHERE \"id\" = ?"), {id}).toString(), QStringLiteral("남의 비고"));

        // u_songjang sends the selected slip view's current row.
        a.song->requery();
        a.areas.select(4);
        a.song->replace(u"REMK", Value(QStringLiteral("송장 비고")));
        u_songjang(a.areas, *m_c, a.g, QStringLiteral("1234"));
        QVERIFY(!a.song->hasPendingChanges());
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT \"remk\" FROM \"songjang\"")).toString().trimmed(), QStringLiteral("송장 비고"));
    }

    void proceduresGetTheirParameters()
    {
        if (!kPg)
            QSKIP("SQLite has no stored procedures");
        const qint64 id = addSchedule(*m_c, 12, 80.0, 77.0, 7); // stale totals
        addSlip(*m_c, 12, 30.0, 0);
        addSlip(*m_c, 12, 5.0, 1);
        // Same number and same stale totals on the next day: a procedure that ignored its date
        // would change this row too.
        addSchedule(*m_c, 12, 80.0, 77.0, 7, kOtherDay);
        Station a(*m_c);
        // Nothing is pending in the view here, so the new totals can come from the procedure
        // alone, which gets its schedule number from the globals.
        a.g.ccode = 12.0;
        a.areas.select(10);
        u_yejung(a.areas, *m_c, a.g);
        // The installed update_yejung recounts exactly that day's schedule.
        const Totals t = serverTotals(*m_c, 12);
        // The void 5 t slip is left out: 30 shipped in one trip, and 80 - 30 = 50 remain.
        QCOMPARE(t.ch, 30.0);
        QCOMPARE(t.jan, 50.0);
        QCOMPARE(t.nuge, 1);
        QCOMPARE(serverTotals(*m_c, 12, kOtherDay).ch, 77.0);
        Q_UNUSED(id)

        // update_songjang has no effect to look at: a stand-in records its call.
        m_c->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tst_calls (a TEXT, b DOUBLE PRECISION, c DOUBLE PRECISION, d TEXT)"));
        // The table may be left over from a run that was cut short, and old rows would spoil the
        // count of calls.
        m_c->exec(QStringLiteral("DELETE FROM tst_calls"));
        // Parameter types and return type have to equal those of the installed function: other
        // parameters would create a second overload beside it, and PostgreSQL refuses to replace a
        // function with another return type.
        m_c->exec(QStringLiteral(R"(CREATE OR REPLACE FUNCTION update_songjang(p_date TEXT, p_code DOUBLE PRECISION, p_cono DOUBLE PRECISION, p_cno TEXT)
RETURNS INTEGER LANGUAGE plpgsql AS $$ BEGIN INSERT INTO tst_calls VALUES (p_date, p_code, p_cono, p_cno); RETURN 1; END $$)"));
        // A failed QCOMPARE returns from the test at once. The guard puts the installed function
        // back in that case too, and also after the DROP FUNCTION below.
        auto restore = qScopeGuard([this] {
            for (const QString &st : tst::schema().ddl(eng::SqlDialect::Postgresql, QStringLiteral("shipping")))
                if (st.contains(QLatin1String("FUNCTION update_songjang")))
                    m_c->exec(st);
            m_c->exec(QStringLiteral("DROP TABLE IF EXISTS tst_calls"));
        });
        a.g.ccono = 1234;
        a.areas.select(4);
        u_songjang(a.areas, *m_c, a.g, QStringLiteral("5678"));
        const eng::SqlRows r = m_c->query(QStringLiteral("SELECT a, b, c, d FROM tst_calls"));
        // One row shows that the procedure is called once per send; the day and the two numbers
        // come from the globals, the last value from the argument.
        QCOMPARE(int(r.rows.size()), 1);
        QCOMPARE(r.rows[0][0].toString(), kDay);
        QCOMPARE(r.rows[0][1].toDouble(), 12.0);
        QCOMPARE(r.rows[0][2].toDouble(), 1234.0);
        QCOMPARE(r.rows[0][3].toString(), QStringLiteral("5678"));

        // A failing procedure is logged, nothing else.
        m_c->exec(QStringLiteral("DROP FUNCTION update_songjang(TEXT, DOUBLE PRECISION, DOUBLE PRECISION, TEXT)"));
        // Has to stand before the call. It also makes the test fail if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("update_songjang failed")));
        u_songjang(a.areas, *m_c, a.g, QStringLiteral("5678"));
    }

    // ------------------------------------------------------------ two stations

    void loadBookedDuringARecountIsKept()
    {
        if (!kPg)
            QSKIP("needs two server sessions at once");
        // The totals agree with the two valid slips, 10 + 15 = 25, so the 20 t booked by B is the
        // one difference in play.
        const qint64 scheduleId = addSchedule(*m_c, 7, 100.0, 25.0, 2);
        addSlip(*m_c, 7, 10.0, 0);
        addSlip(*m_c, 7, 15.0, 0);
        addSlip(*m_c, 7, 5.0, 1);
        Station a(*m_c);
        // Read before the thread starts, because B's observer has to ask about the session that
        // runs the recount.
        const int pidA = tst::backendPid(*m_c);
        QSemaphore booked;
        std::atomic<bool> sawWait{false};
        // Written by the thread and read after join(), so it needs no lock. Test macros are kept
        // out of the thread; it reports its error through this text.
        QString failure;
        // Station B books a 20.00 t slip and holds its transaction open until
        // station A's recount has started and waits for it.
        std::thread b([&] {
            try {
                auto c = m_backend.open();
                // A connection of its own: c has a transaction open, and A's connection is the one
                // expected to be blocked.
                auto observer = m_backend.open();
                c->begin();
                addSlip(*c, 7, 20.0, 0);
                const ServerStatement book = bookLoadStatement(scheduleId, 20.0, QStringLiteral("0930"), QStringLiteral("1234"));
                c->exec(book.sql, book.params);
                // Released after the UPDATE, when B holds the lock on the schedule's row. Any
                // earlier and the recount might get there first and have nothing to wait for.
                booked.release();
                sawWait = tst::waitsForLock(*observer, pidA);
                c->commit();
            } catch (const eng::EngineError &e) {
                failure = e.message();
                // Without this release a failure before the booking would leave the main thread in
                // acquire() forever. A second release after a later failure does no harm.
                booked.release();
            }
        });
        booked.acquire();
        // Blocks on the schedule's row until B commits.
        Yejung_Apply(7, a.areas, a.g);
        b.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(sawWait);
        const Totals t = serverTotals(*m_c, 7);
        // 10 + 15 + 20 = 45; the void 5 t stays out. A recount that summed the slips before it had
        // the lock would store 25 and lose B's load.
        QCOMPARE(t.ch, 45.0);
        QCOMPARE(t.nuge, 3);
        QCOMPARE(t.jan, 55.0);
        QCOMPARE(a.yejung->value(u"CH").toNumber(), 45.0);
    }

    void bookingWhileARecountIsOpenLandsOnTop()
    {
        if (!kPg)
            QSKIP("needs two server sessions at once");
        const qint64 scheduleId = addSchedule(*m_c, 7, 100.0, 99.0, 9);
        addSlip(*m_c, 7, 10.0, 0);
        addSlip(*m_c, 7, 15.0, 0);
        // Station A has recounted and not yet committed; B books meanwhile.
        m_c->begin();
        for (const ServerStatement &s : recountStatements(7, kDay))
            m_c->exec(s.sql, s.params);
        int pidB = 0;
        QSemaphore started;
        QString failure;
        std::thread b([&] {
            try {
                auto c = m_backend.open();
                pidB = tst::backendPid(*c);
                c->begin();
                addSlip(*c, 7, 20.0, 0);
                // Released before the booking, which can't return until A commits. pidB is set by
                // then, so the main thread may read it.
                started.release();
                const ServerStatement book = bookLoadStatement(scheduleId, 20.0, QStringLiteral("0930"), QStringLiteral("1234"));
                c->exec(book.sql, book.params);
                c->commit();
            } catch (const eng::EngineError &e) {
                failure = e.message();
                started.release();
            }
        });
        started.acquire();
        auto observer = m_backend.open();
        const bool waited = tst::waitsForLock(*observer, pidB);
        // Must come before join(), as B is waiting for this commit. The result of the wait is kept
        // and checked after join(), since returning from the test with the thread still running
        // would end the program.
        m_c->commit();
        b.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(waited);
        const Totals t = serverTotals(*m_c, 7);
        // The booking adds to the row as it stands once the lock is free: 25 + 20 = 45. Added to
        // the stale total it would have given 119.
        QCOMPARE(t.ch, 45.0);
        QCOMPARE(t.nuge, 3);
        QCOMPARE(t.jan, 55.0);
    }

    void twoStationsTakingANumberAtOnceGetDifferentOnes()
    {
        if (!kPg)
            QSKIP("needs two server sessions at once");
        for (int code = 1; code <= 5; ++code)
            addSchedule(*m_c, code, 10.0);
        // A third station is saving number 6 and has not committed: both
        // stations read 5 as the highest and wait on its index entry.
        m_c->begin();
        // Uncommitted, so other sessions don't see number 6, yet its unique index entry makes them
        // wait when they try to insert the same number.
        addSchedule(*m_c, 6, 10.0);
        int pids[2] = {0, 0};
        int codes[2] = {0, 0};
        QString failures[2];
        QSemaphore ready;
        // Each thread writes its own element of the three arrays, and codes and failures are read
        // after the joins. The station is built before the release, so its views are open and just
        // the insert is left to do.
        auto station = [&](int i) {
            try {
                auto c = m_backend.open();
                pids[i] = tst::backendPid(*c);
                Station s(*c);
                ready.release();
                codes[i] = insertNewSchedule(*s.yejung, kDay, [](eng::Cursor &y) { setPlannedQuantity(y, 12.0); }).code;
            } catch (const eng::EngineError &e) {
                failures[i] = e.message();
                ready.release();
            }
        };
        std::thread t1(station, 0);
        std::thread t2(station, 1);
        ready.acquire(2);
        auto observer = m_backend.open();
        // The waits can be looked for one after the other, because neither station can go on
        // before the commit below.
        const bool bothWait = tst::waitsForLock(*observer, pids[0]) && tst::waitsForLock(*observer, pids[1]);
        // Number 6 now exists, so both tries are refused. Both go on to 7, where one wins, and the
        // other has to try once more and gets 8.
        m_c->commit();
        t1.join();
        t2.join();
        QVERIFY2(failures[0].isEmpty() && failures[1].isEmpty(), qPrintable(failures[0] + failures[1]));
        QVERIFY(bothWait);
        // Compared as sets, because which station gets 7 is left to chance.
        QCOMPARE(QSet<int>({codes[0], codes[1]}), QSet<int>({7, 8}));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(DISTINCT \"code\") FROM \"yejung\" WHERE \"date\" = ?"), {kDay}).toInt(), 8);
        // As many rows as different numbers, 1 to 8: no refused try left a row and no number was
        // skipped.
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"date\" = ?"), {kDay}).toInt(), 8);
    }
};

// The tests need no windows, so this main sets up a core application and runs without a display.
QTEST_GUILESS_MAIN(TstScheduleServer)
#include "tst_schedule_server.moc"
