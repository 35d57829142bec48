#pragma once
// A field of a record set: name, dBase type letter, width and decimals.
// Widths of text fields count CP949 bytes.
#include "engine/value.h"

#include <QList>
#include <QString>

namespace eng {

struct FieldDef {
    QString name{};
    // dBase type letters: C text, N and F numbers, D date, L logical, M memo,
    // I integer, Y currency, T date-time, B double, G general, Q/V varbinary/varchar.
    char type = 'C';
    int width = 10;
    int decimals = 0;
    bool nullable = false;

    Value::Type valueType() const;
    // The value a field holds when nothing was stored: blanks of the field's
    // width for text fields, 0, .F., the empty date.
    Value blank() const;
    // Brings v into the field's form: texts blank-padded and cut to the
    // byte width (never inside a double-byte character), numbers through
    // storedNumber(). Throws EngineError(ErrDataType) for a value of another
    // type, a text CP949 cannot hold and a number the field cannot hold.
    Value coerce(const Value &v) const;
    // A number as this field holds it: rounded to its decimals (N, F), to
    // whole numbers (I) or to 4 decimals (Y). Throws EngineError(ErrDataType)
    // naming the field and the value, when the value is NaN or infinite or
    // does not fit: N and F its width with every decimal it keeps (a digit
    // is never dropped to make room), I 32 bits, Y the currency range.
    double storedNumber(double n) const;
};

using FieldList = QList<FieldDef>;

// Index of a field by name, without regard to case; -1 when missing.
int findField(const FieldList &fields, QStringView name);

} // namespace eng
