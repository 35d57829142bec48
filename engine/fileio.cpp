/*
 * Wraps POSIX file calls so that reads and writes either transfer the full count or throw an
 * EngineError naming the file. openRegular() gives a blocking descriptor on a regular file, and
 * the transfers take explicit offsets, so they neither use nor move the descriptor's file
 * position. Transfers, truncation, syncing and locking are repeated when a signal interrupts them.
 * openRegular() and size() can return -1, which the caller has to check.
 */
#include "engine/fileio.h"

#include "engine/error.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng::fileio {

namespace {
[[noreturn]] void fail(const QString &op, const QString &what)
{
    // Saved first, because building the message may itself change errno.
    const int e = errno;
    throw EngineError(ErrFileAccess, QStringLiteral("파일 %1 을(를) %2 수 없습니다: %3").arg(what, op, QString::fromLocal8Bit(strerror(e))),
                      what);
}

QString kindOf(mode_t m)
{
    if (S_ISFIFO(m))
        return QStringLiteral("FIFO");
    if (S_ISCHR(m) || S_ISBLK(m))
        return QStringLiteral("장치");
    if (S_ISSOCK(m))
        return QStringLiteral("소켓");
    if (S_ISDIR(m))
        return QStringLiteral("폴더");
    return QStringLiteral("특수 파일");
}

[[noreturn]] void notRegular(const QString &path, mode_t m)
{
    throw EngineError(ErrFileAccess,
                      QStringLiteral("%1 은(는) 보통 파일이 아니라 %2 입니다: 테이블이나 메모 파일로 열지 않습니다").arg(path, kindOf(m)), path);
}
} // namespace

int openRegular(const QString &path, int flags, mode_t mode)
{
    // O_NONBLOCK only for the open itself: a FIFO would wait there for a
    // writer. Regular files ignore it, and it is cleared before any read.
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    // No descriptor exists to examine here, so the folder type is passed by hand for kindOf() to
    // name.
    if (fd < 0 && errno == EISDIR) // a folder opened for writing
        notRegular(path, S_IFDIR);
    if (fd < 0)
        return -1;
    // Checking the open descriptor instead of the path means the file examined is the one that
    // will be read, even if the path is replaced meanwhile.
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // close() may overwrite errno, which the caller reads after a -1.
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        notRegular(path, st.st_mode);
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

QByteArray readWhole(const QString &path)
{
    const int fd = openRegular(path, O_RDONLY);
    if (fd < 0)
        fail(QStringLiteral("읽을"), path);
    // Closes the descriptor on the way out, also when readAt() throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The size is taken once: bytes appended afterwards are not read, and a file that shrinks
    // meanwhile makes readAt() throw.
    QByteArray out(qsizetype(std::max<qint64>(0, size(fd))), Qt::Uninitialized);
    readAt(fd, out.data(), out.size(), 0, path);
    return out;
}

void readAt(int fd, void *buf, qint64 n, qint64 offset, const QString &what)
{
    char *p = static_cast<char *>(buf);
    while (n > 0) {
        const ssize_t r = ::pread(fd, p, size_t(n), off_t(offset));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("읽을"), what);
        }
        // Zero means the end of the file came before n bytes were read, which is reported as a
        // damaged table instead of an access error.
        if (r == 0) {
            errno = EIO;
            throw EngineError(ErrNotATable, QStringLiteral("파일 %1 이(가) 예상보다 짧습니다").arg(what), what);
        }
        // After a short read the loop asks for the rest: if 60 of 100 bytes arrive, the next call
        // reads 40 at an offset 60 higher.
        p += r;
        n -= r;
        offset += r;
    }
}

void writeAt(int fd, const void *buf, qint64 n, qint64 offset, const QString &what)
{
    const char *p = static_cast<const char *>(buf);
    while (n > 0) {
        const ssize_t r = ::pwrite(fd, p, size_t(n), off_t(offset));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("쓸"), what);
        }
        p += r;
        n -= r;
        offset += r;
    }
}

qint64 size(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return -1;
    return qint64(st.st_size);
}

void truncate(int fd, qint64 length, const QString &what)
{
    while (::ftruncate(fd, off_t(length)) != 0) {
        if (errno != EINTR)
            fail(QStringLiteral("줄일"), what);
    }
}

void sync(int fd, const QString &what)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            fail(QStringLiteral("디스크에 기록할"), what);
    }
}

bool tryLock(int fd, LockKind kind, qint64 start, qint64 len, const QString &what)
{
    struct flock fl;
    // Open-file-description locks require l_pid to be 0, so the whole structure is cleared first.
    // A len of 0 locks through to the end of the file, however far it grows.
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = kind == LockKind::Read ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(len);
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno == EINTR)
            continue;
        // Either code can mean that a conflicting lock is held, which is an expected answer and
        // not a failure.
        if (errno == EAGAIN || errno == EACCES)
            return false;
        fail(QStringLiteral("잠글"), what);
    }
}

void unlock(int fd, qint64 start, qint64 len)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(len);
    // Only an interrupted call is repeated; no failure is reported to the caller.
    while (::fcntl(fd, F_OFD_SETLK, &fl) != 0 && errno == EINTR) {
    }
}

} // namespace eng::fileio
