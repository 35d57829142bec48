/*
 * Pure functions for the schedule grid: each result depends on the arguments alone, and no row or
 * cell is touched here.
 */
#include "console/grid_rules.h"

#include "engine/numbers.h"

namespace st {

QColor consoleRowColour(bool current, double hon)
{
    // Tested first, so a current waste row shows the current colour, not yellow.
    if (current)
        return QColor(0, 255, 255);
    if (hon == 0 || hon == 1)
        return QColor(0, 255, 0);
    if (hon == 2)
        return QColor(255, 255, 0);
    return QColor(255, 255, 255);
}

QString consoleRemark(const QString &hTel, const QString &remk)
{
    const QString tel = hTel.trimmed();
    QString shown = remk;
    // Telephone "55" with remark "gate " gives "55,gate"; a blank remark leaves "55" without a
    // comma.
    if (!tel.isEmpty())
        shown = remk.trimmed().isEmpty() ? tel : tel + QLatin1Char(',') + remk;
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    return shown;
}

namespace {

QString wholeNumber(const QString &t)
{
    return eng::STR(eng::VAL(t)).trimmed();
}

} // namespace

QString intervalText(const QString &stored)
{
    const QString t = stored.trimmed();
    return t.isEmpty() ? QString() : wholeNumber(t);
}

QString completionMark(const QString &stored)
{
    const QString t = stored.trimmed();
    if (t.isEmpty())
        return {};
    // So "x3" becomes "1", while "07" becomes "7".
    if (!t.front().isDigit())
        return QStringLiteral("1");
    return wholeNumber(t);
}

} // namespace st
