#pragma once
// The bytes of dBase tables and their memo files: header parsing with every
// size checked, field encoding and decoding, memo blocks. LocalTable and
// dbftool build on this; it never touches locks or the record set.
//
// Versions read: 0x03 (no memo), 0x83 (.DBT memo), 0xF5 (.FPT memo, 10-byte
// ASCII pointers), 0x30/0x31/0x32 (263-byte backlink after the terminator,
// 4-byte binary memo pointers, hidden _NullFlags). Our own tables are 0x30
// with code page 0x79 (CP949).
#include "engine/field.h"
#include "engine/value.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace eng::dbf {

enum class MemoKind { None, Dbt, Fpt };

constexpr quint8 kCodePageCp949 = 0x79;
constexpr quint8 kCodePageCp949Alt = 0x4E;
constexpr int kBacklinkSize = 263;
constexpr int kFptHeaderSize = 512;
constexpr int kDbtBlockSize = 512;
constexpr int kOurFptBlockSize = 64;

struct FieldLayout {
    FieldDef def;
    QByteArray rawName; // the name bytes as stored (CP949, at most 10)
    int offset = 0;     // from the start of the record (the deleted mark is byte 0)
    int length = 0;
    quint8 flags = 0;   // 0x01 system, 0x02 nullable, 0x04 binary
    int nullBit = -1;   // bit in _NullFlags that says null, -1 when not nullable
};

struct Header {
    quint8 version = 0x30;
    quint32 recordCount = 0;
    quint16 headerLength = 0;
    quint16 recordLength = 0;
    quint8 tableFlags = 0;
    quint8 codePage = kCodePageCp949;
    QList<FieldLayout> fields; // the visible fields (without _NullFlags)
    int nullFlagsOffset = -1;  // record offset of _NullFlags, -1 when none
    int nullFlagsLength = 0;
    MemoKind memo = MemoKind::None;

    bool hasBacklink() const { return version == 0x30 || version == 0x31 || version == 0x32; }
    // Width of a memo pointer in a record: 4 binary bytes or 10 ASCII digits.
    int memoPointerWidth() const { return hasBacklink() ? 4 : 10; }
    FieldList fieldList() const;
    qint64 dataOffset(int row) const { return qint64(headerLength) + qint64(row) * recordLength; }
};

// Parses and checks the header bytes (at least the whole header). fileSize
// is the size of the table file; what names the file in messages. Throws
// EngineError(ErrNotATable) for anything damaged or unsupported.
Header parseHeader(const QByteArray &bytes, qint64 fileSize, const QString &what);

// Reads the header length field only (bytes 8-9), so a reader knows how many
// bytes parseHeader() needs. Throws ErrNotATable for fewer than 32 bytes.
int headerLengthOf(const QByteArray &first32, const QString &what);

// Reads and parses the header of an open table file as a table open does:
// the first 32 bytes, then the header length they name, then the file size
// once more (a station appending meanwhile writes its record before the
// count, so that size holds every record the count names). The header bytes
// go to *bytes when given.
Header readHeader(int fd, const QString &what, QByteArray *bytes = nullptr);

// Builds the header of a new 0x30 table for the fields. Checks names (at
// most 10 CP949 bytes, unique), types and widths; throws ErrSyntax or
// ErrDataType with a clear message.
Header makeHeader(const FieldList &fields);

// The header bytes of h with its record count (and update date) as now.
QByteArray headerBytes(const Header &h, const QByteArray *templateBytes = nullptr);

// Memo files: one per table, opened through its file descriptor.
class MemoFile {
public:
    MemoFile() = default;
    ~MemoFile();
    MemoFile(const MemoFile &) = delete;
    MemoFile &operator=(const MemoFile &) = delete;

    // Opens an existing memo file; throws ErrMemoFile when missing or damaged.
    void open(const QString &path, MemoKind kind, bool writable);
    // Creates (replaces) an empty memo file.
    void create(const QString &path, MemoKind kind, int blockSize = kOurFptBlockSize);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }
    MemoKind kind() const { return m_kind; }
    int blockSize() const { return m_blockSize; }

    // The bytes of the memo at block (0 = empty memo). Throws ErrMemoFile
    // for a pointer past the end or a length past the end of the file.
    QByteArray read(quint32 block) const;
    // Writes data as a new memo at the end; returns its block (0 for empty).
    quint32 append(const QByteArray &data);
    void sync();
    // Empties the memo file (keeps its header).
    void truncate();

private:
    int m_fd = -1;
    QString m_path;
    MemoKind m_kind = MemoKind::None;
    int m_blockSize = kOurFptBlockSize;
};

// The memo file of a table path: same folder and base name, extension .FPT or
// .DBT in the case of the table's extension; an existing file of any case
// wins.
QString memoPathFor(const QString &tablePath, MemoKind kind);

// Decoding options.
struct DecodeOptions {
    // Invalid CP949 bytes in a text: throw (true) or keep U+FFFD (false,
    // for dump tools; *badText then tells).
    bool strictText = true;
    bool *badText = nullptr;
};

// Reads one field of a record (rec points at the deleted mark).
Value decodeField(const Header &h, const FieldLayout &f, const char *rec, const MemoFile *memo,
                  const DecodeOptions &opt, int recno, const QString &what);
// The memo block a record's memo field points at.
quint32 memoPointer(const Header &h, const FieldLayout &f, const char *rec);
void setMemoPointer(const Header &h, const FieldLayout &f, char *rec, quint32 block);

// Writes v (already coerced to the field) into the record. Memo fields
// write their text to the memo file first (memo required).
void encodeField(const Header &h, const FieldLayout &f, char *rec, const Value &v, MemoFile *memo);

// A blank record: deleted mark ' ', every field blank.
QByteArray blankRecord(const Header &h);

} // namespace eng::dbf
