#pragma once
// The module's screens disable the one below them while they are open
// (vomu under SUPER1/SUPER2, super_name under the others) and enable it
// again as they close; a reference that holds no form is left alone.
#include "ui/form.h"

namespace st::batchrec {

inline void setFormEnabled(const ui::FormRef<ui::Form> &ref, bool on)
{
    if (ref.isSet())
        ref->setEnabled(on);
}

} // namespace st::batchrec
