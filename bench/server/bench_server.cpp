// View benchmark (not a test), in one run: a year of slips (80,000, of them
// 3,000 on the work day) and the day's 99 schedules, on SQLite and, when
// the cluster of scripts/test is up (TAVO_PG_*), on PostgreSQL through ODBC.
// For the day views 예정 and 송장 and the year view 송장누계: the requery of
// the view (in a child process, the best of several) against the same
// SELECT in the sqlite3 shell or psql (the query as the client's own timer
// gives it, .timer or \timing, rows written to /dev/null; the best of
// three), target within 2 times; and the peak memory of the process holding
// the year view, target under 150 MiB. On PostgreSQL also the year's rows
// fetched in each form a row can travel in (plain columns, a JSON array,
// the joined texts the view uses).
//
//   bench_server [runs]
//   (with PostgreSQL: ROOT_DIR=$PWD; . scripts/pg-cluster; pg_cluster_start;
//    build/bench/server/bench_server; pg_cluster_stop)
//   bench_server --child sqlite FILE VIEW RUNS     (the child)
//   bench_server --child odbc DSN VIEW RUNS
#include "bench/common/measure.h"
#include "bench/common/server_rows.h"
#include "engine/connection.h"
#include "engine/container.h"
#include "engine/credentials.h"
#include "engine/error.h"
#include "engine/odbcdsn.h"
#include "engine/schema.h"
#include "engine/viewcursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>

using namespace eng;

