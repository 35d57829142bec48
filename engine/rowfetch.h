#pragma once
// Fetching a query's rows without a per-value cost of the driver layer, on
// the open handle of a Qt SQL driver: SQLite through its C API, ODBC with
// bound columns and block (rowset) fetches. Qt's SQL layer costs about a
// microsecond per value (a QVariant each, and for ODBC one SQLGetData call
// each); a year of slips has four million. Debian's Qt SQLite and ODBC
// drivers link the system libsqlite3 and libodbc, the libraries used here.
//
// Used by Connection::fetch(); statements and parameters as there (the
// parameters already in their bound form).
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace eng {

// One value of a fetched row, as the driver holds it. Text is UTF-8 and
// valid only during the call that receives it. SQLite gives each value its
// stored type; ODBC gives integer columns as Integer, other numeric columns
// as Real, the rest as Text.
struct FetchedValue {
    enum Kind : quint8 { Null, Integer, Real, Text };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    const char *text = nullptr;
    qsizetype size = 0;
};

using FetchRow = std::function<void(const FetchedValue *values, int count)>;

namespace rowfetch {

// Each returns false with the driver's message in *error when the statement
// fails; an exception thrown by onRow goes through (the statement is freed).
bool sqlite(const QVariant &driverHandle, const QString &sql, const QVector<QVariant> &params, const FetchRow &onRow,
            QString *error);
bool odbc(const QVariant &driverHandle, const QString &sql, const QVector<QVariant> &params, const FetchRow &onRow,
          QString *error);

} // namespace rowfetch
} // namespace eng
