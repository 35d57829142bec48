/*
 * Groups slips by truck in one pass into byte-ordered maps, then writes the maps out as tables
 * that need no further sort. truckListRows takes one month and groups by number and driver;
 * carViewRows sets no date limit and groups by number alone. Both round loads only after summing.
 * The small functions beside them search a finished list or word its count.
 */
#include "status/truck_list.h"

#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/numbers.h"
#include "engine/value.h"
#include "status/report_range.h"

#include <map>

namespace st {

namespace {

// A text as it sorts: CP949 bytes without trailing blanks.
QByteArray sortKey(const QString &text)
{
    return eng::cp949::encode(eng::trimRight(text));
}

eng::FieldDef widthOf(const eng::Cursor &slips, const char16_t *field, const QString &as)
{
    eng::FieldDef f = slips.fields().at(slips.requireField(field));
    f.name = as;
    return f;
}

} // namespace

eng::FieldList truckListFields(const eng::Cursor &slips)
{
    return {widthOf(slips, u"CNO", QStringLiteral("cno")),
            widthOf(slips, u"NAME", QStringLiteral("name")),
            {QStringLiteral("일회전수"), 'N', 5, 0},
            {QStringLiteral("월회전수"), 'N', 5, 0},
            {QStringLiteral("출하량"), 'N', 10, 2}};
}

std::unique_ptr<eng::MemCursor> truckListRows(const eng::Cursor &slips, QDate day)
{
    const int date = slips.requireField(u"DATE"), cno = slips.requireField(u"CNO"), name = slips.requireField(u"NAME"),
              chek = slips.requireField(u"CHEK"), lube = slips.requireField(u"LUBE");
    struct Truck {
        eng::Value cno, name;
        bool seen = false;
        bool ofDay = false;
        int dayTrips = 0, monthTrips = 0;
        double tons = 0;
    };
    std::map<QByteArray, Truck> trucks;
    slips.eachRow([&](const eng::Record &r) {
        const QDate d = r.value(date).toDate();
        // Only year and month are compared, so a slip dated after day but in its month still
        // counts for the month.
        if (!d.isValid() || d.year() != day.year() || d.month() != day.month())
            return;
        const eng::Value c = r.value(cno), n = r.value(name);
        // The zero byte separates number and name and sorts before other bytes, so the number
        // decides first, and "1" with "23" stays apart from "12" with "3".
        Truck &t = trucks[sortKey(c.toText()) + '\0' + sortKey(n.toText())];
        if (!t.seen) {
            t.seen = true;
            t.cno = c;
            t.name = n;
        }
        const double status = r.value(chek).toNumber();
        const bool trip = countedTrip(status);
        // Set whatever the status, which keeps a truck with only a void. For three slips of that
        // day with status 0, 5 and 1, dayTrips becomes 2 and only the first adds tons.
        t.ofDay = t.ofDay || d == day;
        t.dayTrips += trip && d == day;
        t.monthTrips += trip;
        if (countedSlip(status))
            t.tons += r.value(lube).toNumber();
    });
    std::vector<QVector<eng::Value>> rows;
    // The day filter comes last, since the month's figures need the slips of other days too.
    for (const auto &[key, t] : trucks)
        if (t.ofDay)
            rows.push_back({t.cno, t.name, t.dayTrips, t.monthTrips, eng::roundHalfAway(t.tons, 2)});
    auto out = std::make_unique<eng::MemCursor>(kTruckListAlias, truckListFields(slips));
    out->loadRows(rows);
    return out;
}

QString truckCountText(int trucks)
{
    // Pads to three characters, so 7 gets two blanks before it; a longer number is not cut.
    return QStringLiteral("운행:%1대").arg(trucks, 3);
}

QString resizedCountText(const eng::Cursor &list)
{
    const int cno = list.requireField(u"cno");
    int n = 0;
    for (int row : list.visibleRows())
        n += !list.valueAt(row, cno).toText().trimmed().isEmpty();
    return QStringLiteral("운행: %1대").arg(n);
}

int findTruck(const eng::Cursor &list, const QString &typed)
{
    const int cno = list.requireField(u"cno");
    const QString wanted = typed.trimmed();
    // Positions count from 0 and record numbers from 1, which leaves 0 free to mean no match.
    // Typing "152" finds "1152".
    for (int row : list.visibleRows())
        if (list.valueAt(row, cno).toText().trimmed().endsWith(wanted))
            return row + 1;
    return 0;
}

std::unique_ptr<eng::MemCursor> carViewRows(const eng::Cursor &slips)
{
    const int date = slips.requireField(u"DATE"), time = slips.requireField(u"TIME"), cno = slips.requireField(u"CNO"),
              name = slips.requireField(u"NAME"), chek = slips.requireField(u"CHEK"), lube = slips.requireField(u"LUBE");
    struct Truck {
        eng::Value cno, name;
        bool seen = false;
        QString latest; // date and time of the slip the name is from
        int trips = 0;
        double tons = 0;
    };
    std::map<QByteArray, Truck> trucks;
    slips.eachRow([&](const eng::Record &r) {
        const double status = r.value(chek).toNumber();
        if (!countedTrip(status))
            return;
        const eng::Value c = r.value(cno);
        Truck &t = trucks[sortKey(c.toText())];
        const QString when = eng::dateText(r.value(date).toDate()) + r.value(time).toText();
        // Date and time are joined and compared as text, so the latest slip supplies the name; >=
        // lets the later row win a tie.
        if (!t.seen || when >= t.latest) {
            t.seen = true;
            t.cno = c;
            t.name = r.value(name);
            t.latest = when;
        }
        ++t.trips;
        // Status 1 has already returned, so this test leaves out status 5, which counts as a trip
        // without tons.
        if (countedSlip(status))
            t.tons += r.value(lube).toNumber();
    });
    std::vector<QVector<eng::Value>> rows;
    for (const auto &[key, t] : trucks)
        rows.push_back({t.cno, t.name, t.trips, eng::roundHalfAway(t.tons, 2)});
    auto out = std::make_unique<eng::MemCursor>(
        QStringLiteral("myResult1"),
        eng::FieldList{widthOf(slips, u"CNO", QStringLiteral("CNO")), widthOf(slips, u"NAME", QStringLiteral("NAME")),
                       {QStringLiteral("회전수"), 'N', 5, 0}, {QStringLiteral("출하량"), 'N', 10, 2}});
    out->loadRows(rows);
    return out;
}

QString carViewCountText(int trucks)
{
    return QStringLiteral("%1 대").arg(trucks, 4);
}

} // namespace st
