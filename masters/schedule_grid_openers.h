#pragma once
// The pickers the main forms' schedule grid Grid3 opens, found by the
// column's source field (the grids' final columns come with the console
// and status screens):
//   header double-click (both main forms): customer (SCODE, SAHO) ger,
//     site (HCODE, HYUN) hyun, mix (BCODE, BHAP) bhap, aggregate (GNO, GOL)
//     gol and binder (SNO, SIMEN) siment, for maintenance: HEAD 10,
//     LOOK_CODE empty (on the console the aggregate and binder cell),
//     FORM_chk the main form, isEditing true;
//   Enter on the console: in the customer (site) cell of a schedule whose
//     SCODE (HCODE) is empty, recpos that row and the picker with HEAD 0,
//     LOOK_CODE empty, isEditing false; the grid shows the written row.
//     With no slip-edit flag set, in the mix, aggregate or binder cell of a
//     schedule with CH above 0 the refusal "출하량이 있는 것은 변경이
//     안됩니다."; else the mix picker with the row's mix code as its name
//     fragment (HEAD 0, pick mode; the schedule row is not written), and
//     the aggregate (binder) picker only while GNO (SNO) is empty, with
//     LOOK_CODE the cell;
//   double-click on the console (not while work is 1 or a slip is edited):
//     in the aggregate or binder cell, the picker with HEAD 0 and LOOK_CODE
//     the row's GNO (SNO).
// The cell handlers mark the console busy (bInSong1, bInSong2) while they
// run and then run the deferred print steps.
#include "common/main_form_base.h"

#include <memory>

namespace st {

class Station;

// console: the shipping console (its cell keys open pickers too).
std::unique_ptr<ScheduleGridEvents> scheduleGridOpeners(Station &s, MainFormBase &form, bool console);

} // namespace st
