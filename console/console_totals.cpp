/*
 * Adds up one day's tons and trips and turns them into box texts. consoleDayTotals walks the
 * slips, if there are any, and then the schedules through the same row filter, and
 * consoleTotalTexts formats the result. The cursors and globals are only read, and the sums live
 * in the returned struct.
 */
#include "console/console_totals.h"

#include "common/entity_filter.h"
#include "engine/cursor.h"
#include "engine/dates.h"
#include "engine/numbers.h"

namespace st {

// Rounded again because adding two rounded doubles can bring back a binary residue.
double ConsoleTotals::shipped() const
{
    return eng::roundHalfAway(shipped1 + shipped2, 2);
}

// Goes negative when more was shipped than planned: 100 planned against 60.5 and 45.25 shipped
// gives -5.75.
double ConsoleTotals::remainder() const
{
    return eng::roundHalfAway(planned - shipped(), 2);
}

namespace {

// Brings date and text fields to one comparable text. The caller's workDay must be in the form
// eng::dateText gives, or no date row matches.
QString dayOf(const eng::Value &v)
{
    return v.isDate() ? eng::dateText(v.toDate()) : v.toText().trimmed();
}

// Every row not hidden as deleted that is of the work day and passes the
// condition.
template <class F>
void eachRow(const eng::Cursor &c, const Globals &g, const QString &workDay, F &&f)
{
    const int date = c.requireField(u"DATE");
    c.eachRow([&](const eng::Record &rec) {
        if (dayOf(rec.value(date)) == workDay && swhereMatches(g, 2, rec))
            f(rec);
    });
}

void addSlips(ConsoleTotals &t, const eng::Cursor &slips, const Globals &g, const QString &workDay)
{
    const int bno = slips.requireField(u"BNO"), chek = slips.requireField(u"CHEK"), lube = slips.requireField(u"LUBE");
    eachRow(slips, g, workDay, [&](const eng::Record &r) {
        const double status = r.value(chek).toNumber();
        if (status == 1 || status == 5)
            return;
        const QString plant = r.value(bno).toText();
        if (plant == QLatin1String("1")) {
            t.shipped1 += r.value(lube).toNumber();
            ++t.trips1;
        } else if (plant == QLatin1String("2")) {
            t.shipped2 += r.value(lube).toNumber();
            ++t.trips2;
        }
    });
}

} // namespace

ConsoleTotals consoleDayTotals(const eng::Cursor *slips, const eng::Cursor &schedules, const Globals &g,
                               const QString &workDay)
{
    ConsoleTotals t;
    // Without slips the shipped tons and trips stay 0, so the remainder equals the planned tons.
    if (slips)
        addSlips(t, *slips, g, workDay);
    const int ye = schedules.requireField(u"YE");
    eachRow(schedules, g, workDay, [&](const eng::Record &r) { t.planned += r.value(ye).toNumber(); });
    // The columns hold two decimals: sums as they would be written.
    t.shipped1 = eng::roundHalfAway(t.shipped1, 2);
    // Rounding waits until the rows are summed, so no rounding error builds up from row to row.
    t.shipped2 = eng::roundHalfAway(t.shipped2, 2);
    t.planned = eng::roundHalfAway(t.planned, 2);
    return t;
}

QList<QPair<QString, QString>> consoleTotalTexts(const ConsoleTotals &t)
{
    const QString tons = QStringLiteral("9999.99");
    return {
        {QStringLiteral("Text1"), eng::picture(t.planned, tons)},
        {QStringLiteral("Text2"), eng::picture(t.shipped1, tons)},
        {QStringLiteral("Text3"), eng::picture(t.remainder(), tons)},
        {QStringLiteral("Text4"), eng::picture(t.trips(), QStringLiteral("9999"))},
    };
}

} // namespace st
