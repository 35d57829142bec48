/*
 * Adds up one day's slips and schedules into totals per plant and formats them for display.
 * dayTotals() makes one pass over each cursor through the shared company filter and rounds the
 * sums; the derived figures are computed from those sums on request, and totalBoxTexts() turns
 * them into box texts.
 */
#include "status/day_totals.h"

#include "common/entity_filter.h"
#include "engine/cursor.h"
#include "engine/numbers.h"
#include "status/report_range.h"

#include <cmath>

namespace st {

// The sign and any fraction are dropped before the parity test: "13" gives plant 1, "12.7" becomes
// 12 and gives plant 2. Without abs, "-3" would leave a remainder of -1 and miss the comparison
// with 1.
int slipPlant(const QString &bno)
{
    const double n = std::trunc(std::abs(eng::VAL(bno)));
    return std::fmod(n, 2.0) == 1.0 ? 1 : 2;
}

double DayTotals::shipped() const
{
    return eng::roundHalfAway(shipped1 + shipped2, 2);
}

// Goes negative when more was shipped than planned: 100 planned and 112.5 shipped give -12.5, and
// rate() then gives 112.5.
double DayTotals::remainder() const
{
    return eng::roundHalfAway(planned - shipped(), 2);
}

double DayTotals::rate() const
{
    return planned > 0 ? eng::roundHalfAway(shipped() / planned * 100.0, 2) : 0.0;
}

namespace {

// Every row not hidden as deleted whose entity code the company takes.
template <class F>
void eachRow(const eng::Cursor &c, double companyJong, F &&f)
{
    const int entity = c.requireField(u"법인코드");
    c.eachRow([&](const eng::Record &rec) {
        if (entityMatches(companyJong, rec.value(entity).toText()))
            f(rec);
    });
}

} // namespace

DayTotals dayTotals(const eng::Cursor &slips, const eng::Cursor &schedules, double companyJong)
{
    DayTotals t;
    // A missing field makes requireField fail here, before any row is counted.
    const int bno = slips.requireField(u"BNO"), chek = slips.requireField(u"CHEK"), lube = slips.requireField(u"LUBE");
    eachRow(slips, companyJong, [&](const eng::Record &r) {
        const double status = r.value(chek).toNumber();
        if (!countedTrip(status))
            return;
        const bool plant1 = slipPlant(r.value(bno).toText()) == 1;
        (plant1 ? t.trips1 : t.trips2) += 1;
        // The trip is already counted at this point, so a slip with status 5 adds one trip and no
        // tons.
        if (countedSlip(status))
            (plant1 ? t.shipped1 : t.shipped2) += r.value(lube).toNumber();
    });
    const int ye = schedules.requireField(u"YE");
    eachRow(schedules, companyJong, [&](const eng::Record &r) { t.planned += r.value(ye).toNumber(); });
    // The columns hold two decimals: sums as they would be written.
    t.shipped1 = eng::roundHalfAway(t.shipped1, 2);
    t.shipped2 = eng::roundHalfAway(t.shipped2, 2);
    // Rounding after the loop removes the binary residue of many additions without adding a
    // rounding error per row.
    t.planned = eng::roundHalfAway(t.planned, 2);
    return t;
}

QList<QPair<QString, QString>> totalBoxTexts(const DayTotals &t)
{
    const QString tons = QStringLiteral("9999.99"), count = QStringLiteral("9999");
    auto ton = [&](double v) { return eng::picture(v, tons); };
    auto trips = [&](int n) { return eng::picture(n, count); };
    return {
        {QStringLiteral("Text3"), ton(t.planned)},
        {QStringLiteral("Text4"), ton(t.shipped())},
        {QStringLiteral("Text6"), ton(t.remainder())},
        {QStringLiteral("Text7"), eng::picture(t.rate(), QStringLiteral("999.99"))},
        {QStringLiteral("Text1"), trips(t.trips())},
        {QStringLiteral("Text13"), ton(t.shipped1) + QLatin1Char('T')},
        {QStringLiteral("Text14"), ton(t.shipped2) + QLatin1Char('T')},
        {QStringLiteral("Text21"), ton(t.shipped()) + QLatin1Char('T')},
        {QStringLiteral("Text15"), trips(t.trips1) + QStringLiteral("회")},
        {QStringLiteral("Text16"), trips(t.trips2) + QStringLiteral("회")},
        {QStringLiteral("Text22"), trips(t.trips()) + QStringLiteral("회")},
    };
}

} // namespace st
