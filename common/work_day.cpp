/*
 * Converts between the work-day box's text and its bare yyyy.mm.dd day: typed text is cut to ten
 * characters, checked, then parsed and formatted again, so callers get the day in one spelling.
 */
#include "common/work_day.h"

#include "engine/dates.h"
#include "ui/messagebox.h"

namespace st {

QString workDayBoxText(const QString &day)
{
    return day + kWorkDayWord;
}

std::optional<QString> typedWorkDay(const QString &boxText)
{
    const QString day = boxText.left(10);
    if (eng::isEmptyDateText(day) || !eng::isDateText(day))
        return std::nullopt;
    return eng::dateText(eng::parseDateText(day));
}

QString stepWorkDay(const QString &day, int days)
{
    return eng::addDays(day, days);
}

void badDateNotice()
{
    ui::messagebox(QStringLiteral("일자를 바르게 입력하십시오 (yyyy.mm.dd)."), ui::MB::OK | ui::MB::Exclamation,
                   QStringLiteral("확인"));
}

} // namespace st
