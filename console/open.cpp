#include "console/open.h"

#include "console/text_slip.h"

namespace st {

void printTextSlip(Station &s, const QString &which)
{
    print_data(s, which);
}

} // namespace st
