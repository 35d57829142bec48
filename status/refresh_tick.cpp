/*
 * Decides whether a refresh tick runs and whether the truck list must be rebuilt, by reducing the
 * slip rows to a small signature and comparing it with the earlier one.
 */
#include "status/refresh_tick.h"

#include "engine/cursor.h"
#include "engine/numbers.h"

#include <QHashFunctions>

namespace st {

SlipSignature slipSignature(const eng::Cursor &slips)
{
    SlipSignature s;
    const int cono = slips.requireField(u"CONO"), chek = slips.requireField(u"CHEK"), lube = slips.requireField(u"LUBE"),
              bno = slips.requireField(u"BNO");
    const bool hideDeleted = eng::Cursor::deletedHidden();
    for (int r = 0; r < slips.recordCount(); ++r) {
        if (hideDeleted && slips.rowDeleted(r))
            continue;
        const eng::Record rec(slips, r);
        const double number = rec.value(cono).toNumber(), load = rec.value(lube).toNumber();
        ++s.count;
        s.highest = qMax(s.highest, number);
        s.loads += load;
        // A sum of per-row hashes: the same rows in another order give the same.
        const size_t h = qHashMulti(0x5eed, qint64(number), qint64(rec.value(chek).toNumber()), rec.value(bno).toText(),
                                    qRound64(load * 100));
        // Adding, unlike xor, keeps two identical rows from cancelling out.
        s.rows += quint64(h) * 0x9E3779B97F4A7C15ull + (quint64(h) >> 17);
    }
    // Float sums can differ with row order; rounding lets the exact == treat such totals as equal.
    s.loads = eng::roundHalfAway(s.loads, 2);
    return s;
}

bool tickRuns(double work)
{
    return work != 1;
}

bool truckListStale(const SlipSignature &builtFrom, const SlipSignature &fetched)
{
    // False only when count, highest, loads and rows all match.
    return !(builtFrom == fetched);
}

} // namespace st
