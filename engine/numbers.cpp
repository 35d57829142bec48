/*
 * Converts between doubles and decimal text, always going through a value's decimal digits rather
 * than its binary form when it rounds. roundHalfAway is the base: fixed prints its result, strEx
 * and fieldStr call fixed with fewer and fewer decimals until the text fits, and pictureEx lays
 * the digits from fixed over a picture. VAL reads text back and uses none of them. The functions
 * keep no state, and a value that does not fit is reported in StrResult.overflow, not thrown.
 */
#include "engine/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

double roundHalfAway(double v, int d)
{
    if (!std::isfinite(v) || v == 0.0)
        return v;
    if (d > 15)
        return v;
    const bool neg = v < 0;
    // 15 significant digits: "d.dddddddddddddde±XX".
    char buf[64];
    // Printing to 15 digits turns binary noise back into the decimal as written: 1.005 is stored
    // slightly below 1.005, but prints as 1.00500000000000e+00, so its tie is seen as a tie.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    char digits[16];
    int nd = 0;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[nd++] = *p;
    const int exp = std::atoi(p + 1);
    // Digit k has the weight 10^(exp - k); keep those of weight >= 10^-d.
    const int keep = exp + d + 1;
    // keep counts the leading digits that survive. For 2.345 and d = 2, exp is 0 and keep is 3: n
    // becomes 234, the next digit 5 lifts it to 235, and "235e-2" is read back as 2.35.
    if (keep >= nd)
        return v;
    // Below zero the value is under a tenth of the last kept unit and cannot round up. At exactly
    // zero it still can: 0.6 with d = 0 keeps no digit, but its 6 makes n = 1.
    if (keep < 0)
        return 0.0;
    long long n = 0;
    for (int k = 0; k < keep; ++k)
        n = n * 10 + (digits[k] - '0');
    if (digits[keep] >= '5')
        ++n;
    char out[64];
    // Building the result as an integer with an exponent lets a carry add a digit freely: 9.99
    // with d = 1 gives "100e-1", which is 10.
    std::snprintf(out, sizeof out, "%llde%d", n, exp - keep + 1);
    const double r = std::strtod(out, nullptr);
    return neg ? -r : r;
}

QString fixed(double v, int d)
{
    if (d < 0)
        d = 0;
    double r = roundHalfAway(v, d);
    if (r == 0.0)
        r = 0.0; // no "-0"
    return QString::number(r, 'f', d);
}

StrResult strEx(double v, int w, int d)
{
    if (w <= 0)
        return {QString(), true};
    if (d < 0)
        d = 0;
    // Each try rounds v itself, not the previous try, which avoids rounding twice: 12.345 in 4
    // characters gives 12.3, where rounding 12.35 again would give 12.4.
    for (int dec = d; dec >= 0; --dec) {
        QString s = fixed(v, dec);
        if (s.size() <= w)
            return {s.rightJustified(w, QLatin1Char(' ')), false};
    }
    return {QString(w, QLatin1Char('*')), true};
}

StrResult fieldStr(double v, int w, int d)
{
    if (d < 0)
        d = 0;
    if (w <= 0 || !std::isfinite(v))
        return {QString(std::max(w, 0), QLatin1Char('*')), true};
    // Later tries are compared with r, so digits beyond the field's own decimals do not count as
    // lost. In width 7 with 2 decimals, 12345.67 overflows because one decimal would change it to
    // 12345.7.
    const double r = roundHalfAway(v, d);
    for (int dec = d; dec >= 0; --dec) {
        const QString s = fixed(r, dec);
        if (s.size() <= w) {
            // Fewer decimals than the field's only while no digit goes.
            if (dec < d && roundHalfAway(r, dec) != r)
                break;
            return {s.rightJustified(w, QLatin1Char(' ')), false};
        }
    }
    return {QString(w, QLatin1Char('*')), true};
}

double VAL(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    QByteArray num;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        num.append(char(text[i++].unicode()));
    bool point = false, digit = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            num.append(char(c.unicode()));
            digit = true;
        } else if (c == QLatin1Char('.') && !point) {
            num.append('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digit)
        return 0.0;
    // num holds just a sign, digits and a point, so strtod never meets an exponent: "1e5" gives 1.
    return std::strtod(num.constData(), nullptr);
}

StrResult pictureEx(double v, const QString &pic)
{
    const int pointAt = int(pic.indexOf(QLatin1Char('.')));
    auto isDigitPos = [](QChar c) { return c == QLatin1Char('9') || c == QLatin1Char('#'); };
    int decimals = 0, intPositions = 0;
    for (int i = 0; i < pic.size(); ++i) {
        if (!isDigitPos(pic[i]))
            continue;
        if (pointAt >= 0 && i > pointAt)
            ++decimals;
        else
            ++intPositions;
    }
    const QString s = fixed(v, decimals);
    const bool neg = s.startsWith(QLatin1Char('-'));
    const QString body = neg ? s.mid(1) : s;
    const int dot = int(body.indexOf(QLatin1Char('.')));
    const QString intDigits = dot >= 0 ? body.left(dot) : body;
    const QString decDigits = dot >= 0 ? body.mid(dot + 1) : QString();
    // A minus sign needs a digit position of its own: -12 needs three and overflows "99".
    const int need = int(intDigits.size()) + (neg ? 1 : 0);

    QString out = pic;
    const int intEnd = pointAt >= 0 ? pointAt : int(pic.size());
    // Tests pic rather than out, because out may already hold digits by the time this is called.
    auto overflow = [&]() {
        for (int i = 0; i < out.size(); ++i)
            if (isDigitPos(pic[i]))
                out[i] = QLatin1Char('*');
        return StrResult{out, true};
    };
    if (need > intPositions)
        return overflow();
    // Integer digits from the right; leading positions blank.
    int k = int(intDigits.size()) - 1;
    int firstDigit = intEnd;
    for (int i = intEnd - 1; i >= 0; --i) {
        if (!isDigitPos(pic[i]))
            continue;
        if (k >= 0) {
            out[i] = intDigits[k--];
            firstDigit = i;
        } else {
            out[i] = QLatin1Char(' ');
        }
    }
    // Thousands marks show only with a digit to their left.
    for (int i = 0; i < intEnd; ++i)
        if (pic[i] == QLatin1Char(','))
            out[i] = i > firstDigit ? QLatin1Char(',') : QLatin1Char(' ');
    // The minus sign stands right before the first digit.
    if (neg) {
        // The sign may also take the place of a thousands mark: -123 in "99,999" puts it where the
        // comma stood.
        int i = firstDigit - 1;
        while (i >= 0 && !(isDigitPos(pic[i]) || pic[i] == QLatin1Char(',')))
            --i;
        if (i < 0)
            return overflow();
        out[i] = QLatin1Char('-');
    }
    int d = 0;
    for (int i = intEnd + 1; i < pic.size(); ++i)
        if (isDigitPos(pic[i]))
            out[i] = d < decDigits.size() ? decDigits[d++] : QLatin1Char('0');
    return {out, false};
}

} // namespace eng
