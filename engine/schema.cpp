#include "engine/schema.h"

#include "engine/connection.h"
#include "engine/dates.h"
#include "engine/error.h"

#include <QFile>

namespace eng {

QString sqlName(const QString &name)
{
    QString n = name.toLower();
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

Schema Schema::load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EngineError(ErrSettings, QStringLiteral("스키마 파일 %1 을(를) 읽을 수 없습니다").arg(path),
                          QStringLiteral("스키마 읽기 %1").arg(path));
    return parse(QString::fromUtf8(f.readAll()), path);
}

Schema Schema::parse(const QString &text, const QString &origin)
{
    Schema s;
    const QStringList lines = text.split(QLatin1Char('\n'));
    TableDef *cur = nullptr;
    auto bad = [&](int line, const QString &what) {
        throw EngineError(ErrSettings, QStringLiteral("스키마 %1 %2행: %3").arg(origin).arg(line).arg(what),
                          QStringLiteral("스키마 읽기 %1").arg(origin));
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
            continue;
        if (t.startsWith(QLatin1Char('['))) {
            if (!t.endsWith(QLatin1Char(']')))
                bad(i + 1, QStringLiteral("[데이터베이스 테이블] 형식이 아닙니다"));
            const QStringList p = t.mid(1, t.size() - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (p.size() != 2)
                bad(i + 1, QStringLiteral("[데이터베이스 테이블] 형식이 아닙니다"));
            s.m_tables.append(TableDef{p[0], p[1], {}, {}, {}});
            cur = &s.m_tables.last();
            continue;
        }
        if (!cur)
            bad(i + 1, QStringLiteral("테이블 머리글 전의 줄입니다"));
        const QStringList p = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (p[0] == QLatin1String("index")) {
            if (p.size() < 2)
                bad(i + 1, QStringLiteral("색인 열이 없습니다"));
            cur->indexes.append(p.mid(1));
            continue;
        }
        if (p[0] == QLatin1String("unique")) {
            if (p.size() < 2)
                bad(i + 1, QStringLiteral("색인 열이 없습니다"));
            cur->uniqueIndexes.append(p.mid(1));
            continue;
        }
        FieldDef f;
        f.name = p[0];
        if (p.size() < 2 || p[1].size() != 1)
            bad(i + 1, QStringLiteral("열 형식이 없습니다"));
        f.type = p[1][0].toLatin1();
        if (f.type == 'D') {
            f.width = 8;
        } else if (f.type == 'C' || f.type == 'N') {
            if (p.size() < 3)
                bad(i + 1, QStringLiteral("열 너비가 없습니다"));
            f.width = p[2].toInt();
            f.decimals = p.size() > 3 ? p[3].toInt() : 0;
            if (f.width < 1 || f.decimals < 0 || (f.decimals > 0 && f.decimals >= f.width))
                bad(i + 1, QStringLiteral("열 너비가 잘못되었습니다"));
        } else {
            bad(i + 1, QStringLiteral("열 형식 %1 은(는) C, N, D 중 하나여야 합니다").arg(p[1]));
        }
        cur->columns.append(f);
    }
    return s;
}

const TableDef *Schema::table(const QString &name) const
{
    for (const TableDef &t : m_tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList Schema::databases() const
{
    QStringList out;
    for (const TableDef &t : m_tables)
        if (!out.contains(t.database))
            out << t.database;
    return out;
}

namespace {

QString columnType(SqlDialect d, const FieldDef &f)
{
    const QString emptyDate = QLatin1Char('\'') + kEmptyDateText + QLatin1Char('\'');
    switch (f.type) {
    case 'N':
        return (d == SqlDialect::Postgresql ? QStringLiteral("NUMERIC(%1,%2)").arg(f.width).arg(f.decimals)
                                            : QStringLiteral("NUMERIC"))
            + QStringLiteral(" NOT NULL DEFAULT 0");
    case 'D':
        return QStringLiteral("CHAR(10) NOT NULL DEFAULT ") + emptyDate;
    default:
        return (d == SqlDialect::Postgresql ? QStringLiteral("VARCHAR") : QStringLiteral("TEXT"))
            + QStringLiteral(" NOT NULL DEFAULT ''");
    }
}

// Implementation choice for the two functions the stations call through the
// call escape and whose results they ignore: update_yejung recounts one
// schedule of a work day from its slips (trips and load of the slips whose
// status is not 1, the remainder after them), which is what the recount
// wants anyway; update_songjang changes nothing and returns the number of
// slips of that schedule, slip number and truck.
const char *kPgFunctions[] = {
    R"(CREATE OR REPLACE FUNCTION update_yejung(p_date TEXT, p_code DOUBLE PRECISION)
RETURNS INTEGER LANGUAGE plpgsql AS $$
DECLARE n INTEGER;
BEGIN
  UPDATE "yejung" y
     SET "ch" = s.lube, "nuge" = s.trips, "jan" = y."ye" - s.lube
    FROM (SELECT COALESCE(SUM("lube"), 0) AS lube, COUNT(*) AS trips
            FROM "songjang"
           WHERE "date" = p_date AND "code" = p_code AND "chek" <> 1) s
   WHERE y."date" = p_date AND y."code" = p_code;
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END $$)",
    R"(CREATE OR REPLACE FUNCTION update_songjang(p_date TEXT, p_code DOUBLE PRECISION, p_cono DOUBLE PRECISION, p_cno TEXT)
RETURNS INTEGER LANGUAGE sql STABLE AS $$
  SELECT COUNT(*)::INTEGER FROM "songjang"
   WHERE "date" = p_date AND "code" = p_code AND "cono" = p_cono AND "cno" = p_cno
$$)",
};

// SQLite keeps any number in a NUMERIC column; PostgreSQL refuses one that
// does not fit NUMERIC(w,d) once rounded to d decimals. Values the stations
// send fit their fields already, but statements that compute on the server
// ("nuge" + 1) do not pass through a field: these triggers refuse there what
// PostgreSQL refuses, so that both servers keep the same rows. Dropped and
// made again, so that a changed width takes effect.
QStringList sqliteWidthTriggers(const TableDef &t)
{
    QStringList checks;
    QStringList columns;
    for (const FieldDef &f : t.columns) {
        if (f.type != 'N')
            continue;
        QString message = QStringLiteral("numeric field overflow: %1.%2 NUMERIC(%3,%4)")
                              .arg(t.name.toLower(), f.name.toLower())
                              .arg(f.width)
                              .arg(f.decimals);
        message.replace(QLatin1Char('\''), QLatin1String("''"));
        checks << QStringLiteral("  SELECT RAISE(ABORT, '%1') WHERE abs(round(NEW.%2, %3)) >= 1%4;\n")
                      .arg(message, sqlName(f.name))
                      .arg(f.decimals)
                      .arg(QString(f.width - f.decimals, QLatin1Char('0')));
        columns << sqlName(f.name);
    }
    if (checks.isEmpty())
        return {};
    const QString body = checks.join(QString());
    const QString insert = sqlName(t.name + QStringLiteral("_widths_insert"));
    const QString update = sqlName(t.name + QStringLiteral("_widths_update"));
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(insert),
            QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN\n%3END").arg(insert, sqlName(t.name), body),
            QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(update),
            QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 BEGIN\n%4END")
                .arg(update, columns.join(QStringLiteral(", ")), sqlName(t.name), body)};
}

// A term of an index: a column, or "COLUMN=TEXT", the column with an empty
// (or blank) value read as TEXT: an expression both servers index.
QString indexTerm(const QString &term)
{
    const int eq = term.indexOf(QLatin1Char('='));
    if (eq < 0)
        return sqlName(term);
    QString empty = term.mid(eq + 1);
    empty.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral("(COALESCE(NULLIF(TRIM(%1), ''), '%2'))").arg(sqlName(term.left(eq)), empty);
}

QString uniqueIndexName(const TableDef &t, const QStringList &columns)
{
    QStringList names;
    for (const QString &c : columns)
        names << c.section(QLatin1Char('='), 0, 0);
    // Its own name: an older database keeps its plain index of the same
    // columns and gets this one beside it.
    return sqlName(t.name + QLatin1Char('_') + names.join(QLatin1Char('_')) + QStringLiteral("_unique"));
}

} // namespace

QStringList Schema::ddl(SqlDialect dialect, const QString &database) const
{
    QStringList out;
    for (const TableDef &t : m_tables) {
        if (t.database != database)
            continue;
        QStringList cols;
        cols << (dialect == SqlDialect::Postgresql ? QStringLiteral("  \"id\" BIGSERIAL PRIMARY KEY")
                                                   : QStringLiteral("  \"id\" INTEGER PRIMARY KEY AUTOINCREMENT"));
        for (const FieldDef &f : t.columns)
            cols << QStringLiteral("  %1 %2").arg(sqlName(f.name), columnType(dialect, f));
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\n%2\n)").arg(sqlName(t.name), cols.join(QStringLiteral(",\n")));
        for (const QStringList &ix : t.indexes) {
            QStringList names;
            for (const QString &c : ix)
                names << sqlName(c);
            out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                       .arg(sqlName(t.name + QLatin1Char('_') + ix.join(QLatin1Char('_'))), sqlName(t.name),
                            names.join(QStringLiteral(", ")));
        }
        for (const QStringList &ix : t.uniqueIndexes) {
            QStringList names;
            for (const QString &c : ix)
                names << indexTerm(c);
            out << QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                       .arg(uniqueIndexName(t, ix),
                            sqlName(t.name), names.join(QStringLiteral(", ")));
        }
        if (dialect == SqlDialect::Sqlite)
            out << sqliteWidthTriggers(t);
    }
    if (dialect == SqlDialect::Postgresql && database == QLatin1String("shipping"))
        for (const char *f : kPgFunctions)
            out << QString::fromUtf8(f);
    return out;
}

