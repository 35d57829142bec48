#pragma once
// Runs a text box's entry check and Valid (a grid cell editor's entry check)
// before a focus-changing key or a mouse press takes the focus away, and
// swallows the key or press when they refuse. It is an
// application event filter because Qt moves the focus on a press before the
// pressed widget sees it; mouse presses are caught where they reach the
// window, before the widget under the pointer gets them.
#include <QObject>

class QWidget;

namespace ui {

// A widget that checks what was typed before the focus leaves it: text
// boxes (typed entry, Valid) and grid cell editors (typed entry).
class LeaveCheck {
public:
    virtual ~LeaveCheck() = default;
    // Whether there is anything to check now.
    virtual bool checksLeave() const = 0;
    // Runs the checks; false keeps the focus (the widget has said why).
    virtual bool mayLeave() = 0;
};

class FocusGuard : public QObject {
    Q_OBJECT
public:
    // Installs the one filter on the application (idempotent).
    static void ensureInstalled();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool mousePress(QObject *o, QEvent *e);
};

} // namespace ui
