#include "engine/packed_rows.h"

#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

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
    m_building.clear();
    m_blocks.clear();
    m_free = 0;
    m_rows = {};
    m_lastRow = -1;
}

void PackedRows::putVarint(quint32 v)
{
    while (v >= 0x80) {
        m_building.push_back(char(quint8(v) | 0x80));
        v >>= 7;
    }
    m_building.push_back(char(v));
}

void PackedRows::putText(Tag tag, const void *data, qsizetype bytes, qsizetype chars, qsizetype pad)
{
    m_building.push_back(char(tag));
    putVarint(quint32(chars));
    putVarint(quint32(pad));
    const auto *p = static_cast<const char *>(data);
    m_building.insert(m_building.end(), p, p + bytes);
}

void PackedRows::addNull()
{
    m_building.push_back(char(TagNull));
}

void PackedRows::addNumber(double d)
{
    if (d >= -128 && d <= 127 && d == std::trunc(d) && !(d == 0 && std::signbit(d))) {
        m_building.push_back(char(TagSmall));
        m_building.push_back(char(qint8(d)));
        return;
    }
    m_building.push_back(char(TagDouble));
    char b[8];
    std::memcpy(b, &d, 8);
    m_building.insert(m_building.end(), b, b + 8);
}

void PackedRows::addText(QStringView s)
{
    const qsizetype pad = trailingBlanks(s);
    putChars(s.first(s.size() - pad), pad);
}

void PackedRows::putChars(QStringView body, qsizetype pad)
{
    for (QChar c : body)
        if (c.unicode() > 0xFF) {
            putText(TagUtf16, body.utf16(), body.size() * 2, body.size(), pad);
            return;
        }
    m_building.push_back(char(TagLatin1));
    putVarint(quint32(body.size()));
    putVarint(quint32(pad));
    for (QChar c : body)
        m_building.push_back(char(c.unicode()));
}

bool PackedRows::addUtf8(const char *s, qsizetype n)
{
    qsizetype end = n;
    while (end > 0 && s[end - 1] == ' ')
        --end;
    for (qsizetype i = 0; i < end; ++i) {
        if (static_cast<unsigned char>(s[i]) >= 0x80) {
            // A decoder of UTF-8 costs next to nothing to make, and a fresh
            // one reports exactly this text's errors.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
            const QString text = decoder.decode(QByteArrayView(s, end));
            putChars(text, n - end);
            return !decoder.hasError();
        }
    }
    putText(TagLatin1, s, end, end, n - end);
    return true;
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
        addNumber(v.toDouble());
        return;
    default:
        addText(v.toString());
    }
}

int PackedRows::store(const char *data, qsizetype size)
{
    if (size > m_free) {
        const qsizetype n = std::max(kBlock, size);
        m_blocks.push_back(std::make_unique<char[]>(size_t(n)));
        m_free = n;
    }
    char *at = m_blocks.back().get() + (size > kBlock ? 0 : kBlock - m_free);
    std::memcpy(at, data, size_t(size));
    m_free -= size;
    m_rows.push_back(Row{at, quint32(size)});
    return int(m_rows.size()) - 1;
}

int PackedRows::endRow()
{
    const int row = store(m_building.data(), qsizetype(m_building.size()));
    m_building.clear();
    return row;
}

void PackedRows::discardRow()
{
    m_building.clear();
}

int PackedRows::copyRow(const PackedRows &from, int row)
{
    const Row &r = from.m_rows[size_t(row)];
    return store(r.data, r.size);
}

qsizetype PackedRows::skip(const char *p, qsizetype at)
{
    switch (static_cast<quint8>(p[at++])) {
    case TagNull: return at;
    case TagSmall: return at + 1;
    case TagDouble: return at + 8;
    case TagLatin1: {
        const quint32 chars = getVarint(p, at);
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
