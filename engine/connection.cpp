#include "engine/connection.h"

#include "engine/dates.h"
#include "engine/error.h"
#include "engine/odbcdsn.h"

#include <QFileInfo>
#include <QLocale>
#include <QDir>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>
#include <cmath>

namespace eng {

namespace {

std::atomic<int> g_serial{0};

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText();
    const QString d = e.driverText();
    if (!d.isEmpty() && !t.contains(d))
        t = t.isEmpty() ? d : d + QStringLiteral(": ") + t;
    if (!e.nativeErrorCode().isEmpty())
        t += QStringLiteral(" [%1]").arg(e.nativeErrorCode());
    return t;
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

NamedSql parseNamedSql(const QString &text)
{
    NamedSql out;
    out.sql.reserve(text.size());
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            out.sql += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out.sql += c;
            continue;
        }
        if (c != QLatin1Char('?')) {
            out.sql += c;
            continue;
        }
        int j = i + 1;
        while (j < text.size() && isIdentChar(text[j]))
            ++j;
        out.names << text.mid(i + 1, j - i - 1);
        out.sql += QLatin1Char('?');
        i = j - 1;
    }
    return out;
}

QVariant toSqlValue(const Value &v)
{
    if (v.isUnset())
        return QVariant(QString());
    switch (v.type()) {
    case Value::Type::Text: return QVariant(v.toText());
    case Value::Type::Number: return QVariant(v.toNumber());
    case Value::Type::Date: return QVariant(dateText(v.toDate()));
    case Value::Type::DateTime: {
        const QDateTime t = v.toDateTime();
        return QVariant(t.isValid() ? t.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")) : QString());
    }
    case Value::Type::Logical: return QVariant(v.toBool() ? 1 : 0);
    }
    return QVariant(QString());
}

// ---------------------------------------------------------------- opening

std::unique_ptr<Connection> Connection::open(const DataSourceSettings &source, const QString &login,
                                             const Secret &password)
{
    if (source.kind == DataSourceSettings::Kind::Sqlite) {
        if (source.file.isEmpty())
            throw EngineError(ErrSettings, QStringLiteral("데이터 원본 %1 의 SQLite 파일이 설정되지 않았습니다").arg(source.name),
                              QStringLiteral("CONNECT %1").arg(source.name));
        return openSqlite(source.file, source.name);
    }
    const QString cs = source.connection.isEmpty() ? dsnConnectionString(source.dsn.isEmpty() ? source.name : source.dsn)
                                                   : source.connection;
    return openOdbc(cs, login, password, source.name);
}

QString Connection::dsnConnectionString(const QString &dsn)
{
    return odbc::connectionString(odbc::readDsn(dsn));
}

std::unique_ptr<Connection> Connection::openSqlite(const QString &file, const QString &name)
{
    std::unique_ptr<Connection> c(new Connection);
    c->m_kind = Kind::Sqlite;
    c->m_name = name.isEmpty() ? QFileInfo(file).fileName() : name;
    c->m_target = file;
    c->openHandle();
    return c;
}

std::unique_ptr<Connection> Connection::openOdbc(const QString &connectionString, const QString &login,
                                                 const Secret &password, const QString &name)
{
    std::unique_ptr<Connection> c(new Connection);
    c->m_kind = Kind::Odbc;
    c->m_name = name.isEmpty() ? QStringLiteral("odbc") : name;
    // UID/PWD never come from the given text: the login is a setting and
    // the password the credentials file's.
    static const QRegularExpression secretKeys(QStringLiteral(R"((^|;)\s*(UID|PWD|PASSWORD)\s*=\s*(\{(?:[^}]|\}\})*\}|[^;]*))"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString cs = connectionString;
    cs.remove(secretKeys);
    while (cs.endsWith(QLatin1Char(';')))
        cs.chop(1);
    if (cs.startsWith(QLatin1Char(';')))
        cs.remove(0, 1);
    if (!cs.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) && !cs.contains(QLatin1String("SERVER="), Qt::CaseInsensitive))
        throw EngineError(ErrSettings, QStringLiteral("ODBC 연결 문자열에 DRIVER= 가 없습니다 (%1)").arg(c->m_name),
                          QStringLiteral("CONNECT %1").arg(c->m_name));
    c->m_target = cs;
    c->m_login = login;
    c->m_password = password;
    c->openHandle();
    return c;
}

void Connection::openHandle()
{
    m_handle = QStringLiteral("tavo-%1").arg(++g_serial);
    m_inTransaction = false;
    QSqlDatabase db;
    if (m_kind == Kind::Sqlite) {
        const QFileInfo fi(m_target);
        if (!fi.absoluteDir().exists()) {
            QSqlDatabase::removeDatabase(m_handle);
            throw EngineError(ErrConnectivity,
                              QStringLiteral("데이터 원본 %1 의 폴더 %2 이(가) 없습니다").arg(m_name, fi.absolutePath()),
                              QStringLiteral("CONNECT %1").arg(m_name));
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_handle);
        db.setDatabaseName(m_target);
        // Two stations on one file wait for each other instead of failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_handle);
        QString cs = m_target;
        if (!m_login.isEmpty())
            cs += QStringLiteral(";UID=") + odbc::connectionString({{QStringLiteral("UID"), m_login}}).mid(4);
        if (!m_password.isEmpty())
            cs += QStringLiteral(";PWD=") + odbc::connectionString({{QStringLiteral("PWD"), m_password.reveal()}}).mid(4);
        db.setDatabaseName(cs);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5;SQL_ATTR_CONNECTION_TIMEOUT=30"));
    }
    if (!db.open()) {
        const QString text = errorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_handle);
        m_handle.clear();
        fail(QStringLiteral("데이터 원본 %1 에 연결할 수 없습니다").arg(m_name), text, QStringLiteral("CONNECT %1").arg(m_name));
    }
    if (m_kind == Kind::Sqlite) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
}

Connection::~Connection()
{
    close();
}

bool Connection::isOpen() const
{
    return !m_lost && !m_handle.isEmpty() && QSqlDatabase::database(m_handle, false).isOpen();
}

void Connection::close()
{
    if (m_handle.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_handle, false);
        if (m_inTransaction)
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_handle);
    m_handle.clear();
    m_inTransaction = false;
}

