#pragma once
// ODBC data sources by name. Qt's ODBC driver cannot open a DSN whose name
// is not ASCII, so the keys of the DSN are read through odbcinst
// (SQLGetPrivateProfileString, which honours ODBCINI/ODBCSYSINI) and the
// connection is made with a DSN-less connection string.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace eng::odbc {

using KeyValues = QList<QPair<QString, QString>>;

// The keys of DSN name in odbc.ini (user, then system). Throws
// EngineError(ErrSettings) when the DSN does not exist or odbcinst is
// missing.
KeyValues readDsn(const QString &name);

// Brace-quotes a value for a connection string when it needs it: a value
// holding ';', '{', '}', '=' or blanks at either end is written as {value}
// with every '}' doubled.
QString quoteValue(const QString &value);

// "K1=V1;K2=V2" with values quoted as needed. PWD is always brace-quoted;
// UID only when it holds a character that needs it (the PostgreSQL driver
// takes braces around PWD apart but keeps them as part of a UID, so a plain
// login must stay bare).
QString connectionString(const KeyValues &keys);

// The keys of a connection string "K1=V1;K2={V;2}" as written (a braced
// value may hold ';' and '=', with '}' doubled).
QStringList connectionKeys(const QString &connectionString);

} // namespace eng::odbc
