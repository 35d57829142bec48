/*
 * Runs the operator's side of a delete: the view's CH is tested first, then the question is asked,
 * then deleteSchedule lets the server decide, and either refusal ends in the same box and outcome.
 */
#include "masters/schedule_delete.h"

#include "engine/numbers.h"
#include "engine/viewcursor.h"
#include "masters/schedule.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

namespace st {

namespace {

void refused()
{
    ui::messagebox(kScheduleShippedNoDelete, ui::MB::OK | ui::MB::Question, QStringLiteral("확인"));
}

} // namespace

QString scheduleDeleteQuestion(int code)
{
    return QStringLiteral("예정(%1)을 삭제합니까?\r\r예정 번호를 필히 확인하세요.").arg(eng::STR(code, 2));
}

ScheduleDeleteOutcome askDeleteSchedule(eng::ViewCursor &yejung, ui::Grid *grid)
{
    if (!scheduleDeletable(yejung)) {
        refused();
        return ScheduleDeleteOutcome::Shipped;
    }
    const int code = int(yejung.value(u"CODE").toNumber());
    if (ui::messagebox(scheduleDeleteQuestion(code), ui::MB::YesNo | ui::MB::Stop, QStringLiteral("예정삭제확인")) != ui::ID::Yes)
        return ScheduleDeleteOutcome::Declined;
    if (!deleteSchedule(yejung)) {
        // deleteSchedule has already re-read the row, so the repaint lets the operator see the new
        // CH behind the box.
        if (grid)
            grid->refresh();
        refused();
        return ScheduleDeleteOutcome::Shipped;
    }
    return ScheduleDeleteOutcome::Deleted;
}

} // namespace st
