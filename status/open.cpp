#include "status/open.h"

#include "data/station.h"
#include "status/car_disp1_form.h"
#include "status/car_view_form.h"
#include "status/rview_form.h"

namespace st {

void openReportScreen(Station &s)
{
    ui::runModal(s.g().rview_name.ref(), new RviewForm(s));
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
    if (g.cdis_name.exists()) {
        ui::runModal(g.cdis_name.ref(), form);
        return;
    }
    ui::FormRef<ui::Form> local;
    ui::runModal(local, form);
}

} // namespace st
