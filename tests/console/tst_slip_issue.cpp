// The plant-1 slip issue on a demo folder's real databases and local
// tables: the slip row, the booking and the marked queue row of one issue;
// the numbering on the server; every refusal leaving the stores as they
// were; a schedule deleted meanwhile; two program folders on one SQLite
// file issuing from stale views; the text slip to LPT1. Built twice: on the
// demo's SQLite file, and (tst_slip_issue_pg) with the demo's shipping rows
// moved into the PostgreSQL cluster of scripts/test, where a second session
// holding the slip table's lock makes the issue wait and number after it.
#include "console/issue_journal.h"
#include "console/slip_issue.h"
#include "console/text_slip.h"
#include "data/station.h"
#include "engine/connection.h"
#include "engine/credentials.h"
#include "engine/schema.h"
#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/viewcursor.h"
#include "support/pg_folder.h"
#include "support/station_fixture.h"
#include "support/uitest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <thread>

using namespace st;

namespace {

const QString kDay = QStringLiteral("2024.03.07");

#ifdef TAVO_TEST_PG
constexpr bool kPg = true;
#else
constexpr bool kPg = false;
#endif

using tst::moveToPostgres;
using tst::openPg;

tst::StationFixture::Options fixtureOptions()
{
    tst::StationFixture::Options o;
    o.open = !kPg;
    return o;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every row of a server table, for comparisons.
QString dump(eng::Connection &c, const QString &table)
{
    const eng::SqlRows r = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY \"id\"").arg(table));
    QStringList out;
    for (const auto &row : r.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << v.toString();
        out << cells.join(u'|');
    }
    return out.join(u'\n');
}

struct Issue {
    // 송장인쇄 1, as the console's Load sets it.
    Issue() : f(fixtureOptions()), c(open(f)) { f.g().송장인쇄 = 1.0; }
    static eng::Connection &open(tst::StationFixture &f)
    {
        if (kPg) {
            moveToPostgres(f);
            f.restart(true);
        }
        return *f.station().nhnd();
    }
    Station &s() { return f.station(); }
    Globals &g() { return f.g(); }
    eng::Cursor &queue() { return s().areas().area(1); }
    eng::ViewCursor &yejung() { return dynamic_cast<eng::ViewCursor &>(s().areas().area(QStringLiteral("chul_yejung"))); }
    SlipOutcome issue(int row)
    {
        g().ip_pos = double(row);
        return song_prt(s());
    }
    double scheduleValue(int code, const char *column)
    {
        return c.scalar(QStringLiteral("SELECT \"%1\" FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = ?").arg(QLatin1String(column)),
                        {kDay, double(code)})
            .toDouble();
    }
    int slips(int code)
    {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\" WHERE \"date\" = ? AND \"code\" = ?"), {kDay, double(code)}).toInt();
    }
    void addSlip(int code, int hon, const QString &entity, int cono, int chek = 0)
    {
        c.exec(QStringLiteral("INSERT INTO \"songjang\" (\"법인코드\", \"date\", \"code\", \"hon\", \"cono\", \"chek\", \"lube\", \"bno\") "
                              "VALUES (?, ?, ?, ?, ?, ?, 10, '1')"),
               {entity, kDay, double(code), double(hon), double(cono), double(chek)});
    }
    // The stores a refusal must leave alone.
    QStringList snapshot()
    {
        return {dump(c, QStringLiteral("\"songjang\"")), dump(c, QStringLiteral("\"yejung\"")),
                QString::fromLatin1(fileBytes(f.file(QStringLiteral("MADBF/ch_ip1.dbf"))).toHex()),
                QString::fromLatin1(fileBytes(f.file(QStringLiteral("SODBF/SONG_PRT.dbf"))).toHex()),
                QString::fromLatin1(fileBytes(f.file(QStringLiteral("MADBF/ch_ip2.dbf"))).toHex()),
                QString::fromLatin1(fileBytes(f.file(QStringLiteral("SODBF/SONG2_PRT.dbf"))).toHex())};
    }
    int code1() { queue().go(1); return int(queue().value(u"code").toNumber()); }
    // Plant 2: queue row 1 of ch_ip1 moved into row 1 of ch_ip2, with a
    // mortar mix of its own; the messages song2_prt gives, in order.
    eng::Cursor &queue2() { return s().areas().area(2); }
    void toPlant2()
    {
        queue().go(1);
        const QVector<eng::Value> row = queue().rowValues(queue().currentRow());
        queue2().go(1);
        for (int i = 0; i < row.size(); ++i)
            queue2().replace(queue2().fields()[i].name, row[i]);
        queue2().replace(u"bno", eng::Value(QStringLiteral("2")));
        queue2().replace(u"m_bcode", eng::Value(QStringLiteral("0009")));
        queue2().replace(u"m_bhap", eng::Value(QStringLiteral("몰탈 1:2")));
        queue().replace(u"code", eng::Value(0.0)); // the row left plant 1
    }
    SlipOutcome issue2(int row)
    {
        g().ip_pos2 = double(row);
        said.clear();
        return song2_prt(s(), [this](const QString &t) { said << t; });
    }
    QStringList said;
    int hon1() { queue().go(1); return int(queue().value(u"hon").toNumber()); }

    tst::StationFixture f;
    eng::Connection &c;
};

} // namespace