void Connection::reconnect()
{
    close();
    m_lost = true; // until it is open again
    openHandle();
    m_lost = false;
}

bool Connection::alive()
{
    QSqlQuery q(database());
    return q.exec(QStringLiteral("SELECT 1")) && q.next();
}

void Connection::statementFailed(const QString &what, const QString &text, const QString &sql)
{
    // A failed statement may mean a lost server: ask it once, so that the
    // next statement can open the connection again.
    // Inside a transaction the server refuses every further statement
    // after a failed one, so the question waits for the rollback.
    if (m_kind == Kind::Odbc && !m_inTransaction && !alive()) {
        m_lost = true;
        m_inTransaction = false;
        fail(what + QStringLiteral(" - 서버 연결이 끊어졌습니다"), text, sql);
    }
    fail(what, text, sql);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_handle, false);
}

// ---------------------------------------------------------------- errors

QString Connection::scrubSecret(const QString &text, const Secret &password)
{
    QString t = text;
    static const QRegularExpression pwdKey(QStringLiteral(R"((PWD|PASSWORD)\s*=\s*(\{(?:[^}]|\}\})*\}|[^;\s]*))"),
                                           QRegularExpression::CaseInsensitiveOption);
    t.replace(pwdKey, QStringLiteral("\\1=***"));
    const QString &p = password.reveal();
    if (!p.isEmpty()) {
        QString braced = p;
        braced.replace(QLatin1Char('}'), QLatin1String("}}"));
        t.replace(braced, QStringLiteral("***"));
        t.replace(p, QStringLiteral("***"));
    }
    return t;
}

void Connection::fail(const QString &what, const QString &driverText, const QString &sql) const
{
    throw EngineError(ErrConnectivity, scrub(what + QStringLiteral(": ") + driverText), scrub(sql));
}

// ---------------------------------------------------------------- statements

