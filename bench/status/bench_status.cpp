// The status form on a full day: 60 schedules and 3,000 slips of the work
// day among as many of the days before and after, in the running status
// station (offscreen), on SQLite and, when the cluster of scripts/test is up
// (TAVO_PG_*), on PostgreSQL through ODBC. Median of 11 runs each.
//
//   tick  TmrYejung's refresh against the same work done by hand on the
//         station's connection: the day's slips fetched twice and its
//         schedules once, the rows kept as a view keeps them, plus one
//         SUM/COUNT ... GROUP BY of the plants. Targets: at most 1.5 times
//         the reference, under 300 ms (SQLite) and 500 ms (PostgreSQL); the
//         form's totals equal the aggregate.
//   move  a row change in Grid3 against one slip and one schedule fetch.
//         Targets: at most 1.5 times, under 150 ms and 250 ms.
//   trucks the truck list's refresh (car_review1.grid2.init(): the slips
//         re-read, c_차량일운행 rewritten and bound) against the view's
//         re-query by hand plus SELECT cno, name, COUNT(*), SUM(lube) ...
//         GROUP BY on the same connection. Targets: at most 1.3 times,
//         under 150 ms (SQLite) and 250 ms (PostgreSQL).
//
//   bench_status [runs]
#include "bench/common/measure.h"
#include "bench/common/server_rows.h"
#include "bench/common/station_bench.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/connection.h"
#include "engine/dates.h"
#include "engine/schema.h"
#include "engine/viewcursor.h"
#include "status/vomu_form.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/mainwindow.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace st;

