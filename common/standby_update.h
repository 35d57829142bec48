#pragma once
// StandbyUpdate: the call that slip and water-run changes make for the truck
// whose trips changed, so that a truck server could bring its standby queue
// up to date. The system keeps no such link: the call returns at once and
// changes nothing. Callers pass what they know; the rest stays empty (0 or
// the empty text). Tests watch the calls through the hook below.
#include <QString>

#include <functional>

namespace st {

struct StandbyCall {
    QString sInvoiceDate; // the slip's or run's date, yyyy.mm.dd
    QString sCarNo;       // truck number
    int iPlanNo = 0;      // schedule number
    int iInvoiceNo = 0;   // slip or run number
    QString sInvoiceTime; // HHMM
    QString sCarStatus;   // status code
};

void StandbyUpdate(const QString &sInvoiceDate, const QString &sCarNo, int iPlanNo = 0,
                   int iInvoiceNo = 0, const QString &sInvoiceTime = {},
                   const QString &sCarStatus = {});

// Every StandbyUpdate call is handed to the hook (none by default). Returns
// the hook it replaces; an empty hook removes it.
using StandbyUpdateHook = std::function<void(const StandbyCall &)>;
StandbyUpdateHook setStandbyUpdateHook(StandbyUpdateHook hook);

} // namespace st