namespace {

const QString kDay = QStringLiteral("2024.03.07");
constexpr int kSchedulesPerDay = 99; // a work day's numbers are 1 to 99
constexpr int kDaySlips = 3000;
constexpr int kYearSlips = 80000;

Value parameter(const QString &name)
{
    if (name.compare(QLatin1String("S_DATE"), Qt::CaseInsensitive) == 0)
        return Value(QStringLiteral("2024.01.01"));
    if (name.compare(QLatin1String("E_DATE"), Qt::CaseInsensitive) == 0)
        return Value(QStringLiteral("2024.12.31"));
    return Value(kDay);
}

// The date of slip i: the first kDaySlips on the work day, the rest spread
// over the other days of 2024.
QString slipDate(int i)
{
    if (i < kDaySlips)
        return kDay;
    const QDate first(2024, 1, 1);
    QDate d = first.addDays((i - kDaySlips) % 365);
    if (d >= QDate(2024, 3, 7))
        d = d.addDays(1);
    return d.toString(QStringLiteral("yyyy.MM.dd"));
}

void fill(Connection &c, const Container &ct)
{
    c.begin();
    c.exec(QStringLiteral("DELETE FROM \"yejung\""));
    c.exec(QStringLiteral("DELETE FROM \"songjang\""));
    bench::insertRowBatches(c, *ct.schema().table(QStringLiteral("YEJUNG")), kSchedulesPerDay, [](int) { return kDay; });
    bench::insertRowBatches(c, *ct.schema().table(QStringLiteral("SONGJANG")), kYearSlips, slipDate);
    c.commit();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::unique_ptr<Connection> connect(const QString &kind, const QString &target)
{
    if (kind == QLatin1String("sqlite"))
        return Connection::openSqlite(target, QStringLiteral("tavo출하_A"));
    DataSourceSettings d;
    d.kind = DataSourceSettings::Kind::Odbc;
    d.name = d.dsn = target;
    return Connection::open(d, qEnvironmentVariable("TAVO_PG_LOGIN"), readCredentials(qEnvironmentVariable("TAVO_PG_CREDENTIALS")));
}

const Container &container()
{
    static const Container ct = Container::load(QStringLiteral(TAVO_SOURCE_DIR "/install/container.json"));
    return ct;
}

// The child: opens the view, re-queries it runs times; prints JSON.
int child(const QString &kind, const QString &target, const QString &view, int runs)
{
    auto c = connect(kind, target);
    const double basePeak = bench::selfPeakMiB();
    ViewCursor v(container().requireView(view), *c, parameter);
    QElapsedTimer t;
    t.start();
    v.open();
    const double first = t.nsecsElapsed() / 1e6;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        t.start();
        v.requery();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    // Every value read once, as a grid or report would.
    double sink = 0;
    for (int r = 0; r < v.recordCount(); ++r)
        for (int f = 0; f < v.fieldCount(); ++f)
            sink += v.valueAt(r, f).isEmpty() ? 0 : 1;
    QJsonObject o{{QStringLiteral("rows"), v.recordCount()},
                  {QStringLiteral("first_ms"), first},
                  {QStringLiteral("ms"), *std::min_element(times.begin(), times.end())},
                  {QStringLiteral("median_ms"), median(times)},
                  {QStringLiteral("peak_mib"), bench::selfPeakMiB()},
                  {QStringLiteral("base_mib"), basePeak},
                  {QStringLiteral("values"), sink}};
    std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
    return 0;
}

// The view's SELECT with its parameters written in as literals, for the
// command-line shells (benchmark constants only).
QString literalSelect(const QString &view)
{
    QTemporaryDir dir;
    auto c = Connection::openSqlite(dir.filePath(QStringLiteral("x.sqlite")));
    ViewCursor v(container().requireView(view), *c, parameter);
    QString sql = v.plainSelectSql();
    SqlParams params;
    for (const QString &name : container().requireView(view).parameterNames())
        params << toSqlValue(parameter(name));
    for (const QVariant &p : params) {
        const int at = int(sql.indexOf(QLatin1Char('?')));
        sql.replace(at, 1, QLatin1Char('\'') + p.toString() + QLatin1Char('\''));
    }
    return sql;
}

struct Psql {
    QString program = QStringLiteral("psql");
    QStringList args;
    std::unique_ptr<QTemporaryFile> passFile; // pgpass of mode 0600, removed at the end
};

// psql on the DSN's server and database; the password goes through a pgpass
// file, never the command line or the environment.
Psql psqlFor(const QString &dsn)
{
    Psql p;
    QString host, port, db;
    for (const auto &kv : odbc::readDsn(dsn)) {
        if (kv.first.compare(QLatin1String("Servername"), Qt::CaseInsensitive) == 0)
            host = kv.second;
        else if (kv.first.compare(QLatin1String("Port"), Qt::CaseInsensitive) == 0)
            port = kv.second;
        else if (kv.first.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0)
            db = kv.second;
    }
    const QString login = qEnvironmentVariable("TAVO_PG_LOGIN");
    QString pw = readCredentials(qEnvironmentVariable("TAVO_PG_CREDENTIALS")).reveal();
    pw.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char(':'), QLatin1String("\\:"));
    p.passFile = std::make_unique<QTemporaryFile>();
    if (p.passFile->open()) {
        p.passFile->write(QStringLiteral("%1:%2:%3:%4:%5\n").arg(host, port, db, login, pw).toUtf8());
        p.passFile->flush();
    }
    qputenv("PGPASSFILE", QFile::encodeName(p.passFile->fileName()));
    p.args = {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-w"),
              QStringLiteral("-h"), host, QStringLiteral("-p"), port, QStringLiteral("-U"), login, QStringLiteral("-d"), db};
    return p;
}

// A client shell's time for a SELECT: its own timer (ms), the best of
// three runs; 0 when it failed.
struct ShellTime {
    double queryMs = 0;
    double processMs = 0;
    QByteArray error;
};

ShellTime sqliteShell(const QString &file, const QString &sql)
{
    QTemporaryFile in;
    in.open();
    in.write(QStringLiteral(".output /dev/null\n.timer on\n%1;\n").arg(sql).toUtf8());
    in.flush();
    ShellTime best;
    for (int i = 0; i < 3; ++i) {
        const bench::Child c = bench::runChild(QStringLiteral("sqlite3"), {file}, false, in.fileName());
        // "Run Time: real 0.123 user ... sys ..."
        const double ms = c.out.simplified().split(' ').value(3).toDouble() * 1000.0;
        if (!c.ok || !c.out.startsWith("Run Time")) {
            best.error = c.err + c.out;
            return best;
        }
        if (i == 0 || ms < best.queryMs)
            best.queryMs = ms;
        if (i == 0 || c.wallMs < best.processMs)
            best.processMs = c.wallMs;
    }
    return best;
}

ShellTime psqlShell(const Psql &psql, const QString &sql)
{
    ShellTime best;
    for (int i = 0; i < 3; ++i) {
        const bench::Child c = bench::runChild(psql.program, psql.args + QStringList{QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                                                                     QStringLiteral("-c"), QStringLiteral("\\timing on"),
                                                                                     QStringLiteral("-c"), sql});
        // "Time: 12.345 ms"
        const int at = int(c.out.indexOf("Time: "));
        if (!c.ok || at < 0) {
            best.error = c.err + c.out;
            return best;
        }
        const double ms = c.out.mid(at + 6).simplified().split(' ').value(0).toDouble();
        if (i == 0 || ms < best.queryMs)
            best.queryMs = ms;
        if (i == 0 || c.wallMs < best.processMs)
            best.processMs = c.wallMs;
    }
    return best;
}

bool run(const char *backend, const QString &kind, const QString &target, int runs, const std::function<ShellTime(const QString &)> &shell,
         const char *shellName)
{
    bool met = true;
    const QString self = QCoreApplication::applicationFilePath();
    for (const QString &view : {QStringLiteral("예정"), QStringLiteral("송장"), QStringLiteral("송장누계")}) {
        const bench::Child ours = bench::runChild(self, {QStringLiteral("--child"), kind, target, view, QString::number(runs)});
        if (!ours.ok) {
            std::printf("%s %s: the child failed: %s\n", backend, qPrintable(view), ours.err.constData());
            met = false;
            continue;
        }
        const QJsonObject o = QJsonDocument::fromJson(ours.out).object();
        const ShellTime ref = shell(literalSelect(view));
        if (!ref.error.isEmpty())
            std::printf("%s failed: %s\n", shellName, ref.error.constData());
        const QByteArray what = QStringLiteral("%1 %2 (%3 rows): requery").arg(QLatin1String(backend), view).arg(o.value(u"rows").toInt()).toUtf8();
        met = bench::report(what.constData(), o.value(u"ms").toDouble(), "ms", shellName, ref.queryMs, 2) && met;
        std::printf("  (our median %.1f ms; the shell's whole process %.1f ms)\n", o.value(u"median_ms").toDouble(), ref.processMs);
        if (view == QStringLiteral("송장누계")) {
            const QByteArray mem = QStringLiteral("%1 %2: peak memory of the process").arg(QLatin1String(backend), view).toUtf8();
            met = bench::reportLimit(mem.constData(), o.value(u"peak_mib").toDouble(), "MiB", 150) && met;
            std::printf("  (%.1f MiB before the view was opened; first open %.1f ms)\n", o.value(u"base_mib").toDouble(),
                        o.value(u"first_ms").toDouble());
        }
    }
    return met;
}

// The year's rows fetched as the view fetches them (values dropped), in the
// three forms a row can travel in from PostgreSQL: plain columns (the
// driver converts each of the 50 values), one JSON array per row, and the
// values' texts joined (what the view uses).
void packingForms(Connection &c)
{
    const ViewDef &def = container().requireView(QStringLiteral("송장누계"));
    ViewCursor v(def, c, parameter);
    QStringList cols;
    for (const ViewColumn &col : def.columns)
        cols << sqlName(col.field.name);
    QString json = v.plainSelectSql();
    json.replace(0, json.indexOf(QLatin1String(" FROM ")),
                 QStringLiteral("SELECT \"id\", json_build_array(%1)::text").arg(cols.join(QStringLiteral(", "))));
    SqlParams params;
    for (const QString &name : def.parameterNames())
        params << toSqlValue(parameter(name));
    auto time = [&](const QString &sql) {
        std::vector<double> t;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer clock;
            clock.start();
            qint64 n = 0;
            c.fetch(sql, params, [&](const FetchedValue *, int) { ++n; }, true);
            t.push_back(clock.nsecsElapsed() / 1e6);
        }
        return median(t);
    };
    const double plain = time(v.plainSelectSql()), packedJson = time(json), packedText = time(v.selectSql());
    std::printf("postgresql 송장누계, the rows fetched and dropped: plain columns %.1f ms, JSON per row %.1f ms, "
                "joined texts per row %.1f ms (the view's)\n",
                plain, packedJson, packedText);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        if (argc == 6 && QByteArray(argv[1]) == "--child")
            return child(QString::fromLocal8Bit(argv[2]), QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4]), std::max(1, atoi(argv[5])));
        const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
        const Container &ct = container();
        bool met = true;

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("shipping.sqlite"));
        {
            auto lite = Connection::openSqlite(file, QStringLiteral("tavo출하_A"));
            ct.schema().create(*lite, QStringLiteral("shipping"));
            fill(*lite, ct);
            lite->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        met = run("sqlite", QStringLiteral("sqlite"), file, runs,
                  [&](const QString &sql) { return sqliteShell(file, sql); }, "sqlite3 shell .timer")
            && met;

        const QString dsn = qEnvironmentVariable("TAVO_PG_SHIPPING_DSN");
        if (!dsn.isEmpty()) {
            {
                auto pg = connect(QStringLiteral("odbc"), dsn);
                fill(*pg, ct);
                pg->exec(QStringLiteral("VACUUM ANALYZE"));
            }
            Psql psql = psqlFor(dsn);
            met = run("postgresql", QStringLiteral("odbc"), dsn, runs,
                      [&](const QString &sql) { return psqlShell(psql, sql); }, "psql \\timing")
                && met;
            auto pg = connect(QStringLiteral("odbc"), dsn);
            packingForms(*pg);
            pg->exec(QStringLiteral("DELETE FROM \"yejung\""));
            pg->exec(QStringLiteral("DELETE FROM \"songjang\""));
        } else {
            std::printf("postgresql: not configured (run under scripts/test's cluster or export TAVO_PG_*)\n");
        }
        std::printf("%s\n", met ? "every target met" : "some targets MISSED");
        return met ? 0 : 3;
    } catch (const EngineError &e) {
        std::fprintf(stderr, "bench_server: %s\n", qPrintable(e.message()));
        return 1;
    }
}
