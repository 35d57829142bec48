/*
 * Watches the whole application for modal windows being shown and answers them from a queue of
 * named steps. A window that matches the front step has its action queued on a zero timer; another
 * is noted as a problem and ended the same way. The delay matters because the Show event comes
 * before the window's own event loop starts. The act functions build the actions, which look up
 * their widgets only when they run.
 */
#include "support/modaldriver.h"

#include "support/uitest.h"
#include "ui/messagebox.h"

#include <QAbstractButton>
#include <QTest>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace tst {

ModalDriver::ModalDriver()
{
    // The QApplication must exist before the driver and outlive it.
    qApp->installEventFilter(this);
}

ModalDriver::~ModalDriver()
{
    qApp->removeEventFilter(this);
}

ModalDriver &ModalDriver::on(const QString &objectName, Action action)
{
    m_steps.append({objectName, std::move(action)});
    return *this;
}

// Empty exactly when ok() is true.
QString ModalDriver::report() const
{
    QStringList r = m_problems;
    for (const Step &s : m_steps)
        r << QStringLiteral("modal window never opened: %1").arg(s.name);
    return r.join(QLatin1Char('\n'));
}

void closeWindow(QWidget *window)
{
    if (window)
        window->close();
}

bool ModalDriver::eventFilter(QObject *o, QEvent *e)
{
    // Each path returns false, so the window still gets its Show event.
    if (e->type() != QEvent::Show)
        return false;
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || !w->isWindow() || !w->isModal())
        return false;
    QPointer<QWidget> win(w);
    // Only the front step is compared: with steps A then B, B opening first is a problem, and A
    // stays pending.
    if (!m_steps.isEmpty() && m_steps.first().name == w->objectName()) {
        // Taken off before the action runs, so a second modal window opened by that action meets
        // the next step.
        const Action a = m_steps.takeFirst().action;
        // With w as context the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, w, [win, a] {
            // Keys go where the focus is: act once the window is active (the
            // offscreen platform does not always activate a new window).
            // (qWaitForWindowActive takes a dialog for active while its
            // parent window is: wait for the application's own view.)
            if (win && !win->isActiveWindow()) {
                // The wait handles events, so the window may go away meanwhile; after two seconds
                // the action runs even if the window is still inactive.
                win->activateWindow();
                (void)QTest::qWaitFor([&] { return !win || win->isActiveWindow(); }, 2000);
            }
            if (win)
                a(win);
        });
        return false;
    }
    m_problems << QStringLiteral("unexpected modal window %1 \"%2\"").arg(w->objectName(), w->windowTitle());
    QTimer::singleShot(0, w, [win] {
        if (!win)
            return;
        // A message box must end with one of its own answers; an Esc answer of 0 counts as none,
        // and the first button is used.
        if (auto *box = qobject_cast<ui::MessageDialog *>(win.data())) {
            const int esc = ui::escapeAnswer(box->boxStyle());
            box->done(esc ? esc : ui::buttonAnswers(box->boxStyle()).first());
        } else if (auto *d = qobject_cast<QDialog *>(win.data())) {
            d->done(0);
        } else {
            win->hide();
        }
    });
    return false;
}

namespace act {

namespace {
// A focus widget outside w is ignored in favour of w. A named child that is missing gives null,
// and the callers then do nothing.
QWidget *target(QWidget *w, const QString &child)
{
    if (child.isEmpty()) {
        QWidget *f = QApplication::focusWidget();
        return f && (f == w || w->isAncestorOf(f)) ? f : w;
    }
    QWidget *c = w->findChild<QWidget *>(child);
    if (!c)
        qWarning("modal driver: %s has no child %s", qPrintable(w->objectName()), qPrintable(child));
    return c;
}
} // namespace

ModalDriver::Action type(const QString &child, const QString &text)
{
    return [child, text](QWidget *w) {
        if (QWidget *t = target(w, child))
            typeText(t, text);
    };
}

ModalDriver::Action press(const QString &child, Qt::Key key, Qt::KeyboardModifiers m)
{
    return [child, key, m](QWidget *w) {
        if (QWidget *t = target(w, child))
            QTest::keyClick(t, key, m);
    };
}

ModalDriver::Action click(const QString &child)
{
    return [child](QWidget *w) {
        // click() triggers the button without mouse events, so its position does not matter; other
        // widgets get clickWidget.
        if (auto *b = qobject_cast<QAbstractButton *>(target(w, child)))
            b->click();
        else if (QWidget *t = target(w, child))
            clickWidget(t);
    };
}

ModalDriver::Action close()
{
    return [](QWidget *w) { closeWindow(w); };
}

ModalDriver::Action seq(QList<ModalDriver::Action> actions)
{
    return [actions](QWidget *w) {
        // An action may close and delete the window; the remaining ones are then skipped.
        QPointer<QWidget> p(w);
        for (const auto &a : actions) {
            if (!p)
                return;
            a(p);
        }
    };
}

} // namespace act

} // namespace tst
