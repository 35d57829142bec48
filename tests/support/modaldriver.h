#pragma once
// The modal driver: a test says, by object name and in order, what to do
// when a modal form, message box or browse window opens (type, press,
// click, close). The action runs once the window's own event loop runs. A
// modal window that was not expected is a problem and is closed, so a test
// never hangs on it.
#include <QObject>
#include <QList>
#include <QStringList>
#include <Qt>
#include <functional>

class QWidget;

namespace tst {

class ModalDriver : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(QWidget *window)>;

    ModalDriver();
    ~ModalDriver() override;

    ModalDriver &on(const QString &objectName, Action action);

    const QStringList &problems() const { return m_problems; }
    int pending() const { return int(m_steps.size()); }
    bool ok() const { return m_problems.isEmpty() && m_steps.isEmpty(); }
    QString report() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct Step {
        QString name;
        Action action;
    };
    QList<Step> m_steps;
    QStringList m_problems;
};

// Closes a modal window as the window system's close box would.
void closeWindow(QWidget *window);

// Ready-made actions. child: an object name inside the window; empty means
// the widget that has the focus (else the window).
namespace act {
ModalDriver::Action type(const QString &child, const QString &text);
ModalDriver::Action press(const QString &child, Qt::Key key, Qt::KeyboardModifiers m = {});
ModalDriver::Action click(const QString &child);
ModalDriver::Action close();
// Runs actions in order, then (optionally) checks something on the window.
ModalDriver::Action seq(QList<ModalDriver::Action> actions);
} // namespace act

} // namespace tst
