// What a numeric field can hold. A value that does not fit is refused as a
// whole: storing it with fewer digits (as STR does to make room) would put a
// number in the file other than the one the station shows.
#include "engine/field.h"

#include "engine/error.h"
#include "engine/numbers.h"

#include <QLocale>
#include <cmath>

namespace eng {

namespace {

// Doubles at 2^63 and beyond do not fit the currency field's 64-bit count of
// ten-thousandths (-2^63 itself is what an overflowing conversion gives).
constexpr double kTwo63 = 9223372036854775808.0;

QString shown(double n)
{
    if (std::isnan(n))
        return QStringLiteral("NaN");
    if (std::isinf(n))
        return n > 0 ? QStringLiteral("+무한대") : QStringLiteral("-무한대");
    return QString::number(n, 'g', QLocale::FloatingPointShortest);
}

} // namespace

double FieldDef::storedNumber(double n) const
{
    auto refuse = [&](const QString &why) -> double {
        throw EngineError(ErrDataType,
                          QStringLiteral("필드 %1 (%2) 에 숫자 %3 을(를) 넣을 수 없습니다: %4")
                              .arg(name,
                                   type == 'N' || type == 'F' ? QStringLiteral("%1 %2,%3").arg(QLatin1Char(type)).arg(width).arg(decimals)
                                                              : QString(QLatin1Char(type)),
                                   shown(n), why),
                          QStringLiteral("REPLACE %1").arg(name));
    };
    if (!std::isfinite(n))
        return refuse(QStringLiteral("숫자가 아닙니다"));
    switch (type) {
    case 'N': case 'F': {
        const double r = roundHalfAway(n, decimals);
        if (fieldStr(r, width, decimals).overflow)
            return refuse(QStringLiteral("너비 %1 에 들어가지 않습니다").arg(width));
        return r;
    }
    case 'I': {
        const double r = roundHalfAway(n, 0);
        if (r > 2147483647.0 || r < -2147483648.0)
            return refuse(QStringLiteral("정수의 범위를 넘습니다"));
        return r;
    }
    case 'Y': {
        const double r = roundHalfAway(n, 4);
        const double units = r * 10000.0;
        if (!(units > -kTwo63 && units < kTwo63))
            return refuse(QStringLiteral("통화의 범위를 넘습니다"));
        return r;
    }
    default:
        return n;
    }
}

} // namespace eng