void Connection::checkBindable(const QString &sql, const SqlParams &params) const
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &p = params[i];
        QString why;
        const int type = p.typeId();
        if ((type == QMetaType::Double || type == QMetaType::Float) && !std::isfinite(p.toDouble()))
            // PostgreSQL would store NaN in a NUMERIC column, and every sum
            // over it would be NaN from then on; SQLite would store NULL.
            why = QStringLiteral("숫자가 아닌 값(%1)입니다").arg(p.toDouble());
        else if (type == QMetaType::QString && p.toString().contains(QChar(0)))
            // PostgreSQL would keep the text up to the NUL and drop the rest.
            why = QStringLiteral("글자 안에 NUL(0) 이 있습니다");
        if (!why.isEmpty())
            throw EngineError(ErrDataType,
                              QStringLiteral("서버에 보낼 수 없는 값입니다 (%1, %2 번째 값): %3").arg(m_name).arg(i + 1).arg(why),
                              scrub(sql));
    }
}

void Connection::ready(const QString &sql, const SqlParams &params)
{
    checkBindable(sql, params);
    if (m_lost)
        reconnect(); // throws while the server is still away
    if (!isOpen())
        throw EngineError(ErrConnectionInvalid, QStringLiteral("연결 %1 이(가) 열려 있지 않습니다").arg(m_name), scrub(sql));
}

SqlParams Connection::boundForm(const SqlParams &params) const
{
    SqlParams out = params;
    for (QVariant &p : out) {
        // Qt binds a null QString as SQL NULL; an empty text is a value
        // (the columns are NOT NULL DEFAULT ''). Only an invalid QVariant
        // stands for NULL.
        if (p.typeId() == QMetaType::QString && p.toString().isNull())
            p = QVariant(QStringLiteral(""));
        else if (m_kind == Kind::Odbc && (p.typeId() == QMetaType::Double || p.typeId() == QMetaType::Float))
            // The PostgreSQL ODBC driver sends a double as text with 17
            // digits (60.3 as 60.299999999999997), which a NUMERIC column
            // never equals: a row's optimistic check and any WHERE on a
            // quantity would miss. The shortest text that reads back as the
            // same double is the number as the station holds it.
            p = QVariant(QString::number(p.toDouble(), 'g', QLocale::FloatingPointShortest));
    }
    return out;
}

QSqlQuery Connection::prepared(const QString &sql, const SqlParams &params)
{
    ready(sql, params);
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        statementFailed(QStringLiteral("문장을 준비할 수 없습니다 (%1)").arg(m_name), errorText(q.lastError()), sql);
    const SqlParams bound = boundForm(params);
    for (int i = 0; i < bound.size(); ++i)
        q.bindValue(i, bound[i]);
    if (!q.exec())
        statementFailed(QStringLiteral("서버 문장이 실패했습니다 (%1)").arg(m_name), errorText(q.lastError()), sql);
    return q;
}

void Connection::fetch(const QString &sql, const SqlParams &params, const FetchRow &onRow, bool chunked)
{
    ready(sql, params);
    if (chunked && m_kind == Kind::Odbc)
        fetchByCursor(sql, boundForm(params), onRow);
    else
        fetchDirect(sql, boundForm(params), onRow);
}

void Connection::fetchDirect(const QString &sql, const SqlParams &bound, const FetchRow &onRow)
{
    const QVariant handle = database().driver()->handle();
    QString error;
    const bool ok = m_kind == Kind::Sqlite ? rowfetch::sqlite(handle, sql, bound, onRow, &error)
                                           : rowfetch::odbc(handle, sql, bound, onRow, &error);
    if (!ok)
        statementFailed(QStringLiteral("서버 문장이 실패했습니다 (%1)").arg(m_name), error, sql);
}

