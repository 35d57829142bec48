/*
 * Puts a station on a temporary demo folder and replaces what it shares with the process: the
 * engine clock, the termination state and the answers to message boxes. The constructor installs
 * the clock first, fills the folder, then goes through restart(), which also gives a test a second
 * station on the same files. Clock and termination state are global, so two fixtures cannot
 * overlap: the first one destroyed would uninstall the clock of the other.
 */
#include "support/station_fixture.h"

#include "app/startup.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace tst {

StationFixture::Options StationFixture::statusWithHistory(int days, bool open)
{
    Options o;
    o.kind = st::StationKind::Status;
    o.demo.historyDays = days;
    o.open = open;
    return o;
}

StationFixture::StationFixture()
    : StationFixture(Options{})
{
}

StationFixture::StationFixture(Options o)
    : m_options(std::move(o))
    , m_clock(std::make_unique<eng::TestClock>(m_options.now))
{
    eng::Clock::install(m_clock.get());
    ui::resetTermination();
    st::demo::DemoOptions d = m_options.demo;
    // The folder's work day follows the clock, so a workDay set by the caller is overwritten.
    d.workDay = m_options.now.date();
    d.force = true;
    m_demo = st::demo::makeProgramFolder(m_dir.path(), d);
    m_boxes = std::make_unique<MessageBoxResponder>();
    restart(m_options.open);
}

StationFixture::~StationFixture()
{
    // The station's timers and forms go before the clock they run on.
    m_station.reset();
    m_boxes.reset();
    eng::Clock::install(nullptr);
    ui::resetTermination();
}

QString StationFixture::file(const QString &relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

st::Station &StationFixture::restart(bool open)
{
    // Without this, make_unique would build the new station while the old one still exists on the
    // same folder.
    m_station.reset();
    ui::resetTermination();
    m_station = std::make_unique<st::Station>(m_options.kind, m_dir.path());
    m_opened = false;
    if (open)
        openStation();
    return *m_station;
}

void StationFixture::openStation()
{
    m_opened = st::startUp(*m_station) && !ui::terminating();
    // What the main form's own start would do at its end.
    st::closeSplash(*m_station);
}

void StationFixture::quitByEsc()
{
    m_boxes->expect(QStringLiteral(" 종료하시겠습니까?"), QStringLiteral("종료 확인"), ui::ID::Yes);
    QWidget *main = g().mirox.get().data();
    main->setFocus();
    QTest::keyClick(main, Qt::Key_Escape);
}

int runUntilMain(st::Station &s, const std::function<void(st::Station &)> &whileRunning)
{
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // processEvents() during start-up can fire the timer with no loop running, hence the loop
        // level test.
        if (done || QThread::currentThread()->loopLevel() < 1 || !s.g().mirox.get())
            return;
        // Set before the call: loops inside whileRunning may reach the 30-second timer, which
        // exits with 99 unless done is set.
        done = true;
        poll.stop();
        whileRunning(s);
    });
    poll.start(5);
    // Tied to poll, so it goes with this call.
    QTimer::singleShot(30000, &poll, [&] {
        if (!done)
            QCoreApplication::exit(99);
    });
    return st::runStation(s);
}

} // namespace tst
