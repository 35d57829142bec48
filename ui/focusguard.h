#pragma once
// Runs a text box's Valid before a focus-changing key or a mouse press takes
// the focus away, and swallows the key or press when Valid refuses. It is an
// application event filter because Qt moves the focus on a press before the
// pressed widget sees it; mouse presses are caught where they reach the
// window, before the widget under the pointer gets them.
#include <QObject>

class QWidget;

namespace ui {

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
