#include "status/open.h"

#include "data/station.h"
#include "status/rview_form.h"

namespace st {

void openReportScreen(Station &s)
{
    ui::runModal(s.g().rview_name.ref(), new RviewForm(s));
}

} // namespace st
