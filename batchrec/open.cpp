#include "batchrec/open.h"

#include "batchrec/form_refs.h"
#include "batchrec/super_form.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/dates.h"
#include "ui/mainwindow.h"

namespace st::batchrec {

void openBatchRecord(Station &st, int plant)
{
    Globals &g = st.g();
    if (g.super_name.get().isSet()) {
        g.super_name.get()->raise();
        return;
    }
    g.HOGI = QString::number(plant);
    auto *form = new SuperForm(st, plant);
    g.super_name = form;
    showCentred(form, ui::MainWindow::instance() ? ui::MainWindow::instance()->clientArea() : nullptr);
}

void openBatchRecordFromMenu(Station &st, int plant, ui::Form *statusForm)
{
    Globals &g = st.g();
    g.work = 1.0;
    g.vomu = statusForm;
    g.start_date = eng::dateText(eng::Clock::instance().today().addDays(-1));
    openBatchRecord(st, plant);
}

} // namespace st::batchrec
