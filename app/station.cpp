/*
 * Carries one station from engine settings to shutdown. run() chooses the start sequence by kind;
 * that sequence makes the window, reads the settings, opens the connections and tables behind the
 * splash and ends with the main form. A refused start leaves its exit code through endAtOnce(),
 * and run() returns it without entering the event loop. Tables live in m_areas and connections in
 * m_data, and the tables have to close first because views may still send changes.
 */
#include "app/station.h"

#include "app/com_ini.h"
#include "app/marker_file.h"
#include "app/splash.h"
#include "console/mirox_form.h"
#include "data/db_open.h"
#include "devices/quillon_library.h"
#include "engine/clock.h"
#include "engine/dates.h"
#include "engine/local_table.h"
#include "engine/paths.h"
#include "engine/viewcursor.h"
#include "status/vomu_form.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QDir>

namespace st {

namespace {
Station *g_current = nullptr;
}

// The folder is made absolute here, so a later change of the working directory does not move the
// station's files. The station built last is the one current() returns.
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
    // Only now may the connections go: closing the areas above can still send rows through them.
    m_data.reset();
    if (ui::MainWindow *mw = m_window) {
        // The member is cleared before the delete, so code that runs during the window's
        // destruction does not find a half-destroyed window here.
        m_window = nullptr;
        delete mw;
    }
    // Cleared only if it still points here; a station built later may have taken the place. The
    // error host below is treated the same way, so that neither is left pointing at a destroyed
    // station.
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
    // Before the settings are read there is no drive table, and the path is resolved with an empty
    // one.
    return eng::resolvePath(m_folder, winPath, m_settings ? m_settings->drives() : eng::DriveMap{});
}

eng::Connection *Station::nhnd()
{
    // Null unless the data object exists and the connection was reported up through
    // setConnected(), so callers have to test the result.
    return m_data && m_shippingUp ? &m_data->connection(QStringLiteral("shipping")) : nullptr;
}

eng::Connection *Station::nhnd1()
{
    return m_data && m_salesUp ? &m_data->connection(QStringLiteral("sales")) : nullptr;
}

QString Station::quillonLibraryPath() const
{
    const QString set = m_settings ? m_settings->value(QStringLiteral("quillon")) : QString();
    // A configured path goes through absolute() of the settings; an empty or absent value falls
    // back to the library's default.
    return set.isEmpty() ? dev::QuillonLibrary::defaultPath() : m_settings->absolute(set);
}

void Station::setSettings(std::unique_ptr<eng::Settings> s)
{
    m_settings = std::move(s);
}

