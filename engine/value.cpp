/*
 * Reads, tests, prints and compares the variant inside a Value. The variant's index is the type,
 * so the order of the Type enum and of the variant's alternatives must stay the same. std::get
 * throws on the wrong alternative, so the type is checked before each read. Null is a flag beside
 * the data, not a type of its own.
 */
#include "engine/value.h"

#include "engine/dates.h"

namespace eng {

Value Value::emptyOf(Type t)
{
    switch (t) {
    case Type::Logical: return Value(false);
    case Type::Number: return Value(0.0);
    case Type::Text: return Value(QString());
    case Type::Date: return Value(QDate());
    case Type::DateTime: return Value(QDateTime());
    }
    return Value(false);
}

// The empty value stays beneath the flag, so toNumber() of a null number is 0.0; only isNull()
// tells the two apart.
Value Value::nullOf(Type t)
{
    Value v = emptyOf(t);
    v.m_null = true;
    return v;
}

bool Value::toBool() const
{
    return isLogical() ? std::get<bool>(m_data) : false;
}

double Value::toNumber() const
{
    return isNumber() ? std::get<double>(m_data) : 0.0;
}

QString Value::toText() const
{
    return isText() ? std::get<QString>(m_data) : QString();
}

// A date-time gives its day and loses its time.
QDate Value::toDate() const
{
    if (isDate())
        return std::get<QDate>(m_data);
    if (isDateTime())
        return std::get<QDateTime>(m_data).date();
    return {};
}

QDateTime Value::toDateTime() const
{
    if (isDateTime())
        return std::get<QDateTime>(m_data);
    // A valid date becomes midnight of that day; an empty one gives an invalid date-time.
    if (isDate() && std::get<QDate>(m_data).isValid())
        return QDateTime(std::get<QDate>(m_data), QTime(0, 0));
    return {};
}

bool Value::isEmpty() const
{
    // Must come first: a null holds its type's empty value and would otherwise count as empty.
    if (m_null)
        return false;
    switch (type()) {
    case Type::Logical: return !std::get<bool>(m_data);
    case Type::Number: return std::get<double>(m_data) == 0.0;
    case Type::Text: {
        // A text of length zero is empty too. Other white space, such as a no-break space, counts
        // as content.
        for (QChar c : std::get<QString>(m_data))
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                return false;
        return true;
    }
    case Type::Date: return !std::get<QDate>(m_data).isValid();
    case Type::DateTime: return !std::get<QDateTime>(m_data).isValid();
    }
    return true;
}

QString Value::toDisplay() const
{
    if (m_null)
        return QStringLiteral(".NULL.");
    switch (type()) {
    case Type::Logical: return std::get<bool>(m_data) ? QStringLiteral(".T.") : QStringLiteral(".F.");
    // Fifteen digits hide binary noise: 0.1 + 0.2 shows as 0.3.
    case Type::Number: return QString::number(std::get<double>(m_data), 'g', 15);
    case Type::Text: return std::get<QString>(m_data);
    case Type::Date: return dateText(std::get<QDate>(m_data));
    case Type::DateTime: {
        const QDateTime &t = std::get<QDateTime>(m_data);
        return t.isValid() ? dateTimeText(t) : dateText(QDate());
    }
    }
    return {};
}

// m_unset is not compared, so a fresh Value equals Value(false). Numbers must match exactly: 0.1 +
// 0.2 is not the same as 0.3.
bool Value::sameAs(const Value &o) const
{
    if (type() != o.type() || m_null != o.m_null)
        return false;
    if (m_null)
        return true;
    return m_data == o.m_data;
}

const char *typeName(Value::Type t)
{
    switch (t) {
    case Value::Type::Logical: return "logical";
    case Value::Type::Number: return "number";
    case Value::Type::Text: return "text";
    case Value::Type::Date: return "date";
    case Value::Type::DateTime: return "date-time";
    }
    return "?";
}

// Only spaces go, not tabs or line ends: "ab  " is cut from 4 to 2 characters, and a text of
// blanks becomes empty.
QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return n == s.size() ? s : s.left(n);
}

} // namespace eng
