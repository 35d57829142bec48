/*
 * Runs one SQL statement directly on a database driver's native handle and passes each row to
 * onRow as an array of FetchedValue. sqlite() steps row by row and hands out SQLite's own text
 * pointers, while odbc() fetches blocks of rows into column buffers it has bound. Both check the
 * handle, bind the parameters, run the statement and loop until the data ends, and a local guard
 * releases the statement on return. Text pointers are good only during the callback, so onRow must
 * copy what it keeps. A false result comes with *error set, possibly after some rows were already
 * delivered.
 */
#include "engine/rowfetch.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace eng::rowfetch {

namespace {

// Bool counts as an integer and is bound as 0 or 1.
bool isIntegerType(int t)
{
    switch (t) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- SQLite

QString sqliteError(sqlite3 *db)
{
    // SQLite keeps these for the latest call on the connection, so this must run before another
    // call replaces them.
    return QStringLiteral("%1 [%2]").arg(QString::fromUtf8(sqlite3_errmsg(db))).arg(sqlite3_extended_errcode(db));
}

} // namespace

bool sqlite(const QVariant &driverHandle, const QString &sql, const QVector<QVariant> &params, const FetchRow &onRow,
            QString *error)
{
    if (qstrcmp(driverHandle.typeName(), "sqlite3*") != 0 || !driverHandle.constData()) {
        *error = QStringLiteral("no SQLite handle");
        return false;
    }
    // The variant holds the pointer itself, so constData() is the address of a pointer and needs
    // one more dereference.
    sqlite3 *db = *static_cast<sqlite3 *const *>(driverHandle.constData());
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    // Only the first statement in the text is compiled; the null last argument drops the position
    // where the rest would begin.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        *error = sqliteError(db);
        sqlite3_finalize(st);
        return false;
    }
    // From here on the statement is released on each way out, also when onRow throws.
    struct Finalize {
        sqlite3_stmt *st;
        ~Finalize() { sqlite3_finalize(st); }
    } finalize{st};
    // SQLite numbers parameters from 1, hence i + 1.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        int rc;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(st, i + 1);
        } else if (isIntegerType(v.metaType().id())) {
            rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
        } else if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
            rc = sqlite3_bind_double(st, i + 1, v.toDouble());
        } else {
            const QByteArray t = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because t is
            // destroyed at the end of this branch, before the statement runs.
            rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            *error = sqliteError(db);
            return false;
        }
    }
    const int n = sqlite3_column_count(st);
    // One array serves all rows. Only the fields that belong to the current kind are set, and the
    // others keep leftovers from earlier rows, so a reader must go by kind.
    std::vector<FetchedValue> values(size_t(std::max(n, 1)));
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            return true;
        if (rc != SQLITE_ROW) {
            *error = sqliteError(db);
            return false;
        }
        for (int c = 0; c < n; ++c) {
            FetchedValue &v = values[size_t(c)];
            // SQLite types belong to the value, not the column, so the type is asked for in each
            // row. It is read before the value because fetching as text may convert it.
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
                v.kind = FetchedValue::Null;
                break;
            case SQLITE_INTEGER:
                v.kind = FetchedValue::Integer;
                v.integer = sqlite3_column_int64(st, c);
                break;
            case SQLITE_FLOAT:
                v.kind = FetchedValue::Real;
                v.real = sqlite3_column_double(st, c);
                break;
            case SQLITE_BLOB:
                v.kind = FetchedValue::Text;
                // A blob is passed as raw bytes under the Text kind. For an empty one SQLite
                // returns a null pointer, with size 0.
                v.text = static_cast<const char *>(sqlite3_column_blob(st, c));
                v.size = sqlite3_column_bytes(st, c);
                break;
            default:
                v.kind = FetchedValue::Text;
                // The text is fetched before its size, so that the byte count refers to the UTF-8
                // form.
                v.text = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                v.size = sqlite3_column_bytes(st, c);
                break;
            }
        }
        // The text and blob pointers last until the next sqlite3_step.
        onRow(values.data(), n);
    }
}

// ---------------------------------------------------------------- ODBC

