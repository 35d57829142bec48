#pragma once
// The server schema: the tables of the shipping and the sales database with
// their columns (engine type and CP949 byte width), read from
// install/schema/tables.txt, and the DDL for SQLite and PostgreSQL made from
// it. Rules: a hidden surrogate key "id"; texts varchar/TEXT NOT NULL
// DEFAULT ''; numbers NUMERIC(w,d) NOT NULL DEFAULT 0 (on SQLite, which
// does not enforce the width, triggers refuse what PostgreSQL refuses);
// dates CHAR(10)
// yyyy.mm.dd NOT NULL DEFAULT '    .  .  '. Identifiers are written quoted and
// in lower case, so that names such as CHECK and TEMP need no care.
#include "engine/field.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace eng {

class Connection;

struct TableDef {
    QString database; // "shipping", "sales" or "truck" (the truck server's stand-ins)
    QString name;     // as written, upper case
    FieldList columns;
    QList<QStringList> indexes;
    // "unique COLUMN ...": no two rows with the same values (a schedule's
    // work day and number). A term "COLUMN=TEXT" indexes the column with an
    // empty value read as TEXT (a slip's entity, empty counting as "001").
    QList<QStringList> uniqueIndexes;
};

enum class SqlDialect { Sqlite, Postgresql };

// An identifier as our statements write it: quoted, lower case.
QString sqlName(const QString &name);

class Schema {
public:
    // Reads the table file; throws EngineError(ErrSettings) for a bad line.
    static Schema load(const QString &path);
    static Schema parse(const QString &text, const QString &origin = {});

    const QList<TableDef> &tables() const { return m_tables; }
    // The table of that name (case-insensitive); nullptr when missing.
    const TableDef *table(const QString &name) const;
    QStringList databases() const;

    // CREATE statements (tables, indexes, and on PostgreSQL the functions
    // update_yejung and update_songjang of the shipping database), one per
    // list entry, each safe to run again on an existing database.
    QStringList ddl(SqlDialect dialect, const QString &database) const;
    // The same as one script text (the files in install/schema/).
    QString script(SqlDialect dialect, const QString &database) const;
    // Creates what is missing on a connection, in one transaction: tables,
    // the columns a table made by an older schema lacks, indexes.
    void create(Connection &c, const QString &database) const;
    // The ALTER TABLE statements that add the columns existing tables lack.
    QStringList missingColumns(Connection &c, const QString &database) const;

private:
    QList<TableDef> m_tables;
};

} // namespace eng
