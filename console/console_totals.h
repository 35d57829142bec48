#pragma once
// The shipping console's day totals (tot_yejung), computed from the rows of
// the day's slip and schedule views without a window.
//
// Both sets are taken under the condition swherecustcode that
// 법인구분_swhere builds in its replacing mode (the company's entity, where
// both companies keep only coded rows, and the product kind of jepum_jong),
// evaluated row by row in code, and only rows of the work day count. Slips
// leave out the statuses 1 (void, return trip) and 5 (trip only) from tons
// and trips alike, and count for a plant only with BNO exactly "1" or "2"
// (plant numbers "3" and "4" count nowhere).
#include "data/globals.h"

#include <QList>
#include <QPair>
#include <QString>

namespace eng {
class Cursor;
}

namespace st {

struct ConsoleTotals {
    double shipped1 = 0, shipped2 = 0; // TOT_CH1, TOT_CH2
    int trips1 = 0, trips2 = 0;        // CAR_CNT1, CAR_CNT2
    double planned = 0;                // TOT_YE

    double shipped() const;   // TOT_CH: both plants
    int trips() const { return trips1 + trips2; } // TOT_NUGE
    double remainder() const; // TOT_JAN: planned - both plants' tons
};

// The totals of workDay's rows that swhereMatches(g, 2) takes. Rows hidden
// as deleted are left out; the cursors' filters, orders and pointers play
// no part. slips nullptr: the slip view did not open (start-up said so),
// and no slip counts.
ConsoleTotals consoleDayTotals(const eng::Cursor *slips, const eng::Cursor &schedules, const Globals &g,
                               const QString &workDay);

// The boxes with their texts: Text1 planned, Text2 plant 1's tons, Text3
// the remainder ("9999.99"), Text4 the trips ("9999").
QList<QPair<QString, QString>> consoleTotalTexts(const ConsoleTotals &t);

} // namespace st
