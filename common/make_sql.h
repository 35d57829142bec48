#pragma once
// The generator make_sql1: writes the text of a server-insert program for
// a server table from the fields of the selected work area and keeps it in
// the local table TEST\MAKE_SQL, one row per table name. Nothing in the
// system runs the text; developers read it.
//
// A table's row is the one whose trimmed file_name is the table name
// itself (without regard to case); another name that merely begins with it
// (K17A when generating for K17) is left alone and a row is appended.
#include "common/server_insert.h"
#include "engine/field.h"

#include <QDateTime>
#include <QString>

namespace eng {
class Cursor;
}

namespace st {

class Station;

// The insert program for table over fields, in field order, as the
// server-insert programs are written (common/server_insert.h): text and memo
// fields as they are, dates as yyyy.mm.dd text, numbers in width (field
// width - 2, a field narrower than 2 counting as 3) with the field's
// decimals, other fields as their text. handle "nhnd1" is the sales server.
InsertProgram generatedProgram(const eng::FieldList &fields, const QString &table, const QString &handle);

// Its text: the INSERT with the columns in the programs' notation three to
// a line (each value bound), then after a blank line the execution on the
// connection handle and the commit.
QString makeSqlText(const eng::FieldList &fields, const QString &table, const QString &handle);

// Stores the text as the row of table in the MAKE_SQL table at path
// (opened exclusively), with the time of day and the date of now.
void storeMakeSql(const QString &path, const QString &table, const QString &text, const QDateTime &now);

// make_sql1(table, handle) on the selected work area of the station.
void make_sql1(Station &s, const QString &table, const QString &handle);

// The launcher's run of make_sql1: asks for the table name and the handle
// (nhnd or nhnd1) in a small dialog, then generates for the selected work
// area. Nothing happens when cancelled.
void runMakeSql1(Station &s);

} // namespace st
