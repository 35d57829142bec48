/*
 * Holds a dBase table's records in memory as raw file bytes and writes changes through to the
 * file, while byte-range locks coordinate the handles that share it. open() locks the open byte,
 * then load() reads the header, the memo file and the records; close() syncs, and closing the
 * descriptor gives up the locks. The store functions override the Cursor hooks and write to the
 * file before they change m_data, so a failed write leaves memory as it was. m_data must hold
 * exactly m_count records. Rows count from 0, while record numbers and their lock bytes use row +
 * 1. An append runs beforeAppend(), then storeBlankRow(), then afterAppend(), with the append lock
 * held throughout.
 */
#include "engine/local_table.h"

#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/fileio.h"
#include "engine/numbers.h"
#include "engine/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace eng {

namespace {

// Lock bytes far beyond any table's data, so they never meet real I/O.
// Every handle holds a read lock (shared) or write lock (exclusive) on the
// open byte; appends and memo writes take the append byte; record n takes
// its own byte.
constexpr qint64 kLockBase = qint64(1) << 38;
constexpr qint64 kOpenByte = kLockBase;
constexpr qint64 kAppendByte = kLockBase + 1;
// Record numbers start at 1, so record 1 takes kLockBase + 17, clear of the open and append bytes.
qint64 recordByte(int recno) { return kLockBase + 16 + recno; }

// Process-wide settings shared by all tables; atomic, so one thread may change them while another
// is waiting for a lock.
std::atomic<int> g_lockRetries{1000};
std::atomic<int> g_lockPauseUs{1000};

// Converts a value of another table's field into this field's type, as an
// append by field name does.
Value convertFor(const FieldDef &f, const Value &v)
{
    // A null goes straight to the field's own coerce(), with no conversion by type.
    if (v.isNull())
        return f.coerce(v);
    const Value::Type want = f.valueType();
    // Date and datetime count as compatible here, so coerce() makes the change between them
    // without a detour through text.
    if (v.type() == want || (want == Value::Type::Date && v.isDateTime()) || (want == Value::Type::DateTime && v.isDate()))
        return f.coerce(v);
    switch (want) {
    case Value::Type::Text:
        // The number is formatted with no decimals and its padding trimmed: 42 for a C field of
        // width 10 is formatted to width 10 and stored as "42". Text fields of another type use a
        // width of 20.
        if (v.isNumber())
            return f.coerce(Value(STR(v.toNumber(), f.type == 'C' ? f.width : 20, 0).trimmed()));
        if (v.isDate() || v.isDateTime())
            return f.coerce(Value(dateText(v.toDate())));
        if (v.isLogical())
            return f.coerce(Value(v.toBool() ? QStringLiteral("T") : QStringLiteral("F")));
        break;
    case Value::Type::Number:
        if (v.isText())
            return f.coerce(Value(VAL(v.toText())));
        break;
    case Value::Type::Date:
        if (v.isText())
            return f.coerce(Value(parseDateText(v.toText().trimmed())));
        break;
    case Value::Type::Logical:
        // Only T, Y and .T. mean true, after trimming and without regard to case: " y " gives
        // true. Other text, an empty one included, gives false and not a blank.
        if (v.isText()) {
            const QString t = v.toText().trimmed().toUpper();
            return Value(t == QLatin1String("T") || t == QLatin1String("Y") || t == QLatin1String(".T."));
        }
        break;
    default:
        break;
    }
    // Pairs with no conversion, such as a logical value for a date field, end here and leave the
    // field blank instead of stopping the append.
    return f.blank();
}

// There is no O_TRUNC even when creating: an existing file keeps its contents until the caller
// holds the lock and truncates it itself.
int openFile(const QString &path, bool writable, bool create = false)
{
    return fileio::openRegular(path, (writable ? O_RDWR : O_RDONLY) | (create ? O_CREAT : 0));
}

// Before a file is replaced: refuse when any handle has it open.
void requireNotInUse(const QString &path, const QString &op)
{
    // Opened writable because a write lock needs a writable descriptor. A file that is missing or
    // cannot be opened passes here; the caller's own open reports that failure.
    const int fd = openFile(path, true);
    if (fd < 0)
        return;
    // The lock is only a probe and goes with the close below, so the answer holds for this moment.
    // Callers that replace a table take the open byte again on the descriptor they write through.
    const bool free = fileio::tryLock(fd, fileio::LockKind::Write, kOpenByte, 1, path);
    ::close(fd);
    if (!free)
        throw EngineError(ErrFileInUse, QStringLiteral("파일 %1 을(를) 다른 곳에서 사용 중이라 바꿀 수 없습니다").arg(path), op);
}

} // namespace

void LocalTable::setLockRetries(int count, int pauseMicroseconds)
{
    // Negative values become 0, which leaves one try and no pause.
    g_lockRetries = std::max(0, count);
    g_lockPauseUs = std::max(0, pauseMicroseconds);
}

