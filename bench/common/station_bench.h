#pragma once
// The frame of the benchmarks that run a station: a demo program folder whose
// shipping database is the embedded SQLite file or the PostgreSQL cluster of
// scripts/test (TAVO_PG_*), and the main that runs a benchmark on SQLite and
// then, when the cluster is configured, on PostgreSQL.
#include "app/startup.h"
#include "data/station.h"
#include "demo/demo_folder.h"
#include "engine/connection.h"
#include "engine/credentials.h"
#include "engine/error.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <memory>

namespace bench {

// Makes a demo folder without schedules or slips in dir for workDay
// (invalid: today of the station clock); with pg its shipping data source
// becomes the cluster's. Returns a connection to that shipping database.
inline std::unique_ptr<eng::Connection> stationFolder(const QString &dir, bool pg, QDate workDay = {})
{
    st::demo::DemoOptions opt;
    opt.workDay = workDay;
    opt.day = st::demo::DemoOptions::Day::Empty;
    st::demo::makeProgramFolder(dir, opt);
    if (!pg) {
        const eng::Settings st = eng::Settings::load(QDir(dir).filePath(QStringLiteral("stations.ini")), dir);
        return eng::Connection::open(st.dataSource(QStringLiteral("shipping")), st.login(), eng::Secret());
    }
    QFile ini(QDir(dir).filePath(QStringLiteral("stations.ini")));
    if (!ini.open(QIODevice::Append))
        throw eng::EngineError(eng::ErrFileAccess, QStringLiteral("%1 을(를) 쓸 수 없습니다").arg(ini.fileName()));
    ini.write("shipping.kind = odbc\nshipping.dsn = " + qgetenv("TAVO_PG_SHIPPING_DSN") + "\nlogin = " + qgetenv("TAVO_PG_LOGIN")
              + "\ncredentials = " + qgetenv("TAVO_PG_CREDENTIALS") + "\n");
    ini.close();
    eng::DataSourceSettings d;
    d.kind = eng::DataSourceSettings::Kind::Odbc;
    d.name = d.dsn = qEnvironmentVariable("TAVO_PG_SHIPPING_DSN");
    return eng::Connection::open(d, qEnvironmentVariable("TAVO_PG_LOGIN"),
                                 eng::readCredentials(qEnvironmentVariable("TAVO_PG_CREDENTIALS")));
}

// Inserts n rows into table, every column of the schema filled: value(f, i)
// gives column f of row i.
inline void insertRows(eng::Connection &c, const eng::Schema &schema, const QString &table, int n,
                       const std::function<QVariant(const eng::FieldDef &, int)> &value)
{
    const eng::TableDef *t = schema.table(table);
    if (!t)
        throw eng::EngineError(eng::ErrInternal, QStringLiteral("표 %1 이(가) 스키마에 없습니다").arg(table));
    QStringList cols, marks;
    for (const eng::FieldDef &f : t->columns) {
        cols << eng::sqlName(f.name);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(eng::sqlName(table), cols.join(u','), marks.join(u','));
    for (int i = 0; i < n; ++i) {
        eng::SqlParams p;
        for (const eng::FieldDef &f : t->columns)
            p << value(f, i);
        c.exec(sql, p);
    }
}

// The truck list's figures by hand: trips and tons per truck and driver of
// a day's slips (one parameter, the day), the reference of its refresh.
inline QString slipsByTruckSql()
{
    return QStringLiteral("SELECT %1, %2, COUNT(*), SUM(%3) FROM %4 WHERE %5 = ? GROUP BY %1, %2")
        .arg(eng::sqlName(QStringLiteral("CNO")), eng::sqlName(QStringLiteral("NAME")), eng::sqlName(QStringLiteral("LUBE")),
             eng::sqlName(QStringLiteral("SONGJANG")), eng::sqlName(QStringLiteral("DATE")));
}

// Starts the station on its folder as its entry program does, up to its
// main form (no event loop). False, said on stderr, when it did not get there.
inline bool openStation(st::Station &s, const char *name)
{
    if (!st::startUp(s)) {
        std::fprintf(stderr, "%s: the station did not start\n", name);
        return false;
    }
    st::openMainForm(s);
    st::closeSplash(s);
    if (!s.g().mirox.get()) {
        std::fprintf(stderr, "%s: the main form did not open\n", name);
        return false;
    }
    return true;
}

// The benchmark's main: offscreen, runs (argv[1], default 11), benchOn on
// SQLite and, when configured, on PostgreSQL. A message box would wait for
// an answer no one gives: it is said and counts as a failure. Exit code 0
// when every target was met, 3 when one was missed, 1 on an error.
inline int runOnBackends(const char *name, int argc, char **argv, const std::function<bool(bool pg, int runs)> &benchOn)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    bool boxed = false;
    ui::setMessageBoxHook([&boxed, name](const QString &text, int, const QString &title) {
        std::fprintf(stderr, "%s: box [%s] %s\n", name, qPrintable(title), qPrintable(text));
        boxed = true;
        return int(ui::ID::No);
    });
    bool ok = true;
    try {
        ok = benchOn(false, runs) && ok;
        if (!qEnvironmentVariableIsEmpty("TAVO_PG_SHIPPING_DSN"))
            ok = benchOn(true, runs) && ok;
        else
            std::printf("postgresql: not configured (run under scripts/test or export TAVO_PG_*)\n");
    } catch (const eng::EngineError &e) {
        std::fprintf(stderr, "%s: %s\n", name, qPrintable(e.message()));
        return 1;
    }
    return ok && !boxed ? 0 : 3;
}

} // namespace bench
