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

// Moves row from to row to (both 1..12), each with its printed flag: the
// rows between move by one toward from. from == to does nothing.
void moveQueueRow(eng::Cursor &queue, Arr &flags, int from, int to);

// Puts row (the values of a row of a queue of the same layout) with its
// flag into row target (1..kQueueSlots), the rows in the way making room
// by filling a free row (schedule 0) among the slots: the first free row at
// or after target, else the last one above it. Returns false, writing
// nothing, when no slot is free: nothing is pushed beyond the slots.
bool insertQueueRow(eng::Cursor &queue, Arr &flags, int target, const QVector<eng::Value> &row, const eng::Value &flag);

// Sets flag i to (s_prt = 1) for rows 1 to 12, as the console does when it opens.
void loadPrintedFlags(eng::Cursor &queue, Arr &flags);

} // namespace st
