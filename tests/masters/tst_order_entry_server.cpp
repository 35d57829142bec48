// Purchase orders and schedule entry against a real server: SQLite
// (tst_order_entry_server_sqlite) and PostgreSQL (…_pg, with the cluster of
// scripts/test). Order numbering over both order tables, the insert of a new
// order in one transaction, the schedule-entry save in new and change mode
// (a slip booked meanwhile by another station keeps its load), and the
// public-order quantity check.
#include "server/serverfixture.h"

#include "common/server_insert.h"
#include "data/globals.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/viewcursor.h"
#include "masters/order_numbering.h"
#include "masters/schedule.h"
#include "masters/schedule_save.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>
#include <thread>

using namespace st;
using eng::Value;

namespace {

// kDate and kDay are one day in two forms: the functions take a QDate, while the date columns hold
// the text yyyy.MM.dd. The expected order numbers carry the same day as 240307, so all three have
// to change together.
const QDate kDate(2024, 3, 7);
const QString kDay = QStringLiteral("2024.03.07");

// Inserts the row by plain SQL and bypasses the numbering, so a test can store a number whose day
// stamp disagrees with its date column.
void addPrivate(eng::Connection &c, const QString &number, const QString &date = kDay, const QString &customer = {})
{
    c.exec(QStringLiteral("INSERT INTO \"k17a\" (\"d17_order\", \"date\", \"d11_code\") VALUES (?, ?, ?)"), {number, date, customer});
}

// The public counterpart of addPrivate: the day goes into d18_fstday, which numbering uses as this
// table's date. The quantity matters only to publicAllowance, so the numbering rows leave it at 0.
void addPublic(eng::Connection &c, const QString &number, const QString &fstday = kDay, double qty = 0)
{
    c.exec(QStringLiteral("INSERT INTO \"k18a\" (\"d18_order\", \"d18_fstday\", \"d18_qty\") VALUES (?, ?, ?)"), {number, fstday, qty});
}

// Stores JAN as YE - CH, so a seeded row already keeps the remainder rule. The returned id is the
// table's highest, which is the new row's only while nothing else inserts between the two
// statements.
qint64 addSchedule(eng::Connection &c, int code, double ye, double ch = 0, const QString &day = kDay,
                   const QString &entity = QStringLiteral("001"), const QString &orderNo = {})
{
    // Every seeded row starts with customer name A사 and an empty remark. The change tests rely on
    // these values as the state both stations loaded.
    c.exec(QStringLiteral("INSERT INTO \"yejung\" (\"법인코드\", \"date\", \"code\", \"ye\", \"ch\", \"jan\", \"saho\", \"remk\", \"order_no\")"
                          " VALUES (?, ?, ?, ?, ?, ?, 'A사', '', ?)"),
           {entity, day, double(code), ye, ch, ye - ch, orderNo});
    return c.scalar(QStringLiteral("SELECT MAX(\"id\") FROM \"yejung\"")).toLongLong();
}

// A new private order's row, as the dialog prepares it.
std::unique_ptr<eng::MemCursor> newOrderRow()
{
    // The row takes its columns from the K17A schema and leaves D17_ORDER blank, because the
    // number is known only once insertNewOrder has counted the day's orders.
    auto row = std::make_unique<eng::MemCursor>(QStringLiteral("TMP_민수주문서"), tst::schema().table(QStringLiteral("K17A"))->columns);
    row->appendBlank();
    row->replace(u"DATE", Value(kDate));
    row->replace(u"YE_DATE", Value(kDate));
    row->replace(u"법인코드", Value(QStringLiteral("001")));
    return row;
}

// Creates an order the full way: prepares a row, lets insertNewOrder number and insert it, and
// returns the number or the refusal. The default customer gives an order of class 1.
NewOrder insertPrivate(eng::Connection &c, const QString &customer = QStringLiteral("100001"))
{
    auto row = newOrderRow();
    // The kind is the customer code's first digit: 100003 gives "1", so kind 1 and a number that
    // begins with 1.
    return insertNewOrder(c, insertProgram(QStringLiteral("SQL\\민수주문서")), *row, QStringLiteral("D17_ORDER"),
                          int(eng::VAL(customer.left(1))), kDate, customer, kDay);
}


// A station's view of the work day's schedules.
struct Entry {
    // Declared before the view because the view's lookup reads it: g is built first and destroyed
    // last. The lookup captures this, so an Entry has to stay where it was constructed.
    Globals g{StationKind::Shipping, kDate};
    std::unique_ptr<eng::ViewCursor> yejung;
    explicit Entry(eng::Connection &c)
    {
        // The work day must be set before open(), as the view resolves names through g.lookup.
        g.yydate = kDay;
        yejung = std::make_unique<eng::ViewCursor>(tst::container().requireView(QStringLiteral("예정")), c,
                                                   [this](const QString &n) { return g.lookup(n); });
        yejung->open();
    }
    // The row of that number as the panel loads it.
    ScheduleFields load(int code, qint64 *id)
    {
        // Moves the cursor to the schedule, so the id and the field values read below belong to
        // that row. The result of the search is not checked; the number must exist in the view.
        yejung->locate([&](const eng::Record &r) { return int(r.value(u"CODE").toNumber()) == code; });
        *id = yejung->currentId();
        ScheduleFields f;
        // CH and JAN are left out: they are not boxes a user types into, so neither the loaded nor
        // the typed list can carry an old load back to the server.
        for (const char16_t *name : {u"SCODE", u"SAHO", u"YE", u"REMK", u"HON", u"PRT", u"ORDER_NO"})
            f << qMakePair(QString::fromUtf16(name), yejung->value(QStringView(name)));
        return f;
    }
};

// Works on its own copy, so the loaded list stays as the baseline that saveScheduleChange compares
// with the typed one. A name that is not in the list changes nothing.
ScheduleFields with(ScheduleFields f, const QString &name, const Value &v)
{
    for (auto &p : f)
        if (p.first == name)
            p.second = v;
    return f;
}

// Reads the table directly instead of through the view, so a check sees what the server stores and
// not what the cursor remembers. A column name cannot be a bound parameter, so it is put into the
// text; the id is bound.
QVariant serverValue(eng::Connection &c, const QString &column, qint64 id)
{
    return c.scalar(QStringLiteral("SELECT %1 FROM \"yejung\" WHERE \"id\" = ?").arg(eng::sqlName(column)), {id});
}

} // namespace

