/*
 * Builds the work-day box's text from a day, reads a typed day back out, and steps days through
 * the engine's date functions.
 */
#include "console/work_day.h"

#include "engine/dates.h"

namespace st {

QString workDayBoxText(const QString &day)
{
    return day + kWorkDayWord;
}

std::optional<QString> typedWorkDay(const QString &boxText)
{
    // Ten characters cover yyyy.mm.dd, so the mode word is cut off before the checks.
    const QString day = boxText.left(10);
    if (eng::isEmptyDateText(day) || !eng::isDateText(day))
        return std::nullopt;
    return eng::dateText(eng::parseDateText(day));
}

QString stepWorkDay(const QString &day, int days)
{
    return eng::addDays(day, days);
}

} // namespace st
