#pragma once
// Form base. Modal forms are dialogs parented to the main window and centred
// on it; modeless forms are frameless children of its client area. Controls
// carry their names as object names, so form code and tests reach them by
// name. Esc and the close box never close a form by themselves: they go to
// the form's escape() and queryUnload() (a picker hands over on Esc, a main
// form asks before quitting).
//
// Keys: a form's own key handler (escape() for Esc) receives a key only while
// none of the form's controls holds the focus; a key typed in a control goes
// to that control's own handler only, so an Esc typed in a grid, box or list
// never asks to quit a main form and never closes a dialog. A form whose
// own key handling is specified otherwise (a picker's Esc hands over from its
// grid) says so with setControlKeysReachForm(true).
#include "engine/error.h"

#include <QDialog>
#include <QPointer>
#include <QString>

namespace ui {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(const QString &name, QWidget *parent = nullptr);
    ~Form() override;

    // Opens modally, centred on the main window; returns when the form is
    // released or done. Inside a guard it throws Terminated when the station
    // ended meanwhile, so the caller does not go on.
    int showModal();
    // Shows as a frameless child of host (default: the main window's client
    // area) at its current position.
    void showModeless(QWidget *host = nullptr);
    // Shows as a window of its own over the main window, not modal, centred
    // on it (a dialog that leaves its opener running).
    void showWindow();
    // Shows as a window of its own that stays on top of the main window, not
    // modal, without a close box, at its position in the main window's
    // client area. Opened while a modal form is up, it stays usable beside
    // it (the modal form is its owner while it lives) and after it closes.
    void showFloating();

    // Runs Destroy, closes the form and deletes it once control returns to
    // the loop; weak references to it are empty at once. Forms that are
    // released are created with new (or owned by a parent widget).
    void release();
    bool released() const { return m_released; }

    // Re-reads the form's grids and bound controls from their cursors.
    virtual void refresh();

    // Button dispatch: captioned command buttons call it with their own name.
    virtual void _exe(const QString &buttonName);

    // Event methods with defaults; each runs under the guard.
    virtual void Init() {}
    virtual void Destroy() {}
    virtual void escape() {}
    virtual bool queryUnload() { return true; }

    // A control by object name; throws ErrMemberNotFound when the form has none.
    template <class T = QWidget>
    T *control(const QString &name) const
    {
        T *w = findChild<T *>(name);
        if (!w)
            throw eng::EngineError(eng::ErrMemberNotFound,
                                   QStringLiteral("%1.%2 이(가) 없습니다.").arg(objectName(), name),
                                   objectName() + QLatin1Char('.') + name);
        return w;
    }

    // The form's result value (the truck and mix pickers return one).
    QString retval;

    // Whether keys the focused control leaves unhandled reach the form's own
    // key handler (default false).
    void setControlKeysReachForm(bool on) { m_controlKeysReachForm = on; }
    bool controlKeysReachForm() const { return m_controlKeysReachForm; }

    // The focus is on the form or one of its controls: a box was left for
    // another control of the form, not for a box or window that opened over
    // it.
    bool holdsFocus() const;

Q_SIGNALS:
    // The form was released (its Destroy has run), whatever released it: an
    // opener of a modeless form learns here that it closed.
    void formReleased();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    bool m_released = false;
    bool m_inited = false;
    bool m_controlKeysReachForm = false;
    void runInit();
};

// The form a widget sits on (nullptr outside a form).
Form *formOf(const QWidget *w);

// A weak form reference (FORM_chk, ED_NAME, mirox): empty until set, empty
// again after the form's release. Using an empty one is a reported error.
template <class T = Form>
class FormRef {
public:
    FormRef() = default;
    FormRef(T *f) : m_p(f) {}
    FormRef &operator=(T *f)
    {
        m_p = f;
        return *this;
    }
    void reset() { m_p.clear(); }
    // Releases the form it holds (if any) and becomes empty.
    void releaseForm()
    {
        if (isSet())
            m_p->release();
        m_p.clear();
    }
    bool isSet() const { return !m_p.isNull() && !m_p->released(); }
    explicit operator bool() const { return isSet(); }
    T *get() const
    {
        if (!isSet())
            throw eng::EngineError(eng::ErrReleasedObject,
                                   QStringLiteral("폼이 닫혔거나 지정되지 않았습니다."),
                                   QStringLiteral("form reference"));
        return m_p.data();
    }
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    T *data() const { return m_p.data(); }

private:
    QPointer<T> m_p;
};

// The one opener of modal forms under a reference (ED_NAME, Rview_name, ...):
// sets ref to form, shows it modally and returns its retval once it is
// released or done (what it held as it ended, also when it is gone by
// then). Inside a guard it throws Terminated when the station ended
// meanwhile.
template <class T, class F>
QString runModal(FormRef<T> &ref, F *form)
{
    ref = form;
    QPointer<Form> self(form);
    // The result as the form ends: a form released from a handler may be
    // deleted before its modal loop has returned here.
    QString ended;
    const auto keep = QObject::connect(form, &QDialog::finished, form, [&ended, form] { ended = form->retval; });
    form->showModal();
    if (!self)
        return ended;
    QObject::disconnect(keep);
    return self->retval;
}

} // namespace ui
