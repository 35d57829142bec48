/*
 * Rebuilds the demo's SQLite truck database from nothing. The old file is removed, the truck list
 * is read from the shipping database, and a new file then gets the truck role's schema and its
 * rows, the rows in a single transaction. A truck's position in that list decides its index, its
 * entry in kDayRows and its made-up counts, so another list order moves them to other trucks.
 */
#include "demo/truck_server.h"

#include "engine/connection.h"
#include "engine/error.h"
#include "engine/schema.h"
#include "engine/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace st::demo {

namespace {

// Status and standby order of the work day's row of truck i (CarIndex i+1).
struct DayRow {
    const char *status;
    int order;
};
// Indexed by the truck's list position; the i < 10 bound in fillTruckServer has to match the
// length of this table.
const DayRow kDayRows[] = {{"10", 3}, {"10", 1}, {"10", 2}, {"20", 950}, {"10", 905},
                           {"00", 0}, {"30", 0}, {"40", 0}, {"10", 4},   {"", 0}};

QString key(QDate d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString truckServerSettings()
{
    return QStringLiteral("\n# The demo's truck server: a stand-in file.\ntruck.kind = sqlite\ntruck.file = data/truck.sqlite\n");
}

void fillTruckServer(const QString &folder, const QString &schemaText, QDate day, bool full)
{
    const eng::Settings st = eng::Settings::load(QDir(folder).filePath(QStringLiteral("stations.ini")), folder);
    const eng::Schema schema = eng::Schema::parse(schemaText, QStringLiteral("schema/tables.txt"));
    const eng::DataSourceSettings ds = st.dataSource(eng::kTruckRole);
    // Checked before the remove below, so settings of another kind end here with nothing deleted
    // or created.
    if (ds.kind != eng::DataSourceSettings::Kind::Sqlite)
        throw eng::EngineError(eng::ErrSettings, QStringLiteral("데모 폴더는 SQLite 차량 서버만 만듭니다"));
    QFile::remove(ds.file);
    QVector<QPair<QString, QString>> trucks;
    {
        auto shipping = eng::Connection::open(st.dataSource(QStringLiteral("shipping")), st.login(), eng::Secret());
        for (const auto &r : shipping->query(QStringLiteral("SELECT cno, name FROM car ORDER BY carno")).rows)
            trucks.append({r[0].toString(), r[1].toString()});
    }
    // SQLite creates a missing file but not a missing directory.
    QDir().mkpath(QFileInfo(ds.file).absolutePath());
    auto c = eng::Connection::open(ds, QString(), eng::Secret());
    schema.create(*c, eng::kTruckRole);
    c->begin();
    try {
        for (int i = 0; i < trucks.size(); ++i)
            c->exec(QStringLiteral("INSERT INTO Car (CarNo, GroupID, CarIndex, PriorOrder) VALUES (?, ?, ?, ?)"),
                    {trucks[i].first, QStringLiteral("A"), i + 1, i + 1});
        c->exec(QStringLiteral("INSERT INTO Conf_Config (SectionKey, ItemKey, ItemValue, EditDate) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("CarStandby"), QStringLiteral("StartCarNo"), kDemoStartTruck,
                 key(day) + QStringLiteral(" 07:30:00")});
        c->exec(QStringLiteral("INSERT INTO DataUpdated (TableName, UpdateTime) VALUES (?, ?)"),
                {QStringLiteral("CarWork"), QStringLiteral("07:30:00")});
        if (full) {
            const QString insert = QStringLiteral(
                "INSERT INTO CarWork (PlanDate, CarNo, DriverName, CarStatus, StandbyOrder, TagTime, DayReal, DayAdjust, "
                "DayTotal, MonthTotal, YearTotal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            for (int i = 0; i < trucks.size() && i < 10; ++i) {
                // For i = 4 this gives real 1, month 22 and year 168; the adjustment is 0, so the
                // day total equals real.
                const int real = i % 3, month = 18 + i, year = 140 + 7 * i;
                // The minutes run from 10 to 37 (i = 9), so the time keeps its two digits without
                // padding.
                c->exec(insert, {key(day), trucks[i].first, trucks[i].second, QString::fromLatin1(kDayRows[i].status),
                                 kDayRows[i].order, QStringLiteral("07:%1:00").arg(10 + 3 * i), real, 0, real, month, year});
                // The day before and after in the same month: what the
                // counts panel carries a change into.
                for (int step : {-1, 1}) {
                    const QDate other = day.addDays(step);
                    // On the 1st the day before is skipped, on the last of the month the day
                    // after.
                    if (other.month() != day.month())
                        continue;
                    // With i = 4 the month count is 20 on the day before and 24 on the day after.
                    c->exec(insert, {key(other), trucks[i].first, trucks[i].second, QStringLiteral("10"), i + 1,
                                     QStringLiteral("07:%1:00").arg(10 + 3 * i), 2, 0, 2, month + 2 * step, year + 2 * step});
                }
            }
        }
        c->commit();
    } catch (...) {
        c->rollback();
        throw;
    }
    c->close();
}

} // namespace st::demo
