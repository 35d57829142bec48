#include "common/delay_time.h"

#include "engine/clock.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace st {

namespace {

DelaySleep &installedSleep()
{
    static DelaySleep s;
    return s;
}

void defaultSleep(qint64 ms)
{
    if (auto *tc = dynamic_cast<eng::TestClock *>(&eng::Clock::instance())) {
        tc->advance(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

void setDelaySleep(DelaySleep s)
{
    installedSleep() = std::move(s);
}

void delay_time(double de_time)
{
    if (!(de_time > 0))
        return;
    // Elapsed time on the monotonic clock: the seconds of the day start
    // again at midnight, which made an old wait across midnight never end.
    const qint64 wait = qint64(std::ceil(std::min(de_time, 86400.0 * 365) * 1000.0 - 1e-6));
    eng::Clock &clock = eng::Clock::instance();
    const qint64 end = clock.monotonicMs() + wait;
    for (;;) {
        const qint64 remaining = end - clock.monotonicMs();
        if (remaining <= 0)
            return;
        if (const DelaySleep &s = installedSleep())
            s(remaining);
        else
            defaultSleep(remaining);
    }
}

} // namespace st
