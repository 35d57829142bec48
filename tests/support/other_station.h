#pragma once
// Another station on the demo folder's shipping database: plain SQL on its
// SQLite file over a connection of its own, as a second station's changes
// reach the server while the station under test runs.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace tst {

class OtherStation {
public:
    explicit OtherStation(const QString &file);
    ~OtherStation();
    OtherStation(const OtherStation &) = delete;
    OtherStation &operator=(const OtherStation &) = delete;

    // Runs a statement with bound values; false (and a warning) when it fails.
    bool exec(const QString &sql, const QVariantList &params = {});
    // The first column of the first row; invalid when there is none.
    QVariant value(const QString &sql, const QVariantList &params = {});

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace tst
