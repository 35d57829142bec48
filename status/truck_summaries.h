#pragma once
// The truck summaries of the report screen, without a window: 5 "차량월별"
// (each truck's trips, returns and deletions over the range and the
// month), 8 "차량별" (quantity, trips, returns, support runs, first and last
// trip in the range) and 9 "차량 원장" (one truck's trips line by line),
// with the report globals they set. They use the terms of
// status/summary_terms.h.
//
// A return trip is a slip of status 1 with the word "회차"; status 1 with any
// other word is a deletion; statuses 0, 2, 3 and 4 are normal trips; status
// 5 counts nowhere. A trip counts 1 per slip, a support run 1 per run; runs
// add nothing to loads or trips.
#include "status/summary_terms.h"

#include <QString>
#include <memory>
#include <optional>

namespace st {

// Summary 5 into myResult4: per truck number and driver, ordered by cno:
// cno, name, lube (the first row's), 출하량/회전수 (normal trips in range),
// 회차량/회차수 (return trips in range), 월_회차수 (return trips of the
// month), 총출하량/총_회전수 (normal and return trips in range), 삭제량/
// 삭제수 (deletions in range), 월_회전수 (normal and return trips of the
// month), 물차수 (runs in range), 월_물차수 (runs of the month). The month
// is every row of the views (S_DATE to E_DATE); its runs are rebuilt over
// the whole month.
std::unique_ptr<eng::MemCursor> truckMonthSummary(const SummaryInput &in);

// Summary 8 into myResult4: per truck number and driver, ordered by cno:
// cno, name, 출하량 and 회전수 (counted slips in range), 회차수 (return
// trips), 물차수 (runs), 첫차 and 막차 (tripClock of the earliest and the
// latest readable time among the truck's slips in range of every status and
// its runs; blank when it has none).
std::unique_ptr<eng::MemCursor> truckRangeSummary(const SummaryInput &in);

// Summary 9 into myResult4: the slips in range of the ledger's truck that
// are counted or return trips, then its runs as "물차" lines with load 0;
// ordered by date, time, scode, hcode: cno, name, date, scode, saho, hcode,
// hyun, bcode, bhap, time, lube, 출하량, 순번 (the row's place before the
// ordering, slips first), code, cono.
std::unique_ptr<eng::MemCursor> truckLedger(const SummaryInput &in);

// Whether a truck number belongs to the ledger's truck: the number, as wide
// as its field, begins with the box's text, compared as far as the text
// reaches (" " finds the numbers that begin with a blank; "%" and "_" are
// plain characters).
bool ledgerTruck(const QString &cno, int width, const QString &boxText);

// The report globals LUBE_TOTAL and 총회전수.
struct TruckFigures {
    double lube = 0;
    double trips = 0;
};
// Summary 8: the counted slips dated on the range's last day, of every
// truck, entity and product kind; trips are those with a load above 0.
TruckFigures lastDayFigures(const SummaryInput &in);
// Summary 9: lube of every counted slip in range (every truck, entity and
// kind); trips: the ledger truck's slips in range, counted or return trips,
// with a load above 0, whatever the entity and product kind.
TruckFigures ledgerFigures(const SummaryInput &in);

// A trip time HHMM as a number; nothing for an empty or unreadable text
// ("-", "7:30", letters).
std::optional<int> tripTime(const QString &time);
// 첫차 and 막차 of a time: the hour right-aligned in two places with a
// blank for its leading zero (" 7:30"); an hour of 24 or more (a night
// trip past midnight) loses 24 and is written with two digits (2510 gives
// "01:10", 2405 "00:05").
QString tripClock(int hhmm);

} // namespace st
