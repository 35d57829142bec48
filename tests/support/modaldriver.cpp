#include "support/modaldriver.h"

#include "ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace tst {

ModalDriver::ModalDriver()
{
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
    if (e->type() != QEvent::Show)
        return false;
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || !w->isWindow() || !w->isModal())
        return false;
    QPointer<QWidget> win(w);
    if (!m_steps.isEmpty() && m_steps.first().name == w->objectName()) {
        const Action a = m_steps.takeFirst().action;
        QTimer::singleShot(0, w, [win, a] {
            if (win)
                a(win);
        });
        return false;
    }
    m_problems << QStringLiteral("unexpected modal window %1 \"%2\"").arg(w->objectName(), w->windowTitle());
    QTimer::singleShot(0, w, [win] {
        if (!win)
            return;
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

} // namespace tst
