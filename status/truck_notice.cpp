/*
 * Returns the station's truck connection; firstTruckNotice() is asked only when there is none, and
 * the null still goes back to the caller.
 */
#include "status/truck_notice.h"

#include "data/station.h"
#include "ui/messagebox.h"

namespace st {

eng::Connection *truckServerOrNotice(Station &s)
{
    eng::Connection *c = s.truckServer();
    if (!c && s.firstTruckNotice())
        ui::messagebox(QStringLiteral("차량 대기 서버가 설정되어 있지 않습니다.\r설치 설정(stations.ini)의 truck 항목을 확인하십시오."),
                       ui::MB::OK | ui::MB::Information, QStringLiteral("확인"));
    return c;
}

} // namespace st
