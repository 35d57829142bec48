#pragma once
// Connection: one open server data source (an embedded SQLite file or an
// ODBC data source). Every statement binds its values as parameters; no
// value is ever pasted into SQL text. Failures throw EngineError with the
// driver's text, from which every secret (the password, PWD= parts of a
// connection string) has been removed.
//
// Values no server holds as sent (NaN and infinite numbers, texts with a
// NUL inside) are refused with EngineError(ErrDataType) before anything is
// sent.
//
// Not copyable; one thread. Statements use positional '?' markers; texts
// with named markers (?yydate) go through parseNamedSql() first.
#include "engine/credentials.h"
#include "engine/rowfetch.h"
#include "engine/settings.h"
#include "engine/value.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace eng {

// Values bound to the markers in order. An invalid QVariant binds NULL; a
// text (also an empty or null QString) binds as text.
using SqlParams = QVector<QVariant>;

// The rows of a query, every value as the driver gave it.
struct SqlRows {
    QStringList columns;
    std::vector<QVector<QVariant>> rows;
};

// A statement with named markers "?name" turned into positional '?'
// markers, with the names in marker order. Markers inside quoted literals
// and quoted identifiers are left alone.
struct NamedSql {
    QString sql;
    QStringList names;
};
NamedSql parseNamedSql(const QString &text);

// The bound form of an engine value: texts as they are, numbers as double,
// dates as yyyy.mm.dd text (the empty date as "    .  .  "), logicals as
// 1/0, an unset value as an empty text.
QVariant toSqlValue(const Value &v);

class Connection {
public:
    enum class Kind { Sqlite, Odbc };

    // Opens the data source the settings describe. login and password serve
    // ODBC sources (a pgpass file may stand in for the password). Throws
    // EngineError(ErrConnectivity) when the server refuses or cannot be
    // reached, ErrSettings for a wrong setting.
    static std::unique_ptr<Connection> open(const DataSourceSettings &source, const QString &login,
                                            const Secret &password);
    // An embedded SQLite file (created when missing).
    static std::unique_ptr<Connection> openSqlite(const QString &file, const QString &name = {});
    // An ODBC connection string without UID/PWD; they are added brace-quoted.
    static std::unique_ptr<Connection> openOdbc(const QString &connectionString, const QString &login,
                                                const Secret &password, const QString &name = {});
    // The keys of an ODBC DSN (resolved through odbcinst) as a connection string.
    static QString dsnConnectionString(const QString &dsn);

    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &name() const { return m_name; }
    Kind kind() const { return m_kind; }
    // False after close() and after the server connection was found lost.
    bool isOpen() const;
    void close();
    // Opens again after a lost connection; throws as open() does. A
    // statement on a lost connection (outside a transaction) does this by
    // itself first, so a station goes on once the server is back.
    void reconnect();

    // Runs a statement; returns the number of rows it changed (-1 when the
    // driver cannot tell).
    int exec(const QString &sql, const SqlParams &params = {});
    // Runs a query and returns every row.
    SqlRows query(const QString &sql, const SqlParams &params = {});
    // The first column of the first row; an invalid QVariant when no row.
    QVariant scalar(const QString &sql, const SqlParams &params = {});
    // Runs a statement and hands back the active query, positioned before
    // the first row (forward only), for readers that convert as they go.
    QSqlQuery run(const QString &sql, const SqlParams &params = {});
    // Runs a query and hands every row to onRow without a per-value cost:
    // on the driver's own handle, through the SQLite C API or the ODBC C
    // API with bound columns and block fetches (engine/rowfetch.h). For
    // readers of many rows (views); values bound as everywhere. With chunked
    // a query on ODBC (PostgreSQL) runs through a server cursor, read a
    // chunk at a time, in the open transaction or one of its own: the
    // PostgreSQL driver holds a whole result in memory, twice while it
    // takes it in, and a year of slips is 54 MB of text.
    void fetch(const QString &sql, const SqlParams &params, const FetchRow &onRow, bool chunked = false);

    // Transactions. commit()/rollback() without begin() are errors. A
    // rollback on ODBC asks the server whether it is still there (a failed
    // statement inside the transaction could not), so that after a lost
    // connection the next begin() or statement opens it again; so does a
    // commit that failed.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // A stored procedure (a server FUNCTION) through the ODBC call escape
    // {call name(?,...)}. Returns false without doing anything where the
    // data source has none (SQLite). Its result rows are discarded.
    bool callProcedure(const QString &name, const SqlParams &params);
    bool supportsProcedures() const { return m_kind == Kind::Odbc; }

    // The text with every secret of this connection removed.
    QString scrub(const QString &text) const { return scrubSecret(text, m_password); }
    // The same for any password: PWD=/PASSWORD= parts of a connection
    // string and every occurrence of the password (also brace-escaped).
    static QString scrubSecret(const QString &text, const Secret &password);

    // The underlying handle, for benchmarks that time the raw driver.
    QSqlDatabase database() const;

private:
    Connection() = default;
    void openHandle();
    [[noreturn]] void fail(const QString &what, const QString &driverText, const QString &sql) const;
    // Throws EngineError(ErrDataType) for a value no server holds as sent:
    // a NaN or infinite number, a text with a NUL inside.
    void checkBindable(const QString &sql, const SqlParams &params) const;
    QSqlQuery prepared(const QString &sql, const SqlParams &params);
    // Refuses values no server can hold, reconnects a lost connection and
    // checks that it is open.
    void ready(const QString &sql, const SqlParams &params);
    // The values as they are bound on this connection.
    SqlParams boundForm(const SqlParams &params) const;
    void fetchDirect(const QString &sql, const SqlParams &bound, const FetchRow &onRow);
    void fetchByCursor(const QString &sql, const SqlParams &bound, const FetchRow &onRow);
    [[noreturn]] void statementFailed(const QString &what, const QString &driverText, const QString &sql);
    bool alive();

    QString m_name;
    QString m_handle; // QSqlDatabase connection name
    Kind m_kind = Kind::Sqlite;
    QString m_target; // file or connection string without secrets
    QString m_login;
    Secret m_password;
    bool m_inTransaction = false;
    bool m_lost = false;
};

} // namespace eng
