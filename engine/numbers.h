#pragma once
// Numbers as the engine wrote and read them: STR with a width and decimals,
// VAL, rounding half away from zero, and numeric pictures such as "9.99",
// "99,999" and "999,999,999".
#include <QString>

namespace eng {

// Rounds half away from zero at d decimals (d may be negative: tens,
// hundreds). Exact for decimal values as written: 2.345 gives 2.35 and
// 0.57 stays 0.57, although neither is exact in binary. Works on the
// value's 15 significant digits, as the engine's own arithmetic did.
double roundHalfAway(double v, int d);

struct StrResult {
    QString text;
    bool overflow = false; // the whole part did not fit: text is w asterisks
};

// STR(v, w, d): right-aligned in at most w characters including sign and
// point, rounded; fewer decimals when w leaves no room for all d; w
// asterisks and overflow when the whole part does not fit. STR(v) is
// STR(v, 10, 0). Callers that store or send the text treat overflow as an
// error.
StrResult strEx(double v, int w = 10, int d = 0);
inline QString STR(double v, int w = 10, int d = 0) { return strEx(v, w, d).text; }

// The text a numeric field of width w and d decimals stores for v: v
// rounded to d decimals, right-aligned, with fewer decimals only where they
// are zeros (12345.6 in a field of 7 with 2 decimals is "12345.6"). Unlike
// STR it never drops a digit to make room: overflow (w asterisks) when the
// rounded value cannot be written whole in w characters, and for NaN and
// infinities.
StrResult fieldStr(double v, int w, int d);

// VAL(text): skips leading blanks, takes a sign, digits and one point, and
// stops at the first other character: VAL(" -12.5t") is -12.5, VAL("1,234")
// is 1, a blank text is 0.
double VAL(const QString &text);

// A numeric picture: '9' and '#' are digit positions, '.' the decimal point,
// ',' a thousands mark that shows only when a digit stands to its left (a
// blank otherwise); other characters stand as they are. The value is rounded
// to the picture's decimals; leading zeros are blanks except the units digit;
// a minus sign takes the position left of the first digit. A value that does
// not fit fills the digit positions with asterisks and sets overflow.
StrResult pictureEx(double v, const QString &picture);
inline QString picture(double v, const QString &pic) { return pictureEx(v, pic).text; }

// Fixed-point text with d decimals and no padding (rounded half away).
QString fixed(double v, int d);

} // namespace eng
