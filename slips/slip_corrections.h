#pragma once
// The corrections of the older slip managers (sujung1 over the day's slip
// view, sujung2 over its copy of the day file): what a typed cell writes on
// a slip, the cumulative loads of the schedule's later slips, the
// renumbering after a void, and the one unit of work that sends a
// corrected slip with the recount of every schedule it named.
//
// A schedule's own figures (CH, NUGE, JAN) are never written from here:
// the recount on the server sets them from the slips in the same
// transaction. Trip order is NUGE1, then TIME, then CONO, over the counted
// slips (CHEK not 1) of the schedule, whatever order a grid shows.
#include "engine/cursor.h"
#include "engine/value.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <vector>

namespace eng {
class ViewCursor;
}

namespace st {

class Station;

inline const QString kCorrectedWord = QStringLiteral("수정");

// The counted slips of schedule code in trip order: physical rows of every
// row not hidden as deleted, the cursor's filter and order left aside.
std::vector<int> tripOrder(const eng::Cursor &slips, double code);

// From the counted slip at row (its NUGE2 as it now stands), each later
// counted slip of its schedule in trip order gets NUGE2 = the one before +
// its own LUBE. Nothing for a void slip. Returns the rows changed. The
// cursor's pointer ends where it was.
QList<int> cascadeCumulative(eng::Cursor &slips, int row);

// After the void of the slip at row: from the counted slip before it in
// trip order (none: the first counted slip starts again at trip 1 with its
// own load), each later counted slip gets NUGE1 = the one before + 1 and
// NUGE2 = the one before + its own LUBE. Returns the rows changed.
QList<int> renumberAfterVoid(eng::Cursor &slips, int voided);

// What a typed value writes on the slip of record r.
struct SlipCellChange {
    QList<QPair<QString, eng::Value>> writes;
    bool cascade = false; // NUGE2 changed: the later counted slips follow
};
// LUBE: nothing when unchanged; from an old load of 0 the load alone;
// else LUBE, NUGE2 - old + new, the mark and the cascade. NUGE2: the value
// and the cascade. TIME: the time and the mark (also when unchanged). Any
// other field: the value alone. The mark is CHEK 3 "수정", except on a void
// slip (CHEK 1), which stays void: a correction never makes it count again.
// addedBase (sujung2's slip just added, CH_NUGE): LUBE gives NUGE2 = base +
// load, the mark and the cascade.
SlipCellChange slipCellChange(const eng::Record &r, const QString &field, const eng::Value &typed,
                              std::optional<double> addedBase = std::nullopt);
// The truck correction: CNO and NAME, and the mark when the number differs.
SlipCellChange truckChange(const eng::Record &r, const QString &cno, const QString &name);

// Writes a change on the slip at row (the pointer moved there) and, when it
// asks for it, the cascade. For a local listing; the view goes through
// storeSlipChange.
QList<int> applySlipChange(eng::Cursor &slips, int row, const SlipCellChange &c);

struct SlipStoreOutcome {
    bool stored = false;
    QString refusal;        // why nothing was written (shown by the caller)
    QList<int> schedules;   // the schedule numbers the slip named before and after
};

// Sends a change of the slip at row of the day's slip view with the recount
// of every schedule it named before and after, in one unit of work. Refused
// without a write: a CODE that names no schedule of the work day, a CONO
// another slip of the day of the same kind and entity holds. A failure of
// the unit of work drops the view's changes (nothing half-written stays on
// the station) and is thrown; a refused update has the rows re-read.
SlipStoreOutcome storeSlipChange(Station &s, eng::ViewCursor &song, int row, const SlipCellChange &c);

// The recount of each schedule number of the work day, in one unit of work
// on the view's connection; then their rows of chul_yejung are re-read.
void recountSchedules(Station &s, eng::ViewCursor &song, const QList<int> &codes);

} // namespace st
