/*
 * Packs rows of values into tagged byte runs and decodes single cells on demand. The add methods
 * append to m_building through room(), and endRow() copies the finished run into the current block
 * and records its address and size. Blocks are not moved or freed before clear(), which keeps
 * those addresses valid while rows are added. Reading steps from value to value with skip(),
 * starting from a remembered position; const reads update that position, so they too write to the
 * object.
 */
#include "engine/packed_rows.h"

#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Seven bits per byte, lowest first, with the high bit set while more follow: 300 is AC 02. at is
// left just past the number. There is no end check, so at must stand where putVarint wrote.
quint32 getVarint(const char *p, qsizetype &at)
{
    quint32 v = 0;
    int shift = 0;
    for (;;) {
        const auto b = static_cast<quint8>(p[at++]);
        v |= quint32(b & 0x7F) << shift;
        if (!(b & 0x80))
            return v;
        shift += 7;
    }
}

constexpr qsizetype kBlock = qsizetype(1) << 20;

qsizetype trailingBlanks(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.size() - n;
}

} // namespace

void PackedRows::clear()
{
    // A half-built row is dropped as well, while m_building stays allocated for reuse. m_free must
    // become 0 so that the next store() opens a block, and m_lastRow must be reset or a new row
    // with the same index would be read at an old offset.
    m_length = 0;
    m_blocks.clear();
    m_free = 0;
    m_rows = {};
    m_lastRow = -1;
}

void PackedRows::grow(qsizetype n)
{
    // Doubling keeps the cost of copying low over many appends. Growing replaces the buffer, so a
    // pointer from room() is good only until the next call of room().
    const qsizetype cap = std::max<qsizetype>(m_capacity * 2, std::max<qsizetype>(m_length + n, 1024));
    std::unique_ptr<char[]> grown(new char[size_t(cap)]);
    if (m_length)
        std::memcpy(grown.get(), m_building.get(), size_t(m_length));
    m_building = std::move(grown);
    m_capacity = cap;
}

namespace {
char *putVarint(char *p, quint32 v)
{
    while (v >= 0x80) {
        *p++ = char(quint8(v) | 0x80);
        v >>= 7;
    }
    *p++ = char(v);
    return p;
}
} // namespace

void PackedRows::putText(Tag tag, const void *data, qsizetype bytes, qsizetype chars, qsizetype pad)
{
    // 11 is the most the header can take: the tag and two counts of up to five bytes each. The
    // unused part is given back at the end: "abc" without blanks reserves 14 bytes, uses 6 and
    // returns 8.
    char *start = room(11 + bytes);
    char *p = start;
    *p++ = char(tag);
    p = putVarint(p, quint32(chars));
    p = putVarint(p, quint32(pad));
    std::memcpy(p, data, size_t(bytes));
    m_length -= 11 + bytes - ((p + bytes) - start);
}

void PackedRows::addNull()
{
    *room(1) = char(TagNull);
}

void PackedRows::addNumber(double d)
{
    // 5 takes two bytes, 200 and 0.5 take nine. Negative zero is kept out because an integer byte
    // would lose its sign, and NaN fails the range test and so goes as a double.
    if (d >= -128 && d <= 127 && d == std::trunc(d) && !(d == 0 && std::signbit(d))) {
        char *p = room(2);
        p[0] = char(TagSmall);
        p[1] = char(qint8(d));
        return;
    }
    char *p = room(9);
    p[0] = char(TagDouble);
    std::memcpy(p + 1, &d, 8);
}

void PackedRows::addText(QStringView s)
{
    // An empty or blank text is still stored as text with zero characters, so it stays distinct
    // from NULL.
    const qsizetype pad = trailingBlanks(s);
    putChars(s.first(s.size() - pad), pad);
}

void PackedRows::putChars(QStringView body, qsizetype pad)
{
    // One character above 0xFF moves the whole text to UTF-16. There chars counts 16-bit units and
    // bytes is twice that; skip() and cell() rely on this relation.
    for (QChar c : body)
        if (c.unicode() > 0xFF) {
            putText(TagUtf16, body.utf16(), body.size() * 2, body.size(), pad);
            return;
        }
    QVarLengthArray<char, 256> latin1(body.size());
    for (qsizetype i = 0; i < body.size(); ++i)
        latin1[i] = char(body[i].unicode());
    putText(TagLatin1, latin1.constData(), body.size(), body.size(), pad);
}

bool PackedRows::addUtf8(const char *s, qsizetype n)
{
    // Texts come padded with blanks to their width: eight at a time.
    constexpr quint64 kBlanks = 0x2020202020202020ULL;
    // Trimming before decoding is sound because the byte 0x20 is never part of a longer UTF-8
    // sequence. For "abc" and 17 blanks, end goes 20, 12, 4 by eights and then to 3 by the byte
    // loop.
    qsizetype end = n;
    while (end >= 8) {
        quint64 w;
        std::memcpy(&w, s + end - 8, 8);
        if (w != kBlanks)
            break;
        end -= 8;
    }
    while (end > 0 && s[end - 1] == ' ')
        --end;
    // ASCII, eight bytes at a time.
    qsizetype i = 0;
    bool ascii = true;
    for (; i + 8 <= end; i += 8) {
        quint64 w;
        std::memcpy(&w, s + i, 8);
        // The mask tests the high bit of all eight bytes at once. ASCII bytes are the same in
        // Latin-1, so such text is stored without conversion.
        if (w & 0x8080808080808080ULL) {
            ascii = false;
            break;
        }
    }
    for (; ascii && i < end; ++i)
        ascii = static_cast<unsigned char>(s[i]) < 0x80;
    if (ascii) {
        putText(TagLatin1, s, end, end, n - end);
        return true;
    }
    // A decoder of UTF-8 costs next to nothing to make, and a fresh one
    // reports exactly this text's errors.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // Converting to a QString is what runs the decoder, so hasError() must be asked afterwards.
    // The value is added even when the result is false.
    const QString text = decoder.decode(QByteArrayView(s, end));
    putChars(text, n - end);
    return !decoder.hasError();
}

