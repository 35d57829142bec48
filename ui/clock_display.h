#pragma once
// The clock display of the main forms: the station clock's date and time
// ("2024.03.07 08:30:05"), brought up to date every second on its own timer
// (ticks of a test clock when one is installed).
#include "ui/controls.h"

namespace ui {

class Timer;

class ClockDisplay : public Label {
    Q_OBJECT
public:
    explicit ClockDisplay(const QString &name, QWidget *parent = nullptr);
    // Shows the station clock's now.
    void showNow();

private:
    Timer *m_timer;
};

} // namespace ui