class TstSlipIssue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oneIssue();
    void numbering_data();
    void numbering();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void scheduleDeletedMeanwhile();
    void twoFoldersOneDatabase();
    void secondSlipOfANumberRefused();
    void issueWaitsForAnotherHoldingTheLock();
    void olderDatabaseGetsTheKeyColumn();
    void textSlipToLpt1();
    void noPrintWithoutConfigEtc();
    void plant2Issue();
    void plant2Numbering();
    void plant2MortarOnly();
};

void TstSlipIssue::initTestCase()
{
    if (kPg && !tst::pgConfigured())
        QSKIP("PostgreSQL is not configured (run scripts/test)");
}

void TstSlipIssue::oneIssue()
{
    Issue t;
    const int code = t.code1();
    const double ch = t.scheduleValue(code, "ch"), nuge = t.scheduleValue(code, "nuge"), ye = t.scheduleValue(code, "ye");
    t.queue().go(1);
    const QString truck = t.queue().value(u"cno").toText();
    const QString carrier = t.queue().value(u"u_code").toText().trimmed();
    const int before = t.slips(code);
    const SlipOutcome out = t.issue(1);
    QVERIFY2(out, qPrintable(out.refusal));
    QCOMPARE(t.slips(code), before + 1);
    // The booking.
    QCOMPARE(t.scheduleValue(code, "ch"), ch + 20);
    QCOMPARE(t.scheduleValue(code, "nuge"), nuge + 1);
    QCOMPARE(t.scheduleValue(code, "jan"), ye - ch - 20);
    // The slip row.
    const eng::SqlRows r = t.c.query(QStringLiteral("SELECT \"lube\", \"nuge1\", \"nuge2\", \"cno\", \"m_bcode\", \"bno\", \"issue_key\", \"hon\" "
                                                    "FROM \"songjang\" WHERE \"date\" = ? AND \"cono\" = ? AND \"code\" = ?"),
                                     {kDay, double(out.cono), double(code)});
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows[0][0].toDouble(), 20.0);
    QCOMPARE(r.rows[0][1].toDouble(), nuge + 1);
    QCOMPARE(r.rows[0][2].toDouble(), ch + 20);
    QCOMPARE(r.rows[0][3].toString().trimmed(), truck.trimmed());
    QCOMPARE(r.rows[0][4].toString().trimmed(), carrier);
    QCOMPARE(r.rows[0][5].toString(), QStringLiteral("1"));
    QVERIFY(!r.rows[0][6].toString().trimmed().isEmpty());
    // The queue row, the flag, the journal, the globals.
    t.queue().go(1);
    QCOMPARE(t.queue().value(u"s_prt").toNumber(), 1.0);
    QCOMPARE(t.queue().value(u"cono").toNumber(), double(out.cono));
    QVERIFY(t.g().sj1_prt()[0].toBool());
    QVERIFY(!QFile::exists(issueJournalPath(t.s())));
    QCOMPARE(t.g().ccono(), double(out.cono));
    // The print buffer and the PDF named after the slip.
    eng::Cursor &b = t.s().areas().area(QStringLiteral("song_prt"));
    b.go(1);
    QCOMPARE(b.value(u"cono").toNumber(), double(out.cono));
    QCOMPARE(b.value(u"nuge2").toNumber(), ch + 20);
    QCOMPARE(b.value(u"cno").toText().trimmed(), truck.trimmed());
    QVERIFY2(QFile::exists(out.pdfPath), qPrintable(out.pdfPath));
    QVERIFY(out.pdfPath.endsWith(QStringLiteral("-20240307-%1-%2.pdf").arg(slipEntity(t.yejung().value(u"법인코드").toText()))
                                     .arg(out.cono, 4, 10, QLatin1Char('0'))));
    // The same row again: refused, nothing more booked.
    QCOMPARE(t.issue(1).refusal, kSlipAlreadyIssued);
    QCOMPARE(t.slips(code), before + 1);
}

