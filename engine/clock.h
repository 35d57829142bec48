#pragma once
// The one clock everything reads: date, time of day, and a monotonic time for
// waits. Tests install a TestClock and drive it, so no test sleeps where it
// can move the clock instead.
#include <QDateTime>
#include <functional>
#include <vector>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;       // local date and time of day
    virtual qint64 monotonicMs() const;  // never goes back, also across midnight
    QDate today() const { return now().date(); }
    QTime timeOfDay() const { return now().time(); }

    // The clock in use; the system clock unless a test installed another.
    static Clock &instance();
    // Installs c (not owned); nullptr restores the system clock.
    static void install(Clock *c);
};

// A clock that stands still until a test moves it. Moving it tells the
// listeners (the toolkit's timers) so that they fire what is due.
class TestClock : public Clock {
public:
    explicit TestClock(const QDateTime &start = QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
    ~TestClock() override;
    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_mono; }

    void set(const QDateTime &t) { m_now = t; notify(); } // wall clock only
    void advance(qint64 ms);                              // both clocks

    using Listener = std::function<void()>;
    int addListener(Listener l);
    void removeListener(int id);

private:
    void notify();
    QDateTime m_now;
    qint64 m_mono = 1'000'000;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
};

} // namespace eng
