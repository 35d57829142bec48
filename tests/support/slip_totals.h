#pragma once
// The check every slip test runs after a change: each schedule of the day
// holds CH = the sum of LUBE, NUGE = the count over its slips with CHEK not
// 1, and JAN = YE - CH. Returns the schedules that disagree (empty: all agree).
#include "engine/connection.h"

#include <QStringList>

namespace tst {

inline QStringList scheduleTotalsDisagree(eng::Connection &c, const QString &day)
{
    const eng::SqlRows r = c.query(
        QStringLiteral("SELECT y.\"code\", y.\"ch\", y.\"nuge\", y.\"jan\", y.\"ye\", "
                       "(SELECT ROUND(COALESCE(SUM(s.\"lube\"), 0), 2) FROM \"songjang\" s WHERE s.\"date\" = y.\"date\" AND "
                       "s.\"code\" = y.\"code\" AND s.\"chek\" <> 1), "
                       "(SELECT COUNT(*) FROM \"songjang\" s WHERE s.\"date\" = y.\"date\" AND s.\"code\" = y.\"code\" AND "
                       "s.\"chek\" <> 1) FROM \"yejung\" y WHERE y.\"date\" = ?"),
        {day});
    QStringList out;
    for (const auto &row : r.rows) {
        const double ch = row[1].toDouble(), nuge = row[2].toDouble(), jan = row[3].toDouble(), ye = row[4].toDouble(),
                     sum = row[5].toDouble(), count = row[6].toDouble();
        if (qAbs(ch - sum) > 0.001 || nuge != count || qAbs(jan - (ye - ch)) > 0.001)
            out << QStringLiteral("schedule %1: CH %2 (slips %3), NUGE %4 (slips %5), JAN %6 (YE %7)")
                       .arg(row[0].toString())
                       .arg(ch)
                       .arg(sum)
                       .arg(nuge)
                       .arg(count)
                       .arg(jan)
                       .arg(ye);
    }
    return out;
}

} // namespace tst
