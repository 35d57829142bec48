/*
 * Both plants share one removal routine that takes their position and flag array, and the plant-1
 * call redraws the console just when a row was removed.
 */
#include "console/queue_actions.h"

#include "console/production_queue.h"
#include "engine/work_areas.h"

namespace st {

namespace {

bool removeFrom(int area, int pos, Global<Arr> &flags, eng::WorkAreas &areas)
{
    // Tested before the select, so a call without a position leaves the current work area alone.
    if (pos == 0)
        return false;
    areas.select(area);
    removeQueueRow(areas.area(area), flags.ref(), pos);
    return true;
}

} // namespace

void up_data(Globals &g, eng::WorkAreas &areas, const std::function<void()> &refreshConsole)
{
    if (removeFrom(1, int(g.ip_pos()), g.sj1_prt, areas) && refreshConsole)
        refreshConsole();
}

void up2_data(Globals &g, eng::WorkAreas &areas)
{
    removeFrom(2, int(g.ip_pos2()), g.sj2_prt, areas);
}

} // namespace st
