#pragma once
// What the benchmarks share: a child process timed from its start to its
// exit; the peak memory of a process (VmHWM, which each child reports of
// itself: wait4's ru_maxrss of a child counts the parent's peak from before
// the exec); and one printed line per figure: the figure, its reference, the
// ratio and whether the target is met.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace bench {

struct Child {
    bool ok = false;     // exited with 0
    double wallMs = 0;   // from spawn to exit
    QByteArray out;      // its standard output (unless discarded)
    QByteArray err;
};

// Runs program with args; its standard output goes to a file read back
// afterwards (or to /dev/null when discardOutput), so a large output never
// blocks it. stdinFile, when given, is its standard input.
inline Child runChild(const QString &program, const QStringList &args, bool discardOutput = false,
                      const QString &stdinFile = {})
{
    Child c;
    QTemporaryFile out, err;
    if (!out.open() || !err.open())
        return c;
    std::vector<QByteArray> store;
    store.push_back(QFile::encodeName(program));
    for (const QString &a : args)
        store.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : store)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const QByteArray outPath = discardOutput ? QByteArray("/dev/null") : QFile::encodeName(out.fileName());
    const QByteArray errPath = QFile::encodeName(err.fileName());
    const QByteArray inPath = stdinFile.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(stdinFile);
    posix_spawn_file_actions_addopen(&fa, 0, inPath.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.constData(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.constData(), O_WRONLY | O_TRUNC, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        c.err = QByteArray("cannot start ") + store.front();
        return c;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    c.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!discardOutput)
        c.out = out.readAll();
    c.err = err.readAll();
    return c;
}

// The run with the best (lowest) wall time of n runs of the same child.
inline Child bestOf(int n, const QString &program, const QStringList &args, bool discardOutput = false,
                    const QString &stdinFile = {})
{
    Child best;
    for (int i = 0; i < n; ++i) {
        Child c = runChild(program, args, discardOutput, stdinFile);
        if (!c.ok)
            return c;
        if (i == 0 || c.wallMs < best.wallMs)
            best = c;
    }
    return best;
}

// The median of timings (the middle one; of an even count the upper).
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// How long f takes, in milliseconds.
template <class F>
double timedMs(F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// This process's peak resident memory so far (VmHWM), in MiB.
inline double selfPeakMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// One result line: figure beside its reference and the ratio; the target is
// met when ratio <= target.
inline bool report(const char *what, double figure, const char *unit, const char *refName, double reference, double target)
{
    const double ratio = reference > 0 ? figure / reference : 0;
    const bool met = reference > 0 && ratio <= target;
    std::printf("%-46s %9.1f %-3s | %-26s %9.1f %-3s | ratio %5.2f (target <= %.1f) %s\n", what, figure, unit, refName,
                reference, unit, ratio, target, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

// A line for a comparison without a target.
inline void compare(const char *what, double figure, const char *unit, const char *refName, double reference)
{
    std::printf("%-46s %9.1f %-3s | %-26s %9.1f %-3s | ratio %5.2f\n", what, figure, unit, refName, reference, unit,
                reference > 0 ? figure / reference : 0);
    std::fflush(stdout);
}

// A line with an absolute target (figure <= limit).
inline bool reportLimit(const char *what, double figure, const char *unit, double limit)
{
    const bool met = figure <= limit;
    std::printf("%-46s %9.1f %-3s | target <= %.0f %s %s\n", what, figure, unit, limit, unit, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

} // namespace bench
