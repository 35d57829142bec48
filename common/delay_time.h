#pragma once
// delay_time: a fixed wait around serial traffic and messages, measured on
// the monotonic clock (a wait across midnight lasts as long as any other).
// The thread only sleeps meanwhile: no event, timer or serial input is
// handled until it returns.
#include <QtGlobal>
#include <functional>

namespace st {

// How the wait passes the time: called with the milliseconds still to wait
// (at least 1), it returns once some time passed; delay_time reads the clock
// again after each call.
using DelaySleep = std::function<void(qint64 remainingMs)>;

// de_time seconds, fractions allowed; 0, negative or not a number return at
// once.
void delay_time(double de_time);

// The sleep delay_time uses. By default the thread sleeps on the system
// clock; under an eng::TestClock the default advances the test clock by the
// remaining time at once, so code that waits never hangs a test (timers on
// the test clock then see the time pass, as their overdue ticks would). A test that wants
// to see the steps installs its own (an empty function restores the default).
void setDelaySleep(DelaySleep s);

} // namespace st
