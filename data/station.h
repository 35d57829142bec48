#pragma once
// The running station's state and services: it owns the globals, the work
// areas, the server connections, the installation settings, the main window
// and the marker file, and it is the host of the error handler. Every form
// and helper of the system receives it; the entry programs (app/) run the
// start-up and shutdown sequences on it, and every test builds a fresh one.
#include "data/globals.h"
#include "engine/datasources.h"
#include "engine/work_areas.h"
#include "ui/guard.h"

#include <QString>
#include <memory>
#include <utility>

namespace ui {
class MainWindow;
}

namespace st {

class MarkerFile;

class Station : public ui::ErrorHost {
public:
    Station(StationKind kind, const QString &programFolder);
    ~Station() override;
    Station(const Station &) = delete;
    Station &operator=(const Station &) = delete;

    // The station that is running (the last one created), or nullptr.
    static Station *current();

    StationKind kind() const { return m_kind; }
    bool isShipping() const { return m_kind == StationKind::Shipping; }
    const QString &folder() const { return m_folder; }
    // A path of the old stations ("MADBF\etc.dbf") below the program folder.
    QString path(const QString &winPath) const;

    Globals &g() { return *m_globals; }
    const Globals &g() const { return *m_globals; }
    eng::WorkAreas &areas() { return m_areas; }

    // Installation settings (stations.ini); loaded by sql_연결.
    const eng::Settings *settings() const { return m_settings.get(); }
    // The data sources once sql_연결 has run; nullptr before.
    eng::DataSources *data() { return m_data.get(); }
    // nhnd (shipping) and nhnd1 (sales): nullptr while not connected.
    eng::Connection *nhnd();
    eng::Connection *nhnd1();
    // nhndtruck: the truck server (role "truck"), opened on first use;
    // nullptr when the settings name no truck server. Throws as opening a
    // connection does (a missing stand-in file included).
    eng::Connection *truckServer();
    // True once per run: the first caller that finds no truck server says so.
    bool firstTruckNotice() { return !std::exchange(m_truckNoticed, true); }

    // The main window: 1020 by 715, the program folder's icon, the close box
    // disabled. Made once; the station deletes it.
    ui::MainWindow &openWindow();
    ui::MainWindow *window() const { return m_window; }
    void setCaption(const QString &text);

    // Where the serial-port control library is loaded from: the setting
    // "quillon" (absolute, or below the program folder), else beside the
    // executable.
    QString quillonLibraryPath() const;

    // Start-up was refused (shipping server unreachable, station already
    // running): the program ends with this code.
    static constexpr int kRefusedExitCode = 4;
    // Ends the program at once without the shutdown steps (the shipping
    // server unreachable): the event loop does not start.
    void endAtOnce(int code);
    bool endedAtOnce() const { return m_endedAtOnce; }
    int endCode() const { return m_endCode; }

    // The shipping station's marker file, held while the station runs.
    void holdMarker(std::unique_ptr<MarkerFile> m);
    MarkerFile *marker() const { return m_marker.get(); }
    // Erases the marker file (normal exit).
    void eraseMarker();

    // A station never creates a server database: SQLite would make an empty
    // file of a missing one, and every start after it would fail on "no
    // such table" (tavo-demo make and tavo-schema create make one). Throws
    // ErrConnectivity naming the file when the data source of role is an
    // SQLite file that does not exist (and logs it); nothing otherwise.
    void requireDatabaseFile(const QString &role) const;

    // Opens a view of the container with the station's globals as its
    // parameters and Err_chk as the reporter of errors a close cannot throw.
    std::unique_ptr<eng::ViewCursor> openView(const QString &name);
    // Value of a global for view parameters and expressions.
    eng::Value globalValue(const QString &name) const;

    // Set by sql_연결 and by tests.
    void setSettings(std::unique_ptr<eng::Settings> s);
    void setData(std::unique_ptr<eng::DataSources> d) { m_data = std::move(d); }
    void setConnected(bool shipping, bool sales);
    // Disconnects nhnd, then nhnd1.
    void disconnect();

    // ErrorHost
    ui::StationMode stationMode() const override;
    void rollbackOpenTransaction() override;
    void restoreSharedOpening() override {}
    void closeAllTables() override;
    void restoreMenu() override {}
    void printerOff() override {}
    void terminate(int code) override;

    // Closes every work area, each view sending its pending changes first
    // (a refused change is reported through Err_chk and the rest still close).
    void closeTables();

private:
    StationKind m_kind;
    QString m_folder;
    std::unique_ptr<Globals> m_globals;
    eng::WorkAreas m_areas;
    std::unique_ptr<eng::Settings> m_settings;
    std::unique_ptr<eng::DataSources> m_data;
    bool m_shippingUp = false;
    bool m_salesUp = false;
    bool m_truckNoticed = false;
    ui::MainWindow *m_window = nullptr;
    std::unique_ptr<MarkerFile> m_marker;
    bool m_endedAtOnce = false;
    int m_endCode = 0;
};

} // namespace st
