#pragma once
// A past day from the day files, without a window: the files' names, their
// rows copied into the screens' working tables, and the totals the past-day
// review o_chul1 shows (its schedule group and the plant totals of the slip
// list, which the schedule grid, the view modes and the truck summary's
// right-click compute too).
//
// The day files "YEDBF\YE<yymmdd>.DBF" and "SODBF\SO<yymmdd>.DBF" are read
// when present and written by nothing here, through the one day-file reader
// (common/day_file.h); their rows are appended into the copy field by field
// by name (fields a day file lacks stay blank). A damaged file leaves the
// copy empty and its message names the file.
#include "engine/cursor.h"
#include "engine/paths.h"

#include <QDate>
#include <QString>

namespace eng {
class LocalTable;
}

namespace st {

class Station;

// yymmdd of a valid day; only a validated date enters a file name.
QString dayStamp(const QDate &day);
// "YEDBF\YE" + yymmdd + ".DBF" and "SODBF\SO" + yymmdd + ".DBF", below a
// folder prefix ("" for the station's own, "G:\VANOP\" for the shipping
// station's share).
QString scheduleDayFile(const QDate &day, const QString &prefix = {});
QString slipDayFile(const QDate &day, const QString &prefix = {});

struct DayFileRead {
    bool missing = false; // no such file: nothing appended
    int rows = 0;
    QString error;        // a damaged file: the message naming it; the copy emptied
    bool ok() const { return error.isEmpty(); }
};
// Appends the rows of the day file name (a Windows path below
// programFolder or on a drive of drives) that pass keep into copy, which is
// emptied first. A drive the installation does not map is an error.
DayFileRead appendDayFile(eng::LocalTable &copy, const QString &programFolder, const QString &name,
                          const eng::DriveMap &drives, const eng::Cursor::Predicate &keep = {});
// The same with the station's program folder and drive settings.
DayFileRead appendDayFile(eng::LocalTable &copy, const Station &s, const QString &name,
                          const eng::Cursor::Predicate &keep = {});

// The plant totals over every visible row of a slip table: plant number BNO
// read as a number, odd plant 1, even plant 2 (a blank one counts as plant
// 2); loads leave out CHEK 1 and 5, trips only CHEK 1.
struct PlantTotals {
    double load1 = 0, load2 = 0, trips1 = 0, trips2 = 0;
    double load() const { return load1 + load2; }
    double trips() const { return trips1 + trips2; }
    bool operator==(const PlantTotals &) const = default;
};
PlantTotals plantTotals(const eng::Cursor &slips);

// The schedule group over every visible row of a schedule table: planned
// (sum of YE), shipped (CH), remaining (planned - shipped), trips (NUGE).
struct ScheduleTotals {
    double planned = 0, shipped = 0, remaining = 0, trips = 0;
    bool operator==(const ScheduleTotals &) const = default;
};
ScheduleTotals scheduleTotals(const eng::Cursor &schedules);

} // namespace st
