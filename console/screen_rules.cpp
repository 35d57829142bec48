/*
 * Stateless functions turn configuration texts and switch states into visibility flags, captions
 * and colours, so the same input gives the same look.
 */
#include "console/screen_rules.h"

namespace st {

ConsoleVisibility consoleVisibility(const QString &bpan, const QString &com1Use, const QString &com2Use,
                                    const QString &eedit1, const QString &yyejung)
{
    const QString one = QStringLiteral("1");
    ConsoleVisibility v;
    // This compares text, not numbers: an empty text and "0" sort below "1" and hide the controls,
    // while "1" and "2" show them.
    v.plant1Shipped = bpan >= one;
    v.plant1Switch = com1Use == one;
    v.plant2Switch = bpan == QLatin1String("2") && com2Use == one;
    v.plant2Number = com2Use == one;
    v.handMadeSlip = eedit1 == QLatin1String("Y");
    v.scheduleEntry = yyejung == QLatin1String("Y");
    return v;
}

SwitchLook linkSwitchLook(bool on)
{
    return on ? SwitchLook{QStringLiteral("판넬연결"), QColor(255, 0, 0)}
              : SwitchLook{QStringLiteral("연결안함"), QColor(0, 0, 255)};
}

SwitchLook printSwitchLook(bool printing, bool clicked)
{
    if (!printing)
        return {QStringLiteral("인쇄안함"), QColor(0, 0, 255)};
    return {clicked ? QStringLiteral("인쇄  함") : QStringLiteral("인쇄 함"), QColor(255, 0, 0)};
}

} // namespace st