int LocalTable::lockRetries()
{
    return g_lockRetries;
}

LocalTable::LocalTable() = default;

LocalTable::LocalTable(const QString &path, Mode mode, Options opt)
{
    open(path, mode, opt);
}

LocalTable::~LocalTable()
{
    // An exception leaving a destructor would end the program, so it stops here.
    try {
        close();
    } catch (...) {
        // A failed fsync at destruction has nobody to tell; close() callers
        // see it.
    }
}

QString LocalTable::tablePath(const QString &path)
{
    QString p = path;
    const QFileInfo fi(p);
    // "orders" becomes "orders.dbf", but "orders." keeps its trailing dot and gets no extension.
    if (fi.suffix().isEmpty() && !fi.fileName().endsWith(QLatin1Char('.')))
        p += QStringLiteral(".dbf");
    // An exact match wins over one that differs in case. When neither exists the completed name is
    // returned, which create() and the copy functions use for the new file.
    if (QFileInfo::exists(p))
        return p;
    const QFileInfo pi(p);
    const QString found = findEntryNoCase(pi.absolutePath(), pi.fileName());
    return found.isEmpty() ? p : pi.absolutePath() + QLatin1Char('/') + found;
}

QString LocalTable::statement(const QString &op) const
{
    return QStringLiteral("%1 IN %2").arg(op, m_path);
}

void LocalTable::open(const QString &path, Mode mode, Options opt)
{
    // The previous table is closed before the new one is checked, so an open that fails leaves
    // this object closed, not on its old table.
    close();
    const QString p = tablePath(path);
    const QString stmt = QStringLiteral("USE %1%2").arg(p, mode == Mode::Exclusive ? QStringLiteral(" EXCLUSIVE") : QString());
    if (!QFileInfo::exists(p))
        throw EngineError(ErrFileNotFound, QStringLiteral("테이블 %1 이(가) 없습니다").arg(p), stmt);
    // Exclusive use is a write lock on the open byte, which a read-only descriptor cannot take.
    if (opt.readOnly && mode == Mode::Exclusive)
        throw EngineError(ErrFileAccess, QStringLiteral("읽기 전용으로는 단독 사용할 수 없습니다 (%1)").arg(p), stmt);
    const int fd = openFile(p, !opt.readOnly);
    if (fd < 0)
        throw EngineError(ErrFileAccess, QStringLiteral("테이블 %1 을(를) 열 수 없습니다: %2").arg(p, QString::fromLocal8Bit(strerror(errno))), stmt);
    // Shared handles take read locks, which can coexist; an exclusive write lock conflicts with
    // both kinds. There is one try and no retry, and the lock stays until the descriptor is
    // closed.
    if (!fileio::tryLock(fd, mode == Mode::Exclusive ? fileio::LockKind::Write : fileio::LockKind::Read, kOpenByte, 1, p)) {
        ::close(fd);
        throw EngineError(ErrFileInUse,
                          mode == Mode::Exclusive
                              ? QStringLiteral("테이블 %1 을(를) 다른 곳에서 사용 중이라 단독으로 열 수 없습니다").arg(p)
                              : QStringLiteral("테이블 %1 을(를) 다른 곳에서 단독으로 사용 중입니다").arg(p),
                          stmt);
    }
    // These are set before load(), which reads through m_fd, m_path and m_opt.
    m_fd = fd;
    m_path = p;
    m_mode = mode;
    m_opt = opt;
    setName(QFileInfo(p).completeBaseName());
    try {
        load();
    } catch (...) {
        // Undoes everything set above, so isOpen() is false after a failed load. Closing the
        // descriptor also drops the lock on the open byte.
        m_memo.close();
        ::close(m_fd);
        m_fd = -1;
        m_path.clear();
        m_data.clear();
        m_count = 0;
        rowsReset();
        setFields({});
        throw;
    }
}

void LocalTable::close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    const QString path = m_path;
    // Cleared before anything can throw, so a later close() or the destructor returns at once and
    // the descriptor is not closed twice.
    m_fd = -1;
    // Only the bookkeeping is cleared here; the locks themselves go when the descriptor is closed
    // below.
    m_locks.clear();
    m_appendLocked = false;
    bool synced = true;
    QString why;
    if (!m_opt.readOnly) {
        // A sync failure is remembered and thrown at the end, after both files are closed and the
        // rows reset, so an error does not leak the descriptor or keep the table locked.
        try {
            fileio::sync(fd, path);
            m_memo.sync();
        } catch (const EngineError &e) {
            synced = false;
            why = e.message();
        }
    }
    m_memo.close();
    ::close(fd); // drops exactly this handle's locks
    m_data.clear();
    m_count = 0;
    rowsReset();
    if (!synced)
        throw EngineError(ErrFileAccess, why, QStringLiteral("USE IN %1").arg(path));
}

