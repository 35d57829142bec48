/*
 * Counts runs and trips per truck number in SQL and joins them in memory with the standby trucks
 * into three tables. countRuns and countTrips each send one grouped query and hand back plain
 * counts; standbyTally takes those counts with the two cursors and uses no connection itself. Its
 * order of steps matters: the master's numbers are indexed first, they decide which standby rows
 * are kept, and the kept trucks later drive the trips table. Matching uses truckKey and ordering
 * uses sortKey, which differ in how they treat leading blanks.
 */
#include "status/standby_tally.h"

#include "engine/connection.h"
#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/schema.h"
#include "engine/value.h"
#include "status/truck_standby.h"

#include <map>

namespace st {

namespace {

// Copies the source field's definition and changes only the name, so the result column keeps the
// source's type and width.
eng::FieldDef fieldOf(const eng::Cursor &c, const char16_t *field, const QString &as)
{
    eng::FieldDef f = c.fields().at(c.requireField(field));
    f.name = as;
    return f;
}

// Truck numbers match without their surrounding blanks ...
QString truckKey(const eng::Value &v)
{
    return v.toText().trimmed();
}

// ... and sort as the cno tag sorted them: CP949 bytes, trailing blanks
// ignored (" 812" before "1152").
QByteArray sortKey(const eng::Value &v)
{
    return eng::cp949::encode(eng::trimRight(v.toText()));
}

// Counts per truck number as the cno tag groups it (trailing blanks
// ignored), in cno order.
std::map<QByteArray, TruckCount> merged(const QVector<TruckCount> &counts)
{
    std::map<QByteArray, TruckCount> out;
    for (const TruckCount &c : counts) {
        // The server groups by the text as stored, so "812" and "812 " can arrive as two entries.
        // They share a sort key here and their counts add up; the first non-empty spelling stands
        // for both.
        TruckCount &m = out[sortKey(eng::Value(c.cno))];
        if (m.cno.isEmpty())
            m.cno = c.cno;
        m.day += c.day;
        m.month += c.month;
        m.year += c.year;
    }
    return out;
}

// Reads the columns by position: a query passed in must select the number, then the day, month and
// year counts.
QVector<TruckCount> counted(eng::Connection &c, const QString &sql, const eng::SqlParams &params)
{
    QVector<TruckCount> out;
    for (const auto &r : c.query(sql, params).rows)
        out.append({r[0].toString(), r[1].toInt(), r[2].toInt(), r[3].toInt()});
    return out;
}

} // namespace

QVector<TruckCount> countRuns(eng::Connection &c, const QString &table, QDate first, QDate day)
{
    // Dates are yyyy.mm.dd text, so BETWEEN follows the calendar. SUBSTR counts from 1 and mid
    // from 0: for 2024.03.15 both take "03". The month test ignores the year and COUNT(*) takes
    // the whole range, so the month and year figures hold only while first and day lie in one
    // year.
    const QString d = eng::sqlName(QStringLiteral("wdate")), cno = eng::sqlName(QStringLiteral("cno"));
    return counted(c,
                   QStringLiteral("SELECT %1, SUM(CASE WHEN %2 = ? THEN 1 ELSE 0 END), SUM(CASE WHEN SUBSTR(%2, 6, 2) = ? THEN 1 ELSE 0 END), "
                                  "COUNT(*) FROM %3 WHERE %2 BETWEEN ? AND ? GROUP BY %1")
                       .arg(cno, d, eng::sqlName(table)),
                   {eng::dateText(day), eng::dateText(day).mid(5, 2), eng::dateText(first), eng::dateText(day)});
}

QVector<TruckCount> countTrips(eng::Connection &c, const QString &table, QDate first, QDate day)
{
    // The status condition sits in WHERE and so holds for all three sums. The values are bound in
    // the order of the question marks: day, month, year, first, day, word.
    const QString d = eng::sqlName(QStringLiteral("date")), cno = eng::sqlName(QStringLiteral("cno"));
    return counted(c,
                   QStringLiteral("SELECT %1, SUM(CASE WHEN %2 = ? THEN 1 ELSE 0 END), SUM(CASE WHEN SUBSTR(%2, 6, 2) = ? THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN SUBSTR(%2, 1, 4) = ? THEN 1 ELSE 0 END) FROM %3 WHERE %2 BETWEEN ? AND ? "
                                  "AND (%4 <> 1 OR TRIM(%5) = ?) GROUP BY %1")
                       .arg(cno, d, eng::sqlName(table), eng::sqlName(QStringLiteral("chek")), eng::sqlName(QStringLiteral("chek_cont"))),
                   {eng::dateText(day), eng::dateText(day).mid(5, 2), eng::dateText(day).left(4), eng::dateText(first),
                    eng::dateText(day), QStringLiteral("회차")});
}

StandbyTally standbyTally(const eng::Cursor &standby, const eng::Cursor &master, const eng::FieldDef &runCno,
                          const QVector<TruckCount> &runs, const QVector<TruckCount> &trips, QDate day)
{
    const QString key = planDateKey(eng::dateText(day));
    StandbyTally out;

    // The truck master's trucks and their affiliation.
    const int mCno = master.requireField(u"CNO"), mBelong = master.requireField(u"belong");
    std::map<QString, eng::Value> belongs;
    // try_emplace keeps the first master row when a trimmed number occurs twice.
    master.eachRow([&](const eng::Record &r) { belongs.try_emplace(truckKey(r.value(mCno)), r.value(mBelong)); });

    // B_TCarWork: the work day's standby trucks of the master.
    const int plan = standby.requireField(u"PlanDate"), car = standby.requireField(u"CarNo"),
              driver = standby.requireField(u"DriverName"), status = standby.requireField(u"CarStatus");
    struct Truck {
        eng::Value cno, driver, belong;
    };
    // A multimap, so a truck with two standby rows keeps both; equal keys stay in the order read.
    std::multimap<QByteArray, Truck> trucks;
    standby.eachRow([&](const eng::Record &r) {
        if (r.value(plan).toText().trimmed() != key || !isStandbyStatus(r.value(status).toText()))
            return;
        const auto m = belongs.find(truckKey(r.value(car)));
        if (m != belongs.end())
            trucks.emplace(sortKey(r.value(car)), Truck{r.value(car), r.value(driver), m->second});
    });
    out.trucks = std::make_unique<eng::MemCursor>(
        QStringLiteral("B_TCarWork"), eng::FieldList{fieldOf(standby, u"CarNo", QStringLiteral("cno")),
                                                      fieldOf(standby, u"DriverName", QStringLiteral("drivername")),
                                                      fieldOf(master, u"belong", QStringLiteral("belong"))});
    std::vector<QVector<eng::Value>> rows;
    for (const auto &[k, t] : trucks)
        rows.push_back({t.cno, t.driver, t.belong});
    out.trucks->loadRows(rows);

    // Y_차량물차: every truck's runs of the range.
    eng::FieldDef cnoField = runCno;
    cnoField.name = QStringLiteral("cno");
    out.runs = std::make_unique<eng::MemCursor>(
        QStringLiteral("Y_차량물차"), eng::FieldList{cnoField, {QStringLiteral("일물차수"), 'N', 5, 0},
                                                    {QStringLiteral("월물차수"), 'N', 5, 0}, {QStringLiteral("년물차수"), 'N', 5, 0}});
    rows.clear();
    // Runs are merged by sortKey, so " 812" and "812" stay two rows here, unlike in the trips
    // below.
    for (const auto &[k, c] : merged(runs))
        rows.push_back({cnoField.coerce(eng::Value(c.cno)), c.day, c.month, c.year});
    out.runs->loadRows(rows);

    // c_TCarWork: the standby trucks' trips of the range.
    std::map<QString, TruckCount> tripsOf;
    for (const TruckCount &c : trips) {
        // Trips are added up by fully trimmed number, the way standby trucks are matched: " 812"
        // with 3 and "812" with 2 for the day give 5.
        TruckCount &m = tripsOf[c.cno.trimmed()];
        m.day += c.day;
        m.month += c.month;
        m.year += c.year;
    }
    out.trips = std::make_unique<eng::MemCursor>(
        QStringLiteral("c_TCarWork"),
        eng::FieldList{fieldOf(standby, u"CarNo", QStringLiteral("cno")), fieldOf(standby, u"DriverName", QStringLiteral("drivername")),
                       {QStringLiteral("daytotal"), 'N', 5, 0}, {QStringLiteral("monthtotal"), 'N', 5, 0},
                       {QStringLiteral("yeartotal"), 'N', 6, 0}, fieldOf(master, u"belong", QStringLiteral("belong"))});
    rows.clear();
    // Walking the kept trucks gives cno order without another sort. A truck with two standby rows
    // gets its full counts on both.
    for (const auto &[order, t] : trucks)
        if (const auto c = tripsOf.find(truckKey(t.cno)); c != tripsOf.end())
            rows.push_back({t.cno, t.driver, c->second.day, c->second.month, c->second.year, t.belong});
    out.trips->loadRows(rows);
    return out;
}

} // namespace st
