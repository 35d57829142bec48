#pragma once
// The direct mix entry MIXBROW1/MIXBROW2: an editable browse window over
// the mix designs MDESIGN lets through (the caller restricted it to a
// series), for the day-slip list when a typed mix code is not found.
#include <array>

namespace eng {
class Cursor;
}

namespace st {
class Station;
}

namespace st::batchrec {

// Copies each design's coarse amounts into GOL1-GOL4 (the fields at PP's
// positions g1-g4), then opens the window until Esc. A design added in it
// starts as a copy of the current one. Plant 2 shows code order before and
// after. True when the window closed on a design; false past the last one
// (an empty series): nothing is appended, the caller takes empty values.
bool mixBrowse(Station &st, int plant);

// GOL1-GOL4 of every design the restriction lets through, from the fields
// at positions g (1-based; a position naming no field copies nothing).
void copyCoarseAmounts(eng::Cursor &mdesign, const std::array<int, 4> &g);

} // namespace st::batchrec
