#include "app/startup.h"

#include "app/modules.h"
#include "app/splash.h"
#include "common/dbf_file.h"
#include "console/mirox_form.h"
#include "data/com_ini.h"
#include "data/db_open.h"
#include "data/marker_file.h"
#include "data/station.h"
#include "engine/local_table.h"
#include "status/vomu_form.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QDir>

namespace st {

namespace {

void openSplash(Station &s)
{
    ui::startupStep(QStringLiteral("picture"), [&] {
        auto *splash = new SplashForm(s.folder());
        s.g().picture = splash;
        splash->showModeless(s.window()->clientArea());
        splash->raise();
    });
}

// The splash, sql_연결 and db_open; false when start-up ended on the way.
bool connectAndOpen(Station &s)
{
    openSplash(s);
    ui::startupStep(QStringLiteral("sql_연결"), [&] { sql_연결(s); });
    if (s.endedAtOnce() || ui::terminating())
        return false;
    db_open(s);
    return !ui::terminating();
}

void showWindow(Station &s)
{
    ui::MainWindow &w = s.openWindow();
    w.setCaption(QStringLiteral("기초 자료 정리중"));
    w.show();
}

bool startShipping(Station &s)
{
    Globals &g = s.g();
    showWindow(s);
    ui::startupStep(QStringLiteral("Com_Ini"), [&] { Com_Ini(s); });
    // The file search path of the old engine has nothing to do here: every
    // form and layout is named with its folder.
    bool own = false;
    std::unique_ptr<MarkerFile> marker;
    const bool made = ui::startupStep(QStringLiteral("mirox"), [&] {
        marker = std::make_unique<MarkerFile>(s.folder());
        own = marker->acquire();
    });
    if (ui::terminating())
        return false;
    if (!made) {
        // Err_chk told why the marker could not be made; without it a second
        // station could not be kept out, so this one does not start.
        s.endAtOnce(Station::kRefusedExitCode);
        return false;
    }
    if (!own) {
        ui::messagebox(QStringLiteral("이 프로그램 폴더에서 출하 프로그램이 이미 실행 중입니다.\r"
                                      "같은 폴더에서 두 번 실행할 수 없습니다."),
                       ui::MB::OK | ui::MB::Stop, QStringLiteral("확인"));
        s.endAtOnce(Station::kRefusedExitCode);
        return false;
    }
    s.holdMarker(std::move(marker));
    g.com_data = QString();
    g.look_code = QString();
    g._carchk = false;
    g.tform8 = QStringLiteral("A4 (210 X 297)");
    s.setCaption(QStringLiteral("통합 입,출고 시스템"));
    return connectAndOpen(s);
}

bool startStatus(Station &s)
{
    Globals &g = s.g();
    showWindow(s);
    g.p_dir = QDir::toNativeSeparators(s.folder()) + QLatin1Char('/');
    ui::startupStep(QStringLiteral("Com_Ini"), [&] { Com_Ini(s); });
    s.setCaption(QStringLiteral("기초자료 검증중"));
    dbf_file(s);
    if (!connectAndOpen(s))
        return false;
    s.setCaption(QStringLiteral("통합 입,출고 현황 시스템"));
    return true;
}

} // namespace

bool startUp(Station &s)
{
    // The engine's settings: deleted rows hidden, a failed lock retried 1000
    // times; tables open shared unless a statement asks otherwise.
    eng::Cursor::setDeletedHidden(true);
    eng::LocalTable::setLockRetries(1000);
    ui::setErrorHost(&s);
    // The forms and programs the maintenance launcher can run.
    registerStationModules();
    return s.isShipping() ? startShipping(s) : startStatus(s);
}

void openMainForm(Station &s)
{
    ui::startupStep(s.isShipping() ? QStringLiteral("mirox") : QStringLiteral("vomu"), [&] {
        ui::Form *f = s.isShipping() ? static_cast<ui::Form *>(new MiroxForm(s))
                                     : static_cast<ui::Form *>(new VomuForm(s));
        s.g().mirox = f;
        f->showModeless(s.window()->clientArea());
    });
}

void closeSplash(Station &s)
{
    s.g().picture.ref().releaseForm();
}

int runStation(Station &s)
{
    const bool started = startUp(s);
    if (started)
        openMainForm(s);
    // Whatever failed on the way, the splash and its counter do not stay.
    closeSplash(s);
    if (s.endedAtOnce())
        return s.endCode();
    const int code = s.window()->runEventLoop();
    if (code == ui::kAbortExitCode || ui::terminating())
        return ui::kAbortExitCode; // Err_chk answered No: no shutdown steps
    shutdown(s);
    return code;
}

void shutdown(Station &s)
{
    s.closeTables();
    s.eraseMarker();
    s.disconnect();
    if (ui::MainWindow *w = s.window())
        w->setCloseBoxEnabled(true);
}

} // namespace st
