#pragma once
// Jobs to a CUPS print queue (the slip printer, a raw queue standing for
// LPT1), through the CUPS library: no dialog, no shell, no lp client. The
// scheduler is the one CUPS_SERVER (or the system's client.conf) names.
#include <QByteArray>
#include <QString>

namespace dev {

// CUPS document formats the station sends.
inline constexpr const char *kCupsPdf = "application/pdf";
inline constexpr const char *kCupsRaw = "application/vnd.cups-raw";

// Sends data as one job of format to queue (empty: the default queue) and
// returns the job's id once the scheduler has accepted the whole document.
// Throws EngineError(ErrDevice) naming the queue when it does not exist, is
// stopped, does not accept jobs, the scheduler cannot be reached or the job
// is refused; nothing is then printed.
int submitPrintJob(const QString &queue, const QByteArray &data, const char *format, const QString &title, int copies = 1);

} // namespace dev
