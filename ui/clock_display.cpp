/*
 * Keeps a centred label at the station clock's time with a 1000 ms timer, and fills it at
 * construction so that it does not start blank.
 */
#include "ui/clock_display.h"

#include "engine/clock.h"
#include "ui/timer.h"

namespace ui {

ClockDisplay::ClockDisplay(const QString &name, QWidget *parent)
    : Label(name, QString(), parent), m_timer(new Timer(QStringLiteral("tmrClock"), this))
{
    setAlignment(Qt::AlignCenter);
    m_timer->onTimer = [this] { showNow(); };
    m_timer->setInterval(1000);
    showNow();
}

void ClockDisplay::showNow()
{
    setText(eng::Clock::instance().now().toString(QStringLiteral("yyyy.MM.dd  hh:mm:ss")));
}

} // namespace ui
