/*
 * Keeps one main screen open at a time: super_name holds it, so a second request raises that
 * screen, whichever plant is asked for, and leaves HOGI unchanged.
 */
#include "batchrec/open.h"

#include "batchrec/form_refs.h"
#include "batchrec/super_form.h"
#include "data/station.h"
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

} // namespace st::batchrec
