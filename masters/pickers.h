#pragma once
// The one way other screens open a picker: by its form name ("car", "ger",
// "hyun", "bhap", "gol", "siment", "honhwa"; case ignored), modally under
// ED_NAME, with the hand-over globals (FORM_chk, HEAD, LOOK_CODE,
// isEditing) as the caller set them and the optional opening argument (the
// site picker's customer code, the mix picker's name fragment). Returns the
// picker's retval (empty for pickers without one). An unknown name throws.
#include <QString>
#include <QStringList>

namespace st {

class Station;
class PickerFrame;

QString openPicker(Station &s, const QString &name, const QString &argument = {});

// The picker of that name, made but not opened (nullptr for an unknown
// name); openPicker opens it.
PickerFrame *makePicker(Station &s, const QString &name, const QString &argument = {});
// The names openPicker knows.
QStringList pickerNames();

} // namespace st
