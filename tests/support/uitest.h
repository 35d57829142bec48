#pragma once
// Small helpers of the widget tests: typing (also Hangul, which
// QTest::keyClicks cannot), clicking through the window as a user does, a PNG
// of a form, catching Qt's warnings, and a station host for the error
// handler that records what it was asked to do.
#include "ui/guard.h"

#include <QString>
#include <QStringList>
#include <Qt>

class QWidget;

namespace tst {

// Types text into w character by character, each key with its text.
void typeText(QWidget *w, const QString &text);
// A mouse click that reaches the window first, as a real click does (the
// focus filter sees it before the widget takes the focus).
void clickWidget(QWidget *w, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {});
// Saves a picture of w under the build folder's test-artifacts; returns the path.
QString savePng(QWidget *w, const QString &name);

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
