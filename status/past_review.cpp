/*
 * Checks the review's date range, computes its totals and texts, and keeps its two snapshot
 * tables. A new reading has to run closeSnapshot, writeSnapshot and openSnapshot in that order,
 * because writing needs the table exclusively while opening leaves it in use once per alias. The
 * range, totals and text functions keep no state and can be called at any time.
 */
#include "status/past_review.h"

#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "engine/work_areas.h"

#include <cmath>

namespace st {

ReviewRange reviewRangeOf(QDate first, QDate last)
{
    return {double(first.year()), double(first.month()), double(first.day()),
            double(last.year()),  double(last.month()),  double(last.day())};
}

namespace {

std::optional<QDate> dayOf(double y, double m, double d)
{
    // Tested while still doubles, because converting a NaN or a huge number to int is undefined;
    // 2.5 and 0 stop here as well.
    for (double part : {y, m, d})
        if (!std::isfinite(part) || part != std::floor(part) || part < 1 || part > 9999)
            return std::nullopt;
    const QDate day{int(y), int(m), int(d)};
    // The limit of 9999 above is the same for all three parts, so month 13 or day 32 gets this far
    // and is refused by QDate.
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace

std::optional<ReviewDays> reviewDays(const ReviewRange &r)
{
    const std::optional<QDate> first = dayOf(r.yy1, r.mm1, r.dd1), last = dayOf(r.yy2, r.mm2, r.dd2);
    if (!first || !last)
        return std::nullopt;
    return ReviewDays{*first, *last};
}

ReviewTotals reviewTotals(const eng::Cursor &schedules)
{
    ReviewTotals t;
    const int ye = schedules.requireField(u"YE"), ch = schedules.requireField(u"CH");
    for (int row : schedules.visibleRows()) {
        t.planned += schedules.valueAt(row, ye).toNumber();
        t.shipped += schedules.valueAt(row, ch).toNumber();
    }
    // Sums of two-decimal quantities, as the server's SUM gives them.
    t.planned = eng::roundHalfAway(t.planned, 2);
    t.shipped = eng::roundHalfAway(t.shipped, 2);
    // Falls below zero when more was shipped than planned: 100 and 105 give -5.
    t.remainder = eng::roundHalfAway(t.planned - t.shipped, 2);
    return t;
}

QString shippingRateText(double planned, double shipped)
{
    // Avoids the division by zero, with a text as wide as the one STR gives below.
    if (planned == 0)
        return QStringLiteral("  0.0");
    return eng::STR(shipped / planned * 100, 5, 1);
}

QString rowCountText(int rows)
{
    // 1234 rows give "총 1,234 건"; the trimming drops the blanks that fill up the picture for
    // smaller numbers.
    return QStringLiteral("총 ") + eng::picture(rows, QStringLiteral("999,999")).trimmed() + QStringLiteral(" 건");
}

const SnapshotSpec &scheduleSnapshot()
{
    static const SnapshotSpec s{QStringLiteral("YEDBF\\TM_YEJUNG"), {QStringLiteral("TM_YEJUNG"), QStringLiteral("IM_YEJUNG")}};
    return s;
}

const SnapshotSpec &slipSnapshot()
{
    // IM_SONG stands first because openSnapshot returns the cursor of the first alias, and this is
    // the one the slip grid shows.
    static const SnapshotSpec s{QStringLiteral("SODBF\\TM_SONG"), {QStringLiteral("IM_SONG"), QStringLiteral("TM_SONG")}};
    return s;
}

void writeSnapshot(const QString &path, const eng::FieldList &fields, const eng::Cursor &rows)
{
    const QString file = eng::LocalTable::create(path, fields);
    eng::LocalTable t(file, eng::LocalTable::Mode::Exclusive);
    t.appendFrom(rows);
    t.close();
}

void closeSnapshot(eng::WorkAreas &areas, const QStringList &aliases)
{
    for (const QString &alias : aliases)
        areas.close(alias);
}

// aliases must not be empty, since first() needs an entry.
eng::Cursor &openSnapshot(eng::WorkAreas &areas, const QString &path, const QStringList &aliases)
{
    for (const QString &alias : aliases)
        areas.useTable(0, path, alias);
    return areas.area(aliases.first());
}

} // namespace st
