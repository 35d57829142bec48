// The report screen on a month: 10,000 slips, 1,000 schedules and 400
// water-truck runs in March, in the running status station (offscreen), on
// SQLite and, when the cluster of scripts/test is up (TAVO_PG_*), on
// PostgreSQL through ODBC. Median of the runs.
//
//   load     rview's load (the three range views opened with their
//            parameters, the figures) against the three SELECTs by hand on
//            the same connection, rows kept as a view keeps them. Targets: at
//            most 1.5 times, under 1 s (SQLite) and 1.5 s (PostgreSQL).
//   summary  each summary's own steps (from the views' rows to its rows)
//            against the hand-written SQL giving its rows (GROUP BY, UNION
//            ALL of the runs), rows kept. Targets: at most 3 times, under
//            300 ms. Beside it, without a target, the whole button: the
//            steps, myResult4 written as a table, the grid bound.
//            The truck summaries 5, 8 and 9 likewise (5 against SUM(CASE ...)
//            by truck; 9 the ledger of one truck).
//   chart    the truck chart of summary 5 (170 trucks): its data text built
//            from myResult4, read by the chart, drawn. Target: under 100 ms.
//   pdf      summary 6 printed to a PDF (SANGSE_SONG, one line per slip)
//            against drawing the same strings with QPainter into the same
//            writer. Targets: at most 1.5 times, under 5 s, peak under 300 MB.
//   car_disp1 one truck's trips on a day of 3,000 slips: the screen's
//            opening (the slip view re-read, the rows, count and total,
//            the grid bound) against one fetch of the day's slips by hand,
//            rows kept. Targets: at most 1.2 times, under 150 ms (SQLite).
//
//   bench_report_month [runs]
#include "bench/common/direct_pdf.h"
#include "bench/common/measure.h"
#include "bench/common/station_bench.h"
#include "data/report_print.h"
#include "data/station.h"
#include "engine/connection.h"
#include "engine/dates.h"
#include "engine/schema.h"
#include "engine/viewcursor.h"
#include "report/output.h"
#include "report/report.h"
#include "report/chart.h"
#include "status/car_disp1_form.h"
#include "status/report_summaries.h"
#include "status/rview_form.h"
#include "ui/controls.h"

#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace st;