void PackedRows::addVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        addNull();
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
        // Whole numbers pass through double, which is exact for each of them up to 2^53.
        addNumber(v.toDouble());
        return;
    default:
        addText(v.toString());
    }
}

int PackedRows::store(const char *data, qsizetype size)
{
    // A row is never split: if it does not fit, the rest of the current block is left unused. A
    // row larger than kBlock gets a block of its own, after which m_free is 0 and the next row
    // opens another.
    if (size > m_free) {
        const qsizetype n = std::max(kBlock, size);
        m_blocks.push_back(std::unique_ptr<char[]>(new char[size_t(n)])); // not zeroed: every byte is written before it is read
        m_free = n;
    }
    // In a normal block kBlock - m_free is the number of bytes used, hence the next free place;
    // after a first row of 100 bytes the second starts at 100.
    char *at = m_blocks.back().get() + (size > kBlock ? 0 : kBlock - m_free);
    std::memcpy(at, data, size_t(size));
    m_free -= size;
    m_rows.push_back(Row{at, quint32(size)});
    return int(m_rows.size()) - 1;
}

int PackedRows::endRow()
{
    const int row = store(m_building.get(), m_length);
    m_length = 0;
    return row;
}

void PackedRows::discardRow()
{
    m_length = 0;
}

int PackedRows::copyRow(const PackedRows &from, int row)
{
    const Row &r = from.m_rows[size_t(row)];
    // The encoded bytes are copied as they are, so the new row does not depend on the source set
    // staying alive.
    return store(r.data, r.size);
}

void PackedRows::setRow(int row, const PackedRows &from, int fromRow)
{
    // The copy is first added at the end, then its entry replaces the one at row, and size() ends
    // unchanged. The remembered offset must go because it may belong to the replaced bytes.
    copyRow(from, fromRow);
    m_rows[size_t(row)] = m_rows.back();
    m_rows.pop_back();
    m_lastRow = -1;
}

qsizetype PackedRows::skip(const char *p, qsizetype at)
{
    switch (static_cast<quint8>(p[at++])) {
    case TagNull: return at;
    case TagSmall: return at + 1;
    case TagDouble: return at + 8;
    case TagLatin1: {
        const quint32 chars = getVarint(p, at);
        // The blank count is read only to step over it; the blanks themselves take no bytes.
        getVarint(p, at);
        return at + chars;
    }
    default: {
        const quint32 chars = getVarint(p, at);
        getVarint(p, at);
        return at + 2 * qsizetype(chars);
    }
    }
}

qsizetype PackedRows::offsetOf(int row, int column) const
{
    qsizetype at = 0;
    int col = 0;
    // Helps only when moving forward in the same row; an earlier column starts again at 0. Rows
    // carry no column count, so column must be one that was added.
    if (row == m_lastRow && column >= m_lastColumn) {
        at = m_lastOffset;
        col = m_lastColumn;
    }
    const char *p = m_rows[size_t(row)].data;
    for (; col < column; ++col)
        at = skip(p, at);
    m_lastRow = row;
    m_lastColumn = column;
    m_lastOffset = at;
    return at;
}

PackedRows::Cell PackedRows::cell(int row, int column) const
{
    Cell c;
    qsizetype at = offsetOf(row, column);
    const char *p = m_rows[size_t(row)].data;
    switch (static_cast<quint8>(p[at++])) {
    case TagNull:
        break;
    case TagSmall:
        c.kind = Kind::Number;
        // The cast to qint8 restores the sign: byte FF is -1.
        c.number = double(qint8(p[at]));
        break;
    case TagDouble:
        c.kind = Kind::Number;
        std::memcpy(&c.number, p + at, 8);
        break;
    case TagLatin1: {
        c.kind = Kind::Text;
        const quint32 chars = getVarint(p, at);
        const quint32 pad = getVarint(p, at);
        // The string starts uninitialized, so the two loops together must write all chars + pad
        // characters.
        c.text = QString(qsizetype(chars) + pad, Qt::Uninitialized);
        QChar *d = c.text.data();
        for (quint32 i = 0; i < chars; ++i)
            d[i] = QChar(static_cast<unsigned char>(p[at + i]));
        for (quint32 i = 0; i < pad; ++i)
            d[chars + i] = QLatin1Char(' ');
        break;
    }
    default: {
        c.kind = Kind::Text;
        const quint32 chars = getVarint(p, at);
        const quint32 pad = getVarint(p, at);
        c.text = QString(qsizetype(chars) + pad, Qt::Uninitialized);
        QChar *d = c.text.data();
        std::memcpy(d, p + at, size_t(chars) * 2);
        for (quint32 i = 0; i < pad; ++i)
            d[chars + i] = QLatin1Char(' ');
        break;
    }
    }
    return c;
}

QVariant PackedRows::variant(int row, int column) const
{
    Cell c = cell(row, column);
    switch (c.kind) {
    case Kind::Null: return {};
    case Kind::Number: return QVariant(c.number);
    case Kind::Text: return QVariant(std::move(c.text));
    }
    return {};
}

} // namespace eng