QString Schema::script(SqlDialect dialect, const QString &database) const
{
    QString s = QStringLiteral("-- %1 database, %2. Generated by tavo-schema from tables.txt: do not edit.\n")
                    .arg(database, dialect == SqlDialect::Postgresql ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
    for (const QString &st : ddl(dialect, database))
        s += QLatin1Char('\n') + st + QStringLiteral(";\n");
    return s;
}

QStringList Schema::missingColumns(Connection &c, const QString &database) const
{
    const SqlDialect d = c.kind() == Connection::Kind::Odbc ? SqlDialect::Postgresql : SqlDialect::Sqlite;
    QStringList out;
    for (const TableDef &t : m_tables) {
        if (t.database != database)
            continue;
        const QString table = t.name.toLower();
        const SqlRows have = d == SqlDialect::Sqlite
            ? c.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table})
            : c.query(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_name = ? AND table_schema = current_schema()"),
                      {table});
        if (have.rows.empty())
            continue; // made whole by CREATE TABLE
        QStringList names;
        for (const auto &r : have.rows)
            names << r.at(0).toString().toLower();
        for (const FieldDef &f : t.columns)
            if (!names.contains(f.name.toLower()))
                out << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(sqlName(t.name), sqlName(f.name), columnType(d, f));
    }
    return out;
}

void Schema::create(Connection &c, const QString &database) const
{
    const SqlDialect d = c.kind() == Connection::Kind::Odbc ? SqlDialect::Postgresql : SqlDialect::Sqlite;
    c.begin();
    try {
        // A database made by an older schema gets the columns added since
        // (ISSUE_KEY of the slips) before the indexes that use them.
        for (const QString &st : missingColumns(c, database))
            c.exec(st);
        for (const QString &st : ddl(d, database))
            c.exec(st);
        c.commit();
    } catch (...) {
        try {
            c.rollback();
        } catch (const EngineError &) {
        }
        throw;
    }
}

} // namespace eng