// Keeps the flags behind nhnd() and nhnd1() in step with the numeric globals of the same names.
// With shipping up and sales down the globals become 1 and -1.
void Station::setConnected(bool shipping, bool sales)
{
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

std::unique_ptr<eng::ViewCursor> Station::openView(const QString &name)
{
    if (!m_data)
        throw eng::EngineError(eng::ErrConnectionInvalid, QStringLiteral("서버 연결이 없습니다 (%1)").arg(name),
                               QStringLiteral("USE %1").arg(name));
    // The view looks up globals by name through the captured this, so that lookup must not be used
    // once the station is gone.
    auto view = m_data->openView(name, [this](const QString &n) { return globalValue(n); });
    view->setErrorReporter([](const eng::EngineError &e) { ui::Err_chk(e); });
    return view;
}

void Station::endAtOnce(int code)
{
    // Only records the wish to end; the caller still has to return, and run() picks the code up
    // afterwards.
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
    // Each connection is handled by itself, so a rollback that fails on shipping does not keep
    // sales from being rolled back.
    for (const QString &role : {QStringLiteral("shipping"), QStringLiteral("sales")}) {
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
        // Null for an area whose cursor is not a view; such an area has nothing to send and is
        // simply closed.
        auto *v = dynamic_cast<eng::ViewCursor *>(m_areas.find(area));
        const bool sent = ui::guarded(QStringLiteral("close"), [&] {
            if (v)
                v->send();
        });
        // The operator was told (or the station is ending): the last try the
        // close makes goes to the log, not to a second box.
        if (v && !sent)
            v->setErrorReporter([](const eng::EngineError &e) { qWarning("close: %s", qPrintable(e.message())); });
        // An error from one close is logged and swallowed here, otherwise the remaining areas
        // would stay open.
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
    // The base class must be named: an unqualified call would come back to this method without
    // end.
    ui::ErrorHost::terminate(code);
}

void Station::mainWindowStart()
{
    m_window = new ui::MainWindow;
    m_window->resize(ui::MainWindow::kWidth, ui::MainWindow::kHeight);
    m_window->setCaption(QStringLiteral("기초 자료 정리중"));
    // Closing by the box is blocked from here until shutdown() or a right-click on the splash
    // enables it.
    m_window->setCloseBoxEnabled(false);
    m_window->setIconFile(QDir(m_folder).filePath(QStringLiteral("tools.ico")));
    m_window->show();
}

void Station::openMainForm()
{
    ui::startupStep(isShipping() ? QStringLiteral("mirox") : QStringLiteral("vomu"), [&] {
        ui::Form *f = isShipping() ? static_cast<ui::Form *>(new MiroxForm(*this))
                                   : static_cast<ui::Form *>(new VomuForm(*this));
        // Both kinds of main form are kept under the name mirox, in the member and in the global,
        // so code using that name works in either station.
        mirox = f;
        g().mirox = QPointer<QObject>(f);
        f->showModeless(m_window->clientArea());
    });
}

bool Station::connectAndOpen()
{
    ui::startupStep(QStringLiteral("picture"), [&] {
        auto *splash = new SplashForm(m_folder);
        picture = splash;
        g().picture = QPointer<QObject>(splash);
        splash->showModeless(m_window->clientArea());
        splash->raise();
    });
    ui::startupStep(QStringLiteral("sql_연결"), [&] { sql_연결(*this); });
    // A connection step that ended the station must not go on to db_open, which needs the
    // connections.
    if (m_endedAtOnce || ui::terminating())
        return false;
    db_open(*this);
    return true;
}

void Station::startShipping()
{
    mainWindowStart();
    ui::startupStep(QStringLiteral("Com_Ini"), [&] { Com_Ini(*this); });
    // The file search path of the old engine has nothing to do here: every
    // form and layout is named with its folder.
    bool own = false;
    // Two results are kept apart: made tells whether the step ran through, own whether this
    // station got the marker. Only when both are true does the start go on.
    const bool made = ui::startupStep(QStringLiteral("mirox"), [&] {
        m_marker = std::make_unique<MarkerFile>(m_folder);
        own = m_marker->acquire();
    });
    // Tested before made, so that an operator who chose to end the program does not also get the
    // refusal exit code.
    if (ui::terminating())
        return;
    if (!made) {
        // Err_chk told why the marker could not be made; without it a second
        // station could not be kept out, so this one does not start.
        m_marker.reset();
        endAtOnce(kRefusedExitCode);
        return;
    }
    if (!own) {
        ui::messagebox(QStringLiteral("이 프로그램 폴더에서 출하 프로그램이 이미 실행 중입니다.\r"
                                      "같은 폴더에서 두 번 실행할 수 없습니다."),
                       ui::MB::OK | ui::MB::Stop, QStringLiteral("확인"));
        // The marker object is dropped without erase(), since the marker belongs to the station
        // already running.
        m_marker.reset();
        endAtOnce(kRefusedExitCode);
        return;
    }
    g().com_data = QString();
    g().look_code = QString();
    g()._carchk = eng::Value(false);
    g().tform8 = QStringLiteral("A4 (210 X 297)");
    m_window->setCaption(QStringLiteral("통합 입,출고 시스템"));
    if (!connectAndOpen())
        return;
    openMainForm();
}

void Station::startStatus()
{
    mainWindowStart();
    g().p_dir = QDir::toNativeSeparators(m_folder) + QLatin1Char('/');
    ui::startupStep(QStringLiteral("Com_Ini"), [&] { Com_Ini(*this); });
    m_window->setCaption(QStringLiteral("기초자료 검증중"));
    // The date is read once, so the global date and both file names agree even if midnight passes
    // meanwhile. If lcymd is 240305, the names are YE240305.DBF and SO240305.DBF.
    const QDate today = eng::Clock::instance().today();
    g().prt_chk = eng::Value(1.0);
    g().path_sodbf = QStringLiteral("SODBF\\");
    g().o_date = today;
    g().panno = QStringLiteral("1");
    g().lcymd = eng::yymmdd(today);
    g().lcyjfname = QStringLiteral("YE") + g().lcymd.get() + QStringLiteral(".DBF");
    g().lcsjfname = QStringLiteral("SO") + g().lcymd.get() + QStringLiteral(".DBF");
    if (!connectAndOpen())
        return;
    m_window->setCaption(QStringLiteral("통합 입,출고 현황 시스템"));
    openMainForm();
}

int Station::run()
{
    // The engine's settings: deleted rows hidden, a failed lock retried 1000
    // times; tables open shared unless a statement asks otherwise.
    eng::Cursor::setDeletedHidden(true);
    eng::LocalTable::setLockRetries(1000);
    // Set before the start sequences, because errors in their steps already need the station as
    // host.
    ui::setErrorHost(this);
    if (isShipping())
        startShipping();
    else
        startStatus();
    // A refused start skips the event loop and shutdown(); open areas are then closed by the
    // destructor.
    if (m_endedAtOnce)
        return m_endCode;
    const int code = m_window->runEventLoop();
    if (code == ui::kAbortExitCode || ui::terminating())
        return ui::kAbortExitCode; // Err_chk answered No: no shutdown steps
    shutdown();
    return code;
}

void Station::shutdown()
{
    // Tables come first because their views send pending changes over the connections closed
    // further down.
    closeTables();
    if (m_marker) {
        m_marker->erase();
        m_marker.reset();
    }
    if (m_data)
        m_data->closeAll();
    // With the flags down, nhnd() and nhnd1() return null instead of handing out a closed
    // connection.
    m_shippingUp = m_salesUp = false;
    if (m_window)
        m_window->setCloseBoxEnabled(true);
}

} // namespace st
