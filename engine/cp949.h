#pragma once
// The one CP949 helper set. Program text is QString; bytes appear only at the
// edges (dBase files, fixed-width configuration, serial frames, logs, prints).
// Every width of a field, frame or print line counts CP949 bytes.
#include <QByteArray>
#include <QString>

namespace eng::cp949 {

// Encodes text to CP949 bytes. Characters CP949 cannot hold become '?'
// and set *ok to false when given.
QByteArray encode(const QString &text, bool *ok = nullptr);

// Decodes CP949 bytes. Invalid bytes become U+FFFD and set *ok to false, so a
// reader of files can report them instead of inventing other text.
QString decode(const QByteArray &bytes, bool *ok = nullptr);

// Number of CP949 bytes of a text.
int width(const QString &text);

// True for a byte that starts a double-byte character (0x81..0xFE).
inline bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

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
