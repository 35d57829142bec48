/*
 * Sets the day's globals from a single reading of the station clock, so o_date, lcymd and both
 * file names agree even when midnight passes during the call.
 */
#include "common/dbf_file.h"

#include "data/station.h"
#include "engine/clock.h"
#include "engine/dates.h"

namespace st {

void dbf_file(Station &s)
{
    Globals &g = s.g();
    const QDate today = eng::Clock::instance().today();
    const QString lcymd = eng::yymmdd(today);
    g.prt_chk = 1.0;
    g.path_sodbf = QStringLiteral("SODBF\\");
    g.o_date = today;
    g.panno = QStringLiteral("1");
    g.lcymd = lcymd;
    g.lcyjfname = QStringLiteral("YE") + lcymd + QStringLiteral(".DBF");
    g.lcsjfname = QStringLiteral("SO") + lcymd + QStringLiteral(".DBF");
}

} // namespace st
