// tavo-schema: writes the server schema scripts and creates the tables of an
// installation.
//
//   tavo-schema write  <schema folder>                 regenerates sqlite/ and postgresql/ scripts from tables.txt
//   tavo-schema print  <sqlite|postgresql> <shipping|sales> [tables.txt]
//   tavo-schema create <program folder> [shipping|sales]
//                      creates what is missing on the data sources of the
//                      folder's stations.ini (schema from <folder>/schema/tables.txt);
//                      never the truck server's: its own software owns its tables
//                      (the stand-ins of tables.txt serve tests and the demo)
//   tavo-schema create-sqlite <file> <shipping|sales> <tables.txt>
#include "engine/connection.h"
#include "engine/credentials.h"
#include "engine/error.h"
#include "engine/schema.h"
#include "engine/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>

using namespace eng;

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: tavo-schema write <schema folder>\n"
                 "       tavo-schema print <sqlite|postgresql> <shipping|sales> [tables.txt]\n"
                 "       tavo-schema create <program folder> [shipping|sales]\n"
                 "       tavo-schema create-sqlite <file> <shipping|sales> <tables.txt>\n");
    return 2;
}

// Replaces the file's whole content with the text in UTF-8. A file that cannot be opened throws,
// which ends the command in main's handler with exit code 1.
void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EngineError(ErrFileAccess, QStringLiteral("%1 을(를) 쓸 수 없습니다").arg(path), path);
    f.write(text.toUtf8());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.isEmpty())
        return usage();
    try {
        const QString cmd = a[0];
        // Each command is matched together with its number of words, so a known command with a
        // wrong count falls through to usage() at the end.
        if (cmd == QLatin1String("write") && a.size() == 2) {
            const QDir dir(a[1]);
            const Schema s = Schema::load(dir.filePath(QStringLiteral("tables.txt")));
            // Gives one script for each pair of dialect and database, named by folder and
            // database, as in sqlite/shipping.sql.
            for (const auto &[sub, dialect] : {std::pair{QStringLiteral("sqlite"), SqlDialect::Sqlite},
                                               std::pair{QStringLiteral("postgresql"), SqlDialect::Postgresql}}) {
                // The folder has to be there first, since QFile::open creates a file but not its
                // folder.
                dir.mkpath(sub);
                for (const QString &db : s.databases())
                    writeFile(dir.filePath(sub + QLatin1Char('/') + db + QStringLiteral(".sql")), s.script(dialect, db));
            }
            return 0;
        }
        if (cmd == QLatin1String("print") && (a.size() == 3 || a.size() == 4)) {
            // Without a file argument the path is relative to the working directory, so the short
            // form works from the top of the source tree.
            const Schema s = Schema::load(a.size() == 4 ? a[3] : QStringLiteral("install/schema/tables.txt"));
            const SqlDialect d = a[1] == QLatin1String("postgresql") ? SqlDialect::Postgresql : SqlDialect::Sqlite;
            QTextStream(stdout) << s.script(d, a[2]);
            return 0;
        }
        if (cmd == QLatin1String("create") && (a.size() == 2 || a.size() == 3)) {
            const QDir folder(a[1]);
            const Settings st = Settings::load(folder.filePath(QStringLiteral("stations.ini")), folder.absolutePath());
            const Schema s = Schema::load(folder.filePath(QStringLiteral("schema/tables.txt")));
            // A role named on the command line is taken alone; otherwise the databases of the
            // schema file give the list.
            QStringList roles = a.size() == 3 ? QStringList{a[2]} : s.databases();
            // The truck role is treated in two ways: asked for by name it is an error the operator
            // sees, while in the full list it is dropped and the other roles go ahead.
            if (roles.contains(kTruckRole)) {
                if (a.size() == 3)
                    throw EngineError(ErrSettings, QStringLiteral("트럭 서버의 테이블은 그 서버의 프로그램이 만듭니다"), QStringLiteral("create truck"));
                roles.removeAll(kTruckRole);
            }
            for (const QString &role : roles) {
                const DataSourceSettings ds = st.dataSource(role);
                // The && binds before the ?:, so the credentials file is read for an ODBC source
                // with such a file configured. In the other cases the connection gets an empty
                // Secret.
                const Secret pw = ds.kind == DataSourceSettings::Kind::Odbc && !st.credentialsFile().isEmpty()
                    ? readCredentials(st.credentialsFile()) : Secret();
                // SQLite creates a missing database file but not the folder it lies in.
                if (ds.kind == DataSourceSettings::Kind::Sqlite)
                    QDir().mkpath(QFileInfo(ds.file).absolutePath());
                auto c = Connection::open(ds, st.login(), pw);
                s.create(*c, role);
                // Printed after the tables of this role are made, so when a later role throws, the
                // lines already shown tell which data sources are finished. The temporary stream
                // flushes at the end of the statement.
                QTextStream(stdout) << role << ": " << ds.name << " ok\n";
            }
            return 0;
        }
        if (cmd == QLatin1String("create-sqlite") && a.size() == 4) {
            // The schema file and the database file both come from the command line, so this
            // command needs neither a program folder nor a stations.ini.
            const Schema s = Schema::load(a[3]);
            auto c = Connection::openSqlite(a[1]);
            s.create(*c, a[2]);
            return 0;
        }
        return usage();
    } catch (const EngineError &e) {
        // The engine's error number is printed behind the message, and the exit code is 1 whatever
        // that number is.
        QTextStream(stderr) << "tavo-schema: " << e.message() << " (" << e.number() << ")\n";
        return 1;
    }
}
