#pragma once
// PackedRows: rows of server values kept compactly, as the server gave them.
// A row is one run of bytes in one buffer; a value is a tag and its payload:
// NULL; a number (a small integer in one byte, any other in eight); a text
// without its trailing blanks (they are counted), as Latin-1 when every
// character fits, as UTF-16 otherwise. A year of slips (80,000 rows of 50
// columns) takes some 35 MB, where a QVariant or Value per value took 700.
//
// Rows are added at the end (a re-read row gets a new one; the old bytes
// stay until clear()). Reading walks the row's values up to the column; the
// last position is remembered, so reading a row's columns in order costs
// one walk.
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace eng {

class PackedRows {
public:
    enum class Kind : quint8 { Null, Number, Text };
    struct Cell {
        Kind kind = Kind::Null;
        double number = 0;
        QString text; // with its trailing blanks
    };

    int size() const { return int(m_rows.size()); }
    void clear();

    // Building a row: its values in column order, then endRow(), which
    // returns the row's index.
    void addNull();
    void addNumber(double d);
    void addText(QStringView s);
    // UTF-8 text. Invalid bytes are kept as U+FFFD; returns false then.
    bool addUtf8(const char *s, qsizetype n);
    // An invalid QVariant is NULL; numbers (also integers and booleans) are
    // numbers; anything else goes as its text.
    void addVariant(const QVariant &v);
    int endRow();
    // Drops the values added since the last endRow().
    void discardRow();
    // Adds a copy of a row of another set; returns its index here.
    int copyRow(const PackedRows &from, int row);
    // Makes row hold a copy of a row of another set.
    void setRow(int row, const PackedRows &from, int fromRow);

    Cell cell(int row, int column) const;
    // The value as a driver would give it: an invalid QVariant for NULL,
    // a double, a QString.
    QVariant variant(int row, int column) const;

private:
    enum Tag : quint8 { TagNull, TagSmall, TagDouble, TagLatin1, TagUtf16 };
    struct Row {
        const char *data;
        quint32 size;
    };
    // n more bytes of the row being built.
    char *room(qsizetype n)
    {
        if (m_length + n > m_capacity)
            grow(n);
        char *p = m_building.get() + m_length;
        m_length += n;
        return p;
    }
    void grow(qsizetype n);
    void putText(Tag tag, const void *data, qsizetype bytes, qsizetype chars, qsizetype pad);
    void putChars(QStringView body, qsizetype pad);
    int store(const char *data, qsizetype size);
    // Offset in its row of the value at column (walking from the row's
    // start or from the remembered place).
    qsizetype offsetOf(int row, int column) const;
    static qsizetype skip(const char *p, qsizetype at);

    std::unique_ptr<char[]> m_building; // the values of the row being built
    qsizetype m_length = 0;
    qsizetype m_capacity = 0;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    qsizetype m_free = 0; // bytes left in the last block
    std::vector<Row> m_rows;
    mutable int m_lastRow = -1;
    mutable int m_lastColumn = 0;
    mutable qsizetype m_lastOffset = 0;
};

} // namespace eng
