/*
 * Translates between dBase-family table files and the engine's values: headers, fixed-width fields
 * and memo blocks. Reading starts at readHeader(), where parseHeader() refuses sizes that
 * contradict each other; decodeField() then uses the resulting offsets on a record's bytes. For
 * writing, makeHeader() and headerBytes() produce a new table's header, blankRecord() an empty
 * row, and encodeField() puts a value into a record. A memo field holds just a block number in the
 * record, while its text goes through a MemoFile that has to be open. Header::hasBacklink()
 * decides whether that number is binary or digits.
 */
#include "engine/dbf_format.h"

#include "engine/clock.h"
#include "engine/cp949.h"
#include "engine/error.h"
#include "engine/fileio.h"
#include "engine/numbers.h"
#include "engine/paths.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QtEndian>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng::dbf {

namespace {

// Does not return, and the checks below count on that: the code after a failed check would go on
// to use the very value that was refused.
[[noreturn]] void damaged(const QString &what, const QString &why)
{
    throw EngineError(ErrNotATable, QStringLiteral("테이블 파일이 손상되었습니다 (%1): %2").arg(what, why),
                      QStringLiteral("USE %1").arg(what));
}

// Uses an error code of its own, so a caller can tell a broken memo file from a broken table.
[[noreturn]] void memoDamaged(const QString &what, const QString &why)
{
    throw EngineError(ErrMemoFile, QStringLiteral("메모 파일 오류 (%1): %2").arg(what, why),
                      QStringLiteral("USE %1").arg(what));
}

quint16 le16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 le32(const char *p) { return qFromLittleEndian<quint32>(p); }
quint32 be32(const char *p) { return qFromBigEndian<quint32>(p); }

// Passing here admits the version byte and no more. parseHeader() still refuses combinations such
// as 0x03 with a memo field.
bool supportedVersion(quint8 v)
{
    return v == 0x03 || v == 0x83 || v == 0xF5 || v == 0x30 || v == 0x31 || v == 0x32;
}

// Text of a fixed field: ASCII directly, CP949 otherwise; NUL bytes count as
// blanks (some writers pad with them).
QString decodeText(QByteArray bytes, const DecodeOptions &opt, int recno, const QString &field,
                   const QString &what)
{
    // The bytes came by value, so blanks can be written over NULs here without touching the
    // caller's record.
    bool ascii = true;
    for (char &c : bytes) {
        if (c == '\0')
            c = ' ';
        else if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    bool ok = true;
    QString s = cp949::decode(bytes, &ok);
    // Bad bytes are reported in two ways: the badText flag is raised whenever the caller supplied
    // one, and strictText turns them into an error. Without strictText the text is returned as far
    // as it could be decoded.
    if (!ok) {
        if (opt.badText)
            *opt.badText = true;
        if (opt.strictText)
            damaged(what, QStringLiteral("레코드 %1 필드 %2 에 CP949 가 아닌 바이트가 있습니다 (%3)")
                              .arg(recno)
                              .arg(field, QString::fromLatin1(bytes.toHex(' '))));
    }
    return s;
}

// A number as dBase writes it: optional sign, digits, optional decimals
// (and an exponent, which other writers use). The whole range must read.
bool parseNumber(const char *b, const char *e, double &v)
{
    // std::from_chars() below does not accept a leading plus, so it is dropped first.
    if (b < e && *b == '+')
        ++b;
    // Digits with at most 15 significant ones and a point: one exact
    // integer divided by an exact power of ten is the correctly rounded
    // value, as a full conversion would give it.
    static const double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char *q = b;
    const bool negative = q < e && *q == '-';
    if (negative)
        ++q;
    qint64 mantissa = 0;
    // decimals stays at -1 until a point is seen, which lets "12." (0 decimals) differ from "12"
    // while scanning. A second point stops the loop before the end, and the number is then
    // refused: in "1.2.3" the full conversion also stops short.
    int digits = 0, decimals = -1;
    for (; q < e; ++q) {
        if (*q >= '0' && *q <= '9') {
            mantissa = mantissa * 10 + (*q - '0');
            ++digits;
            if (decimals >= 0)
                ++decimals;
        } else if (*q == '.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    // Up to 15 digits keep the mantissa below 2^53, where a double holds integers exactly.
    // "-12.50" gives mantissa 1250 and decimals 2, so 1250 / 100 = 12.5, then the sign. Leading
    // zeros count as digits, which at worst sends a number to the slower path.
    if (q == e && digits > 0 && digits <= 15) {
        const double m = double(mantissa);
        v = decimals > 0 ? m / kPow10[decimals] : m;
        if (negative)
            v = -v;
        return true;
    }
    // Takes longer numbers and exponents. Comparing the end pointer refuses trailing rubbish:
    // "12x" converts to 12 but stops before the x.
    const auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e;
}

// The field lengths in bytes that a type letter allows, and whether the letter needs one of the
// newer formats.
struct TypeRule {
    int minLen, maxLen;
    bool v3xOnly;
};

// Expects the letter in upper case, as both callers prepare it, and returns false for an unknown
// one. A memo field is 4 bytes of binary block number in the newer formats and 10 digits in the
// older ones. v3xOnly is merely reported; parseHeader() enforces it.
bool typeRule(char t, bool v3x, TypeRule &r)
{
    switch (t) {
    case 'C': r = {1, 255, false}; return true;
    case 'N': case 'F': r = {1, 32, false}; return true;
    case 'D': r = {8, 8, false}; return true;
    case 'L': r = {1, 1, false}; return true;
    case 'M': r = v3x ? TypeRule{4, 4, false} : TypeRule{10, 10, false}; return true;
    case 'I': r = {4, 4, false}; return true;
    case 'Y': case 'T': case 'B': r = {8, 8, true}; return true;
    default: return false;
    }
}

} // namespace

// Builds a new list at each call, in record order. The null-flag bytes do not appear, because they
// are kept in nullFlagsOffset and not in fields.
FieldList Header::fieldList() const
{
    FieldList out;
    out.reserve(fields.size());
    for (const FieldLayout &f : fields)
        out.push_back(f.def);
    return out;
}

// Tells a caller holding the first 32 bytes how much to read for the whole header. The number is
// taken as it stands in the file; readHeader() clamps it and parseHeader() judges it.
int headerLengthOf(const QByteArray &first32, const QString &what)
{
    if (first32.size() < 32)
        damaged(what, QStringLiteral("헤더가 32 바이트보다 짧습니다"));
    return le16(first32.constData() + 8);
}

// Needs the complete header in bytes and the size of the whole file. The order of the checks
// matters: the early ones guarantee that the later reads through p stay inside bytes, and the last
// ones compare the field list with the record length and the file size. It throws at the first
// contradiction, so a returned Header has passed them all.
Header parseHeader(const QByteArray &bytes, qint64 fileSize, const QString &what)
{
    if (bytes.size() < 32 || fileSize < 32)
        damaged(what, QStringLiteral("헤더가 32 바이트보다 짧습니다"));
    const char *p = bytes.constData();
    Header h;
    h.version = quint8(p[0]);
    if (!supportedVersion(h.version))
        damaged(what, QStringLiteral("지원하지 않는 형식 0x%1").arg(h.version, 2, 16, QLatin1Char('0')));
    h.recordCount = le32(p + 4);
    h.headerLength = le16(p + 8);
    h.recordLength = le16(p + 10);
    h.tableFlags = quint8(p[28]);
    h.codePage = quint8(p[29]);
    const bool v3x = h.hasBacklink();
    // 32 fixed bytes and the 0x0D that ends the field list are the least a header can have.
    if (h.headerLength < 33)
        damaged(what, QStringLiteral("헤더 길이 %1 이(가) 너무 짧습니다").arg(h.headerLength));
    if (h.headerLength > fileSize)
        damaged(what, QStringLiteral("헤더 길이 %1 이(가) 파일 크기 %2 보다 큽니다").arg(h.headerLength).arg(fileSize));
    // From here on a position below headerLength is also inside bytes, which the loop's reads of
    // p[pos] depend on.
    if (bytes.size() < h.headerLength)
        damaged(what, QStringLiteral("헤더를 다 읽을 수 없습니다"));
    if (h.recordLength < 1)
        damaged(what, QStringLiteral("레코드 길이가 0 입니다"));

    int pos = 32;
    // Byte 0 of a record is its delete mark, so the first field starts at 1. A C field of 10 and
    // an N field of 5 get offsets 1 and 11 and make a record of 16 bytes.
    int offset = 1;
    int nullBits = 0;
    bool hasMemo = false;
    for (;;) {
        if (pos >= h.headerLength)
            damaged(what, QStringLiteral("필드 목록의 끝 표시(0x0D)가 없습니다"));
        if (p[pos] == 0x0D)
            break;
        // The first test covered one byte; the whole 32-byte descriptor has to fit before its
        // parts are read.
        if (pos + 32 > h.headerLength)
            damaged(what, QStringLiteral("필드 목록의 끝 표시(0x0D)가 없습니다"));
        const char *d = p + pos;
        FieldLayout f;
        int nameLen = 0;
        // Names fill 11 bytes and end at the first NUL. A name without one is cut to 10 bytes.
        while (nameLen < 11 && d[nameLen] != '\0')
            ++nameLen;
        f.rawName = QByteArray(d, std::min(nameLen, 10));
        f.length = quint8(d[16]);
        // Older formats do not get their flag byte read, so their fields cannot become nullable.
        f.flags = v3x ? quint8(d[18]) : 0;
        const char type = char(std::toupper(static_cast<unsigned char>(d[11])));
        f.offset = offset;
        if (f.length < 1)
            damaged(what, QStringLiteral("필드 %1 의 길이가 0 입니다").arg(pos / 32));
        // Offsets come from adding up the lengths; the offset stored in the descriptor is not
        // consulted. Comparing the sum with recordLength after the loop catches a wrong length.
        offset += f.length;
        pos += 32;
        // The field's length is already in offset, so ordinary fields behind it still land in the
        // right place.
        if (v3x && type == '0') {
            // The hidden _NullFlags field: skipped from the field list.
            if (h.nullFlagsOffset >= 0)
                damaged(what, QStringLiteral("_NullFlags 필드가 둘입니다"));
            h.nullFlagsOffset = f.offset;
            h.nullFlagsLength = f.length;
            continue;
        }
        bool nameOk = true;
        f.def.name = cp949::decode(f.rawName, &nameOk).trimmed();
        if (!nameOk || f.def.name.isEmpty())
            damaged(what, QStringLiteral("필드 %1 의 이름이 잘못되었습니다 (%2)")
                              .arg(h.fields.size() + 1)
                              .arg(QString::fromLatin1(f.rawName.toHex(' '))));
        TypeRule rule;
        if (!typeRule(type, v3x, rule) || (rule.v3xOnly && !v3x))
            damaged(what, QStringLiteral("필드 %1 의 형식 '%2' 은(는) 지원하지 않습니다")
                              .arg(f.def.name, QString(QChar::fromLatin1(type >= 0x20 && type < 0x7F ? type : '?'))));
        if (f.length < rule.minLen || f.length > rule.maxLen)
            damaged(what, QStringLiteral("필드 %1 (%2) 의 길이 %3 이(가) 잘못되었습니다")
                              .arg(f.def.name, QString(QChar::fromLatin1(type))).arg(f.length));
        f.def.type = type;
        f.def.width = f.length;
        // Byte 17 means decimals for these three types alone; for the others it is ignored and set
        // to 0.
        f.def.decimals = (type == 'N' || type == 'F' || type == 'B') ? quint8(d[17]) : 0;
        if ((type == 'N' || type == 'F') && f.def.decimals > 0 && f.def.decimals >= f.length)
            damaged(what, QStringLiteral("필드 %1 의 소수 자리 %2 이(가) 폭 %3 에 맞지 않습니다")
                              .arg(f.def.name).arg(f.def.decimals).arg(f.length));
        if (type == 'M')
            hasMemo = true;
        if (f.flags & 0x02) {
            f.def.nullable = true;
            // Bits are numbered over the nullable fields, not over all fields: if only the second
            // and fifth field are nullable, they get bits 0 and 1.
            f.nullBit = nullBits++;
        }
        // f is not in the list yet, so this compares it with the earlier fields. Two fields of one
        // name would make lookups by name ambiguous.
        if (findField(h.fieldList(), f.def.name) >= 0)
            damaged(what, QStringLiteral("필드 이름 %1 이(가) 두 번 있습니다").arg(f.def.name));
        h.fields.push_back(f);
    }
    const int terminator = pos;
    if (v3x && h.headerLength < terminator + 1 + kBacklinkSize)
        damaged(what, QStringLiteral("헤더 길이 %1 에 백링크(263 바이트)가 들어가지 않습니다").arg(h.headerLength));
    // offset now includes the delete mark, the fields and the null flags. A mismatch means that
    // every later record would be read shifted.
    if (offset != h.recordLength)
        damaged(what, QStringLiteral("레코드 길이 %1 이(가) 필드 폭의 합 %2 와(과) 다릅니다").arg(h.recordLength).arg(offset));
    // Nine nullable fields need two flag bytes; with fewer, nullBitSet() would look into bytes
    // that belong to something else.
    if (nullBits > 0 && (h.nullFlagsOffset < 0 || h.nullFlagsLength * 8 < nullBits))
        damaged(what, QStringLiteral("NULL 가능 필드에 맞는 _NullFlags 가 없습니다"));
    // Rows are counted in int elsewhere, so this has to come before the cast in the next step.
    if (h.recordCount > quint32(std::numeric_limits<int>::max()))
        damaged(what, QStringLiteral("레코드 수 %1 이(가) 너무 큽니다").arg(h.recordCount));
    // A file shorter than its record count is refused. Extra bytes at the end are accepted.
    const qint64 need = h.dataOffset(int(h.recordCount));
    if (need > fileSize)
        damaged(what, QStringLiteral("레코드 수 %1 에 필요한 %2 바이트보다 파일(%3 바이트)이 짧습니다")
                          .arg(h.recordCount).arg(need).arg(fileSize));
    // The version byte names the kind of memo file, and it is looked at only when there is a memo
    // field. A 0x83 table without one therefore keeps the default kind.
    if (hasMemo) {
        if (h.version == 0x83)
            h.memo = MemoKind::Dbt;
        else if (h.version == 0xF5 || v3x)
            h.memo = MemoKind::Fpt;
        else
            damaged(what, QStringLiteral("형식 0x03 에 메모 필드가 있습니다"));
    }
    return h;
}

// Reads in two steps, because the header's length is in its first 32 bytes. When bytes is given,
// it receives the raw header, which can later serve headerBytes() as template.
Header readHeader(int fd, const QString &what, QByteArray *bytes)
{
    const qint64 size = fileio::size(fd);
    if (size < 32)
        damaged(what, QStringLiteral("헤더가 32 바이트보다 짧습니다"));
    QByteArray first(32, Qt::Uninitialized);
    fileio::readAt(fd, first.data(), 32, 0, what);
    const int hlen = headerLengthOf(first, what);
    // The clamp keeps the read inside the file even if the stored length is nonsense;
    // parseHeader() then sees the real length and reports it.
    QByteArray hdr(std::clamp<qint64>(hlen, 32, size), Qt::Uninitialized);
    fileio::readAt(fd, hdr.data(), hdr.size(), 0, what);
    // The size is asked for again: another station may have appended rows since the first call,
    // and the header just read may already count them.
    Header h = parseHeader(hdr, fileio::size(fd), what);
    if (bytes)
        *bytes = std::move(hdr);
    return h;
}

// Plans a new table in the 0x30 format without writing anything. It checks names, types and
// widths, lays the fields out one after another and throws on the first it cannot accept. The
// definitions in the result may differ from those passed in: names in upper case, fixed widths
// filled in.
Header makeHeader(const FieldList &fields)
{
    Header h;
    h.version = 0x30;
    h.codePage = kCodePageCp949;
    if (fields.isEmpty())
        throw EngineError(ErrSyntax, QStringLiteral("필드가 없는 테이블은 만들 수 없습니다"), QStringLiteral("CREATE TABLE"));
    int offset = 1;
    int nullBits = 0;
    for (const FieldDef &def : fields) {
        FieldLayout f;
        f.def = def;
        f.def.type = char(std::toupper(static_cast<unsigned char>(def.type)));
        bool ok = true;
        f.rawName = cp949::encode(def.name.trimmed().toUpper(), &ok);
        // The limit is in bytes, and a Hangul syllable takes two in CP949, so a purely Korean name
        // can have five syllables.
        if (!ok || f.rawName.isEmpty() || f.rawName.size() > 10)
            throw EngineError(ErrSyntax,
                              QStringLiteral("필드 이름 %1 은(는) CP949 로 1~10 바이트여야 합니다").arg(def.name),
                              QStringLiteral("CREATE TABLE"));
        // Taken back from the stored bytes, so the name is the one a later parseHeader() will
        // find.
        f.def.name = cp949::decode(f.rawName);
        if (findField(h.fieldList(), f.def.name) >= 0)
            throw EngineError(ErrSyntax, QStringLiteral("필드 이름 %1 이(가) 두 번 있습니다").arg(def.name),
                              QStringLiteral("CREATE TABLE"));
        TypeRule rule;
        if (!typeRule(f.def.type, true, rule))
            throw EngineError(ErrDataType,
                              QStringLiteral("필드 %1 의 형식 '%2' 은(는) 지원하지 않습니다").arg(def.name, QString(QChar::fromLatin1(def.type))),
                              QStringLiteral("CREATE TABLE"));
        // The requested width counts for C, N and F. The other types have one possible length, and
        // def.width is ignored for them.
        switch (f.def.type) {
        case 'C': case 'N': case 'F':
            f.length = def.width;
            break;
        default:
            f.length = rule.minLen;
        }
        // Narrower than what parseHeader() accepts: new C fields end at 254 bytes and numbers at
        // 20, while existing files may have 255 and 32.
        if (f.length < rule.minLen || f.length > std::min(rule.maxLen, f.def.type == 'C' ? 254 : 20))
            throw EngineError(ErrDataType, QStringLiteral("필드 %1 의 폭 %2 이(가) 잘못되었습니다").arg(def.name).arg(def.width),
                              QStringLiteral("CREATE TABLE"));
        f.def.width = f.length;
        if (f.def.type == 'N' || f.def.type == 'F') {
            // Two places are kept for a digit and the point, so a width of 8 allows up to 6
            // decimals.
            if (def.decimals < 0 || (def.decimals > 0 && def.decimals > f.length - 2))
                throw EngineError(ErrDataType, QStringLiteral("필드 %1 의 소수 자리 %2 이(가) 잘못되었습니다").arg(def.name).arg(def.decimals),
                                  QStringLiteral("CREATE TABLE"));
        } else if (f.def.type != 'B') {
            f.def.decimals = 0;
        }
        f.offset = offset;
        offset += f.length;
        if (def.nullable) {
            f.flags |= 0x02;
            f.nullBit = nullBits++;
        }
        if (f.def.type == 'M')
            h.memo = MemoKind::Fpt;
        h.fields.push_back(f);
    }
    // The flag bytes follow the last field, one bit per nullable field, rounded up: 9 bits give (9
    // + 7) / 8 = 2 bytes.
    if (nullBits > 0) {
        h.nullFlagsOffset = offset;
        h.nullFlagsLength = (nullBits + 7) / 8;
        offset += h.nullFlagsLength;
    }
    // recordLength is a quint16, so the sum has to be limited before the cast below cuts it.
    if (offset > 65500)
        throw EngineError(ErrDataType, QStringLiteral("레코드가 너무 깁니다 (%1 바이트)").arg(offset), QStringLiteral("CREATE TABLE"));
    h.recordLength = quint16(offset);
    const int nDesc = int(h.fields.size()) + (h.nullFlagsOffset >= 0 ? 1 : 0);
    // The fixed part, one descriptor per field, the 0x0D and the backlink area. Three fields
    // without null flags give 32 + 96 + 1 + 263 = 392.
    h.headerLength = quint16(32 + 32 * nDesc + 1 + kBacklinkSize);
    h.tableFlags = h.memo != MemoKind::None ? 0x02 : 0x00;
    return h;
}

// Returns headerLength bytes ready to be written at the start of the file. With a long enough
// template the existing header is kept byte for byte, apart from the date and the record count;
// other changes in h do not reach the result. Otherwise the header is built from h.
QByteArray headerBytes(const Header &h, const QByteArray *templateBytes)
{
    QByteArray out;
    if (templateBytes && templateBytes->size() >= h.headerLength) {
        out = templateBytes->left(h.headerLength);
    } else {
        // Starting from zeros ends the short names with NUL and leaves the backlink area empty
        // without further work.
        out = QByteArray(h.headerLength, '\0');
        char *p = out.data();
        p[0] = char(h.version);
        qToLittleEndian<quint16>(h.headerLength, p + 8);
        qToLittleEndian<quint16>(h.recordLength, p + 10);
        p[28] = char(h.tableFlags);
        p[29] = char(h.codePage);
        int pos = 32;
        // Writes one descriptor at pos and moves on, so the calls must come in record order. At
        // most 10 name bytes are copied, which keeps the eleventh as the closing NUL.
        auto desc = [&](const QByteArray &name, char type, int offset, int len, int dec, quint8 flags) {
            char *d = p + pos;
            std::memcpy(d, name.constData(), size_t(std::min<qsizetype>(name.size(), 10)));
            d[11] = type;
            qToLittleEndian<quint32>(quint32(offset), d + 12);
            d[16] = char(len);
            d[17] = char(dec);
            d[18] = char(flags);
            pos += 32;
        };
        for (const FieldLayout &f : h.fields)
            desc(f.rawName, f.def.type, f.offset, f.length, f.def.decimals, f.flags);
        // Type '0' is the mark by which parseHeader() recognizes this field. It goes last,
        // matching the place makeHeader() gave it in the record.
        if (h.nullFlagsOffset >= 0)
            desc(QByteArrayLiteral("_NullFlags"), '0', h.nullFlagsOffset, h.nullFlagsLength, 0, 0x05);
        p[pos] = 0x0D;
    }
    char *p = out.data();
    const QDate today = Clock::instance().today();
    // Done for both paths, so each header written carries the day of the change. The year has two
    // digits: 2024 is stored as 24.
    p[1] = char(today.year() % 100);
    p[2] = char(today.month());
    p[3] = char(today.day());
    qToLittleEndian<quint32>(h.recordCount, p + 4);
    return out;
}

// ---------------------------------------------------------------- memo files

QString memoPathFor(const QString &tablePath, MemoKind kind)
{
    const QFileInfo fi(tablePath);
    const QString suffix = fi.suffix();
    // The memo's extension follows the letter case of the table's: ORDERS.DBF leads to ORDERS.FPT,
    // orders.dbf to orders.fpt.
    const bool upper = !suffix.isEmpty() && suffix == suffix.toUpper();
    QString ext = kind == MemoKind::Dbt ? QStringLiteral("dbt") : QStringLiteral("fpt");
    if (upper)
        ext = ext.toUpper();
    // Report layouts (.frx) and the other tables whose extension ends in x
    // keep their memo under the same extension ending in t (.frt).
    if (kind == MemoKind::Fpt && suffix.size() == 3 && suffix.compare(QLatin1String("dbf"), Qt::CaseInsensitive) != 0
        && suffix.endsWith(QLatin1Char('x'), Qt::CaseInsensitive))
        ext = suffix.left(2) + (suffix.at(2).isUpper() ? QLatin1Char('T') : QLatin1Char('t'));
    const QString name = fi.completeBaseName() + QLatin1Char('.') + ext;
    const QString dir = fi.absolutePath();
    // A file already there under another letter case wins, since on a case-sensitive file system
    // the table would otherwise seem to have lost its memos. If there is none, the constructed
    // name is returned, fit for create().
    const QString existing = findEntryNoCase(dir, name);
    return dir + QLatin1Char('/') + (existing.isEmpty() ? name : existing);
}

MemoFile::~MemoFile()
{
    close();
}

// Drops a file opened before, then learns the block size from the header. On failure it throws and
// the object stays closed.
void MemoFile::open(const QString &path, MemoKind kind, bool writable)
{
    close();
    m_path = path;
    m_kind = kind;
    m_fd = fileio::openRegular(path, writable ? O_RDWR : O_RDONLY);
    if (m_fd < 0)
        memoDamaged(path, QStringLiteral("메모 파일을 열 수 없습니다: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    const qint64 size = fileio::size(m_fd);
    if (size < (kind == MemoKind::Dbt ? 4 : 8)) {
        close();
        memoDamaged(path, QStringLiteral("메모 파일 헤더가 짧습니다"));
    }
    char hdr[8];
    fileio::readAt(m_fd, hdr, kind == MemoKind::Dbt ? 4 : 8, 0, path);
    if (kind == MemoKind::Dbt) {
        m_blockSize = kDbtBlockSize;
    } else {
        m_blockSize = qFromBigEndian<quint16>(hdr + 6);
        // read() and append() multiply and divide by the block size, so a zero in the header is
        // replaced.
        if (m_blockSize == 0)
            m_blockSize = kDbtBlockSize;
    }
}

// An existing file at path is emptied. blockSize counts for .fpt files alone and must be above
// zero, because truncate() divides by it.
void MemoFile::create(const QString &path, MemoKind kind, int blockSize)
{
    close();
    m_path = path;
    m_kind = kind;
    m_blockSize = kind == MemoKind::Dbt ? kDbtBlockSize : blockSize;
    m_fd = fileio::openRegular(path, O_RDWR | O_CREAT | O_TRUNC);
    if (m_fd < 0)
        throw EngineError(ErrFileAccess, QStringLiteral("메모 파일을 만들 수 없습니다 (%1): %2")
                                             .arg(path, QString::fromLocal8Bit(strerror(errno))),
                          QStringLiteral("CREATE %1").arg(path));
    truncate();
}

// Leaves a file with nothing but a header. Block numbers still held in records are meaningless
// afterwards, so the records must be emptied as well.
void MemoFile::truncate()
{
    QByteArray hdr(kFptHeaderSize, '\0');
    // The first block behind the header, rounded up: a 512-byte header with 64-byte blocks gives
    // 8. A .dbt counts its header as block 0, so its next free block is simply 1.
    const quint32 first = quint32((kFptHeaderSize + m_blockSize - 1) / m_blockSize);
    if (m_kind == MemoKind::Dbt) {
        qToLittleEndian<quint32>(1, hdr.data());
        hdr[16] = 0x03;
    } else {
        qToBigEndian<quint32>(first, hdr.data());
        qToBigEndian<quint16>(quint16(m_blockSize), hdr.data() + 6);
    }
    // Header first, then the blocks go: a station killed in between leaves
    // a memo file that still opens.
    fileio::writeAt(m_fd, hdr.constData(), hdr.size(), 0, m_path);
    fileio::truncate(m_fd, hdr.size(), m_path);
}

void MemoFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a second close() harmless, which open(), create() and the destructor depend on.
    m_fd = -1;
}

void MemoFile::sync()
{
    if (m_fd >= 0)
        fileio::sync(m_fd, m_path);
}

// Returns the stored bytes of the memo starting at block, without its head or end mark. Sizes
// found in the file are compared with the file's real size before they are used. Block 0 means no
// memo and is answered even when the file is closed.
QByteArray MemoFile::read(quint32 block) const
{
    if (block == 0)
        return {};
    if (m_fd < 0)
        memoDamaged(m_path, QStringLiteral("메모 파일이 열려 있지 않습니다"));
    const qint64 size = fileio::size(m_fd);
    // Widened before multiplying, as a 32-bit product would wrap in a large file. Positions inside
    // the header are refused along with those past the end.
    const qint64 at = qint64(block) * m_blockSize;
    if (at < (m_kind == MemoKind::Dbt ? kDbtBlockSize : kFptHeaderSize) || at >= size)
        memoDamaged(m_path, QStringLiteral("메모 위치 %1 이(가) 파일(%2 바이트) 밖입니다").arg(block).arg(size));
    if (m_kind == MemoKind::Fpt) {
        char bh[8];
        if (at + 8 > size)
            memoDamaged(m_path, QStringLiteral("메모 블록 %1 의 머리가 잘렸습니다").arg(block));
        fileio::readAt(m_fd, bh, 8, at, m_path);
        const quint32 len = be32(bh + 4);
        // Tested before the buffer is allocated, so a damaged length cannot ask for gigabytes.
        if (at + 8 + qint64(len) > size)
            memoDamaged(m_path, QStringLiteral("메모 블록 %1 의 길이 %2 이(가) 파일 끝을 넘습니다").arg(block).arg(len));
        QByteArray data(qsizetype(len), Qt::Uninitialized);
        fileio::readAt(m_fd, data.data(), len, at + 8, m_path);
        return data;
    }
    // .DBT: dBase IV blocks carry a length; dBase III ends the text with 0x1A.
    char bh[8];
    // A short text in the last block may leave fewer than 8 bytes, so the head is read only as far
    // as the file goes.
    const qint64 headLen = std::min<qint64>(8, size - at);
    fileio::readAt(m_fd, bh, headLen, at, m_path);
    if (headLen == 8 && quint8(bh[0]) == 0xFF && quint8(bh[1]) == 0xFF && bh[2] == 0x08 && bh[3] == 0x00) {
        const quint32 len = le32(bh + 4);
        // This length includes the 8 bytes of the head: a stored 13 means 5 bytes of text, and
        // anything below 8 is impossible.
        if (len < 8 || at + qint64(len) > size)
            memoDamaged(m_path, QStringLiteral("메모 블록 %1 의 길이 %2 이(가) 잘못되었습니다").arg(block).arg(len));
        QByteArray data(qsizetype(len - 8), Qt::Uninitialized);
        fileio::readAt(m_fd, data.data(), len - 8, at + 8, m_path);
        return data;
    }
    QByteArray data;
    qint64 pos = at;
    char buf[kDbtBlockSize];
    while (pos < size) {
        const qint64 n = std::min<qint64>(sizeof buf, size - pos);
        fileio::readAt(m_fd, buf, n, pos, m_path);
        // The text may run over several blocks, so reading goes on until the mark turns up.
        // Reaching the end of the file without it is an error, not a shorter text.
        const void *end = std::memchr(buf, 0x1A, size_t(n));
        if (end) {
            data.append(buf, qsizetype(static_cast<const char *>(end) - buf));
            return data;
        }
        data.append(buf, qsizetype(n));
        pos += n;
    }
    memoDamaged(m_path, QStringLiteral("메모 블록 %1 의 끝 표시가 없습니다").arg(block));
}

// Stores data in new blocks and returns the number of the first, which the caller puts into the
// record. Blocks of an older memo are not reused. The place is chosen from the file size and
// written afterwards, so appends by several handles have to be serialized by the caller.
quint32 MemoFile::append(const QByteArray &data)
{
    if (data.isEmpty())
        return 0;
    if (m_fd < 0)
        memoDamaged(m_path, QStringLiteral("메모 파일이 열려 있지 않습니다"));
    // New memos go at the end of the file as it is now (another handle may
    // have appended meanwhile); the header's next-free field is written for
    // other readers but never trusted, so a damaged one cannot make us
    // overwrite a memo or write far past the end.
    char hdr[4];
    const qint64 size = fileio::size(m_fd);
    // Rounded up to a whole block: at 1000 bytes with 64-byte blocks the next memo starts at block
    // 16, byte 1024. minBlock keeps it clear of the header in a very short file.
    const quint32 byEnd = quint32((size + m_blockSize - 1) / m_blockSize);
    const quint32 minBlock = quint32((kFptHeaderSize + m_blockSize - 1) / m_blockSize);
    const quint32 next = std::max(byEnd, minBlock);
    QByteArray block;
    if (m_kind == MemoKind::Fpt) {
        block.resize(8);
        qToBigEndian<quint32>(1, block.data());
        qToBigEndian<quint32>(quint32(data.size()), block.data() + 4);
        block.append(data);
    } else {
        block = data;
        block.append("\x1A\x1A", 2);
    }
    // The padding fills the last block, so the next memo begins on a boundary: 8 + 100 bytes take
    // two 64-byte blocks, 128 bytes.
    const qint64 blocks = (block.size() + m_blockSize - 1) / m_blockSize;
    block.resize(qsizetype(blocks * m_blockSize), '\0');
    fileio::writeAt(m_fd, block.constData(), block.size(), qint64(next) * m_blockSize, m_path);
    const quint32 after = next + quint32(blocks);
    if (m_kind == MemoKind::Dbt)
        qToLittleEndian<quint32>(after, hdr);
    else
        qToBigEndian<quint32>(after, hdr);
    // Written after the text, so a failed write of the text leaves the old next-free number.
    fileio::writeAt(m_fd, hdr, 4, 0, m_path);
    return next;
}

// ---------------------------------------------------------------- fields

quint32 memoPointer(const Header &h, const FieldLayout &f, const char *rec)
{
    // Returns 0 for no memo. Digits that cannot be read give quint32(-1), which decodeField()
    // reports as an error; this function itself does not throw.
    const char *p = rec + f.offset;
    if (h.hasBacklink())
        return le32(p);
    const QByteArray t = QByteArray(p, f.length).trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const quint32 n = t.toUInt(&ok);
    return ok ? n : quint32(-1);
}

void setMemoPointer(const Header &h, const FieldLayout &f, char *rec, quint32 block)
{
    char *p = rec + f.offset;
    if (h.hasBacklink()) {
        qToLittleEndian<quint32>(block, p);
        return;
    }
    // The older form is right-aligned text: block 12 in 10 bytes is eight blanks and "12", and no
    // memo is all blanks. The largest quint32 has 10 digits, so it just fits.
    const QByteArray t = block == 0 ? QByteArray() : QByteArray::number(block);
    std::memset(p, ' ', size_t(f.length));
    std::memcpy(p + f.length - t.size(), t.constData(), size_t(t.size()));
}

static bool nullBitSet(const Header &h, const FieldLayout &f, const char *rec)
{
    if (f.nullBit < 0 || h.nullFlagsOffset < 0)
        return false;
    // Bit 10 is in the second flag byte (10 / 8 = 1) with mask 1 << 2.
    const quint8 byte = quint8(rec[h.nullFlagsOffset + f.nullBit / 8]);
    return byte & (1u << (f.nullBit % 8));
}

// Turns one field of a record into a value. rec must point at a whole record including its delete
// mark; recno and what serve the error messages. Contents that make no sense for the type throw
// instead of passing as a blank.
Value decodeField(const Header &h, const FieldLayout &f, const char *rec, const MemoFile *memo,
                  const DecodeOptions &opt, int recno, const QString &what)
{
    // Looked at first, so the bytes of a null field are not decoded and cannot raise an error.
    if (nullBitSet(h, f, rec))
        return Value::nullOf(f.def.valueType());
    const char *p = rec + f.offset;
    const int n = f.length;
    switch (f.def.type) {
    case 'C': {
        // Most fields are ASCII: straight from the record, without a copy of
        // the bytes first.
        for (int i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            if (c >= 0x80 || c == 0)
                return Value(decodeText(QByteArray(p, n), opt, recno, f.def.name, what));
        }
        // Trailing blanks stay: the text has the full width of the field.
        return Value(QString::fromLatin1(p, n));
    }
    case 'N':
    case 'F': {
        // Blanks (and NULs some writers pad with) around the number.
        int b = 0, e = n;
        while (b < e && (p[b] == ' ' || p[b] == '\0'))
            ++b;
        while (e > b && (p[e - 1] == ' ' || p[e - 1] == '\0'))
            --e;
        // An empty number field reads as 0, not as null.
        if (b == e)
            return Value(0.0);
        double v = 0;
        // std::from_chars() also understands "inf" and "nan", so a successful parse does not yet
        // mean a usable number.
        if (!parseNumber(p + b, p + e, v) || !std::isfinite(v)) {
            const QByteArray t(p + b, e - b);
            if (t.count('*') == t.size())
                return Value(0.0); // an overflowed number as the engine wrote it
            damaged(what, QStringLiteral("레코드 %1 필드 %2 의 숫자가 잘못되었습니다 (%3)")
                              .arg(recno).arg(f.def.name, QString::fromLatin1(t.toHex(' '))));
        }
        return Value(v);
    }
    case 'D': {
        bool blank = true, zeros = true, digits = true;
        for (int i = 0; i < 8; ++i) {
            const char c = p[i];
            blank = blank && (c == ' ' || c == '\0');
            zeros = zeros && c == '0';
            digits = digits && c >= '0' && c <= '9';
        }
        // Eight blanks or eight zeros are the empty date; a mixture of the two is damage.
        if (blank || zeros)
            return Value(QDate());
        auto num = [p](int from, int len) {
            int v = 0;
            for (int i = from; i < from + len; ++i)
                v = v * 10 + (p[i] - '0');
            return v;
        };
        // num() subtracts '0' without looking, so it is called only once all eight bytes are known
        // to be digits.
        const QDate d = digits ? QDate(num(0, 4), num(4, 2), num(6, 2)) : QDate();
        if (!d.isValid())
            damaged(what, QStringLiteral("레코드 %1 필드 %2 의 날짜가 잘못되었습니다 (%3)")
                              .arg(recno).arg(f.def.name, QString::fromLatin1(QByteArray(p, 8).toHex(' '))));
        return Value(d);
    }
    case 'L':
        // Any other byte, a blank included, reads as false.
        return Value(p[0] == 'T' || p[0] == 't' || p[0] == 'Y' || p[0] == 'y');
    case 'M': {
        const quint32 block = memoPointer(h, f, rec);
        // Comes before the test for the memo file, so rows without memo text can be read while
        // that file is missing.
        if (block == 0)
            return Value(QString());
        if (!memo || !memo->isOpen())
            memoDamaged(what, QStringLiteral("메모 파일이 없습니다"));
        if (block == quint32(-1))
            memoDamaged(what, QStringLiteral("레코드 %1 필드 %2 의 메모 위치가 잘못되었습니다").arg(recno).arg(f.def.name));
        QByteArray data = memo->read(block);
        bool ascii = true;
        for (char c : data)
            if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
        if (ascii)
            return Value(QString::fromLatin1(data));
        bool ok = true;
        QString s = cp949::decode(data, &ok);
        if (!ok) {
            if (opt.badText)
                *opt.badText = true;
            if (opt.strictText)
                damaged(what, QStringLiteral("레코드 %1 메모 %2 에 CP949 가 아닌 바이트가 있습니다").arg(recno).arg(f.def.name));
        }
        return Value(s);
    }
    case 'I':
        return Value(double(qint32(le32(p))));
    case 'Y':
        // Stored as a whole number of ten-thousandths: 125000 is 12.5.
        return Value(double(qFromLittleEndian<qint64>(p)) / 10000.0);
    case 'B': {
        double d;
        std::memcpy(&d, p, 8);
        d = qFromLittleEndian(d);
        if (!std::isfinite(d))
            damaged(what, QStringLiteral("레코드 %1 필드 %2 의 숫자가 잘못되었습니다").arg(recno).arg(f.def.name));
        return Value(d);
    }
    case 'T': {
        const qint32 jd = qint32(le32(p));
        const qint32 ms = qint32(le32(p + 4));
        // Both halves zero is the empty date-time. Otherwise the first is the Julian day and the
        // second the milliseconds since midnight: 2451545 and 3600000 are 2000-01-01 01:00.
        if (jd == 0 && ms == 0)
            return Value(QDateTime());
        const QDate d = QDate::fromJulianDay(jd);
        if (!d.isValid() || ms < 0 || ms >= 86400000)
            damaged(what, QStringLiteral("레코드 %1 필드 %2 의 일시가 잘못되었습니다").arg(recno).arg(f.def.name));
        return Value(QDateTime(d, QTime(0, 0).addMSecs(ms)));
    }
    default:
        damaged(what, QStringLiteral("필드 %1 의 형식을 읽을 수 없습니다").arg(f.def.name));
    }
}

static QByteArray encodeText(const QString &s, const QString &field)
{
    bool ok = true;
    QByteArray b = cp949::encode(s, &ok);
    // Refuses the whole text, so no substitute characters get into the table.
    if (!ok)
        throw EngineError(ErrDataType, QStringLiteral("필드 %1 의 글자를 CP949 로 나타낼 수 없습니다: %2").arg(field, s),
                          QStringLiteral("REPLACE %1").arg(field));
    return b;
}

// Puts one value into the record buffer; writing the record to its file is up to the caller, but
// memo text goes to the memo file right here. rec can be partly changed when a conversion throws,
// so encode into a copy if the old bytes are still needed.
void encodeField(const Header &h, const FieldLayout &f, char *rec, const Value &v, MemoFile *memo)
{
    char *p = rec + f.offset;
    const int n = f.length;
    // A value that is not null has to clear the bit, or decodeField() would go on returning null.
    // The field's own bytes are written in both cases.
    if (f.nullBit >= 0 && h.nullFlagsOffset >= 0) {
        char &byte = rec[h.nullFlagsOffset + f.nullBit / 8];
        const quint8 bit = quint8(1u << (f.nullBit % 8));
        byte = char(v.isNull() ? (quint8(byte) | bit) : (quint8(byte) & ~bit));
    }
    switch (f.def.type) {
    case 'C': {
        // memcpy() takes n bytes whatever the text's length, so the padding to the field's width
        // is required.
        const QByteArray b = cp949::padRight(encodeText(v.toText(), f.def.name), n);
        std::memcpy(p, b.constData(), size_t(n));
        return;
    }
    case 'N':
    case 'F': {
        // storedNumber() refuses what the field cannot hold whole.
        const StrResult s = fieldStr(f.def.storedNumber(v.toNumber()), n, f.def.decimals);
        // Makes the text exactly n bytes: 12.5 in a field of 8 with 2 decimals is three blanks and
        // "12.50".
        const QByteArray b = s.text.toLatin1().rightJustified(n, ' ', true);
        std::memcpy(p, b.constData(), size_t(n));
        return;
    }
    case 'D': {
        const QDate d = v.toDate();
        const QByteArray b = d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, ' ');
        std::memcpy(p, b.constData(), 8);
        return;
    }
    case 'L':
        p[0] = v.toBool() ? 'T' : 'F';
        return;
    case 'M': {
        const QString s = v.toText();
        quint32 block = 0;
        // Empty text costs no block; the pointer becomes 0. Otherwise the pointer is changed after
        // append() has returned, so a failed append leaves the record pointing at the old memo.
        if (!s.isEmpty()) {
            if (!memo || !memo->isOpen())
                throw EngineError(ErrMemoFile, QStringLiteral("메모 파일이 열려 있지 않습니다"), QStringLiteral("REPLACE %1").arg(f.def.name));
            block = memo->append(encodeText(s, f.def.name));
        }
        setMemoPointer(h, f, rec, block);
        return;
    }
    case 'I':
        qToLittleEndian<qint32>(qint32(f.def.storedNumber(v.toNumber())), p);
        return;
    case 'Y':
        // Rounded, because the product may fall just below the whole number and a plain cast would
        // lose a unit.
        qToLittleEndian<qint64>(qint64(std::llround(f.def.storedNumber(v.toNumber()) * 10000.0)), p);
        return;
    case 'B': {
        const double d = qToLittleEndian(f.def.storedNumber(v.toNumber()));
        std::memcpy(p, &d, 8);
        return;
    }
    case 'T': {
        const QDateTime t = v.toDateTime();
        // An empty date-time stays at two zeros, which decodeField() reads as empty.
        qint32 jd = 0, ms = 0;
        if (t.isValid()) {
            jd = qint32(t.date().toJulianDay());
            ms = t.time().msecsSinceStartOfDay();
        }
        qToLittleEndian<qint32>(jd, p);
        qToLittleEndian<qint32>(ms, p + 4);
        return;
    }
    default:
        throw EngineError(ErrDataType, QStringLiteral("필드 %1 의 형식에는 쓸 수 없습니다").arg(f.def.name));
    }
}

QByteArray blankRecord(const Header &h)
{
    QByteArray r(h.recordLength, ' ');
    for (const FieldLayout &f : h.fields) {
        char *p = r.data() + f.offset;
        switch (f.def.type) {
        case 'L':
            p[0] = 'F';
            break;
        case 'M':
            if (h.hasBacklink())
                std::memset(p, 0, 4);
            break;
        case 'I': case 'Y': case 'B': case 'T':
            std::memset(p, 0, size_t(f.length));
            break;
        default:
            break;
        }
    }
    // Cleared bits make nullable fields start as blank, not as null; the blanks from the fill
    // would set bit 5 of each flag byte.
    if (h.nullFlagsOffset >= 0)
        std::memset(r.data() + h.nullFlagsOffset, 0, size_t(h.nullFlagsLength));
    return r;
}

} // namespace eng::dbf
