// 대기차량집계 over a year: 80,000 slips and 4,000 water-truck runs from
// 1 January to the work day (20 December), 200 trucks in the truck master,
// 150 of them standing by on the truck server's stand-in, in the running
// shipping station (offscreen), on SQLite and, when the cluster of
// scripts/test is up (TAVO_PG_*), with the shipping database on PostgreSQL.
// Median of the runs.
//
//   tally   the whole program (the standby view opened and read, the range's
//           runs and slips counted on the server, the three tables
//           computed and written into TEMP)
//           against the hand-written SQL giving the same rows (the standby
//           trucks, and GROUP BY truck over the runs and the slips of the
//           range), rows kept. Targets: at most 1.5 times, under 1 s.
//
//   bench_standby [runs]
#include "bench/common/measure.h"
#include "bench/common/station_bench.h"
#include "data/station.h"
#include "engine/connection.h"
#include "engine/dates.h"
#include "engine/schema.h"
#include "status/open.h"

#include <QTemporaryDir>
#include <cstdio>

using namespace st;

namespace {

constexpr int kSlips = 80000;
constexpr int kRuns = 4000;
constexpr int kTrucks = 200;
constexpr int kStandby = 150;
const QDate kDay(2024, 12, 20);
const QDate kFirst(2024, 1, 1);

using bench::median;
using bench::timedMs;

QString cnoOf(int i)
{
    return QStringLiteral("%1").arg(1000 + i % kTrucks, 4);
}

QString dateOf(int i, int n)
{
    return eng::dateText(kFirst.addDays(int(qint64(i) * kFirst.daysTo(kDay) / n)));
}

void fill(eng::Connection &c, const eng::Schema &schema)
{
    auto insert = [&](const QString &table, int n, const std::function<QVariant(const eng::FieldDef &, int)> &special) {
        bench::insertRows(c, schema, table, n, [&](const eng::FieldDef &f, int i) -> QVariant {
            const QVariant v = special(f, i);
            if (v.isValid())
                return v;
            if (f.type == 'D')
                return eng::dateText(kFirst);
            if (f.type == 'N')
                return 0.0;
            return f.coerce(eng::Value(QStringLiteral("텍스트 %1").arg(i % 97))).toText();
        });
    };
    c.begin();
    insert(QStringLiteral("CAR"), kTrucks, [&](const eng::FieldDef &f, int i) -> QVariant {
        if (f.name == QLatin1String("CNO"))
            return cnoOf(i);
        if (f.name == QLatin1String("BELONG"))
            return QStringLiteral("소속 %1").arg(i % 7);
        return {};
    });
    insert(QStringLiteral("SONGJANG"), kSlips, [&](const eng::FieldDef &f, int i) -> QVariant {
        if (f.type == 'D')
            return dateOf(i, kSlips);
        if (f.name == QLatin1String("CONO"))
            return double(i % 5000 + 1); // one day's numbers stay apart
        if (f.name == QLatin1String("CNO"))
            return cnoOf(i * 7);
        if (f.name == QLatin1String("CHEK"))
            return double(i % 23 == 0 ? 1 : i % 31 == 0 ? 5 : 0);
        if (f.name == QLatin1String("CHEK_CONT"))
            return i % 46 == 0 ? QStringLiteral("회차") : QString();
        if (f.name == QLatin1String("LUBE"))
            return 10.5;
        return {};
    });
    insert(QStringLiteral("WATOR"), kRuns, [&](const eng::FieldDef &f, int i) -> QVariant {
        if (f.type == 'D')
            return dateOf(i, kRuns);
        if (f.name == QLatin1String("CONO"))
            return double(i + 1);
        if (f.name == QLatin1String("CNO"))
            return cnoOf(i * 3);
        return {};
    });
    c.commit();
}

void fillTruckServer(eng::Connection &t)
{
    t.begin();
    for (int i = 0; i < kTrucks; ++i)
        t.exec(QStringLiteral("INSERT INTO CarWork (PlanDate, CarNo, DriverName, CarStatus, StandbyOrder, TagTime) VALUES (?, ?, ?, ?, ?, ?)"),
               {kDay.toString(QStringLiteral("yyyy-MM-dd")), cnoOf(i), QStringLiteral("기사 %1").arg(i), i < kStandby ? QStringLiteral("10") : QStringLiteral("20"),
                i + 1, QStringLiteral("08:00:00")});
    t.commit();
}

bool benchOn(bool pg, int runs)
{
    QTemporaryDir dir;
    const std::unique_ptr<eng::Connection> c = bench::stationFolder(dir.path(), pg, kDay);
    const eng::Schema schema = eng::Schema::load(QStringLiteral(TAVO_SOURCE_DIR "/install/schema/tables.txt"));
    for (const char *t : {"car", "songjang", "wator"})
        c->exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
    fill(*c, schema);
    c->exec(QStringLiteral("ANALYZE"));
    bool ok = true;
    const char *backend = pg ? "postgresql" : "sqlite";
    Station s(StationKind::Shipping, dir.path());
    if (!bench::openStation(s, "bench_standby"))
        return false;
    s.g().yydate = eng::dateText(kDay);
    eng::Connection *truck = s.truckServer();
    fillTruckServer(*truck);
    eng::Connection &ship = *s.nhnd();

    const QString day = eng::dateText(kDay), from = eng::dateText(kFirst), plan = kDay.toString(QStringLiteral("yyyy-MM-dd"));
    const QString standbySql = QStringLiteral("SELECT CarNo, DriverName FROM CarWork WHERE PlanDate = ? AND TRIM(CarStatus) = '10' ORDER BY CarNo");
    const QString masterSql = QStringLiteral("SELECT cno, belong FROM car");
    const QString runsSql = QStringLiteral(
        "SELECT cno, SUM(CASE WHEN wdate = ? THEN 1 ELSE 0 END), SUM(CASE WHEN SUBSTR(wdate, 6, 2) = ? THEN 1 ELSE 0 END), COUNT(*) "
        "FROM wator WHERE wdate BETWEEN ? AND ? GROUP BY cno ORDER BY cno");
    const QString tripsSql = QStringLiteral(
        "SELECT cno, SUM(CASE WHEN date = ? THEN 1 ELSE 0 END), SUM(CASE WHEN SUBSTR(date, 6, 2) = ? THEN 1 ELSE 0 END), COUNT(*) "
        "FROM songjang WHERE date BETWEEN ? AND ? AND (chek <> 1 OR TRIM(chek_cont) = '회차') GROUP BY cno ORDER BY cno");
    std::vector<double> own, ref;
    size_t refRows = 0;
    for (int i = 0; i < runs; ++i) {
        ref.push_back(timedMs([&] {
            eng::SqlRows a = truck->query(standbySql, {plan});
            eng::SqlRows b = ship.query(masterSql);
            eng::SqlRows r = ship.query(runsSql, {day, day.mid(5, 2), from, day});
            eng::SqlRows t = ship.query(tripsSql, {day, day.mid(5, 2), from, day});
            refRows = a.rows.size() + b.rows.size() + r.rows.size() + t.rows.size();
        }));
        own.push_back(timedMs([&] { runStandbyTally(s); }));
    }
    std::printf("%s: %d slips, %d runs, %d trucks (%d standing by); %zu reference rows\n", backend, kSlips, kRuns, kTrucks, kStandby, refRows);
    ok = bench::report("대기차량집계 (counts, three TEMP tables)", median(own), "ms", "GROUP BYs by hand", median(ref), 1.5) && ok;
    ok = bench::reportLimit("대기차량집계", median(own), "ms", 1000) && ok;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBackends("bench_standby", argc, argv, benchOn);
}
