/*
 * Turns the lpt1 setting into a target and sends a job's bytes to it unconverted. lpt1Target()
 * decides the kind, and writeLpt1() switches on it: a device is fed through a non-blocking
 * descriptor with a limit on idle time, a file is appended to and cut back on failure, and a queue
 * gets a raw CUPS job. Device and file failures leave as an EngineError that deviceError() builds
 * from describe(), so the message names the target.
 */
#include "devices/lpt1.h"

#include "devices/cups_queue.h"

#include "engine/error.h"
#include "engine/settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dev {

using eng::EngineError;

namespace {

// "queue:NAME" and "cups:NAME" both name a CUPS queue.
const QString kQueuePrefixes[] = {QStringLiteral("queue:"), QStringLiteral("cups:")};

QString sysError(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

EngineError deviceError(const Lpt1Target &t, const QString &why)
{
    return EngineError(eng::ErrDevice, QStringLiteral("%1 에 인쇄할 수 없습니다: %2").arg(t.describe(), why),
                       QStringLiteral("COPY FILE TO %1").arg(t.describe()));
}

// Feeds bytes to an open non-blocking descriptor, waiting for it to take
// more while it takes any within timeoutMs.
void feed(int fd, const Lpt1Target &t, const QByteArray &bytes, int timeoutMs)
{
    // idle counts from the last bytes taken, not from the start of the job. With timeoutMs 30000,
    // a printer that takes a block every 20 seconds can go on for minutes without failing.
    qint64 done = 0;
    QElapsedTimer idle;
    idle.start();
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            idle.restart();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN only means that the device can take nothing right now, so it goes on to the wait
        // below.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw deviceError(t, QStringLiteral("%1 (%2 / %3 바이트 보냄)").arg(sysError(errno)).arg(done).arg(bytes.size()));
        const qint64 left = timeoutMs - idle.elapsed();
        if (left <= 0)
            throw deviceError(t, QStringLiteral("장치가 응답하지 않습니다 (%1 / %2 바이트 보냄)").arg(done).arg(bytes.size()));
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, int(left));
        // A poll() that ran out (0) or was interrupted goes round again, so write() gets one more
        // try before the idle limit is judged.
        if (r < 0 && errno != EINTR)
            throw deviceError(t, sysError(errno));
        if (r > 0 && (p.revents & (POLLERR | POLLHUP)))
            throw deviceError(t, QStringLiteral("장치가 연결을 끊었습니다 (%1 / %2 바이트 보냄)").arg(done).arg(bytes.size()));
    }
}

void writeDevice(const Lpt1Target &t, const QByteArray &bytes, int timeoutMs)
{
    const QByteArray path = QFile::encodeName(t.path);
    struct stat s {};
    // lpt1Target() takes every path below /dev for a device without looking, so a missing node or
    // a plain file there is caught here.
    if (::stat(path.constData(), &s) != 0)
        throw deviceError(t, QStringLiteral("장치가 없습니다 (%1)").arg(sysError(errno)));
    if (!S_ISCHR(s.st_mode) && !S_ISFIFO(s.st_mode))
        throw deviceError(t, QStringLiteral("프린터 장치가 아닙니다"));
    // Non-blocking: a FIFO without a reader and a busy printer never hang
    // the station; the wait is poll() with a limit.
    const int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw deviceError(t, errno == ENXIO ? QStringLiteral("장치가 연결되어 있지 않습니다") : sysError(errno));
    try {
        feed(fd, t, bytes, timeoutMs);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void writeFile(const Lpt1Target &t, const QByteArray &bytes)
{
    const QByteArray path = QFile::encodeName(t.path);
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        throw deviceError(t, sysError(errno));
    struct stat s {};
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        ::close(fd);
        throw deviceError(t, QStringLiteral("일반 파일이 아닙니다"));
    }
    // The length to return to: if the file holds 500 bytes and a job of 200 fails after 80, it has
    // grown to 580 and ftruncate() cuts it back to 500.
    const off_t before = s.st_size;
    qint64 done = 0;
    int err = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write() that returns 0 sets no errno; counting it as a full disk ends the loop
            // instead of letting it spin.
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    // fsync() brings out errors that show only when the data goes to the disk, and they undo the
    // job too. The cause is kept in err because ftruncate() and close() may change errno.
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (err) {
        // A job that did not go whole leaves no half of it behind.
        const int undone = ::ftruncate(fd, before);
        Q_UNUSED(undone)
        ::close(fd);
        throw deviceError(t, sysError(err));
    }
    ::close(fd);
}

} // namespace

