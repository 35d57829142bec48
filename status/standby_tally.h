#pragma once
// 대기차량집계 without a window: the work day's standby trucks of the truck
// server (status "10", in the truck master im_car) with their trips and
// water-truck runs of the day, the month and the year, as the three tables
// it writes into TEMP: B_TCarWork, Y_차량물차 and c_TCarWork, each in cno
// order. The engine keeps no stand-alone index files, so the tags the old
// program wrote into idx\ are not written (nothing reads them).
//
// The runs and slips of the range (1 January to the work day) are counted
// on the shipping server, per truck number, by one bound GROUP BY each over
// the tables and range of the views 물차누계 and 송장누계: a year of slips
// is not fetched to be counted.
#include "engine/cursor.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <memory>

namespace eng {
class Connection;
}

namespace st {

inline const QString kStandbyTrucksFile = QStringLiteral("TEMP\\B_TCarWork");
inline const QString kStandbyRunsFile = QStringLiteral("TEMP\\Y_차량물차");
inline const QString kStandbyTripsFile = QStringLiteral("TEMP\\c_TCarWork");

// One truck number's count in the range: on the day, in the day's month, in
// the day's year.
struct TruckCount {
    QString cno; // as the server holds it
    int day = 0, month = 0, year = 0;
};

// Water-truck runs dated first to day, per truck number (table: the runs'
// table, WATOR).
QVector<TruckCount> countRuns(eng::Connection &c, const QString &table, QDate first, QDate day);
// Slips dated first to day that count as trips: any status but 1, and
// status 1 with the word "회차" (return trips count, voids do not).
QVector<TruckCount> countTrips(eng::Connection &c, const QString &table, QDate first, QDate day);

struct StandbyTally {
    std::unique_ptr<eng::MemCursor> trucks; // B_TCarWork: cno, drivername, belong
    std::unique_ptr<eng::MemCursor> runs;   // Y_차량물차: cno, 일물차수, 월물차수, 년물차수
    std::unique_ptr<eng::MemCursor> trips;  // c_TCarWork: cno, drivername, daytotal, monthtotal, yeartotal, belong
};

// standby: rows of CarWork (PlanDate, CarNo, DriverName, CarStatus);
// master: the trucks (CNO, belong); runCno: the field the runs' truck
// numbers take. Truck numbers match without their surrounding blanks. A
// standby truck without a slip in the range gets no trips row.
StandbyTally standbyTally(const eng::Cursor &standby, const eng::Cursor &master, const eng::FieldDef &runCno,
                          const QVector<TruckCount> &runs, const QVector<TruckCount> &trips, QDate day);

} // namespace st
