/*
 * openSlipDialog does nothing here, and openCorrectedIssue answers false for every slip.
 */
#include "slips/open.h"

namespace st {

void openSlipDialog(Station &, SlipDialogMode)
{
}

bool openCorrectedIssue(Station &, qint64)
{
    return false;
}

} // namespace st
