#pragma once
// The two server back ends the tests run against: an embedded SQLite file
// in a temporary folder, or the PostgreSQL cluster of scripts/test reached
// through the ODBC data sources it wrote (TAVO_PG_* in the environment;
// without them the PostgreSQL tests skip).
#include "engine/connection.h"
#include "engine/container.h"
#include "engine/credentials.h"
#include "engine/schema.h"
#include "engine/settings.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

// The same test source is built twice: on SQLite, and with TAVO_TEST_PG on
// the PostgreSQL test cluster.
#ifdef TAVO_TEST_PG
inline constexpr bool kPg = true;
#else
inline constexpr bool kPg = false;
#endif

namespace tst {

inline QString sourceFile(const QString &rel)
{
    return QStringLiteral(TAVO_SOURCE_DIR "/") + rel;
}

inline const eng::Schema &schema()
{
    static const eng::Schema s = eng::Schema::load(sourceFile(QStringLiteral("install/schema/tables.txt")));
    return s;
}

inline const eng::Container &container()
{
    static const eng::Container c = eng::Container::load(sourceFile(QStringLiteral("install/container.json")));
    return c;
}

inline bool pgAvailable()
{
    return !qEnvironmentVariableIsEmpty("TAVO_PG_SHIPPING_DSN") && !qEnvironmentVariableIsEmpty("TAVO_PG_CREDENTIALS");
}

inline eng::Secret pgPassword()
{
    return eng::readCredentials(qEnvironmentVariable("TAVO_PG_CREDENTIALS"));
}

inline eng::DataSourceSettings pgSource(const QString &role)
{
    eng::DataSourceSettings d;
    d.role = role;
    d.kind = eng::DataSourceSettings::Kind::Odbc;
    d.name = qEnvironmentVariable(role == QLatin1String("sales") ? "TAVO_PG_SALES_DSN" : "TAVO_PG_SHIPPING_DSN");
    d.dsn = d.name;
    return d;
}

// PostgreSQL: waits (up to 20 s) until the server session pid waits for a
// lock (another transaction's row, index entry or table lock).
inline bool waitsForLock(eng::Connection &observer, int pid)
{
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (observer.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND wait_event_type = 'Lock'"),
                            {pid}).toInt() > 0)
            return true;
        QThread::msleep(2);
    }
    return false;
}

inline int backendPid(eng::Connection &c)
{
    return c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
}

// One back end per test binary: connections to its shipping database.
class Backend {
public:
    explicit Backend(bool pg) : m_pg(pg) {}
    bool isPg() const { return m_pg; }

    // Call from initTestCase; QSKIPs when PostgreSQL is not configured.
    bool prepare()
    {
        if (m_pg)
            return pgAvailable();
        if (!m_dir.isValid())
            return false;
        auto c = open(QStringLiteral("shipping"));
        schema().create(*c, QStringLiteral("shipping"));
        auto s = open(QStringLiteral("sales"));
        schema().create(*s, QStringLiteral("sales"));
        return true;
    }

    std::unique_ptr<eng::Connection> open(const QString &role = QStringLiteral("shipping")) const
    {
        if (m_pg)
            return eng::Connection::open(pgSource(role), qEnvironmentVariable("TAVO_PG_LOGIN"), pgPassword());
        eng::DataSourceSettings d;
        d.role = role;
        d.name = role == QLatin1String("sales") ? QStringLiteral("tavo영업_A") : QStringLiteral("tavo출하_A");
        d.kind = eng::DataSourceSettings::Kind::Sqlite;
        d.file = m_dir.filePath(role + QStringLiteral(".sqlite"));
        return eng::Connection::open(d, {}, {});
    }

    // Empties the tables a test uses.
    static void clear(eng::Connection &c, const QStringList &tables)
    {
        for (const QString &t : tables)
            c.exec(QStringLiteral("DELETE FROM %1").arg(eng::sqlName(t)));
    }

private:
    bool m_pg;
    QTemporaryDir m_dir;
};

} // namespace tst
