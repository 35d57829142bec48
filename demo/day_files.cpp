/*
 * Copies the schedules and slips of the batch day out of the shipping SQLite database into local
 * table files, one pair below the program folder and one below share/VANOP. The shared folder and
 * its drive mapping come first and do not depend on the day. The database must already be filled,
 * and stations.ini must be written before this runs, because the mapping is only appended and a
 * later rewrite of that file would drop it.
 */
#include "demo/day_files.h"

#include "data/local_layouts.h"
#include "demo/demo_folder.h"
#include "engine/connection.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace st::demo {

namespace {
// The rows of a server table on the day into a new day file.
void writeDayFile(eng::Connection &c, const QString &table, const QString &dateColumn, const QString &day,
                  const QString &path, const eng::FieldList &fields)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    eng::LocalTable::create(path, fields);
    eng::LocalTable t(path, eng::LocalTable::Mode::Exclusive);
    // Table and column names cannot be bound as SQL parameters, so they go into the text and only
    // the day is bound. Ordering by id keeps the record order repeatable.
    const eng::SqlRows rows = c.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY id").arg(table, dateColumn), {day});
    QList<int> column;
    // Columns are matched to fields by name, ignoring case; -1 marks a field the query does not
    // return, which then stays blank in each record.
    for (const eng::FieldDef &f : fields) {
        int at = -1;
        for (int i = 0; i < rows.columns.size() && at < 0; ++i)
            if (rows.columns[i].compare(f.name, Qt::CaseInsensitive) == 0)
                at = i;
        column << at;
    }
    for (const QVector<QVariant> &r : rows.rows) {
        t.appendBlank();
        for (int i = 0; i < fields.size(); ++i) {
            if (column[i] < 0)
                continue;
            const QVariant &v = r[column[i]];
            switch (fields[i].valueType()) {
            case eng::Value::Type::Number: t.replace(i, eng::Value(v.toDouble())); break;
            case eng::Value::Type::Date: t.replace(i, eng::Value(eng::parseDateText(v.toString()))); break;
            default: t.replace(i, eng::Value(v.toString())); break;
            }
        }
    }
    t.close();
}

void mapShareDrive(const QString &folder)
{
    QFile ini(QDir(folder).filePath(QStringLiteral("stations.ini")));
    if (!ini.open(QIODevice::Append))
        throw eng::EngineError(eng::ErrFileAccess, QStringLiteral("%1 을(를) 쓸 수 없습니다").arg(ini.fileName()));
    // The leading newline keeps the key on its own line even if the file does not end with one.
    ini.write("\n# The shipping station's shared folder (배차현황 reads its day files there).\ndrive.G = share\n");
}
} // namespace

void writeDayFiles(const QString &folder, const DemoFolder &made)
{
    QDir(folder).mkpath(QStringLiteral("share/VANOP"));
    mapShareDrive(folder);
    if (made.batchDay.isEmpty())
        return;
    const QDate day = eng::parseDateText(made.batchDay);
    const QString stamp = eng::yymmdd(day);
    auto c = eng::Connection::openSqlite(eng::resolvePath(folder, QStringLiteral("data/shipping.sqlite")));
    // For 2024.03.05 the two schedule files are YEDBF\YE240305.DBF and
    // share\VANOP\YEDBF\YE240305.DBF.
    for (const QString &base : {QString(), QStringLiteral("share\\VANOP\\")}) {
        writeDayFile(*c, QStringLiteral("YEJUNG"), QStringLiteral("DATE"), made.batchDay,
                     eng::resolvePath(folder, base + QStringLiteral("YEDBF\\YE") + stamp + QStringLiteral(".DBF")),
                     scheduleRecordFields());
        writeDayFile(*c, QStringLiteral("SONGJANG"), QStringLiteral("DATE"), made.batchDay,
                     eng::resolvePath(folder, base + QStringLiteral("SODBF\\SO") + stamp + QStringLiteral(".DBF")),
                     slipTextFields());
    }
}

} // namespace st::demo
