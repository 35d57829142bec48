#pragma once
// What the status form's schedule grid shows and keeps of its rows, computed
// without a window: the kind word, the remark text, the completion mark as
// it is stored and the row colours.
#include <QColor>
#include <QString>

namespace st {

// HON 0 "아스콘", 1 "재생", 2 "폐기물", anything else "자재".
QString kindWord(double hon);

// The remark column: REMK when the site telephone is empty, else the
// telephone trimmed, ", " and REMK.
QString remarkText(const QString &hTel, const QString &remk);
// Leaving a remark cell runs u_yejung when its text begins with "완료".
bool remarkMarksCompletion(const QString &shown);

// The completion mark as stored when its cell is left: the text of the
// number typed ("2"; a lone sign "0"); an empty or blank text stays empty.
QString completionText(const QString &typed);

// Row colours: the current row RGB(0,255,255); otherwise by STA_TIME "1"
// (waiting) RGB(212,208,200), "2" (completed) RGB(128,128,128), any other
// RGB(255,255,255).
QColor scheduleRowColour(bool current, const QString &staTime);

} // namespace st
