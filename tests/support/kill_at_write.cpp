/*
 * Runs an operation in a forked child and steps it from system call to system call with ptrace,
 * counting the calls that change a file. The stopping functions all go through run, which differs
 * only in what happens before tracing and at the k-th change. The parent decides there, while the
 * child is held before the kernel acts. Since the child works on a copy of memory, op reports back
 * through files and its exit code, not through captured variables.
 */
#include "support/kill_at_write.h"

#include <QtGlobal>
#include <csignal>
#include <cstdint>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tst {

namespace {

// k counts from 1; with 0, or more changes than op makes, atStop never runs and op reaches its
// end. False without a call to atStop means a signal ended the child, and *exitCode is then left
// as it was.
bool run(int k, const std::function<void()> &prepare, const std::function<void()> &op, const std::function<bool()> &atStop,
         int *exitCode, long onlySyscall)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (prepare) {
            try {
                prepare();
            } catch (...) {
                ::_exit(2);
            }
        }
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        // _exit skips the exit handlers and static destructors that the child copied from the test
        // process.
        int code = 0;
        try {
            op();
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    // The first wait takes the child's own SIGSTOP, as options can be set only on a stopped child.
    // TRACESYSGOOD sets bit 0x80 in system call stops, which tells them from a real SIGTRAP;
    // EXITKILL ends the child if the test process dies.
    int st = 0;
    ::waitpid(pid, &st, 0);
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    // Each system call stops twice, on entry and on return; this flag keeps one call from counting
    // twice.
    bool entry = true;
    int changes = 0;
    int sig = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void *>(intptr_t(sig))) != 0)
            qFatal("ptrace");
        sig = 0;
        ::waitpid(pid, &st, 0);
        if (WIFEXITED(st)) {
            if (exitCode)
                *exitCode = WEXITSTATUS(st);
            else if (WEXITSTATUS(st) != 0)
                qWarning("operation failed in the child");
            return true;
        }
        if (WIFSIGNALED(st))
            return false;
        if (!WIFSTOPPED(st))
            continue;
        // A signal stop is not half of a call, so entry stays as it is and the signal is handed on
        // at the next resume.
        if (WSTOPSIG(st) != (SIGTRAP | 0x80)) {
            sig = WSTOPSIG(st);
            continue;
        }
        if (entry) {
            user_regs_struct regs{};
            ::ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
            const long nr = long(regs.orig_rax);
            // For k = 2, a pwrite makes changes 1, a write to descriptor 1 is passed over, and a
            // rename makes it 2: killed there, the pwrite is done and the rename is not.
            const bool change = onlySyscall >= 0 ? nr == onlySyscall : nr == SYS_pwrite64 || nr == SYS_ftruncate || nr == SYS_rename || nr == SYS_renameat
                                || nr == SYS_renameat2 || (nr == SYS_write && regs.rdi > 2);
            if (change && ++changes == k && atStop()) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &st, 0);
                return false;
            }
        }
        entry = !entry;
    }
}

} // namespace

bool runStoppedAtWrite(int k, const std::function<void()> &op, const std::function<bool()> &atStop, int *exitCode,
                       long onlySyscall)
{
    return run(k, {}, op, atStop, exitCode, onlySyscall);
}

bool runKilledAtWrite(int k, const std::function<void()> &prepare, const std::function<void()> &op, int *exitCode)
{
    return run(k, prepare, op, [] { return true; }, exitCode, -1);
}

// Whether this machine lets a process trace its child (a sandbox may not).
bool canTrace()
{
    // Probed once per process. A refused TRACEME exits instead of stopping, which gives false.
    static const bool ok = [] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                ::_exit(1);
            ::raise(SIGSTOP);
            ::_exit(0);
        }
        int st = 0;
        ::waitpid(pid, &st, 0);
        if (!WIFSTOPPED(st))
            return false;
        const bool traced = ::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr) == 0;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &st, 0);
        return traced;
    }();
    return ok;
}

// The station killed as it enters its k-th change of a file.
bool runKilledAtWrite(int k, const std::function<void()> &op)
{
    return runStoppedAtWrite(k, op, [] { return true; });
}

} // namespace tst
