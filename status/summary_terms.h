#pragma once
// The terms the report summaries share (status/report_summaries.h and
// status/truck_summaries.h): what a summary is given, a counted slip, in
// range, the entity-and-product condition, and the result fields of sums.
#include "engine/cursor.h"
#include "engine/group_by.h"

#include <QDate>
#include <QString>

namespace st {

struct SummaryInput {
    const eng::Cursor *slips = nullptr;     // S_NUGE: the month's slips
    const eng::Cursor *schedules = nullptr; // Y_NUGE: the range's schedules
    const eng::Cursor *runs = nullptr;      // Wv_Nuge: the month's water-truck runs
    double company_jong = 1;
    double jepum_jong = 1;
    QDate start; // start_date1
    QDate end;   // end_date1
    // 검색차번호 as it stands: the truck of the ledger (summary 9).
    QString truck = QStringLiteral(" ");
};

// Result fields of sums: a month of loads needs more digits than one.
inline const eng::FieldDef kSumTons{QStringLiteral("출하량"), 'N', 10, 2};
inline const eng::FieldDef kSumTrips{QStringLiteral("차대수"), 'N', 6, 0};
inline const eng::FieldDef kSumRuns{QStringLiteral("물차수"), 'N', 6, 0};
// The slip number the water-truck rows carry.
constexpr double kRunSlipNumber = 9999;

// A valid date from start to end, both included.
bool inRange(const QDate &d, QDate start, QDate end);
inline bool inRange(const QDate &d, const SummaryInput &in) { return inRange(d, in.start, in.end); }

// A return trip: status 1 with the word "회차"; status 1 with another word is
// a deletion (a void).
bool returnTrip(double chek, const QString &word);

// The view behind a summary; throws ErrAliasNotFound (naming what) when it
// is not open.
const eng::Cursor &requireView(const eng::Cursor *c, const char *what);

// Rows of slips or schedules (fields 법인코드, hon) that meet the
// entity-and-product condition of the selectors.
eng::Cursor::Predicate entityProduct(const eng::Cursor &rows, const SummaryInput &in);
// Counted slips in range; with entity, also meeting the condition.
eng::Cursor::Predicate countedInRange(const eng::Cursor &slips, const SummaryInput &in, bool entity = true);

// Columns over a source field under its (lower-case) name, a sum into a
// result field, a constant.
inline eng::GroupColumn keyOf(const eng::Cursor &c, const QString &field) { return eng::groupKey(c, field, field); }
inline eng::GroupColumn oneOf(const eng::Cursor &c, const QString &field, const QString &as = {})
{
    return eng::groupOne(c, field, as.isEmpty() ? field : as);
}
eng::GroupColumn constantColumn(const eng::FieldDef &f, const eng::Value &v);
// The sum of the number valueField over the rows that pass when.
eng::GroupColumn sumWhen(const eng::Cursor &c, const QString &valueField, const eng::FieldDef &as, eng::Cursor::Predicate when);

} // namespace st
