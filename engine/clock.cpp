/*
 * Supplies the system clock behind Clock::instance() and a test clock that replaces it once
 * installed and tells its listeners when it is moved.
 */
#include "engine/clock.h"

#include <QElapsedTimer>

namespace eng {

namespace {
Clock *g_installed = nullptr;
}

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 Clock::monotonicMs() const
{
    // Starts at the first call, so only differences between two readings mean anything.
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.elapsed();
}

Clock &Clock::instance()
{
    static Clock system;
    return g_installed ? *g_installed : system;
}

void Clock::install(Clock *c)
{
    g_installed = c;
}

TestClock::TestClock(const QDateTime &start)
    : m_now(start)
{
}

TestClock::~TestClock()
{
    // Otherwise instance() would go on returning a destroyed clock.
    if (g_installed == this)
        g_installed = nullptr;
}

void TestClock::advance(qint64 ms)
{
    m_now = m_now.addMSecs(ms);
    m_mono += ms;
    notify();
}

int TestClock::addListener(Listener l)
{
    m_listeners.emplace_back(m_nextId, std::move(l));
    return m_nextId++;
}

void TestClock::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto &p) { return p.first == id; });
}

void TestClock::notify()
{
    // Copy: a listener may add or remove listeners.
    const auto ls = m_listeners;
    // A listener removed during this round is still called in it; one added waits for the next.
    for (const auto &[id, l] : ls)
        l();
}

} // namespace eng
