#pragma once
// The schedule record (예정, server table YEJUNG, alias chul_yejung): its
// 49 columns, the grid order, the remainder rule, the deletion guard and the
// numbering of new schedules.
//
// Every writer of YE or CH sets JAN again through setRemainder() (or, on the
// server, through remainderSql()). A schedule with CH above 0 is never
// deleted. A new schedule's number is the highest CODE of all the work day's
// schedules on the server plus 1, whatever entity filter the view has, and
// the row is inserted in the same step (a unique index on DATE, CODE makes a
// second station that took the same number retry with the next one).
#include "engine/connection.h"
#include "engine/cursor.h"
#include "engine/field.h"
#include "engine/unitofwork.h"

#include <QString>
#include <functional>

namespace eng {
class ViewCursor;
} // namespace eng

namespace st {

// The 49 columns in their insert order (name, type, width, decimals).
const eng::FieldList &scheduleColumns();

// Throws EngineError(ErrFieldNotFound) naming every one of the 49 columns
// that fields lack or hold with another type, width or decimals. what names
// the record set in the message.
void checkScheduleFields(const eng::FieldList &fields, const QString &what);

// Grid order: completion mark, then schedule number (STA_TIME + STR(CODE)):
// open rows first, then waiting "1", then completed "2", each by number.
inline constexpr const char16_t *kScheduleGridOrder = u"STA_TIME + STR(CODE)";
eng::Cursor::KeyFn scheduleGridKey();
void setScheduleGridOrder(eng::Cursor &yejung);

// The product word of a kind (HON): 0 "아스콘", 1 "재생", 2 "폐기물",
// anything else "자재".
QString kindWord(double hon);

// The schedule a grid stands on, as a re-query finds it again: its server
// id (0 for a local record set or a row not yet on the server) and its
// number.
struct ScheduleKey {
    qint64 id = 0;
    int code = 0;
};
// The key of the current row; {0, 0} at EOF.
ScheduleKey currentScheduleKey(const eng::Cursor &yejung);

// Re-queries the schedule view and returns to the schedule that was
// current: the row of its server id while the view shows it (another
// station's schedule with a lower number moves the record numbers), else
// the row of its CODE, else record number recpos, no further than the last
// row. Returns the record number it stands on; 0 when the view shows no row.
int requeryKeepingSchedule(eng::Cursor &yejung, const ScheduleKey &key, int recpos);

// JAN = YE - CH, rounded to the column's two decimals.
double scheduleRemainder(double ye, double ch);
// Sets JAN of the current row from its YE and CH.
void setRemainder(eng::Cursor &yejung);
// Sets YE (or CH) of the current row and JAN with it.
void setPlannedQuantity(eng::Cursor &yejung, double ye);
void setShippedQuantity(eng::Cursor &yejung, double ch);
// The server-side form of the rule for statements that change CH or YE in
// place: JAN = <this>, with ch and ye the values after the statement.
// chExpression is what CH becomes (e.g. "\"ch\" + ?").
QString remainderSql(const QString &chExpression = QStringLiteral("\"ch\""));

using eng::ServerStatement;

// Books one slip's load on the schedule with that id, in place on the
// server (never an absolute value another station could have moved):
// NUGE + 1, CH + load, JAN = YE - CH, F_TIME and F_CARNO the slip's time
// and truck. For the slip issue's unit of work, beside the new slip row:
// it must change exactly that one schedule, or the unit (the slip with it)
// is rolled back. The values go through the schedule's fields: a load CH
// cannot hold, NaN, or a text CP949 cannot hold throw EngineError
// (ErrDataType) before anything is sent; the server refuses a CH or NUGE
// that would outgrow its column (SQLite as PostgreSQL).
ServerStatement bookLoadStatement(qint64 scheduleId, double load, const QString &fTime, const QString &fCarno);

// Deletion guard.
inline const QString kScheduleShippedNoDelete = QStringLiteral("출하량이 있는 것은 삭제 안됩니다.");
bool scheduleDeletable(const eng::Cursor &yejung); // CH of the current row is not above 0
// Deletes the current row of the schedule view on the server, but only
// while the server's CH is not above 0 (a slip another station booked
// since the view was read counts) and the row is otherwise as the view read
// it. Pending changes are sent first. Returns false when the server's CH
// kept it: the row is then re-read and shows the server's CH. Another
// change made there since the read throws EngineError(ErrUpdateConflict),
// the row re-read. The view drops a deleted row from the work day's set at
// once.
bool deleteSchedule(eng::ViewCursor &yejung);

// Numbering.
constexpr int kMaxScheduleCode = 99;
inline const QString kScheduleNumbersFull =
    QStringLiteral("오늘 예정 번호가 99번까지 모두 사용되었습니다.\n더 이상 예정을 등록할 수 없습니다.");

// The highest CODE of all schedules of the work day on the server (0 when
// none), whatever entity filter a view has.
int highestScheduleCode(eng::Connection &c, const QString &workDate);
// The number a new schedule will most likely get (highest + 1), for the
// entry panel's number box; kMaxScheduleCode + 1 means the day is full.
int proposedScheduleCode(eng::Connection &c, const QString &workDate);

struct NewSchedule {
    int code = 0;     // the number the schedule got; 0 when refused
    QString refusal;  // the operator's message when refused
    explicit operator bool() const { return code > 0; }
};

// Creates a schedule of the work day in the schedule view: appends a row,
// lets fill write its fields (fill must not move the record pointer), then
// gives it CODE = the day's highest + 1, DATE = the work day and JAN = YE -
// CH, and inserts it on the server in one transaction together with the
// view's other pending changes. When another station took that number in
// the meantime, the insert is refused by the unique index and repeated with
// the next number. Refused without appending anything when the day's
// highest is already 99. The pointer stays on the new row (which knows its
// id). On an error the new row is dropped (never sent later) and the error
// thrown.
NewSchedule insertNewSchedule(eng::ViewCursor &yejung, const QString &workDate,
                              const std::function<void(eng::Cursor &)> &fill);

} // namespace st