void LocalTable::flush()
{
    if (m_fd < 0 || m_opt.readOnly)
        return;
    fileio::sync(m_fd, m_path);
    m_memo.sync();
}

int LocalTable::fileRecordCount() const
{
    // The record count is a little-endian 32-bit number at offset 4: bytes 03 00 00 00 mean 3. It
    // is capped at the largest int because rows are numbered with int.
    char b[4];
    fileio::readAt(m_fd, b, 4, 4, m_path);
    return int(std::min<quint32>(qFromLittleEndian<quint32>(b), quint32(std::numeric_limits<int>::max())));
}

void LocalTable::load()
{
    QByteArray hdr;
    dbf::Header h = dbf::readHeader(m_fd, m_path, &hdr);
    m_memo.close();
    // The memo file is looked for only when the header calls for one; a table that needs it does
    // not open without it.
    if (h.memo != dbf::MemoKind::None) {
        const QString mp = dbf::memoPathFor(m_path, h.memo);
        if (!QFileInfo::exists(mp))
            throw EngineError(ErrMemoFile, QStringLiteral("메모 파일 %1 이(가) 없습니다").arg(mp), QStringLiteral("USE %1").arg(m_path));
        m_memo.open(mp, h.memo, !m_opt.readOnly);
    }
    // Read into a local buffer first, so a failed read leaves m_header and m_data as the matching
    // pair they were. The cast makes the size a qsizetype product, which a 32-bit one could
    // overflow.
    QByteArray data(qsizetype(h.recordCount) * h.recordLength, Qt::Uninitialized);
    fileio::readAt(m_fd, data.data(), data.size(), h.headerLength, m_path);
    m_header = std::move(h);
    m_headerBytes = hdr;
    m_data = std::move(data);
    m_count = int(m_header.recordCount);
    m_decode.strictText = m_opt.strictText;
    setFields(m_header.fieldList());
    // Comes last, when the header, the fields, the bytes and the count describe the same file
    // state.
    rowsReset();
}

Value LocalTable::storedValue(int row, int field) const
{
    return dbf::decodeField(m_header, m_header.fields[field], recordData(row), &m_memo, m_decode, row + 1, m_path);
}

void LocalTable::loadAppendedByOthers()
{
    // Only growth is taken in: with 10 records here and 12 in the file, two are read from the
    // offset of row 10. Rows already loaded are not read again, so others' changes to them stay
    // unseen until requery(). Callers hold the append lock unless the table is exclusive, so the
    // count cannot move between the two reads.
    const int inFile = fileRecordCount();
    if (inFile <= m_count)
        return;
    QByteArray more(qsizetype(inFile - m_count) * m_header.recordLength, Qt::Uninitialized);
    fileio::readAt(m_fd, more.data(), more.size(), m_header.dataOffset(m_count), m_path);
    m_data.append(more);
    m_count = inFile;
    rowsAdded();
}

void LocalTable::requery()
{
    if (m_fd < 0) {
        Cursor::requery();
        return;
    }
    load();
}

void LocalTable::requireWritable(const QString &op) const
{
    // The open check comes first because statement() and the read-only message name the table's
    // path.
    if (m_fd < 0)
        throw EngineError(ErrAliasNotFound, QStringLiteral("열린 테이블이 없습니다"), op);
    if (m_opt.readOnly)
        throw EngineError(ErrFileAccess, QStringLiteral("테이블 %1 은(는) 읽기 전용으로 열려 있습니다").arg(m_path), statement(op));
}

void LocalTable::requireExclusive(const QString &op) const
{
    requireWritable(op);
    if (m_mode != Mode::Exclusive)
        throw EngineError(ErrFileInUse, QStringLiteral("테이블 %1 은(는) 단독으로 열어야 %2 할 수 있습니다").arg(m_path, op), statement(op));
}

bool LocalTable::tryLockWithRetries(qint64 byte)
{
    // The first attempt is not a retry: the defaults of 1000 retries and 1000 microseconds give
    // 1001 tries and about a second of pauses.
    const int tries = 1 + g_lockRetries;
    for (int i = 0; i < tries; ++i) {
        if (fileio::tryLock(m_fd, fileio::LockKind::Write, byte, 1, m_path))
            return true;
        // No pause after the last try, since nothing follows it.
        if (g_lockPauseUs > 0 && i + 1 < tries)
            ::usleep(useconds_t(g_lockPauseUs.load()));
    }
    return false;
}

