#include "status/menu_screens.h"

#include "batchrec/open.h"
#include "data/station.h"
#include "slips/open.h"

namespace st {

void openHandIssue(Station &s)
{
    openSlipDialog(s, SlipDialogMode::HandMade);
}

void openSlipManager(Station &s)
{
    openSlipList(s);
}

ui::Form *openBatchRecord(Station &s, int plant)
{
    Globals &g = s.g();
    if (g.super_name.get().isSet()) { // brought to the front; its opener already waits for it
        batchrec::openBatchRecord(s, plant);
        return nullptr;
    }
    batchrec::openBatchRecord(s, plant);
    return g.super_name.get().data();
}

} // namespace st
