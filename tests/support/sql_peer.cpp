/*
 * Runs SQL on a SQLite file through a named connection that lasts as long as the object. The
 * methods share one helper that binds, executes and warns on failure, and then read what they need
 * from their own query.
 */
#include "support/sql_peer.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tst {

SqlPeer::SqlPeer(const QString &file, const QString &name)
    : m_name(name)
{
    // A name already in use would replace that other connection.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    m_db.setDatabaseName(file);
    m_db.open();
}

SqlPeer::~SqlPeer()
{
    m_db.close();
    // The handle is dropped first because removeDatabase expects no copies left.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

namespace {

// The caller owns q, so the results can still be read after this returns. Values fill the ? marks
// in list order.
bool run(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (q.exec())
        return true;
    qWarning() << sql << q.lastError().text();
    return false;
}

} // namespace

bool SqlPeer::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(m_db);
    return run(q, sql, params);
}

QVariant SqlPeer::value(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(m_db);
    return run(q, sql, params) && q.next() ? q.value(0) : QVariant();
}

// An empty list can mean no rows or a failure; only the warning tells them apart.
QList<QVariantList> SqlPeer::rows(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(m_db);
    QList<QVariantList> out;
    if (!run(q, sql, params))
        return out;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

} // namespace tst
