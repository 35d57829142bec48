#pragma once
// Another station in a test: plain SQL on one of a demo folder's SQLite
// database files, beside the station under test, with its own connection.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tst {

class SqlPeer {
public:
    // name: the connection's name, one per peer of a test.
    SqlPeer(const QString &file, const QString &name);
    ~SqlPeer();
    SqlPeer(const SqlPeer &) = delete;
    SqlPeer &operator=(const SqlPeer &) = delete;

    // Runs a statement with bound values; false (and a warning) on failure.
    bool exec(const QString &sql, const QVariantList &params = {});
    // The first column of the first row; invalid when none or on failure.
    QVariant value(const QString &sql, const QVariantList &params = {});
    // Every row; empty on failure.
    QList<QVariantList> rows(const QString &sql, const QVariantList &params = {});

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace tst
