#pragma once
// The server-insert programs of the folder SQL: each writes the current row
// of a record set its caller prepared into one server table, with a fixed
// column list on a fixed connection, every value bound, and commits.
//
// The nine programs are one table (insertPrograms()): target table,
// connection, and per column the form its value is sent in. A value that
// cannot be sent in its form (a number too wide for it, a field the row
// lacks) refuses the whole row before anything is sent; a row the server
// refuses is rolled back. Either way runInsert() reports why through Err_chk
// and returns false, so the caller never goes on as after a success.
#include "engine/cursor.h"
#include "engine/unitofwork.h"

#include <QList>
#include <QString>

namespace eng {
class Connection;
}

namespace st {

class Station;

// How a column's value is sent.
enum class InsertForm {
    Text,        // the field's text as stored: blank-padded to its width, not trimmed
    Number,      // (w.d): rounded to d decimals in at most w characters
    NumberText,  // (w.d as text): the same number as its text
    Date,        // yyyy.mm.dd; the empty date as "    .  .  "
    DateOrEmpty, // the same, but an empty date as an empty text
    WorkDay,     // the work day yydate, whatever the row holds
};

struct InsertColumn {
    QString name;
    InsertForm form = InsertForm::Text;
    int width = 0;    // Number, NumberText
    int decimals = 0;
};

struct InsertProgram {
    QString name;       // "SQL\\민수주문서"
    QString table;      // server table ("K17A")
    bool sales = false; // nhnd1 (sales) or nhnd (shipping)
    QList<InsertColumn> columns;
};

// A column list in the programs' notation: names separated by commas, each
// optionally followed by its form: (w.d) a number, (w.d text) the number as
// text, (date), (date0) the date or an empty text, (day) the work day
// ("CNO, NAME, BINCAR(6.2 text)"). insertColumnText() writes one column so.
QList<InsertColumn> parseInsertColumns(const QString &list);
QString insertColumnText(const InsertColumn &c);

// The nine programs, in the order of the folder.
const QList<InsertProgram> &insertPrograms();
// A program by name ("SQL\\차량입력"; case ignored); throws
// EngineError(ErrFileNotFound) for an unknown one.
const InsertProgram &insertProgram(const QString &name);

// The value one column sends for the current row of row. Throws
// EngineError(ErrFieldNotFound) when the row has no field of the column's
// name, ErrDataType naming the column when a number does not fit its form.
QVariant insertValue(const InsertColumn &c, const eng::Cursor &row, const QString &workDay);

// The bound INSERT of the current row of row (for callers that insert inside
// a transaction of their own); throws as insertValue() does, before
// anything is sent. It must insert exactly one row.
eng::ServerStatement insertStatement(const InsertProgram &p, const eng::Cursor &row, const QString &workDay);

// A column whose value the server computes in the statement (a number drawn
// under the caller's lock): its SQL expression and the values it binds.
struct ComputedColumn {
    QString column; // as in the program's list, case ignored
    QString sql;
    eng::SqlParams params;
};
// The same INSERT with those columns computed; the program's column list
// and order stay as they are.
eng::ServerStatement insertStatement(const InsertProgram &p, const eng::Cursor &row, const QString &workDay,
                                     const QList<ComputedColumn> &computed);

// Runs a program: inserts the current row of row on the program's
// connection and commits. Returns true after a commit. A row that cannot be
// sent, a connection that is not open, or a row the server refuses is
// rolled back and reported through Err_chk under the program's name;
// false then. SQL\차량입력 also shows its result (1 or -1, right-aligned
// in ten characters) in a notice box.
bool runInsert(Station &s, const QString &programName, const eng::Cursor &row);
// The same on a given connection (nullptr: not connected) and work day.
bool runInsert(eng::Connection *c, const InsertProgram &p, const eng::Cursor &row, const QString &workDay);

} // namespace st
