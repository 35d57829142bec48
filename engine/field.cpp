#include "engine/field.h"

#include "engine/cp949.h"
#include "engine/error.h"
#include "engine/numbers.h"

#include <cmath>

namespace eng {

Value::Type FieldDef::valueType() const
{
    switch (type) {
    case 'N': case 'F': case 'I': case 'Y': case 'B': return Value::Type::Number;
    case 'D': return Value::Type::Date;
    case 'T': return Value::Type::DateTime;
    case 'L': return Value::Type::Logical;
    default: return Value::Type::Text;
    }
}

namespace {
bool isFixedText(char t) { return t == 'C' || t == 'Q'; }
}

Value FieldDef::blank() const
{
    if (isFixedText(type))
        return Value(QString(width, QLatin1Char(' ')));
    return Value::emptyOf(valueType());
}

Value FieldDef::coerce(const Value &v) const
{
    const Value::Type want = valueType();
    if (v.isNull()) {
        if (nullable)
            return Value::nullOf(want);
        return blank();
    }
    if (want == Value::Type::Date && v.isDateTime())
        return Value(v.toDate());
    if (want == Value::Type::DateTime && v.isDate())
        return Value(v.toDateTime());
    if (v.type() != want || v.isUnset()) {
        if (v.isUnset())
            return blank();
        throw EngineError(ErrDataType,
                          QStringLiteral("필드 %1 에 맞지 않는 값입니다 (%2 값을 %3 필드에)")
                              .arg(name, QLatin1String(typeName(v.type())), QLatin1String(typeName(want))),
                          QStringLiteral("REPLACE %1").arg(name));
    }
    switch (want) {
    case Value::Type::Text: {
        if (!isFixedText(type))
            return v; // memo and varchar keep the text as it is
        const QString s = v.toText();
        // Fast path for ASCII.
        bool ascii = true;
        for (QChar c : s)
            if (c.unicode() >= 0x80) { ascii = false; break; }
        if (ascii) {
            if (s.size() == width)
                return v;
            return Value(s.size() > width ? s.left(width) : s.leftJustified(width, QLatin1Char(' ')));
        }
        bool ok = true;
        const QByteArray bytes = cp949::encode(s, &ok);
        if (!ok)
            throw EngineError(ErrDataType,
                              QStringLiteral("필드 %1 의 글자를 CP949 로 나타낼 수 없습니다: %2").arg(name, s),
                              QStringLiteral("REPLACE %1").arg(name));
        return Value(cp949::decode(cp949::padRight(bytes, width)));
    }
    case Value::Type::Number: {
        double n = v.toNumber();
        if (type == 'N' || type == 'F') {
            n = roundHalfAway(n, decimals);
            if (strEx(n, width, decimals).overflow)
                throw EngineError(ErrNumericOverflow,
                                  QStringLiteral("숫자가 필드 %1 (%2,%3) 에 들어가지 않습니다: %4")
                                      .arg(name).arg(width).arg(decimals).arg(n, 0, 'f', decimals),
                                  QStringLiteral("REPLACE %1").arg(name));
        } else if (type == 'I') {
            n = roundHalfAway(n, 0);
            if (n > 2147483647.0 || n < -2147483648.0)
                throw EngineError(ErrNumericOverflow, QStringLiteral("정수 필드 %1 의 범위를 넘습니다").arg(name),
                                  QStringLiteral("REPLACE %1").arg(name));
        } else if (type == 'Y') {
            n = roundHalfAway(n, 4);
        }
        return Value(n);
    }
    default:
        return v;
    }
}

int findField(const FieldList &fields, QStringView name)
{
    const QStringView n = name.trimmed();
    for (int i = 0; i < fields.size(); ++i)
        if (QStringView(fields[i].name).compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace eng