namespace {

constexpr int kSlips = 10000;
constexpr int kSchedules = 1000;
constexpr int kRuns = 400;
// Counted from kFirst, so the data covers March 1 to March 30.
constexpr int kDays = 30;
const QDate kFirst(2024, 3, 1);
// The day of car_disp1, outside the month.
constexpr int kDaySlips = 3000;
// It lies after the last filled day, March 30, so these slips stay out of the month's ranges and
// do not change the summaries.
const QDate kBusyDay(2024, 4, 1);
// The month's slips use trucks 1000 to 1149 in turn, so this one gets every 150th slip, 67 of the
// 10,000. The water trucks start at 2000, so its ledger has no run lines.
const QString kLedgerTruck = QStringLiteral("1000");

using bench::median;
using bench::timedMs;

// Turns a row index into its date: with 334 rows a day, row 333 falls on March 1 and row 334 on
// March 2. The minimum keeps any surplus rows on the last day, inside the range that the summaries
// ask for.
QString dayOf(int i, int perDay)
{
    return eng::dateText(kFirst.addDays(std::min(i / perDay, kDays - 1)));
}

// A month: schedules numbered 1 to 34 a day; slips of every status (most
// normal) of company 1 ("001" and no code), asphalt; runs for schedules.
void fillMonth(eng::Connection &c, const eng::Schema &schema)
{
    // Picked by schedule % 4. The summaries accept both "001" and a blank code, so their company
    // condition keeps all four.
    const char *entities[] = {"001", "", "001", "001"};
    // Rounded up so that 30 days are enough: (1000 + 29) / 30 = 34 a day, which leaves 14 for the
    // last day.
    const int schedulesPerDay = (kSchedules + kDays - 1) / kDays;
    // The columns a row does not set: the first day, 0 and a text.
    auto insert = [&](const QString &table, int n, const std::function<QVariant(const eng::FieldDef &, int)> &special) {
        // The callback gives the value of one field in row i. The caller's special function is
        // asked first and the defaults below fill the rest, so a new column in the schema needs no
        // change here unless its value matters.
        bench::insertRows(c, schema, table, n, [&](const eng::FieldDef &f, int i) -> QVariant {
            const QVariant v = special(f, i);
            // An invalid QVariant means "not set here". An empty string is a valid one, so the
            // blank company code is stored as blank and is not replaced by the filler text.
            if (v.isValid())
                return v;
            if (f.type == 'D')
                return eng::dateText(kFirst);
            if (f.type == 'N')
                return 0.0;
            return f.coerce(eng::Value(QStringLiteral("텍스트 %1").arg(i % 97))).toText();
        });
    };
    // The schedule a slip or run belongs to, and its texts.
    auto party = [&](const eng::FieldDef &f, int schedule) -> QVariant {
        // The three cycles meet again after 300 schedules, so there are 300 different combinations
        // of customer, site and mix. This decides how many lines the grouped summaries have.
        const int customer = schedule % 60, site = schedule % 150, mix = schedule % 12;
        // Numbers restart daily: schedule 33 has number 34, and schedule 34, the first of March 2,
        // has number 1 again.
        if (f.name == QLatin1String("CODE"))
            return double(schedule % schedulesPerDay + 1);
        // The first digit is the group that the summaries cut out as mg: customer 8 gives 200008,
        // customer 7 gives 100007. Both groups must occur for the descending sort on mg to have
        // any work.
        if (f.name == QLatin1String("SCODE"))
            return QStringLiteral("%1%2").arg(customer % 4 == 0 ? 2 : 1).arg(customer, 5, 10, QLatin1Char('0'));
        if (f.name == QLatin1String("SAHO"))
            return QStringLiteral("거래처 %1 건설(주)").arg(customer);
        if (f.name == QLatin1String("HCODE"))
            return QStringLiteral("%1").arg(site, 4, 10, QLatin1Char('0'));
        if (f.name == QLatin1String("HYUN"))
            return QStringLiteral("현장 %1 도로포장 공사").arg(site);
        if (f.name == QLatin1String("BCODE"))
            return QStringLiteral("%1").arg(mix, 4, 10, QLatin1Char('0'));
        if (f.name == QLatin1String("BHAP"))
            return QStringLiteral("WC-%1 밀입도 표층       13mm AP-3 (PG64-22)").arg(mix);
        if (f.name == QStringLiteral("법인코드"))
            return QString::fromLatin1(entities[schedule % 4]);
        // The summaries select slips and schedules with hon = 0, so another value here would drop
        // rows from them.
        if (f.name == QLatin1String("HON"))
            return 0.0;
        return {};
    };
    // One transaction holds the four inserts up to the commit at the end of the function.
    c.begin();
    insert(QStringLiteral("YEJUNG"), kSchedules, [&](const eng::FieldDef &f, int i) -> QVariant {
        if (f.type == 'D')
            return dayOf(i, schedulesPerDay);
        if (f.name == QLatin1String("YE"))
            return 200.0 + i % 300;
        return party(f, i);
    });
    const int slipsPerDay = (kSlips + kDays - 1) / kDays;
    insert(QStringLiteral("SONGJANG"), kSlips, [&](const eng::FieldDef &f, int i) -> QVariant {
        const int day = i / slipsPerDay;
        // Ties the slip to a schedule of its own day. Slip 400 is on day 1 at position 66, so it
        // belongs to schedule 34 + 66 % 34 = 66, which is also dated March 2. Number, customer,
        // site and mix then agree between the two tables.
        const int schedule = day * schedulesPerDay + (i % slipsPerDay) % schedulesPerDay;
        if (f.type == 'D')
            return dayOf(i, slipsPerDay);
        // Slip numbers restart at 1 on each day and reach 334.
        if (f.name == QLatin1String("CONO"))
            return double(i % slipsPerDay + 1);
        // The order of the tests matters: 1261 is divisible by both 97 and 13 and gets 1. The
        // summaries leave out 1 and 5 but count 2, so of the 10,000 slips 104 drop out with 1 and
        // 98 with 5, and 9,798 are counted.
        if (f.name == QLatin1String("CHEK"))
            return double(i % 97 == 0 ? 1 : i % 101 == 0 ? 5 : i % 13 == 0 ? 2 : 0);
        // Runs from 18.00 to 22.49.
        if (f.name == QLatin1String("LUBE"))
            return 18.0 + (i % 450) / 100.0;
        // Hour and minute as four digits: slip 30 gives hour 7 + 30 / 25 = 8 and minute 210 % 60 =
        // 30, so "0830". The hours go from 07 to 20. Summary 10 groups by the first two
        // characters, so the leading zero is needed.
        if (f.name == QLatin1String("TIME"))
            return QStringLiteral("%1%2").arg(7 + (i % slipsPerDay) / 25, 2, 10, QLatin1Char('0')).arg((i * 7) % 60, 2, 10, QLatin1Char('0'));
        // NAME below uses the same i % 150, so a truck has one driver text and grouping by cno and
        // name gives one line for it.
        if (f.name == QLatin1String("CNO"))
            return QStringLiteral("%1").arg(1000 + i % 150);
        if (f.name == QLatin1String("NAME"))
            return QStringLiteral("기사%1").arg(i % 150);
        if (f.name == QLatin1String("BINCAR"))
            return 11.5;
        if (f.name == QLatin1String("TEMP"))
            return 160.0;
        return party(f, schedule);
    });
    // Rounded up to 14 a day, so the 400 runs are used up on March 29, the last day having 8.
    const int runsPerDay = (kRuns + kDays - 1) / kDays;
    insert(QStringLiteral("WATOR"), kRuns, [&](const eng::FieldDef &f, int i) -> QVariant {
        const int day = i / runsPerDay;
        // Runs are selected by wdate in the summaries. Other date columns of this table fall
        // through to the default, the first day.
        if (f.name == QLatin1String("WDATE") || f.name == QLatin1String("DATE"))
            return dayOf(i, runsPerDay);
        if (f.name == QLatin1String("WTIME"))
            return QStringLiteral("1030");
        // Every 25th run gets 1 and is left out by the summaries, so 384 of the 400 count.
        if (f.name == QLatin1String("CHEK"))
            return double(i % 25 == 0 ? 1 : 0);
        // Numbers 2000 to 2019 do not overlap the slips' trucks, so the truck summaries list 150 +
        // 20 = 170 trucks.
        if (f.name == QLatin1String("CNO"))
            return QStringLiteral("%1").arg(2000 + i % 20);
        if (f.name == QLatin1String("NAME"))
            return QStringLiteral("지원%1").arg(i % 20);
        // The run takes its texts from a schedule of its own day: run 20 is on day 1 and gets
        // schedule 34 + 20 = 54.
        return party(f, day * schedulesPerDay + i % schedulesPerDay);
    });
    // A busy day of its own for car_disp1: 150 trucks, 20 slips each.
    insert(QStringLiteral("SONGJANG"), kDaySlips, [&](const eng::FieldDef &f, int i) -> QVariant {
        if (f.type == 'D')
            return eng::dateText(kBusyDay);
        // All slips share one date here, so the number runs through from 1 to 3000.
        if (f.name == QLatin1String("CONO"))
            return double(i + 1);
        if (f.name == QLatin1String("CHEK"))
            return double(i % 97 == 0 ? 1 : i % 101 == 0 ? 5 : i % 13 == 0 ? 2 : 0);
        if (f.name == QLatin1String("LUBE"))
            return 18.0 + (i % 450) / 100.0;
        // 200 slips an hour: the last one, 2999, gets hour 6 + 14 = 20.
        if (f.name == QLatin1String("TIME"))
            return QStringLiteral("%1%2").arg(6 + i / 200, 2, 10, QLatin1Char('0')).arg((i * 7) % 60, 2, 10, QLatin1Char('0'));
        if (f.name == QLatin1String("CNO"))
            return QStringLiteral("%1").arg(1000 + i % 150);
        if (f.name == QLatin1String("NAME"))
            return QStringLiteral("기사%1").arg(i % 150);
        // Only the texts and the number are borrowed from the month's schedules; no schedule is
        // inserted for this day.
        return party(f, i % kSchedules);
    });
    // The rows must be committed before the station opens its views on them.
    c.commit();
}

// The hand-written SQL giving each summary's rows (company 1, asphalt).
QString summarySql(int n)
{
    const QString e = eng::sqlName(QStringLiteral("법인코드"));
    // The conditions on a slip, shared by several summaries. Each use brings one pair of date
    // placeholders, which summaryParams has to match; the runs condition below brings another.
    const QString counted = QStringLiteral("chek NOT IN (1, 5) AND date BETWEEN ? AND ? AND (%1 = '001' OR TRIM(%1) = '') AND hon = 0").arg(e);
    const QString runs = QStringLiteral("chek NOT IN (1, 5) AND wdate BETWEEN ? AND ?");
    switch (n) {
    case 1:
        // Slips carry 1 trip and 0 runs, water-truck runs the reverse, so plain sums count both
        // kinds in one grouping. It has to be UNION ALL: UNION would merge slips with equal
        // columns and lose their tons. The schedule number is not grouped, so MIN(code) picks the
        // lowest one.
        return QStringLiteral("SELECT mg, MIN(code), scode, saho, hcode, hyun, bcode, bhap, SUM(tons), SUM(trips), SUM(runs) FROM ("
                              " SELECT substr(scode,1,1) mg, code, saho, scode, hyun, hcode, bcode, bhap, lube tons, 1 trips, 0 runs"
                              " FROM songjang WHERE %1 UNION ALL SELECT substr(scode,1,1), code, saho, scode, hyun, hcode, bcode, bhap,"
                              " 0, 0, 1 FROM wator WHERE %2) t GROUP BY mg, saho, scode, hyun, hcode, bcode, bhap"
                              " ORDER BY mg DESC, saho, scode, hyun, hcode, bcode, bhap")
            .arg(counted, runs);
    case 3:
        // As summary 1, but the schedule number is part of the grouping, so the same customer,
        // site and mix under two numbers gives two lines.
        return QStringLiteral("SELECT code, scode, saho, hcode, hyun, bcode, bhap, SUM(tons), SUM(trips), SUM(runs) FROM ("
                              " SELECT code, scode, saho, hcode, hyun, bcode, bhap, lube tons, 1 trips, 0 runs FROM songjang WHERE %1"
                              " UNION ALL SELECT code, scode, saho, hcode, hyun, bcode, bhap, 0, 0, 1 FROM wator WHERE %2) t"
                              " GROUP BY code, scode, saho, hcode, hyun, bcode, bhap ORDER BY scode, code")
            .arg(counted, runs);
    case 4:
        // Slips only, hence a single date range. MIN picks one text for each bcode, as the texts
        // are not grouped.
        return QStringLiteral("SELECT bcode, MIN(bhap), MIN(honhwa), SUM(lube) FROM songjang WHERE %1 GROUP BY bcode ORDER BY bcode")
            .arg(counted);
    case 6:
        // No grouping: 9,798 slips and 384 runs give 10,182 lines. A run has no slip number, mix
        // or tons, so constants fill those columns to give both halves of the union the same
        // shape.
        return QStringLiteral("SELECT scode, saho, hcode, hyun, bcode, bhap, cono, cno, name, time, lube, lube, bincar, temp FROM ("
                              " SELECT substr(scode,1,1) mg, scode, saho, hcode, hyun, bcode, bhap, cono, cno, name, time, lube, bincar, temp"
                              " FROM songjang WHERE %1 UNION ALL SELECT substr(scode,1,1), scode, saho, hcode, hyun, '물차', '물차', 9999,"
                              " cno, name, wtime, 0, 0, 0 FROM wator WHERE %2) t ORDER BY mg DESC, saho, scode, hyun, hcode, bcode, cono")
            .arg(counted, runs);
    case 7:
        // Schedules have no chek condition, so all 1,000 of them are listed.
        return QStringLiteral("SELECT substr(scode,1,1) mg, code, scode, saho, hcode, hyun, bcode, bhap, ye FROM yejung"
                              " WHERE date BETWEEN ? AND ? AND (%1 = '001' OR TRIM(%1) = '') AND hon = 0"
                              " ORDER BY mg DESC, saho, scode, hyun, hcode, bcode")
            .arg(e);
    case 10:
        return QStringLiteral("SELECT substr(time,1,2) h, SUM(lube) FROM songjang WHERE %1 GROUP BY substr(time,1,2) ORDER BY h").arg(counted);
    case 5: {
        // Three kinds of slip by truck. Status 5 is already removed in the inner SELECT, so "not
        // 1" is enough for the normal ones; status 1 is split by the text in chek_cont. The filler
        // text never equals the one tested, so the filled slips with status 1 land in del.
        const QString normal = QStringLiteral("chek <> 1"), ret = QStringLiteral("chek = 1 AND TRIM(chek_cont) = '회차'");
        const QString del = QStringLiteral("chek = 1 AND TRIM(chek_cont) <> '회차'"), range = QStringLiteral("d BETWEEN ? AND ?");
        // One conditional sum: rows that fail the condition add 0, so a single pass over the union
        // fills all the columns.
        auto sum = [](const QString &what, const QString &when) {
            return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(when, what);
        };
        // Nine of these columns contain range, and each brings its own pair of placeholders. The
        // brackets around the OR are needed where range follows, because AND binds tighter;
        // without them normal slips outside the range would count too.
        const QStringList cols = {sum("tons", normal + " AND " + range), sum("trips", normal + " AND " + range),
                                  sum("tons", ret + " AND " + range),    sum("trips", ret + " AND " + range),
                                  sum("trips", ret),                     sum("tons", "(" + normal + " OR " + ret + ") AND " + range),
                                  sum("trips", "(" + normal + " OR " + ret + ") AND " + range),
                                  sum("tons", del + " AND " + range),    sum("trips", del + " AND " + range),
                                  sum("trips", normal + " OR " + ret),   sum("runs", range),
                                  QStringLiteral("SUM(runs)")};
        // Run rows carry chek 0, so they pass as normal but add 0 tons and 0 trips, and show only
        // in the two run columns.
        return QStringLiteral("SELECT cno, name, MIN(tons), %1 FROM ("
                              " SELECT date d, cno, name, chek, chek_cont, lube tons, 1 trips, 0 runs FROM songjang"
                              " WHERE date BETWEEN ? AND ? AND chek <> 5 AND (%2 = '001' OR TRIM(%2) = '') AND hon = 0 UNION ALL"
                              " SELECT wdate, cno, name, 0, '', 0, 0, 1 FROM wator WHERE %3) t GROUP BY cno, name ORDER BY cno")
            .arg(cols.join(QStringLiteral(", ")), e, runs);
    }
    case 8:
        // The status is tested inside the sums and not in WHERE, so a truck with only excluded
        // slips still gets its line. A blank time becomes NULL, since the CASE has no ELSE, and
        // MIN and MAX skip it; otherwise a blank would be the earliest time.
        return QStringLiteral("SELECT cno, name, SUM(CASE WHEN chek NOT IN (1, 5) THEN tons ELSE 0 END),"
                              " SUM(CASE WHEN chek NOT IN (1, 5) THEN trips ELSE 0 END),"
                              " SUM(CASE WHEN chek = 1 AND TRIM(chek_cont) = '회차' THEN trips ELSE 0 END), SUM(runs),"
                              " MIN(CASE WHEN TRIM(t) <> '' THEN t END), MAX(CASE WHEN TRIM(t) <> '' THEN t END) FROM ("
                              " SELECT cno, name, chek, chek_cont, lube tons, 1 trips, 0 runs, time t FROM songjang"
                              " WHERE date BETWEEN ? AND ? AND (%1 = '001' OR TRIM(%1) = '') AND hon = 0 UNION ALL"
                              " SELECT cno, name, 0, '', 0, 0, 1, wtime FROM wator WHERE %2) t GROUP BY cno, name ORDER BY cno")
            .arg(e, runs);
    case 9:
        // The truck is written into the text as a literal, so only the two date ranges remain as
        // placeholders. Slips with status 1 are kept when their text marks them as the second kind
        // of summary 5.
        return QStringLiteral("SELECT cno, name, date, scode, saho, hcode, hyun, bcode, bhap, time, lube, lube, code, cono FROM ("
                              " SELECT cno, name, date, scode, saho, hcode, hyun, bcode, bhap, time, lube, code, cono FROM songjang"
                              " WHERE date BETWEEN ? AND ? AND cno = '%2' AND (chek NOT IN (1, 5) OR (chek = 1 AND TRIM(chek_cont) = '회차'))"
                              " AND (%1 = '001' OR TRIM(%1) = '') AND hon = 0 UNION ALL"
                              " SELECT cno, name, wdate, scode, saho, hcode, hyun, '물차', '물차', wtime, 0, code, 9999 FROM wator"
                              " WHERE %3 AND cno = '%2') t ORDER BY date, time, scode, hcode")
            .arg(e, kLedgerTruck, runs);
    }
    return {};
}

// The parameters of summarySql(n): the range once per placeholder pair.
eng::SqlParams summaryParams(int n, const QString &from, const QString &to)
{
    // Must equal the number of range pairs in summarySql(n). Summary 5 has 9 in its columns, 1 for
    // the slips and 1 for the runs, so 11. Order is no concern, because the pairs are all the same
    // two dates.
    const int pairs = n == 5 ? 11 : n == 4 || n == 7 || n == 10 ? 1 : 2;
    eng::SqlParams p;
    for (int i = 0; i < pairs; ++i)
        p << from << to;
    return p;
}

// Does the whole measurement on one backend: fills the tables, then times the load, the summaries,
// the chart, the PDF and car_disp1 in that order. The result is false when a target is missed, a
// line count differs or the station does not open.
bool benchOn(bool pg, int runs)
{
    // Declared before the connection, so it is destroyed after it and the folder is removed only
    // once the connection is gone.
    QTemporaryDir dir;
    const std::unique_ptr<eng::Connection> c = bench::stationFolder(dir.path(), pg);
    const eng::Schema schema = eng::Schema::load(QStringLiteral(TAVO_SOURCE_DIR "/install/schema/tables.txt"));
    // Emptied first, so that the line counts depend on fillMonth alone.
    for (const char *t : {"yejung", "songjang", "wator"})
        c->exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
    fillMonth(*c, schema);
    // Gives the query planner statistics on the new rows, so it has to follow the fill.
    c->exec(QStringLiteral("ANALYZE"));

    bool ok = true;
    const char *backend = pg ? "postgresql" : "sqlite";
    {
        // The block ends the station's life before the tables are emptied at the bottom.
        Station s(StationKind::Status, dir.path());
        if (!bench::openStation(s, "bench_report_month"))
            return false;
        auto *form = new RviewForm(s);
        form->Init();
        form->control<ui::TextBox>(QStringLiteral("Text20"))->setValue(eng::Value(kFirst));
        form->control<ui::TextBox>(QStringLiteral("Text21"))->setValue(eng::Value(kFirst.addDays(kDays - 1)));
        // A first load outside the clock. It opens the views for the dates just entered; the code
        // below reads their SQL, parameters and counts, so it cannot come earlier.
        form->load();
        // The cast is to a reference, so an alias that is not a view throws std::bad_cast instead
        // of giving a null pointer.
        auto view = [&](const char *alias) -> eng::ViewCursor & {
            return dynamic_cast<eng::ViewCursor &>(s.areas().area(QString::fromLatin1(alias)));
        };
        eng::Connection &conn = view("S_NUGE").connection();
        const int slipRows = view("S_NUGE").recordCount();

        // The load against the three SELECTs by hand.
        std::vector<double> load, loadRef;
        // Lives outside the timed lambda, so the fetched rows are still held when the clock stops.
        eng::SqlRows kept[3];
        for (int i = 0; i < runs; ++i) {
            // The reference and the form's own load take turns in each round, so a slow spell of
            // the machine touches both. The SQL and parameters come from the views themselves, so
            // both sides ask for the same rows.
            loadRef.push_back(timedMs([&] {
                int k = 0;
                for (const char *a : {"Wv_Nuge", "Y_NUGE", "S_NUGE"})
                    kept[k++] = conn.query(view(a).selectSql(), view(a).lastParameters());
            }));
            load.push_back(timedMs([&] { form->load(); }));
        }
        std::printf("%s: %d slips in the month view, %d schedules, %d runs\n", backend, slipRows,
                    view("Y_NUGE").recordCount(), view("Wv_Nuge").recordCount());
        // The call stands before "&& ok" on purpose: the other way round, one missed target would
        // skip the later measurements' output.
        ok = bench::report("load (three views, figures)", median(load), "ms", "three SELECTs by hand", median(loadRef), 1.5) && ok;
        ok = bench::reportLimit("load", median(load), "ms", pg ? 1500 : 1000) && ok;

        // Each summary against its SQL.
        const QString from = eng::dateText(kFirst), to = eng::dateText(kFirst.addDays(kDays - 1));
        // dis_grid(9) works from the form, buildSummary from in.truck and the SQL from
        // kLedgerTruck. All three need the same truck, or the line counts differ.
        form->control<ui::TextBox>(QStringLiteral("검색차번호"))->setValue(kLedgerTruck);
        // Holds pointers to the form's views, so they must stay open while it is used.
        SummaryInput in;
        in.slips = &view("S_NUGE");
        in.schedules = &view("Y_NUGE");
        in.runs = &view("Wv_Nuge");
        in.start = kFirst;
        in.end = kFirst.addDays(kDays - 1);
        in.truck = kLedgerTruck;
        // Each round times three things: the SQL, the summary's steps alone, and the whole button.
        for (int n : {1, 3, 4, 6, 7, 10, 5, 8, 9}) {
            std::vector<double> own, ref, screen;
            int lines = 0;
            for (int i = 0; i < runs; ++i) {
                eng::SqlRows rows;
                ref.push_back(timedMs([&] { rows = conn.query(summarySql(n), summaryParams(n, from, to)); }));
                int built = 0;
                own.push_back(timedMs([&] { built = buildSummary(n, in)->recordCount(); }));
                screen.push_back(timedMs([&] { form->dis_grid(n); }));
                lines = int(rows.rows.size());
                // Only the number of lines is compared, in both the built summary and the form's
                // result. A difference makes the benchmark fail, since times for unequal work mean
                // nothing.
                if (built != lines || form->result()->recordCount() != lines) {
                    std::printf("summary %d: %d lines, the SQL gives %d: DIFFER\n", n, built, lines);
                    ok = false;
                }
            }
            const QByteArray what = QStringLiteral("summary %1 steps (%2 lines)").arg(n).arg(lines).toUtf8();
            ok = bench::report(what.constData(), median(own), "ms", "its SQL by hand", median(ref), 3.0) && ok;
            ok = bench::reportLimit(what.constData(), median(own), "ms", 300) && ok;
            const QByteArray shown = QStringLiteral("  with myResult4 written, in Grid1").toUtf8();
            // Printed for information; the result does not enter ok.
            bench::compare(shown.constData(), median(screen), "ms", "its SQL by hand", median(ref));
        }

        // The truck chart of summary 5: built from myResult4 and drawn.
        {
            // The loop above ended with summary 9, so the rows of 5 have to be put back before the
            // chart is built.
            form->dis_grid(5);
            auto *chart = form->findChild<rpt::ChartWidget *>(QStringLiteral("Oleboundcontrol2"));
            std::vector<double> drawn;
            for (int i = 0; i < runs; ++i)
                drawn.push_back(timedMs([&] {
                    form->graph1();
                    // grab() paints the widget at once into a pixmap, so the drawing falls inside
                    // the clock. An update would only schedule the painting for later.
                    const QPixmap shown = chart->grab();
                    Q_UNUSED(shown)
                }));
            std::printf("%s: truck chart of %d trucks (%d x %d pixels)\n", backend, int(chart->chartData().labels.size()),
                        chart->width(), chart->height());
            ok = bench::reportLimit("truck chart built and drawn", median(drawn), "ms", 100) && ok;
        }

        // Summary 6 to PDF, against the same strings drawn directly.
        form->dis_grid(6);
        // A reference into the form's result, so the form may be released only after the last use
        // of rows.
        const eng::Cursor &rows = *form->result();
        // The request keeps just a pointer to this, so it has to outlive the calls that use r.
        const eng::BasicContext context = stationContext(s);
        rpt::ReportRequest r;
        r.programDir = s.folder();
        r.layout = QStringLiteral("PRINT\\SANGSE_SONG");
        r.station = &context;
        r.destination = rpt::Destination::Pdf;
        r.pdfPath = dir.filePath(QStringLiteral("engine.pdf"));
        rpt::Document doc;
        double engineMs = 0, directMs = 0;
        // Three runs and the best time, whatever the runs argument says; the load and the
        // summaries use the median.
        for (int i = 0; i < 3; ++i) {
            const double e = timedMs([&] { rpt::runReport(r, rows); });
            engineMs = i == 0 ? e : std::min(engineMs, e);
        }
        // Rendered once more outside the clock, to have the document whose strings and places the
        // direct drawing copies.
        doc = rpt::renderReport(r, rows);
        const std::vector<bench::DirectText> items = bench::directTexts(doc);
        for (int i = 0; i < 3; ++i) {
            // Uses the orientation of the rendered document, so the pages match.
            const double d = timedMs([&] { bench::drawDirect(items, doc.setup.landscape, 8.5, dir.filePath(QStringLiteral("direct.pdf"))); });
            directMs = i == 0 ? d : std::min(directMs, d);
        }
        std::printf("%s: summary 6 to PDF: %d lines, %d pages (best of 3 each)\n", backend, rows.recordCount(), doc.pageCount());
        ok = bench::report("PDF of summary 6", engineMs, "ms", "the strings by QPainter", directMs, 1.5) && ok;
        ok = bench::reportLimit("PDF of summary 6", engineMs, "ms", 5000) && ok;
        // A peak of the process, so it also includes the load, summaries and chart before it.
        ok = bench::reportLimit("peak memory", bench::selfPeakMiB(), "MiB", 300) && ok;
        form->release();

        // car_disp1 on a day of 3,000 slips against one fetch of them.
        s.g().yydate = eng::dateText(kBusyDay);
        eng::ViewCursor &day = dynamic_cast<eng::ViewCursor &>(s.areas().area(QStringLiteral("chul_song")));
        day.requery();
        std::vector<double> opening, fetch;
        int listed = 0;
        for (int i = 0; i < runs; ++i) {
            eng::SqlRows kept;
            fetch.push_back(timedMs([&] { kept = conn.query(day.selectSql(), day.lastParameters()); }));
            // The clock covers the form's whole life, from construction to Destroy. Truck 1007 and
            // its driver text belong together in the data (i % 150 = 7) and have 20 slips that
            // day.
            opening.push_back(timedMs([&] {
                CarDisp1Form trips(s, QStringLiteral("1007"), QStringLiteral("기사7"));
                trips.Init();
                listed = trips.trips()->recordCount();
                trips.Destroy();
            }));
        }
        std::printf("%s: car_disp1 on %d slips of the day, %d listed\n", backend, day.recordCount(), listed);
        ok = bench::report("car_disp1 opening", median(opening), "ms", "one fetch of the day's slips", median(fetch), 1.2) && ok;
        // The time limit holds for SQLite only; PostgreSQL is judged by the ratio alone.
        if (!pg)
            ok = bench::reportLimit("car_disp1 opening", median(opening), "ms", 150) && ok;
        s.closeTables();
    }
    // A PostgreSQL database outlasts the temporary folder, so the rows are removed explicitly.
    for (const char *t : {"yejung", "songjang", "wator"})
        c->exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBackends("bench_report_month", argc, argv, benchOn);
}
