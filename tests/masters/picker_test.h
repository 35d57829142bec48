#pragma once
// Helpers of the picker tests: a stand-in for the form in FORM_chk with the
// boxes a picker writes into, and opening a picker with the modal driver.
#include "app/startup.h"
#include "common/main_form_base.h"
#include "data/station.h"
#include "engine/connection.h"
#include "masters/pickers.h"
#include "support/modaldriver.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace tst {

// A form that stands where the console, the slip dialog or the schedule
// panel will: text boxes by name, and optionally the panel yej_input1 with
// boxes of its own.
class HostForm : public ui::Form {
public:
    explicit HostForm(const QStringList &boxes, const QStringList &panelBoxes = {})
        : ui::Form(QStringLiteral("host"))
    {
        auto *lay = new QVBoxLayout(this);
        for (const QString &b : boxes)
            lay->addWidget(new ui::TextBox(b, this));
        if (!panelBoxes.isEmpty()) {
            auto *panel = new QWidget(this);
            panel->setObjectName(QStringLiteral("yej_input1"));
            auto *pl = new QVBoxLayout(panel);
            for (const QString &b : panelBoxes)
                pl->addWidget(new ui::TextBox(b, panel));
            lay->addWidget(panel);
        }
    }
    QString box(const QString &name) const { return findChild<ui::TextBox *>(name)->value(); }
};

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// What the operator does inside a modal picker: its window made active
// first; a picker still open afterwards (a check inside failed early) is
// closed with Esc, so a test never hangs on it.
inline ModalDriver::Action inPicker(ModalDriver::Action inside)
{
    return [inside](QWidget *w) {
        QPointer<QWidget> p(w);
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitForWindowActive(w);
        inside(w);
        if (p && p->isVisible())
            QTest::keyClick(p, Qt::Key_Escape);
    };
}

// Clicks a button as the operator does (CommandButton::click is the
// button's handler member, not the click).
inline void press(QWidget *window, const QString &button)
{
    if (auto *b = child<QAbstractButton>(window, button))
        b->click();
}

// Opens a picker through the hook with the modal driver doing inside what
// the operator does (tst::inPicker); returns retval.
inline QString openPickerAs(st::Station &s, const QString &name, ModalDriver::Action inside,
                            const QString &argument = {})
{
    ModalDriver d;
    d.on(name, inPicker(std::move(inside)));
    const QString r = st::openPicker(s, name, argument);
    if (!d.ok())
        qWarning("%s", qPrintable(d.report()));
    return r;
}

// The station's main form, opened as the entry program opens it.
inline st::MainFormBase *openedMainForm(st::Station &s)
{
    st::openMainForm(s);
    return dynamic_cast<st::MainFormBase *>(s.g().mirox.get().data());
}

// A statement on a demo folder's database ("shipping", "sales"), before a
// station opens it.
inline void onDemoServer(const QString &folder, const QString &db, const QString &sql)
{
    eng::Connection::openSqlite(folder + QStringLiteral("/data/%1.sqlite").arg(db))->exec(sql);
}

// Types into a box and leaves it with Tab.
inline void typeAndTab(QWidget *window, const QString &box, const QString &text)
{
    QWidget *b = child(window, box);
    b->setFocus(Qt::TabFocusReason);
    typeText(b, text);
    QTest::keyClick(b, Qt::Key_Tab);
}

} // namespace tst
