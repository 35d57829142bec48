#pragma once
// The batch computation of one run, without tables or windows: from the
// run's input and the running totals it makes the printout's bytes, the
// totals as they stand after the run's deliveries and what each delivery
// gave. Nothing is written anywhere: the run (batch_run.h) writes the file
// and the tables only when the computation reached its end, so a stopped run
// changes nothing.
//
// Random draws in this order: one per delivery (its start time), then per
// batch seventeen for the weights (G5, S3 and zero amounts included) and one
// for the batch time.
#include "batchrec/amounts.h"
#include "batchrec/printout.h"
#include "batchrec/random_source.h"

#include <optional>

namespace st::batchrec {

struct DeliveryResult {
    int recno = 0;
    MixKey key;
    QString type;
    std::vector<double> volumes; // its batches
    double m3 = 0;
    Weights sums{};
    double lastTime = 0; // seconds after midnight of its last batch
};

struct RunResult {
    std::optional<Stop> stop;            // the run stopped; nothing of it may be kept
    PrintoutWriter printout{1, {}, 60};  // the printout as written so far
    Totals totals;                       // after the reset and the deliveries
    std::vector<DeliveryResult> deliveries;
    QString lastBatchTime;               // HH:MM of the run's last batch
    std::optional<QString> lastSeries;   // the series looked up last (MDESIGN's restriction)
    bool complete() const { return !stop.has_value(); }
};

// Computes the run. totals are the tables' totals as the run found them;
// a reset asked by the print conditions is applied first.
RunResult computeRun(const RunInput &in, Totals totals, RandomSource &random);

// The end of a run that computed deliveries: with dateTotal the day's total
// is written; the day totals and tt5 become 0 either way. A run without a
// delivery has no end steps (no question, day totals kept).
void finishRun(RunResult &r, bool dateTotal);

// Seconds after midnight as the printout writes them: "HH:MM", hours not
// reduced at 24.
QString batchClock(double seconds);

} // namespace st::batchrec
