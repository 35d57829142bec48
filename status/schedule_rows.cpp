/*
 * Turns schedule fields into the remark, completion mark and row colour to show or store; the
 * functions keep no state and can be called in any order.
 */
#include "status/schedule_rows.h"

#include "engine/numbers.h"

namespace st {

QString remarkText(const QString &hTel, const QString &remk)
{
    const QString tel = hTel.trimmed();
    return tel.isEmpty() ? remk : tel + QStringLiteral(", ") + remk;
}

bool remarkMarksCompletion(const QString &shown)
{
    return shown.startsWith(QStringLiteral("완료"));
}

QString completionText(const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    return eng::STR(eng::VAL(t)).trimmed();
}

QColor scheduleRowColour(bool current, const QString &staTime)
{
    // Tested before STA_TIME, so a current row that is also completed shows cyan, not grey.
    if (current)
        return QColor(0, 255, 255);
    const QString s = staTime.trimmed();
    if (s == QLatin1String("1"))
        return QColor(212, 208, 200);
    if (s == QLatin1String("2"))
        return QColor(128, 128, 128);
    return QColor(255, 255, 255);
}

} // namespace st
