#pragma once
// Message boxes with the engine's style numbers and return codes. A CR in
// the text starts a new line. Esc and the close box do nothing on the styles
// without a Cancel button that have more than one answer (Abort/Retry/Ignore,
// Yes/No): a reflex Esc can never answer "No" on the error box.
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;

namespace ui {

namespace MB {
constexpr int OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4,
              RetryCancel = 5;
constexpr int Stop = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int DefaultSecond = 256, DefaultThird = 512;
} // namespace MB

namespace ID {
constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}

// Shows the box and returns the answer. Parent: the active modal window, else
// the active window, else the main window; the box is centred on it and kept
// inside it.
int messagebox(const QString &text, int style = MB::OK, const QString &title = {});
// The same box closing itself after timeoutMs of the station clock (the
// engine's timed MESSAGEBOX); kTimedOut when it closed so. A hook answers it
// like any box (kTimedOut when the script lets it run out).
inline constexpr int kTimedOut = -1;
int messagebox(const QString &text, int style, const QString &title, int timeoutMs);

// The box of a refused entry (a text that is no value of its field): why, with
// an OK button, under the guard of program.
void entryRefused(const QString &program, const QString &why);

// The answer Esc or the close box gives for a style; 0 when they do nothing.
int escapeAnswer(int style);
// The answers of a style's buttons, left to right.
QList<int> buttonAnswers(int style);
// Text with CR, CR LF and LF all as line breaks.
QString boxText(const QString &text);

// Tests answer boxes through a hook instead of the screen (the scripted
// responder of tests/support). Returns the previous hook.
using MessageBoxHook = std::function<int(const QString &text, int style, const QString &title)>;
MessageBoxHook setMessageBoxHook(MessageBoxHook hook);

// The box itself, object name "messagebox"; its buttons are named by their
// answer ("OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No") and the
// text label "text".
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    MessageDialog(const QString &text, int style, const QString &title, QWidget *parent = nullptr);
    int boxStyle() const { return m_style; }
    QString text() const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    int m_style;
    QLabel *m_text;
};

QString answerName(int answer);

} // namespace ui
