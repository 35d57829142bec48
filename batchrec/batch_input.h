#pragma once
// What one run of the batch computation reads, as plain values: the print
// conditions (ETC), tolerances and units (RAND1), the mapping row (PP), the
// mix designs as field values by position (MDESIGN), the batch split
// (BATCH), the day file's rows and the running totals. batch_tables.h reads
// them from the tables; tests build them directly.
#include "engine/field.h"
#include "engine/value.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <vector>

namespace st::batchrec {

// The seventeen materials in their fixed order (data/local_layouts.h
// batchMaterials()).
enum Material { G1, G2, G3, G4, G5, S1, S2, S3, C1, C2, C3, W1, W2, A1, A2, A3, A4 };
constexpr int kMaterials = 17;
using Weights = std::array<double, kMaterials>;

// The print conditions of ETC's first record, as the run uses them.
struct PrintConditions {
    double r1 = 0, r2 = 0;           // VAL(admult), VAL(admult1): dilution of A1, A2
    QString stime = QStringLiteral("0000"), etime = QStringLiteral("2359");
    bool reset = false;              // habini begins with Y or y
};

// RAND1's first record.
struct Tolerances {
    Weights percent{};   // g1 ... ad4
    Weights unit{};      // eg1 ... ead4
    int kan = 60;        // lines per page
    int bno = 0;         // first batch number of a run
};

// PP's first record: where each material's amount stands in a mix-design
// record (positions counted from 1; G5 and S3 read and weighed as 0), the
// water settings and the batch interval.
struct Mapping {
    std::array<int, kMaterials> position{}; // G1..G5 g1..g5, S1..S3 sand.., C1..C3 cement.., W1 water, W2 water2, A1..A4 adm..
    bool qc = false;     // wqc "QC": W1 and W2 designed apart
    QString w1w2;        // plant 2's water split, trimmed: "W1/W2", "W1", "W2"
    double lq1 = 0, lq2 = 0;
    double interval = 47; // spc_time, 47 when 0 or empty
};

// The mix designs as MDESIGN holds them: its fields and every row's values
// in the table's current order (positions count from 1 into values).
struct MixTable {
    eng::FieldList fields;
    std::vector<QVector<eng::Value>> rows;
};

struct BatchSplitRow {
    double bm3 = 0;
    std::array<double, 8> volume{};
};

// One visible row of the day file.
struct DayRow {
    int recno = 0;
    QString time;    // HHMM as stored
    double lube = 0; // load in m3
    QString cno;     // truck
    QString bcode;   // mix code as stored
    std::array<double, 4> moisG{}; // MOISG1..MOISG4
    std::array<double, 2> moisS{}; // MOISS1, MOISS2
    double jans[2][4]{};           // JANS<s>G<g>: share of size G<g> in sand bin S<s>
    double gulg[4][2]{};           // GULG<g>S<s>: share of size S<s> in coarse bin G<g>
    double hoy1 = 0, hoy2 = 0;
};

// DAYHAB, MONHAB and HAB as the run keeps them in memory.
struct DayTotals {
    double m3 = 0;
    Weights w{};
    double tt5 = 0;
};
struct MonthTotals {
    QDate mdate;
    double m3 = 0;
    Weights w{};
};
struct MixTotal {
    double sno = 0;
    QString type;
    double m3 = 0;
    Weights w{};
    int row = -1; // HAB's physical row; -1 for one the run adds
};
struct Totals {
    DayTotals day;
    MonthTotals month;
    std::vector<MixTotal> mixes; // HAB's visible rows in record order, then the ones the run adds
    bool mixesCleared = false;   // HAB emptied by a reset before the run's rows
};

struct RunInput {
    int plant = 1;
    QDate day;
    bool wet = false; // HHON 2: the wet method
    PrintConditions conditions;
    Tolerances rand;
    Mapping mapping;
    MixTable mixes;
    std::vector<BatchSplitRow> batchSplit; // record order
    std::vector<DayRow> rows;              // stored order
};

} // namespace st::batchrec