void TstSlipIssue::numbering_data()
{
    QTest::addColumn<QString>("scheduleEntity");
    QTest::addColumn<double>("company");
    // Slips on the server before the issue: "kind:entity:cono[:chek]",
    // kind s = the schedule's, o = another.
    QTest::addColumn<QStringList>("slips");
    QTest::addColumn<int>("cono");
    QTest::addColumn<QString>("stamped");
    QTest::newRow("first of the day") << "001" << 1.0 << QStringList{} << 1 << "001";
    QTest::newRow("own kind 1-5, other 1-2") << "001" << 1.0 << QStringList{"s:001:1", "s:001:5", "o:001:1", "o:001:2"} << 6
                                             << "001";
    QTest::newRow("own kind 1-2, other 1-5") << "001" << 1.0 << QStringList{"s:001:1", "s:001:2", "o:001:5"} << 3 << "001";
    QTest::newRow("void highest counts") << "001" << 1.0 << QStringList{"s:001:1", "s:001:2:1"} << 3 << "001";
    QTest::newRow("empty entity is 001") << "" << 1.0 << QStringList{"s:001:3", "s::4", "s:002:9"} << 5 << "001";
    QTest::newRow("second entity") << "002" << 2.0 << QStringList{"s:001:7", "s:002:2"} << 3 << "002";
    QTest::newRow("both companies: the schedule's entity") << "002" << 3.0 << QStringList{"s:001:7", "s:002:2"} << 3 << "002";
    QTest::newRow("both companies, empty entity") << "" << 3.0 << QStringList{"s:001:4", "s:002:8"} << 5 << "001";
}

