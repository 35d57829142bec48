/*
 * Handles the truck queue in two separate ways: the rotation, the change stamp and the start truck
 * run as statements on a connection, while the list and save functions work on the cursor they are
 * given. The saves find their row through findPlanDateRow, by physical position counted from 0,
 * before they write anything. They read the row's old CarStatus first, so that statusCode can put
 * it back when no option is chosen. Plan dates have to come in the dashed form planDateKey makes,
 * since rows are compared with them as text.
 */
#include "status/truck_standby.h"

#include "engine/clock.h"
#include "engine/connection.h"
#include "engine/cursor.h"
#include "engine/value.h"

#include <algorithm>
#include <cmath>

namespace st {

namespace {

// Cuts blanks at the end only; leading ones stay and count in a comparison.
QString trimmedRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// Looks the field up by name at each call, which is why findPlanDateRow fetches its two positions
// once before its loop.
QString text(const eng::Cursor &view, int row, const char16_t *field)
{
    return view.valueAt(row, view.requireField(field)).toText();
}

double number(const eng::Cursor &view, int row, const char16_t *field)
{
    return view.valueAt(row, view.requireField(field)).toNumber();
}

// Writes into a row of the view whatever its filter (GO ignores it).
void put(eng::Cursor &view, int row, const char16_t *field, const eng::Value &v)
{
    // Record numbers start at 1, rows at 0. The move stays in effect after the write, so a caller
    // that needs another current record has to go there itself.
    view.go(row + 1);
    view.replace(field, v);
}

} // namespace

QString planDateKey(const QString &yydate)
{
    // QString::replace changes the string in place, so it works on a copy.
    QString k = yydate;
    return k.replace(QLatin1Char('.'), QLatin1Char('-'));
}

int statusOption(const QString &code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return 1;
    bool ok = false;
    const double v = c.toDouble(&ok);
    // Text that is not a number selects no option, the same as a negative code.
    if (!ok || v < 0)
        return 0;
    // The floor drops the last digit: "10" gives 2 and "45" still gives 5, while "50" gives 6 and
    // ends as 0.
    const int option = int(std::floor(v / 10)) + 1;
    return option >= 1 && option <= 5 ? option : 0;
}

QString statusCode(int option, const QString &kept)
{
    if (option < 1 || option > 5)
        return kept;
    // Option 1 gives "00" and option 3 gives "20", which statusOption reads back as the same
    // option.
    return QStringLiteral("%1").arg((option - 1) * 10, 2, 10, QLatin1Char('0'));
}

bool isStandbyStatus(const QString &code)
{
    return code.trimmed() == QLatin1String("10");
}

void keepStandbyRows(eng::Cursor &view, const QString &planDateKey)
{
    const int plan = view.requireField(u"PlanDate"), status = view.requireField(u"CarStatus"),
              order = view.requireField(u"StandbyOrder"), tag = view.requireField(u"TagTime");
    // The lambdas hold the field positions and the date by value, because the view runs them after
    // this call has returned.
    view.setFilter(
        [=](const eng::Record &r) {
            return r.value(plan).toText().trimmed() == planDateKey && isStandbyStatus(r.value(status).toText());
        },
        QStringLiteral("PlanDate = m.planDateKey AND TRIM(CarStatus) == '10'"));
    // The order shifted clear of negatives and zero-padded sorts as a
    // number ahead of the time text.
    view.setOrder(
        [=](const eng::Record &r) {
            // Order -5 becomes 00000999999995 and 12 becomes 00001000000012. No decimals are kept,
            // so orders that round to the same whole number are told apart by TagTime.
            return eng::Value(QStringLiteral("%1|").arg(r.value(order).toNumber() + 1e9, 14, 'f', 0, QLatin1Char('0'))
                              + r.value(tag).toText());
        },
        QStringLiteral("StandbyOrder, TagTime"));
    view.goTop();
}

void showAllStandbyRows(eng::Cursor &view)
{
    const int plan = view.requireField(u"PlanDate"), car = view.requireField(u"CarNo");
    view.clearFilter();
    view.setOrder([=](const eng::Record &r) { return eng::Value(r.value(plan).toText() + u'|' + r.value(car).toText()); },
                  QStringLiteral("PlanDate, CarNo"));
    view.goTop();
}

QString standbyCountText(int rows)
{
    return QStringLiteral("%1 대").arg(rows, 4);
}

bool startTruckMatches(const QString &carNo, const QString &typed)
{
    const QString t = trimmedRight(typed);
    // An empty text is a prefix of every number; without this test rotationBase would take the
    // highest truck of all.
    return !t.isEmpty() && trimmedRight(carNo).startsWith(t);
}

std::optional<int> rotationBase(const QVector<RotationTruck> &trucks, const QString &typed)
{
    std::optional<int> base;
    // Typed "12" matches "1234" at index 3 and "1250" at index 7; the base is then 7.
    for (const RotationTruck &t : trucks)
        if (startTruckMatches(t.carNo, typed))
            base = base ? std::max(*base, t.carIndex) : t.carIndex;
    return base;
}

int priorOrder(int carIndex, int base, int last)
{
    // With base 4 and last 10, indexes 4 to 10 become 1 to 7 and indexes 1 to 3 become 8 to 10.
    // rotateStandby does the same sum in SQL, so the two have to change together.
    return carIndex >= base ? carIndex - (base - 1) : carIndex + (last - base + 1);
}

void stampStandbyChange(eng::Connection &truck)
{
    // Within rotateStandby a transaction is already open; a commit here would end it early, so
    // commit and rollback are then left to the caller.
    const bool own = !truck.inTransaction();
    if (own)
        truck.begin();
    try {
        truck.exec(QStringLiteral("UPDATE DataUpdated SET UpdateTime = ? WHERE TableName = ?"),
                   {eng::Clock::instance().timeOfDay().toString(QStringLiteral("HH:mm:ss")), QStringLiteral("CarWork")});
        if (own)
            truck.commit();
    } catch (...) {
        if (own && truck.inTransaction())
            truck.rollback();
        throw;
    }
}

QString readStartTruck(eng::Connection &truck)
{
    const QVariant v = truck.scalar(QStringLiteral("SELECT ItemValue FROM Conf_Config WHERE SectionKey = ? AND ItemKey = ?"),
                                    {QStringLiteral("CarStandby"), QStringLiteral("StartCarNo")});
    // A NULL ItemValue reads as empty too, just like a missing row.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

RotationOutcome rotateStandby(eng::Connection &truck, const QString &planDateKey, const QString &typed)
{
    RotationOutcome out;
    const QString start = trimmedRight(typed);
    if (start.isEmpty())
        return out;
    QVector<RotationTruck> trucks;
    // CarIndex is r[2] because GroupID stands between it and CarNo; keep the indexes in step with
    // the select list.
    for (const auto &r : truck.query(QStringLiteral("SELECT CarNo, GroupID, CarIndex FROM Car")).rows)
        trucks.append({r[0].toString(), r[2].toInt()});
    // Settled before begin(), so an unknown truck returns with no transaction opened.
    const std::optional<int> base = rotationBase(trucks, start);
    if (!base) {
        out.result = RotationOutcome::Result::Unknown;
        out.message = kUnknownStartTruck;
        return out;
    }
    int last = 0;
    // The highest index of all trucks, not just of the matching ones, because the trucks before
    // the base are numbered on from it.
    for (const RotationTruck &t : trucks)
        last = std::max(last, t.carIndex);
    out.base = *base;
    out.last = last;

    truck.begin();
    try {
        const QString section = QStringLiteral("CarStandby"), item = QStringLiteral("StartCarNo");
        // A count of 0 changed rows means the setting has no row yet, so it is inserted.
        if (truck.exec(QStringLiteral("UPDATE Conf_Config SET ItemValue = ?, EditDate = CURRENT_TIMESTAMP WHERE SectionKey = ? AND ItemKey = ?"),
                       {start, section, item})
            == 0)
            truck.exec(QStringLiteral("INSERT INTO Conf_Config (SectionKey, ItemKey, ItemValue, EditDate) VALUES (?, ?, ?, CURRENT_TIMESTAMP)"),
                       {section, item, start});
        truck.exec(QStringLiteral("UPDATE Car SET PriorOrder = CarIndex - ? WHERE CarIndex >= ?"), {*base - 1, *base});
        truck.exec(QStringLiteral("UPDATE Car SET PriorOrder = CarIndex + ? WHERE CarIndex < ?"), {last - *base + 1, *base});
        // Read after both updates, so the loop passes on the new PriorOrder. Rows at kOnTripOrder
        // or above fail the last condition and keep their order.
        for (const auto &r : truck.query(QStringLiteral("SELECT CarNo, PriorOrder FROM Car")).rows)
            truck.exec(QStringLiteral("UPDATE CarWork SET StandbyOrder = ? WHERE PlanDate = ? AND CarNo = ? AND StandbyOrder < ?"),
                       {r[1].toInt(), planDateKey, r[0].toString(), kOnTripOrder});
        stampStandbyChange(truck);
        truck.commit();
    } catch (...) {
        if (truck.inTransaction())
            truck.rollback();
        throw;
    }
    out.result = RotationOutcome::Result::Rotated;
    return out;
}

int findPlanDateRow(const eng::Cursor &view, const QString &planDateKey, const QString &carNo)
{
    const QString wanted = carNo.trimmed();
    if (wanted.isEmpty())
        return -1;
    const int plan = view.requireField(u"PlanDate"), car = view.requireField(u"CarNo");
    // The first match in physical order wins, and deleted rows are passed over. The row's date is
    // trimmed but planDateKey is not, so it must come without blanks.
    for (int row = 0; row < view.recordCount(); ++row)
        if (!view.rowDeleted(row) && view.valueAt(row, plan).toText().trimmed() == planDateKey
            && view.valueAt(row, car).toText().trimmed() == wanted)
            return row;
    return -1;
}

TruckRowEntry entryOfRow(const eng::Cursor &view, int row)
{
    TruckRowEntry e;
    e.carNo = text(view, row, u"CarNo");
    e.driverName = text(view, row, u"DriverName");
    // A code outside the five options becomes 0 here, and a save then keeps the row's own code.
    e.option = statusOption(text(view, row, u"CarStatus"));
    e.standbyOrder = number(view, row, u"StandbyOrder");
    e.dayTotal = number(view, row, u"DayTotal");
    e.dayReal = number(view, row, u"DayReal");
    e.dayAdjust = number(view, row, u"DayAdjust");
    return e;
}

SaveOutcome saveTruckStatus(eng::Cursor &view, const QString &planDateKey, const TruckRowEntry &e)
{
    const int row = findPlanDateRow(view, planDateKey, e.carNo);
    if (row < 0)
        return {SaveOutcome::Result::NotToday, kNotToday};
    const QString kept = text(view, row, u"CarStatus");
    put(view, row, u"StandbyOrder", e.standbyOrder);
    put(view, row, u"CarStatus", statusCode(e.option, kept));
    return {SaveOutcome::Result::Saved, kSaved};
}

QString missingEntryText(const TruckRowEntry &e)
{
    QString m;
    if (e.carNo.trimmed().isEmpty())
        m += QStringLiteral("차량번호를 입력 하세요.\r");
    if (e.driverName.trimmed().isEmpty())
        m += QStringLiteral("이름을 입력 하세요.");
    return m;
}

SaveOutcome saveTruckCounts(eng::Cursor &view, const QString &planDateKey, const QString &hostCarNo, const TruckRowEntry &e)
{
    if (const QString missing = missingEntryText(e); !missing.isEmpty())
        return {SaveOutcome::Result::Refused, missing};
    const int row = findPlanDateRow(view, planDateKey, hostCarNo);
    if (row < 0)
        return {SaveOutcome::Result::NotToday, kNotToday};
    const QString host = hostCarNo.trimmed(), typed = e.carNo.trimmed();
    // An unchanged number would find the very row being saved, so only a changed one is looked up.
    // Nothing has been written yet, so a refusal leaves the view as it was.
    if (typed != host && findPlanDateRow(view, planDateKey, typed) >= 0)
        return {SaveOutcome::Result::Refused,
                QStringLiteral("%1 차량은 이미 금일 운행 자료가 있습니다. 저장하지 않았습니다.").arg(typed)};

    // Read before DayTotal is overwritten: with an old total of 5, dayReal 6 and dayAdjust 1, the
    // new total is 7 and later rows gain 2. The entry's own dayTotal is not used.
    const double before = number(view, row, u"DayTotal");
    const double total = e.dayReal + e.dayAdjust;
    const QString kept = text(view, row, u"CarStatus");
    put(view, row, u"CarNo", e.carNo);
    put(view, row, u"DriverName", e.driverName);
    put(view, row, u"StandbyOrder", e.standbyOrder);
    put(view, row, u"DayTotal", total);
    put(view, row, u"DayReal", e.dayReal);
    put(view, row, u"DayAdjust", e.dayAdjust);
    put(view, row, u"CarStatus", statusCode(e.option, kept));

    const double difference = total - before;
    // yyyy-mm-dd: the month is the first seven characters, the days compare as text.
    const QString month = planDateKey.left(7);
    const int plan = view.requireField(u"PlanDate"), car = view.requireField(u"CarNo");
    std::vector<std::pair<QString, int>> later;
    // Later rows are matched by host, the old number, which they still carry even when this row
    // has just been given another.
    for (int r = 0; r < view.recordCount(); ++r) {
        const QString day = view.valueAt(r, plan).toText().trimmed();
        if (r != row && !view.rowDeleted(r) && view.valueAt(r, car).toText().trimmed() == host && day.left(7) == month
            && day > planDateKey)
            later.emplace_back(day, r);
    }
    std::sort(later.begin(), later.end());
    if (difference != 0)
        for (const auto &[day, r] : later) {
            put(view, r, u"MonthTotal", number(view, r, u"MonthTotal") + difference);
            put(view, r, u"YearTotal", number(view, r, u"YearTotal") + difference);
        }
    // The writes to later rows moved the current record; this goes back to the saved one.
    view.go(row + 1);
    return {SaveOutcome::Result::Saved, kSaved};
}

} // namespace st
