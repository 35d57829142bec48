// 대기차량집계: the work day's standby trucks with their trips and water-
// truck runs into TEMP (status/standby_tally.h). The standby view is a
// record set of the program's own and the range views' rows are counted on
// the server: work area 81 and the report screen's S_NUGE stay as they are.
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
        // The runs and slips of 물차누계 and 송장누계 over s_date to e_date,
        // counted where they are.
        eng::DataSources &data = *s.data();
        const eng::ViewDef &runs = data.container().requireView(QStringLiteral("물차누계"));
        const eng::ViewDef &slips = data.container().requireView(QStringLiteral("송장누계"));
        const QDate first = g.s_date.get();
        const QVector<TruckCount> runCounts = countRuns(data.namedConnection(runs.connection), runs.table, first, day);
        const QVector<TruckCount> tripCounts = countTrips(data.namedConnection(slips.connection), slips.table, first, day);
        const eng::FieldList runFields = runs.fields();
        const StandbyTally t = standbyTally(*standby, *master, runFields.at(eng::findField(runFields, u"cno")), runCounts,
                                            tripCounts, day);
        writeSnapshot(s.path(kStandbyTrucksFile), t.trucks->fields(), *t.trucks);
        writeSnapshot(s.path(kStandbyRunsFile), t.runs->fields(), *t.runs);
        writeSnapshot(s.path(kStandbyTripsFile), t.trips->fields(), *t.trips);
        g.no_recno = 1.0;
    });
}

} // namespace st
