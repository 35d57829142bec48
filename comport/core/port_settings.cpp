/*
 * Turns a settings text into a PortSettings by checking its four items in order; the first bad one
 * ends the parse with a reason, so a caller gets a complete value or nothing.
 */
#include "port_settings.h"

#include <QStringList>

namespace quillon {

namespace {

std::optional<PortSettings> refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

// Needed beside toLongLong() and toInt(), which also take a sign: "+9600" would pass them.
bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

std::optional<PortSettings> parsePortSettings(const QString &text, QString *why)
{
    const QStringList items = text.split(QLatin1Char(','));
    // split() keeps empty items, so "9600,N,8" gives three and a trailing comma gives five; both
    // are refused.
    if (items.size() != 4)
        return refuse(why, QStringLiteral("settings \"%1\": four items expected (speed,parity,data,stop)")
                               .arg(text));
    const QString speed = items[0].trimmed();
    const QString parity = items[1].trimmed().toUpper();
    const QString data = items[2].trimmed();
    const QString stop = items[3].trimmed();

    PortSettings s;
    bool ok = false;
    const qint64 baud = speed.toLongLong(&ok);
    if (!allDigits(speed) || !ok || baud <= 0 || baud > 4'000'000)
        return refuse(why, QStringLiteral("settings \"%1\": speed \"%2\" is not usable").arg(text, speed));
    s.baudRate = qint32(baud);

    // The length test matters: contains() alone would accept an empty item or "NE".
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity))
        return refuse(why, QStringLiteral("settings \"%1\": parity \"%2\" is not N, E, O, M or S")
                               .arg(text, items[1].trimmed()));
    s.parity = parity[0].toLatin1();

    // A number too large for int reads as 0 and so falls below 5.
    if (!allDigits(data) || data.toInt() < 5 || data.toInt() > 8)
        return refuse(why, QStringLiteral("settings \"%1\": data bits \"%2\" are not 5 to 8").arg(text, data));
    s.dataBits = data.toInt();

    // 1.5 stop bits exist on paper but no serial driver here can set them.
    if (stop == QLatin1String("1"))
        s.stopBits = 1;
    else if (stop == QLatin1String("2"))
        s.stopBits = 2;
    else
        return refuse(why, QStringLiteral("settings \"%1\": stop bits \"%2\" are not 1 or 2").arg(text, stop));
    return s;
}

} // namespace quillon
