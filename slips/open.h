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

// sujung1 ("송장관리"), modal over the console: the older, editable slip
// manager of the day's slips. The maintenance launcher runs it by its form
// name. Returns when it is closed.
void openSujung1(Station &s);

// sujung2 ("송장관리"), a window of its own beside the console: the slips of
// the console's current schedule from the start-up day's day file, with
// corrections carried into the day's slips. The launcher runs it by its
// form name; returns at once.
void openSujung2(Station &s);

} // namespace st
