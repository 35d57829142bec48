#pragma once
// The amounts of one delivery: its mix looked up by series and code, the
// amounts per m3 corrected for grading, surface moisture and water, and the
// split of its load into batches. What cannot be computed (a zero pivot, a
// ratio whose parts add up to 0, 100 % moisture by the wet method, a
// setting that names no number) stops the run with a message that names it,
// instead of dividing by zero and printing what comes out.
#include "batchrec/batch_input.h"

#include <optional>

namespace st::batchrec {

// Why a run stops: the two lines of its message box and the day-file row it
// stands on (0: a setting, no row).
struct Stop {
    QString line1;
    QString line2 = QStringLiteral("작업  중지");
    int recno = 0;
    // The box text, the two lines joined by CR.
    QString text() const { return line1 + QLatin1Char('\r') + line2; }
};
// Thrown inside the computation; the run turns it into its outcome.
struct StopError {
    Stop stop;
};
// Throws the stop of row recno (0: a setting) with its first line.
[[noreturn]] void stopRun(int recno, const QString &line1);
// " 3 번 자료의 ": how a stop's message names the row.
QString rowText(int recno);

// The settings a run needs before its first draw: every rounding unit above
// 0, every mapping position on a numeric field of MDESIGN (and MDESIGN with
// GMAX, HCGD, SLMP as fields 3 to 5), lq1 + lq2 not 0 outside water mode
// "QC", and on plant 2 a water split "W1/W2", "W1" or "W2". Throws StopError
// naming the first that is wrong.
void checkSettings(const RunInput &in);

// How a delivery names its mix: the series (the first character of the
// trimmed code) and the code number: plant 1 the numeric value of the
// trimmed code, plant 2 the whole part of the value of its last four
// characters (right-trimmed first: the padded field would make "1101" read
// "01  ").
struct MixKey {
    QString series;
    double code = 0;
    // The code as the batch line and the messages write it: plant 1 the
    // trimmed text, plant 2 the number.
    QString codeText;
};
MixKey mixKey(int plant, const QString &bcode);

// The row of the first design in the table's order whose series has the
// key's numeric value and whose CODE is the key's number; -1 when none.
int findMix(const MixTable &table, const MixKey &key);

// What a design gives per m3, through the mapping: the design amounts of
// G1-G4, S1, S2, C1-C3 and A1-A4 (A1 and A2 diluted), the waters, the
// dilution water, strength, slump and the type text ("25-24-150").
struct MixAmounts {
    Weights design{};
    double a0 = 0, a1 = 0, a2 = 0; // total, W1 and W2 design water
    double q1 = 0, q2 = 0;         // the W1 : W2 split
    double dilution = 0;           // water the diluted admixtures bring
    double strength = 0, slump = 0;
    QString type;
};
MixAmounts mixAmounts(const MixTable &table, int row, const Mapping &mapping, const PrintConditions &conditions);

// The bins G1, G2, G3, G4, S1, S2 in that order.
using Bins = std::array<double, 6>;

// The grading correction: the dry weight per m3 of each bin such that every
// size class receives its design amount, by Gauss-Jordan elimination on the
// diagonal without row exchange. Empty on a zero pivot.
std::optional<Bins> solveGrading(const DayRow &row, const Bins &design);

// The surface-moisture correction of the dry bin weights; moisture in % per
// bin. free is the sum of the unrounded surface waters.
struct Corrected {
    Bins amount{};
    double freeWater = 0;
};
Corrected correctMoisture(int plant, bool wet, const Bins &dry, const Bins &moisture);

// W1 and W2 per m3 from the design water, c (the free water to one decimal
// plus the dilution water) and plant 2's split and allowances.
std::pair<double, double> waterAmounts(int plant, const MixAmounts &mix, double c, const QString &w1w2, double hoy1,
                                       double hoy2);

// The batches of a load L: above 4 m3 with strength 30 and slump 120 or
// more the plant's own rule (1.5, 1.5, L-3 up to 5 m3; 2, 2, L-4 above),
// otherwise the BATCH row whose BM3 is L (the first in record order); the
// volumes above 0, in batch order. Empty when no row holds L.
std::optional<std::vector<double>> batchVolumes(double load, double strength, double slump,
                                                const std::vector<BatchSplitRow> &split);

// The seventeen amounts per m3 of a delivery (G5 and S3 0, W1 and W2 from
// waterAmounts). Throws StopError naming the row on a zero pivot, 100 %
// moisture by the wet method or a W1 : W2 split whose parts add up to 0.
Weights deliveryAmounts(const RunInput &in, const DayRow &row, const MixAmounts &mix);

} // namespace st::batchrec
