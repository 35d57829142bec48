#pragma once
// How the schedule-entry panel and the order dialogs open a picker: through
// openPicker (masters/pickers.h), or through the opener a test put in place
// to see the hand-over globals as they stand at the call.
#include <QString>
#include <functional>

namespace st {

class Station;

using PickerOpener = std::function<QString(Station &, const QString &name, const QString &argument)>;

// Opens the picker of that name with the hand-over globals as the caller
// set them; returns its result value.
QString callPicker(Station &s, const QString &name, const QString &argument = {});

// Tests: replaces the opener (an empty one restores openPicker); returns
// the previous one.
PickerOpener setPickerOpener(PickerOpener opener);

} // namespace st
