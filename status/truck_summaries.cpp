/*
 * Builds per-truck tables and totals from the slips and the water-truck runs. For a table,
 * slipColumns copies the needed slip fields and adds a load and two counters, appendByName puts
 * the runs below them, and the joined rows are then grouped by truck and name or, for the ledger,
 * listed in order. Because the counters are plain data, the same kind of sum serves slips and
 * runs. How a slip counts is told by chek and chek_cont. The two figures functions make no table:
 * they walk the slips alone and leave the runs out.
 */
#include "status/truck_summaries.h"

#include "engine/cp949.h"
#include "engine/group_by.h"
#include "engine/numbers.h"
#include "status/report_range.h"
#include "status/report_summaries.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace st {

namespace {

using eng::Cursor;
using eng::FieldDef;
using eng::GroupColumn;
using eng::MemCursor;
using eng::Record;
using eng::Value;

FieldDef named(FieldDef f, const char *name)
{
    f.name = QString::fromUtf8(name);
    return f;
}

const FieldDef kClock{QStringLiteral("clock"), 'C', 5, 0};
const FieldDef kPlace{QStringLiteral("순번"), 'N', 6, 0};
// Times outside every readable HHMM: the earliest and latest of a truck
// without one.
constexpr double kNoEarliest = 999999;
// tripTime gives nothing below 0, so a maximum of -1 can only mean that no row of the truck had a
// readable time.
constexpr double kNoLatest = -1;

// How a slip row counts.
enum class Trip { Normal, Return, Deletion, TripOnly };

// The word matters only for chek 1, where returnTrip parts a return from a deletion; a code other
// than 1 and 5 is Normal whatever the word says.
Trip tripOf(double chek, const QString &word)
{
    if (chek == 5)
        return Trip::TripOnly;
    if (chek == 1)
        return returnTrip(chek, word) ? Trip::Return : Trip::Deletion;
    return Trip::Normal;
}

// The fields of a first-step row that say how it counts.
struct TripFields {
    // The positions belong to the cursor given to the constructor, so trip() and day() fit only
    // records of that table.
    int chek, word, date;
    explicit TripFields(const Cursor &c)
        : chek(c.requireField(u"chek"))
        , word(c.requireField(u"chek_cont"))
        , date(c.requireField(u"date"))
    {
    }
    Trip trip(const Record &r) const { return tripOf(r.value(chek).toNumber(), r.value(word).toText()); }
    QDate day(const Record &r) const { return r.value(date).toDate(); }
};

// The tons of a first-step slip row (출하량, the load) and its trip (차대수).
GroupColumn tonsWhen(const Cursor &c, const char *as, Cursor::Predicate when)
{
    return sumWhen(c, QStringLiteral("출하량"), named(kSumTons, as), std::move(when));
}
GroupColumn tripsWhen(const Cursor &c, const char *as, Cursor::Predicate when)
{
    return sumWhen(c, QStringLiteral("차대수"), named(kSumTrips, as), std::move(when));
}
GroupColumn runsWhen(const Cursor &c, const char *as, Cursor::Predicate when)
{
    // Slips carry 0 in 물차수, so they may pass the predicate without changing the number of runs.
    return sumWhen(c, QStringLiteral("물차수"), named(kSumRuns, as), std::move(when));
}

// The slip columns of a first step, with 출하량 = lube (own width), 차대수 1
// and 물차수 0.
std::vector<GroupColumn> slipColumns(const Cursor &s, std::initializer_list<const char *> fields)
{
    std::vector<GroupColumn> cols;
    for (const char *f : fields)
        cols.push_back(oneOf(s, QString::fromUtf8(f)));
    GroupColumn tons = oneOf(s, QStringLiteral("lube"), QStringLiteral("출하량"));
    // The load takes the definition of kSumTons in place of that of lube, so the sums built on it
    // have the same shape.
    tons.field = kSumTons;
    tons.asStored = false;
    cols.push_back(tons);
    // With 1 and 0 stored as data, counting becomes adding: three slips sum to 3 trips and 0 runs.
    cols.push_back(constantColumn(kSumTrips, Value(1)));
    cols.push_back(constantColumn(kSumRuns, Value(0)));
    return cols;
}

Cursor::Predicate dated(const Cursor &c, const SummaryInput &in)
{
    const int date = c.requireField(u"date");
    // Copies of the dates keep the predicate independent of the input structure, which it may
    // outlive.
    const QDate start = in.start, end = in.end;
    return [=](const Record &r) { return inRange(r.value(date).toDate(), start, end); };
}

Cursor::Predicate ofLedgerTruck(const Cursor &c, const QString &boxText)
{
    const int cno = c.requireField(u"cno");
    // The width comes from this cursor's own field, so slips and runs each need a predicate made
    // from their own table.
    const int width = c.fields()[cno].width;
    return [=](const Record &r) { return ledgerTruck(r.value(cno).toText(), width, boxText); };
}

// Every row of the view that is not hidden as deleted, whatever its filter
// (as the summaries read it).
template <class F>
void forEachSlip(const Cursor &s, F &&body)
{
    for (int r = 0; r < s.recordCount(); ++r)
        if (!(Cursor::deletedHidden() && s.rowDeleted(r)))
            body(Record(s, r));
}

} // namespace

