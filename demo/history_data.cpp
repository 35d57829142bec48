/*
 * Fills past days of the demo folder with made-up schedules, slips and water-truck runs.
 * fillHistory reads the master rows once, then gives each free day its own DayMaker, which writes
 * the rows through a shared Inserter inside one transaction on the shipping database; the sales
 * database is only read. Within a day the schedules come first, because the water runs pick from
 * the schedules just made. All choices of a day come from one generator seeded with its date, so
 * the number and order of the draws decide the rows: an added or moved draw changes everything
 * after it on that day.
 */
#include "demo/history_data.h"

#include "demo/row_inserter.h"
#include "demo/sample_data.h"
#include "engine/connection.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/schema.h"
#include "engine/settings.h"

#include <QDir>
#include <QMap>
#include <algorithm>

namespace st::demo {

namespace {

// A fixed generator (the standard library's distributions differ between
// implementations): the same seed gives the same days everywhere.
class Rng {
public:
    // The + 1 keeps seed 0 from starting at state 0. Overflow is wanted here: quint64 arithmetic
    // wraps the same way on every platform.
    explicit Rng(quint64 seed) : m_s(seed * 2654435761u + 1) {}
    // Gives a number from 0 to n - 1. n must be positive, since 0 would divide by zero; callers
    // that pass a list size rely on the check at the end of readMasters.
    int below(int n)
    {
        m_s = m_s * 6364136223846793005ULL + 1442695040888963407ULL;
        // Uses the upper bits because the low bits of a generator with a power-of-two modulus
        // repeat after short periods.
        return int((m_s >> 33) % quint64(n));
    }
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 m_s;
};

struct Party {
    QString code, name, tel;
};
// customer holds the code of the owning Party; siteOf matches on it.
struct Place {
    QString code, name, customer, tel;
};
struct MixRow {
    QString code, type, honhwa;
};
// cno keeps its leading blanks, as numbers are right-aligned in four characters (" 812"), so the
// slips carry the same text as CAR.
struct Truck {
    QString cno, name;
    double tare;
};

// DayMaker keeps pointers into these lists, so they must not change while days are being made.
struct Masters {
    QList<Party> customers, carriers;
    QList<Place> sites;
    QList<MixRow> mixes;
    QList<Truck> trucks;
};

// The product kind of each sample mix (0 asphalt, 1 recycled, 2 waste, 3
// material).
int kindOfMix(const QString &code)
{
    // A code that is not in the map counts as kind 0.
    static const QMap<QString, int> kinds = {{"0001", 0}, {"0002", 0}, {"0003", 0}, {"0004", 0},
                                             {"0005", 1}, {"0006", 1}, {"0007", 2}, {"0008", 3}};
    return kinds.value(code.trimmed(), 0);
}

// Every query is ordered because the rows are later picked by list position; another order would
// give other days for the same date.
Masters readMasters(eng::Connection &sales, eng::Connection &shipping)
{
    Masters m;
    for (const auto &r : sales.query(QStringLiteral("SELECT D11_CODE, D11_CNAME, D11_TEL FROM ZTLM110 ORDER BY D11_CODE")).rows) {
        // Customers and carriers share one table and are told apart by the first digit of the
        // code: 6 is a carrier.
        const Party p{r[0].toString().trimmed(), r[1].toString().trimmed(), r[2].toString().trimmed()};
        (p.code.startsWith(u'6') ? m.carriers : m.customers) << p;
    }
    for (const auto &r : sales.query(QStringLiteral("SELECT D16_CODE, D16_CNAME, D11_CODE, D16_TELE FROM ZTLM165 ORDER BY D16_CODE")).rows)
        m.sites << Place{r[0].toString().trimmed(), r[1].toString().trimmed(), r[2].toString().trimmed(), r[3].toString().trimmed()};
    for (const auto &r : sales.query(QStringLiteral("SELECT D14_CODE, TYPE, HONHWA FROM ZTLM140 ORDER BY D14_CODE")).rows)
        m.mixes << MixRow{r[0].toString().trimmed(), r[1].toString(), r[2].toString().trimmed()};
    for (const auto &r : shipping.query(QStringLiteral("SELECT CNO, NAME, BINCAR FROM CAR ORDER BY id")).rows)
        m.trucks << Truck{r[0].toString(), r[1].toString().trimmed(), r[2].toDouble()};
    // An empty list would make below() divide by zero and first() read past the end, so each list
    // needs at least one row.
    if (m.customers.isEmpty() || m.sites.isEmpty() || m.mixes.isEmpty() || m.trucks.isEmpty() || m.carriers.isEmpty())
        throw eng::EngineError(eng::ErrInternal, QStringLiteral("과거 일자를 만들 기초 자료가 없습니다"));
    return m;
}

// Takes minutes since midnight and lets the hour run past 24: 1465 gives "2425", which keeps a
// night truck's slips on the day it started and in rising order.
QString hhmmPlus(int minutes)
{
    return QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The status word of each status; 1 alternates void and return trip.
QString statusWord(int chek, Rng &rng)
{
    // Only status 1 and the default case draw from the generator; the others leave its state
    // alone.
    switch (chek) {
    case 1: return rng.chance(50) ? QStringLiteral("삭제") : QStringLiteral("회차");
    case 2: return QStringLiteral("재발");
    case 3: return QStringLiteral("수정");
    case 4: return QStringLiteral("호기");
    case 5: return QStringLiteral("탕수");
    default: return rng.chance(10) ? QStringLiteral("복구") : QString();
    }
}

// One object serves one day and one call of make(): slip numbers, the trip count and the list of
// schedules build up in its fields and are not reset.
class DayMaker {
public:
    // Seeding with the Julian day makes a day's rows independent of how many other days are made
    // or skipped.
    DayMaker(Inserter &ins, const Masters &m, QDate day, HistoryCounts &counts)
        : m_ins(ins), m_m(m), m_day(day), m_text(eng::dateText(day)), m_rng(quint64(day.toJulianDay())), m_counts(counts)
    {
    }

    void make()
    {
        const bool sunday = m_day.dayOfWeek() == Qt::Sunday;
        // Three schedules on a Sunday, six to ten on other days.
        const int n = sunday ? 3 : 6 + m_rng.below(5);
        static const int kindPattern[] = {0, 0, 1, 0, 2, 0, 3, 1, 0, 0};
        for (int i = 1; i <= n; ++i) {
            // Schedules 4 and 9 get no entity; of the rest, odd numbers go to "001" and even ones
            // to "002".
            const QString entity = i % 5 == 4 ? QString() : (i % 2 ? QStringLiteral("001") : QStringLiteral("002"));
            // One schedule a day stays without slips; its run still counts.
            const int trips = i == 2 ? 0 : 2 + m_rng.below(7);
            // First slips start 25 minutes apart: schedule 1 at 445 minutes, "0725", schedule 2 at
            // "0750".
            schedule(i, entity, kindPattern[(i - 1) % 10], trips, 7 * 60 + 25 * i, false);
        }
        // A night truck past midnight every third day.
        if (m_day.toJulianDay() % 3 == 0)
            schedule(n + 1, QStringLiteral("001"), 0, 4, 21 * 60 + 40, true);
        runs();
    }

private:
    // The pointers lead into the Masters lists, not to copies.
    struct Made {
        int code;
        const Party *customer;
        const Place *site;
        const MixRow *mix;
        QString entity;
        int hon;
        int trips;
        QString lastTime;
    };

    // Falls back to the first mix when no mix is of this kind; no draw is made then.
    const MixRow &mixOfKind(int kind)
    {
        QList<const MixRow *> fit;
        for (const MixRow &x : m_m.mixes)
            if (kindOfMix(x.code) == kind)
                fit << &x;
        return fit.isEmpty() ? m_m.mixes.first() : *fit[m_rng.below(int(fit.size()))];
    }

    // A customer without a site of its own gets the first site of the list, so a schedule is never
    // without one.
    const Place &siteOf(const Party &c)
    {
        QList<const Place *> fit;
        for (const Place &p : m_m.sites)
            if (p.customer == c.code)
                fit << &p;
        return fit.isEmpty() ? m_m.sites.first() : *fit[m_rng.below(int(fit.size()))];
    }

    // The next status of the day: every status once early in the day, then
    // mostly normal slips.
    int nextStatus()
    {
        // The starting point shifts with the date: a Julian day with remainder 2 gives 2, 3, 4, 5,
        // 0, 1. The count runs on from one schedule to the next.
        static const int firstOfDay[] = {0, 1, 2, 3, 4, 5};
        const int k = m_dayTrip++;
        if (k < 6)
            return firstOfDay[(k + int(m_day.toJulianDay() % 6)) % 6];
        const int r = m_rng.below(100);
        // Out of 100 draws about 82 are normal, 6 void and 3 each of statuses 2 to 5.
        return r < 82 ? 0 : r < 88 ? 1 : r < 91 ? 2 : r < 94 ? 3 : r < 97 ? 4 : 5;
    }

    // Slips are written before their schedule row, because that row carries the totals and the
    // last time and truck that the loop works out.
    void schedule(int code, const QString &entity, int hon, int trips, int firstMinute, bool night)
    {
        const Party &cust = m_m.customers[m_rng.below(int(m_m.customers.size()))];
        const Place &site = siteOf(cust);
        const MixRow &mix = mixOfKind(hon);
        // Drawn for day schedules too, although they don't use it; drawing it only at night would
        // shift all later picks.
        const Truck &nightTruck = m_m.trucks[m_rng.below(int(m_m.trucks.size()))];
        const QString plant = code % 2 ? QStringLiteral("1") : QStringLiteral("2");
        // Rows without an entity count as "001", so both share one run of slip numbers for each
        // product kind: kind 1 without entity uses the key "1001".
        const QString entityKey = QString::number(hon) + (entity.isEmpty() ? QStringLiteral("001") : entity);
        double ch = 0;
        int nuge = 0, minute = firstMinute;
        QString lastTime, lastCar;
        for (int t = 0; t < trips; ++t) {
            const int chek = nextStatus();
            const Truck &truck = night ? nightTruck : m_m.trucks[m_rng.below(int(m_m.trucks.size()))];
            const Party &carrier = m_m.carriers[m_rng.below(int(m_m.carriers.size()))];
            // Waste and material loads are 12.00 to 23.99, the other kinds 18.00 to 22.49.
            const double lube = hon == 2 || hon == 3 ? 12 + m_rng.below(1200) / 100.0 : 18 + m_rng.below(450) / 100.0;
            // A void slip adds neither load nor trip, yet it still uses up a slip number.
            if (chek != 1) {
                ch = eng::roundHalfAway(ch + lube, 2);
                ++nuge;
            }
            const QString time = hhmmPlus(minute);
            // A plant swap moves the slip to the other plant.
            const QString bno = chek == 4 ? (plant == u"1" ? QStringLiteral("2") : QStringLiteral("1")) : plant;
            // A void slip shows the totals it would have reached: after 40.00 in 2 trips, a void
            // of 20.00 carries 60.00 and 3, and the next counted slip is trip 3 again. The braces
            // are evaluated left to right, so the draws for the status word and the temperature
            // keep a fixed order.
            m_ins.insert(QStringLiteral("SONGJANG"),
                         {{"법인코드", entity}, {"CODE", code}, {"SCODE", cust.code}, {"SAHO", cust.name},
                          {"HCODE", site.code}, {"HYUN", site.name}, {"BCODE", mix.code}, {"BHAP", mix.type},
                          {"HON", hon}, {"TIME", time}, {"DATE", m_text}, {"CNO", truck.cno}, {"NAME", truck.name},
                          {"CONO", ++m_slipNo[entityKey]}, {"LUBE", lube}, {"NUGE2", chek == 1 ? ch + lube : ch},
                          {"CHEK", chek}, {"CHEK_CONT", statusWord(chek, m_rng)},
                          {"NUGE1", chek == 1 ? nuge + 1 : nuge}, {"BNO", bno}, {"HONHWA", mix.honhwa},
                          {"PRT", entity == u"002" ? 1 : 0}, {"M_BCODE", carrier.code}, {"M_BHAP", carrier.name},
                          {"S_TEL", cust.tel}, {"H_TEL", site.tel}, {"TEMP", hon <= 1 ? 155 + m_rng.below(15) : 0},
                          {"BINCAR", truck.tare}, {"CHULMAN", hochingTexts().shipper}});
            ++m_counts.slips;
            lastTime = time;
            lastCar = truck.cno;
            // The night truck needs 55 to 74 minutes a trip; from 21:40 its fourth slip is thus at
            // "2425" or later.
            minute += night ? 55 + m_rng.below(20) : 12 + m_rng.below(20);
        }
        // The planned quantity is never below what was shipped, so JAN cannot become negative.
        const double ye = trips == 0 ? 40 + 10 * m_rng.below(10) : std::max(ch, 0.0) + 10 * m_rng.below(8);
        // CHK is 0 once something has shipped. A schedule whose slips are all void stays at 1,
        // like one without slips.
        m_ins.insert(QStringLiteral("YEJUNG"),
                     {{"법인코드", entity}, {"CODE", code}, {"SCODE", cust.code}, {"SAHO", cust.name},
                      {"HCODE", site.code}, {"HYUN", site.name}, {"BCODE", mix.code}, {"BHAP", mix.type},
                      {"HON", hon}, {"YE", ye}, {"CH", ch}, {"JAN", eng::roundHalfAway(ye - ch, 2)}, {"NUGE", nuge},
                      {"HONHWA", mix.honhwa}, {"F_TIME", lastTime}, {"F_CARNO", lastCar}, {"STA_TIME", QStringLiteral("2")},
                      {"SPC_TIME", QStringLiteral("20")}, {"DATE", m_text}, {"S_TEL", cust.tel}, {"H_TEL", site.tel},
                      {"CHK", ch > 0 ? 0 : 1}});
        ++m_counts.schedules;
        m_made << Made{code, &cust, &site, &mix, entity, hon, trips, lastTime.isEmpty() ? hhmmPlus(firstMinute) : lastTime};
    }

    // Water-truck runs: two or three for schedules with slips, one for the
    // schedule without, and every fourth day a void one.
    void runs()
    {
        // These point into m_made, which must not grow from here on.
        QList<const Made *> withSlips, without;
        for (const Made &m : m_made)
            (m.trips > 0 ? withSlips : without) << &m;
        QList<QPair<const Made *, int>> plan; // schedule, status
        const int n = 2 + m_rng.below(2);
        // The same schedule can be drawn more than once.
        for (int i = 0; i < n && !withSlips.isEmpty(); ++i)
            plan << qMakePair(withSlips[m_rng.below(int(withSlips.size()))], 0);
        if (!without.isEmpty())
            plan << qMakePair(without.first(), 0);
        if (m_day.toJulianDay() % 4 == 0 && !withSlips.isEmpty())
            plan << qMakePair(withSlips.first(), 1);
        int no = 0;
        for (const auto &[m, chek] : plan) {
            const Truck &truck = m_m.trucks[m_rng.below(int(m_m.trucks.size()))];
            // Runs are 40 minutes apart, from "0940" for number 1; void runs are numbered along
            // with the rest.
            m_ins.insert(QStringLiteral("WATOR"),
                         {{"CONO", ++no}, {"WDATE", m_text}, {"WTIME", hhmmPlus(9 * 60 + 40 * no)}, {"CNO", truck.cno},
                          {"NAME", truck.name}, {"CODE", m->code}, {"SCODE", m->customer->code},
                          {"SAHO", m->customer->name}, {"HCODE", m->site->code}, {"HYUN", m->site->name},
                          {"BCODE", m->mix->code}, {"BHAP", m->mix->type}, {"BNO", QStringLiteral("1")},
                          {"CHEK", chek}, {"WA_NUGE1", no}, {"DATE", m_text}, {"법인코드", m->entity}, {"HON", m->hon}});
            ++m_counts.runs;
        }
    }

    Inserter &m_ins;
    const Masters &m_m;
    QDate m_day;
    QString m_text;
    Rng m_rng;
    HistoryCounts &m_counts;
    QMap<QString, int> m_slipNo; // product kind + entity -> the day's highest CONO
    QList<Made> m_made;
    int m_dayTrip = 0;
};

} // namespace

HistoryCounts fillHistory(const QString &folder, const QString &schemaText, QDate workDay, int days)
{
    HistoryCounts counts;
    // Zero or a negative count returns before any database is opened.
    if (days <= 0)
        return counts;
    const eng::Settings st = eng::Settings::load(QDir(folder).filePath(QStringLiteral("stations.ini")), folder);
    const eng::Schema schema = eng::Schema::parse(schemaText, QStringLiteral("schema/tables.txt"));
    auto sales = eng::Connection::open(st.dataSource(QStringLiteral("sales")), st.login(), eng::Secret());
    auto shipping = eng::Connection::open(st.dataSource(QStringLiteral("shipping")), st.login(), eng::Secret());
    const Masters masters = readMasters(*sales, *shipping);
    Inserter ins(*shipping, schema);
    // A single transaction covers all the days: a failure on the last one takes back the earlier
    // ones too.
    shipping->begin();
    try {
        for (int d = days; d >= 1; --d) {
            // A day the folder holds already (the batch records' day before)
            // is kept as it is.
            const QString day = eng::dateText(workDay.addDays(-d));
            // One schedule row is enough to skip the day; slips and runs are not looked at.
            if (shipping->scalar(QStringLiteral("SELECT COUNT(*) FROM YEJUNG WHERE DATE = ?"), {day}).toInt() > 0)
                continue;
            DayMaker(ins, masters, workDay.addDays(-d), counts).make();
            ++counts.days;
        }
        shipping->commit();
    } catch (...) {
        // The error goes on to the caller after the rollback, and the counts gathered so far are
        // lost with it.
        shipping->rollback();
        throw;
    }
    return counts;
}

} // namespace st::demo