namespace {

QString odbcError(SQLSMALLINT type, SQLHANDLE h)
{
    QStringList parts;
    // Diagnostic records are numbered from 1; the first number without a record ends the loop.
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLWCHAR msg[1024];
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        const SQLRETURN rc = SQLGetDiagRecW(type, h, i, state, &native, msg, SQLSMALLINT(std::size(msg)), &len);
        if (!SQL_SUCCEEDED(rc))
            break;
        // len is the full length of the message even when it was cut to fit, so it is limited to
        // the 1023 characters msg can hold before its terminator. The casts need a 16-bit
        // SQLWCHAR.
        parts << QStringLiteral("%1 [%2]")
                     .arg(QString::fromUtf16(reinterpret_cast<const char16_t *>(msg), std::min<qsizetype>(len, qsizetype(std::size(msg)) - 1)),
                          QString::fromUtf16(reinterpret_cast<const char16_t *>(state), 5));
    }
    return parts.isEmpty() ? QStringLiteral("ODBC error") : parts.join(QStringLiteral("; "));
}

bool isOdbcInteger(SQLSMALLINT t)
{
    return t == SQL_BIGINT || t == SQL_INTEGER || t == SQL_SMALLINT || t == SQL_TINYINT || t == SQL_BIT;
}

// Exact decimals are included, so NUMERIC and DECIMAL values are delivered as doubles.
bool isOdbcNumber(SQLSMALLINT t)
{
    return t == SQL_NUMERIC || t == SQL_DECIMAL || t == SQL_FLOAT || t == SQL_REAL || t == SQL_DOUBLE;
}

// Buffers of about this many bytes per fetch, at most this many rows.
constexpr SQLLEN kRowsetBytes = 2 << 20;
constexpr SQLULEN kMaxRowset = 1024;
// Text columns get room for this many bytes; a longer value is read
// whole with SQLGetData.
constexpr SQLLEN kMaxTextBuffer = 4096;

struct Column {
    bool integer = false;
    bool number = false;
    SQLLEN width = 0; // bytes per row in buf
    // buf and ind have one slot per row of the rowset, row r starting at r * width. The driver
    // writes to their addresses on each fetch, so neither may be resized once bound.
    std::vector<char> buf;
    std::vector<SQLLEN> ind;
    std::string whole; // a value longer than the buffer, read with SQLGetData
};

} // namespace

