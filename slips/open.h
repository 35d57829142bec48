#pragma once
// What the slip subsystem offers the other subsystem folders: the one
// header of slips/ they include.

namespace st {

class Station;

// The day's slip list sujung ("송장관리"), modal under Sujung_name, for the
// console's "전체송장" (hon: the current schedule's product kind, kept and
// not applied) and the status menu's " 송장관리" (no kind). Returns when the
// list is closed.
void openSlipList(Station &s, double hon = 0);

// 송장관리 ("지정사항 입력"), modal: the material texts of HOCHING that the
// text slip prints; the maintenance launcher runs it by its form name.
void openSlipTexts(Station &s);

// car_disp ("차량관리"), modal: the slips of schedule code of the work
// day; code 0 takes the console's iSelectedPlanCode. Opened under
// CDIS_name in the shipping station (a reference of its own in the status
// station). Returns when it is closed, after the schedule was recounted
// and the main form's totals and truck list were brought up to date.
void openCarDisp(Station &s, double code = 0);
// The list of an open car_disp read again (nothing when none is open).
void reloadCarDisp(Station &s);

// hoycar ("회차발행"): the diversion of the current slip of chul_song to
// another schedule of the work day; the maintenance launcher runs it by
// its form name. Returns when it is closed.
void openHoycar(Station &s);

} // namespace st
