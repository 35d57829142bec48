#pragma once
// What the schedule-entry panel decides and writes without a window: the
// fields it saves, the checks before a save, a new schedule, a change, and
// the quantity check of a public order.
//
// A change writes only the fields whose box the dispatcher changed since the
// schedule was loaded, over the row as the server holds it now: never CH,
// and YE with JAN = YE - CH computed on the server, in one unit of work, so
// a slip another station booked meanwhile keeps its load. A field changed
// both here and elsewhere since the load is a conflict: nothing is written.
#include "data/globals.h"
#include "engine/value.h"
#include "masters/schedule.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace eng {
class Connection;
class Cursor;
class ViewCursor;
} // namespace eng

namespace st {

// Field name and value, in the order the panel writes them.
using ScheduleFields = QList<QPair<QString, eng::Value>>;

// The value of name in fields (an unset Value when missing).
eng::Value fieldValue(const ScheduleFields &fields, const QString &name);

// The save's refusal, or an empty text when it may go on: in order mode
// an empty order number; a product kind other than 0 to 3; a slip company
// other than 0 or 1.
inline const QString kOrderNumberMissing = QStringLiteral("※ 주문 번호 오류 ※ - 현장명을 다시 검색하여 주시기 바랍니다.");
inline const QString kKindOutOfRange = QStringLiteral("종류는 0:아스콘(KS) 1:아스콘(재생) 2:폐기물 3:자재 중에서 입력하세요.");
inline const QString kSlipCompanyOutOfRange = QStringLiteral("송장은 0:자사 1:타사 중에서 입력하세요.");
QString scheduleSaveRefusal(bool orderMode, const QString &orderNo, const QString &hon, const QString &prt);

// A new schedule of the work day with fields (the panel's boxes), SC and
// SILC from the selection and the entity of company_jong; numbered on the
// server over both entities (insertNewSchedule).
NewSchedule saveNewSchedule(eng::ViewCursor &yejung, const Globals &g, const ScheduleFields &fields);

struct ScheduleChange {
    enum class Result { Saved, Gone, Conflict };
    Result result = Result::Saved;
    QStringList written;      // the fields sent (YE, when it changed, with JAN)
    QStringList conflicts;    // fields changed here and on the server since the load
    ScheduleFields now;       // the server's values of the conflicting fields
    int row = -1;             // physical row of the schedule afterwards
};

// Saves the change of the schedule with that id: the view is re-queried
// (what is pending goes first); a schedule it no longer shows is Gone and
// nothing is written. Fields whose typed value equals the loaded one are
// left as the server holds them; a field changed both here and there is a
// Conflict and nothing is written. Otherwise the changed fields are sent
// with the view's optimistic check, YE and JAN by server statements, in one
// unit of work, and the row re-read. The entity of company_jong is stamped
// on the row with the change (법인_replace). A refusal of the server throws
// EngineError (ErrUpdateConflict when the row changed in the instant
// between the re-read and the send).
ScheduleChange saveScheduleChange(eng::ViewCursor &yejung, const Globals &g, qint64 id,
                                  const ScheduleFields &loaded, const ScheduleFields &typed);

// The public-order check: the quantity the order numbered orderNo still
// allows, D18_QTY of that order in k18a (found by its number, wherever the
// view stands) minus the shipped quantity CH of the order's schedules of
// other days than the work day, not below 0. nullopt when orderNo is empty
// or names no order: nothing to check then.
std::optional<double> publicOrderAllowance(const eng::Cursor &k18a, eng::Connection &shipping,
                                           const QString &orderNo, const QString &workDay);

// The question when the planned quantity exceeds what the order allows.
QString publicOrderQuestion(double allowed);

} // namespace st
