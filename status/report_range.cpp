/*
 * Holds the rules for which slips count and sums their loads over a month and a range in one pass.
 * rangeFigures leans on the small helpers: countedSlip filters, monthStart sets the month's lower
 * bound and customerClass picks the bucket. The remaining text functions format dates for display.
 */
#include "status/report_range.h"

#include "engine/cursor.h"
#include "engine/dates.h"
#include "engine/numbers.h"

namespace st {

bool countedSlip(double chek)
{
    return chek != 1 && chek != 5;
}

bool countedTrip(double chek)
{
    return chek != 1;
}

QString customerClass(const QString &scode)
{
    return scode.trimmed().left(1);
}

QDate monthStart(QDate start)
{
    return start.isValid() ? QDate(start.year(), start.month(), 1) : QDate();
}

RangeFigures rangeFigures(const eng::Cursor &slips, QDate start, QDate end)
{
    RangeFigures f;
    const int dateF = slips.requireField(u"date");
    const int scodeF = slips.requireField(u"scode");
    const int lubeF = slips.requireField(u"lube");
    const int chekF = slips.requireField(u"chek");
    const QDate first = monthStart(start);
    const bool hideDeleted = eng::Cursor::deletedHidden();
    for (int r = 0; r < slips.recordCount(); ++r) {
        if (hideDeleted && slips.rowDeleted(r))
            continue;
        const eng::Record rec(slips, r);
        if (!countedSlip(rec.value(chekF).toNumber()))
            continue;
        const QDate d = rec.value(dateF).toDate();
        if (!d.isValid() || d > end)
            continue;
        const double lube = rec.value(lubeF).toNumber();
        const QString cls = customerClass(rec.value(scodeF).toText());
        // The month splits in two: any class but 2, a blank code included, goes to TMG1. With a
        // start of 2024.03.10, a slip of 2024.03.05 counts here but not in the range.
        if (d >= first)
            (cls == u"2" ? f.TMG2 : f.TMG1) += lube;
        if (d >= start) {
            f.LUBE_TOTAL += lube;
            // Classes other than 2 and 3 reach only LUBE_TOTAL.
            if (cls == u"2")
                f.GA_TOTAL += lube;
            else if (cls == u"3")
                f.PO_TOTAL += lube;
        }
    }
    // Sums of two-decimal loads: the figures as the server's SUM gives them.
    for (double *v : {&f.TMG1, &f.TMG2, &f.LUBE_TOTAL, &f.GA_TOTAL, &f.PO_TOTAL})
        *v = eng::roundHalfAway(*v, 2);
    return f;
}

QString weekdaySyllable(QDate d)
{
    return eng::weekdayName(d).left(1);
}

QString monthLine(QDate start, QDate end)
{
    // 2024.03.10 keeps its first eight characters, 2024.03., and gains 01.
    return QStringLiteral("월계: ") + eng::dateText(start).left(8) + QStringLiteral("01 부터 ") + eng::dateText(end)
           + QStringLiteral("까지");
}

} // namespace st
