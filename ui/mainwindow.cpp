#include "ui/mainwindow.h"

#include "ui/guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>

namespace ui {

namespace {
QPointer<MainWindow> g_main;
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_client(new QWidget(this))
{
    setObjectName(QStringLiteral("mainwindow"));
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    setMenuWidget(nullptr);
    resize(kWidth, kHeight);
    g_main = this;
}

MainWindow::~MainWindow() = default;

MainWindow *MainWindow::instance()
{
    return g_main.data();
}

void MainWindow::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    m_captions << caption;
}

void MainWindow::setIconFile(const QString &path)
{
    if (QFileInfo::exists(path))
        setWindowIcon(QIcon(path));
}

void MainWindow::setCloseBoxEnabled(bool on)
{
    m_closeBox = on;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowCloseButtonHint, on);
    if (wasVisible)
        show(); // changing window flags hides a window
}

int MainWindow::runEventLoop()
{
    // Answered No during start-up: there is no loop yet to end, so none starts.
    if (terminating())
        return kAbortExitCode;
    return QApplication::exec();
}

void MainWindow::endEventLoop(int code)
{
    QCoreApplication::exit(code);
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // While the station runs, only its own quit path ends it.
    if (!m_closeBox)
        e->ignore();
    else
        QMainWindow::closeEvent(e);
}

} // namespace ui
