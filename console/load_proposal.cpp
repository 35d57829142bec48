/*
 * Pure functions that turn a schedule's remainder, customer code and kind into the values
 * MiroxForm::showProposal writes to the input row.
 */
#include "console/load_proposal.h"

namespace st {

LoadProposal proposeLoad(double jan, const QString &scode, double hon)
{
    double q = 20.0;
    if (jan > 0 && jan < 20)
        q = jan;
    else if (jan <= 0 && scode.startsWith(QLatin1Char('2')))
        q = 0.0;
    // With jan 7.5 and hon 2 this returns {7.5, 0}.
    return {q, hon == 2 || hon == 3 ? 0.0 : q};
}

ProductKind productKind(double hon)
{
    static const char16_t *const words[] = {u"아스콘", u"재생", u"폐기물", u"자재"};
    ProductKind k;
    // A fractional or out-of-range hon matches no pass, so number stays 9 and word empty.
    for (int n = 0; n < 4; ++n)
        if (hon == n) {
            k.number = n;
            k.word = QString::fromUtf16(words[n]);
        }
    k.truckButton = k.number <= 1 ? QStringLiteral("출차(F5)") : QStringLiteral("입차(F5)");
    return k;
}

} // namespace st
