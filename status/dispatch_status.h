#pragma once
// 배차현황 without a window: one day's dispatch from the shipping station's
// day files on the shared drive (sha_d + "\" + def_dir + "VANOP\"): for
// each customer and site, the trucks that served it, each with its driver
// and the time of its last slip, and the day's schedule totals.
//
// 누계데이타작성 copies the day files into the screen's own copies (the
// slips without CHEK 1 and 5, an empty YDATE filled with the chosen day);
// 배차현황 computes from the copies. A slip issued after midnight for the
// day's schedule (DATE the day after YDATE) has 24 hours added to its time
// so that it sorts after the day's own; the list shows it minus 24 hours.
#include "engine/cursor.h"
#include "status/past_day.h"

#include <QDate>
#include <QList>
#include <QString>

namespace eng {
class LocalTable;
}

namespace st {

class Station;

// Copies the day's files below folder (the shipping station's program
// folder, vanopFolder() of common/day_file.h) into the two copies. A
// damaged file leaves both copies empty; the message names it (empty when
// none).
QString 누계데이타작성(eng::LocalTable &schedules, eng::LocalTable &slips, const QString &programFolder,
                     const eng::DriveMap &drives, const QString &folder, const QDate &day);

struct DispatchTotals {
    double planned = 0, shipped = 0, remaining = 0, trips = 0;
};
struct DispatchRow {
    QString saho, hyun, ye, ch, cno, name, time, scode, hcode;
    bool operator==(const DispatchRow &) const = default;
};
struct DispatchResult {
    DispatchTotals totals;
    QList<DispatchRow> rows;
};
// The totals over every schedule and one row per truck, ordered and with
// the repeated customer, site and quantities blanked.
DispatchResult 배차현황(const eng::Cursor &schedules, const eng::Cursor &slips, const QDate &day);

// A slip's time as a number HHMM, with 24 hours added when its DATE is the
// day after YDATE; nothing for an unreadable time.
std::optional<int> dispatchTime(const QString &time, const QDate &date, const QDate &ydate);
// The list's time: "HH:MM" with the hour reduced by 24 when it is 24 or more.
QString shownTime(const QString &stored);

// Writes the result into SEDBF\예정 (the schedules' YE, CH, NUGE, JAN) and
// SEDBF\배차, both emptied first.
void writeDispatchTables(const eng::Cursor &schedules, const DispatchResult &r, eng::LocalTable &totals,
                         eng::LocalTable &rows);

} // namespace st
