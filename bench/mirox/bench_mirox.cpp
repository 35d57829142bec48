// The shipping console on a full day: 99 schedules and 3,000 slips of the
// work day among 6,000 slips of the days around it, made by the server
// generator of the benchmarks, on SQLite and, when the cluster of
// scripts/test is up (TAVO_PG_*), on PostgreSQL through ODBC. Median of 11
// runs each.
//
//   reload  그리드_ini (the slips and schedules read again, the grid laid
//           out and ordered, the first row's proposal, tot_yejung) and
//           list1_disp, against the same work by hand on the station's
//           connection: the two SELECTs, the sums in a loop, the twelve
//           queue lines formatted. Targets: at most 1.5 times the hand's,
//           under 250 ms (SQLite) and 400 ms (PostgreSQL); the console's
//           totals equal the hand's sums. On PostgreSQL the views fetch each
//           row packed as one text; the hand's reference is the plain
//           column SELECT (as in bench/server and bench/status), and the
//           packed SELECT by hand is printed beside it.
//
//   bench_mirox [runs]
#include "bench/common/measure.h"
#include "bench/common/server_rows.h"
#include "bench/common/station_bench.h"
#include "console/mirox_form.h"
#include "engine/clock.h"
#include "engine/dates.h"
#include "engine/numbers.h"
#include "engine/viewcursor.h"
#include "ui/controls.h"

#include <QTemporaryDir>

using namespace st;

