/*
 * Builds the waiting picture with a text and a counter laid over it. A one-second timer raises
 * m_count and copies it to the text box, so the number moves only while the event loop gets to
 * run. A right-click ends the form early.
 */
#include "app/splash.h"

#include "ui/controls.h"
#include "ui/guard.h"
#include "ui/mainwindow.h"
#include "ui/timer.h"

#include <QDir>

namespace st {

SplashForm::SplashForm(const QString &programFolder, QWidget *parent)
    : ui::Form(QStringLiteral("picture"), parent)
{
    const int w = ui::MainWindow::kWidth - 9, h = ui::MainWindow::kHeight - 9;
    setGeometry(2, 2, w, h);
    auto *pic = new ui::Image(QStringLiteral("Image1"), this);
    pic->setGeometry(0, 0, w, h);
    pic->setScaledContents(true);
    pic->setPicture(QDir(programFolder).filePath(QStringLiteral("회사전경.jpg")));
    // A right-click on the picture gives the operator the window back.
    pic->rightClick = [this] {
        // The main window may be absent, so it is tested first. release() comes last because the
        // handler belongs to a child of the form being released.
        if (ui::MainWindow *mw = ui::MainWindow::instance())
            mw->setCloseBoxEnabled(true);
        release();
    };
    auto *wait = new ui::Label(QStringLiteral("Label1"), QStringLiteral("잠시만 기다리세요."), this);
    wait->setGeometry(w / 2 - 120, h - 80, 240, 30);
    wait->setAlignment(Qt::AlignCenter);
    m_counter = new ui::TextBox(QStringLiteral("Text1"), this);
    m_counter->setGeometry(w / 2 - 30, h - 45, 60, 24);
    m_counter->setReadOnly(true);
    m_counter->setAlignment(Qt::AlignRight);
    m_counter->setText(QStringLiteral("0"));
    m_timer = new ui::Timer(QStringLiteral("Timer1"), this);
    m_timer->onTimer = [this] {
        // After 9999 the counter starts again at 0.
        m_count = (m_count + 1) % 10000; // at most four digits
        m_counter->setText(QString::number(m_count));
    };
    m_timer->setInterval(1000);
    m_timer->setEnabled(true);
}

} // namespace st
