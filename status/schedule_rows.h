#pragma once
// What the status form's schedule grid shows and keeps of its rows, computed
// without a window: the kind word, the remark text, the completion mark as
// it is stored, the row colours, and the row the grid returns to after a
// re-query.
#include <QColor>
#include <QString>

namespace eng {
class Cursor;
}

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

// Re-queries the schedule view and returns to the schedule that was
// current: the row of schedule number code while the view shows it
// (another station's completion mark may have moved it), else the row at
// record number recpos, no further than the last row. Returns the record
// number it stands on; 0 when the view shows no row.
int requeryKeepingSchedule(eng::Cursor &yejung, int code, int recpos);

} // namespace st
