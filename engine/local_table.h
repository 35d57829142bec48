#pragma once
// LocalTable: a dBase table file as a Cursor. The records are kept as the
// bytes read from the file and a field is decoded when it is read, so a
// table needs little more memory than its file. Every change is written to the
// file with write(2) before the call returns (it survives a crash of the
// station); fsync at close and at flush(). Opening is shared or exclusive
// with open-file-description locks: an exclusive open fails while any other
// handle, of this process or another, has the table open, and closing one
// handle never frees the lock of another. In shared mode every write takes
// the record lock (or, for appends and memo writes, the append lock) for its
// duration, retried lockRetries() times before ErrRecordLocked; explicit
// record locks can be held on several records at once.
#include "engine/cursor.h"
#include "engine/dbf_format.h"

#include <QString>
#include <set>

namespace eng {

struct LocalTableOptions {
    bool readOnly = false;
    // Invalid CP949 bytes in a text field: refuse to read the field with a
    // clear message naming record, field and bytes (true), or keep U+FFFD in
    // the value (false).
    bool strictText = true;
};

class LocalTable : public Cursor {
public:
    enum class Mode { Shared, Exclusive };
    using Options = LocalTableOptions;

    LocalTable();
    // Opens path (see open()).
    explicit LocalTable(const QString &path, Mode mode = Mode::Shared, Options opt = Options());
    ~LocalTable() override;

    // Opens a table file. A name without extension gets ".dbf"; an existing
    // file whose name differs only in case is found. Throws ErrFileNotFound,
    // ErrFileInUse (exclusive refused / exclusively held elsewhere),
    // ErrNotATable or ErrMemoFile (damaged files). The cursor's name is the
    // file's base name; the pointer stands on the first visible row. Field
    // values are checked when read (damage there is ErrNotATable or
    // ErrMemoFile from the read).
    void open(const QString &path, Mode mode = Mode::Shared, Options opt = Options());
    void close();
    bool isOpen() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }
    Mode mode() const { return m_mode; }
    bool isExclusive() const { return m_mode == Mode::Exclusive; }
    const dbf::Header &header() const { return m_header; }

    // Creates (replaces) a table of the fields as a 0x30 table with code
    // page 0x79 and, when a memo field exists, an .FPT. Returns the path
    // used (".dbf" added when the name had no extension). Refuses with
    // ErrFileInUse to replace a table another handle has open.
    static QString create(const QString &path, const FieldList &fields);

    // The path a table name stands for: ".dbf" added without extension,
    // an existing file matched without regard to case.
    static QString tablePath(const QString &path);

    // fsync of the table and memo file.
    void flush();
    // Re-reads the file (other tools may have written it). Filter and order
    // stay; the pointer stands on the first visible row.
    void requery() override;

    // Record locks (shared mode). lockRecord retries lockRetries() times and
    // throws ErrRecordLocked when the lock is not granted; tryLockRecord
    // tries once. In exclusive mode they always succeed.
    void lockRecord(int recno);
    bool tryLockRecord(int recno);
    void unlockRecord(int recno);
    void unlockAll();
    bool isRecordLocked(int recno) const { return m_locks.count(recno) > 0; }

    // Copies the structure and the visible rows in the current order to a
    // new table (memo file along); unchanged field bytes are copied as they
    // are. Returns the path used.
    QString copyTo(const QString &newPath) const;
    // Copies a table file as it is, byte for byte, with its memo file, over
    // to (replacing it; a stale memo file of the target goes). Refuses with
    // ErrFileInUse when a handle has the target open, ErrFileNotFound when
    // from is missing. Returns the path used for the target.
    static QString copyFile(const QString &from, const QString &to);

    // Appends every visible row of another table (or cursor), field by
    // field by name; fields missing on either side are left blank. Returns
    // the number of rows appended. Written in one go.
    int appendFrom(const QString &otherPath);
    int appendFrom(const Cursor &other);

    // The engine's lock retry setting (1000 by default) and the pause
    // between tries (1 ms by default; tests set 0).
    static void setLockRetries(int count, int pauseMicroseconds = 1000);
    static int lockRetries();

protected:
    // The records stay as their bytes; a field is decoded when it is read
    // (a damaged value, or text that is not CP949 in strict mode, is
    // reported then, naming record and field).
    int storedCount() const override { return m_count; }
    Value storedValue(int row, int field) const override;
    bool storedDeleted(int row) const override { return recordData(row)[0] == '*'; }
    void storeValue(int row, int field, const Value &v) override;
    void storeDeleted(int row, bool deleted) override;
    void storeBlankRow() override;
    void storeZap() override;
    void storePack(const std::vector<int> &removedRows) override;
    void beforeAppend() override;
    void afterAppend() noexcept override;

private:
    void load();
    // Reads the records other handles appended since this one read the file.
    void loadAppendedByOthers();
    void requireWritable(const QString &op) const;
    void requireExclusive(const QString &op) const;
    void lockAppend();
    void unlockAppend() noexcept;
    bool tryLockWithRetries(qint64 byte);
    void writeHeaderCount();
    int fileRecordCount() const;
    char *recordData(int row) { return m_data.data() + qint64(row) * m_header.recordLength; }
    const char *recordData(int row) const { return m_data.constData() + qint64(row) * m_header.recordLength; }
    QString statement(const QString &op) const;

    int m_fd = -1;
    QString m_path;
    Mode m_mode = Mode::Shared;
    Options m_opt;
    dbf::Header m_header;
    QByteArray m_headerBytes;
    QByteArray m_data; // every record's bytes as in the file, in physical order
    int m_count = 0;   // records in m_data
    dbf::DecodeOptions m_decode;
    mutable dbf::MemoFile m_memo;
    std::set<int> m_locks;
    bool m_appendLocked = false;
    bool m_dirty = false;
};

} // namespace eng
