#pragma once
// The per-truck month summary of the panel _grid_car (myResult2), without a
// window: one row per truck number and driver name, ordered by truck and
// name, over the slips of the shipping database from the first of the
// chosen day's month to that day, and the water-truck runs of the same
// range. It is one bound grouped statement on the server (a month holds up
// to 80,000 slips; none of them is fetched).
//
// The range: a slip counts by its schedule day YDATE when that is filled,
// else by its slip day DATE (no slip insert fills YDATE). Blank slips
// (schedule number 0, customer code and name, site code and name all
// empty) count nowhere. The columns, with the report screen's meaning of a
// status: counted = CHEK neither 1 nor 5; return trip = CHEK 1 with the
// word "회차"; deletion = any other CHEK 1; CHEK 5 stands in no column.
//
//   출하량 회전수       the day's counted slips (load, number)
//   회차량 회차수       the day's return trips
//   총출하량 총회전수   the day's counted slips and return trips
//   삭제량 삭제수       the day's deletions
//   월_출하량 월_회전수 the month's counted slips
//   일Km이상 월Km이상   counted slips of product kind 1, day and month
//   일물차 월물차       water-truck runs with chek neither 1 nor 5, day and month
#include "engine/connection.h"
#include "engine/cursor.h"

#include <QDate>
#include <QStringList>
#include <memory>

namespace st {

class Station;

// The sixteen columns in the grid's order (CNO, NAME, then the figures).
eng::FieldList truckMonthFields();
// The figure columns (3 to 16) that the totals row adds up.
QStringList truckMonthFigures();

// The statement and its parameters for the range first..day.
QString truckMonthSql();
eng::SqlParams truckMonthParams(const QDate &first, const QDate &day);

// Runs the statement on a connection into myResult2.
std::unique_ptr<eng::MemCursor> truckMonthRows(eng::Connection &c, const QDate &day);

// The reload: defines the views 임시송장1 (SONGJANG) and 임시물차 (WATOR)
// for the range over the container's connection chul, replacing earlier
// definitions, with s_date and e_date set to the range as their
// parameters, then computes the rows over that connection. Throws
// EngineError when chul is missing or the server cannot be reached.
std::unique_ptr<eng::MemCursor> reloadTruckMonth(Station &s, const QDate &day);

// The totals row: each figure column summed over the rows.
QList<double> truckMonthTotals(const eng::Cursor &rows);

} // namespace st
