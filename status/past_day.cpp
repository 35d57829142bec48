/*
 * Brings one past day's schedules or slips into a working table and adds up their totals. The name
 * functions turn a date into a file name, appendDayFile fills the caller's table from that file,
 * and the two totals functions run over such a table. A missing file and rows that do not fit are
 * reported in the returned DayFileRead, not thrown, so callers have to look at it before they
 * trust an empty table.
 */
#include "status/past_day.h"

#include "common/day_file.h"
#include "data/station.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "engine/settings.h"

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

// The prefix is put in front as it stands, so a folder must bring its own trailing backslash.
QString slipDayFile(const QDate &day, const QString &prefix)
{
    return prefix + QStringLiteral("SODBF\\SO") + dayStamp(day) + QStringLiteral(".DBF");
}

DayFileRead appendDayFile(eng::LocalTable &copy, const QString &programFolder, const QString &name,
                          const eng::DriveMap &drives, const eng::Cursor::Predicate &keep)
{
    DayFileRead out;
    copy.zap();
    // A missing file is no fault: the day simply has no rows.
    const QString path = eng::tryResolvePath(programFolder, name, drives);
    // A name that resolves to no path is not counted as missing: it goes on to readDayFile, so
    // that the caller can get an error instead of a day without rows.
    if (!path.isEmpty() && !QFileInfo(path).isFile()) {
        out.missing = true;
        return out;
    }
    DayFile day = readDayFile(programFolder, name, drives);
    if (!day.ok()) {
        out.error = day.message;
        return out;
    }
    try {
        // Set on the day table just read, so the filter limits what is appended and leaves the
        // copy's own filter alone.
        if (keep)
            day.table->setFilter(keep);
        out.rows = copy.appendFrom(*day.table);
    } catch (const eng::EngineError &e) {
        // Nothing of a file whose rows do not fit the copy stays in it.
        copy.zap();
        out.rows = 0;
        out.error = QStringLiteral("일자 화일 %1 을(를) 읽을 수 없습니다.\n%2").arg(name, e.message());
    }
    copy.goTop();
    return out;
}

DayFileRead appendDayFile(eng::LocalTable &copy, const Station &s, const QString &name, const eng::Cursor::Predicate &keep)
{
    return appendDayFile(copy, s.folder(), name, s.settings() ? s.settings()->drives() : eng::DriveMap{}, keep);
}

namespace {
bool plantOne(const eng::Value &bno)
{
    const double n = eng::VAL(bno.toText());
    // The fraction is cut off first and the sign dropped, so 1.9 and -3 both count as odd; 0 is
    // even and falls to plant 2.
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
        // Loads and trips follow different rules: a row with CHEK 5 and LUBE 6 adds one trip but
        // no load, and a row with CHEK 1 adds neither.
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
    // Taken from the rounded sums so that the three figures agree with each other: 10.00 planned
    // and 7.25 shipped leave 2.75.
    t.remaining = eng::roundHalfAway(t.planned - t.shipped, 2);
    return t;
}

} // namespace st
