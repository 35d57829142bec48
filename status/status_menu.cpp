/*
 * Builds the menu's entries in display order from three settings, and the batch-record date from
 * the day passed in.
 */
#include "status/status_menu.h"

#include "engine/dates.h"

namespace st {

QStringList menuEntries(const QString &eedit1, const QString &ddong, const QString &bpan)
{
    const bool slips = eedit1.trimmed() == QLatin1String("Y");
    const bool batch = ddong.trimmed() == QLatin1String("Y");
    QStringList entries{QStringLiteral(" 자료보기"), QStringLiteral(" 일보출력"), QStringLiteral(" 송장발행")};
    if (slips)
        entries << QStringLiteral(" 송장관리");
    if (batch)
        entries << QStringLiteral(" 동하중(1)");
    // Both settings must agree: bpan "2" adds nothing while ddong is not "Y".
    if (batch && bpan.trimmed() == QLatin1String("2"))
        entries << QStringLiteral(" 동하중(2)");
    entries << QStringLiteral(" 돌아가기");
    return entries;
}

QString batchRecordDay(QDate today)
{
    return eng::dateText(today.addDays(-1));
}

} // namespace st