bool LocalTable::tryLockRecord(int recno)
{
    // An exclusive handle takes no record locks, as its lock on the open byte already keeps every
    // other handle out. m_locks therefore stays empty in that mode and isRecordLocked() is false.
    if (m_mode == Mode::Exclusive || m_locks.count(recno))
        return true;
    if (m_fd < 0 || m_opt.readOnly)
        return false;
    if (!fileio::tryLock(m_fd, fileio::LockKind::Write, recordByte(recno), 1, m_path))
        return false;
    m_locks.insert(recno);
    return true;
}

void LocalTable::lockRecord(int recno)
{
    requireWritable(QStringLiteral("RLOCK"));
    // Locks are not counted: locking a held record again does nothing, and a single unlockRecord()
    // releases it.
    if (m_mode == Mode::Exclusive || m_locks.count(recno))
        return;
    if (!tryLockWithRetries(recordByte(recno)))
        throw EngineError(ErrRecordLocked, QStringLiteral("레코드 %1 을(를) 다른 곳에서 사용 중입니다 (%2)").arg(recno).arg(m_path),
                          statement(QStringLiteral("RLOCK %1").arg(recno)));
    m_locks.insert(recno);
}

void LocalTable::unlockRecord(int recno)
{
    // Unlocks only what this handle recorded as locked, so calling it for a record that is not
    // held is harmless.
    if (m_locks.erase(recno) && m_fd >= 0)
        fileio::unlock(m_fd, recordByte(recno), 1);
}

void LocalTable::unlockAll()
{
    // Releases record locks only; the open byte and an append lock stay held.
    if (m_fd >= 0)
        for (int r : m_locks)
            fileio::unlock(m_fd, recordByte(r), 1);
    m_locks.clear();
}

void LocalTable::lockAppend()
{
    // A flag, not a counter: a second call does nothing and the first unlockAppend() releases the
    // lock. In exclusive mode the flag stays false, so unlockAppend() has nothing to do.
    if (m_mode == Mode::Exclusive || m_appendLocked)
        return;
    if (!tryLockWithRetries(kAppendByte))
        throw EngineError(ErrFileLockedByOther, QStringLiteral("테이블 %1 을(를) 다른 곳에서 잠그고 있습니다").arg(m_path),
                          statement(QStringLiteral("APPEND")));
    m_appendLocked = true;
}

void LocalTable::unlockAppend() noexcept
{
    if (!m_appendLocked)
        return;
    m_appendLocked = false;
    if (m_fd >= 0)
        fileio::unlock(m_fd, kAppendByte, 1);
}

void LocalTable::writeHeaderCount()
{
    // The count comes from recordCount(), so callers raise m_count before calling this.
    m_header.recordCount = quint32(recordCount());
    // Bytes 1-7: the update date and the record count.
    const QByteArray hb = dbf::headerBytes(m_header, &m_headerBytes);
    // Only these seven bytes change, in memory and on disk; the rest of the header keeps the bytes
    // it was read with.
    std::memcpy(m_headerBytes.data() + 1, hb.constData() + 1, 7);
    fileio::writeAt(m_fd, hb.constData() + 1, 7, 1, m_path);
    m_dirty = true;
}

// An auto record lock for one write in shared mode, unless the handle holds
// the lock already.
class AutoRecordLock {
public:
    AutoRecordLock(LocalTable &t, int recno) : m_t(t), m_recno(recno)
    {
        // m_own is set only once lockRecord() has returned. A lock the caller already held
        // explicitly therefore outlives this object, and a refused lock leaves nothing to undo.
        if (!t.isExclusive() && !t.isRecordLocked(recno)) {
            t.lockRecord(recno);
            m_own = true;
        }
    }
    ~AutoRecordLock()
    {
        if (m_own)
            m_t.unlockRecord(m_recno);
    }

private:
    LocalTable &m_t;
    int m_recno;
    bool m_own = false;
};

void LocalTable::storeValue(int row, int field, const Value &v)
{
    requireWritable(QStringLiteral("REPLACE"));
    const dbf::FieldLayout &f = m_header.fields[field];
    AutoRecordLock lock(*this, row + 1);
    // The value is encoded into a copy of the record, so one that does not fit, or a failed write,
    // leaves the row in memory untouched.
    QByteArray rec(recordData(row), m_header.recordLength);
    if (f.def.type == 'M') {
        // Memo text is stored in a file all rows share, so the record lock alone would not keep
        // two writers apart.
        lockAppend();
        // Releases the append lock on every way out of this block, also when encodeField() throws.
        struct Unlock {
            LocalTable *t;
            ~Unlock() { t->unlockAppend(); }
        } unlock{this};
        dbf::encodeField(m_header, f, rec.data(), v, &m_memo);
    } else {
        dbf::encodeField(m_header, f, rec.data(), v, &m_memo);
    }
    const qint64 at = m_header.dataOffset(row);
    // Writes the field's own bytes and not the whole record: other fields may have been changed by
    // another handle since this one read them, and the older copy would overwrite them.
    fileio::writeAt(m_fd, rec.constData() + f.offset, f.length, at + f.offset, m_path);
    if (f.nullBit >= 0 && m_header.nullFlagsOffset >= 0) {
        // Null flags are packed eight to a byte: bit 10 lies in the second flag byte, as 10 / 8 is
        // 1.
        const int b = m_header.nullFlagsOffset + f.nullBit / 8;
        fileio::writeAt(m_fd, rec.constData() + b, 1, at + b, m_path);
    }
    std::memcpy(recordData(row), rec.constData(), size_t(rec.size()));
    m_dirty = true;
}

