/*
 * Passes the call's arguments, bundled as a StandbyCall, to one process-wide hook, and does
 * nothing while none is set.
 */
#include "common/standby_update.h"

namespace st {

namespace {
StandbyUpdateHook &hookSlot()
{
    static StandbyUpdateHook hook;
    return hook;
}
} // namespace

void StandbyUpdate(const QString &sInvoiceDate, const QString &sCarNo, int iPlanNo,
                   int iInvoiceNo, const QString &sInvoiceTime, const QString &sCarStatus)
{
    if (const auto &hook = hookSlot())
        hook(StandbyCall{sInvoiceDate, sCarNo, iPlanNo, iInvoiceNo, sInvoiceTime, sCarStatus});
}

StandbyUpdateHook setStandbyUpdateHook(StandbyUpdateHook hook)
{
    // After the swap the parameter holds the previous hook, which a caller can set again later.
    std::swap(hook, hookSlot());
    return hook;
}

} // namespace st
