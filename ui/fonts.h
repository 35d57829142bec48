#pragma once
// Fonts of the forms. The old forms name Windows faces ("견고딕", "바탕체")
// that a Linux station does not have: a face that is not installed falls
// back to the station's Korean font, so Hangul never shows as boxes.
#include <QFont>
#include <QString>

namespace ui {

// The station's Korean font family: the first installed Nanum face, else
// the application's font.
QString koreanFontFamily();

// face at pointSize, bold or not; a face that is not installed gives the
// station's Korean font.
QFont formFont(const QString &face, int pointSize, bool bold = false);

} // namespace ui
