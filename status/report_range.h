#pragma once
// The range of the report screen and its figures, without a window: the
// month that the range views read (from the first day of the start date's
// month to the end date), the shipped tons of that month and of the range,
// split by customer class, and the texts the screen shows.
#include <QDate>
#include <QString>

namespace eng {
class Cursor;
}

namespace st {

// A slip that counts in quantities: status neither 1 (void, return trip)
// nor 5 (trip-only correction).
bool countedSlip(double chek);
// A slip that counts as a trip on the status station: any status but 1
// (a trip-only correction is a trip without a load).
bool countedTrip(double chek);

// The customer class of a customer code: its first character ("1" private,
// "2" public, "3" ..., "6" carriers), leading blanks ignored.
QString customerClass(const QString &scode);

// S_DATE: the first day of the month of the start date.
QDate monthStart(QDate start);

// The load's figures (globals of the same names). Month: every counted slip
// dated from monthStart(start) to end; range: those dated start to end.
struct RangeFigures {
    double TMG1 = 0;       // month, private customers (code not beginning with "2")
    double TMG2 = 0;       // month, public customers ("2")
    double LUBE_TOTAL = 0; // range
    double GA_TOTAL = 0;   // range, public customers
    double PO_TOTAL = 0;   // range, customer codes beginning with "3"
};

// Over the slip rows (fields date, scode, lube, chek), whatever the
// corporate entity and product kind. A start after the end gives 0 for the
// range.
RangeFigures rangeFigures(const eng::Cursor &slips, QDate start, QDate end);

// The one-syllable weekday of D_요일 and D_요일1: "일" for Sunday to "토";
// empty for an invalid date.
QString weekdaySyllable(QDate d);

// Label14: "월계: " + the first of the start date's month + " 부터 " + the
// end date + "까지", the dates as yyyy.mm.dd.
QString monthLine(QDate start, QDate end);

} // namespace st
