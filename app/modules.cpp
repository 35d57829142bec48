/*
 * Ties form and program names to functions that take a Station, so that a module can be started by
 * name alone. Registering runs none of them: each entry holds a lambda that receives the station
 * when it is launched. The fixed entries are followed by one entry for each element of
 * insertPrograms().
 */
#include "app/modules.h"

#include "common/drive_connect.h"
#include "common/layout_copy.h"
#include "common/make_sql.h"
#include "common/modules.h"
#include "common/server_insert.h"
#include "data/station.h"
#include "slips/open.h"
#include "status/open.h"

namespace st {

// In the insert-program loop the lambda holds its own copy of the name, so the entry does not
// depend on the list staying alive. The area is asked for inside the lambda and is therefore the
// one selected at launch, not at start-up.
void registerStationModules()
{
    // Both names open the same form; only the number handed over (1 or 2) tells them apart.
    registerModule(ModuleKind::Form, QStringLiteral("송장파일정리_1호기"), [](Station &s) { open송장파일정리(s, 1); });
    registerModule(ModuleKind::Form, QStringLiteral("송장파일정리_2호기"), [](Station &s) { open송장파일정리(s, 2); });
    registerModule(ModuleKind::Form, QStringLiteral("송장관리"), [](Station &s) { openSlipTexts(s); });
    registerModule(ModuleKind::Program, QStringLiteral("drive_연결"), [](Station &s) { drive_연결(s); });
    registerModule(ModuleKind::Program, QStringLiteral("make_sql1"), [](Station &s) { runMakeSql1(s); });
    registerModule(ModuleKind::Form, QStringLiteral("CAR_VIEW"), [](Station &s) { openCarView(s); });
    registerModule(ModuleKind::Form, QStringLiteral("wator"), [](Station &s) { openWaterRuns(s); });
    registerModule(ModuleKind::Form, QStringLiteral("hoycar"), [](Station &s) { openHoycar(s); });
    // past days from the day files
    registerModule(ModuleKind::Form, QStringLiteral("o_chul1"), [](Station &s) { openPastDayReview(s); });
    registerModule(ModuleKind::Form, QStringLiteral("배차현황"), [](Station &s) { openDispatchStatus(s); });
    // The older slip managers.
    registerModule(ModuleKind::Form, QStringLiteral("sujung1"), [](Station &s) { openSujung1(s); });
    registerModule(ModuleKind::Form, QStringLiteral("sujung2"), [](Station &s) { openSujung2(s); });
    registerModule(ModuleKind::Program, QStringLiteral("대기차량집계"), [](Station &s) { runStandbyTally(s); });
    // The server-insert programs insert the current row of the selected area.
    for (const InsertProgram &p : insertPrograms())
        registerModule(ModuleKind::Program, p.name,
                       [name = p.name](Station &s) { runInsert(s, name, s.areas().current()); });
}

} // namespace st
