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
    // byte width (never inside a double-byte character), numbers rounded to
    // the decimals. Throws EngineError: ErrDataType for a value of another
    // type, ErrNumericOverflow when the whole part does not fit the width.
    Value coerce(const Value &v) const;
};

using FieldList = QList<FieldDef>;

// Index of a field by name, without regard to case; -1 when missing.
int findField(const FieldList &fields, QStringView name);

} // namespace eng