bool ledgerTruck(const QString &cno, int width, const QString &boxText)
{
    // The padding lets a typed trailing blank end the number: with width 6, "12 " matches "12" but
    // not "123". An empty box text matches every truck. The width is counted in CP949, where a
    // Hangul syllable takes two bytes, and max keeps an overlong number from giving a negative
    // count.
    const QString asStored = cno + QString(std::max(0, width - eng::cp949::width(cno)), u' ');
    return asStored.startsWith(boxText);
}

std::optional<int> tripTime(const QString &time)
{
    const QString t = time.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only the digits 0 to 9 pass, so "07:30" with its colon is unreadable while "0730" gives 730.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return t.toInt();
}

QString tripClock(int hhmm)
{
    const int hour = hhmm / 100, minute = hhmm % 100;
    const QString mm = QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
    // Hours from 24 on belong to the night after: 2510 becomes "01:10". The leading zero sets them
    // apart from morning hours, since 110 becomes " 1:10".
    if (hour >= 24)
        return QStringLiteral("%1:").arg(hour - 24, 2, 10, QLatin1Char('0')) + mm;
    return QStringLiteral("%1:").arg(hour, 2) + mm;
}

std::unique_ptr<MemCursor> truckMonthSummary(const SummaryInput &in)
{
    // The slips are selected by entityProduct alone and the range is tested row by row further
    // down, because the 월_ columns also take slips outside it.
    const Cursor &s = requireView(in.slips, "S_NUGE");
    // The runs of the whole month, not only of the range.
    const auto water = waterTruckRows(requireView(in.runs, "Wv_Nuge"), monthStart(in.start), in.end);
    // (Ordered by cno as the result is: the groups and their first rows
    // come out the same without ordering the rows first.)
    auto first = eng::selectRows(QStringLiteral("myResult"), s,
                                 slipColumns(s, {"date", "cno", "name", "chek", "chek_cont", "lube"}), entityProduct(s, in));
    eng::appendByName(*first, *water);

    // How each row counts, found once: its kind of trip and whether it lies
    // in the range.
    const MemCursor &f = *first;
    const TripFields t(f);
    enum : quint8 { Normal = 1, Return = 2, Deletion = 4, TripOnly = 8, Ranged = 16 };
    // Shared, so that the predicates made below all hold the same marks. Entry r belongs to record
    // r + 1 of f, so f must not gain, lose or reorder rows from here on.
    auto marks = std::make_shared<std::vector<quint8>>(size_t(f.recordCount()));
    for (int r = 0; r < f.recordCount(); ++r) {
        const Record rec(f, r);
        const Trip trip = t.trip(rec);
        quint8 m = trip == Trip::Normal ? Normal : trip == Trip::Return ? Return : trip == Trip::Deletion ? Deletion : TripOnly;
        if (inRange(t.day(rec), in.start, in.end))
            m |= Ranged;
        (*marks)[size_t(r)] = m;
    }
    // Rows with any of the kinds, and (ranged) in the range.
    auto rows = [marks](quint8 kinds, bool ranged = false) -> Cursor::Predicate {
        return [marks, kinds, ranged](const Record &r) {
            // A return trip in the range is marked 2 + 16 = 18. It passes rows(Normal | Return,
            // true), as 18 & 3 is 2, and fails rows(Normal), as 18 & 1 is 0.
            const quint8 m = (*marks)[size_t(r.recno() - 1)];
            return (m & kinds) && (!ranged || (m & Ranged));
        };
    };
    // TripOnly is left out, so a truck with nothing but chek 5 rows gets no line.
    const quint8 any = Normal | Return | Deletion;
    return eng::groupInto(QStringLiteral("myResult4"), f,
                          {keyOf(f, QStringLiteral("cno")), keyOf(f, QStringLiteral("name")), oneOf(f, QStringLiteral("lube")),
                           tonsWhen(f, "출하량", rows(Normal, true)), tripsWhen(f, "회전수", rows(Normal, true)),
                           tonsWhen(f, "회차량", rows(Return, true)), tripsWhen(f, "회차수", rows(Return, true)),
                           tripsWhen(f, "월_회차수", rows(Return)), tonsWhen(f, "총출하량", rows(Normal | Return, true)),
                           tripsWhen(f, "총_회전수", rows(Normal | Return, true)), tonsWhen(f, "삭제량", rows(Deletion, true)),
                           tripsWhen(f, "삭제수", rows(Deletion, true)), tripsWhen(f, "월_회전수", rows(Normal | Return)),
                           runsWhen(f, "물차수", rows(any, true)), runsWhen(f, "월_물차수", rows(any))},
                          rows(any), {{QStringLiteral("cno")}});
}

