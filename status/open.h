#pragma once
// What the status subsystem offers the other subsystem folders: the one
// header of status/ they include.
#include "common/standby_update.h" // StandbyUpdate, offered to the other folders from here too

#include <QPoint>
#include <QString>

namespace ui {
class Form;
}

namespace st {

class MainForm;
class Station;
class TruckList;

// The truck list car_review1 on a main form, its top left corner at at;
// the form owns it and refreshes it (grid2().init()) once it is placed.
TruckList *placeTruckList(Station &s, MainForm &host, const QPoint &at);

// CAR_VIEW ("차량별운행현황"), modal: the trucks of the slip view chul_song
// with their trips and loads. Returns when it is closed.
void openCarView(Station &s);

// The report screen rview ("일보인쇄"), modal under Rview_name, for the
// status menu's " 일보출력", the review's "일보 인쇄" and the console's
// "일보인쇄". Returns when the screen is closed; the main form is enabled
// again and the station's company and product selectors are as before.
void openReportScreen(Station &s);

// The past-period review o_vomu ("송장관리"), modeless under OVOMU_name over
// the main window, on the day in da; for the status form's "지난일자
// 출하확인 " and its menu's " 자료보기". Returns the review (its release
// says it closed); an open review comes to the front instead.
ui::Form *openPastReview(Station &s);

// car_disp1 ("차량관리"), modal: the work day's trips of the truck on the
// current row of the truck list's table (alias c_차량일운행, its cno and
// name), for the truck list's Text18 and its right-click on Grid2. Opened
// under CDIS_name in the shipping station (a reference of its own in the
// status station, which has no such global). Returns when it is closed;
// the main form is enabled again. Throws ErrAliasNotFound when the truck
// list's table is not open.
void openTruckTrips(Station &s);
// The same for a truck number and driver name as the list holds them.
void openTruckTrips(Station &s, const QString &cno, const QString &name);

// o_chul ("물차 확인 및 입력"): the day's water trucks, under O_chul, as a
// window of its own that stays on top and is usable beside the modal form
// that opened it (the slip list's key M) and after that form closed. Returns
// at once; an open list comes to the front instead.
ui::Form *openWaterTruckList(Station &s);

// wator ("물차 현황"), modal: the day's water-truck runs re-read from the
// server, for the maintenance launcher. Returns when it is closed.
void openWaterRuns(Station &s);
// The past-day review o_chul1 ("지난 출하"), a modeless window of its own
// under Ochul1_name (shipping station) with the main form disabled; for the
// launcher's "o_chul1". Returns the review; an open one comes to the front.
ui::Form *openPastDayReview(Station &s);

// 배차현황 ("레미콘 배차현황"), modeless inside the main window with the main
// form disabled, over the shipping station's day files on the shared drive;
// for the launcher's "배차현황". Returns the screen.
ui::Form *openDispatchStatus(Station &s);

// 대기차량집계: the work day's standby trucks of the truck server with their
// trips and water-truck runs of the day, month and year, written into
// TEMP\B_TCarWork, TEMP\Y_차량물차 and TEMP\c_TCarWork; sets s_date and
// e_date (1 January to the work day) and no_recno. Without a truck server
// in the settings it says so once and does nothing. Errors go to Err_chk.
void runStandbyTally(Station &s);

} // namespace st
