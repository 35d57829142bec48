#include "status/open.h"

#include "data/station.h"
#include "status/o_vomu_form.h"
#include "status/rview_form.h"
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
        review->move(std::max(0, (room.width() - review->width()) / 2), std::max(0, (room.height() - review->height()) / 2));
    }
    review->showModeless();
    review->raise();
    return review;
}

} // namespace st
