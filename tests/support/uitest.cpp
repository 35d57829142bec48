/*
 * Drives widgets with synthetic key and mouse events and gathers what comes out: pictures, tool
 * output, Qt's messages and the calls made to an error host. The larger helpers build on the
 * smaller ones; typeInto(), for one, looks its box up with child() and types through typeText().
 * MessageCatcher objects share one list and one installed handler, counted in g_catchers, while a
 * TestErrorHost registers itself with ui for as long as it lives.
 */
#include "support/uitest.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace tst {

void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        Qt::Key k = Qt::Key_unknown;
        // For ASCII letters and digits Qt's key code is the upper-case character: 'a' gives 0x41,
        // Qt::Key_A. Hangul stays Key_unknown and travels in the event's text alone.
        if (c.unicode() < 128 && c.isLetterOrNumber())
            k = Qt::Key(c.toUpper().unicode());
        else if (c == u' ')
            k = Qt::Key_Space;
        else if (c.unicode() < 128)
            k = Qt::Key(c.unicode());
        // Upper-case letters carry Shift; a symbol such as '#' is sent without it.
        const Qt::KeyboardModifiers m = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, w, k, QString(c), m);
        QTest::sendKeyEvent(QTest::Release, w, k, QString(c), m);
    }
}

void clickWidget(QWidget *w, Qt::MouseButton b, Qt::KeyboardModifiers m)
{
    // windowHandle() is null until the native window exists, so w has to be shown first.
    QWindow *win = w->window()->windowHandle();
    const QPoint p = win->mapFromGlobal(w->mapToGlobal(w->rect().center()));
    QTest::mouseClick(win, b, m, p);
}

QString savePng(QWidget *w, const QString &name)
{
    const QString dir = QStringLiteral(TAVO_BINARY_DIR "/test-artifacts");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    w->grab().save(path, "PNG");
    return path;
}

void typeInto(QWidget *form, const QString &box, const QString &text)
{
    QWidget *t = child(form, box);
    t->setFocus();
    QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
    typeText(t, text);
    QTest::keyClick(t, Qt::Key_Tab);
}

void pressByKey(QWidget *form, const QString &button)
{
    QWidget *b = child(form, button);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Waits 30 seconds at most; a program that cannot be started gives an empty string.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void pdfPageToPng(const QString &pdf, const QString &name, int dpi)
{
    const QString dir = QStringLiteral(TAVO_BINARY_DIR "/test-artifacts");
    QDir().mkpath(dir);
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, dir + u'/' + name});
}

namespace {
QMutex g_mutex;
QStringList g_messages;
QtMessageHandler g_previous = nullptr;
int g_catchers = 0;

void handler(QtMsgType t, const QMessageLogContext &ctx, const QString &msg)
{
    {
        // QMutex is not recursive, so the lock ends before the previous handler is called.
        QMutexLocker lock(&g_mutex);
        g_messages << msg;
    }
    if (g_previous)
        g_previous(t, ctx, msg);
}
} // namespace

MessageCatcher::MessageCatcher()
{
    // The outermost catcher clears the list and installs the handler; one made inside its lifetime
    // also sees the messages from before its own construction.
    if (g_catchers++ == 0) {
        g_messages.clear();
        g_previous = qInstallMessageHandler(handler);
    }
}

MessageCatcher::~MessageCatcher()
{
    if (--g_catchers == 0)
        qInstallMessageHandler(g_previous);
}

QStringList MessageCatcher::messages() const
{
    QMutexLocker lock(&g_mutex);
    return g_messages;
}

bool MessageCatcher::contains(const QString &part) const
{
    const QStringList m = messages();
    return std::any_of(m.begin(), m.end(), [&](const QString &s) { return s.contains(part, Qt::CaseInsensitive); });
}

TestErrorHost::TestErrorHost(ui::StationMode m)
    : mode(m)
{
    ui::resetTermination();
    ui::setErrorHost(this);
}

TestErrorHost::~TestErrorHost()
{
    ui::setErrorHost(nullptr);
    ui::resetTermination();
}

void TestErrorHost::terminate(int code)
{
    steps << QStringLiteral("terminate %1").arg(code);
    terminateCodes << code;
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(code);
}

void chooseByKeyboard(QComboBox *menu, const QString &entry)
{
    menu->setFocus();
    // As many Ups as there are entries reach index 0 from a selected entry, so the target index is
    // the number of Downs: index 2 takes two.
    for (int i = 0; i < menu->count(); ++i)
        QTest::keyClick(menu, Qt::Key_Up);
    const int target = menu->findText(entry);
    if (target < 0)
        qWarning("%s has no entry %s", qPrintable(menu->objectName()), qPrintable(entry));
    for (int i = 0; i < target; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
}

} // namespace tst
