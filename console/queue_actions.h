#pragma once
// up_data / up2_data: remove the queue row the console points at (ip_pos in
// ch_ip1, work area 1; ip_pos2 in ch_ip2, work area 2) with its printed flag,
// the rows below moving up (console/production_queue.h).
#include "data/globals.h"

#include <functional>

namespace eng {
class WorkAreas;
}

namespace st {

// Does nothing while ip_pos is 0 (or unset). Otherwise selects work area 1,
// removes row ip_pos, shifts sj1_prt, leaves the pointer on row ip_pos and
// calls refreshConsole (the console form redisplays its plant-1 queue list).
void up_data(Globals &g, eng::WorkAreas &areas, const std::function<void()> &refreshConsole);

// The same for plant 2: ip_pos2, work area 2, sj2_prt; no form refresh.
void up2_data(Globals &g, eng::WorkAreas &areas);

} // namespace st
