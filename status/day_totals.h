#pragma once
// The status station's day totals per plant: shipped tons and trips of each
// plant from the day's slips, the planned tons from the day's schedules, the
// remainder and the shipping rate, and the texts of the boxes that show them.
//
// A slip counts for a plant by its BNO read as a number: odd numbers plant
// 1, even ones plant 2; a blank or non-numeric BNO reads 0 and counts for
// plant 2. Tons leave out the statuses 1 (void, return trip) and 5 (trip
// only); trips leave out only 1. The product kind plays no part.
#include <QList>
#include <QPair>
#include <QString>

namespace eng {
class Cursor;
}

namespace st {

// 1 or 2.
int slipPlant(const QString &bno);

struct DayTotals {
    double shipped1 = 0, shipped2 = 0; // tons
    int trips1 = 0, trips2 = 0;
    double planned = 0;

    double shipped() const;   // both plants
    int trips() const { return trips1 + trips2; }
    double remainder() const; // planned - shipped (of the slips, not the schedules' JAN)
    // shipped / planned * 100 rounded to two decimals; 0 when nothing is planned.
    double rate() const;
};

// The totals of the rows the company (company_jong) takes: 1 the entity
// code "001" or none, 2 "002", 3 every row. Rows hidden as deleted are left
// out; the cursors' own filters, orders and pointers play no part.
DayTotals dayTotals(const eng::Cursor &slips, const eng::Cursor &schedules, double companyJong);

// The value boxes with their texts: Text3 planned, Text4 shipped, Text6
// remainder ("9999.99"), Text7 rate ("999.99"), Text1 trips ("9999"), Text13,
// Text14, Text21 tons of plant 1, 2, both ("9999.99" and "T"), Text15,
// Text16, Text22 their trips ("9999" and "회").
QList<QPair<QString, QString>> totalBoxTexts(const DayTotals &t);

} // namespace st
