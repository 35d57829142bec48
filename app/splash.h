#pragma once
// The splash form "picture": covers the main window while the station
// connects and opens its tables; the main form releases it at the end of its
// own start. A counter goes up by one every second.
#include "ui/form.h"

namespace ui {
class Timer;
class TextBox;
}

namespace st {

class SplashForm : public ui::Form {
    Q_OBJECT
public:
    explicit SplashForm(const QString &programFolder, QWidget *parent = nullptr);
    int counter() const { return m_count; }

private:
    ui::Timer *m_timer;
    ui::TextBox *m_counter;
    int m_count = 0;
};

} // namespace st
