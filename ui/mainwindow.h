#pragma once
// The station's main window: 1020 by 715 pixels, caption, icon, no menu bar
// and no status bar; its close box is disabled while the station runs. The
// client area hosts the modeless forms; browse windows are placed in its
// character cells. The event loop is started and ended from code.
#include <QMainWindow>
#include <QStringList>

namespace ui {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 1020;
    static constexpr int kHeight = 715;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The window of the running station (the last one created), or nullptr.
    static MainWindow *instance();

    QWidget *clientArea() const { return m_client; }

    // Sets the caption and notes it in the caption log (start-up progress).
    void setCaption(const QString &caption);
    QString caption() const { return windowTitle(); }
    const QStringList &captionLog() const { return m_captions; }

    // Loads the icon from a file ("tools.ico" in the program folder); a
    // missing file leaves the default icon.
    void setIconFile(const QString &path);

    void setCloseBoxEnabled(bool on);
    bool closeBoxEnabled() const { return m_closeBox; }

    // Runs the event loop until endEventLoop(); returns its code. When the
    // station already ended (Err_chk answered No during start-up) it returns
    // kAbortExitCode at once.
    int runEventLoop();
    static void endEventLoop(int code);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QWidget *m_client;
    QStringList m_captions;
    bool m_closeBox = true;
};

} // namespace ui
