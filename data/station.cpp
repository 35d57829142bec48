/*
 * Holds the state of one running station and ties its parts together: globals, work areas,
 * connections, window and marker file. The shipping and sales connections become usable in two
 * steps: setData supplies the sources, setConnected marks the roles as up, and nhnd() and nhnd1()
 * need both. Views opened here read the globals through the station and report late errors to
 * Err_chk. Closing tables may still send changes, so it has to come before disconnect.
 */
#include "data/station.h"

#include "data/marker_file.h"
#include "devices/quillon_library.h"
#include "engine/clock.h"
#include "engine/paths.h"
#include "engine/viewcursor.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QFileInfo>

namespace st {

namespace {
Station *g_current = nullptr;
}

Station::Station(StationKind kind, const QString &programFolder)
    : m_kind(kind)
    , m_folder(QDir(programFolder).absolutePath())
    , m_globals(std::make_unique<Globals>(kind, eng::Clock::instance().today()))
{
    g_current = this;
}

Station::~Station()
{
    // Views send what is pending when they close; the areas go before the
    // connections they use.
    m_areas.closeAll();
    m_data.reset();
    if (ui::MainWindow *mw = m_window) {
        // The member is cleared before the delete, so code that runs during the window's
        // destruction and asks window() or setCaption() finds no window instead of a
        // half-destroyed one.
        m_window = nullptr;
        delete mw;
    }
    // A station created after this one has taken over the pointer and stays current.
    if (g_current == this)
        g_current = nullptr;
    if (&ui::errorHost() == this)
        ui::setErrorHost(nullptr);
}

Station *Station::current()
{
    return g_current;
}

QString Station::path(const QString &winPath) const
{
    return eng::resolvePath(m_folder, winPath, m_settings ? m_settings->drives() : eng::DriveMap{});
}

eng::Connection *Station::nhnd()
{
    return m_data && m_shippingUp ? &m_data->connection(QStringLiteral("shipping")) : nullptr;
}

eng::Connection *Station::nhnd1()
{
    return m_data && m_salesUp ? &m_data->connection(QStringLiteral("sales")) : nullptr;
}

eng::Connection *Station::truckServer()
{
    if (!m_data || !m_data->settings().hasDataSource(eng::kTruckRole))
        return nullptr;
    requireDatabaseFile(eng::kTruckRole);
    eng::Connection &c = m_data->connection(eng::kTruckRole);
    // Set after connection() has returned, so a server that fails to open leaves the global as it
    // was.
    g().nhndtruck = 3.0;
    return &c;
}

QString Station::quillonLibraryPath() const
{
    const QString set = m_settings ? m_settings->value(QStringLiteral("quillon")) : QString();
    return set.isEmpty() ? dev::QuillonLibrary::defaultPath() : m_settings->absolute(set);
}

void Station::setSettings(std::unique_ptr<eng::Settings> s)
{
    m_settings = std::move(s);
}

void Station::setConnected(bool shipping, bool sales)
{
    // setConnected(true, false) leaves nhnd at 1.0 and nhnd1 at -1.0, and makes nhnd1() return
    // nullptr.
    m_shippingUp = shipping;
    m_salesUp = sales;
    // Handles as the engine numbered them: positive when connected.
    g().nhnd = shipping ? 1.0 : -1.0;
    g().nhnd1 = sales ? 2.0 : -1.0;
}

eng::Value Station::globalValue(const QString &name) const
{
    return g().lookup(name);
}

void Station::requireDatabaseFile(const QString &role) const
{
    if (!m_settings)
        return;
    const eng::DataSourceSettings d = m_settings->dataSource(role);
    if (d.kind != eng::DataSourceSettings::Kind::Sqlite || QFileInfo::exists(d.file))
        return;
    qWarning("%s: the database file %s does not exist (tavo-demo make or tavo-schema create makes one)",
             qPrintable(role), qPrintable(d.file));
    throw eng::EngineError(eng::ErrConnectivity,
                           QStringLiteral("데이터베이스 파일 %1 이(가) 없습니다").arg(QDir::toNativeSeparators(d.file)),
                           QStringLiteral("CONNECT %1").arg(d.name));
}

std::unique_ptr<eng::ViewCursor> Station::openView(const QString &name)
{
    if (!m_data)
        throw eng::EngineError(eng::ErrConnectionInvalid, QStringLiteral("서버 연결이 없습니다 (%1)").arg(name),
                               QStringLiteral("USE %1").arg(name));
    // The view's definition names its connection, and that leads to the role; checking here raises
    // the missing-file error before the view is opened.
    requireDatabaseFile(m_data->container().dataSourceOf(m_data->container().requireView(name).connection));
    // The callback holds this station's address, so the view must be closed before the station is
    // destroyed.
    auto view = m_data->openView(name, [this](const QString &n) { return globalValue(n); });
    view->setErrorReporter([](const eng::EngineError &e) { ui::Err_chk(e); });
    return view;
}

void Station::endAtOnce(int code)
{
    m_endedAtOnce = true;
    m_endCode = code;
}

ui::StationMode Station::stationMode() const
{
    return isShipping() ? ui::StationMode::Shipping : ui::StationMode::Status;
}

void Station::rollbackOpenTransaction()
{
    if (!m_data)
        return;
    for (const QString &role : {QStringLiteral("shipping"), QStringLiteral("sales")}) {
        // Asked first because connection() can open a role that is still closed, and such a role
        // has nothing to roll back.
        if (!m_data->isOpen(role))
            continue;
        eng::Connection &c = m_data->connection(role);
        if (c.inTransaction()) {
            try {
                c.rollback();
            } catch (const eng::EngineError &) {
                // A lost server rolls back by itself.
            }
        }
    }
}

void Station::closeTables()
{
    // Each area on its own: a view whose pending change is refused reports
    // it and the others still close.
    for (const int area : m_areas.openAreas()) {
        auto *v = dynamic_cast<eng::ViewCursor *>(m_areas.find(area));
        // Sending before the close lets a refusal reach the operator through guarded. For a local
        // table v is null and there is nothing to send.
        const bool sent = ui::guarded(QStringLiteral("close"), [&] {
            if (v)
                v->send();
        });
        // The operator was told (or the station is ending): the last try the
        // close makes goes to the log, not to a second box.
        if (v && !sent)
            v->setErrorReporter([](const eng::EngineError &e) { qWarning("close: %s", qPrintable(e.message())); });
        try {
            m_areas.close(area);
        } catch (const eng::EngineError &e) {
            qWarning("close %d: %s", area, qPrintable(e.message()));
        }
    }
}

void Station::closeAllTables()
{
    closeTables();
}

void Station::terminate(int code)
{
    ui::ErrorHost::terminate(code);
}

ui::MainWindow &Station::openWindow()
{
    if (!m_window) {
        m_window = new ui::MainWindow;
        m_window->resize(ui::MainWindow::kWidth, ui::MainWindow::kHeight);
        m_window->setCloseBoxEnabled(false);
        m_window->setIconFile(QDir(m_folder).filePath(QStringLiteral("tools.ico")));
    }
    return *m_window;
}

void Station::setCaption(const QString &text)
{
    if (m_window)
        m_window->setCaption(text);
}

void Station::holdMarker(std::unique_ptr<MarkerFile> m)
{
    m_marker = std::move(m);
}

void Station::eraseMarker()
{
    if (m_marker) {
        // Erased before the object goes, because its destructor releases the lock but keeps the
        // file. A second call finds no marker and does nothing.
        m_marker->erase();
        m_marker.reset();
    }
}

void Station::disconnect()
{
    if (m_data)
        m_data->closeAll();
    // With the flags down nhnd() and nhnd1() return nullptr although the data sources object is
    // still there.
    m_shippingUp = m_salesUp = false;
}

} // namespace st
