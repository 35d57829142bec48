#pragma once
// What the console's input row calls of the plant-1 slip issue: the issue
// of a queue row (song_prt), the print dialog of a queue row (print1) and
// the temperature proposal on a band. The console holds one set; tests
// put their own in place.
#include <QString>
#include <functional>

namespace st {

class Station;

// What an issue did: issued, or not with the message it left (empty when
// it said nothing, as for a row without load).
struct SlipOutcome {
    bool issued = false;
    QString message;
};

struct Plant1Slips {
    // Issues the slip of queue row ip_pos of ch_ip1.
    std::function<SlipOutcome(Station &)> song_prt;
    // Opens the print dialog on the current row of ch_ip1.
    std::function<void(Station &)> print1;
    // A whole-number temperature inside min..max.
    std::function<double(double min, double max)> temperature;
};

// The station's own: the slip issue and print dialog of the console.
Plant1Slips plant1Slips();

} // namespace st
