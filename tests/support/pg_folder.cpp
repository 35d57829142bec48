/*
 * Connects to the PostgreSQL database named by environment variables and copies a demo folder's
 * shipping tables into it. The copy reads SQLite and writes PostgreSQL table by table, driven by
 * the folder's schema file. Only after the commit are the folder's settings pointed at the new
 * database, so a station has to be restarted to use it, as SlipDay does.
 */
#include "support/pg_folder.h"

#include "engine/credentials.h"
#include "engine/settings.h"
#include "engine/schema.h"
#include "support/station_fixture.h"

#include <QFile>

namespace tst {

bool pgConfigured()
{
    // The login is not checked here, though openPg passes it on.
    return !qEnvironmentVariableIsEmpty("TAVO_PG_SHIPPING_DSN") && !qEnvironmentVariableIsEmpty("TAVO_PG_CREDENTIALS");
}

std::unique_ptr<eng::Connection> openPg()
{
    eng::DataSourceSettings d;
    d.kind = eng::DataSourceSettings::Kind::Odbc;
    d.name = d.dsn = qEnvironmentVariable("TAVO_PG_SHIPPING_DSN");
    return eng::Connection::open(d, qEnvironmentVariable("TAVO_PG_LOGIN"),
                                 eng::readCredentials(qEnvironmentVariable("TAVO_PG_CREDENTIALS")));
}

void moveToPostgres(tst::StationFixture &f)
{
    const eng::Schema schema = eng::Schema::load(f.file(QStringLiteral("schema/tables.txt")));
    auto from = eng::Connection::openSqlite(f.file(QStringLiteral("data/shipping.sqlite")));
    auto to = openPg();
    // One transaction spans the tables, so other sessions see the old rows until the commit.
    to->begin();
    for (const eng::TableDef &t : schema.tables()) {
        // The schema also lists tables by database; those outside shipping stay in SQLite.
        if (t.database != QLatin1String("shipping"))
            continue;
        to->exec(QStringLiteral("DELETE FROM %1").arg(eng::sqlName(t.name)));
        QStringList cols, marks;
        for (const eng::FieldDef &c : t.columns) {
            cols << eng::sqlName(c.name);
            marks << QStringLiteral("?");
        }
        // The same column list serves SELECT and INSERT, so values bound by position land in their
        // own columns. Three columns give the marks ?,?,?.
        const eng::SqlRows rows = from->query(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"id\"").arg(cols.join(u','), eng::sqlName(t.name)));
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(eng::sqlName(t.name), cols.join(u','), marks.join(u','));
        for (const auto &r : rows.rows)
            to->exec(insert, eng::SqlParams(r.begin(), r.end()));
    }
    to->commit();
    // The appended text begins with a key, so the file must already end with a line break.
    QFile ini(f.file(QStringLiteral("stations.ini")));
    if (!ini.open(QIODevice::Append))
        qFatal("stations.ini");
    ini.write("shipping.kind = odbc\nshipping.dsn = " + qgetenv("TAVO_PG_SHIPPING_DSN") + "\nlogin = " + qgetenv("TAVO_PG_LOGIN")
              + "\ncredentials = " + qgetenv("TAVO_PG_CREDENTIALS") + "\n");
}

} // namespace tst
