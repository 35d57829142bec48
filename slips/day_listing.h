#pragma once
// sujung2's listing: the local table SODBF\IM_SONG, opened exclusively in a
// work area of its own, emptied and filled by field name from the slip day
// file of the start-up day (common/day_file.h), filtered live on the
// console's current schedule yyecode, with its twelve orders. And the rules
// by which a listed row reaches a slip of the day's slip view.
#include "engine/cursor.h"

#include <QList>
#include <QString>

namespace eng {
class LocalTable;
class ViewCursor;
} // namespace eng

namespace st {

class Globals;
class Station;

inline const QString kListingAlias = QStringLiteral("im_song");

struct ListingOpen {
    int area = 0;      // the listing's work area
    int rows = 0;      // rows taken from the day file
    QString message;   // the day file could not be read (the listing stays empty)
};
// Closes an IM_SONG already open (no other area is touched), opens it
// exclusively in the next free area under the alias im_song, empties it
// and fills it from the day file; sets the filter on yyecode and order 1.
ListingOpen openListing(Station &s);

// The twelve orders: CONO, CODE, SCODE, SAHO, HCODE, HYUN, BCODE, BHAP,
// TIME, CNO, NAME, and BNO followed by CONO as a right-aligned
// four-character number. n is 1 to 12.
eng::Cursor::KeyFn listingOrder(const eng::Cursor &listing, int n);
QString listingOrderName(int n);

// Whether corrections may reach the day's slips and schedules: only while
// the console shows the start-up day (yydate is the day of lcymd), because
// the listing's numbers are the start-up day's.
bool carriesToServer(const Globals &g);

// The slip of the view that a listed row stands for: the one slip of the
// same DATE, CODE and CONO (the view's filter and order left aside). -1
// when there is none or more than one: nothing is written then.
int matchingSlip(const eng::Cursor &song, const eng::Record &listed);

// "추  가" is allowed for this schedule: its CHK is 3 while today is still
// the start-up day, or today is past the start-up day.
bool addAllowed(double scheduleChk, const QString &today, const QString &lcymd);

// The base of a slip added to schedule code: the NUGE1 and NUGE2 of the
// schedule's counted slip with the highest number (0 and 0 without one).
struct AddBase {
    double trips = 0;
    double cumulative = 0;
};
AddBase addBase(const eng::Cursor &song, double code);

// The fields a slip added to a schedule takes from it (Part of "추  가"),
// with the schedule's entity; DATE, NUGE1 and NUGE2 are the caller's.
QList<QPair<QString, eng::Value>> addedSlipValues(const eng::Cursor &schedule);

} // namespace st