std::unique_ptr<MemCursor> truckRangeSummary(const SummaryInput &in)
{
    const Cursor &s = requireView(in.slips, "S_NUGE");
    const auto water = waterTruckRows(requireView(in.runs, "Wv_Nuge"), in.start, in.end);
    // The range is tested on the slips themselves, so date need not be among the copied columns.
    const Cursor::Predicate ranged = dated(s, in), meets = entityProduct(s, in);
    auto first = eng::selectRows(QStringLiteral("myResult"), s, slipColumns(s, {"cno", "name", "lube", "chek", "chek_cont", "time"}),
                                 [&](const Record &r) { return ranged(r) && meets(r); });
    eng::appendByName(*first, *water);

    const MemCursor &f = *first;
    const int chek = f.requireField(u"chek"), word = f.requireField(u"chek_cont"), time = f.requireField(u"time");
    // Rows that meet neither test stay in the table: they add to no trip figure, yet they give
    // their truck a line and their times count for the first and last trip.
    auto counted = [=](const Record &r) { return countedSlip(r.value(chek).toNumber()); };
    auto returned = [=](const Record &r) { return returnTrip(r.value(chek).toNumber(), r.value(word).toText()); };
    // The earliest and latest readable time; empty and unreadable ones stay out.
    auto clock = [time](double none) {
        return [time, none](const Record &r) {
            // Times "0730", empty and "2510" give the minimum 730 from 730, 999999 and 2510, and
            // the maximum 2510 from 730, -1 and 2510.
            const std::optional<int> t = tripTime(r.value(time).toText());
            return Value(t ? double(*t) : none);
        };
    };
    // Six digits, just enough to hold kNoEarliest.
    const FieldDef minute{QStringLiteral("hhmm"), 'N', 6, 0};
    auto grouped = eng::groupInto(
        QStringLiteral("myResult"), f,
        {keyOf(f, QStringLiteral("cno")), keyOf(f, QStringLiteral("name")), tonsWhen(f, "출하량", counted),
         tripsWhen(f, "회전수", counted), tripsWhen(f, "회차수", returned), runsWhen(f, "물차수", [](const Record &) { return true; }),
         GroupColumn{GroupColumn::Kind::Min, named(minute, "첫"), clock(kNoEarliest)},
         GroupColumn{GroupColumn::Kind::Max, named(minute, "막"), clock(kNoLatest)}},
        {}, {{QStringLiteral("cno")}});

    const MemCursor &g = *grouped;
    const int earliest = g.requireField(u"첫"), latest = g.requireField(u"막");
    auto clockOf = [](int field, double none) {
        return [field, none](const Record &r) {
            const double v = r.value(field).toNumber();
            return Value(v == none ? QString() : tripClock(int(v)));
        };
    };
    std::vector<GroupColumn> out;
    for (const char *n : {"cno", "name", "출하량", "회전수", "회차수", "물차수"})
        out.push_back(oneOf(g, QString::fromUtf8(n)));
    out.push_back(eng::computedColumn(named(kClock, "첫차"), clockOf(earliest, kNoEarliest)));
    out.push_back(eng::computedColumn(named(kClock, "막차"), clockOf(latest, kNoLatest)));
    return eng::selectRows(QStringLiteral("myResult4"), g, out);
}