QString Lpt1Target::describe() const
{
    switch (kind) {
    case Kind::None: return QStringLiteral("LPT1 (설정 없음)");
    case Kind::Queue: return QStringLiteral("LPT1 (인쇄 대기열 %1)").arg(path);
    case Kind::Device:
    case Kind::File: break;
    }
    return QStringLiteral("LPT1 (%1)").arg(path);
}

Lpt1Target lpt1Target(const QString &setting, const QString &programFolder)
{
    Lpt1Target t;
    const QString v = setting.trimmed();
    if (v.isEmpty())
        return t;
    for (const QString &prefix : kQueuePrefixes) {
        if (!v.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        t.kind = Lpt1Target::Kind::Queue;
        // " CUPS: LPT1 " gives the queue LPT1. A bare "cups:" leaves an empty name, which the
        // pattern refuses because it needs at least one character.
        t.path = v.mid(prefix.size()).trimmed();
        // Queue names carry no blank, slash or '#' (nor a leading '-').
        static const QRegularExpression name(QStringLiteral(R"(^[^\s/#\-][^\s/#]*$)"));
        if (!name.match(t.path).hasMatch())
            throw EngineError(eng::ErrSettings, QStringLiteral("lpt1 의 인쇄 대기열 이름 '%1' 이(가) 올바르지 않습니다").arg(t.path),
                              QStringLiteral("lpt1 = %1").arg(v));
        return t;
    }
    t.path = QDir::cleanPath(QDir::isAbsolutePath(v) ? v : QDir(programFolder).filePath(v));
    struct stat s {};
    const bool exists = ::stat(QFile::encodeName(t.path).constData(), &s) == 0;
    // A path below /dev stays a device even when nothing exists there. Taken for a file, the path
    // of an unplugged printer could be created by O_CREAT and swallow the job.
    const bool device = t.path.startsWith(QLatin1String("/dev/")) || (exists && (S_ISCHR(s.st_mode) || S_ISFIFO(s.st_mode)));
    t.kind = device ? Lpt1Target::Kind::Device : Lpt1Target::Kind::File;
    return t;
}

void writeLpt1(const Lpt1Target &target, const QByteArray &bytes, const Lpt1Options &options)
{
    switch (target.kind) {
    case Lpt1Target::Kind::None:
        throw EngineError(eng::ErrDevice, QStringLiteral("LPT1 이(가) 설정되어 있지 않습니다 (설치 설정 stations.ini 의 lpt1)"),
                          QStringLiteral("COPY FILE TO LPT1"));
    case Lpt1Target::Kind::Device: writeDevice(target, bytes, options.timeoutMs); return;
    case Lpt1Target::Kind::File: writeFile(target, bytes); return;
    case Lpt1Target::Kind::Queue: submitPrintJob(target.path, bytes, kCupsRaw, QStringLiteral("LPT1")); return;
    }
}

void writeLpt1(const eng::Settings &settings, const QByteArray &bytes)
{
    Lpt1Options o;
    bool ok = false;
    // A missing, non-numeric, zero or negative value keeps the default of 30000 ms; "10" gives
    // 10000.
    const int seconds = settings.value(QStringLiteral("lpt1.timeout")).toInt(&ok);
    if (ok && seconds > 0)
        o.timeoutMs = seconds * 1000;
    writeLpt1(lpt1Target(settings.lpt1(), settings.programFolder()), bytes, o);
}

} // namespace dev