// Order tests work on the sales connection, schedule tests on the shipping connection, and the
// public allowance check on both. Rows are seeded with plain SQL, the function under test runs,
// and the result is read back with SQL, so the checks do not depend on the code they test. The
// same tests run on either server; only twoStationsAtOnce needs PostgreSQL.
class TstOrderEntryServer : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    // Declared after m_backend, so both connections close before the backend goes away. Orders
    // live behind m_sales and schedules behind m_shipping.
    std::unique_ptr<eng::Connection> m_shipping, m_sales;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so no later test meets a null connection.
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_shipping = m_backend.open(QStringLiteral("shipping"));
        m_sales = m_backend.open(QStringLiteral("sales"));
    }

    // Qt runs this before each test function and each data row. The exact counts and sequence
    // numbers expected below hold only because the tables start empty.
    void init()
    {
        tst::Backend::clear(*m_shipping, {QStringLiteral("YEJUNG"), QStringLiteral("SONGJANG")});
        tst::Backend::clear(*m_sales, {QStringLiteral("K17A"), QStringLiteral("K18A")});
    }

    // ------------------------------------------------------------ make_docu

    void numbering_data()
    {
        // A number is one class digit, the day as yyMMdd and a three-digit sequence: 1240307001 is
        // class 1, 7 March 2024, first of the day. The seed lists are separated by spaces, with @
        // before a date that differs from kDay.
        QTest::addColumn<QString>("privates"); // number[@date] ...
        QTest::addColumn<QString>("publics");  // number[@first delivery day] ...
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("number");
        QTest::newRow("first private of the day") << "" << "" << 1 << "100001" << "1240307001";
        QTest::newRow("first public of the day") << "" << "" << 2 << "200001" << "2240307001";
        QTest::newRow("no customer: class 1") << "" << "" << 0 << "" << "1240307001";
        // The sequence is shared by all prefixes: the highest of 005 and 002 is 5, so the next is
        // 006. The prefix 6 in the table has no influence on the new number's own 1.
        QTest::newRow("highest sequence whatever the prefix") << "1240307005 6240307002" << "" << 1 << "100003" << "1240307006";
        QTest::newRow("a public number counts private numbers") << "1240307004" << "2240307002" << 2 << "" << "2240307005";
        QTest::newRow("a private number counts public numbers") << "" << "2240307009" << 1 << "100001" << "1240307010";
        // This row and the two below fix what counts as the day's order: a number stamped 240307,
        // or a date column of that day. Either is enough; an order with neither is ignored.
        QTest::newRow("the date field edited away still counts") << "1240307008@2024.03.01" << "" << 1 << "100001"
                                                                  << "1240307009";
        QTest::newRow("another day's order is not counted") << "1240301003@2024.03.01" << "" << 1 << "100001" << "1240307001";
        QTest::newRow("an order of the date with another stamp counts") << "1240301004@2024.03.07" << "" << 1 << "100001"
                                                                         << "1240307005";
        // 2240301006 has its first delivery on 7 March and counts, which gives 007. Were
        // 2240302007 counted too, the result would be 008.
        QTest::newRow("public by first delivery day") << "" << "2240301006@2024.03.07 2240302007@2024.03.02" << 2 << ""
                                                      << "2240307007";
        QTest::newRow("kind 2 takes the public prefix") << "" << "2240307003" << 2 << "200001" << "2240307004";
    }
    void numbering()
    {
        QFETCH(QString, privates);
        QFETCH(QString, publics);
        QFETCH(int, kind);
        QFETCH(QString, customer);
        QFETCH(QString, number);
        for (const QString &p : privates.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            addPrivate(*m_sales, p.section(QLatin1Char('@'), 0, 0), p.contains(QLatin1Char('@')) ? p.section(QLatin1Char('@'), 1) : kDay);
        for (const QString &p : publics.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            addPublic(*m_sales, p.section(QLatin1Char('@'), 0, 0), p.contains(QLatin1Char('@')) ? p.section(QLatin1Char('@'), 1) : kDay);
        const NewOrder n = make_docu(*m_sales, kind, kDate, customer);
        // A NewOrder tests false when it was refused, and the refusal text then becomes the
        // failure message.
        QVERIFY2(n, qPrintable(n.refusal));
        QCOMPARE(n.number, number);
    }

    // The day's 999th number is the last: the next order is refused and
    // nothing is inserted.
    void sequenceUsedUp()
    {
        // After 999 the sequence would need a fourth digit, which the fixed layout of the number
        // has no room for.
        addPrivate(*m_sales, QStringLiteral("1240307999"));
        QVERIFY(!make_docu(*m_sales, 1, kDate, QStringLiteral("100001")));
        const NewOrder n = insertPrivate(*m_sales);
        QVERIFY(!n);
        QCOMPARE(n.refusal, kOrderNumbersFull);
        QCOMPARE(m_sales->scalar(QStringLiteral("SELECT COUNT(*) FROM \"k17a\"")).toInt(), 1);
        // The insert works inside a transaction. A refusal has to end it, or later statements on
        // this connection would join it and the locks would stay held.
        QVERIFY(!m_sales->inTransaction());
    }

    // A numbering query that fails numbers nothing.
    void failedQueryRefuses()
    {
        // Declared before the connection, so the database file is closed before the directory is
        // removed.
        QTemporaryDir dir;
        auto empty = eng::Connection::openSqlite(dir.filePath(QStringLiteral("empty.sqlite"))); // no order tables
        // A database error comes out as an exception, unlike a full day, which is a returned
        // refusal. Treating the failed count as zero would hand out 001 again.
        QVERIFY_THROWS_EXCEPTION(eng::EngineError, make_docu(*empty, 1, kDate, QStringLiteral("100001")));
        QVERIFY_THROWS_EXCEPTION(eng::EngineError, insertPrivate(*empty));
        QVERIFY(!empty->inTransaction());
    }

    // New orders follow each other: 1…005 and 6…002 give 006, then 007.
    void newOrdersFollowEachOther()
    {
        addPrivate(*m_sales, QStringLiteral("1240307005"));
        addPrivate(*m_sales, QStringLiteral("6240307002"));
        // Customer 100003 still gives class 1; the last digits of the code play no part in the
        // number.
        QCOMPARE(insertPrivate(*m_sales, QStringLiteral("100003")).number, QStringLiteral("1240307006"));
        QCOMPARE(insertPrivate(*m_sales, QStringLiteral("100001")).number, QStringLiteral("1240307007"));
        const eng::SqlRows r = m_sales->query(QStringLiteral("SELECT \"d17_order\", \"date\", \"법인코드\" FROM \"k17a\" ORDER BY \"id\""));
        QCOMPARE(r.rows.size(), size_t(4));
        // Rows come in insertion order: two seeded ones, then the two new ones, so index 3 is the
        // order numbered 007.
        QCOMPARE(r.rows[3][0].toString(), QStringLiteral("1240307007"));
        QCOMPARE(r.rows[3][1].toString(), kDay);
        // The entity was set only in newOrderRow, which shows that the prepared fields reach the
        // table along with the number.
        QCOMPARE(r.rows[3][2].toString(), QStringLiteral("001"));
        // The schema keeps one number to one order.
        QVERIFY_THROWS_EXCEPTION(eng::EngineError, addPrivate(*m_sales, QStringLiteral("1240307007")));
    }

    // Two stations creating an order at the same moment get two numbers.
    void twoStationsAtOnce()
    {
        if (!kPg)
            QSKIP("needs server sessions at once");
        // A third station is numbering and has not committed.
        m_sales->begin();
        // This lock mode conflicts with itself and with the lock an INSERT takes, but lets plain
        // reads pass. A station that counted before locking would therefore miss the uncommitted
        // 001 and pick a number already in use.
        m_sales->exec(QStringLiteral("LOCK TABLE \"k17a\", \"k18a\" IN SHARE ROW EXCLUSIVE MODE"));
        addPrivate(*m_sales, QStringLiteral("1240307001"));
        QString numbers[2];
        QString failures[2];
        // Each thread fills in its own pid before it releases the semaphore, so the main thread
        // reads them after acquire without a further lock.
        int pids[2] = {0, 0};
        QSemaphore started;
        std::vector<std::thread> stations;
        for (int i = 0; i < 2; ++i)
            stations.emplace_back([&, i] {
                try {
                    // Each station needs its own session, because a lock never blocks the session
                    // that holds it.
                    auto c = m_backend.open(QStringLiteral("sales"));
                    pids[i] = tst::backendPid(*c);
                    started.release();
                    numbers[i] = insertPrivate(*c).number;
                } catch (const eng::EngineError &e) {
                    failures[i] = e.message();
                    // A station that fails to connect must release as well, otherwise acquire(2)
                    // would wait forever.
                    started.release();
                }
            });
        started.acquire(2);
        auto observer = m_backend.open(QStringLiteral("sales"));
        // The outcome is kept and asserted only after the joins. A failing QVERIFY returns at
        // once, which here would destroy running threads and end the program while the stations
        // still wait for the lock.
        const bool bothWaited = tst::waitsForLock(*observer, pids[0]) && tst::waitsForLock(*observer, pids[1]);
        // The commit makes 001 visible and frees the tables. One station then takes 002, and the
        // other, waiting for it in turn, takes 003.
        m_sales->commit();
        for (std::thread &t : stations)
            t.join();
        QVERIFY2(failures[0].isEmpty() && failures[1].isEmpty(), qPrintable(failures[0] + failures[1]));
        QVERIFY(bothWaited);
        QStringList got{numbers[0], numbers[1]};
        // Which station gets the lock first is not fixed, so the numbers are compared as a sorted
        // pair.
        got.sort();
        QCOMPARE(got, (QStringList{QStringLiteral("1240307002"), QStringLiteral("1240307003")}));
    }

    // ------------------------------------------------------------ save

    void saveChecks_data()
    {
        QTest::addColumn<bool>("orderMode");
        QTest::addColumn<QString>("orderNo");
        QTest::addColumn<QString>("hon");
        QTest::addColumn<QString>("prt");
        QTest::addColumn<QString>("refusal");
        // 3 and 1 are the highest values accepted for the kind and the slip company. An empty
        // refusal means that the save may go ahead.
        QTest::newRow("shipping-only, kinds 0 to 3") << false << "" << "3" << "1" << "";
        QTest::newRow("empty boxes are 0") << false << "" << "" << " " << "";
        QTest::newRow("kind 4") << false << "" << "4" << "0" << kKindOutOfRange;
        QTest::newRow("kind 9") << false << "" << "9" << "0" << kKindOutOfRange;
        QTest::newRow("slip company 2") << false << "" << "0" << "2" << kSlipCompanyOutOfRange;
        // A single space counts as no order number. Without order mode an empty number is
        // accepted, as the first row shows.
        QTest::newRow("order mode without an order") << true << " " << "0" << "0" << kOrderNumberMissing;
        QTest::newRow("order mode with one") << true << "1240307001" << "1" << "0" << "";
    }
    void saveChecks()
    {
        QFETCH(bool, orderMode);
        QFETCH(QString, orderNo);
        QFETCH(QString, hon);
        QFETCH(QString, prt);
        QFETCH(QString, refusal);
        QCOMPARE(scheduleSaveRefusal(orderMode, orderNo, hon, prt), refusal);
    }

    // A new schedule is numbered over both entities on the server, stamped
    // with the chosen entity, stored as typed (an empty customer too).
    void newSchedule_data()
    {
        QTest::addColumn<double>("company");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("entity");
        QTest::newRow("first entity") << 1.0 << "100001" << "001";
        QTest::newRow("second entity alone") << 2.0 << "100002" << "002";
        // With company 3 the selection covers both entities, so no single code applies and the
        // column is left empty rather than guessed.
        QTest::newRow("both: the code stays empty") << 3.0 << "" << "";
    }
    void newSchedule()
    {
        QFETCH(double, company);
        QFETCH(QString, customer);
        QFETCH(QString, entity);
        // The highest numbers are 4 in entity 001 and 6 in entity 002, so the new one is 7 for
        // each selection. Counting the first entity alone would give 5.
        addSchedule(*m_shipping, 4, 10.0, 0, kDay, QStringLiteral("001"));
        addSchedule(*m_shipping, 6, 10.0, 0, kDay, QStringLiteral("002"));
        Entry e(*m_shipping);
        e.g.company_jong = company;
        // CH and JAN are not typed: the save has to start the load at 0 and derive the remainder,
        // 120.5 - 0 = 120.5.
        const ScheduleFields typed{{QStringLiteral("SCODE"), Value(customer)}, {QStringLiteral("YE"), Value(120.5)},
                                   {QStringLiteral("HON"), Value(1.0)}, {QStringLiteral("ORDER_NO"), Value(QStringLiteral("1240307001"))}};
        const NewSchedule n = saveNewSchedule(*e.yejung, e.g, typed);
        QCOMPARE(n.code, 7);
        const eng::SqlRows r = m_shipping->query(
            QStringLiteral("SELECT \"scode\", \"ye\", \"ch\", \"jan\", \"hon\", \"법인코드\", \"order_no\", \"fly\", \"sc\" FROM \"yejung\" WHERE \"code\" = 7"));
        QCOMPARE(r.rows.size(), size_t(1));
        QCOMPARE(r.rows[0][0].toString().trimmed(), customer);
        QCOMPARE(r.rows[0][1].toDouble(), 120.5);
        QCOMPARE(r.rows[0][2].toDouble(), 0.0);
        QCOMPARE(r.rows[0][3].toDouble(), 120.5);
        QCOMPARE(r.rows[0][4].toInt(), 1);
        QCOMPARE(r.rows[0][5].toString().trimmed(), entity);
        QCOMPARE(r.rows[0][6].toString().trimmed(), QStringLiteral("1240307001"));
        QCOMPARE(r.rows[0][7].toString().trimmed(), QString());
        QCOMPARE(r.rows[0][8].toDouble(), 0.0);
    }

    // A change writes the boxes changed since the load over the row as the
    // server holds it now: a 20.00 t slip booked meanwhile stays in CH and
    // JAN = YE - CH; a remark another station wrote stays.
    void changeKeepsALoadBookedMeanwhile()
    {
        // The starting point is 100 planned, 40 shipped, 60 remaining.
        const qint64 id = addSchedule(*m_shipping, 5, 100.0, 40.0);
        Entry e(*m_shipping);
        qint64 loadedId = 0;
        // This snapshot must be taken before the other stations write; the save tells the user's
        // changes from theirs by comparing against it.
        const ScheduleFields loaded = e.load(5, &loadedId);
        QCOMPARE(loadedId, id);
        // Meanwhile: the console books a slip, the other station a remark.
        const eng::ServerStatement book = bookLoadStatement(id, 20.0, QStringLiteral("0930"), QStringLiteral("3521"));
        // Run directly on the server, so the open view still holds CH 40 when the save begins. The
        // server now has CH 60.
        m_shipping->exec(book.sql, book.params);
        m_shipping->exec(QStringLiteral("UPDATE \"yejung\" SET \"remk\" = '8시 도착' WHERE \"id\" = ?"), {id});
        ScheduleFields typed = with(loaded, QStringLiteral("YE"), Value(150.0));
        typed = with(typed, QStringLiteral("SAHO"), Value(QStringLiteral("B사")));
        const ScheduleChange c = saveScheduleChange(*e.yejung, e.g, id, loaded, typed);
        QCOMPARE(int(c.result), int(ScheduleChange::Result::Saved));
        QVERIFY(c.written.contains(QStringLiteral("SAHO")) && c.written.contains(QStringLiteral("YE")));
        // CH and REMK must not be written at all: writing the loaded values back would undo the
        // slip and the remark.
        QVERIFY(!c.written.contains(QStringLiteral("CH")) && !c.written.contains(QStringLiteral("REMK")));
        QCOMPARE(serverValue(*m_shipping, QStringLiteral("CH"), id).toDouble(), 60.0);
        // 150 planned less 60 shipped. A remainder taken from the loaded row would be 150 - 40 =
        // 110.
        QCOMPARE(serverValue(*m_shipping, QStringLiteral("JAN"), id).toDouble(), 90.0);
        QCOMPARE(serverValue(*m_shipping, QStringLiteral("YE"), id).toDouble(), 150.0);
        QCOMPARE(serverValue(*m_shipping, QStringLiteral("SAHO"), id).toString().trimmed(), QStringLiteral("B사"));
        QCOMPARE(serverValue(*m_shipping, QStringLiteral("REMK"), id).toString().trimmed(), QStringLiteral("8시 도착"));
        // The view shows the server's row.
        QCOMPARE(e.yejung->value(u"CH").toNumber(), 60.0);
        QCOMPARE(e.yejung->value(u"JAN").toNumber(), 90.0);
    }

    // A field changed both here and elsewhere since the load: nothing is
    // written, and the other station's value is handed back.
    void changeConflict()
    {
        const qint64 id = addSchedule(*m_shipping, 5, 100.0);
        Entry e(*m_shipping);
        qint64 loadedId = 0;
        const ScheduleFields loaded = e.load(5, &loadedId);
        m_shipping->exec(QStringLiteral("UPDATE \"yejung\" SET \"saho\" = 'C사' WHERE \"id\" = ?"), {id});
        // SAHO now has three values: A사 loaded, C사 on the server, B사 typed. YE was changed only
        // here, from 100 to 80.
        ScheduleFields typed = with(loaded, QStringLiteral("SAHO"), Value(QStringLiteral("B사")));
        typed = with(typed, QStringLiteral("YE"), Value(80.0));
        const ScheduleChange c = saveScheduleChange(*e.yejung, e.g, id, loaded, typed);
        QCOMPARE(int(c.result), int(ScheduleChange::Result::Conflict));
        QCOMPARE(c.conflicts, QStringList{QStringLiteral("SAHO")});
        QCOMPARE(fieldValue(c.now, QStringLiteral("SAHO")).toText().trimmed(), QStringLiteral("C사"));
        // YE had no conflict of its own, yet it stays at 100: one conflicting field holds back the
        // whole change.
        QCOMPARE(serverValue(*m_shipping, QStringLiteral("YE"), id).toDouble(), 100.0);
        QCOMPARE(serverValue(*m_shipping, QStringLiteral("SAHO"), id).toString().trimmed(), QStringLiteral("C사"));
    }

    // A schedule deleted elsewhere since the load: nothing is written.
    void changeOfAGoneSchedule()
    {
        const qint64 id = addSchedule(*m_shipping, 5, 100.0);
        Entry e(*m_shipping);
        qint64 loadedId = 0;
        const ScheduleFields loaded = e.load(5, &loadedId);
        m_shipping->exec(QStringLiteral("DELETE FROM \"yejung\" WHERE \"id\" = ?"), {id});
        const ScheduleChange c = saveScheduleChange(*e.yejung, e.g, id, loaded, with(loaded, QStringLiteral("YE"), Value(80.0)));
        QCOMPARE(int(c.result), int(ScheduleChange::Result::Gone));
        // The count proves that the save did not bring the deleted schedule back by inserting it.
        QCOMPARE(m_shipping->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 0);
    }

    // ------------------------------------------------------------ public check

    // allowed = max(0, D18_QTY - shipped on other days) of Text39's order,
    // wherever the order view stands.
    void publicAllowance_data()
    {
        QTest::addColumn<QString>("orderNo");
        // The -1 stands for an empty optional, which is distinct from 0: 0 means the order is used
        // up, empty means there is no order to check against.
        QTest::addColumn<double>("allowed"); // -1: nothing to check
        // Shipped on other days is 120 + 50, so 300 - 170 = 130. The quantities planned, 150 and
        // 100, do not count, and neither do the 30 shipped on the work day itself.
        QTest::newRow("shipped on other days") << "2240301001" << 130.0;
        QTest::newRow("trimmed") << " 2240301001 " << 130.0;
        // 100 - 150 would be -50; the allowance stops at 0.
        QTest::newRow("shipped beyond the order") << "2240301002" << 0.0;
        QTest::newRow("nothing shipped") << "2240301003" << 500.0;
        QTest::newRow("empty order number") << "" << -1.0;
        QTest::newRow("no such order") << "2240301009" << -1.0;
        QTest::newRow("a beginning only is no order") << "22403010" << -1.0;
    }
    void publicAllowance()
    {
        QFETCH(QString, orderNo);
        QFETCH(double, allowed);
        addPublic(*m_sales, QStringLiteral("2240301001"), QStringLiteral("2024.03.01"), 300);
        addPublic(*m_sales, QStringLiteral("2240301002"), QStringLiteral("2024.03.01"), 100);
        addPublic(*m_sales, QStringLiteral("2240301003"), QStringLiteral("2024.03.01"), 500);
        addSchedule(*m_shipping, 1, 150, 120, QStringLiteral("2024.03.04"), QStringLiteral("001"), QStringLiteral("2240301001"));
        addSchedule(*m_shipping, 2, 100, 50, QStringLiteral("2024.03.05"), QStringLiteral("001"), QStringLiteral("2240301001"));
        addSchedule(*m_shipping, 3, 100, 30, kDay, QStringLiteral("001"), QStringLiteral("2240301001")); // the work day's
        addSchedule(*m_shipping, 4, 200, 150, QStringLiteral("2024.03.05"), QStringLiteral("001"), QStringLiteral("2240301002"));
        eng::ViewCursor k18a(tst::container().requireView(QStringLiteral("관수주문서")), *m_sales);
        k18a.open();
        k18a.goBottom(); // on another order than Text39's
        const std::optional<double> got = publicOrderAllowance(k18a, *m_shipping, orderNo, kDay);
        // Returns before the comparison below, which reads the optional and needs it to hold a
        // value.
        if (allowed < 0) {
            QVERIFY(!got);
            return;
        }
        QVERIFY(got);
        QCOMPARE(*got, allowed);
    }

    void publicQuestion()
    {
        // The question shows whole cubic metres, so 129.6 appears as 130.
        QCOMPARE(publicOrderQuestion(129.6),
                 QStringLiteral("관수 주문서의 누계 출하량이 주문량을 초과 합니다.\r\r예정량을 [ 130 ㎥ ] 이하로 하여야 합니다.\r\r"
                                "주문량을 초과하시겠습니까?"));
    }
};

// Starts only a core application, so the test runs without a display.
QTEST_GUILESS_MAIN(TstOrderEntryServer)
#include "tst_order_entry_server.moc"
