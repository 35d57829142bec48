#pragma once
// The one CP949 helper set. Program text is QString; bytes appear only at the
// edges (dBase files, fixed-width configuration, serial frames, logs, prints).
// Every width of a field, frame or print line counts CP949 bytes.
#include <QByteArray>
#include <QString>

namespace eng::cp949 {

// Bytes that make no character where they stand (CHR(176) alone, half a
// character cut off by LEFT()) are held in a text as byte escapes: the code
// point U+DC00 + byte, a lone low surrogate that no decoder of text gives.
// Only the expression language makes them (decodeKeepingBytes()); every
// writer of fields refuses them through encode()'s ok.
inline bool isByteEscape(QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; }
inline QChar byteEscape(unsigned char b) { return QChar(char16_t(0xDC00 + b)); }
// True when text holds a byte escape (a low surrogate that ends no pair).
bool hasByteEscape(const QString &text);

// Encodes text to CP949 bytes. Characters CP949 cannot hold become '?'
// and set *ok to false when given; a byte escape becomes its byte and also
// sets *ok to false (the bytes are no CP949 text).
QByteArray encode(const QString &text, bool *ok = nullptr);

// Decodes CP949 bytes. Invalid bytes become U+FFFD and set *ok to false, so a
// reader of files can report them instead of inventing other text.
QString decode(const QByteArray &bytes, bool *ok = nullptr);

// Decodes bytes as the expression language reads them: never fails; a byte
// that makes no character is kept as its byte escape, so that
// encode(decodeKeepingBytes(b)) == b for any bytes.
QString decodeKeepingBytes(const QByteArray &bytes);

// The text as the engine's byte string reads: the bytes of byte escapes
// joined with their neighbours into the characters they make together
// (CHR(176) + CHR(161) is "가"). Characters CP949 cannot hold stay as they
// are; a text without byte escapes is returned unchanged.
QString rejoin(const QString &text);

// Number of CP949 bytes of a text (a byte escape counts one).
int width(const QString &text);

// True for a byte that starts a double-byte character (0x81..0xFE).
inline bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
// True for a byte that may end one (0x41..0x5A, 0x61..0x7A, 0x81..0xFE).
inline bool isTrailByte(unsigned char t)
{
    return (t >= 0x41 && t <= 0x5A) || (t >= 0x61 && t <= 0x7A) || (t >= 0x81 && t <= 0xFE);
}

// The first n bytes, never ending inside a double-byte character: a
// character that would be split is dropped whole.
QByteArray cut(const QByteArray &bytes, int n);

// Blank-pads (on the right) to n bytes; longer input is cut() first.
QByteArray padRight(const QByteArray &bytes, int n);

// Blank-pads on the left to n bytes (right-aligned); longer input is cut().
QByteArray padLeft(const QByteArray &bytes, int n);

// Byte-wise trim of blanks (0x20) on both sides.
QByteArray trimBlanks(const QByteArray &bytes);

// The plant frames' name cell: the double-byte-safe cut to n bytes, then
// blanks trimmed on both sides and blank padding on the right to n bytes.
QByteArray frameCut(const QByteArray &bytes, int n);

// Text fitted into a fixed field of n bytes: encoded, cut, blank-padded.
QByteArray fit(const QString &text, int n);

// Byte-wise substring: pos counts from 1 as the engine's SUBSTR did; bytes
// past the end are simply missing. A character cut in half stays cut: callers
// that need whole characters decode with decode() and check ok.
QByteArray substr(const QByteArray &bytes, int pos, int len = -1);

// Names sort in CP949 byte order, as the old stations sorted them.
int compare(const QString &a, const QString &b);
inline bool lessThan(const QString &a, const QString &b) { return compare(a, b) < 0; }

} // namespace eng::cp949
