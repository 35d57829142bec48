#include "ui/form.h"

#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

namespace ui {

Form::Form(const QString &name, QWidget *parent)
    : QDialog(parent ? parent : MainWindow::instance())
{
    setObjectName(name);
}

Form::~Form() = default;

void Form::runInit()
{
    if (m_inited)
        return;
    m_inited = true;
    guarded(objectName() + QStringLiteral(".Init"), [this] { Init(); });
}

int Form::showModal()
{
    checkNotTerminating();
    QWidget *host = MainWindow::instance();
    if (host && parentWidget() != host)
        setParent(host, windowFlags() | Qt::Dialog);
    setModal(true);
    // Where the keys went before (the form may disable the form under it).
    QPointer<QWidget> focusBefore = QApplication::focusWidget();
    runInit();
    if (m_released)
        return 0;
    adjustSize();
    if (host)
        move(host->geometry().center() - rect().center());
    QPointer<Form> self(this);
    QPointer<QWidget> under(host);
    const int r = exec();
    // The control that had the keys gets them back, and its window is
    // active again at once (a window manager would activate it later, the
    // offscreen platform of the tests not at all; left to itself the window
    // would give the keys to its first control).
    if (focusBefore && focusBefore->isEnabled() && focusBefore->isVisible())
        focusBefore->setFocus();
    if (under && QApplication::activeWindow() != under->window()) {
        under->activateWindow();
        QApplication::setActiveWindow(under->window());
    }
    checkNotTerminating();
    return self ? r : 0;
}

void Form::showModeless(QWidget *host)
{
    if (!host && MainWindow::instance())
        host = MainWindow::instance()->clientArea();
    const QPoint pos = this->pos();
    setParent(host, Qt::Widget | Qt::FramelessWindowHint);
    move(pos);
    runInit();
    if (!m_released)
        show();
}

void Form::showWindow()
{
    checkNotTerminating();
    QWidget *host = MainWindow::instance();
    if (host && parentWidget() != host)
        setParent(host, windowFlags() | Qt::Dialog);
    setModal(false);
    runInit();
    if (m_released)
        return;
    adjustSize();
    if (host)
        move(host->geometry().center() - rect().center());
    show();
    activateWindow();
}

void Form::showFloating()
{
    checkNotTerminating();
    MainWindow *host = MainWindow::instance();
    // A window the active modal form does not own is blocked by it: the
    // modal form owns this one as long as it is up. The main window keeps
    // it alive, so it outlives that form.
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    const QPoint at = host ? host->clientArea()->mapToGlobal(pos()) : pos();
    setParent(host, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    runInit();
    if (m_released)
        return;
    move(at);
    show();
    if (modal && modal != this && modal->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(modal->windowHandle());
    activateWindow();
}

void Form::release()
{
    if (m_released)
        return;
    m_released = true;
    // Destroy runs here, not in the destructor, where the form's own
    // override would no longer be called.
    guarded(objectName() + QStringLiteral(".Destroy"), [this] { Destroy(); });
    Q_EMIT formReleased();
    if (isModal() || isWindow())
        done(0);
    hide();
    deleteLater();
}

void Form::refresh()
{
    for (Grid *g : findChildren<Grid *>())
        g->refresh();
    for (TextBox *t : findChildren<TextBox *>())
        t->refresh();
}

bool Form::holdsFocus() const
{
    const QWidget *to = QApplication::focusWidget();
    return to && (to == this || isAncestorOf(to));
}

void Form::_exe(const QString &)
{
}

void Form::keyPressEvent(QKeyEvent *e)
{
    // A key that reaches the form while one of its controls holds the focus
    // came from that control, which left it unhandled: it ends here.
    QWidget *focus = QApplication::focusWidget();
    if (!m_controlKeysReachForm && focus && focus != this && isAncestorOf(focus)) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        guarded(objectName() + QStringLiteral(".KeyPress"), [this] { escape(); });
        e->accept();
        return;
    }
    // Enter in a dialog must not press a default button behind the form's back.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Form::reject()
{
    // Esc and the close box are the form's own business (escape, queryUnload).
}

void Form::closeEvent(QCloseEvent *e)
{
    if (m_released) {
        e->accept();
        return;
    }
    bool ok = false;
    guarded(objectName() + QStringLiteral(".QueryUnload"), [&] { ok = queryUnload(); });
    e->ignore();
    if (ok)
        release();
}

Form *formOf(const QWidget *w)
{
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *f = qobject_cast<Form *>(p))
            return f;
    return nullptr;
}

} // namespace ui
