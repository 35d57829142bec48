/*
 * Turns the day's slips into one truck's listing and figures. One shared test picks the truck's
 * slips: a first pass adds up their load, then a selection copies the listed ones into a sorted
 * table, and the trips are counted from that table. So the total also covers slips the list leaves
 * out, while the count cannot.
 */
#include "status/truck_trips.h"

#include "engine/group_by.h"
#include "engine/numbers.h"
#include "engine/value.h"
#include "status/report_range.h"
#include "status/summary_terms.h"

namespace st {

TruckTrips truckTrips(const eng::Cursor &slips, QDate day, const QString &cno)
{
    const int date = slips.requireField(u"DATE"), chek = slips.requireField(u"CHEK"), word = slips.requireField(u"CHEK_CONT"),
              truck = slips.requireField(u"CNO"), lube = slips.requireField(u"LUBE");
    // Trailing blanks are cut on both sides, so a number padded to its field width still matches;
    // leading blanks count.
    const QString number = eng::trimRight(cno);
    // CAR_거래처별송장1, of this truck: the slips of the day but 1 and 5.
    auto ofTruck = [=](const eng::Record &r) {
        return countedSlip(r.value(chek).toNumber()) && r.value(date).toDate() == day
               && eng::trimRight(r.value(truck).toText()) == number;
    };
    TruckTrips t;
    for (int r = 0; r < slips.recordCount(); ++r) {
        // The loop runs over record positions, so it has to pass over deleted rows itself while
        // they are hidden.
        if (eng::Cursor::deletedHidden() && slips.rowDeleted(r))
            continue;
        const eng::Record rec(slips, r);
        if (ofTruck(rec))
            t.total += rec.value(lube).toNumber();
    }
    t.total = eng::roundHalfAway(t.total, 2);

    std::vector<eng::GroupColumn> cols;
    for (const char *f : {"SAHO", "HYUN", "BHAP", "TIME", "LUBE", "BNO", "CHEK_CONT"})
        cols.push_back(oneOf(slips, QString::fromUtf8(f)));
    // By time; equal times keep the order by customer and site.
    t.rows = eng::selectRows(QStringLiteral("CAR_myResult1"), slips, cols,
                             [=](const eng::Record &r) { return ofTruck(r) && r.value(word).toText().trimmed() != u"삭제"; },
                             {{QStringLiteral("TIME")}, {QStringLiteral("SAHO")}, {QStringLiteral("HYUN")}});
    const int rowLube = t.rows->requireField(u"LUBE"), rowWord = t.rows->requireField(u"CHEK_CONT");
    for (int r = 0; r < t.rows->recordCount(); ++r) {
        const QString w = t.rows->valueAt(r, rowWord).toText().trimmed();
        // Loads 12.5, 0 and 10 with the last one "회차" give 1 trip, though the total is 22.5.
        if (t.rows->valueAt(r, rowLube).toNumber() > 0 && w != u"회차")
            ++t.trips;
    }
    return t;
}

QString truckCaption(const QString &cno, const QString &name)
{
    return cno + QStringLiteral("호(") + name + u')';
}

QString tripCountText(int trips)
{
    return QStringLiteral("총 %1 회").arg(trips);
}

} // namespace st
