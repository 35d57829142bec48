#pragma once
// What the console's input row calls of the plant-1 slip issue: the issue
// of a queue row (song_prt), the print dialog on a queue row (print1) and
// the temperature proposal on a band. The console holds one set, the
// station's own; tests of the registration's roads put theirs in place.
#include "console/slip_issue.h"

#include <functional>

namespace st {

class Station;

struct Plant1Slips {
    // Issues the slip of queue row ip_pos of ch_ip1.
    std::function<SlipOutcome(Station &)> song_prt;
    // Opens the print dialog on that row of ch_ip1.
    std::function<void(Station &, int row)> print1;
    // A whole-number temperature inside min..max.
    std::function<double(double min, double max)> temperature;
};

// song_prt, openPrint1 and temperatureProposal on the console's source.
Plant1Slips plant1Slips();

} // namespace st
