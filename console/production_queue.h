#pragma once
// The production queue of a plant (ch_ip1, ch_ip2): twelve rows, rows 1 to
// 10 usable order slots, record number = slot. A row leaves the queue by the
// removal shift, which pulls the rows below it up together with their
// printed flags (sj1_prt, sj2_prt).
#include "data/global.h"
#include "data/local_layouts.h"

namespace eng {
class Cursor;
}

namespace st {

// Removes row pos (1..12) and shifts the rows below it and their flags up
// by one. Row 12 is then written blank and its flag cleared, so nothing that
// once stood in rows 11 and 12 can come back as a phantom order. pos 0 does
// nothing. The pointer ends on row pos. flags has at least 12 elements
// (element i-1 for row i).
void removeQueueRow(eng::Cursor &queue, Arr &flags, int pos);

// The first row in record order whose schedule number is 0 (free), or 0 when
// there is none; registration refuses any row beyond kQueueSlots.
int firstFreeRow(eng::Cursor &queue);

// Sets flag i to (s_prt = 1) for rows 1 to 12, as the console does when it opens.
void loadPrintedFlags(eng::Cursor &queue, Arr &flags);

} // namespace st
