#pragma once
// The truck server's standby queue and truck rows, without a window: the
// status codes and their options, the work day's plan-date key, the
// standby list of the view t대기차량, the start-truck rotation, the change
// marker, and the saves of the status and counts panels.
//
// The truck server is shared with other software. Statements go straight
// to it (the connection of the role "truck", nhndtruck), bind every value,
// and name tables and columns as that server spells them (unquoted, so the
// lower-case stand-ins of tests and the demo answer too).
#include <QString>
#include <QVector>
#include <optional>

namespace eng {
class Connection;
class Cursor;
} // namespace eng

namespace st {

inline const QString kStandbyView = QStringLiteral("t대기차량");
inline const QString kStandbyAlias = QStringLiteral("c_TCarWork");
// StandbyOrder from here up marks a truck already on a trip.
constexpr int kOnTripOrder = 900;

// yydate with every "." replaced by "-": 2001.12.01 is 2001-12-01.
QString planDateKey(const QString &yydate);

// The option (1-5) of a status code: the whole part of code / 10, plus 1;
// an empty code gives 1. 0 (no option selected) for a code above "40" or
// below "00".
int statusOption(const QString &code);
// The code of an option: (option - 1) * 10 in two digits; an option outside
// 1-5 (none selected) keeps the code the row had.
QString statusCode(int option, const QString &kept = {});
// The standby trucks: code "10", blanks around it ignored.
bool isStandbyStatus(const QString &code);

// The standby list on the view: the rows of the plan date whose status is
// standby, ordered by StandbyOrder (as a number), then TagTime (as text).
void keepStandbyRows(eng::Cursor &view, const QString &planDateKey);
// The whole view again: every plan date and status, ordered by plan date and
// truck number (the right-click window).
void showAllStandbyRows(eng::Cursor &view);
// txt대기차량수: the number right-aligned in four characters, " 대".
QString standbyCountText(int rows);

// A truck of Car as the rotation reads it.
struct RotationTruck {
    QString carNo;
    int carIndex = 0;
};
// Whether a truck number begins with the typed number (trailing blanks of
// both ignored; every character plain, no pattern).
bool startTruckMatches(const QString &carNo, const QString &typed);
// Base of the rotation: the highest CarIndex of the trucks matching typed;
// nothing when none does.
std::optional<int> rotationBase(const QVector<RotationTruck> &trucks, const QString &typed);
// PriorOrder of a truck: from the base on, index - (base - 1); before it,
// index + (last - base + 1).
int priorOrder(int carIndex, int base, int last);

inline const QString kUnknownStartTruck = QStringLiteral("등록되지 않은 차량번호 입니다.");

struct RotationOutcome {
    enum class Result { Nothing, Unknown, Rotated };
    Result result = Result::Nothing;
    int base = 0, last = 0;
    QString message; // what the panel shows (the unknown truck)
};

// cmd시작차량정렬 on the truck server: stores the typed start truck in
// Conf_Config ("CarStandby", "StartCarNo"), renumbers Car's PriorOrder from
// it, sets the plan date's CarWork rows below 900 to their truck's new
// order and stamps DataUpdated "CarWork", all in one transaction: other
// clients see the whole rotation or none of it, and a failure leaves every
// table as it was (the error is thrown after the rollback). An empty typed
// text does nothing; a number no truck begins with changes nothing.
RotationOutcome rotateStandby(eng::Connection &truck, const QString &planDateKey, const QString &typed);

// The change marker: UpdateTime of DataUpdated "CarWork" = the station's
// time hh:mm:ss, committed (inside an open transaction it joins it).
void stampStandbyChange(eng::Connection &truck);

// ItemValue of Conf_Config ("CarStandby", "StartCarNo"): empty when there
// is no such row. Throws when the statement fails.
QString readStartTruck(eng::Connection &truck);

// What a status or counts panel shows and saves.
struct TruckRowEntry {
    QString carNo;       // Text5
    QString driverName;  // Text6
    int option = 5;      // Optiongroup1 (0: none selected)
    double standbyOrder = 0; // Text4
    double dayTotal = 0, dayReal = 0, dayAdjust = 0; // Text1 to Text3
};

// The physical row of the plan date whose trimmed CarNo equals the trimmed
// number (an empty number finds none), or -1. Every row of the view counts,
// whatever its filter.
int findPlanDateRow(const eng::Cursor &view, const QString &planDateKey, const QString &carNo);
// The entry of a row of the view.
TruckRowEntry entryOfRow(const eng::Cursor &view, int row);

inline const QString kNotToday = QStringLiteral("금일 운행 차량이 아님니다.");
inline const QString kSaved = QStringLiteral("수정 저장되었습니다.");

struct SaveOutcome {
    enum class Result { Saved, NotToday, Refused };
    Result result = Result::Saved;
    QString message;
};

// car_status's save: StandbyOrder and CarStatus of the plan date's row of
// the entry's truck number, into the view (sent with its changed rows).
SaveOutcome saveTruckStatus(eng::Cursor &view, const QString &planDateKey, const TruckRowEntry &e);

// car_edit's empty-field message: "차량번호를 입력 하세요." and a carriage
// return when the number is empty, "이름을 입력 하세요." when the name is;
// empty when both are there.
QString missingEntryText(const TruckRowEntry &e);
// car_edit's save for the truck the panel was opened for (hostCarNo):
// refused with missingEntryText, or when the entry's number is another
// truck that already has a row on the plan date (two rows for one truck and
// day); else the row takes the entry, DayTotal = DayReal + DayAdjust, and
// the change of DayTotal is added to MonthTotal and YearTotal of the host
// truck's rows of later days of the same month (later months are left to
// the server's own software).
SaveOutcome saveTruckCounts(eng::Cursor &view, const QString &planDateKey, const QString &hostCarNo, const TruckRowEntry &e);

} // namespace st
