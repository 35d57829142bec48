#pragma once
// One truck's trips of the work day (car_disp1), without a window: from the
// work day's slips and a truck number to the rows of CAR_myResult1, the
// trip count and the truck's total load.
//
// The day's slips are those dated on the work day whose status is neither 1
// (void, return trip) nor 5 (trip-only): every corporate entity and both
// plants. Of them the truck's rows (CNO equal to the number, as stored) are
// summed into the total (LUBE_TOTAL); the listed rows leave out the word
// "삭제" and stand by time (equal times by customer and site); the trips
// are the listed rows with a load above 0 and a word other than "삭제" and
// "회차". The truck list counts by its own rule (statuses other than 1).
#include <QDate>
#include <QString>
#include <memory>

namespace eng {
class Cursor;
class MemCursor;
}

namespace st {

struct TruckTrips {
    // CAR_myResult1: SAHO, HYUN, BHAP, TIME, LUBE, BNO, CHEK_CONT.
    std::unique_ptr<eng::MemCursor> rows;
    int trips = 0;
    double total = 0;
};

// Over slips (fields DATE, CHEK, CHEK_CONT, CNO, SAHO, HYUN, BHAP, TIME,
// LUBE, BNO), whatever their filter and order. A truck without slips of the
// day gives no rows, 0 trips and 0.
TruckTrips truckTrips(const eng::Cursor &slips, QDate day, const QString &cno);

// Text2: truck number + "호(" + driver + ")", both as stored.
QString truckCaption(const QString &cno, const QString &name);
// Text1: "총 " + the count + " 회".
QString tripCountText(int trips);

} // namespace st
