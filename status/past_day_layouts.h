#pragma once
// The packed layouts that the past-day review and its components hand to
// grid_ini (status/grid_layout.h): written down here as tables of columns
// and packed once.
#include "status/grid_layout.h"

namespace st {

// The schedule grid grid3 over o_yejung (15 columns, font 12). With
// company 0 the "차량현황" column is 128 pixels wide, else 110.
GridLayoutLists scheduleGridLayout(double company);
// The slip list Grid1 over IM_SONG1 (20 columns), also the default slip
// layout of the component _grid_ini.
GridLayoutLists slipListLayout();
// The slip list in the view mode "차량현황" (6 columns, font 12).
GridLayoutLists truckModeLayout();
// The slip list after a right-click on a truck code of the summary panel
// (9 columns).
GridLayoutLists truckDayLayout();

} // namespace st
