#pragma once
// The console's start state, set on the station's globals: what its Load
// sets before the form's controls exist, and what the form's own start
// sets after them. The globals the console declares (lcymd, lcsefname,
// car_RECNO, ger_recno, hyu_recno, b_recno, _lastkey_chk, TEMP, RETVAL,
// iSelectedPlanCode, EXE_CNT, HOGI, MMSX_org, HHON, super2_name, da) do not
// exist in the shipping station before it: these two create them.
#include "data/globals.h"

#include <QDate>

namespace st {

// Load: plant 1 addressed, both panel links off, slip printing on, every
// slip-dialog mode 0, the picker hand-over at rest, the pickers' remembered
// rows 1, form_name the console, lcymd = today as yymmdd (kept for the run)
// and the communication log lcsefname "SEDBF\SE" + lcymd + ".TXT".
void consoleLoad(Globals &g, ui::Form *console, QDate today);

// The form's own start: iSelectedPlanCode 0, PRT_CHK 1, EXE_CNT 1, HOGI and
// MMSX_org "1", HHON 1, form_name the console, _lastkey_chk false; the
// status station's form references super2_name and da created unset.
void consoleStartGlobals(Globals &g, ui::Form *console);

} // namespace st
