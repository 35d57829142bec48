/*
 * Opens a separate SQLite connection to a database file, runs each statement through a short-lived
 * query on it, and unregisters it on destruction.
 */
#include "support/other_station.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace tst {

OtherStation::OtherStation(const QString &file)
{
    // Qt replaces a connection when its name is reused, so each object takes a new number.
    static int made = 0;
    m_name = QStringLiteral("other station %1").arg(++made);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(file);
    m_db.open();
}

OtherStation::~OtherStation()
{
    m_db.close();
    // removeDatabase needs all handles gone, so the member is emptied first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool OtherStation::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(m_db);
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec()) {
        qWarning() << sql << q.lastError().text();
        return false;
    }
    return true;
}

QVariant OtherStation::value(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(m_db);
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    // A failed statement gives an invalid value without a warning, unlike exec.
    return q.exec() && q.next() ? q.value(0) : QVariant();
}

} // namespace tst
