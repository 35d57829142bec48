/*
 * Opens server connections when they are first asked for, keeps them by role in m_open, and runs
 * the container's views on them. A view's definition names a connection, the container turns that
 * name into a role, and connection() returns the open entry, reconnects a closed one or opens a
 * new one. Passwords are read at the first need and kept for later opens.
 */
#include "engine/datasources.h"

#include "engine/error.h"

namespace eng {

DataSources::DataSources(Settings settings, Container container)
    : m_settings(std::move(settings))
    , m_container(std::move(container))
{
    // libpq reads the pgpass file named here when no password is given.
    if (!m_settings.pgpassFile().isEmpty())
        qputenv("PGPASSFILE", m_settings.pgpassFile().toLocal8Bit());
}

DataSources::~DataSources()
{
    closeAll();
}

Secret DataSources::password()
{
    if (!m_passwordRead) {
        if (!m_settings.credentialsFile().isEmpty())
            m_password = readCredentials(m_settings.credentialsFile());
        // Set after the read, so a throw from readCredentials() leaves it false and the next call
        // reads the file again.
        m_passwordRead = true;
    }
    return m_password;
}

Secret DataSources::password(const DataSourceSettings &ds)
{
    if (ds.kind != DataSourceSettings::Kind::Odbc)
        return {};
    if (!ds.ownLogin)
        return password();
    auto it = m_ownPasswords.find(ds.role);
    if (it == m_ownPasswords.end())
        it = m_ownPasswords.insert(ds.role, ds.credentials.isEmpty() ? Secret() : readCredentials(ds.credentials));
    return *it;
}

Connection &DataSources::connection(const QString &role)
{
    auto it = m_open.find(role);
    if (it != m_open.end() && (*it)->isOpen())
        return **it;
    const DataSourceSettings ds = m_settings.dataSource(role);
    const Secret pw = password(ds);
    // A closed entry is reconnected in place, so references handed out earlier still point at the
    // live object.
    if (it != m_open.end()) {
        (*it)->reconnect();
        return **it;
    }
    std::shared_ptr<Connection> c(Connection::open(ds, ds.ownLogin ? ds.login : m_settings.login(), pw).release());
    // Reached when the open has succeeded; a throw above leaves no entry behind.
    m_open.insert(role, c);
    return *c;
}

Connection &DataSources::namedConnection(const QString &name)
{
    return connection(m_container.dataSourceOf(name));
}

bool DataSources::isOpen(const QString &role) const
{
    auto it = m_open.find(role);
    return it != m_open.end() && (*it)->isOpen();
}

void DataSources::closeAll()
{
    for (auto &c : m_open)
        c->close();
}

std::unique_ptr<ViewCursor> DataSources::openView(const QString &name, ParamResolver params)
{
    const ViewDef &def = m_container.requireView(name);
    Connection &c = namedConnection(def.connection);
    auto v = std::make_unique<ViewCursor>(def, c, std::move(params));
    v->open();
    return v;
}

} // namespace eng
