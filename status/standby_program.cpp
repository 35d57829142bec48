// 대기차량집계: the work day's standby trucks with their trips and water-
// truck runs into TEMP (status/standby_tally.h). The standby view and the
// two range views are record sets of the program's own: work area 81 and
// the report screen's S_NUGE stay as they are.
#include "data/station.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/viewcursor.h"
#include "status/open.h"
#include "status/past_review.h"
#include "status/standby_tally.h"
#include "status/truck_notice.h"
#include "status/truck_standby.h"
#include "ui/guard.h"

namespace st {

void runStandbyTally(Station &s)
{
    ui::guarded(QStringLiteral("대기차량집계"), [&] {
        if (!truckServerOrNotice(s))
            return;
        Globals &g = s.g();
        eng::Cursor *master = s.areas().find(QStringLiteral("im_car"));
        if (!master)
            throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("차량 자료(im_car)가 열려 있지 않습니다"),
                                   QStringLiteral("SELECT im_car"));
        const std::unique_ptr<eng::ViewCursor> standby = s.openView(kStandbyView);
        standby->setName(QStringLiteral("a_tcarwork"));
        const QDate day = eng::parseDateText(g.yydate.get());
        g.s_date = QDate(day.year(), 1, 1);
        g.e_date = day;
        const std::unique_ptr<eng::ViewCursor> runs = s.openView(QStringLiteral("물차누계"));
        runs->setName(QStringLiteral("w_nuge"));
        const std::unique_ptr<eng::ViewCursor> slips = s.openView(QStringLiteral("송장누계"));
        slips->setName(QStringLiteral("s_nuge"));
        const StandbyTally t = standbyTally(*standby, *master, *runs, *slips, day);
        writeSnapshot(s.path(kStandbyTrucksFile), t.trucks->fields(), *t.trucks);
        writeSnapshot(s.path(kStandbyRunsFile), t.runs->fields(), *t.runs);
        writeSnapshot(s.path(kStandbyTripsFile), t.trips->fields(), *t.trips);
        g.no_recno = 1.0;
    });
}

} // namespace st
