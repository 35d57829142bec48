#pragma once
// What the console's schedule grid shows and stores of its rows, computed
// without a window: row colours, the remark column, and the interval and
// completion texts as they are stored when their cells are left.
#include <QColor>
#include <QString>

namespace st {

// The current row RGB(0,255,255); otherwise by product kind: asphalt and
// recycled (HON 0, 1) RGB(0,255,0), waste (2) RGB(255,255,0), anything
// else RGB(255,255,255).
QColor consoleRowColour(bool current, double hon);

// The remark column: REMK alone while the site telephone is empty, else the
// telephone trimmed, a comma when REMK is not empty, and REMK; without
// trailing blanks.
QString consoleRemark(const QString &hTel, const QString &remk);

// The interval as stored once its cell is left: a non-empty text becomes
// the whole number it reads as ("05" is "5"); an empty one stays empty.
QString intervalText(const QString &stored);

// The completion mark as stored once its cell is left: empty stays empty,
// a mark not beginning with a digit becomes "1", any other the whole
// number it reads as.
QString completionMark(const QString &stored);

} // namespace st
