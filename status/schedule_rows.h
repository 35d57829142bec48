#pragma once
// What the status form's schedule grid shows of its rows, computed without
// a window: the remark text, the completion mark as it is stored and the
// row colours (the kind word and the return to the current schedule after
// a re-query are the schedule record's, masters/schedule.h).
#include <QColor>
#include <QString>

namespace st {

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
