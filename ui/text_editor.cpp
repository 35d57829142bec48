/*
 * Edits a CP949 file as text without losing bytes that text cannot normally show. editorTextOf()
 * turns such bytes into visible signs on loading, and editorBytesOf() turns the signs back on
 * saving; the two must stay exact inverses, or saving would alter parts of the file nobody
 * touched. Esc, the close button and the window's close box all lead to reject(), which closes
 * only if mayClose() agrees. edit() runs the window modally and tells whether anything was saved.
 */
#include "ui/text_editor.h"

#include "engine/cp949.h"
#include "engine/error.h"
#include "engine/fileio.h"
#include "ui/guard.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace ui {

namespace {

// FF shows as ↡ and CR as ↵, other control bytes as their control pictures
// (U+2400 + byte), bytes that make no character as private-use characters
// (U+F700 + byte). CP949 holds none of these, so no character of a file is
// mistaken for them.
constexpr char16_t kFormFeedSign = 0x21A1, kReturnSign = 0x21B5;
constexpr char16_t kControlPictures = 0x2400;
constexpr char16_t kRawBytes = 0xF700;

QChar controlSign(char16_t byte)
{
    // FF and CR have signs of their own; another byte is added to the base, so 0x1B becomes
    // U+241B.
    return QChar(byte == u'\f' ? kFormFeedSign : byte == u'\r' ? kReturnSign : char16_t(kControlPictures + byte));
}

} // namespace

QString editorTextOf(const QByteArray &bytes)
{
    QString t = eng::cp949::decodeKeepingBytes(bytes);
    for (QChar &c : t) {
        const char16_t u = c.unicode();
        // Line feeds and tabs stay real. CR must become a sign before the text widget sees it,
        // because the widget would take it as a line break of its own; a CR LF line therefore ends
        // in ↵.
        if (u < 0x20 && u != u'\n' && u != u'\t')
            c = controlSign(u);
        else if (eng::cp949::isByteEscape(c))
            c = QChar(char16_t(kRawBytes + (u & 0xFF)));
    }
    return t;
}

QByteArray editorBytesOf(const QString &text, bool *ok)
{
    bool all = true;
    QByteArray out;
    QString run;
    // Ordinary characters collect in run and are encoded together. Once one run fails, all stays
    // false.
    auto flush = [&] {
        bool good = true;
        out += eng::cp949::encode(run, &good);
        all = all && good;
        run.clear();
    };
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == kFormFeedSign || u == kReturnSign || (u >= kControlPictures && u < kControlPictures + 0x20)) {
            // The pending run has to go out first, or the raw byte would land ahead of the text
            // before it. "A↵" and a line feed give 41, 0D, 0A. A sign typed by the operator is
            // written as its byte as well.
            flush();
            out += u == kFormFeedSign ? '\f' : u == kReturnSign ? '\r' : char(u - kControlPictures);
        } else if (u >= kRawBytes + 0x80 && u <= kRawBytes + 0xFF) {
            flush();
            out += char(u - kRawBytes);
        } else {
            run += c;
        }
    }
    // Writes the characters after the last sign.
    flush();
    // The bytes are returned even when a character could not be encoded, so a caller that stores
    // them must look at ok.
    if (ok)
        *ok = all;
    return out;
}

