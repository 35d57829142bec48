/*
 * Carries one run from the chosen plant and day to the finished printout, with the host asked at
 * fixed points in between. The tables are opened, ETC is shown for editing, the input is read and
 * computed in memory, and commitRun then stores the result; a Stop from opening, computing or
 * committing ends the run at once. After the commit, trouble with the log, the PDF or the printer
 * leads to a notice and the outcome still counts as complete.
 */
#include "batchrec/batch_run.h"

#include "batchrec/batch_tables.h"
#include "batchrec/computation.h"
#include "batchrec/record_print.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/settings.h"

#include <QDebug>
#include <QFile>

namespace st::batchrec {

namespace {

// A seed in the options wins over the setting, and a blank setting means a fresh seed. A setting
// that is not a whole unsigned number, such as "12a", throws instead of quietly falling back to a
// fresh seed.
quint64 chooseSeed(const Station &st, const RunOptions &o)
{
    if (o.seed)
        return *o.seed;
    const QString set = st.settings() ? st.settings()->value(QStringLiteral("batchrec.seed")).trimmed() : QString();
    if (set.isEmpty())
        return freshSeed();
    bool ok = false;
    const quint64 seed = set.toULongLong(&ok);
    if (!ok)
        throw eng::EngineError(eng::ErrSettings, QStringLiteral("설치 설정 batchrec.seed '%1' 이(가) 숫자가 아닙니다").arg(set),
                               QStringLiteral("batchrec.seed = %1").arg(set));
    return seed;
}

QString logLine(const PlantPaths &p, quint64 seed, const RunResult &r)
{
    int batches = 0;
    for (const DeliveryResult &d : r.deliveries)
        batches += int(d.volumes.size());
    return QStringLiteral("%1  호기 %2  일자 %3  seed %4  출하 %5  배치 %6\n")
        .arg(eng::Clock::instance().now().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")))
        .arg(p.plant)
        .arg(eng::dateText(p.day))
        .arg(seed)
        .arg(r.deliveries.size())
        .arg(batches);
}

// The review of the file and the print question, as after a run.
void offerPrint(Station &st, const PlantPaths &paths, RunHost &host, RunOutcome *out)
{
    host.review(st.path(paths.printout()));
    if (!host.print())
        return;
    try {
        printRecord(st, paths);
        // reviewAndPrint passes no outcome, so out may be null here.
        if (out)
            out->printed = true;
    } catch (const eng::EngineError &e) {
        host.notice(e.message());
    }
}

} // namespace

RunOutcome runBatchRecord(Station &st, RunHost &host, RunOptions options)
{
    RunOutcome out;
    Globals &g = st.g();
    PlantPaths paths;
    try {
        paths = plantPaths(plantNumber(g.HOGI.get()), g.start_date.get());
    } catch (const eng::EngineError &e) {
        out.stop = Stop{QLatin1Char(' ') + e.message() + QStringLiteral("!!!")};
        host.stopped(*out.stop);
        return out;
    }
    out.printout = st.path(paths.printout());
    if (g.REDAY.exists())
        g.REDAY = paths.printoutName();
    if (const std::optional<Stop> s = openBatchTables(st, paths)) {
        out.stop = s;
        host.stopped(*s);
        return out;
    }

    // The pop-up works on ETC itself, so it has to come before readRunInput, which takes the
    // conditions from that table.
    host.printConditions(st.areas().area(area::ETC));
    const RunInput in = readRunInput(st, paths, g.HHON.get() == 2);
    out.seed = chooseSeed(st, options);
    qInfo().noquote() << QStringLiteral("batch record: plant %1, day %2, seed %3")
                             .arg(paths.plant)
                             .arg(eng::dateText(paths.day))
                             .arg(out.seed);
    Mt64Random random(out.seed);
    RunResult r = computeRun(in, readTotals(st), random);
    // lastSeries is set before the mix is looked up, so MDESIGN is left restricted to that series
    // even when the run stopped on a missing mix.
    if (r.lastSeries)
        restrictMixDesigns(st.areas().area(area::MDESIGN), *r.lastSeries);
    if (r.stop) {
        out.stop = r.stop;
        // A recno of 0 means that the Stop names no row; the day file then keeps its position.
        if (r.stop->recno > 0)
            st.areas().area(area::SONG_DATA).go(r.stop->recno);
        host.stopped(*r.stop);
        return out;
    }
    // This must precede commitRun, because finishRun still adds to the printout and zeroes the day
    // totals that are about to be stored. With no deliveries the question is not asked.
    if (!r.deliveries.empty())
        finishRun(r, host.dateTotal());
    if (const std::optional<Stop> s = commitRun(st, paths, r)) {
        out.stop = s;
        host.stopped(*s);
        return out;
    }
    out.deliveries = int(r.deliveries.size());
    for (const DeliveryResult &d : r.deliveries)
        out.batches += int(d.volumes.size());

    // The run is done; what follows reports its own failures.
    QFile log(st.path(paths.folder + QStringLiteral("\\DATA\\BATCHREC.LOG")));
    if (!log.open(QIODevice::Append) || log.write(eng::cp949::encode(logLine(paths, out.seed, r))) < 0)
        host.notice(QStringLiteral("실행 기록 %1 을(를) 쓸 수 없습니다: %2").arg(log.fileName(), log.errorString()));
    log.close();
    try {
        writeRecordPdf(st.folder(), r.printout.bytes(), paths);
    } catch (const eng::EngineError &e) {
        host.notice(e.message());
    }
    offerPrint(st, paths, host, &out);
    return out;
}

void reviewAndPrint(Station &st, const PlantPaths &paths, RunHost &host) { offerPrint(st, paths, host, nullptr); }

} // namespace st::batchrec