bool odbc(const QVariant &driverHandle, const QString &sql, const QVector<QVariant> &params, const FetchRow &onRow,
          QString *error)
{
    // SQLHANDLE is another name for void *, so the variant may carry either type.
    if ((qstrcmp(driverHandle.typeName(), "SQLHANDLE") != 0 && driverHandle.metaType() != QMetaType::fromType<void *>()) || !driverHandle.constData()) {
        *error = QStringLiteral("no ODBC handle");
        return false;
    }
    SQLHDBC dbc = *static_cast<const SQLHANDLE *>(driverHandle.constData());
    SQLHSTMT st = SQL_NULL_HSTMT;
    // There is no statement yet to ask, so the error is read from the connection.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) {
        *error = odbcError(SQL_HANDLE_DBC, dbc);
        return false;
    }
    struct Free {
        SQLHSTMT st;
        ~Free() { SQLFreeHandle(SQL_HANDLE_STMT, st); }
    } freeStatement{st};
    // Reads the diagnostics while the statement still exists; the guard frees it only after this
    // has returned.
    auto failed = [&] {
        *error = odbcError(SQL_HANDLE_STMT, st);
        return false;
    };

    // Parameters: texts as UTF-16, integers as 64 bits, NULL as a NULL text
    // (as Qt's driver binds them). The buffers stay put until the execute.
    struct Param {
        QString text;
        qint64 integer = 0;
        SQLLEN ind = 0;
    };
    // Sized once and not changed afterwards: the driver keeps the addresses of the members and
    // reads them at SQLExecDirectW, so a reallocation would leave it with dangling pointers.
    std::vector<Param> bound(size_t(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        Param &p = bound[size_t(i)];
        SQLRETURN rc;
        if (!v.isValid() || v.isNull()) {
            p.ind = SQL_NULL_DATA;
            rc = SQLBindParameter(st, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, nullptr, 0, &p.ind);
        } else if (isIntegerType(v.metaType().id())) {
            p.integer = v.toLongLong();
            rc = SQLBindParameter(st, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.integer, 0, &p.ind);
        } else {
            // Floating-point values come this way too, as text, unlike in sqlite().
            p.text = v.toString();
            // The indicator counts bytes while the column size counts characters: "abc" has 6 and
            // 3. An empty text has indicator 0 but still declares a size of 1.
            p.ind = SQLLEN(p.text.size() * 2);
            rc = SQLBindParameter(st, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, SQLULEN(std::max<qsizetype>(1, p.text.size())),
                                  0, const_cast<ushort *>(p.text.utf16()), p.ind, &p.ind);
        }
        if (!SQL_SUCCEEDED(rc))
            return failed();
    }
    // The statement as UTF-16 (names of columns and tables may be Korean),
    // run at once: a prepared statement costs the PostgreSQL driver an
    // extra exchange with the server.
    const SQLRETURN executed = SQLExecDirectW(st, reinterpret_cast<SQLWCHAR *>(const_cast<ushort *>(sql.utf16())), SQLINTEGER(sql.size()));
    // SQL_NO_DATA is what an UPDATE or DELETE that touches no row returns, so it is not an error.
    if (!SQL_SUCCEEDED(executed) && executed != SQL_NO_DATA)
        return failed();
    SQLSMALLINT n = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(st, &n)))
        return failed();
    // A statement without a result set succeeds here without calling onRow.
    if (n <= 0)
        return true;

    // Columns: integers as 64 bits, everything else as UTF-8 text (numbers
    // are read from their text here, cheaper than the driver's conversion).
    std::vector<Column> cols(static_cast<size_t>(n));
    SQLLEN rowBytes = 0;
    for (SQLSMALLINT c = 0; c < n; ++c) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0, type = 0, decimals = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(st, SQLUSMALLINT(c + 1), name, SQLSMALLINT(std::size(name)), &nameLength, &type, &size,
                                           &decimals, &nullable)))
            return failed();
        Column &col = cols[size_t(c)];
        col.integer = isOdbcInteger(type);
        col.number = isOdbcNumber(type);
        // A UTF-16 unit takes at most three bytes in UTF-8, plus one for the terminator: a text of
        // 10 characters gets 31 bytes. A reported size of 0 counts as 1 and ends at the minimum of
        // 16, and 5000 characters are held to 4096.
        if (col.integer)
            col.width = SQLLEN(sizeof(qint64));
        else if (col.number)
            col.width = 64;
        else
            col.width = std::clamp<SQLLEN>(SQLLEN(std::max<SQLULEN>(size, 1)) * 3 + 1, 16, kMaxTextBuffer);
        rowBytes += col.width + SQLLEN(sizeof(SQLLEN));
    }
    // An integer and a 10-character text take 55 bytes per row with their indicators, so the limit
    // of 1024 rows applies. A hundred text columns of 4096 bytes take 410,400 per row, which
    // leaves 5 rows. A very wide row still gets a rowset of 1.
    const SQLULEN rowset = std::clamp<SQLULEN>(SQLULEN(kRowsetBytes / std::max<SQLLEN>(rowBytes, 1)), 1, kMaxRowset);
    std::vector<SQLUSMALLINT> status(rowset);
    SQLULEN fetched = 0;
    // Must precede the first fetch: the driver then fills status and fetched on each SQLFetch, so
    // both have to outlive the loop. Attributes that are plain numbers are passed cast to a
    // pointer, as the ODBC call requires.
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowset), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)))
        return failed();
    // A second pass is needed because the number of rows to make room for depends on the widths of
    // all columns.
    for (SQLSMALLINT c = 0; c < n; ++c) {
        Column &col = cols[size_t(c)];
        col.buf.resize(size_t(col.width) * rowset);
        col.ind.resize(rowset);
        if (!SQL_SUCCEEDED(SQLBindCol(st, SQLUSMALLINT(c + 1), col.integer ? SQL_C_SBIGINT : SQL_C_CHAR, col.buf.data(), col.width,
                                      col.ind.data())))
            return failed();
    }

    // A value longer than its buffer: the row positioned, the value read
    // whole in pieces.
    auto readWhole = [&](SQLULEN row, SQLSMALLINT c) {
        // whole is kept per column, so two long values in the same row do not overwrite each
        // other; it is reused for the next row.
        Column &col = cols[size_t(c)];
        col.whole.clear();
        // SQLGetData reads from the current row of the rowset, so the cursor is moved there first.
        // Rows count from 1 in SQLSetPos, from 0 here.
        if (!SQL_SUCCEEDED(SQLSetPos(st, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
            return false;
        char piece[8192];
        for (;;) {
            SQLLEN ind = 0;
            const SQLRETURN rc = SQLGetData(st, SQLUSMALLINT(c + 1), SQL_C_CHAR, piece, sizeof piece, &ind);
            if (rc == SQL_NO_DATA)
                return true;
            if (!SQL_SUCCEEDED(rc))
                return false;
            // ind is what was left before this call, and each piece ends in a terminator. A value
            // of 20,000 bytes arrives as 8191, 8191 and 3618.
            const SQLLEN got = (ind == SQL_NO_TOTAL || ind >= SQLLEN(sizeof piece)) ? SQLLEN(sizeof piece) - 1 : ind;
            col.whole.append(piece, size_t(got));
            // SQL_SUCCESS marks the last piece; a piece that was cut returns SQL_SUCCESS_WITH_INFO
            // and the loop goes on.
            if (rc == SQL_SUCCESS)
                return true;
        }
    };

    std::vector<FetchedValue> values(static_cast<size_t>(n));
    for (;;) {
        const SQLRETURN rc = SQLFetch(st);
        if (rc == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(rc))
            return failed();
        // The last block is usually short, so the loop is bounded by fetched, not by rowset.
        for (SQLULEN r = 0; r < fetched; ++r) {
            if (status[r] == SQL_ROW_NOROW)
                continue;
            // Stops the whole query; the rows before this one have already gone to onRow.
            if (status[r] == SQL_ROW_ERROR)
                return failed();
            for (SQLSMALLINT c = 0; c < n; ++c) {
                Column &col = cols[size_t(c)];
                FetchedValue &v = values[size_t(c)];
                const SQLLEN ind = col.ind[r];
                const char *data = col.buf.data() + r * SQLULEN(col.width);
                if (ind == SQL_NULL_DATA) {
                    v.kind = FetchedValue::Null;
                    continue;
                }
                if (col.integer) {
                    v.kind = FetchedValue::Integer;
                    // The buffer is an array of char, so the integer is copied out instead of
                    // being read through a cast pointer.
                    std::memcpy(&v.integer, data, sizeof v.integer);
                    continue;
                }
                v.kind = FetchedValue::Text;
                // The terminator takes one byte of the width: with 31 bytes a value of 30 is
                // whole, and one of 31 was cut and must be read again.
                if (ind == SQL_NO_TOTAL || ind >= col.width) {
                    if (!readWhole(r, c))
                        return failed();
                    v.text = col.whole.data();
                    v.size = qsizetype(col.whole.size());
                } else {
                    v.text = data;
                    v.size = ind;
                }
                if (col.number) {
                    double d = 0;
                    // The text counts as a number only if it is consumed to its end: "12.50"
                    // becomes Real 12.5, while one with other characters around it, or out of
                    // range for a double, stays Text. from_chars ignores the locale, so the point
                    // is always '.'.
                    const auto res = std::from_chars(v.text, v.text + v.size, d);
                    if (res.ec == std::errc() && res.ptr == v.text + v.size) {
                        v.kind = FetchedValue::Real;
                        v.real = d;
                    }
                }
            }
            // The next SQLFetch overwrites the buffers these values point into.
            onRow(values.data(), n);
        }
    }
}

} // namespace eng::rowfetch