std::unique_ptr<MemCursor> truckLedger(const SummaryInput &in)
{
    const Cursor &s = requireView(in.slips, "S_NUGE");
    const auto water = waterTruckRows(requireView(in.runs, "Wv_Nuge"), in.start, in.end);
    const Cursor::Predicate ranged = dated(s, in), meets = entityProduct(s, in), truck = ofLedgerTruck(s, in.truck);
    const int chek = s.requireField(u"chek"), word = s.requireField(u"chek_cont");
    auto first = eng::selectRows(QStringLiteral("myResult"), s,
                                 slipColumns(s, {"cno", "name", "date", "scode", "saho", "hcode", "hyun", "bcode", "bhap",
                                                 "time", "lube", "code", "cono", "chek", "chek_cont"}),
                                 [&](const Record &r) {
                                     const double c = r.value(chek).toNumber();
                                     // Slips that are neither counted nor return trips drop out
                                     // here, so the ledger needs no further test of chek.
                                     return ranged(r) && truck(r) && (countedSlip(c) || returnTrip(c, r.value(word).toText()))
                                            && meets(r);
                                 });
    // The runs are appended behind the slips, so the present count is also the zero-based row of
    // the first run.
    const int runsFrom = first->recordCount();
    eng::appendByName(*first, *water, ofLedgerTruck(*water, in.truck));
    // The runs' lines (from the water-truck rows, whatever slip number a
    // real slip may carry).
    for (int r = runsFrom; r < first->recordCount(); ++r) {
        // replace writes to the current record, so each run has to be made current first.
        first->go(r + 1);
        first->replace(u"bcode", QStringLiteral("물차"));
        first->replace(u"bhap", QStringLiteral("물차"));
    }
    const MemCursor &f = *first;
    // Only these columns go on; chek, chek_cont and the two counters end with the first step.
    std::vector<GroupColumn> out;
    for (const char *n : {"cno", "name", "date", "scode", "saho", "hcode", "hyun", "bcode", "bhap", "time", "lube", "출하량"})
        out.push_back(oneOf(f, QString::fromUtf8(n)));
    out.push_back(eng::computedColumn(kPlace, [](const Record &r) { return Value(double(r.recno())); }));
    out.push_back(oneOf(f, QStringLiteral("code")));
    out.push_back(oneOf(f, QStringLiteral("cono")));
    // Slips and runs are mixed here by date and time, which undoes their split at runsFrom; the
    // run lines must be marked before this.
    return eng::selectRows(QStringLiteral("myResult4"), f, out, {},
                           {{QStringLiteral("date")}, {QStringLiteral("time")}, {QStringLiteral("scode")}, {QStringLiteral("hcode")}});
}

TruckFigures lastDayFigures(const SummaryInput &in)
{
    const Cursor &s = requireView(in.slips, "S_NUGE");
    SummaryInput lastDay = in;
    // Start and end on the same day narrow the copied input to that day; the caller's input stays
    // as it was.
    lastDay.start = in.end;
    const Cursor::Predicate counted = countedInRange(s, lastDay, false);
    const int lube = s.requireField(u"lube");
    TruckFigures f;
    forEachSlip(s, [&](const Record &rec) {
        if (!counted(rec))
            return;
        const double load = rec.value(lube).toNumber();
        f.lube += load;
        // A slip without a positive load is no trip: loads of 6.5, 0 and 7 give 13.5 tons and 2
        // trips.
        f.trips += load > 0 ? 1 : 0;
    });
    // Rounded once, after the sum, so that small rounding differences of single slips cannot add
    // up.
    f.lube = eng::roundHalfAway(f.lube, 2);
    return f;
}

TruckFigures ledgerFigures(const SummaryInput &in)
{
    const Cursor &s = requireView(in.slips, "S_NUGE");
    // Load and trips follow separate tests: countedInRange alone decides the load, while a trip
    // needs a positive load, the range, the ledger truck and a counted or return slip. One slip
    // may therefore add to one figure and not to the other.
    const Cursor::Predicate counted = countedInRange(s, in, false), ranged = dated(s, in), truck = ofLedgerTruck(s, in.truck);
    const int lube = s.requireField(u"lube"), chek = s.requireField(u"chek"), word = s.requireField(u"chek_cont");
    TruckFigures f;
    forEachSlip(s, [&](const Record &rec) {
        const double load = rec.value(lube).toNumber();
        if (counted(rec))
            f.lube += load;
        if (load > 0 && ranged(rec) && truck(rec)
            && (countedSlip(rec.value(chek).toNumber()) || returnTrip(rec.value(chek).toNumber(), rec.value(word).toText())))
            ++f.trips;
    });
    f.lube = eng::roundHalfAway(f.lube, 2);
    return f;
}

} // namespace st
