/*
 * Runs callbacks so that no exception leaves them, and turns each failure into a Yes/No box whose
 * answer decides whether the program goes on. guarded() catches what the callback throws and hands
 * it to Err_chk(), which asks the operator, rolls back through the current ErrorHost and, on No,
 * ends the event loop. The terminating flag and the guard depth link the parts: once the flag is
 * set, new guards return without running their callback, and checkNotTerminating() throws
 * Terminated to unwind those still running. The flag stays set until resetTermination().
 */
#include "ui/guard.h"

#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <exception>

namespace ui {

namespace {
ErrorHost *g_host = nullptr;
bool g_terminating = false;
int g_depth = 0;

// Counts in the destructor so the depth also drops when a guard is left by an exception.
struct DepthScope {
    DepthScope() { ++g_depth; }
    ~DepthScope() { --g_depth; }
};
} // namespace

void ErrorHost::terminate(int code)
{
    QCoreApplication::exit(code);
}

// Only the pointer is kept and nothing here deletes it, so the host must outlive its use or be
// replaced first.
void setErrorHost(ErrorHost *host)
{
    g_host = host;
}

ErrorHost &errorHost()
{
    static ErrorHost fallback;
    return g_host ? *g_host : fallback;
}

bool terminating()
{
    return g_terminating;
}

void checkNotTerminating()
{
    // Outside a guard nothing would catch Terminated, so at depth 0 this returns quietly even
    // while terminating.
    if (g_terminating && g_depth > 0)
        throw Terminated{};
}

void resetTermination()
{
    g_terminating = false;
}

int guardDepth()
{
    return g_depth;
}

QString scrubSecrets(QString text)
{
    // PWD=..., PASSWORD=..., password '...' in connection strings and
    // driver texts; braced values may hold semicolons.
    static const QRegularExpression kv(
        QStringLiteral(R"((\b(?:PWD|PASSWORD|PASS)\s*=\s*)(\{(?:[^}]|\}\})*\}|[^;\s]*))"),
        QRegularExpression::CaseInsensitiveOption);
    // The braced form is tried first, with }} as an escaped brace: "PWD={a;b}}c};DB=x" becomes
    // "PWD=***;DB=x". An unbraced value ends at a semicolon or white space.
    text.replace(kv, QStringLiteral("\\1***"));
    static const QRegularExpression sqlPw(
        QStringLiteral(R"((\bPASSWORD\s+)('(?:[^']|'')*'))"), QRegularExpression::CaseInsensitiveOption);
    // A doubled quote belongs to the value, so PASSWORD 'it''s' becomes PASSWORD '***' with no
    // tail left over.
    text.replace(sqlPw, QStringLiteral("\\1'***'"));
    return text;
}

QString errChkText(const eng::EngineError &e)
{
    const QStringList lines{
        QStringLiteral("이 상  번 호: ") + QString::number(e.number()),
        QStringLiteral("이 상  내 용: ") + scrubSecrets(e.message()),
        QStringLiteral("발 생  라 인: ") + scrubSecrets(e.statement().trimmed()),
        QStringLiteral("행   번   호: ") + QString::number(e.line()),
        QStringLiteral("프로그램이름: ") + e.program(),
        QString(),
        QStringLiteral("계속 하시겠습니까?"),
    };
    return lines.join(QLatin1Char('\r'));
}

int errChkStyle(StationMode m)
{
    return MB::YesNo | (m == StationMode::Status ? MB::Question : MB::Exclamation);
}

bool Err_chk(const eng::EngineError &e)
{
    ErrorHost &host = errorHost();
    if (g_terminating)
        return false;
    int answer = ID::No;
    try {
        answer = messagebox(errChkText(e), errChkStyle(host.stationMode()), kErrChkTitle);
    } catch (const Terminated &) {
        return false;
    } catch (...) {
        // A box cannot fail in a way worth going on after: treat as No.
        answer = ID::No;
    }
    // Another error answered No while this box was open: the station is
    // already ending, its No steps have run.
    if (g_terminating)
        return false;
    // A failed rollback or No step must not keep the station from ending.
    auto quietly = [](auto &&step) {
        try {
            step();
        } catch (...) {
        }
    };
    quietly([&] { host.rollbackOpenTransaction(); });
    if (answer == ID::Yes)
        return true;
    // Set before the No steps, so a guard entered by one of them runs nothing and an error
    // reported there opens no second box.
    g_terminating = true;
    quietly([&] { host.restoreSharedOpening(); });
    quietly([&] { host.closeAllTables(); });
    quietly([&] { host.restoreMenu(); });
    quietly([&] { host.printerOff(); });
    quietly([&] { host.terminate(kAbortExitCode); });
    return false;
}

bool startupStep(const QString &programName, const std::function<void()> &fn) noexcept
{
    const bool ok = guarded(programName, fn);
    // Events also run after a step that failed and was answered Yes; they are skipped when the
    // station is ending or no application object exists.
    if (!g_terminating && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return ok;
}

bool guarded(const QString &programName, const std::function<void()> &fn) noexcept
{
    if (g_terminating)
        return false;
    DepthScope depth;
    try {
        try {
            fn();
            return true;
        } catch (eng::EngineError &e) {
            // A name set earlier is kept, so with nested guards the box shows the program closest
            // to the failure.
            if (e.program().isEmpty())
                e.setProgram(programName);
            // The answer is not needed here: after Yes as after No the callback was cut short, so
            // the result is false.
            Err_chk(e);
        } catch (const Terminated &) {
        } catch (const std::exception &x) {
            eng::EngineError e(eng::ErrInternal, QString::fromLocal8Bit(x.what()));
            e.setProgram(programName);
            Err_chk(e);
        } catch (...) {
            eng::EngineError e(eng::ErrInternal, QStringLiteral("unknown failure"));
            e.setProgram(programName);
            Err_chk(e);
        }
    } catch (...) {
        // Err_chk itself failed (out of memory): nothing may cross into Qt.
    }
    return false;
}

} // namespace ui
