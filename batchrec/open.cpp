#include "batchrec/open.h"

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
    QWidget *host = ui::MainWindow::instance() ? ui::MainWindow::instance()->clientArea() : nullptr;
    if (host)
        form->move((host->width() - form->width()) / 2, (host->height() - form->height()) / 2);
    form->showModeless(host);
    form->raise();
}

} // namespace st::batchrec
