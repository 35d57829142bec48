#pragma once
// The module's screens disable the one below them while they are open
// (vomu under SUPER1/SUPER2, super_name under the others) and enable it
// again as they close; a reference that holds no form is left alone.
#include "ui/form.h"

namespace st::batchrec {

// Shows a screen of the module modeless, centred over host and on top.
inline void showCentred(ui::Form *f, QWidget *host)
{
    if (host)
        f->move((host->width() - f->width()) / 2, (host->height() - f->height()) / 2);
    f->showModeless(host);
    f->raise();
}

inline void setFormEnabled(const ui::FormRef<ui::Form> &ref, bool on)
{
    if (ref.isSet())
        ref->setEnabled(on);
}

} // namespace st::batchrec
