/*
 * Checks a plant number and a work date and derives from them the names of the day's files.
 * plantPaths refuses bad input with an error and otherwise stores the folder and the date stamp,
 * which the name methods join. The names are relative; openDayFile, for one, passes them through
 * the station's path.
 */
#include "batchrec/names.h"

#include "engine/dates.h"
#include "engine/error.h"

namespace st::batchrec {

int plantNumber(const QString &hogi)
{
    const QString t = hogi.trimmed();
    // Any other text gives 0, which plantPaths refuses.
    return t == QLatin1String("1") ? 1 : t == QLatin1String("2") ? 2 : 0;
}

PlantPaths plantPaths(int plant, const QString &startDate)
{
    if (plant != 1 && plant != 2)
        throw eng::EngineError(eng::ErrDataType, QStringLiteral("호기 %1 은(는) 1 또는 2 여야 합니다").arg(plant),
                               QStringLiteral("HOGI"));
    const QDate d = eng::parseDateText(startDate);
    // Only the form the globals carry: "2024.3.6" or blanks would name files
    // of no day or of another day.
    if (!d.isValid() || eng::dateText(d) != startDate.trimmed())
        throw eng::EngineError(eng::ErrDataType,
                               QStringLiteral("작업 일자 '%1' 이(가) 올바른 날짜(yyyy.mm.dd)가 아닙니다").arg(startDate),
                               QStringLiteral("START_DATE"));
    PlantPaths p;
    p.plant = plant;
    p.day = d;
    // The stamp has two digits for the year: 2024.03.06 gives 240306 and so DA240306.DBF.
    p.stamp = eng::yymmdd(d);
    p.folder = QStringLiteral("SUPER%1").arg(plant);
    return p;
}

QString PlantPaths::table(const QString &name) const { return folder + QStringLiteral("\\SDBF\\") + name; }
QString PlantPaths::dayFile() const { return folder + QStringLiteral("\\DATA\\DA") + stamp + QStringLiteral(".DBF"); }
QString PlantPaths::dayTemplate() const { return folder + QStringLiteral("\\DATA\\SUP_SONG.DBF"); }
QString PlantPaths::printoutName() const { return QStringLiteral("RE") + stamp + QStringLiteral(".TXT"); }
QString PlantPaths::printout() const { return folder + QStringLiteral("\\DATA\\") + printoutName(); }
QString PlantPaths::pdf() const { return folder + QStringLiteral("\\DATA\\RE") + stamp + QStringLiteral(".PDF"); }
// The production files lie under SUPER2 for either plant, so folder is not used here.
QString PlantPaths::productionDay() const { return QStringLiteral("SUPER2\\PDATA\\DS") + stamp + QStringLiteral(".DBF"); }
QString PlantPaths::productionTemplate() const { return QStringLiteral("SUPER2\\PDATA\\DS000000.dbf"); }

} // namespace st::batchrec
