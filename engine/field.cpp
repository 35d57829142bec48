/*
 * Brings values into the exact form a field stores and finds fields by name. coerce() asks
 * valueType() what the type letter needs, replaces nulls, converts between date and date-time, and
 * refuses other mismatches before the text and number rules run. Numbers then go through
 * storedNumber(), which rounds and range-checks by type letter.
 */
#include "engine/field.h"

#include "engine/cp949.h"
#include "engine/error.h"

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
    // An unset value becomes the blank even in a nullable field; only a null stays null there.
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
        // An ASCII character is one CP949 byte, so characters can be counted directly: at width 5,
        // "AB" gains three blanks and "ABCDEFG" becomes "ABCDE".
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
        // The width applies to the encoded bytes: "가나" takes 4 bytes, so at width 5 it gets one
        // blank and comes back as 3 characters.
        return Value(cp949::decode(cp949::padRight(bytes, width)));
    }
    case Value::Type::Number:
        return Value(storedNumber(v.toNumber()));
    default:
        return v;
    }
}

int findField(const FieldList &fields, QStringView name)
{
    // Only the searched name is trimmed, not the names in the list. The first match wins.
    const QStringView n = name.trimmed();
    for (int i = 0; i < fields.size(); ++i)
        if (QStringView(fields[i].name).compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace eng
