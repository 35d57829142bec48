#pragma once
// The status form's refresh tick (TmrYejung): what it does, decided without
// a window.
//
// Every tick that runs (work is not 1) reloads the schedule grid (one fetch
// of the schedules), rebuilds the slip list (one fetch of the slips) and
// computes the totals from the rows just fetched, so a slip another screen
// fetched first, a void, a restore, a plant swap or a lower-numbered slip
// never leave stale totals. The truck list is rebuilt when the day's slip
// rows differ from the ones it was last built from: their count, highest
// number, sum of loads or any slip's status, plant or load.
#include <QtGlobal>

namespace eng {
class Cursor;
}

namespace st {

// What of the day's slips the truck list depends on (every row not hidden
// as deleted, whatever filter the view has).
struct SlipSignature {
    int count = 0;
    double highest = 0; // CONO
    double loads = 0;   // sum of LUBE
    quint64 rows = 0;   // every row's number, status, plant and load, in any order
    bool operator==(const SlipSignature &) const = default;
};

SlipSignature slipSignature(const eng::Cursor &slips);

// Whether a tick does anything: not while the station is busy (work 1).
bool tickRuns(double work);
// Whether the truck list is rebuilt after a tick: the slips it fetched
// differ from the ones the list was last built from.
bool truckListStale(const SlipSignature &builtFrom, const SlipSignature &fetched);

} // namespace st
