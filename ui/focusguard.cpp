#include "ui/focusguard.h"

#include "ui/controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace ui {

namespace {
FocusGuard *g_guard = nullptr;

// The widget a press at pos in window w lands on.
QWidget *widgetAt(QWindow *w, QPointF pos)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != w)
            continue;
        QWidget *c = top->childAt(pos.toPoint());
        return c ? c : top;
    }
    return nullptr;
}

// The widget that would take the focus from a click on w (nullptr: none).
QWidget *clickFocusTarget(QWidget *w)
{
    for (QWidget *t = w; t; t = t->parentWidget()) {
        if (t->isEnabled() && (t->focusPolicy() & Qt::ClickFocus))
            return t->focusProxy() ? t->focusProxy() : t;
        if (t->isWindow())
            break;
    }
    return nullptr;
}
} // namespace

void FocusGuard::ensureInstalled()
{
    if (g_guard || !qApp)
        return;
    g_guard = new FocusGuard;
    g_guard->setParent(qApp);
    qApp->installEventFilter(g_guard);
}

bool FocusGuard::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        if (auto *tb = qobject_cast<TextBox *>(o))
            return tb->filterKey(k);
        // Any other checked widget (a grid's cell editor): the keys that
        // move the focus on wait for its check.
        auto *gate = dynamic_cast<LeaveCheck *>(o);
        const bool moves = !(k->modifiers() & Qt::ControlModifier)
            && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab
                || k->key() == Qt::Key_Backtab);
        return gate && moves && gate->checksLeave() && !gate->mayLeave();
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return mousePress(o, e);
    default:
        return false;
    }
}

bool FocusGuard::mousePress(QObject *o, QEvent *e)
{
    auto *window = qobject_cast<QWindow *>(o);
    if (!window)
        return false;
    QWidget *focus = QApplication::focusWidget();
    auto *gate = dynamic_cast<LeaveCheck *>(focus);
    if (!gate || !gate->checksLeave() || focus->window()->windowHandle() != window)
        return false;
    QWidget *hit = widgetAt(window, static_cast<QMouseEvent *>(e)->position());
    if (!hit || hit == focus || focus->isAncestorOf(hit))
        return false;
    QWidget *target = clickFocusTarget(hit);
    if (!target || target == focus)
        return false;
    return !gate->mayLeave();
}

} // namespace ui