void LocalTable::beforeAppend()
{
    requireWritable(QStringLiteral("APPEND BLANK"));
    if (m_mode == Mode::Exclusive)
        return;
    // Held past this function until afterAppend(), so the row number chosen for the new record
    // stays free while storeBlankRow() writes it.
    lockAppend();
    try {
        // Rows other handles appended since we read the file come first.
        loadAppendedByOthers();
    } catch (...) {
        // Without this release a failed read would keep other handles from appending.
        unlockAppend();
        throw;
    }
}

void LocalTable::afterAppend() noexcept
{
    unlockAppend();
}

void LocalTable::storeBlankRow()
{
    // beforeAppend() checked that the table is writable.
    QByteArray rec = dbf::blankRecord(m_header);
    // Record first, then the count: a crash in between leaves the old count
    // and loses nothing that was stored.
    QByteArray out = rec;
    // The new record starts where the old end mark stood and overwrites it, so a fresh mark is
    // written behind it in the same call. m_data gets the record without the mark.
    out.append('\x1A');
    fileio::writeAt(m_fd, out.constData(), out.size(), m_header.dataOffset(m_count), m_path);
    m_data.append(rec);
    ++m_count;
    try {
        writeHeaderCount();
    } catch (...) {
        // Takes the row back out of memory, so m_count again matches the count the header had
        // before the failure.
        m_data.chop(rec.size());
        --m_count;
        throw;
    }
}

void LocalTable::storeDeleted(int row, bool deleted)
{
    requireWritable(deleted ? QStringLiteral("DELETE") : QStringLiteral("RECALL"));
    AutoRecordLock lock(*this, row + 1);
    // The first byte of a record is its deletion mark, which storedDeleted() reads back. The row
    // keeps its place and data until storePack() removes it.
    const char mark = deleted ? '*' : ' ';
    fileio::writeAt(m_fd, &mark, 1, m_header.dataOffset(row), m_path);
    recordData(row)[0] = mark;
    m_dirty = true;
}

void LocalTable::storeZap()
{
    requireExclusive(QStringLiteral("ZAP"));
    // The zero count goes out before the file is cut: a stop in between leaves an empty table with
    // unused bytes behind it, not a count of records that are gone.
    m_header.recordCount = 0;
    const QByteArray hb = dbf::headerBytes(m_header, &m_headerBytes);
    fileio::writeAt(m_fd, hb.constData() + 1, 7, 1, m_path);
    std::memcpy(m_headerBytes.data() + 1, hb.constData() + 1, 7);
    fileio::writeAt(m_fd, "\x1A", 1, m_header.headerLength, m_path);
    // The extra byte keeps the end mark written just before.
    fileio::truncate(m_fd, m_header.headerLength + 1, m_path);
    if (m_memo.isOpen())
        m_memo.truncate();
    m_data.clear();
    m_count = 0;
    m_dirty = true;
}

void LocalTable::storePack(const std::vector<int> &removedRows)
{
    requireExclusive(QStringLiteral("PACK"));
    if (removedRows.empty())
        return;
    const int n = recordCount();
    const int len = m_header.recordLength;
    // removedRows must be ascending and free of duplicates: the front is taken as the first gap,
    // and the loop moves through the list with a single index. Rows before it are neither copied
    // nor rewritten.
    const int first = removedRows.front();
    QByteArray kept;
    kept.reserve(qsizetype(n - first) * len);
    size_t ri = 0;
    // With 6 rows and {1, 3} removed, rows 2, 4 and 5 are collected and written back as rows 1, 2
    // and 3, and the new count is 4.
    for (int i = first; i < n; ++i) {
        if (ri < removedRows.size() && removedRows[ri] == i) {
            ++ri;
            continue;
        }
        kept.append(recordData(i), len);
    }
    // Rows move only towards the start, so a crash part-way leaves at most
    // a row twice, never one missing. The end mark goes after the new count:
    // written before it, it would land on a record still counted (a deleted
    // one would come back).
    fileio::writeAt(m_fd, kept.constData(), kept.size(), m_header.dataOffset(first), m_path);
    const int newCount = n - int(removedRows.size());
    m_header.recordCount = quint32(newCount);
    const QByteArray hb = dbf::headerBytes(m_header, &m_headerBytes);
    fileio::writeAt(m_fd, hb.constData() + 1, 7, 1, m_path);
    std::memcpy(m_headerBytes.data() + 1, hb.constData() + 1, 7);
    fileio::writeAt(m_fd, "\x1A", 1, m_header.dataOffset(newCount), m_path);
    fileio::truncate(m_fd, m_header.dataOffset(newCount) + 1, m_path);
    // Mirrors the file: the untouched rows before the first gap, then the kept ones.
    m_data.truncate(qsizetype(first) * len);
    m_data.append(kept);
    m_count = newCount;
    m_dirty = true;
}

