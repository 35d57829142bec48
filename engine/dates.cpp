/*
 * Converts dates and times to and from the fixed-width texts that records and files carry. The
 * text functions share one convention: what cannot be read becomes an invalid value, and an
 * invalid date is written as kEmptyDateText, so bad input ends as an empty date and not as an
 * error. addDays() and daysBetween() parse their texts, calculate on QDate and rely on that
 * convention.
 */
#include "engine/dates.h"

#include <QRegularExpression>

namespace eng {

QString dateText(QDate d)
{
    if (!d.isValid())
        return kEmptyDateText;
    return QStringLiteral("%1.%2.%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QDate parseDateText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})[./-](\\d{1,2})[./-](\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    // The pattern checks the shape alone; QDate refuses impossible days, so 2024.02.30 comes back
    // invalid.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString dateTimeText(const QDateTime &t)
{
    // Ten characters of empty date and nine for the time keep the 19 of a filled text.
    if (!t.isValid())
        return kEmptyDateText + QStringLiteral("   :  :  ");
    return dateText(t.date()) + QLatin1Char(' ') + hhmmss(t.time());
}

QDateTime parseDateTimeText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*\\^?\\s*(\\d{4})[./-](\\d{1,2})[./-](\\d{1,2})(?:(?:\\s+|\\s*T\\s*)(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Groups that did not match read as 0: "2024.03.01 7" is 07:00:00, a date alone is midnight.
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

QString weekdayName(QDate d)
{
    // QDate counts Monday as 1, hence the minus one.
    static const char16_t *const names[] = {u"월요일", u"화요일", u"수요일", u"목요일", u"금요일", u"토요일", u"일요일"};
    return d.isValid() ? QString::fromUtf16(names[d.dayOfWeek() - 1]) : QString();
}

bool isEmptyDateText(const QString &text)
{
    // An empty string passes too, as the loop finds nothing to object to.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('.'))
            return false;
    return true;
}

bool isDateText(const QString &text)
{
    return isEmptyDateText(text) || parseDateText(text).isValid();
}

QString yymmdd(QDate d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyMMdd")) : QString();
}

QString hhmm(QTime t)
{
    return t.isValid() ? t.toString(QStringLiteral("HHmm")) : QString();
}

QString hhmmss(QTime t)
{
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QTime parseHhmm(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{2})(\\d{2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // Four digits are not enough: "2460" gives an invalid time.
    return QTime(m.captured(1).toInt(), m.captured(2).toInt());
}

QString addDays(const QString &text, int days)
{
    const QDate d = parseDateText(text);
    return d.isValid() ? dateText(d.addDays(days)) : kEmptyDateText;
}

int daysBetween(const QString &a, const QString &b)
{
    const QDate x = parseDateText(a), y = parseDateText(b);
    return (x.isValid() && y.isValid()) ? int(x.daysTo(y)) : 0;
}

} // namespace eng
