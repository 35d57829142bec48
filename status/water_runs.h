#pragma once
// What the water-truck screens (o_chul, wator) decide without a window: the
// truck picker's result, the pair check of "차 등록", the next run number,
// the time check of wator and the rule for the runs o_chul adds to the
// view 물차 (chul_wator).
#include <QString>

namespace eng {
class Connection;
class Cursor;
class ViewCursor;
} // namespace eng

namespace st {

class Station;

// The truck picker's result split as "차 등록" reads it: the number is its
// first 4 characters, the driver the text from the 13th on (empty for a
// shorter result).
struct PickedTruck {
    QString cno;
    QString name;
};
PickedTruck pickedTruck(const QString &carResult);

// Whether the list holds a row of exactly this truck and driver (trailing
// blanks of the stored widths do not count; the pair rule of "차 등록").
bool holdsTruckPair(const eng::Cursor &runs, const QString &cno, const QString &name);

// The next run number of a day: the highest CONO of that day's runs in
// table on the server, plus 1 (1 for a day without runs).
int nextRunNumber(eng::Connection &c, const QString &table, const QString &wdate);

// A run time as wator takes it: four digits, hours 00-23, minutes 00-59.
// Empty when the text is a time, else the message the cell shows.
QString runTimeRefusal(const QString &typed);

// The runs o_chul adds: a new row is not sent while its truck number is
// blank (the view drops it when the pointer leaves it still blank, and at
// close); when it is sent it takes wdate = the work day yydate (when it
// has none) and cono = the day's highest run number on the server + 1
// (when it has none), read at that moment, so runs another station added
// since the last re-query count. Installed on the view once; it stays.
void keepBlankRunsLocal(Station &s, eng::ViewCursor &runs);

} // namespace st
