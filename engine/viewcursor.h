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
// - The rows are kept as the server's values, packed (PackedRows), and a
//   value is brought into its field's form when read: NULL is the field's
//   empty value; texts are blank-padded and cut to the column's CP949 width
//   (characters CP949 cannot hold read as '?'; the server keeps its text
//   unless the column is changed), numbers rounded to its decimals. A row
//   changed here keeps its values beside them until it is sent.
//   Values sent are the cursor's values (texts padded to the width, dates as
//   yyyy.mm.dd, the empty date as "    .  .  ").
// - Named parameters of the view's where text are read through the
//   resolver at every open and re-query.
//
// Rows are fetched through Connection::fetch() (the SQLite and ODBC C APIs,
// bound columns, block fetches). On PostgreSQL a row travels as one text
// (concat_ws of its values' texts, a JSON array for a row with NULLs): the
// PostgreSQL ODBC driver still costs about 130 ns per value it converts,
// and a slip has 50 columns.
//
// Errors the destructor meets (it sends what is pending) go to the error
// reporter (without one, or when it throws, to the log as a warning),
// since a destructor cannot throw; close() throws instead.
#include "engine/connection.h"
#include "engine/container.h"
#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/packed_rows.h"

#include <functional>
#include <memory>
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
    // Sends every pending change now; with dropHeld the rows a NewRowCheck
    // holds back are dropped, as when the pointer leaves them.
    void send(bool dropHeld = false);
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
    qint64 rowId(int row) const { return m_info[size_t(row)].id; }
    qint64 currentId() const;
    // The SELECT the view runs (for messages and benchmarks), and the same
    // selection as a plain column list (what it runs where rows are not packed).
    QString selectSql() const;
    QString plainSelectSql() const;
    // The parameter values of the last open or re-query.
    const SqlParams &lastParameters() const { return m_lastParams; }

    void setErrorReporter(ErrorReporter r) { m_reporter = std::move(r); }

    // Asked each time a row appended here is about to be inserted (when it
    // is sent): it may complete the row through setValueAt() and returns
    // false to hold the row back instead. A held row is dropped when the
    // pointer leaves it (it leaves the cursor as deleted and never reaches
    // the server) and kept otherwise, unsent, until it is asked again. No
    // check: every appended row is inserted.
    using NewRowCheck = std::function<bool(ViewCursor &, int row)>;
    void setNewRowCheck(NewRowCheck check) { m_newRowCheck = std::move(check); }
    // A value put into a row by its physical index (for a NewRowCheck); the
    // row keeps its place in the cursor's order.
    void setValueAt(int row, QStringView field, const Value &v);

protected:
    int storedCount() const override { return int(m_info.size()); }
    Value storedValue(int row, int field) const override;
    bool storedDeleted(int row) const override { return m_info[size_t(row)].deleted; }
    void storeValue(int row, int field, const Value &v) override;
    void storeDeleted(int row, bool deleted) override;
    void storeBlankRow() override;
    void storeZap() override;
    void storePack(const std::vector<int> &removedRows) override;
    void leavingRow(int row) override;

private:
    friend class UnitOfWork;
    enum class State : quint8 { Clean, Changed, Added, Gone };
    // The values of a row as changed here; the server's values stay in
    // m_rows until a send succeeds.
    struct Edit {
        QVector<Value> values;
        std::vector<bool> dirty; // empty while nothing is to be sent
    };
    struct RowInfo {
        qint64 id = 0;
        int slot = -1; // the server's values in m_rows; -1: never read (appended here)
        State state = State::Clean;
        bool deleted = false;
        bool inserted = false; // inserted by this cursor, not read since: only
                               // the columns it sent are known
        std::unique_ptr<Edit> edit;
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
    void addChecks(const RowInfo &m, const QVector<int> &columns, QStringList &checks, SqlParams &params) const;
    Outcome execute(const Op &op);
    void complete(const Op &op, const Outcome &o);
    EngineError conflictError(const Op &op);
    // Sends the rows; conflicts are collected and the first one thrown
    // after the others were sent; a connection error stops at once.
    void flush(const std::vector<int> &rows, std::optional<EngineError> *deferred = nullptr, bool leaving = false);
    void load();
    // Reads the rows of a query into rows (the server's values) and their
    // ids, one each; an id of 0 is a row deleted while it was read.
    void fetch(const QString &sql, const SqlParams &params, PackedRows &rows, std::vector<qint64> &ids, bool many = false) const;
    void addServerValue(PackedRows &rows, const FetchedValue &v, int column) const;
    Edit &editOf(int row);
    // A value of the server in the field's form.
    Value fromServer(const PackedRows::Cell &c, const FieldDef &f) const;
    // The server's value of a column as this cursor last knew it (for the
    // optimistic check of an update).
    QVariant originalSql(const RowInfo &m, int column) const;

    ViewDef m_def;
    Connection *m_conn;
    ParamResolver m_params;
    ErrorReporter m_reporter;
    NewRowCheck m_newRowCheck;
    NamedSql m_where;
    QString m_select;
    QString m_selectById;
    QString m_plainSelect;
    QString m_plainById;
    bool m_packed = false; // rows come as one text each (PostgreSQL)
    std::vector<bool> m_numberColumn;
    SqlParams m_lastParams;
    PackedRows m_rows;
    std::vector<RowInfo> m_info;
    bool m_open = false;
    bool m_flushing = false;
};

} // namespace eng
