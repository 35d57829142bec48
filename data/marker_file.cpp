/*
 * Uses a file in a given folder as a marker for one holder at a time: acquire() creates and
 * write-locks it, and the lock lasts while m_fd stays open, until erase() or the destructor closes
 * it.
 */
#include "data/marker_file.h"

#include "engine/error.h"
#include "engine/fileio.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace st {

MarkerFile::MarkerFile(const QString &folder)
    : m_path(QDir(folder).filePath(kName))
{
}

MarkerFile::~MarkerFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool MarkerFile::acquire()
{
    const QByteArray p = QFile::encodeName(m_path);
    const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw eng::EngineError(eng::ErrFileAccess, QStringLiteral("%1 을(를) 만들 수 없습니다: %2").arg(m_path, QString::fromLocal8Bit(strerror(errno))),
                               QStringLiteral("CREATE %1").arg(kName));
    // The whole file, also past its end.
    if (!eng::fileio::tryLock(fd, eng::fileio::LockKind::Write, 0, 0, m_path)) {
        ::close(fd);
        return false;
    }
    m_fd = fd; // closed by the destructor also when the truncate throws
    // Emptied only once the lock is held, so a failed attempt leaves another holder's contents
    // alone.
    eng::fileio::truncate(fd, 0, m_path);
    return true;
}

void MarkerFile::erase()
{
    QFile::remove(m_path);
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace st
