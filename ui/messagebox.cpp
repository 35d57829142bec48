/*
 * Builds modal message boxes from a style number and returns the number of the button chosen.
 * messagebox() either asks the installed hook or creates a MessageDialog, places it over its
 * parent window and runs it. The style is split by masks: the low four bits choose the buttons,
 * the next four the icon, and two higher bits the default button. buttonAnswers() and
 * escapeAnswer() read the same low bits and must agree, since both the dialog and the fallback in
 * messagebox() rely on them.
 */
#include "ui/messagebox.h"

#include "ui/guard.h"
#include "ui/mainwindow.h"
#include "ui/timer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace ui {

namespace {
// One hook for the whole program, created empty on first use; while it is empty, boxes go to the
// screen.
MessageBoxHook &hook()
{
    static MessageBoxHook h;
    return h;
}

QString buttonCaption(int answer)
{
    switch (answer) {
    case ID::OK: return QStringLiteral("확인");
    case ID::Cancel: return QStringLiteral("취소");
    case ID::Abort: return QStringLiteral("중단");
    case ID::Retry: return QStringLiteral("다시 시도");
    case ID::Ignore: return QStringLiteral("무시");
    case ID::Yes: return QStringLiteral("예");
    case ID::No: return QStringLiteral("아니요");
    }
    return {};
}

// Space kept between the box and the edges of its window.
constexpr int kOutside = 10;

int widestLine(const QString &text, const QFontMetrics &fm)
{
    int w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// Words wider than width are broken where they reach it (a long path or
// statement without blanks); the label wraps everything else at blanks.
QString breakLongWords(const QString &text, const QFontMetrics &fm, int width)
{
    // Lines and words are split and rejoined with the same separators, so the text's own breaks
    // and runs of blanks survive.
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QStringList words;
        for (const QString &word : line.split(QLatin1Char(' '))) {
            QString rest = word, out;
            while (fm.horizontalAdvance(rest) > width) {
                // Starting at one character guarantees progress even when a single character is
                // wider than width. If ten characters fit, a word of 25 becomes pieces of 10, 10
                // and 5.
                int n = 1;
                while (n < rest.size() && fm.horizontalAdvance(rest.left(n + 1)) <= width)
                    ++n;
                out += rest.left(n) + QLatin1Char('\n');
                rest = rest.mid(n);
            }
            words << out + rest;
        }
        lines << words.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

QStyle::StandardPixmap iconOf(int style)
{
    // The icon is a number within these bits, not a set of flags: Exclamation is 48, which is 16 +
    // 32, so testing single bits would mistake it for Stop. Style 308 (4 + 48 + 256) is a Yes/No
    // box with the warning icon and No as default.
    switch (style & 0xF0) {
    case MB::Stop: return QStyle::SP_MessageBoxCritical;
    case MB::Question: return QStyle::SP_MessageBoxQuestion;
    case MB::Exclamation: return QStyle::SP_MessageBoxWarning;
    case MB::Information: return QStyle::SP_MessageBoxInformation;
    }
    // SP_CustomBase stands for "no icon"; the constructor tests for it.
    return QStyle::SP_CustomBase;
}
} // namespace

QString answerName(int answer)
{
    switch (answer) {
    case ID::OK: return QStringLiteral("OK");
    case ID::Cancel: return QStringLiteral("Cancel");
    case ID::Abort: return QStringLiteral("Abort");
    case ID::Retry: return QStringLiteral("Retry");
    case ID::Ignore: return QStringLiteral("Ignore");
    case ID::Yes: return QStringLiteral("Yes");
    case ID::No: return QStringLiteral("No");
    }
    return {};
}

QList<int> buttonAnswers(int style)
{
    switch (style & 0x0F) {
    case MB::OKCancel: return {ID::OK, ID::Cancel};
    case MB::AbortRetryIgnore: return {ID::Abort, ID::Retry, ID::Ignore};
    case MB::YesNoCancel: return {ID::Yes, ID::No, ID::Cancel};
    case MB::YesNo: return {ID::Yes, ID::No};
    case MB::RetryCancel: return {ID::Retry, ID::Cancel};
    // Covers MB::OK as well as unknown button numbers.
    default: return {ID::OK};
    }
}

int escapeAnswer(int style)
{
    switch (style & 0x0F) {
    case MB::OK: return ID::OK;
    case MB::OKCancel: case MB::YesNoCancel: case MB::RetryCancel: return ID::Cancel;
    // 0 is free to mean "no answer" because the ID values start at 1.
    case MB::AbortRetryIgnore: case MB::YesNo: return 0;
    default: return ID::OK; // unknown button numbers show an OK box
    }
}

QString boxText(const QString &text)
{
    QString t = text;
    // CR LF has to go first; replacing single CRs before it would turn each pair into two line
    // breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

MessageBoxHook setMessageBoxHook(MessageBoxHook h)
{
    // The old hook is moved out before the new one takes its place, so a caller can put it back
    // later. Passing an empty hook returns to real boxes.
    MessageBoxHook old = std::move(hook());
    hook() = std::move(h);
    return old;
}

MessageDialog::MessageDialog(const QString &text, int style, const QString &title, QWidget *parent)
    : QDialog(parent), m_style(style)
{
    setObjectName(QStringLiteral("messagebox"));
    setWindowTitle(title);
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    const auto icon = iconOf(style);
    if (icon != QStyle::SP_CustomBase) {
        auto *pic = new QLabel(this);
        pic->setObjectName(QStringLiteral("icon"));
        pic->setPixmap(QWidget::style()->standardIcon(icon).pixmap(32, 32));
        pic->setAlignment(Qt::AlignTop);
        row->addWidget(pic);
    }
    // The box stays inside the window it belongs to: long lines wrap (a word
    // wider than the box is broken), and a text taller than the window
    // scrolls.
    const QSize bounds = parent ? parent->size() : QSize(MainWindow::kWidth, MainWindow::kHeight);
    const QMargins m = outer->contentsMargins();
    const int iconSpace = icon != QStyle::SP_CustomBase ? 32 + row->spacing() : 0;
    // Width left for text after the outside gap, the margins and the icon. The floor of 120 keeps
    // the text readable when the parent is very narrow.
    const int maxText = std::max(120, bounds.width() - 2 * kOutside - m.left() - m.right() - iconSpace);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    // Fonts are measured on the label itself, so the breaks fit what it draws. The inserted breaks
    // stay in the label, and text() returns them too.
    m_text->setText(breakLongWords(boxText(text), m_text->fontMetrics(), maxText));
    // A short text gets a narrow box; the 2 extra pixels are slack so that the widest line does
    // not wrap.
    const int width = std::min(maxText, widestLine(m_text->text(), m_text->fontMetrics()) + 2);
    m_text->setFixedWidth(width);
    // The height of wrapped text depends on its width, so the width has to be settled first.
    m_text->setFixedHeight(m_text->heightForWidth(width));
    // The buttons do not exist yet, so their height is estimated as three text lines.
    const int buttonsHeight = 3 * fontMetrics().height();
    const int maxHeight = std::max(3 * fontMetrics().height(),
                                   bounds.height() - 2 * kOutside - m.top() - m.bottom() - outer->spacing() - buttonsHeight);
    if (m_text->height() > maxHeight) {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(m_text);
        // The scroll bar's width is added so that it does not cover the text; horizontal scrolling
        // is off.
        scroll->setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width(), maxHeight);
        row->addWidget(scroll, 1);
    } else {
        row->addWidget(m_text, 1);
    }
    outer->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const QList<int> answers = buttonAnswers(style);
    // The third button wins if both bits are set. A default that the style does not have, such as
    // the third of a Yes/No box, falls back to the first.
    int defaultIndex = (style & MB::DefaultThird) ? 2 : (style & MB::DefaultSecond) ? 1 : 0;
    if (defaultIndex >= answers.size())
        defaultIndex = 0;
    for (int i = 0; i < answers.size(); ++i) {
        const int a = answers[i];
        auto *b = new QPushButton(buttonCaption(a), this);
        b->setObjectName(answerName(a));
        b->setAutoDefault(true);
        // done() ends exec() with the answer itself, so exec() returns ID values rather than
        // Accepted or Rejected.
        connect(b, &QPushButton::clicked, this, [this, a] { done(a); });
        buttons->addWidget(b);
        if (i == defaultIndex) {
            b->setDefault(true);
            b->setFocus();
        }
    }
    buttons->addStretch(1);
    outer->addLayout(buttons);
}

QString MessageDialog::text() const
{
    return m_text->text();
}

// QDialog calls this for Esc. With no escape answer nothing happens and the box stays open.
void MessageDialog::reject()
{
    if (const int a = escapeAnswer(m_style))
        done(a);
}

void MessageDialog::closeEvent(QCloseEvent *e)
{
    if (const int a = escapeAnswer(m_style)) {
        setResult(a);
        e->accept();
        QDialog::closeEvent(e);
    } else {
        e->ignore();
    }
}

void entryRefused(const QString &program, const QString &why)
{
    // The answer is dropped: an OK box gives ID::OK for its button and for Esc alike.
    guarded(program, [&] { messagebox(why, MB::OK | MB::Exclamation, QStringLiteral("입력 확인")); });
}

int messagebox(const QString &text, int style, const QString &title)
{
    return messagebox(text, style, title, 0);
}

int messagebox(const QString &text, int style, const QString &title, int timeoutMs)
{
    checkNotTerminating();
    // The hook comes after the termination check, so scripted boxes pass it too. It is not told
    // the timeout.
    if (hook())
        return hook()(text, style, title);
    // The window the operator works in: it gets the focus back, where it
    // was, when the box closes.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent)
        parent = MainWindow::instance();
    MessageDialog box(text, style,
                      title.isEmpty() ? QCoreApplication::applicationName() : title, parent);
    box.adjustSize();
    if (parent) {
        // Centred on its window and kept inside it.
        const QRect p = parent->frameGeometry();
        QPoint at = parent->geometry().center() - box.rect().center();
        // QRect::right() is left + width - 1, hence the + 1: a window at 100 and 1020 wide lets a
        // box of 400 start at 720 at most. The inner max keeps the upper limit from falling below
        // the lower, which std::clamp requires; an oversized box lines up with the left edge.
        at.setX(std::clamp(at.x(), p.left(), std::max(p.left(), p.right() + 1 - box.frameGeometry().width())));
        at.setY(std::clamp(at.y(), p.top(), std::max(p.top(), p.bottom() + 1 - box.frameGeometry().height())));
        box.move(at);
    }
    // On the station clock, so tests move time instead of waiting.
    Timer timeout(QStringLiteral("messagebox"));
    // With 0 or less the timer gets no handler and the box waits for an answer.
    if (timeoutMs > 0) {
        timeout.onTimer = [&box, &timeout] {
            // Switched off first so that it does not fire again while the box closes.
            timeout.setEnabled(false);
            box.done(kTimedOut);
        };
        timeout.setInterval(timeoutMs);
    }
    // kTimedOut is not 0, so it passes through below as it is. For 0 the escape answer is
    // returned, or the last button where there is none: No for Yes/No, Ignore for
    // Abort/Retry/Ignore.
    const int r = box.exec();
    // exec() runs a nested event loop in which other handlers may have run, so the state is
    // checked again.
    checkNotTerminating();
    // exec() gives 0 only when the loop was ended from outside.
    return r == 0 ? (escapeAnswer(style) ? escapeAnswer(style) : buttonAnswers(style).last()) : r;
}

} // namespace ui
