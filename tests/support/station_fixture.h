#pragma once
// The station fixture: a demo program folder for one day, the test clock,
// the message-box responder and a Station of either kind on that folder,
// with Com_Ini, sql_연결 and db_open run as start-up runs them and no event
// loop. A screen's test starts in three lines:
//
//   tst::StationFixture f;                       // shipping, demo day, opened
//   auto *form = new SomeForm(f.station());
//   f.boxes().expect(...);
//
// Start-up tests pass open = false and run the entry sequence themselves.
#include "data/station.h"
#include "demo/demo_folder.h"
#include "engine/clock.h"
#include "support/responder.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace tst {

class StationFixture {
public:
    struct Options {
        st::StationKind kind = st::StationKind::Shipping;
        // The demo folder's options; its work day is the clock's day.
        st::demo::DemoOptions demo{};
        // Run the start-up up to db_open (the splash closed again); false:
        // only the folder and the Station.
        bool open = true;
        // The test clock's start.
        QDateTime now = QDateTime(QDate(2024, 3, 7), QTime(8, 30));
    };

    // A status station on a demo folder with days past days before the
    // work day (the reports' tests).
    static Options statusWithHistory(int days = 10, bool open = true);

    StationFixture();
    explicit StationFixture(Options o);
    ~StationFixture();
    StationFixture(const StationFixture &) = delete;
    StationFixture &operator=(const StationFixture &) = delete;

    st::Station &station() { return *m_station; }
    st::Globals &g() { return m_station->g(); }
    const st::demo::DemoFolder &demo() const { return m_demo; }
    // The program folder, and a file below it ("data/shipping.sqlite").
    QString folder() const { return m_dir.path(); }
    QString file(const QString &relative) const;
    eng::TestClock &clock() { return *m_clock; }
    MessageBoxResponder &boxes() { return *m_boxes; }
    // Whether the start-up steps ran to their end (open = true).
    bool opened() const { return m_opened; }

    // Quits the running main form as the dispatcher does: Esc on the form,
    // Yes to " 종료하시겠습니까?".
    void quitByEsc();

    // A fresh Station on the same folder (the old one is destroyed first),
    // opened like the first when open is true.
    st::Station &restart(bool open);

private:
    void openStation();

    Options m_options;
    std::unique_ptr<eng::TestClock> m_clock;
    QTemporaryDir m_dir;
    st::demo::DemoFolder m_demo;
    std::unique_ptr<MessageBoxResponder> m_boxes;
    std::unique_ptr<st::Station> m_station;
    bool m_opened = false;
};

// Runs the station as its entry program does (start-up, main form, event
// loop, shutdown); once the event loop runs with the main form open,
// whileRunning is called (it usually ends by quitting the form). A station
// that never gets there is ended after a while, so a test cannot hang.
// Returns the exit code.
int runUntilMain(st::Station &s, const std::function<void(st::Station &)> &whileRunning);

} // namespace tst
