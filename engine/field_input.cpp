/*
 * Turns typed text into a field's stored value or a reason for refusing it. fieldFromEntry()
 * parses by the field's value type, then passes the result to FieldDef::coerce(), so rounding,
 * padding and range checks are the same as for values stored in other ways through it. Both parse
 * failures and errors thrown by coerce() come back as an Entry with a refusal.
 */
#include "engine/field_input.h"

#include "engine/dates.h"
#include "engine/error.h"

#include <QDateTime>
#include <QRegularExpression>

namespace eng {

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text.trimmed() + QLatin1Char('"');
}

Entry refused(const QString &why)
{
    return Entry{Value(), why};
}

QDateTime readDateTime(const QString &t)
{
    // The text must match a whole format, so the order only decides which is tried first. The last
    // one accepts a date alone and gives midnight.
    for (const char *f : {"yyyy.MM.dd HH:mm:ss", "yyyy.MM.dd HH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy.MM.dd"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

bool readEntryNumber(const QString &text, double *out)
{
    // Thousands marks only where a picture prints them: every third digit
    // of the whole part, counted from the point.
    static const QRegularExpression re(
        QStringLiteral(R"(^([+-]?)(\d{1,3}(?:,\d{3})+|\d*)(?:\.(\d*))?$)"));
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *out = 0;
        return true;
    }
    const auto m = re.match(t);
    // The pattern also matches a lone sign or point, so at least one digit is required on either
    // side of the point.
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return false;
    QString digits = m.captured(2);
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const double v = (m.captured(1) + (digits.isEmpty() ? QStringLiteral("0") : digits) + QLatin1Char('.')
                      + m.captured(3) + QLatin1Char('0'))
                         .toDouble(&ok);
    if (!ok)
        return false;
    *out = v;
    return true;
}

Entry fieldFromEntry(const FieldDef &field, const QString &text)
{
    Value v;
    switch (field.valueType()) {
    case Value::Type::Number: {
        double n = 0;
        if (!readEntryNumber(text, &n))
            return refused(QStringLiteral("%1 은(는) 숫자가 아닙니다.").arg(quoted(text)));
        v = n;
        break;
    }
    case Value::Type::Date: {
        if (isEmptyDateText(text)) {
            v = QDate();
            break;
        }
        const QDate d = parseDateText(text);
        if (!d.isValid())
            return refused(QStringLiteral("%1 은(는) 없는 날짜입니다 (yyyy.mm.dd).").arg(quoted(text)));
        v = d;
        break;
    }
    case Value::Type::DateTime: {
        // An untouched entry mask such as "  .  .     :  :  " holds only points, colons and
        // blanks, and counts as the empty date-time.
        if (QString(text).remove(QLatin1Char(':')).remove(QLatin1Char('.')).trimmed().isEmpty()) {
            v = QDateTime();
            break;
        }
        const QDateTime d = readDateTime(text.trimmed());
        if (!d.isValid())
            return refused(QStringLiteral("%1 은(는) 없는 일시입니다 (yyyy.mm.dd hh:mm:ss).").arg(quoted(text)));
        v = d;
        break;
    }
    case Value::Type::Logical: {
        const QString u = text.trimmed().toUpper();
        if (u == u".T." || u == u"T" || u == u"Y")
            v = true;
        else if (u.isEmpty() || u == u".F." || u == u"F" || u == u"N")
            v = false;
        else
            return refused(QStringLiteral("%1 은(는) 참(T, Y) 또는 거짓(F, N)이 아닙니다.").arg(quoted(text)));
        break;
    }
    case Value::Type::Text:
        v = text;
        break;
    }
    // A value can parse and still not fit, such as 1000 in an N field of width 3; the error's
    // message then becomes the refusal.
    try {
        return Entry{field.coerce(v), {}};
    } catch (const EngineError &e) {
        return refused(e.message());
    }
}

} // namespace eng
