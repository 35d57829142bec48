#pragma once
// The one way other screens open a picker: by its form name ("car", "ger",
// "hyun", "bhap", ...), modally under ED_NAME, with the hand-over globals
// (FORM_chk, HEAD, LOOK_CODE, isEditing) as the caller set them. Returns the
// picker's retval (empty for pickers without one).
#include <QString>

namespace st {

class Station;

QString openPicker(Station &s, const QString &name, const QString &argument = {});

} // namespace st
