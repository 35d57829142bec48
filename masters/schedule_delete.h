#pragma once
// The deletion of a schedule as the operator confirms it, for the status
// form's "예정삭제" and the schedule-entry panel's delete: the refusal box of
// a schedule with shipments, the stop-icon question, and the delete through
// deleteSchedule, in which the server's CH decides (a load another station
// booked since the view was read keeps the schedule).
#include <QString>

namespace eng {
class ViewCursor;
}

namespace ui {
class Grid;
}

namespace st {

enum class ScheduleDeleteOutcome { Deleted, Shipped, Declined };

// "예정(" + the number right-aligned in two places + ")을 삭제합니까?", two
// line breaks, "예정 번호를 필히 확인하세요.".
QString scheduleDeleteQuestion(int code);

// Deletes the current row of the schedule view after Yes to the question.
// A schedule whose CH (in the view, or on the server at the delete) is above
// 0 gets the box "출하량이 있는 것은 삭제 안됩니다." and stays; its row then
// shows the server's CH (grid, when given, is repainted first).
ScheduleDeleteOutcome askDeleteSchedule(eng::ViewCursor &yejung, ui::Grid *grid);

} // namespace st
