#pragma once
// What the status subsystem offers the other subsystem folders: the one
// header of status/ they include.
namespace st {

class Station;

// The report screen rview ("일보인쇄"), modal under Rview_name, for the
// status menu's " 일보출력", the review's "일보 인쇄" and the console's
// "일보인쇄". Returns when the screen is closed; the main form is enabled
// again and the station's company and product selectors are as before.
void openReportScreen(Station &s);

} // namespace st
