#pragma once
// The recount of a schedule from its slips (Yejung_Apply) and the two small
// programs that save the selected view and call a stored procedure of the
// shipping database (u_yejung, u_songjang).
//
// The recount never computes totals on the station and sends them back: one
// statement on the server sets NUGE, CH and JAN from SONGJANG, in the same
// transaction as the pending slip changes, after it has waited for any
// station that is booking a load on that schedule. A load booked meanwhile
// on another station is therefore never overwritten by a stale sum.
#include "data/globals.h"
#include "engine/connection.h"
#include "engine/field.h"
#include "masters/schedule.h"

#include <QList>

namespace eng {
class ViewCursor;
class WorkAreas;
} // namespace eng

namespace st {

// The statements of the recount of schedule code of the work day, in
// order: the first takes the schedule row's lock (waiting for a booking in
// progress elsewhere), the second sets NUGE = count, CH = sum of LUBE and
// JAN = YE - CH over the day's slips of that number whose CHEK is not 1
// (both corporate entities). Each statement sees what was committed before
// it started, so run them as separate statements of one transaction.
QList<ServerStatement> recountStatements(int code, const QString &workDate);
// The same for the schedule that the slip with this id names (its DATE and
// CODE) when the statements run: a slip another station moved to another
// schedule meanwhile recounts that one. Nothing for a slip that is gone.
QList<ServerStatement> recountStatementsOfSlip(qint64 slipId);

// The fields of Last_song: 회전수 (count) and 누계출하량 (sum).
eng::FieldList lastSongFields();

// Yejung_Apply(code): the pending changes of chul_song and chul_yejung and
// the recount go to the server in one transaction; then chul_song is
// re-queried, Last_song (count and sum of the counted slips) is open in its
// own work area, and work area chul_yejung is selected with the schedule,
// when the view shows it, as its current row, re-read from the server. A
// number without a schedule of the work day changes nothing. Both areas
// must hold views of one connection (EngineError otherwise).
void Yejung_Apply(int code, eng::WorkAreas &areas, const Globals &g);

// u_yejung: sends the pending changes of the selected view (changed columns
// only; a change refused because another station changed the same columns
// throws EngineError(ErrUpdateConflict) and calls nothing), then calls
// {CALL update_yejung (?yydate,?ccode)} on the shipping connection. A failed
// call is logged and otherwise ignored; nothing uses its result or effect.
void u_yejung(eng::WorkAreas &areas, eng::Connection &shipping, const Globals &g);

// u_songjang: sends the pending change of the selected view's current row
// (refused as above), then calls {CALL update_songjang
// (?yydate,?ccode,?ccono,?j_cno)}; j_cno is the truck number (no station
// keeps it as a global, and no module calls this program).
void u_songjang(eng::WorkAreas &areas, eng::Connection &shipping, const Globals &g, const QString &j_cno);

} // namespace st
