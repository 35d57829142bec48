/*
 * Splits, checks and completes the values of water-truck runs before they are stored. The text
 * functions work on their argument alone, the pair check searches the rows already loaded, and the
 * run number is asked from the server. keepBlankRunsLocal hangs a check on the view that refuses
 * blank rows and otherwise fills in first the day, then the number.
 */
#include "status/water_runs.h"

#include "data/station.h"
#include "engine/connection.h"
#include "engine/dates.h"
#include "engine/schema.h"
#include "engine/viewcursor.h"

namespace st {

PickedTruck pickedTruck(const QString &carResult)
{
    // The characters at positions 4 to 11 are dropped: from "0012", eight more characters and
    // "ABC" come "0012" and "ABC".
    return {carResult.left(4), carResult.mid(12)};
}

bool holdsTruckPair(const eng::Cursor &runs, const QString &cno, const QString &name)
{
    // Compared as the row would store them (padded and cut to the widths).
    const int cnoField = runs.requireField(u"CNO");
    const int nameField = runs.requireField(u"NAME");
    const eng::Value wantCno = runs.fields()[cnoField].coerce(eng::Value(cno));
    const eng::Value wantName = runs.fields()[nameField].coerce(eng::Value(name));
    bool found = false;
    runs.eachRow([&](const eng::Record &r) {
        found = found || (r.value(cnoField).toText() == wantCno.toText() && r.value(nameField).toText() == wantName.toText());
    });
    return found;
}

int nextRunNumber(eng::Connection &c, const QString &table, const QString &wdate)
{
    // A day without rows gives a NULL maximum, which COALESCE turns into 0.
    const QVariant v = c.scalar(QStringLiteral("SELECT COALESCE(MAX(\"cono\"), 0) FROM %1 WHERE \"wdate\" = ?").arg(eng::sqlName(table)),
                                {QVariant(wdate)});
    return int(v.toDouble()) + 1;
}

QString runTimeRefusal(const QString &typed)
{
    const QString t = typed.trimmed();
    bool digits = t.size() == 4;
    for (const QChar ch : t)
        digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    // "2359" passes, "2400" fails on the hour and "1260" on the minute.
    if (!digits || t.left(2).toInt() > 23 || t.mid(2).toInt() > 59)
        return QStringLiteral("시간은 네 자리(시 00-23, 분 00-59)로 입력하십시오: %1").arg(t);
    return {};
}

void keepBlankRunsLocal(Station &s, eng::ViewCursor &runs)
{
    runs.setNewRowCheck([&s](eng::ViewCursor &v, int row) {
        const int cno = v.requireField(u"CNO");
        if (v.valueAt(row, cno).toText().trimmed().isEmpty())
            return false;
        const int wdate = v.requireField(u"WDATE");
        if (!v.valueAt(row, wdate).toDate().isValid())
            v.setValueAt(row, u"WDATE", eng::Value(eng::parseDateText(s.g().yydate.get())));
        // The date has to be settled by now, because the number is counted within that day.
        if (v.valueAt(row, v.requireField(u"CONO")).toNumber() == 0) {
            const QString day = eng::dateText(v.valueAt(row, wdate).toDate());
            v.setValueAt(row, u"CONO", eng::Value(double(nextRunNumber(v.connection(), v.definition().table, day))));
        }
        return true;
    });
}

} // namespace st
