#pragma once
// Form base. Modal forms are dialogs parented to the main window and centred
// on it; modeless forms are frameless children of its client area. Controls
// carry their names as object names, so form code and tests reach them by
// name. Esc and the close box never close a form by themselves: they go to
// the form's escape() and queryUnload() (a picker hands over on Esc, a main
// form asks before quitting).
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

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    bool m_released = false;
    bool m_inited = false;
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

} // namespace ui
