/*
 * Keeps named views over server tables, with the connections they refer to, and converts the set
 * between JSON and memory. load() finds the schema file and hands over to parse(), which sets the
 * schema and the connections before it adds views, because defineView() checks each view against
 * them. A connection is here just a name mapped to a data source; nothing is opened. Names of
 * views and connections are looked up without regard to case. toJson() writes a form that parse()
 * reads back, leaving out values that equal the defaults of parse().
 */
#include "engine/container.h"

#include "engine/connection.h"
#include "engine/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace eng {

FieldList ViewDef::fields() const
{
    FieldList out;
    out.reserve(columns.size());
    for (const ViewColumn &c : columns)
        out.append(c.field);
    return out;
}

// One name for each marker in where, in marker order, so the list lines up with the positional
// markers. A repeated name stays repeated: "a >= ?d AND b <= ?d" gives d, d. Markers in order are
// not looked at.
QStringList ViewDef::parameterNames() const
{
    return parseNamedSql(where).names;
}

namespace {

// Never returns, so parse() can use a looked-up pointer or index right after the check that calls
// this.
[[noreturn]] void bad(const QString &origin, const QString &what)
{
    throw EngineError(ErrSettings, QStringLiteral("데이터베이스 컨테이너 %1: %2").arg(origin, what),
                      QStringLiteral("OPEN DATABASE %1").arg(origin));
}

} // namespace

Container Container::load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EngineError(ErrFileNotFound, QStringLiteral("데이터베이스 컨테이너 %1 을(를) 열 수 없습니다").arg(path),
                          QStringLiteral("OPEN DATABASE %1").arg(path));
    const QByteArray json = f.readAll();
    // Parsed here just to find the schema path, since parse() needs a loaded schema. Errors are
    // ignored at this point: broken JSON gives an empty object and so the default path, and
    // parse() reports the syntax error once the schema has loaded.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    // A relative path counts from the container's folder, not the working directory: /data/a.json
    // without a "schema" key reads /data/schema/tables.txt. An absolute path is taken as it is.
    const QString schemaPath = QFileInfo(path).absoluteDir().filePath(o.value(QLatin1String("schema")).toString(QStringLiteral("schema/tables.txt")));
    Container c = parse(json, Schema::load(schemaPath), path);
    // Kept as written, not resolved, so that toJson() gives back the same text. It stays empty
    // when the key is missing, and toJson() then omits it.
    c.m_schemaPath = o.value(QLatin1String("schema")).toString();
    return c;
}

Container Container::parse(const QByteArray &json, const Schema &schema, const QString &origin)
{
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject())
        bad(origin, QStringLiteral("JSON 형식 오류 (%1, 위치 %2)").arg(pe.errorString()).arg(pe.offset));
    const QJsonObject o = doc.object();
    Container c;
    c.m_schema = schema;
    c.m_name = o.value(QLatin1String("name")).toString(QStringLiteral("tavo출하"));
    const QJsonObject conns = o.value(QLatin1String("connections")).toObject();
    for (auto it = conns.begin(); it != conns.end(); ++it)
        c.m_connections.insert(it.key(), it.value().toString());
    for (const QJsonValue &v : o.value(QLatin1String("views")).toArray()) {
        const QJsonObject vo = v.toObject();
        ViewDef d;
        d.name = vo.value(QLatin1String("name")).toString();
        d.connection = vo.value(QLatin1String("connection")).toString();
        d.table = vo.value(QLatin1String("table")).toString();
        d.where = vo.value(QLatin1String("where")).toString();
        d.order = vo.value(QLatin1String("order")).toString();
        d.updatable = vo.value(QLatin1String("updatable")).toBool(true);
        // A table of another program's server names its own whole-number key.
        d.key = vo.value(QLatin1String("key")).toString(QStringLiteral("id"));
        if (d.name.isEmpty() || d.table.isEmpty())
            bad(origin, QStringLiteral("이름이나 기본 테이블이 없는 뷰가 있습니다"));
        // Checked before the columns, which take their definitions from t. defineView() looks the
        // table up only for a view without columns.
        const TableDef *t = schema.table(d.table);
        if (!t)
            bad(origin, QStringLiteral("뷰 %1 의 테이블 %2 이(가) 스키마에 없습니다").arg(d.name, d.table));
        const QJsonValue cols = vo.value(QLatin1String("columns"));
        // With "columns" missing or empty the list stays empty, and defineView() fills in every
        // column of the table.
        if (cols.isArray()) {
            for (const QJsonValue &cv : cols.toArray()) {
                ViewColumn col;
                col.updatable = d.updatable;
                QString cname;
                if (cv.isString()) {
                    cname = cv.toString();
                } else {
                    const QJsonObject co = cv.toObject();
                    cname = co.value(QLatin1String("name")).toString();
                    // A column can narrow the view's setting but not widen it: in a view with
                    // updatable false, a column with true still ends up false.
                    col.updatable = d.updatable && co.value(QLatin1String("updatable")).toBool(true);
                    // A column that gives a type describes itself and need not exist in the table.
                    // Without one, the field name stays empty, which sends the column to the table
                    // lookup below.
                    if (co.contains(QLatin1String("type"))) {
                        col.field.name = cname;
                        col.field.type = co.value(QLatin1String("type")).toString(QStringLiteral("C")).at(0).toLatin1();
                        col.field.width = co.value(QLatin1String("width")).toInt(10);
                        col.field.decimals = co.value(QLatin1String("decimals")).toInt(0);
                    }
                }
                if (col.field.name.isEmpty()) {
                    const int i = findField(t->columns, cname);
                    if (i < 0)
                        bad(origin, QStringLiteral("뷰 %1 의 열 %2 이(가) 테이블 %3 에 없습니다").arg(d.name, cname, d.table));
                    // Replaces the field alone; the updatable flag set above stays.
                    col.field = t->columns[i];
                }
                d.columns.append(col);
            }
        }
        // defineView() doesn't know which file is being read, so its error is thrown again with
        // the origin in front.
        try {
            c.defineView(d);
        } catch (const EngineError &e) {
            bad(origin, e.message());
        }
    }
    return c;
}