namespace {

constexpr int kSchedules = 99;
constexpr int kDaySlips = 3000;
constexpr int kOtherSlips = 6000;

using bench::median;
using bench::timedMs;

int column(const eng::SqlRows &r, const QString &name)
{
    for (int i = 0; i < r.columns.size(); ++i)
        if (r.columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The hand's figures: what the console's boxes show.
struct Sums {
    double planned = 0, shipped1 = 0, shipped2 = 0;
    int trips = 0;
    QStringList lines;
};

// The console's rule for company 1 and asphalt (jepum_jong 1): entity "001"
// or none, HON 0; slips without statuses 1 and 5, plants "1" and "2".
Sums sumByHand(const eng::SqlRows &slips, const eng::SqlRows &schedules, const QString &day)
{
    Sums s;
    auto company1 = [](const QVariant &v) {
        const QString e = v.toString().trimmed();
        return e.isEmpty() || e == QLatin1String("001");
    };
    const int date = column(slips, QStringLiteral("date")), chek = column(slips, QStringLiteral("chek")),
              bno = column(slips, QStringLiteral("bno")), lube = column(slips, QStringLiteral("lube")),
              hon = column(slips, QStringLiteral("hon")), entity = column(slips, QStringLiteral("법인코드"));
    for (const QVector<QVariant> &r : slips.rows) {
        const int status = r[chek].toInt();
        if (r[date].toString() != day || status == 1 || status == 5 || !company1(r[entity]) || r[hon].toInt() != 0)
            continue;
        const QString plant = r[bno].toString();
        if (plant == QLatin1String("1")) {
            s.shipped1 += r[lube].toDouble();
            ++s.trips;
        } else if (plant == QLatin1String("2")) {
            s.shipped2 += r[lube].toDouble();
            ++s.trips;
        }
    }
    const int ydate = column(schedules, QStringLiteral("date")), ye = column(schedules, QStringLiteral("ye")),
              yhon = column(schedules, QStringLiteral("hon")), yentity = column(schedules, QStringLiteral("법인코드"));
    for (const QVector<QVariant> &r : schedules.rows)
        if (r[ydate].toString() == day && company1(r[yentity]) && r[yhon].toInt() == 0)
            s.planned += r[ye].toDouble();
    return s;
}

// The twelve queue lines, formatted by hand.
QStringList queueLines(const eng::Cursor &queue)
{
    QStringList lines;
    for (int r = 0; r < queue.recordCount(); ++r) {
        const eng::Record row(queue, r);
        lines << QString::asprintf("%2d%2d %5.2f %5.2f ", r + 1, int(row.value(u"code").toNumber()), row.value(u"s_lube").toNumber(),
                                   row.value(u"lube").toNumber())
                + row.value(u"cno").toText().leftJustified(4, u' ', true) + QLatin1Char(' ')
                + row.value(u"bcode").toText().leftJustified(4, u' ', true) + QLatin1Char(' ')
                + row.value(u"type").toText().left(20) + QLatin1Char(' ')
                + row.value(u"hyun").toText().trimmed().leftJustified(30, u' ', true);
    }
    return lines;
}

struct Result {
    double reload = 0, byHand = 0, packedByHand = 0;
    bool totalsMatch = false;
};

Result run(Station &s, int runs)
{
    auto *form = dynamic_cast<MiroxForm *>(s.g().mirox.get().data());
    auto &song = dynamic_cast<eng::ViewCursor &>(s.areas().area(QStringLiteral("chul_song")));
    auto &yejung = dynamic_cast<eng::ViewCursor &>(s.areas().area(QStringLiteral("chul_yejung")));
    const eng::Cursor &queue = s.areas().area(QStringLiteral("ch_ip1"));
    eng::Connection &c = song.connection();
    const QString day = s.g().yydate.get();
    const bool packed = song.selectSql() != song.plainSelectSql();
    std::vector<double> reload, byHand, packedByHand;
    Sums sums;
    for (int i = 0; i < runs; ++i) {
        byHand.push_back(timedMs([&] {
            const eng::SqlRows slips = c.query(song.plainSelectSql(), song.lastParameters());
            const eng::SqlRows schedules = c.query(yejung.plainSelectSql(), yejung.lastParameters());
            sums = sumByHand(slips, schedules, day);
            sums.lines = queueLines(queue);
        }));
        if (packed)
            packedByHand.push_back(timedMs([&] {
                c.query(song.selectSql(), song.lastParameters());
                c.query(yejung.selectSql(), yejung.lastParameters());
            }));
        reload.push_back(timedMs([&] {
            form->그리드_ini();
            form->list1_disp();
        }));
    }
    Result out;
    out.reload = median(reload);
    out.byHand = median(byHand);
    if (packed)
        out.packedByHand = median(packedByHand);
    auto box = [&](const char *name) { return form->control<ui::TextBox>(QLatin1String(name))->value(); };
    const QString tons = QStringLiteral("9999.99");
    out.totalsMatch = box("Text1") == eng::picture(eng::roundHalfAway(sums.planned, 2), tons)
        && box("Text2") == eng::picture(eng::roundHalfAway(sums.shipped1, 2), tons)
        && box("Text3") == eng::picture(eng::roundHalfAway(sums.planned - sums.shipped1 - sums.shipped2, 2), tons)
        && box("Text4").trimmed().toInt() == sums.trips && form->List1()->count() == sums.lines.size();
    return out;
}

bool benchOn(bool pg, int runs)
{
    QTemporaryDir dir;
    const QDate today = eng::Clock::instance().today(); // the station's work day
    const std::unique_ptr<eng::Connection> c = bench::stationFolder(dir.path(), pg, today);
    bench::fillBusyDays(*c, eng::Schema::load(QStringLiteral(TAVO_SOURCE_DIR "/install/schema/tables.txt")), today, kSchedules,
                        kDaySlips, kOtherSlips);
    if (pg)
        c->exec(QStringLiteral("ANALYZE"));

    bool ok = false;
    {
        Station s(StationKind::Shipping, dir.path());
        if (!bench::openStation(s, "bench_mirox"))
            return false;
        const Result r = run(s, runs);
        const char *backend = pg ? "postgresql" : "sqlite";
        const QByteArray what = QByteArray(backend) + " 그리드_ini + list1_disp";
        ok = bench::report(what.constData(), r.reload, "ms", "by hand (plain SELECTs)", r.byHand, 1.5);
        ok = bench::reportLimit(what.constData(), r.reload, "ms", pg ? 400 : 250) && ok;
        if (r.packedByHand > 0)
            bench::compare(what.constData(), r.reload, "ms", "packed SELECTs by hand", r.packedByHand);
        std::printf("%s totals %s (%d slips of the day, %d schedules)\n", backend,
                    r.totalsMatch ? "equal the hand's sums" : "DIFFER from the hand's sums", kDaySlips, kSchedules);
        ok = ok && r.totalsMatch;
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
    return bench::runOnBackends("bench_mirox", argc, argv, benchOn);
}
