#pragma once
// The toolkit's timer. Interval in milliseconds; 0 stops it, as does
// setEnabled(false). Each tick runs onTimer under the guard (program name
// "<objectName>.Timer"). A tick that comes while the handler still runs (a
// message box it opened waits for an answer) is dropped, not queued.
//
// Runs on the station clock: a real QTimer normally, and ticks driven by
// eng::TestClock::advance() when a test clock is installed at start, so
// tests never sleep. A timer must not outlive the test clock it runs on.
#include <QObject>
#include <QString>
#include <functional>

class QTimer;

namespace eng {
class TestClock;
}

namespace ui {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(const QString &name, QObject *parent = nullptr);
    ~Timer() override;

    int interval() const { return m_interval; }
    void setInterval(int ms);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    // Starts the interval again from now (the engine's Reset).
    void reset();

    bool running() const { return m_enabled && m_interval > 0; }
    bool busy() const { return m_busy; }
    int droppedTicks() const { return m_dropped; }

    std::function<void()> onTimer;

    // One tick as the clock gives it (also for tests that fire by hand).
    void tick();

private:
    void restart();
    void stop();

    int m_interval = 0;
    bool m_enabled = true;
    bool m_busy = false;
    int m_dropped = 0;
    QTimer *m_qt = nullptr;
    eng::TestClock *m_test = nullptr;
    int m_listener = 0;
    qint64 m_due = 0;
};

} // namespace ui
