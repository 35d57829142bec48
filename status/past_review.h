#pragma once
// The past-period review o_vomu without a window: the range its six date
// boxes name, the schedule totals with the shipping rate, the row count of a
// row copy, the slip grid's sort columns, and the two snapshot tables, each
// written once per reading and opened shared under two aliases.
//
//   snapshot             written from          opened as
//   YEDBF\TM_YEJUNG      view 예정기간         TM_YEJUNG (Grid3), IM_YEJUNG (totals)
//   SODBF\TM_SONG        view 송장누계         TM_SONG, IM_SONG (Grid1, sort, row copy)
//
// Both hold every column of their record (scheduleColumns(), slipFields())
// and every row of the range, whatever its status, plant, entity or kind.
#include "engine/field.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace eng {
class Cursor;
class WorkAreas;
} // namespace eng

namespace st {

// The numbers of the six boxes: YY1, MM1, DD1 (first day) and YY2, MM2, DD2
// (last day).
struct ReviewRange {
    double yy1 = 0, mm1 = 0, dd1 = 0, yy2 = 0, mm2 = 0, dd2 = 0;
    bool operator==(const ReviewRange &) const = default;
};
ReviewRange reviewRangeOf(QDate first, QDate last);

struct ReviewDays {
    QDate first, last;
};
// The two days; nullopt when either does not exist (month 13, the 31st of a
// 30-day month, year 0, a part that is no whole number). A first day after
// the last is a range without rows.
std::optional<ReviewDays> reviewDays(const ReviewRange &r);

// Over every visible row of the schedule snapshot: planned (sum of YE),
// shipped (sum of CH) and the remainder planned - shipped.
struct ReviewTotals {
    double planned = 0, shipped = 0, remainder = 0;
};
ReviewTotals reviewTotals(const eng::Cursor &schedules);
// The totals' display format.
inline const QString kReviewTotalPicture = QStringLiteral("99999.99");
// Text5: "  0.0" when nothing is planned, otherwise shipped / planned × 100,
// five wide with one decimal (" 55.5", "105.0").
QString shippingRateText(double planned, double shipped);

// Text1 after a row copy: "총 " + rows in "999,999", trimmed, + " 건".
QString rowCountText(int rows);

// The slip grid's header click orders the rows by the column's field for
// columns 1 to 8 (CONO, CODE, SCODE, SAHO, HCODE, HYUN, TIME, CNO); the
// others keep the order.
constexpr int kSortedSlipColumns = 8;

// The snapshot files (below the program folder) and their aliases.
struct SnapshotSpec {
    QString file;           // "YEDBF\\TM_YEJUNG"
    QStringList aliases;    // the grid's first, then the second name
};
const SnapshotSpec &scheduleSnapshot();
const SnapshotSpec &slipSnapshot();

// Writes rows (every visible row of the cursor, in its order) into a new
// table at path with fields, filled by field name; the table is exclusive
// only while it is written and closed again. Throws EngineError:
// ErrFileInUse while any handle holds the old table (it stays as it was),
// ErrFileAccess when it cannot be written.
void writeSnapshot(const QString &path, const eng::FieldList &fields, const eng::Cursor &rows);

// Closes the areas the aliases are open in (whatever table they hold: the
// oldest slip manager's IM_SONG too).
void closeSnapshot(eng::WorkAreas &areas, const QStringList &aliases);
// Opens the table at path shared, once per alias, each in the next free
// area (beside the station's fixed areas; none of them is closed). Returns
// the first alias's cursor.
eng::Cursor &openSnapshot(eng::WorkAreas &areas, const QString &path, const QStringList &aliases);

} // namespace st
