#include "status/past_day.h"

#include "engine/dates.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/numbers.h"

#include <QFileInfo>
#include <cmath>

namespace st {

QString dayStamp(const QDate &day)
{
    if (!day.isValid())
        throw eng::EngineError(eng::ErrInvalidArgument, QStringLiteral("날짜가 올바르지 않습니다"),
                               QStringLiteral("day file name"));
    return eng::yymmdd(day);
}

QString scheduleDayFile(const QDate &day, const QString &prefix)
{
    return prefix + QStringLiteral("YEDBF\\YE") + dayStamp(day) + QStringLiteral(".DBF");
}

QString slipDayFile(const QDate &day, const QString &prefix)
{
    return prefix + QStringLiteral("SODBF\\SO") + dayStamp(day) + QStringLiteral(".DBF");
}

DayFileRead appendDayFile(eng::LocalTable &copy, const QString &path, const eng::Cursor::Predicate &keep, bool empty)
{
    DayFileRead out;
    if (empty)
        copy.zap();
    if (!QFileInfo(path).isFile()) {
        out.missing = true;
        return out;
    }
    try {
        eng::LocalTable day(path, eng::LocalTable::Mode::Shared, eng::LocalTableOptions{.readOnly = true});
        if (keep)
            day.setFilter(keep);
        out.rows = copy.appendFrom(day);
    } catch (const eng::EngineError &e) {
        // Nothing of a damaged file stays in the copy.
        copy.zap();
        out.rows = 0;
        out.error = QStringLiteral("일자 파일 %1 을(를) 읽을 수 없습니다: %2").arg(QFileInfo(path).fileName(), e.message());
    }
    copy.goTop();
    return out;
}

namespace {
bool plantOne(const eng::Value &bno)
{
    const double n = eng::VAL(bno.toText());
    return std::fmod(std::fabs(std::trunc(n)), 2.0) == 1.0;
}
} // namespace

PlantTotals plantTotals(const eng::Cursor &slips)
{
    PlantTotals t;
    const int bno = slips.requireField(u"BNO"), chek = slips.requireField(u"CHEK"), lube = slips.requireField(u"LUBE");
    slips.eachRow([&](const eng::Record &r) {
        const double status = r.value(chek).toNumber();
        const bool one = plantOne(r.value(bno));
        if (status != 1 && status != 5)
            (one ? t.load1 : t.load2) += r.value(lube).toNumber();
        if (status != 1)
            (one ? t.trips1 : t.trips2) += 1;
    });
    t.load1 = eng::roundHalfAway(t.load1, 2);
    t.load2 = eng::roundHalfAway(t.load2, 2);
    return t;
}

ScheduleTotals scheduleTotals(const eng::Cursor &schedules)
{
    ScheduleTotals t;
    const int ye = schedules.requireField(u"YE"), ch = schedules.requireField(u"CH"), nuge = schedules.requireField(u"NUGE");
    schedules.eachRow([&](const eng::Record &r) {
        t.planned += r.value(ye).toNumber();
        t.shipped += r.value(ch).toNumber();
        t.trips += r.value(nuge).toNumber();
    });
    t.planned = eng::roundHalfAway(t.planned, 2);
    t.shipped = eng::roundHalfAway(t.shipped, 2);
    t.remaining = eng::roundHalfAway(t.planned - t.shipped, 2);
    return t;
}

} // namespace st
