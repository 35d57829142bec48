#pragma once
// DataSources: the station's server connections, opened from the
// installation settings, and the views of the container opened on them.
// One Connection per data source role ("shipping", "sales", and "truck" when
// configured); the container's named connections (tavo출하, tavo폐기출하_A,
// chul, truck, ...) share the connection of their data source. The password is read from the credentials file once,
// when the first ODBC source is opened; a source with a login of its own
// (the truck server) reads its own credentials file when it is first opened.
#include "engine/connection.h"
#include "engine/container.h"
#include "engine/settings.h"
#include "engine/viewcursor.h"

#include <QMap>
#include <memory>

namespace eng {

class DataSources {
public:
    DataSources(Settings settings, Container container);
    ~DataSources();

    const Settings &settings() const { return m_settings; }
    Container &container() { return m_container; }
    const Container &container() const { return m_container; }

    // The connection of a role, opened on first use. Throws as
    // Connection::open does; a failed open is tried again on the next call.
    Connection &connection(const QString &role);
    // The connection behind a named connection of the container.
    Connection &namedConnection(const QString &name);
    bool isOpen(const QString &role) const;
    void closeAll();

    // Opens a view of the container (runs its query). The cursor belongs to
    // the caller; it must not outlive this object.
    std::unique_ptr<ViewCursor> openView(const QString &name, ParamResolver params);

private:
    Secret password();
    Secret password(const DataSourceSettings &ds);

    Settings m_settings;
    Container m_container;
    QMap<QString, std::shared_ptr<Connection>> m_open;
    Secret m_password;
    bool m_passwordRead = false;
    QMap<QString, Secret> m_ownPasswords; // by role, for sources with a login of their own
};

} // namespace eng