void TstSlipIssue::numbering()
{
    QFETCH(QString, scheduleEntity);
    QFETCH(double, company);
    QFETCH(QStringList, slips);
    QFETCH(int, cono);
    QFETCH(QString, stamped);
    Issue t;
    const int code = t.code1(), hon = t.hon1();
    t.c.exec(QStringLiteral("DELETE FROM \"songjang\" WHERE \"date\" = ?"), {kDay});
    t.c.exec(QStringLiteral("UPDATE \"yejung\" SET \"법인코드\" = ? WHERE \"date\" = ? AND \"code\" = ?"), {scheduleEntity, kDay, double(code)});
    // The view was read before these slips came (another station's).
    t.g().company_jong = company;
    t.yejung().clearFilter();
    t.yejung().requery();
    for (const QString &s : slips) {
        const QStringList p = s.split(u':');
        t.addSlip(50, p[0] == QLatin1String("s") ? hon : (hon + 1) % 4, p[1], p[2].toInt(), p.size() > 3 ? p[3].toInt() : 0);
    }
    const SlipOutcome out = t.issue(1);
    QVERIFY2(out, qPrintable(out.refusal));
    QCOMPARE(out.cono, cono);
    QCOMPARE(t.c.scalar(QStringLiteral("SELECT \"법인코드\" FROM \"songjang\" WHERE \"date\" = ? AND \"code\" = ?"), {kDay, double(code)})
                 .toString()
                 .trimmed(),
             stamped);
}

void TstSlipIssue::refusalsChangeNothing_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("issued already") << 1 << "issued" << kSlipAlreadyIssued;
    QTest::newRow("marked in the queue only") << 1 << "marked" << kSlipAlreadyIssued;
    QTest::newRow("load 0") << 1 << "load 0" << kSlipLoadRefused;
    QTest::newRow("load above 99.99") << 1 << "load 100" << kSlipLoadRefused;
    QTest::newRow("negative load") << 1 << "load -12.1" << kSlipLoadRefused;
    QTest::newRow("another day's number") << 1 << "other site" << kSlipIssueFailed;
    QTest::newRow("kind changed") << 1 << "kind" << kSlipIssueFailed;
    QTest::newRow("no row") << 1 << "row 0" << kSlipIssueFailed;
    QTest::newRow("layout missing") << 1 << "layout" << QString();
    QTest::newRow("2: issued already") << 2 << "issued" << kSlip2AlreadyIssued;
    QTest::newRow("2: marked in the queue only") << 2 << "marked" << kSlip2AlreadyIssued;
    QTest::newRow("2: no load, no mortar") << 2 << "load 0" << kSlip2LoadRefused;
    QTest::newRow("2: load above 99.99") << 2 << "load 100" << kSlip2LoadRefused;
    QTest::newRow("2: another day's number") << 2 << "other site" << kSlip2IssueFailed;
    QTest::newRow("2: no row") << 2 << "row 0" << kSlip2IssueFailed;
    QTest::newRow("2: layout missing") << 2 << "layout" << QString();
}

void TstSlipIssue::refusalsChangeNothing()
{
    QFETCH(int, plant);
    QFETCH(QString, what);
    QFETCH(QString, refusal);
    Issue t;
    if (plant == 2)
        t.toPlant2();
    eng::Cursor &q = plant == 2 ? t.queue2() : t.queue();
    int row = 1;
    q.go(1);
    if (what == QLatin1String("issued"))
        (plant == 2 ? t.g().sj2_prt : t.g().sj1_prt).ref()[0] = eng::Value(true);
    else if (what == QLatin1String("marked"))
        q.replace(u"s_prt", eng::Value(1.0));
    else if (what.startsWith(QLatin1String("load")))
        q.replace(u"s_lube", eng::Value(what.mid(5).toDouble()));
    else if (what == QLatin1String("other site"))
        q.replace(u"hyun", eng::Value(QStringLiteral("어제의 다른 현장")));
    else if (what == QLatin1String("kind"))
        q.replace(u"hon", eng::Value(double((t.hon1() + 1) % 4)));
    else if (what == QLatin1String("row 0"))
        row = 0;
    else if (what == QLatin1String("layout"))
        for (const QString &f : QDir(t.f.file(QStringLiteral("print"))).entryList({QStringLiteral("SONG%1*").arg(plant)}))
            QFile::remove(t.f.file(QStringLiteral("print/") + f));
    const QStringList before = t.snapshot();
    const SlipOutcome out = plant == 2 ? t.issue2(row) : t.issue(row);
    QVERIFY(!out);
    if (refusal.isEmpty())
        QVERIFY2(out.refusal.contains(QStringLiteral("print\\SONG%1").arg(plant)), qPrintable(out.refusal));
    else
        QCOMPARE(out.refusal, refusal);
    if (plant == 2)
        QCOMPARE(t.said.last(), out.refusal);
    QCOMPARE(t.snapshot(), before);
    QVERIFY(!QFile::exists(issueJournalPath(t.s(), plant)));
}

