#pragma once
// The truck lists, without a window: the rows of 차량운행현황 (the table
// c_차량일운행 behind the truck list car_review1 of both main forms), the
// search by a truck number's last digits, and the rows of CAR_VIEW's
// myResult1, with the texts of their count boxes.
//
// The counting rules are the status station's (status/report_range.h):
// trips leave out status 1 only (countedTrip), loads leave out 1 and 5
// (countedSlip). The truck list keeps every truck with a slip of the work
// day, whatever its status: a truck with only a void stays listed with 0
// trips, as its trip list shows it. Slips count in the month when year and
// month are the work day's.
#include "engine/cursor.h"

#include <QDate>
#include <QString>
#include <memory>

namespace st {

inline const QString kTruckListAlias = QStringLiteral("c_차량일운행");
inline const QString kTruckListFile = QStringLiteral("TEMP\\c_차량일운행");

// The table's fields: cno and name as wide as the slips' CNO and NAME,
// 일회전수, 월회전수, 출하량.
eng::FieldList truckListFields(const eng::Cursor &slips);

// One row per truck number and driver name with a slip dated day, in
// ascending order of cno, then name (CP949 bytes, trailing blanks ignored):
// 일회전수 the trips of the day, 월회전수 the trips of its month, 출하량
// the loads of its month. Over slips (DATE, CNO, NAME, CHEK, LUBE), every
// row not hidden as deleted whatever the filter.
std::unique_ptr<eng::MemCursor> truckListRows(const eng::Cursor &slips, QDate day);

// Text1 after a refresh: "운행:" + the number right-aligned in three
// characters + "대".
QString truckCountText(int trucks);
// Text1 after Command9: "운행: " + the number of rows with a truck number,
// without leading blanks, + "대".
QString resizedCountText(const eng::Cursor &list);

// The record number of the first row, in the list's order, whose trimmed
// cno ends with the trimmed text (an empty text takes the first row); 0
// when none does. The text is compared as it is, no pattern.
int findTruck(const eng::Cursor &list, const QString &typed);

// CAR_VIEW's myResult1: one row per truck number of the slips whose status
// is not 1, ascending by CNO: NAME the driver of its latest slip (by DATE,
// then TIME; equal ones the later row), 회전수 the number of those slips,
// 출하량 the loads of those but status 5.
std::unique_ptr<eng::MemCursor> carViewRows(const eng::Cursor &slips);
// Text1 of CAR_VIEW: the number right-aligned in four characters, " 대".
QString carViewCountText(int trucks);

} // namespace st
