/*
 * Turns one day's schedule and slip files into a list of trucks grouped by customer and site. The
 * day files are first copied into two tables, then the computation reads those copies without
 * changing them, and the result is finally written to two result tables. Slips are joined to
 * schedules by CODE, and a truck keeps only its latest slip. Times after midnight stay above 2400
 * through the computation and in the stored rows, and only shownTime() brings them back under 24
 * hours.
 */
#include "status/dispatch_status.h"

#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "status/truck_summaries.h"

#include <QHash>
#include <algorithm>

namespace st {

QString 누계데이타작성(eng::LocalTable &schedules, eng::LocalTable &slips, const QString &programFolder,
                     const eng::DriveMap &drives, const QString &folder, const QDate &day)
{
    const DayFileRead ye = appendDayFile(schedules, programFolder, scheduleDayFile(day, folder), drives);
    const DayFileRead so = appendDayFile(slips, programFolder, slipDayFile(day, folder), drives, [](const eng::Record &r) {
        const double chek = r.value(u"CHEK").toNumber();
        return chek != 1 && chek != 5;
    });
    // Either both copies hold the day or neither does, so slips are not joined to the schedules of
    // a failed load. When both files fail, only the schedule file's error is returned.
    if (!ye.ok() || !so.ok()) {
        schedules.zap();
        slips.zap();
        return !ye.ok() ? ye.error : so.error;
    }
    const int ydate = slips.requireField(u"YDATE");
    const eng::Value chosen(day);
    // 배차현황 drops slips whose YDATE is not the chosen day, so a slip left with an empty date would
    // vanish from the list.
    slips.scan([&](eng::Cursor &c) {
        if (!c.value(ydate).toDate().isValid())
            c.replace(ydate, chosen);
    });
    slips.goTop();
    return {};
}

// For example, a slip at 00:30 dated one day after its YDATE gives 30 + 2400 = 2430, later than
// 2350 of the day itself. A missing date or any other distance between the two leaves the time as
// read.
std::optional<int> dispatchTime(const QString &time, const QDate &date, const QDate &ydate)
{
    std::optional<int> t = tripTime(time);
    if (t && date.isValid() && ydate.isValid() && date == ydate.addDays(1))
        *t += 2400;
    return t;
}

// Text without a colon, or with an hour that is no number, comes back unchanged. Otherwise the
// hour gets two digits and the rest is kept from the colon on: "25:10" becomes "01:10".
QString shownTime(const QString &stored)
{
    const int colon = stored.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return stored;
    bool ok = false;
    int hour = stored.left(colon).toInt(&ok);
    if (!ok)
        return stored;
    if (hour >= 24)
        hour -= 24;
    return QStringLiteral("%1%2").arg(hour, 2, 10, QLatin1Char('0')).arg(stored.mid(colon));
}

namespace {
// Zero becomes eight blanks, the width that STR is asked for, so it shows as an empty cell.
QString quantity(double v)
{
    return v == 0 ? QString(8, QLatin1Char(' ')) : eng::STR(v, 8, 2);
}

// The best slip found so far for a truck. The time starts at -1 so that even a first slip at 0
// replaces it; the rows are zero-based, ready for valueAt().
struct Latest {
    int time = -1;
    QDate date;
    int slipRow = -1;
    int scheduleRow = -1;
};
} // namespace

DispatchResult 배차현황(const eng::Cursor &schedules, const eng::Cursor &slips, const QDate &day)
{
    DispatchResult out;
    const int ye = schedules.requireField(u"YE"), ch = schedules.requireField(u"CH"), jan = schedules.requireField(u"JAN"),
              nuge = schedules.requireField(u"NUGE"), sCode = schedules.requireField(u"CODE");
    QHash<int, int> scheduleOf; // CODE -> first schedule row
    schedules.eachRow([&](const eng::Record &r) {
        out.totals.planned += r.value(ye).toNumber();
        out.totals.shipped += r.value(ch).toNumber();
        out.totals.remaining += r.value(jan).toNumber();
        out.totals.trips += r.value(nuge).toNumber();
        const int code = int(r.value(sCode).toNumber());
        // A repeated CODE keeps its first schedule for the join, although the totals above count
        // every row. recno() starts at 1, hence the minus one.
        if (!scheduleOf.contains(code))
            scheduleOf.insert(code, r.recno() - 1);
    });
    // Clears the residue of adding many fractions; the trip count is left as summed.
    for (double *v : {&out.totals.planned, &out.totals.shipped, &out.totals.remaining})
        *v = eng::roundHalfAway(*v, 2);

    const int code = slips.requireField(u"CODE"), chek = slips.requireField(u"CHEK"), cno = slips.requireField(u"CNO"),
              time = slips.requireField(u"TIME"), date = slips.requireField(u"DATE"), ydate = slips.requireField(u"YDATE");
    QHash<QString, Latest> trucks;
    QStringList order; // trucks in the order first met
    slips.eachRow([&](const eng::Record &r) {
        const double status = r.value(chek).toNumber();
        if (status == 1 || status == 5 || r.value(ydate).toDate() != day)
            return;
        const auto sched = scheduleOf.constFind(int(r.value(code).toNumber()));
        if (sched == scheduleOf.constEnd())
            return; // no schedule of the day: the join drops it
        // An unreadable time counts as 0, even on a slip dated the next day, so it loses to any
        // later time of the same truck. A truck with no readable time is listed at 00:00.
        const int t = dispatchTime(r.value(time).toText(), r.value(date).toDate(), r.value(ydate).toDate()).value_or(0);
        // Trailing blanks are cut so that padding cannot split one truck into two entries.
        const QString truck = eng::trimRight(r.value(cno).toText());
        auto it = trucks.find(truck);
        if (it == trucks.end()) {
            order << truck;
            it = trucks.insert(truck, Latest{});
        }
        // Strictly greater, so of two slips with the same time the one read first stays. The
        // schedule row moves along with the slip, which means the truck is listed only under the
        // site it served last.
        if (t > it->time)
            *it = Latest{t, r.value(date).toDate(), r.recno() - 1, *sched};
    });

    struct Keyed {
        DispatchRow row;
        QDate date;
        int time;
    };
    QList<Keyed> rows;
    for (const QString &truck : order) {
        const Latest &l = trucks[truck];
        auto slip = [&](const char16_t *f) { return eng::trimRight(slips.valueAt(l.slipRow, slips.requireField(f)).toText()); };
        DispatchRow row;
        row.saho = slip(u"SAHO");
        row.hyun = slip(u"HYUN");
        row.scode = slip(u"SCODE");
        row.hcode = slip(u"HCODE");
        row.cno = truck;
        row.name = slip(u"NAME");
        row.ye = quantity(schedules.valueAt(l.scheduleRow, ye).toNumber());
        row.ch = quantity(schedules.valueAt(l.scheduleRow, ch).toNumber());
        // Splits HHMM by division: 2430 gives 24 and 30, stored as "24:30".
        row.time = QStringLiteral("%1:%2").arg(l.time / 100, 2, 10, QLatin1Char('0')).arg(l.time % 100, 2, 10, QLatin1Char('0'));
        rows << Keyed{row, l.date, l.time};
    }
    // Customer and site codes come first so that the trucks of one site are adjacent, which the
    // blanking below depends on. The truck number settles what is still equal after date and time.
    std::stable_sort(rows.begin(), rows.end(), [](const Keyed &a, const Keyed &b) {
        if (const int c = eng::cp949::compare(a.row.scode, b.row.scode))
            return c < 0;
        if (const int c = eng::cp949::compare(a.row.hcode, b.row.hcode))
            return c < 0;
        if (a.date != b.date)
            return a.date < b.date;
        if (a.time != b.time)
            return a.time < b.time;
        return eng::cp949::lessThan(a.row.cno, b.row.cno);
    });
    // Works on a copy of each row and blanks only the texts for display; the codes stay filled in
    // on every row.
    for (int i = 0; i < rows.size(); ++i) {
        DispatchRow r = rows[i].row;
        if (i > 0 && r.scode == rows[i - 1].row.scode && r.hcode == rows[i - 1].row.hcode)
            r.saho = r.hyun = r.ye = r.ch = QString();
        out.rows << r;
    }
    return out;
}

void writeDispatchTables(const eng::Cursor &schedules, const DispatchResult &r, eng::LocalTable &totals,
                         eng::LocalTable &rows)
{
    // Both tables are emptied first, so a day without rows leaves no trace of the one before.
    totals.zap();
    totals.appendFrom(schedules);
    rows.zap();
    for (const DispatchRow &d : r.rows) {
        rows.appendBlank();
        rows.replace(u"SAHO", eng::Value(d.saho));
        rows.replace(u"HYUN", eng::Value(d.hyun));
        rows.replace(u"YE", eng::Value(d.ye));
        rows.replace(u"CH", eng::Value(d.ch));
        rows.replace(u"CNO", eng::Value(d.cno));
        rows.replace(u"NAME", eng::Value(d.name));
        rows.replace(u"시간", eng::Value(d.time));
        rows.replace(u"SCODE", eng::Value(d.scode));
        rows.replace(u"HCODE", eng::Value(d.hcode));
    }
    totals.goTop();
    rows.goTop();
}

} // namespace st
