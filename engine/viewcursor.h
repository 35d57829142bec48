#pragma once
// ViewCursor: a remote view of the container as a Cursor, with row
// buffering.
//
// - A changed row is sent when the record pointer leaves it, before every
//   re-query, on send() and on close(). Appends and delete marks are sent
//   the same way.
// - An update sets only the changed columns, by id, and only while those
//   columns still hold on the server the values this cursor read
//   (optimistic: WHERE id = ? AND col = <value read>). An update that finds
//   no such row is refused: the row is re-read from the server (the local
//   change dropped) and EngineError(ErrUpdateConflict) is thrown by the
//   operation that sent it (the skip, re-query, send or close), so it
//   reaches the station's guard and Err_chk like every engine error. When a
//   re-query met the conflict, the re-query is done first and then the error
//   thrown: the cursor already shows the server's rows.
// - An appended row is inserted with every updatable column and reads its
//   id back at once, in a transaction of its own when no unit of work holds
//   one (a reply lost on the way cannot leave a row the retry inserts
//   again). A deleted row is deleted by id, and only while the server still
//   holds the row as this cursor read it (every column; of a row this
//   cursor inserted, the columns it sent): a delete that finds the row
//   changed is refused like an update, the row re-read and shown again.
//   A row another station deleted first counts as deleted.
// - A text with a NUL inside is refused when it is put into a row
//   (EngineError(ErrDataType)): no server keeps it whole.
// - Values read: NULL is the field's empty value; texts are blank-padded
//   and cut to the column's CP949 width (characters CP949 cannot hold read
//   as '?'; the server keeps its text unless the column is changed),
//   numbers rounded to its decimals.
//   Values sent are the cursor's values (texts padded to the width, dates as
//   yyyy.mm.dd, the empty date as "    .  .  ").
// - Named parameters of the view's where text are read through the
//   resolver at every open and re-query.
//
// On PostgreSQL the rows travel as one JSON array text per row
// (json_build_array): the ODBC driver's cost is per value fetched, and a
// work day of slips has 50 columns.
//
// Errors the destructor meets (it sends what is pending) go to the error
// reporter (without one, or when it throws, to the log as a warning),
// since a destructor cannot throw; close() throws instead.
#include "engine/connection.h"
#include "engine/container.h"
#include "engine/cursor.h"
#include "engine/error.h"

#include <functional>
#include <optional>
#include <vector>

namespace eng {

// Reads a station global by name for a view parameter; throws
// EngineError(ErrVariableNotFound) for a global the station does not have.
using ParamResolver = std::function<Value(const QString &name)>;
using ErrorReporter = std::function<void(const EngineError &)>;

class UnitOfWork;

class ViewCursor : public Cursor {
public:
    ViewCursor(ViewDef def, Connection &connection, ParamResolver params = {});
    ~ViewCursor() override;

    // Runs the query for the first time (the same as requery()).
    void open();
    // Sends what is pending, runs the query again with the parameters'
    // current values; the pointer stands on the first visible row.
    void requery() override;
    // Sends every pending change now.
    void send();
    // Sends what is pending and leaves the cursor closed (empty; a later
    // requery() opens it again).
    void close();
    bool isOpen() const { return m_open; }
    // Drops every pending change: changed rows get the values read again,
    // appended rows go, delete marks are cleared.
    void revert();
    bool hasPendingChanges() const;
    // Re-reads one row from the server by its id (its pending change dropped).
    void refreshRow(int row);
    void refreshCurrent();
    // Deletes a row on the server at once (pending changes are sent first),
    // under the same check as a delete mark and, when given, guard: an SQL
    // condition of our own code (never built from data). Returns false when
    // the server refused: the row is then re-read and shows the server's
    // values. Either way the row has no pending change afterwards.
    bool deleteNow(int row, const QString &guard = {});

    const ViewDef &definition() const { return m_def; }
    Connection &connection() const { return *m_conn; }
    qint64 rowId(int row) const { return m_meta[size_t(row)].id; }
    qint64 currentId() const;
    // The SELECT the view runs (for messages and benchmarks), and the same
    // selection as a plain column list (what it runs where rows are not packed).
    QString selectSql() const;
    QString plainSelectSql() const;
    // The parameter values of the last open or re-query.
    const SqlParams &lastParameters() const { return m_lastParams; }

    void setErrorReporter(ErrorReporter r) { m_reporter = std::move(r); }

protected:
    void rowChanged(int row, int field) override;
    void rowAppended(int row) override;
    void rowDeleteMarkChanged(int row) override;
    void rowsZapped() override;
    void rowsPacked(const std::vector<int> &removedRows) override;
    void leavingRow(int row) override;

private:
    friend class UnitOfWork;
    enum class State { Clean, Changed, Added, Gone };
    struct Meta {
        qint64 id = 0;
        State state = State::Clean;
        QVector<Value> original;      // as read (shares the row's data until it changes)
        QVector<QVariant> raw;        // the server's own values, kept only when a value
                                      // read differs from its sent form (NULL, unpadded, unrounded)
        std::vector<bool> dirty;      // empty while nothing changed
        bool inserted = false;        // inserted by this cursor, not read since: only
                                      // the columns it sent are known
    };
    struct Op {
        enum Kind { Insert, Update, Delete } kind;
        int row;
        QString sql;
        SqlParams params;
        QVector<int> columns;   // columns sent (insert/update)
        QVector<QVariant> sent; // their values as sent
    };
    struct Outcome {
        int affected = 0;
        qint64 id = 0;
        bool refused = false; // the row no longer holds what was read
    };

    bool pending(int row) const;
    std::vector<int> pendingRows() const;
    bool planRow(int row, Op &op) const;
    void planDelete(int row, Op &op, const QString &guard = {}) const;
    // "col = ?" (or "col IS NULL") for each column, with the values read.
    void addChecks(const Meta &m, const QVector<int> &columns, QStringList &checks, SqlParams &params) const;
    Outcome execute(const Op &op);
    void complete(const Op &op, const Outcome &o);
    EngineError conflictError(const Op &op);
    // Sends the rows; conflicts are collected and the first one thrown
    // after the others were sent; a connection error stops at once.
    void flush(const std::vector<int> &rows, std::optional<EngineError> *deferred = nullptr);
    void load();
    Row readRow(QSqlQuery &q, Meta &meta) const;
    Row readPacked(qint64 id, const QString &packed, Meta &meta) const;
    Row rowFromScratch(qint64 id, Meta &meta) const; // m_scratch holds the columns
    Value fromServer(const QVariant &v, const FieldDef &f, bool &exact) const;
    QVariant originalSql(const Meta &m, int column) const;
    mutable QVector<QVariant> m_scratch;

    ViewDef m_def;
    Connection *m_conn;
    ParamResolver m_params;
    ErrorReporter m_reporter;
    NamedSql m_where;
    QString m_select;
    QString m_selectById;
    QString m_plainSelect;
    bool m_packed = false; // rows come as one JSON array text each (PostgreSQL)
    SqlParams m_lastParams;
    std::vector<Meta> m_meta;
    bool m_open = false;
    bool m_flushing = false;
};

} // namespace eng
