#pragma once
// The run's host in the running station: the print-condition pop-up, the
// questions and messages as message boxes, the printout in the editing
// window with the mark as its banner.
#include "batchrec/batch_run.h"

namespace st::batchrec {

class StationRunHost : public RunHost {
public:
    void printConditions(eng::Cursor &etc) override;
    bool dateTotal() override;
    void stopped(const Stop &stop) override;
    void review(const QString &path) override;
    bool print() override;
    void notice(const QString &text) override;
};

} // namespace st::batchrec
