#pragma once
// One run of the batch-record printout (the programs SUPER1 and SUPER2): for
// the plant in HOGI and the day in START_DATE it computes the day file's
// deliveries into RE<yymmdd>.TXT and the totals, all or nothing: the file
// and the tables change only when the run reached its end, so a stopped run
// leaves the previous printout, HAB, DAYHAB, MONHAB, ETC and the day file
// as they were. The host does what needs a person: the print conditions,
// the date-total question, the stop message, the editor and the print
// question (the station's host, batchrec/station_run_host.h; the tool
// tavo-batchrec has its own).
#include "batchrec/amounts.h"
#include "batchrec/names.h"

#include <optional>

namespace eng {
class Cursor;
}

namespace st {
class Station;
}

namespace st::batchrec {

class RunHost {
public:
    virtual ~RunHost() = default;
    // The print-condition pop-up over ETC, before anything is computed.
    virtual void printConditions(eng::Cursor &etc) = 0;
    // "합계를 인쇄 할까요?": write the date total.
    virtual bool dateTotal() = 0;
    // The run stopped (the day file stands on the row named).
    virtual void stopped(const Stop &stop) = 0;
    // The printout written: shown for editing until the operator closes it.
    virtual void review(const QString &path) = 0;
    // "인쇄하시겠습니까?": send the file as it now stands to LPT1.
    virtual bool print() = 0;
    // The run is done but something after it failed (PDF, LPT1, the log).
    virtual void notice(const QString &text) = 0;
};

struct RunOptions {
    // The seed of the random draws; else the setting batchrec.seed; else a
    // fresh one. The seed is logged with plant and day either way.
    std::optional<quint64> seed;
};

struct RunOutcome {
    std::optional<Stop> stop;
    quint64 seed = 0;
    int deliveries = 0;
    int batches = 0;
    bool printed = false;
    QString printout; // the file's absolute path
    bool complete() const { return !stop.has_value(); }
};

RunOutcome runBatchRecord(Station &st, RunHost &host, RunOptions options = {});

// Prints the existing printout as it stands (the day-slip list's "No" to
// "자료 변경 할까요?"): the editor, then the print question and LPT1.
void reviewAndPrint(Station &st, const PlantPaths &paths, RunHost &host);

} // namespace st::batchrec