// Deleted on another station after this one read the view: the booking
// finds no row, the whole unit rolls back and the error names the schedule.
void TstSlipIssue::scheduleDeletedMeanwhile()
{
    Issue t;
    const int code = t.code1();
    t.c.exec(QStringLiteral("DELETE FROM \"songjang\" WHERE \"date\" = ? AND \"code\" = ?"), {kDay, double(code)});
    t.yejung().requery();
    const QString before = dump(t.c, QStringLiteral("\"songjang\""));
    t.c.exec(QStringLiteral("DELETE FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = ?"), {kDay, double(code)});
    try {
        t.issue(1);
        QFAIL("issued without a schedule");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrUpdateConflict));
        QVERIFY2(e.message().contains(QStringLiteral("예정 %1").arg(code)), qPrintable(e.message()));
    }
    QCOMPARE(dump(t.c, QStringLiteral("\"songjang\"")), before);
    t.queue().go(1);
    QCOMPARE(t.queue().value(u"s_prt").toNumber(), 0.0);
    QVERIFY(!t.g().sj1_prt()[0].toBool());
    QVERIFY(!QFile::exists(issueJournalPath(t.s())));
}

// Two program folders on one database file, both views read before either
// issues: the second number is the first + 1.
void TstSlipIssue::twoFoldersOneDatabase()
{
    if (kPg)
        QSKIP("two folders on one SQLite file");
    Issue a;
    const QString db = a.f.file(QStringLiteral("data/shipping.sqlite"));
    tst::StationFixture::Options o;
    o.open = false;
    tst::StationFixture other(o);
    QFile ini(other.file(QStringLiteral("stations.ini")));
    QVERIFY(ini.open(QIODevice::Append));
    ini.write("shipping.file = " + db.toUtf8() + "\n");
    ini.close();
    Station &b = other.restart(true);
    QVERIFY(other.opened());
    QCOMPARE(b.nhnd()->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(),
             a.c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt());
    const SlipOutcome first = a.issue(1);
    b.g().ip_pos = 1.0;
    const SlipOutcome second = song_prt(b);
    QVERIFY(first && second);
    QCOMPARE(second.cono, first.cono + 1);
    const int code = a.code1();
    QCOMPARE(a.c.scalar(QStringLiteral("SELECT \"nuge\" FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = ?"), {kDay, double(code)}).toInt(),
             a.c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\" WHERE \"date\" = ? AND \"code\" = ? AND \"chek\" <> 1"), {kDay, double(code)})
                 .toInt());
}

// Whatever path stores a slip (a corrected slip with a typed number), the
// server keeps a second one of that number out; an empty entity is "001".
void TstSlipIssue::secondSlipOfANumberRefused()
{
    Issue t;
    t.c.exec(QStringLiteral("DELETE FROM \"songjang\" WHERE \"date\" = ?"), {kDay});
    t.addSlip(50, 0, QString(), 5);
    t.addSlip(50, 1, QStringLiteral("001"), 5);
    t.addSlip(50, 0, QStringLiteral("002"), 5);
    try {
        t.addSlip(51, 0, QStringLiteral("001"), 5);
        QFAIL("a second slip 5 was stored");
    } catch (const eng::EngineError &e) {
        QVERIFY2(e.message().contains(QLatin1String("_cono_unique")), qPrintable(e.message()));
    }
}

