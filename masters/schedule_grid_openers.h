#pragma once
// The pickers the main forms' schedule grid Grid3 opens, found by the
// column's source field (the grids' final columns come with the console
// and status screens):
//   header double-click (both main forms): customer (SCODE, SAHO) ger,
//     site (HCODE, HYUN) hyun, for maintenance: HEAD 10, LOOK_CODE empty,
//     FORM_chk the main form, isEditing true;
//   Enter on the console: in the customer (site) cell of a schedule whose
//     SCODE (HCODE) is empty, recpos that row and the picker with HEAD 0,
//     LOOK_CODE empty, isEditing false; the grid shows the written row.
// The cell handlers mark the console busy (bInSong1, bInSong2) while they
// run and then run the deferred print steps.
#include "common/main_form_base.h"

#include <memory>

namespace st {

class Station;

// console: the shipping console (its cell keys open pickers too).
std::unique_ptr<ScheduleGridEvents> scheduleGridOpeners(Station &s, MainFormBase &form, bool console);

} // namespace st
