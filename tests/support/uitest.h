#pragma once
// Small helpers of the widget tests: typing (also Hangul, which
// QTest::keyClicks cannot), clicking through the window as a user does, a PNG
// of a form, catching Qt's warnings, and a station host for the error
// handler that records what it was asked to do.
#include "ui/guard.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <Qt>

class QComboBox;

namespace tst {

// Types text into w character by character, each key with its text.
void typeText(QWidget *w, const QString &text);
// A mouse click that reaches the window first, as a real click does (the
// focus filter sees it before the widget takes the focus).
void clickWidget(QWidget *w, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {});
// Saves a picture of w under the build folder's test-artifacts; returns the path.
QString savePng(QWidget *w, const QString &name);

// The child of w by object name; a warning when it has none.
template <class T = QWidget>
T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qWarning("%s has no %s", qPrintable(w->objectName()), qPrintable(name));
    return c;
}
// Types into a box of form as a dispatcher does: everything in it selected,
// the text typed, then Tab.
void typeInto(QWidget *form, const QString &box, const QString &text);
// Presses a button of form by keyboard (Space on the focused button).
void pressByKey(QWidget *form, const QString &button);
// Chooses entry in a menu box by keyboard as a dispatcher does: the arrows
// to it (which run nothing), then Enter.
void chooseByKeyboard(QComboBox *menu, const QString &entry);
// Runs a command-line tool (pdftotext, pdftoppm ...) and returns what it
// wrote to its standard output.
QString runTool(const QString &program, const QStringList &args);
// Page 1 of a PDF as a PNG under test-artifacts (name + "-1.png"), for a
// look; nothing without pdftoppm.
void pdfPageToPng(const QString &pdf, const QString &name, int dpi = 70);

// Collects Qt's messages while it lives (and still prints them).
class MessageCatcher {
public:
    MessageCatcher();
    ~MessageCatcher();
    QStringList messages() const;
    bool contains(const QString &part) const;
};

// Records what Err_chk asked of its station; terminate() records the code
// and ends the running event loops (none when no loop runs).
class TestErrorHost : public ui::ErrorHost {
public:
    explicit TestErrorHost(ui::StationMode m = ui::StationMode::Shipping);
    ~TestErrorHost() override;
    ui::StationMode stationMode() const override { return mode; }
    void rollbackOpenTransaction() override { ++rollbacks; steps << QStringLiteral("rollback"); }
    void restoreSharedOpening() override { steps << QStringLiteral("shared"); }
    void closeAllTables() override { steps << QStringLiteral("close tables"); }
    void restoreMenu() override { steps << QStringLiteral("menu"); }
    void printerOff() override { steps << QStringLiteral("printer off"); }
    void terminate(int code) override;

    ui::StationMode mode;
    int rollbacks = 0;
    QStringList steps;
    QList<int> terminateCodes;
};

} // namespace tst