// PostgreSQL: another station holds the slip table's lock with its new slip
// not yet committed; this issue waits for it and takes the number after.
void TstSlipIssue::issueWaitsForAnotherHoldingTheLock()
{
    if (!kPg)
        QSKIP("needs two server sessions at once");
    Issue t;
    const int hon = t.hon1();
    t.c.exec(QStringLiteral("DELETE FROM \"songjang\" WHERE \"date\" = ?"), {kDay});
    t.addSlip(50, hon, QStringLiteral("001"), 1);
    t.c.exec(QStringLiteral("UPDATE \"yejung\" SET \"법인코드\" = '001' WHERE \"date\" = ? AND \"code\" = ?"), {kDay, double(t.code1())});
    t.yejung().requery();
    const int pid = t.c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    QSemaphore held;
    bool waited = false;
    QString failure;
    std::thread a([&] {
        try {
            auto c = openPg();
            auto observer = openPg();
            c->begin();
            c->exec(QStringLiteral("LOCK TABLE \"songjang\" IN SHARE ROW EXCLUSIVE MODE"));
            c->exec(QStringLiteral("INSERT INTO \"songjang\" (\"법인코드\", \"date\", \"code\", \"hon\", \"cono\", \"lube\", \"bno\") "
                                   "VALUES ('001', ?, 51, ?, 2, 10, '1')"),
                    {kDay, double(hon)});
            held.release();
            QDeadlineTimer deadline(20000);
            while (!deadline.hasExpired() && !waited) {
                waited = observer->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND wait_event_type = 'Lock'"),
                                          {pid})
                             .toInt()
                    > 0;
                QThread::msleep(2);
            }
            c->commit();
        } catch (const eng::EngineError &e) {
            failure = e.message();
            held.release();
        }
    });
    held.acquire();
    const SlipOutcome out = t.issue(1);
    a.join();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(waited);
    QVERIFY2(out, qPrintable(out.refusal));
    QCOMPARE(out.cono, 3);
}

// A shipping database made before the slips carried their issue's key: the
// schema's create adds the column (and the indexes) and keeps the rows.
void TstSlipIssue::olderDatabaseGetsTheKeyColumn()
{
    if (kPg)
        QSKIP("the cluster's database is made by the current schema");
    QTemporaryDir dir;
    auto c = eng::Connection::openSqlite(dir.filePath(QStringLiteral("old.sqlite")));
    c->exec(QStringLiteral("CREATE TABLE \"songjang\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"date\" CHAR(10) NOT NULL DEFAULT '', "
                           "\"cono\" NUMERIC NOT NULL DEFAULT 0)"));
    c->exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"cono\") VALUES (?, 7)"), {kDay});
    const eng::Schema schema = eng::Schema::load(QStringLiteral(TAVO_SOURCE_DIR "/install/schema/tables.txt"));
    QVERIFY(!schema.missingColumns(*c, QStringLiteral("shipping")).isEmpty());
    schema.create(*c, QStringLiteral("shipping"));
    QVERIFY(schema.missingColumns(*c, QStringLiteral("shipping")).isEmpty());
    QCOMPARE(c->scalar(QStringLiteral("SELECT \"cono\" FROM \"songjang\" WHERE \"issue_key\" = ''")).toInt(), 7);
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, c->exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"cono\") VALUES (?, 7)"), {kDay}));
}

void TstSlipIssue::textSlipToLpt1()
{
    tst::StationFixture::Options o;
    o.open = false;
    tst::StationFixture f(o);
    QFile ini(f.file(QStringLiteral("stations.ini")));
    QVERIFY(ini.open(QIODevice::Append));
    ini.write("lpt1 = print/LPT1.PRN\n");
    ini.close();
    Station &s = f.restart(true);
    s.g().prt_use = QStringLiteral("DOS");
    s.g().송장인쇄 = 1.0;
    s.g().ip_pos = 1.0;
    const SlipOutcome out = song_prt(s);
    QVERIFY2(out, qPrintable(out.refusal));
    const QByteArray report = fileBytes(f.file(QStringLiteral("REPORT.txt")));
    QCOMPARE(report.count('\n'), kTextSlipLines);
    QCOMPARE(fileBytes(f.file(QStringLiteral("print/LPT1.PRN"))), report);
    QVERIFY(QDir(f.file(QStringLiteral("pdf"))).entryList({QStringLiteral("SONG1*")}).isEmpty());
}