TextFileEditor::TextFileEditor(const QString &path, const QString &banner, QWidget *parent, bool readOnly)
    : QDialog(parent ? parent : MainWindow::instance())
    , m_path(path)
    , m_banner(new QLabel(banner, this))
    , m_text(new QPlainTextEdit(this))
{
    const QByteArray bytes = eng::fileio::readWhole(path);
    setObjectName(QStringLiteral("textedit"));
    setWindowTitle(QFileInfo(path).fileName());
    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setStyleSheet(QStringLiteral("QLabel { color: #b00000; background: #fff3c0; font-weight: bold; padding: 4px; }"));
    m_banner->setVisible(!banner.isEmpty());
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The signs of FF and CR come from DejaVu Sans Mono.
    QFont f;
    f.setFamilies({QStringLiteral("NanumGothicCoding"), QStringLiteral("DejaVu Sans Mono")});
    f.setPointSize(11);
    m_text->setFont(f);
    m_text->setPlainText(editorTextOf(bytes));
    // Loading does not count as a change; mayClose() asks only about edits made after this point.
    m_text->document()->setModified(false);
    m_text->setReadOnly(readOnly);

    auto *saveButton = new QPushButton(QStringLiteral("저장 (Ctrl+S)"), this);
    saveButton->setObjectName(QStringLiteral("save"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // them.
    saveButton->setAutoDefault(false);
    auto *closeButton = new QPushButton(QStringLiteral("닫기 (Esc)"), this);
    closeButton->setObjectName(QStringLiteral("close"));
    closeButton->setAutoDefault(false);
    connect(saveButton, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("textedit.save"), [this] { save(); }); });
    // No guarded() here, since reject() brings its own.
    connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });
    // Ctrl+S from the text itself (a shortcut would need the window active).
    m_text->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    saveButton->setVisible(!readOnly);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_banner);
    lay->addWidget(m_text, 1);
    lay->addLayout(buttons);
    resize(980, 640);
}

bool TextFileEditor::modified() const { return m_text->document()->isModified(); }

bool TextFileEditor::readOnly() const { return m_text->isReadOnly(); }

bool TextFileEditor::save()
{
    if (readOnly())
        return false;
    // Encoding is checked before the file is opened, so a character CP949 lacks leaves the file
    // untouched.
    bool ok = false;
    const QByteArray bytes = editorBytesOf(m_text->toPlainText(), &ok);
    if (!ok) {
        messagebox(QStringLiteral("CP949 로 쓸 수 없는 문자가 있어 저장하지 않습니다."), MB::OK | MB::Exclamation,
                   QStringLiteral("저장 확인"));
        return false;
    }
    QSaveFile f(m_path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write keeps the old contents.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        messagebox(QStringLiteral("%1 을(를) 저장할 수 없습니다: %2").arg(m_path, f.errorString()), MB::OK | MB::Exclamation,
                   QStringLiteral("저장 확인"));
        return false;
    }
    // Reached only after commit(). m_saved stays true from here on, even if later edits are thrown
    // away.
    m_text->document()->setModified(false);
    m_saved = true;
    return true;
}

bool TextFileEditor::mayClose()
{
    if (!modified())
        return true;
    const int a = messagebox(QStringLiteral("변경된 내용을 저장하시겠습니까?"), MB::YesNoCancel | MB::Question,
                             QStringLiteral("저장 확인"));
    // After Yes a failed save() keeps the window open, so the edits are not lost. Cancel gives
    // false below.
    if (a == ID::Yes)
        return save();
    return a == ID::No;
}

bool TextFileEditor::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_text && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->matches(QKeySequence::Save)) {
        guarded(QStringLiteral("textedit.save"), [this] { save(); });
        // Handled here even when save() refuses, so the key does not reach the text widget.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TextFileEditor::reject()
{
    // Starts false, so the window closes only if mayClose() ran to its end and agreed.
    bool close = false;
    guarded(QStringLiteral("textedit.close"), [&] { close = mayClose(); });
    if (close)
        QDialog::reject();
}

void TextFileEditor::closeEvent(QCloseEvent *e)
{
    // The event is always refused; if closing is allowed, reject() ends the dialog itself.
    e->ignore();
    reject();
}

bool TextFileEditor::edit(const QString &path, const QString &banner, QWidget *parent, bool readOnly)
{
    checkNotTerminating();
    TextFileEditor w(path, banner, parent, readOnly);
    // Ctrl+S is caught by the filter on the text, so the text should hold the focus from the
    // start.
    w.m_text->setFocus();
    w.exec();
    checkNotTerminating();
    return w.saved();
}

} // namespace ui
