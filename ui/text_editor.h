#pragma once
// The text-editing window: a modal window over a text file that the
// operator can read, change and save, returning when it is closed. Bytes
// are kept as they are wherever the operator changes nothing: FF, CR, bare
// LF and bytes that make no CP949 character stand in the text as visible
// signs (↡ for FF, ↵ for CR, control pictures for other control bytes) and go
// back to their bytes on saving, so an unchanged save writes the file byte
// for byte as it was. The file is written only by Save, whole (the old one
// replaced only when the new one is complete). A banner above the text, not
// part of it, says what the file is. A window opened read-only shows the
// file and never writes it.
#include <QByteArray>
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace ui {

// The text as the editor shows it, and back to the bytes; ok false when the
// text holds a character CP949 cannot hold (nothing may then be saved).
QString editorTextOf(const QByteArray &bytes);
QByteArray editorBytesOf(const QString &text, bool *ok);

class TextFileEditor : public QDialog {
    Q_OBJECT
public:
    // Reads the file; throws EngineError when it cannot be read.
    TextFileEditor(const QString &path, const QString &banner, QWidget *parent = nullptr, bool readOnly = false);

    // Opens the window modally on path and returns when it is closed; true
    // when the file was saved. Inside a guard it throws Terminated when the
    // station ended meanwhile.
    static bool edit(const QString &path, const QString &banner, QWidget *parent = nullptr, bool readOnly = false);

    bool readOnly() const;

    // Writes the text; false (with a message box) when it cannot.
    bool save();
    bool modified() const;
    bool saved() const { return m_saved; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    // Asks about unsaved changes; true when the window may close.
    bool mayClose();

    QString m_path;
    QLabel *m_banner;
    QPlainTextEdit *m_text;
    bool m_saved = false;
};

} // namespace ui
