#pragma once
// Typed entry: the text of a box or grid cell bound to a field turned into
// the value the field stores, in one place for every control. A number is
// taken as it is typed or as a picture prints it (blanks around, a sign,
// digits with thousands marks "1,234,567.5", one point); a date as
// yyyy.mm.dd (also - or / between the parts) or the empty date; a logical
// as T, Y, .T. or F, N, .F.; a text as it is. Anything else, a date that
// does not exist, or a number too large for the field is refused with the
// reason the box shows, and nothing is stored.
#include "engine/field.h"

#include <QString>

namespace eng {

struct Entry {
    Value value;     // in the field's form (rounded, padded) when accepted
    QString refusal; // why the text was refused; empty when accepted
    bool accepted() const { return refusal.isEmpty(); }
};

Entry fieldFromEntry(const FieldDef &field, const QString &text);

// The number of a typed or printed number text, as above; false for
// anything else (an empty or blank text is 0).
bool readEntryNumber(const QString &text, double *out);

} // namespace eng