namespace {
// A file opened (made when missing) to have its contents replaced.
class ReplacedFile {
public:
    ReplacedFile(const QString &path, const QString &stmt)
        : m_path(path)
    {
        // Opening does not empty the file, so a refused lockAsTable() leaves the old contents in
        // place.
        m_fd = openFile(path, true, true);
        if (m_fd < 0)
            throw EngineError(ErrFileAccess, QStringLiteral("파일 %1 을(를) 만들 수 없습니다: %2").arg(path, QString::fromLocal8Bit(strerror(errno))), stmt);
    }
    // Also releases the lock of lockAsTable(). It does not run when the constructor threw, so m_fd
    // is valid here.
    ~ReplacedFile() { ::close(m_fd); }
    // A copy would close the same descriptor a second time.
    ReplacedFile(const ReplacedFile &) = delete;
    ReplacedFile &operator=(const ReplacedFile &) = delete;
    // For a table: the open byte's write lock, held until the end, so no
    // handle opens the table while it is rewritten (an earlier
    // requireNotInUse() cannot promise that).
    void lockAsTable(const QString &stmt)
    {
        if (!fileio::tryLock(m_fd, fileio::LockKind::Write, kOpenByte, 1, m_path))
            throw EngineError(ErrFileInUse, QStringLiteral("파일 %1 을(를) 다른 곳에서 사용 중이라 바꿀 수 없습니다").arg(m_path), stmt);
    }
    // Replaces the contents in one write and syncs them.
    void write(const QByteArray &bytes)
    {
        // Emptied first, or the tail of a longer old file would remain behind shorter new
        // contents.
        fileio::truncate(m_fd, 0, m_path);
        fileio::writeAt(m_fd, bytes.constData(), bytes.size(), 0, m_path);
        fileio::sync(m_fd, m_path);
    }

private:
    QString m_path;
    int m_fd = -1;
};

void writeWholeFile(const QString &path, const QByteArray &bytes, const QString &stmt)
{
    ReplacedFile(path, stmt).write(bytes);
}
} // namespace

QString LocalTable::create(const QString &path, const FieldList &fields)
{
    const QString p = tablePath(path);
    const QString stmt = QStringLiteral("CREATE TABLE %1").arg(p);
    // Built before any file is opened, so a field list that makeHeader() rejects leaves an
    // existing table alone.
    dbf::Header h = dbf::makeHeader(fields);
    requireNotInUse(p, stmt);
    const int fd = openFile(p, true, true);
    if (fd < 0)
        throw EngineError(ErrFileAccess, QStringLiteral("테이블 %1 을(를) 만들 수 없습니다: %2").arg(p, QString::fromLocal8Bit(strerror(errno))), stmt);
    // Closes the descriptor on every exit, and with it drops the lock taken next.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Held until the function returns, so no handle can open the table before its memo file exists
    // too.
    if (!fileio::tryLock(fd, fileio::LockKind::Write, kOpenByte, 1, p))
        throw EngineError(ErrFileInUse, QStringLiteral("파일 %1 을(를) 다른 곳에서 사용 중이라 바꿀 수 없습니다").arg(p), stmt);
    QByteArray out = dbf::headerBytes(h);
    // A table without records is the header followed directly by the end mark.
    out.append('\x1A');
    fileio::truncate(fd, 0, p);
    fileio::writeAt(fd, out.constData(), out.size(), 0, p);
    if (h.memo != dbf::MemoKind::None) {
        dbf::MemoFile memo;
        memo.create(dbf::memoPathFor(p, h.memo), h.memo);
        memo.sync();
    }
    fileio::sync(fd, p);
    return p;
}

