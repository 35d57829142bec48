/*
 * Formats one log line and appends it to a file, cutting the file back to its former length when
 * the append fails.
 */
#include "console/comm_log.h"

#include <QFile>

namespace st {

QByteArray commLogLine(const QTime &at, const QByteArray &text)
{
    return at.toString(QStringLiteral("hh:mm:ss")).toLatin1() + "  " + text + "\r\n";
}

bool appendCommLog(const QString &file, const QTime &at, const QByteArray &text, QString *why)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (why)
            *why = f.errorString();
        return false;
    }
    // Measured before the write, so a line that went in only partly can be cut off again.
    const qint64 before = f.size();
    const QByteArray line = commLogLine(at, text);
    const bool ok = f.write(line) == line.size() && f.flush();
    if (!ok) {
        // Read before resize, which could replace the error text.
        if (why)
            *why = f.errorString();
        f.resize(before);
    }
    f.close();
    return ok;
}

} // namespace st
