/*
 * Opens the screens in one of two ways. Modal ones go through runModal with a new form and a
 * reference to hold it, which is local where no global is used. The past review and the water
 * truck list stay open beside other work, so each is kept in a global reference, and a second call
 * brings the open form forward instead of creating another.
 */
#include "status/open.h"

#include "data/station.h"
#include "status/car_disp1_form.h"
#include "status/car_view_form.h"
#include "status/o_chul_form.h"
#include "status/o_vomu_form.h"
#include "status/rview_form.h"
#include "status/wator_form.h"
#include "ui/mainwindow.h"

namespace st {

void openReportScreen(Station &s)
{
    ui::runModal(s.g().rview_name.ref(), new RviewForm(s));
}

ui::Form *openPastReview(Station &s)
{
    Ref &ref = s.g().OVOMU_name.ref();
    if (ref.isSet()) {
        ref->raise();
        return ref.get();
    }
    auto *review = new OVomuForm(s);
    ref = review;
    if (ui::MainWindow *w = ui::MainWindow::instance()) {
        const QSize room = w->clientArea()->size();
        // Centred in the client area: a width of 1200 puts the 1000 wide review at 100. In a
        // smaller area the position is held at 0, so the top left corner stays visible.
        review->move(std::max(0, (room.width() - review->width()) / 2), std::max(0, (room.height() - review->height()) / 2));
    }
    review->showModeless();
    review->raise();
    return review;
}

void openCarView(Station &s)
{
    ui::FormRef<ui::Form> ref;
    ui::runModal(ref, new CarViewForm(s));
}

void openTruckTrips(Station &s)
{
    const eng::Cursor &list = s.areas().area(QStringLiteral("c_차량일운행"));
    openTruckTrips(s, list.value(u"cno").toText(), list.value(u"name").toText());
}

void openTruckTrips(Station &s, const QString &cno, const QString &name)
{
    auto *form = new CarDisp1Form(s, cno, name);
    Globals &g = s.g();
    // The global reference is used only if it exists at this moment; otherwise a local one serves
    // for the modal run.
    if (g.cdis_name.exists()) {
        ui::runModal(g.cdis_name.ref(), form);
        return;
    }
    ui::FormRef<ui::Form> local;
    ui::runModal(local, form);
}

ui::Form *openWaterTruckList(Station &s)
{
    Ref &ref = s.g().O_chul.ref();
    if (ref.isSet()) {
        ref->activateWindow();
        return ref.get();
    }
    auto *list = new OChulForm(s);
    ref = list;
    if (ui::MainWindow *w = ui::MainWindow::instance()) {
        const QSize room = w->clientArea()->size();
        list->move(std::max(0, room.width() - list->width() - 20), 20);
    }
    list->showFloating();
    return list;
}

void openWaterRuns(Station &s)
{
    ui::FormRef<ui::Form> ref;
    ui::runModal(ref, new WatorForm(s));
}

} // namespace st
