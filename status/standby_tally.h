#pragma once
// 대기차량집계 without a window: the work day's standby trucks of the truck
// server (status "10", in the truck master im_car) with their trips and
// water-truck runs of the day, the month and the year, as the three tables
// it writes into TEMP: B_TCarWork, Y_차량물차 and c_TCarWork, each in cno
// order. The engine keeps no stand-alone index files, so the tags the old
// program wrote into idx\ are not written (nothing reads them).
#include "engine/cursor.h"

#include <QDate>
#include <QString>
#include <memory>

namespace st {

inline const QString kStandbyTrucksFile = QStringLiteral("TEMP\\B_TCarWork");
inline const QString kStandbyRunsFile = QStringLiteral("TEMP\\Y_차량물차");
inline const QString kStandbyTripsFile = QStringLiteral("TEMP\\c_TCarWork");

struct StandbyTally {
    std::unique_ptr<eng::MemCursor> trucks; // B_TCarWork: cno, drivername, belong
    std::unique_ptr<eng::MemCursor> runs;   // Y_차량물차: cno, 일물차수, 월물차수, 년물차수
    std::unique_ptr<eng::MemCursor> trips;  // c_TCarWork: cno, drivername, daytotal, monthtotal, yeartotal, belong
};

// standby: rows of CarWork (PlanDate, CarNo, DriverName, CarStatus); master:
// the trucks (CNO, belong); runs: water-truck runs dated 1 January to day
// (cno, wdate); slips: slips of the same range (DATE, CNO, CHEK, CHEK_CONT).
// Truck numbers match without their surrounding blanks. A run counts in the
// day, the month (its month number) and the year; a slip counts unless its
// status is 1 without the word "회차" (voids are left out, return trips
// count). A standby truck without a slip in the range gets no trips row.
StandbyTally standbyTally(const eng::Cursor &standby, const eng::Cursor &master, const eng::Cursor &runs,
                          const eng::Cursor &slips, QDate day);

} // namespace st
