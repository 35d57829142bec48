#pragma once
// The database container "tavo출하": an installation file (JSON) with the
// named connections and the view definitions of the stations.
//
//   {
//     "name": "tavo출하",
//     "schema": "schema/tables.txt",            (relative to this file)
//     "connections": { "tavo출하": "shipping", "chul": "shipping", ... },
//     "views": [
//       { "name": "예정", "connection": "tavo출하", "table": "YEJUNG",
//         "columns": "*",                          (every column of the table)
//         "where": "date = ?yydate", "order": "code" },
//       { "name": "담당자", ..., "columns": ["D15_CODE", "D15_NAME"], "updatable": false },
//       { "name": "t대기차량", ..., "key": "carworkid" },  (a key other than "id")
//       { ..., "columns": [ {"name": "CNO", "type": "C", "width": 4, "updatable": false}, ... ] }
//     ]
//   }
//
// A connection maps to a data source of the installation settings by its
// role ("shipping", "sales" or "truck"). The key of a view is the hidden
// "id" unless it names another whole-number column (a truck server's table
// is another program's).
// "?name" in a where text is a named parameter, read from the station's
// global of that name at every open and re-query and bound, never pasted.
// Where and order texts are installation text, never built from data.
#include "engine/field.h"
#include "engine/schema.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace eng {

struct ViewColumn {
    FieldDef field{};
    bool updatable = true;
};

struct ViewDef {
    QString name{};
    QString connection{}; // named connection of the container
    QString table{};      // base table on the server
    QString key = QStringLiteral("id");
    QList<ViewColumn> columns{};
    QString where{};      // SQL condition with ?name parameters; empty: every row
    QString order{};      // SQL order; the key follows it, so equal keys keep insert order
    bool updatable = true; // false: a read-only record set
    FieldList fields() const;
    QStringList parameterNames() const;
};

class Container {
public:
    Container() = default;
    // Reads the container file (and the schema it names). Throws
    // EngineError(ErrSettings) naming what is wrong.
    static Container load(const QString &path);
    static Container parse(const QByteArray &json, const Schema &schema, const QString &origin = {});

    const QString &name() const { return m_name; }
    const Schema &schema() const { return m_schema; }

    // Named connections -> data-source role.
    const QMap<QString, QString> &connections() const { return m_connections; }
    QString dataSourceOf(const QString &connection) const; // throws ErrSettings

    QStringList viewNames() const;
    // nullptr when there is no view of that name (case-insensitive).
    const ViewDef *view(const QString &name) const;
    const ViewDef &requireView(const QString &name) const; // throws ErrFileNotFound
    // Defines a view, replacing one of the same name (the report screen does
    // so at every load). Checks the connection; columns left empty take
    // every column of the base table.
    void defineView(ViewDef def);
    // A view over every column of a table, as the report screen defines its
    // range views.
    ViewDef tableView(const QString &name, const QString &connection, const QString &table,
                      const QString &where = {}, const QString &order = {}) const;
    // Writes the definitions back as JSON (the views defined at run time included).
    QByteArray toJson() const;

private:
    QString m_name;
    QString m_schemaPath;
    Schema m_schema;
    QMap<QString, QString> m_connections;
    QList<ViewDef> m_views;
};

} // namespace eng
