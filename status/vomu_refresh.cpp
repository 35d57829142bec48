// The status form's loading of its grids, its totals and what refreshes them
// by itself: the refresh tick, the refresh button and the heading tick.
#include "common/entity_filter.h"
#include "data/station.h"
#include "masters/schedule.h"
#include "status/day_totals.h"
#include "status/schedule_rows.h"
#include "status/slip_list.h"
#include "status/vomu_form.h"
#include "ui/grid.h"

namespace st {

void VomuForm::그리드_ini()
{
    Globals &g = station().g();
    eng::Cursor &y = yejung();
    법인_filter(y, g);
    setScheduleGridOrder(y);
    const int code = currentCode();
    const int recpos = y.eof() ? int(g.recpos.get()) : y.recno();
    // A failing re-query leaves the view's rows and the grid as they were.
    g.recpos = double(requeryKeepingSchedule(y, {.code = code}, recpos));
    ui::Grid *grid = Grid3();
    grid->setRecordSource(&y);
    grid->setColumns(grid3Columns());
    grid->setFocus();
}

void VomuForm::거래처별출하현황()
{
    eng::Cursor &s = song();
    s.requery(); // a failing re-query leaves the list as it was
    m_grid1->setRecordSource(nullptr); // the list it shows is replaced
    eng::MemCursor &list = st::buildSlipList(station().areas(), s, station().g(), currentCode());
    m_grid1->setRecordSource(&list);
    m_grid1->setFocus();
}

void VomuForm::tot_yejung()
{
    Globals &g = station().g();
    거래처별출하현황();
    eng::Cursor &s = song(), &y = yejung();
    법인_filter(s, g);
    법인_filter(y, g);
    const int code = currentCode();
    g.recpos = double(requeryKeepingSchedule(y, {.code = code}, y.eof() ? int(g.recpos.get()) : y.recno()));
    Grid3()->refresh();
    showTotals(dayTotals(s, y, g.company_jong.get()));
}

void VomuForm::showTotals(const DayTotals &t)
{
    for (const auto &[box, text] : totalBoxTexts(t))
        setMessage(box, text);
}

void VomuForm::rebuildTruckList()
{
    MainForm::rebuildTruckList();
    m_truckListFrom = slipSignature(song());
}

void VomuForm::refreshTick()
{
    Globals &g = station().g();
    if (!tickRuns(g.work.get()))
        return;
    // One fetch of the schedules, one of the slips; the totals from them.
    그리드_ini();
    거래처별출하현황();
    showTotals(dayTotals(song(), yejung(), g.company_jong.get()));
    if (truckListStale(m_truckListFrom, slipSignature(song())))
        rebuildTruckList();
    m_grid1->setFocus();
}

void VomuForm::cmdRefresh_Click()
{
    rebuildTruckList();
    tot_yejung();
    그리드_ini();
    Grid3()->setFocus();
}

} // namespace st
