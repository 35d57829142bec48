#pragma once
// Thin POSIX file helpers for the table files: whole reads and writes at an
// offset (retried over EINTR and short transfers), size, truncate, fsync and
// open-file-description locks. Failures throw EngineError(ErrFileAccess)
// naming the file.
#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace eng::fileio {

// Opens path as open(2) would (flags of open(2); O_CLOEXEC is added) and
// refuses anything that is not a regular file before a byte is read: a FIFO
// is opened without waiting for a writer and closed again, a device (a link
// to /dev/zero), socket or folder likewise. Returns -1 with errno set when
// open(2) fails; throws ErrFileAccess naming the file and what it is.
int openRegular(const QString &path, int flags, mode_t mode = 0666);
// The whole of a regular file (refused as openRegular() refuses).
QByteArray readWhole(const QString &path);

void readAt(int fd, void *buf, qint64 n, qint64 offset, const QString &what);
void writeAt(int fd, const void *buf, qint64 n, qint64 offset, const QString &what);
qint64 size(int fd);
void truncate(int fd, qint64 length, const QString &what);
void sync(int fd, const QString &what);

enum class LockKind { Read, Write };
// One try of an OFD lock on [start, start + len); false when another open
// file description holds a conflicting lock. Other failures throw.
bool tryLock(int fd, LockKind kind, qint64 start, qint64 len, const QString &what);
void unlock(int fd, qint64 start, qint64 len);

} // namespace eng::fileio