void TstSlipIssue::noPrintWithoutConfigEtc()
{
    Issue t;
    t.g().송장인쇄 = 0.0;
    const SlipOutcome out = t.issue(1);
    QVERIFY(out);
    QVERIFY(out.pdfPath.isEmpty());
    QVERIFY(QDir(t.f.file(QStringLiteral("pdf"))).entryList({QStringLiteral("SONG1*")}).isEmpty());
    t.queue().go(1);
    QCOMPARE(t.queue().value(u"s_prt").toNumber(), 1.0);
}

// Plant 2 on the same core: the slip through SQL\송장입력2's columns
// (no entity, carrier, temperature or tare; the mortar in M_BCODE), the
// booking, the key stamped on the new row, the plant-2 buffer and layout,
// its queue row and flags; its messages to the caller.
void TstSlipIssue::plant2Issue()
{
    Issue t;
    const int code = t.code1();
    t.toPlant2();
    t.queue2().go(1);
    const double ch = t.scheduleValue(code, "ch"), nuge = t.scheduleValue(code, "nuge");
    const QString truck = t.queue2().value(u"cno").toText().trimmed();
    const int before = t.slips(code);
    const SlipOutcome out = t.issue2(1);
    QVERIFY2(out, qPrintable(out.refusal));
    QCOMPARE(t.said.value(0), kSlip2Notice);
    QCOMPARE(t.slips(code), before + 1);
    QCOMPARE(t.scheduleValue(code, "ch"), ch + 20);
    QCOMPARE(t.scheduleValue(code, "nuge"), nuge + 1);
    const eng::SqlRows r = t.c.query(QStringLiteral("SELECT \"lube\", \"nuge1\", \"nuge2\", \"cno\", \"m_bcode\", \"bno\", \"issue_key\", "
                                                    "\"법인코드\", \"temp\", \"bincar\", \"chulman\" "
                                                    "FROM \"songjang\" WHERE \"date\" = ? AND \"cono\" = ? AND \"code\" = ?"),
                                     {kDay, double(out.cono), double(code)});
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows[0][0].toDouble(), 20.0);
    QCOMPARE(r.rows[0][1].toDouble(), nuge + 1);
    QCOMPARE(r.rows[0][2].toDouble(), ch + 20);
    QCOMPARE(r.rows[0][3].toString().trimmed(), truck);
    QCOMPARE(r.rows[0][4].toString().trimmed(), QStringLiteral("0009"));
    QCOMPARE(r.rows[0][5].toString(), QStringLiteral("2"));
    QVERIFY(!r.rows[0][6].toString().trimmed().isEmpty());
    QCOMPARE(r.rows[0][7].toString().trimmed(), QString());
    QCOMPARE(r.rows[0][8].toDouble(), 0.0);
    QCOMPARE(r.rows[0][9].toDouble(), 0.0);
    QCOMPARE(r.rows[0][10].toString().trimmed(), QString());
    // Only the new row carries the key.
    QCOMPARE(t.c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\" WHERE \"issue_key\" = ?"), {r.rows[0][6]}).toInt(), 1);
    t.queue2().go(1);
    QCOMPARE(t.queue2().value(u"s_prt").toNumber(), 1.0);
    QCOMPARE(t.queue2().value(u"cono").toNumber(), double(out.cono));
    QVERIFY(t.g().sj2_prt()[0].toBool());
    QVERIFY(!t.g().sj1_prt()[0].toBool());
    QVERIFY(!QFile::exists(issueJournalPath(t.s(), 2)));
    QCOMPARE(t.g().panno(), QStringLiteral("2"));
    eng::Cursor &b = t.s().areas().area(QStringLiteral("song2_prt"));
    b.go(1);
    QCOMPARE(b.value(u"cono").toNumber(), double(out.cono));
    QCOMPARE(b.value(u"m_bhap").toText().trimmed(), QStringLiteral("몰탈 1:2"));
    QCOMPARE(b.value(u"chkman").toText(), t.yejung().value(u"CHKMAN").toText());
    QVERIFY2(QFile::exists(out.pdfPath), qPrintable(out.pdfPath));
    QVERIFY2(QFileInfo(out.pdfPath).fileName().startsWith(QStringLiteral("SONG2")), qPrintable(out.pdfPath));
    if (!kPg)
        tst::pdfPageToPng(out.pdfPath, QStringLiteral("SONG2x"));
    // The same row again.
    QCOMPARE(t.issue2(1).refusal, kSlip2AlreadyIssued);
    QCOMPARE(t.said.last(), kSlip2AlreadyIssued);
    QCOMPARE(t.slips(code), before + 1);
}