namespace {

constexpr int kSchedules = 60;
constexpr int kSlips = 3000;

using bench::median;
using bench::timedMs;

// A day of schedules and slips: every column filled to its width, as the
// stations store them; entities, kinds, plants and statuses mixed.
void fillDay(eng::Connection &c, const eng::Schema &schema, const QString &day, int conoBase)
{
    auto insert = [&](const QString &table, int n, const std::function<QVariant(const eng::FieldDef &, int)> &special) {
        bench::insertRows(c, schema, table, n, [&](const eng::FieldDef &f, int i) -> QVariant {
            const QVariant v = special(f, i);
            if (v.isValid())
                return v;
            if (f.type == 'D')
                return day;
            if (f.type == 'N')
                return double((i * 7) % (f.width - f.decimals > 2 ? 90 : 9));
            return f.coerce(eng::Value(QStringLiteral("거래처 %1 현장").arg(i % 97))).toText();
        });
    };
    c.begin();
    insert(QStringLiteral("YEJUNG"), kSchedules, bench::busyDaySchedule);
    insert(QStringLiteral("SONGJANG"), kSlips,
           [&](const eng::FieldDef &f, int i) { return bench::busyDaySlip(f, i, kSchedules, conoBase); });
    c.commit();
}

struct Result {
    double tick = 0, tickRef = 0, move = 0, moveRef = 0, trucks = 0, trucksRef = 0;
    double tickPacked = 0, movePacked = 0; // PostgreSQL: the view's own packed SELECT by hand
    bool totalsMatch = false;
};

// The station's figures against the aggregate of the server.
bool totalsMatch(eng::Connection &c, const QString &day, VomuForm *form)
{
    const QString bno = eng::sqlName(QStringLiteral("BNO")), chek = eng::sqlName(QStringLiteral("CHEK")),
                  lube = eng::sqlName(QStringLiteral("LUBE")), entity = eng::sqlName(QStringLiteral("법인코드"));
    const eng::SqlRows r = c.query(
        QStringLiteral("SELECT CASE WHEN %1 IN ('1','3','5','7','9') THEN 1 ELSE 2 END,"
                       " SUM(CASE WHEN %2 NOT IN (1, 5) THEN %3 ELSE 0 END), SUM(CASE WHEN %2 <> 1 THEN 1 ELSE 0 END)"
                       " FROM %4 WHERE %5 = ? AND (%6 = '001' OR TRIM(%6) = '') GROUP BY 1 ORDER BY 1")
            .arg(bno, chek, lube, eng::sqlName(QStringLiteral("SONGJANG")), eng::sqlName(QStringLiteral("DATE")), entity),
        {day});
    auto box = [&](const char *name) { return form->control<ui::TextBox>(QLatin1String(name))->value(); };
    auto tons = [](QString t) { return t.remove(QLatin1Char('T')).trimmed().toDouble(); };
    auto trips = [](QString t) { return t.remove(QStringLiteral("회")).trimmed().toInt(); };
    if (r.rows.size() != 2)
        return false;
    return qAbs(tons(box("Text13")) - r.rows[0][1].toDouble()) < 0.005 && qAbs(tons(box("Text14")) - r.rows[1][1].toDouble()) < 0.005
        && trips(box("Text15")) == r.rows[0][2].toInt() && trips(box("Text16")) == r.rows[1][2].toInt();
}

Result run(Station &s, int runs)
{
    Result out;
    auto *form = dynamic_cast<VomuForm *>(s.g().mirox.get().data());
    auto &song = dynamic_cast<eng::ViewCursor &>(s.areas().area(QStringLiteral("chul_song")));
    auto &yejung = dynamic_cast<eng::ViewCursor &>(s.areas().area(QStringLiteral("chul_yejung")));
    eng::Connection &c = song.connection();
    const QString day = s.g().yydate.get();
    const QString groupBy = QStringLiteral("SELECT %1, %2, SUM(%3), COUNT(*) FROM %4 WHERE %5 = ? GROUP BY %1, %2")
                                .arg(eng::sqlName(QStringLiteral("BNO")), eng::sqlName(QStringLiteral("CHEK")),
                                     eng::sqlName(QStringLiteral("LUBE")), eng::sqlName(QStringLiteral("SONGJANG")),
                                     eng::sqlName(QStringLiteral("DATE")));
    const QString byTruck = bench::slipsByTruckSql();
    std::vector<double> tick, tickRef, tickPacked, move, moveRef, movePacked, trucks, trucksRef;
    eng::SqlRows keptSlips, keptSchedules, grouped;
    ui::Grid *grid = form->Grid3();
    // By hand: the rows as a view keeps them (Connection::query). On
    // PostgreSQL the view fetches each row packed as one JSON text; the plain
    // column SELECT of the same rows is the reference there, as in
    // bench/server, and the packed SELECT is timed beside it.
    const bool packed = song.selectSql() != song.plainSelectSql();
    auto slipsByHand = [&](bool plain) {
        keptSlips = c.query(plain ? song.plainSelectSql() : song.selectSql(), song.lastParameters());
    };
    auto schedulesByHand = [&](bool plain) {
        keptSchedules = c.query(plain ? yejung.plainSelectSql() : yejung.selectSql(), yejung.lastParameters());
    };
    auto byHand = [&](bool plain, std::vector<double> &tickTimes, std::vector<double> &moveTimes) {
        tickTimes.push_back(timedMs([&] {
            slipsByHand(plain);
            slipsByHand(plain);
            schedulesByHand(plain);
            grouped = c.query(groupBy, {day});
        }));
        moveTimes.push_back(timedMs([&] {
            slipsByHand(plain);
            schedulesByHand(plain);
        }));
    };
    for (int i = 0; i < runs; ++i) {
        byHand(packed, tickRef, moveRef);
        if (packed)
            byHand(false, tickPacked, movePacked);
        tick.push_back(timedMs([&] { form->refreshTick(); }));
        grid->setFocus();
        move.push_back(timedMs([&] { QTest::keyClick(grid, i % 2 ? Qt::Key_Up : Qt::Key_Down); }));
        trucksRef.push_back(timedMs([&] {
            slipsByHand(packed);
            grouped = c.query(byTruck, {day});
        }));
        trucks.push_back(timedMs([&] { form->car_review1()->grid2().init(); }));
    }
    out.trucks = median(trucks);
    out.trucksRef = median(trucksRef);
    if (packed) {
        out.tickPacked = median(tickPacked);
        out.movePacked = median(movePacked);
    }
    out.tick = median(tick);
    out.tickRef = median(tickRef);
    out.move = median(move);
    out.moveRef = median(moveRef);
    form->refreshTick();
    out.totalsMatch = totalsMatch(c, day, form);
    return out;
}

bool report(const char *backend, const Result &r, double tickLimit, double moveLimit, double trucksLimit, int slips)
{
    const bool trucksOk = r.trucks < trucksLimit && r.trucks <= 1.3 * r.trucksRef;
    const bool tickOk = r.tick < tickLimit && r.tick <= 1.5 * r.tickRef && r.totalsMatch;
    const bool moveOk = r.move < moveLimit && r.move <= 1.5 * r.moveRef;
    auto packed = [](double ms, double ref) {
        if (ref > 0)
            std::printf(" | packed SELECT by hand %6.1f ms, ratio %.2f", ref, ms / ref);
    };
    std::printf("%-10s tick: %6.1f ms | by hand %6.1f ms, ratio %.2f", backend, r.tick, r.tickRef, r.tick / r.tickRef);
    packed(r.tick, r.tickPacked);
    std::printf(" | totals %s (%d slips) %s\n", r.totalsMatch ? "equal the aggregate" : "DIFFER", slips, tickOk ? "ok" : "MISSED");
    std::printf("%-10s move: %6.1f ms | by hand %6.1f ms, ratio %.2f", backend, r.move, r.moveRef, r.move / r.moveRef);
    packed(r.move, r.movePacked);
    std::printf(" %s\n", moveOk ? "ok" : "MISSED");
    std::printf("%-10s trucks: %6.1f ms | by hand %6.1f ms, ratio %.2f %s\n", backend, r.trucks, r.trucksRef,
                r.trucks / r.trucksRef, trucksOk ? "ok" : "MISSED");
    return tickOk && moveOk && trucksOk;
}

// One status station on a program folder whose shipping database holds the
// three days; pg: the shipping database is the cluster's.
bool benchOn(bool pg, int runs)
{
    QTemporaryDir dir;
    const QDate today = eng::Clock::instance().today(); // the station's work day
    const std::unique_ptr<eng::Connection> c = bench::stationFolder(dir.path(), pg, today);
    const eng::Schema schema = eng::Schema::load(QStringLiteral(TAVO_SOURCE_DIR "/install/schema/tables.txt"));
    if (pg) {
        c->exec(QStringLiteral("DELETE FROM \"yejung\""));
        c->exec(QStringLiteral("DELETE FROM \"songjang\""));
    }
    fillDay(*c, schema, eng::dateText(today.addDays(-1)), 0);
    fillDay(*c, schema, eng::dateText(today), 0);
    fillDay(*c, schema, eng::dateText(today.addDays(1)), 0);
    if (pg)
        c->exec(QStringLiteral("ANALYZE"));

    bool ok = false;
    {
        Station s(StationKind::Status, dir.path());
        if (!bench::openStation(s, "bench_status"))
            return false;
        const Result r = run(s, runs);
        ok = report(pg ? "postgresql" : "sqlite", r, pg ? 500 : 300, pg ? 250 : 150, pg ? 250 : 150,
                    s.areas().area(QStringLiteral("chul_song")).recordCount());
        s.closeTables();
    }
    if (pg) {
        c->exec(QStringLiteral("DELETE FROM \"yejung\""));
        c->exec(QStringLiteral("DELETE FROM \"songjang\""));
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBackends("bench_status", argc, argv, benchOn);
}
