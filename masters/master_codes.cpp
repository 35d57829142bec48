/*
 * Works only on code lists handed in by the caller, so a proposal is only as fresh as that list.
 * Sites, mixes and materials share nextFixed, while customers and carriers go through the class
 * rule in nextCustomerCode. Both paths take the highest code in text order, count one up and check
 * that the result still fits.
 */
#include "masters/master_codes.h"

#include "engine/cp949.h"

namespace st {

namespace {

// n + 1 of a code's digits (0 for a text that is no number).
qint64 successor(const QString &code)
{
    bool ok = false;
    // A code that is no number counts as 0, so its successor is 1.
    const qint64 n = code.toLongLong(&ok);
    return (ok ? n : 0) + 1;
}

// The width is a minimum: 10000 at width 4 keeps its five characters, and nextFixed recognises a
// full list by that.
QString zeroFilled(qint64 n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// The successor of the highest code zero-filled to width (0: the width of
// the highest code itself), or the first code of width.
CodeProposal nextFixed(const QStringList &codes, int width, const QString &full, bool widthOfHighest = false)
{
    const QString highest = highestCode(codes);
    if (highest.isEmpty())
        return {zeroFilled(1, width), {}};
    // With a highest code of 099 the width becomes 3 and the next is 100; after 999 the result
    // 1000 is too long and is refused.
    if (widthOfHighest)
        width = int(highest.size());
    const QString next = zeroFilled(successor(highest), width);
    if (next.size() > width)
        return {{}, full};
    return {next, {}};
}

} // namespace

QString highestCode(const QStringList &codes)
{
    QString best;
    for (const QString &c : codes) {
        const QString t = c.trimmed();
        // Text order puts "9" above "0010", so a short code can be the highest.
        if (!t.isEmpty() && (best.isEmpty() || eng::cp949::lessThan(best, t)))
            best = t;
    }
    return best;
}

CodeProposal nextCustomerCode(const QStringList &codes, const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {{}, QStringLiteral("거래처 코드 첫자리를 입력 하십시요!!\r     1 : 민수,  2 : 관수")};
    const QChar digit = t.at(0);
    QStringList ofClass;
    for (const QString &c : codes)
        if (c.trimmed().startsWith(digit))
            ofClass << c;
    const QString highest = highestCode(ofClass);
    // The typed digits after the first matter only for an empty class: with 100007 present, both 1
    // and 15 give 100008.
    const QString base = highest.isEmpty() ? (t + QStringLiteral("000000")).left(6) : highest;
    const QString next = QString::number(successor(base));
    // 199999 + 1 would be the public customer 200000.
    if (next.size() > 6 || next.at(0) != digit)
        return {{}, QStringLiteral("구분 %1 의 거래처 코드를 모두 사용했습니다.\r새 코드를 만들 수 없습니다.").arg(digit)};
    return {next, {}};
}

CodeProposal nextCarrierCode(const QStringList &codes)
{
    return nextCustomerCode(codes, QStringLiteral("6"));
}

CodeProposal nextSiteCode(const QStringList &codes)
{
    return nextFixed(codes, 4, QStringLiteral("현장 코드를 모두 사용했습니다.\r새 코드를 만들 수 없습니다."), true);
}

CodeProposal nextMixCode(const QStringList &codes)
{
    CodeProposal p = nextFixed(codes, 4, QStringLiteral("배합 코드를 9999 까지 모두 사용했습니다.\r새 배합을 추가할 수 없습니다."));
    // With the codes 0010 and 9 the highest is 9, whose successor 0010 is already taken.
    for (const QString &c : codes)
        if (p.ok() && c.trimmed() == p.code)
            return {{}, QStringLiteral("배합 코드 %1 은(는) 이미 있습니다.\r새 배합을 추가할 수 없습니다.").arg(p.code)};
    return p;
}

CodeProposal nextMaterialCode(const QStringList &codes)
{
    return nextFixed(codes, 2, QStringLiteral("코드를 99 까지 모두 사용했습니다.\r더 추가할 수 없습니다."));
}

QString materialCode(const QString &typed)
{
    const QString t = typed.trimmed();
    // Longer codes are kept uncut, and an empty text becomes "00".
    return t.size() >= 2 ? t : t.rightJustified(2, QLatin1Char('0'));
}

} // namespace st