// The day's slips 1 to 7 of both plants, of every kind and entity: 8.
void TstSlipIssue::plant2Numbering()
{
    Issue t;
    t.toPlant2();
    t.c.exec(QStringLiteral("DELETE FROM \"songjang\" WHERE \"date\" = ?"), {kDay});
    const struct { int hon; const char *entity; int cono; const char *bno; } slips[] = {
        {0, "001", 1, "1"}, {1, "001", 2, "2"}, {2, "002", 3, "1"}, {0, "", 4, "2"},
        {3, "002", 5, "1"}, {1, "002", 7, "1"}, {0, "001", 6, "2"},
    };
    for (const auto &sl : slips)
        t.c.exec(QStringLiteral("INSERT INTO \"songjang\" (\"법인코드\", \"date\", \"code\", \"hon\", \"cono\", \"lube\", \"bno\") "
                                "VALUES (?, ?, 50, ?, ?, 10, ?)"),
                 {QString::fromLatin1(sl.entity), kDay, double(sl.hon), double(sl.cono), QString::fromLatin1(sl.bno)});
    // Another day's higher number does not count.
    t.c.exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"code\", \"hon\", \"cono\", \"lube\") VALUES ('2024.03.06', 50, 0, 90, 10)"));
    const SlipOutcome out = t.issue2(1);
    QVERIFY2(out, qPrintable(out.refusal));
    QCOMPARE(out.cono, 8);
}

// A row with no load but a mortar quantity issues, booking 0 t; the
// schedule is found whatever kind the row says.
void TstSlipIssue::plant2MortarOnly()
{
    Issue t;
    const int code = t.code1();
    t.toPlant2();
    t.queue2().go(1);
    t.queue2().replace(u"s_lube", eng::Value(0.0));
    t.queue2().replace(u"mollube", eng::Value(1.5));
    t.queue2().replace(u"hon", eng::Value(double((t.hon1() + 1) % 4)));
    const double ch = t.scheduleValue(code, "ch"), nuge = t.scheduleValue(code, "nuge");
    const SlipOutcome out = t.issue2(1);
    QVERIFY2(out, qPrintable(out.refusal));
    QCOMPARE(t.scheduleValue(code, "ch"), ch);
    QCOMPARE(t.scheduleValue(code, "nuge"), nuge + 1);
    QCOMPARE(t.c.scalar(QStringLiteral("SELECT \"mollube\" FROM \"songjang\" WHERE \"date\" = ? AND \"cono\" = ? AND \"bno\" = '2'"),
                        {kDay, double(out.cono)})
                 .toDouble(),
             1.5);
}

QTEST_MAIN(TstSlipIssue)
#include "tst_slip_issue.moc"
