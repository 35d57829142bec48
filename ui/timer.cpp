#include "ui/timer.h"

#include "engine/clock.h"
#include "ui/guard.h"

#include <QPointer>
#include <QTimer>

namespace ui {

Timer::Timer(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
}

Timer::~Timer()
{
    stop();
}

void Timer::setInterval(int ms)
{
    m_interval = ms < 0 ? 0 : ms;
    restart();
}

void Timer::setEnabled(bool on)
{
    m_enabled = on;
    restart();
}

void Timer::reset()
{
    restart();
}

void Timer::stop()
{
    if (m_qt)
        m_qt->stop();
    if (m_test && m_listener)
        m_test->removeListener(m_listener);
    m_test = nullptr;
    m_listener = 0;
}

void Timer::restart()
{
    stop();
    if (!running())
        return;
    if (auto *tc = dynamic_cast<eng::TestClock *>(&eng::Clock::instance())) {
        m_test = tc;
        m_due = tc->monotonicMs() + m_interval;
        // The clock calls its listeners from a copy of the list: a timer
        // deleted by another timer's tick may still be called once.
        QPointer<Timer> self(this);
        m_listener = tc->addListener([self] {
            if (!self || !self->m_test || self->m_test->monotonicMs() < self->m_due)
                return;
            self->m_due = self->m_test->monotonicMs() + self->m_interval;
            self->tick();
        });
        return;
    }
    if (!m_qt) {
        m_qt = new QTimer(this);
        connect(m_qt, &QTimer::timeout, this, &Timer::tick);
    }
    m_qt->start(m_interval);
}

void Timer::tick()
{
    if (m_busy) {
        ++m_dropped;
        return;
    }
    if (!onTimer)
        return;
    m_busy = true;
    // The handler may release the form that owns this timer, or replace
    // itself: run a copy and touch the timer afterwards only if it lives.
    QPointer<Timer> self(this);
    const auto fn = onTimer;
    guarded(objectName() + QStringLiteral(".Timer"), fn);
    if (self)
        m_busy = false;
}

} // namespace ui
