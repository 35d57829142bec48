#pragma once
// What the slip subsystem offers the other subsystem folders: the one
// header of slips/ they include.
#include <QtGlobal>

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

// The slip dialog vomu_song ("송장관리(발행)"), modal under lsong_name.
enum class SlipDialogMode { HandMade, Corrected };

// Hand-made issue (임의발행 1, 수정발행 0; the console's "임의발행" and the
// status menu's " 송장발행"): record 1 of song3_prt as the last slip left
// it; nothing is written to a server table. Returns when it is closed.
// SlipDialogMode::Corrected here opens the buffer as it stands in corrected
// mode without a slip to write back: use openCorrectedIssue.
void openSlipDialog(Station &s, SlipDialogMode mode = SlipDialogMode::HandMade);

// Corrected issue of the slip whose server id is slipId: the caller has
// marked it 3 "수정" and copied it into record 1 of song3_prt, as
// del_input(kActCorrected) does (the slip list's F4 then calls this); the
// slip must be a row of chul_song. Print checks the corrected slip, writes the
// fields that differ from the row as chul_song read it and recounts the
// schedules it named before and after in one unit of work, then prints.
// Returns true when the corrected slip was stored (the dialog then closed);
// false after the quit button or Esc (the slip keeps 3 "수정" and its former
// content).
bool openCorrectedIssue(Station &s, qint64 slipId);

} // namespace st