QString Container::dataSourceOf(const QString &connection) const
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        if (it.key().compare(connection, Qt::CaseInsensitive) == 0)
            return it.value();
    throw EngineError(ErrSettings, QStringLiteral("컨테이너 %1 에 연결 %2 이(가) 없습니다").arg(m_name, connection),
                      QStringLiteral("CONNECTION %1").arg(connection));
}

QStringList Container::viewNames() const
{
    QStringList out;
    for (const ViewDef &v : m_views)
        out << v.name;
    return out;
}

// Returns null for an unknown name. The pointer leads into m_views, so don't keep it across
// defineView(), which may overwrite that entry or add to the list.
const ViewDef *Container::view(const QString &name) const
{
    for (const ViewDef &v : m_views)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

const ViewDef &Container::requireView(const QString &name) const
{
    const ViewDef *v = view(name);
    if (!v)
        throw EngineError(ErrFileNotFound, QStringLiteral("컨테이너 %1 에 뷰 %2 이(가) 없습니다").arg(m_name, name),
                          QStringLiteral("USE %1!%2").arg(m_name, name));
    return *v;
}

// Adds a view or replaces the one of the same name. All checks come before m_views is touched, so
// a refused definition leaves the old one in place. Columns given by the caller are not compared
// with the table.
void Container::defineView(ViewDef def)
{
    dataSourceOf(def.connection); // throws for an unknown connection
    if (def.columns.isEmpty()) {
        const TableDef *t = m_schema.table(def.table);
        if (!t)
            throw EngineError(ErrSettings, QStringLiteral("뷰 %1 의 테이블 %2 이(가) 스키마에 없습니다").arg(def.name, def.table),
                              QStringLiteral("CREATE SQL VIEW %1").arg(def.name));
        for (const FieldDef &f : t->columns)
            def.columns.append(ViewColumn{f, def.updatable});
    }
    for (ViewDef &v : m_views)
        if (v.name.compare(def.name, Qt::CaseInsensitive) == 0) {
            // Replaced in place, so the view keeps its position in viewNames() and toJson().
            v = std::move(def);
            return;
        }
    m_views.append(std::move(def));
}

// Builds a definition without checking or registering it. Its columns stay empty until
// defineView() fills them from the schema.
ViewDef Container::tableView(const QString &name, const QString &connection, const QString &table,
                             const QString &where, const QString &order) const
{
    ViewDef d;
    d.name = name;
    d.connection = connection;
    d.table = table;
    d.where = where;
    d.order = order;
    return d;
}

QByteArray Container::toJson() const
{
    QJsonObject o;
    o.insert(QLatin1String("name"), m_name);
    if (!m_schemaPath.isEmpty())
        o.insert(QLatin1String("schema"), m_schemaPath);
    QJsonObject conns;
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        conns.insert(it.key(), it.value());
    o.insert(QLatin1String("connections"), conns);
    QJsonArray views;
    for (const ViewDef &v : m_views) {
        QJsonObject vo;
        vo.insert(QLatin1String("name"), v.name);
        vo.insert(QLatin1String("connection"), v.connection);
        vo.insert(QLatin1String("table"), v.table);
        if (!v.where.isEmpty()) vo.insert(QLatin1String("where"), v.where);
        if (!v.order.isEmpty()) vo.insert(QLatin1String("order"), v.order);
        if (!v.updatable) vo.insert(QLatin1String("updatable"), false);
        if (v.key != QLatin1String("id")) vo.insert(QLatin1String("key"), v.key);
        QJsonArray cols;
        // Columns are written out with type and width even if they came from the table. On reading
        // they describe themselves, so the view keeps these columns when the schema's table later
        // gains or changes some.
        for (const ViewColumn &c : v.columns) {
            QJsonObject co;
            co.insert(QLatin1String("name"), c.field.name);
            co.insert(QLatin1String("type"), QString(QLatin1Char(c.field.type)));
            co.insert(QLatin1String("width"), c.field.width);
            // Zero decimals are left out because parse() reads a missing value as 0.
            if (c.field.decimals) co.insert(QLatin1String("decimals"), c.field.decimals);
            if (!c.updatable) co.insert(QLatin1String("updatable"), false);
            cols.append(co);
        }
        vo.insert(QLatin1String("columns"), cols);
        views.append(vo);
    }
    o.insert(QLatin1String("views"), views);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

} // namespace eng
