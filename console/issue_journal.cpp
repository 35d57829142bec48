/*
 * Keeps a small file per plant that describes a slip issue under way, so that an issue cut short
 * can be settled later. writeIssueJournal puts it on disk and removeIssueJournal takes it away.
 * recoverSlipIssue reads what was left behind, asks the server by the journal's key whether the
 * slip was booked, and if so marks the queue row as issued. The journal goes last, so a failure on
 * the way leaves it for another try.
 */
#include "console/issue_journal.h"

#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/connection.h"
#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/fileio.h"
#include "masters/slip_numbering.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace st {

namespace {

// Takes the reason from errno, so it must be called straight after the failed system call.
[[noreturn]] void fail(const QString &path, const char *what)
{
    throw eng::EngineError(eng::ErrFileAccess,
                           QStringLiteral("발행 기록 %1 을(를) %2 수 없습니다: %3")
                               .arg(path, QString::fromUtf8(what), QString::fromLocal8Bit(std::strerror(errno))),
                           QStringLiteral("%1 %2").arg(QFileInfo(path).fileName(), path));
}

// Syncing a file does not secure its directory entry, so the folder is synced after a create or an
// unlink. A failure here is not reported.
void syncFolder(const QString &path)
{
    const int fd = ::open(QFileInfo(path).absolutePath().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString issueJournalPath(const Station &s, int plant)
{
    // Any plant other than 2 uses the file of plant 1.
    return s.path(QStringLiteral("SODBF\\ISSUE%1.$$$").arg(plant == 2 ? 2 : 1));
}

void writeIssueJournal(const QString &path, const IssueJournal &j)
{
    // The end line comes last, so a file cut short lacks it and is taken as incomplete.
    const QByteArray text = QStringLiteral("row=%1\ntruck=%2\ncode=%3\nschedule=%4\nkey=%5\nend\n")
                                .arg(j.row)
                                .arg(j.truck)
                                .arg(j.code)
                                .arg(j.scheduleId)
                                .arg(j.key)
                                .toUtf8();
    const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(path, "쓸");
    try {
        eng::fileio::writeAt(fd, text.constData(), text.size(), 0, path);
        // On disk before the function returns, so the caller can start booking knowing the journal
        // is there.
        eng::fileio::sync(fd, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    syncFolder(path);
}

std::optional<IssueJournal> readIssueJournal(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const QList<QByteArray> lines = eng::fileio::readWhole(path).split('\n');
    IssueJournal j;
    bool complete = false;
    for (const QByteArray &l : lines) {
        const QString line = QString::fromUtf8(l);
        if (line == QLatin1String("end"))
            complete = true;
        // The value is everything after the first equals sign, so "key=a=b" keeps "a=b".
        const QString name = line.section(QLatin1Char('='), 0, 0), value = line.section(QLatin1Char('='), 1);
        if (name == QLatin1String("row"))
            j.row = value.toInt();
        else if (name == QLatin1String("truck"))
            j.truck = value;
        else if (name == QLatin1String("code"))
            j.code = value.toInt();
        else if (name == QLatin1String("schedule"))
            j.scheduleId = value.toLongLong();
        else if (name == QLatin1String("key"))
            j.key = value;
    }
    // Without a key the server cannot be asked, so such a journal counts as unusable too.
    if (!complete || j.key.isEmpty())
        return std::nullopt;
    return j;
}

void removeIssueJournal(const QString &path)
{
    // A file that is already gone is no error, so removing twice does no harm.
    if (::unlink(path.toLocal8Bit().constData()) != 0 && errno != ENOENT)
        fail(path, "지울");
    syncFolder(path);
}

int issuedSlipNumber(eng::Connection &c, const QString &key)
{
    return slipNumberOfKey(c, key);
}

std::optional<QString> recoverSlipIssue(Station &s, int plant)
{
    plant = plant == 2 ? 2 : 1;
    const QString path = issueJournalPath(s, plant);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    // The file exists at this point, so an empty result means an incomplete journal, not an absent
    // one.
    const std::optional<IssueJournal> j = readIssueJournal(path);
    if (!j) {
        // Cut while it was written: the issue had not begun its booking.
        removeIssueJournal(path);
        return std::nullopt;
    }
    eng::Connection *c = s.nhnd();
    // Thrown before the journal is removed, so a later start with a connection can still settle
    // the issue.
    if (!c)
        throw eng::EngineError(eng::ErrConnectionInvalid, QStringLiteral("출하 서버에 연결되어 있지 않아 지난 송장 발행을 확인할 수 없습니다"),
                               QStringLiteral("%1 %2").arg(QFileInfo(path).fileName(), path));
    const int cono = issuedSlipNumber(*c, j->key);
    std::optional<QString> out;
    // No number means the server holds no slip under this key; the queue is left alone and only
    // the journal goes.
    if (cono > 0) {
        eng::Cursor &q = s.areas().area(plant);
        if (j->row >= 1 && j->row <= q.recordCount()) {
            q.go(j->row);
            // The row may hold another load by now, so truck and code must both still match before
            // it is marked.
            if (q.value(u"cno").toText().trimmed() == j->truck && int(q.value(u"code").toNumber()) == j->code) {
                q.replace(u"cono", eng::Value(cono));
                q.replace(u"s_prt", eng::Value(1));
                Arr &flags = plant == 2 ? s.g().sj2_prt.ref() : s.g().sj1_prt.ref();
                // Rows count from 1 and the flags from 0: row 3 sets flag 2. A row beyond the
                // array is skipped.
                if (j->row <= flags.size())
                    flags[j->row - 1] = eng::Value(true);
            }
            q.goTop();
        }
        out = QStringLiteral("%1 호기 %2 번 송장 발행 확인").arg(plant).arg(cono);
    }
    // Only after the row is marked: a crash before this repeats the recovery, which writes the
    // same values again.
    removeIssueJournal(path);
    return out;
}

} // namespace st