QString LocalTable::copyTo(const QString &newPath) const
{
    if (m_fd < 0)
        throw EngineError(ErrAliasNotFound, QStringLiteral("열린 테이블이 없습니다"), QStringLiteral("COPY TO %1").arg(newPath));
    const QString p = tablePath(newPath);
    const QString stmt = QStringLiteral("COPY TO %1 (%2)").arg(p, m_path);
    // Compared as absolute paths, so a relative and a full spelling of the same file are
    // recognised.
    if (QFileInfo(p).absoluteFilePath() == QFileInfo(m_path).absoluteFilePath())
        throw EngineError(ErrFileInUse, QStringLiteral("테이블을 자기 자신에게 복사할 수 없습니다 (%1)").arg(p), stmt);
    requireNotInUse(p, stmt);

    dbf::Header h = m_header;
    QByteArray hb = m_headerBytes;
    // The copy is a free table: no index, no database container backlink.
    hb[28] = char(quint8(hb[28]) & 0x02);
    h.tableFlags = quint8(hb[28]);
    if (h.hasBacklink()) {
        // The backlink is the last part of the header. It is zeroed and not removed, so
        // headerLength and the record offsets stay the same.
        const int backlink = h.headerLength - dbf::kBacklinkSize;
        std::memset(hb.data() + backlink, 0, dbf::kBacklinkSize);
    }
    const std::vector<int> rowsToCopy = visibleRows();
    // Must be set before headerBytes() below, since filtered-out rows make it smaller than the
    // source's count.
    h.recordCount = quint32(rowsToCopy.size());

    ReplacedFile target(p, stmt);
    target.lockAsTable(stmt);
    dbf::MemoFile memo;
    // Takes over the source memo file's block size when that file is open.
    if (h.memo != dbf::MemoKind::None)
        memo.create(dbf::memoPathFor(p, h.memo), h.memo, m_memo.isOpen() ? m_memo.blockSize() : dbf::kOurFptBlockSize);
    QByteArray out = dbf::headerBytes(h, &hb);
    out.reserve(out.size() + qsizetype(rowsToCopy.size()) * h.recordLength + 1);
    for (int row : rowsToCopy) {
        QByteArray rec(recordData(row), h.recordLength);
        for (const dbf::FieldLayout &f : h.fields) {
            if (f.def.type != 'M')
                continue;
            // A memo pointer is a block number in the source's own memo file and means nothing in
            // the new one. Each text is therefore read and appended to the new file, and the
            // pointer replaced; block 0 means no text and is carried over as an empty one.
            const quint32 block = dbf::memoPointer(h, f, rec.constData());
            const QByteArray text = block ? m_memo.read(block) : QByteArray();
            dbf::setMemoPointer(h, f, rec.data(), memo.append(text));
        }
        out.append(rec);
    }
    out.append('\x1A');
    target.write(out);
    if (memo.isOpen())
        memo.sync();
    return p;
}

namespace {
QByteArray readBytes(const QString &from, const QString &stmt)
{
    try {
        return fileio::readWhole(from);
    } catch (const EngineError &e) {
        // Keeps the number and message of the error but names the whole copy as the statement.
        throw EngineError(e.number(), e.message(), stmt);
    }
}
} // namespace

QString LocalTable::copyFile(const QString &from, const QString &to)
{
    const QString src = tablePath(from);
    const QString dst = tablePath(to);
    const QString stmt = QStringLiteral("COPY FILE %1 TO %2").arg(src, dst);
    if (!QFileInfo::exists(src))
        throw EngineError(ErrFileNotFound, QStringLiteral("테이블 %1 이(가) 없습니다").arg(src), stmt);
    // Copying a table onto itself counts as done here, whereas copyTo() throws. Going on would
    // truncate the only copy.
    if (QFileInfo(src).absoluteFilePath() == QFileInfo(dst).absoluteFilePath())
        return dst;
    requireNotInUse(dst, stmt);
    // Every source file is read before the target is touched, so a memo
    // file that cannot be read leaves the target as it was.
    const QByteArray table = readBytes(src, stmt);
    std::vector<std::pair<dbf::MemoKind, QByteArray>> memos;
    // Memo files are found by name for both kinds, without reading the table's header.
    for (dbf::MemoKind kind : {dbf::MemoKind::Fpt, dbf::MemoKind::Dbt}) {
        const QString srcMemo = dbf::memoPathFor(src, kind);
        if (QFileInfo::exists(srcMemo))
            memos.emplace_back(kind, readBytes(srcMemo, stmt));
    }
    ReplacedFile target(dst, stmt);
    target.lockAsTable(stmt);
    target.write(table);
    // A kind the source lacks is removed at the target, so the new table cannot be paired with
    // memo texts of the replaced one.
    for (dbf::MemoKind kind : {dbf::MemoKind::Fpt, dbf::MemoKind::Dbt}) {
        const QString dstMemo = dbf::memoPathFor(dst, kind);
        const auto m = std::find_if(memos.begin(), memos.end(), [&](const auto &x) { return x.first == kind; });
        if (m != memos.end())
            writeWholeFile(dstMemo, m->second, stmt);
        else if (QFileInfo::exists(dstMemo))
            QFile::remove(dstMemo);
    }
    return dst;
}