void Connection::fetchByCursor(const QString &sql, const SqlParams &bound, const FetchRow &onRow)
{
    constexpr int kChunk = 8192;
    static const QString cursor = QStringLiteral("tavo_fetch");
    const bool own = !m_inTransaction;
    if (own)
        begin();
    try {
        // A cursor is planned for its first rows (a tenth by default), which
        // can pick a plan that is slow for all of them; every row is read.
        fetchDirect(QStringLiteral("SET LOCAL cursor_tuple_fraction TO 1"), {}, {});
        fetchDirect(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR %2").arg(cursor, sql), bound, {});
        const QString next = QStringLiteral("FETCH FORWARD %1 FROM %2").arg(kChunk).arg(cursor);
        for (int got = kChunk; got == kChunk;) {
            got = 0;
            fetchDirect(next, {}, [&](const FetchedValue *v, int n) {
                ++got;
                onRow(v, n);
            });
        }
        if (!own)
            fetchDirect(QStringLiteral("CLOSE %1").arg(cursor), {}, {}); // a commit closes it
    } catch (...) {
        if (own) {
            try {
                rollback();
            } catch (const EngineError &) {
            }
        } else {
            // The caller's transaction goes on (it may roll back): the
            // cursor's name must be free again.
            QString ignored;
            rowfetch::odbc(database().driver()->handle(), QStringLiteral("CLOSE %1").arg(cursor), {}, {}, &ignored);
        }
        throw;
    }
    if (own)
        commit();
}

int Connection::exec(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = prepared(sql, params);
    return q.numRowsAffected();
}

QSqlQuery Connection::run(const QString &sql, const SqlParams &params)
{
    return prepared(sql, params);
}

SqlRows Connection::query(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = prepared(sql, params);
    SqlRows out;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    for (int i = 0; i < n; ++i)
        out.columns << rec.fieldName(i);
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = q.value(i);
        out.rows.push_back(std::move(row));
    }
    if (q.lastError().isValid())
        fail(QStringLiteral("결과를 읽을 수 없습니다 (%1)").arg(m_name), errorText(q.lastError()), sql);
    return out;
}

QVariant Connection::scalar(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = prepared(sql, params);
    if (q.next())
        return q.value(0);
    return {};
}

void Connection::begin()
{
    if (m_lost)
        reconnect();
    if (!isOpen())
        throw EngineError(ErrConnectionInvalid, QStringLiteral("연결 %1 이(가) 열려 있지 않습니다").arg(m_name), QStringLiteral("BEGIN TRANSACTION"));
    if (m_inTransaction)
        throw EngineError(ErrConnectivity, QStringLiteral("연결 %1 에 이미 트랜잭션이 열려 있습니다").arg(m_name), QStringLiteral("BEGIN TRANSACTION"));
    QSqlDatabase db = database();
    if (!db.transaction())
        fail(QStringLiteral("트랜잭션을 시작할 수 없습니다 (%1)").arg(m_name), errorText(db.lastError()), QStringLiteral("BEGIN TRANSACTION"));
    m_inTransaction = true;
}

void Connection::commit()
{
    if (!m_inTransaction)
        throw EngineError(ErrConnectivity, QStringLiteral("연결 %1 에 열린 트랜잭션이 없습니다").arg(m_name), QStringLiteral("COMMIT"));
    QSqlDatabase db = database();
    if (!db.commit()) {
        const QString t = errorText(db.lastError());
        const bool rolledBack = db.rollback();
        m_inTransaction = false;
        // As after a rollback: a commit lost with the connection must not
        // leave the next transaction on the dead handle.
        if (m_kind == Kind::Odbc && (!rolledBack || !alive()))
            m_lost = true;
        fail(QStringLiteral("커밋할 수 없습니다 (%1)").arg(m_name), t, QStringLiteral("COMMIT"));
    }
    m_inTransaction = false;
}

void Connection::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    QSqlDatabase db = database();
    const bool ok = db.rollback();
    // A statement that failed inside the transaction could not ask whether
    // the server is still there; ask now that the transaction is over, so
    // that the next statement or transaction opens the connection again
    // instead of failing on a dead handle for good. A failed rollback leaves
    // the handle in an unknown state: open it again as well.
    if (m_kind == Kind::Odbc && (!ok || !alive()))
        m_lost = true;
    if (!ok)
        fail(QStringLiteral("롤백할 수 없습니다 (%1)").arg(m_name), errorText(db.lastError()), QStringLiteral("ROLLBACK"));
}

bool Connection::callProcedure(const QString &name, const SqlParams &params)
{
    static const QRegularExpression ident(QStringLiteral(R"(^[\w]+$)"), QRegularExpression::UseUnicodePropertiesOption);
    if (!ident.match(name).hasMatch())
        throw EngineError(ErrSyntax, QStringLiteral("저장 프로시저 이름 %1 이(가) 잘못되었습니다").arg(name), QStringLiteral("CALL %1").arg(name));
    if (!supportsProcedures())
        return false;
    QStringList marks;
    for (int i = 0; i < params.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q = prepared(QStringLiteral("{call %1(%2)}").arg(name, marks.join(QLatin1Char(','))), params);
    while (q.next()) {
    }
    return true;
}

} // namespace eng
