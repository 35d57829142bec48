#include "status/standby_tally.h"

#include "engine/cp949.h"
#include "engine/value.h"
#include "status/truck_standby.h"

#include <map>
#include <set>

namespace st {

namespace {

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

struct Counts {
    eng::Value cno;
    int day = 0, month = 0, year = 0;
};

} // namespace

StandbyTally standbyTally(const eng::Cursor &standby, const eng::Cursor &master, const eng::Cursor &runs,
                          const eng::Cursor &slips, QDate day)
{
    const QString key = planDateKey(day.toString(QStringLiteral("yyyy.MM.dd")));
    const QDate first(day.year(), 1, 1);
    StandbyTally out;

    // The truck master's trucks and their affiliation.
    const int mCno = master.requireField(u"CNO"), mBelong = master.requireField(u"belong");
    std::map<QString, eng::Value> belongs;
    master.eachRow([&](const eng::Record &r) { belongs.try_emplace(truckKey(r.value(mCno)), r.value(mBelong)); });

    // B_TCarWork: the work day's standby trucks of the master.
    const int plan = standby.requireField(u"PlanDate"), car = standby.requireField(u"CarNo"),
              driver = standby.requireField(u"DriverName"), status = standby.requireField(u"CarStatus");
    struct Truck {
        eng::Value cno, driver, belong;
    };
    std::multimap<QByteArray, Truck> trucks;
    std::set<QString> standbyTrucks;
    standby.eachRow([&](const eng::Record &r) {
        if (r.value(plan).toText().trimmed() != key || !isStandbyStatus(r.value(status).toText()))
            return;
        const auto m = belongs.find(truckKey(r.value(car)));
        if (m != belongs.end()) {
            trucks.emplace(sortKey(r.value(car)), Truck{r.value(car), r.value(driver), m->second});
            standbyTrucks.insert(m->first);
        }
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
    const int wCno = runs.requireField(u"cno"), wDate = runs.requireField(u"wdate");
    std::map<QByteArray, Counts> runCounts;
    runs.eachRow([&](const eng::Record &r) {
        const QDate d = r.value(wDate).toDate();
        if (!d.isValid() || d < first || d > day)
            return;
        Counts &c = runCounts[sortKey(r.value(wCno))];
        if (!c.year)
            c.cno = r.value(wCno);
        c.day += d == day;
        c.month += d.month() == day.month();
        ++c.year;
    });
    out.runs = std::make_unique<eng::MemCursor>(
        QStringLiteral("Y_차량물차"), eng::FieldList{fieldOf(runs, u"cno", QStringLiteral("cno")), {QStringLiteral("일물차수"), 'N', 5, 0},
                                                    {QStringLiteral("월물차수"), 'N', 5, 0}, {QStringLiteral("년물차수"), 'N', 5, 0}});
    rows.clear();
    for (const auto &[k, c] : runCounts)
        rows.push_back({c.cno, c.day, c.month, c.year});
    out.runs->loadRows(rows);

    // c_TCarWork: the standby trucks' trips of the range.
    const int sDate = slips.requireField(u"DATE"), sCno = slips.requireField(u"CNO"), sChek = slips.requireField(u"CHEK"),
              sWord = slips.requireField(u"CHEK_CONT");
    std::map<QString, Counts> tripCounts;
    slips.eachRow([&](const eng::Record &r) {
        if (r.value(sChek).toNumber() == 1 && r.value(sWord).toText().trimmed() != QStringLiteral("회차"))
            return;
        const QDate d = r.value(sDate).toDate();
        if (!d.isValid() || d < first || d > day)
            return;
        const QString k = truckKey(r.value(sCno));
        if (!standbyTrucks.count(k))
            return;
        Counts &c = tripCounts[k];
        c.day += d == day;
        c.month += d.month() == day.month();
        c.year += d.year() == day.year();
    });
    out.trips = std::make_unique<eng::MemCursor>(
        QStringLiteral("c_TCarWork"),
        eng::FieldList{fieldOf(standby, u"CarNo", QStringLiteral("cno")), fieldOf(standby, u"DriverName", QStringLiteral("drivername")),
                       {QStringLiteral("daytotal"), 'N', 5, 0}, {QStringLiteral("monthtotal"), 'N', 5, 0},
                       {QStringLiteral("yeartotal"), 'N', 6, 0}, fieldOf(master, u"belong", QStringLiteral("belong"))});
    rows.clear();
    for (const auto &[order, t] : trucks)
        if (const auto c = tripCounts.find(truckKey(t.cno)); c != tripCounts.end())
            rows.push_back({t.cno, t.driver, c->second.day, c->second.month, c->second.year, t.belong});
    out.trips->loadRows(rows);
    return out;
}

} // namespace st