int LocalTable::appendFrom(const QString &otherPath)
{
    // Opened read-only and shared, with this table's strictness for text. It fails while the other
    // table is held exclusively, which includes appending an exclusively open table to itself.
    LocalTable other(otherPath, Mode::Shared, Options{true, m_opt.strictText});
    return appendFrom(static_cast<const Cursor &>(other));
}

int LocalTable::appendFrom(const Cursor &other)
{
    requireWritable(QStringLiteral("APPEND FROM"));
    // For each field here, the index of the field with the same name in the source, or -1 when
    // there is none, which keeps the blank bytes.
    QVector<int> map(fieldCount(), -1);
    for (int i = 0; i < fieldCount(); ++i)
        map[i] = other.fieldIndex(fields()[i].name);
    const std::vector<int> src = other.visibleRows();
    if (src.empty())
        return 0;

    // Records first (a value that does not fit or does not read stops the
    // append before anything is written); memo texts go to the memo file
    // below, under the append lock.
    const QByteArray blank = dbf::blankRecord(m_header);
    // Within a row the values follow the order of memoFields, because both are filled in ascending
    // field order and skip unmapped fields. That is what lets memos[r][k] belong to memoFields[k]
    // below.
    std::vector<QVector<Value>> memos; // per row, the memo fields' values
    QVector<int> memoFields;
    for (int i = 0; i < fieldCount(); ++i)
        if (m_header.fields[i].def.type == 'M' && map[i] >= 0)
            memoFields << i;
    // A field of another table of the same code page, type, width and
    // decimals keeps its bytes (read and checked all the same, never
    // re-encoded), as copies of a table do.
    const auto *table = dynamic_cast<const LocalTable *>(&other);
    QVector<const dbf::FieldLayout *> same(fieldCount(), nullptr);
    // Tables with null flags are left out because copying a field's bytes would not carry its null
    // bit, which lies elsewhere in the record.
    if (table && table->m_header.codePage == m_header.codePage && table->m_header.nullFlagsOffset < 0
        && m_header.nullFlagsOffset < 0)
        for (int i = 0; i < fieldCount(); ++i) {
            if (map[i] < 0)
                continue;
            const dbf::FieldLayout &from = table->m_header.fields[map[i]], &to = m_header.fields[i];
            // A C field of width 10 copied to one of width 10 keeps its bytes; to one of width 12
            // it goes through convertFor() and is encoded anew. Memo fields never qualify, as
            // their bytes are pointers into the source's memo file.
            if (from.def.type == to.def.type && from.length == to.length && from.def.decimals == to.def.decimals
                && QByteArrayView("CNDL").contains(to.def.type))
                same[i] = &from;
        }
    QByteArray out;
    out.reserve(qsizetype(src.size()) * m_header.recordLength + 1);
    for (int r : src) {
        QByteArray rec = blank;
        QVector<Value> rowMemos;
        for (int i = 0; i < fieldCount(); ++i) {
            if (map[i] < 0)
                continue;
            if (const dbf::FieldLayout *from = same[i]) {
                other.valueAt(r, map[i]); // a damaged field stops the append here too
                std::memcpy(rec.data() + m_header.fields[i].offset, table->recordData(r) + from->offset, size_t(from->length));
                continue;
            }
            const Value v = convertFor(fields()[i], other.valueAt(r, map[i]));
            if (m_header.fields[i].def.type == 'M')
                rowMemos << v;
            else
                dbf::encodeField(m_header, m_header.fields[i], rec.data(), v, nullptr);
        }
        if (!memoFields.isEmpty())
            memos.push_back(std::move(rowMemos));
        out.append(rec);
    }

    lockAppend();
    struct Unlock {
        LocalTable *t;
        ~Unlock() { t->unlockAppend(); }
    } unlock{this};
    // Must come before the start row is taken: rows others appended move the end of the table, and
    // the new records would overwrite them. In exclusive mode nobody else can have added any.
    if (m_mode == Mode::Shared)
        loadAppendedByOthers();
    // Fills the memo pointers into the prepared records; row r begins at r * recordLength in the
    // buffer.
    for (size_t r = 0; r < memos.size(); ++r)
        for (int k = 0; k < memoFields.size(); ++k)
            dbf::encodeField(m_header, m_header.fields[memoFields[k]], out.data() + qsizetype(r) * m_header.recordLength,
                             memos[r][k], &m_memo);
    const int start = m_count;
    const int added = int(src.size());
    out.append('\x1A');
    // All records and the end mark go out in one call, and the header count follows last, so an
    // interruption before it leaves the old count valid.
    fileio::writeAt(m_fd, out.constData(), out.size(), m_header.dataOffset(start), m_path);
    // The end mark belongs to the file only; left in m_data it would shift every row added later
    // by one byte.
    out.chop(1);
    m_data.append(out);
    m_count += added;
    rowsAdded();
    writeHeaderCount();
    return added;
}

} // namespace eng
