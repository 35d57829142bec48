// The report screen's figures and summaries on real range views: one fixture
// of slips (statuses 0-5, two days and one earlier in the month, both
// entities and none, kinds 0-3) and water-truck runs, each summary checked
// against a hand-written SQL GROUP BY of the same rows for a table of
// selectors and ranges, and the edge cases as rows. Runs on SQLite
// (tst_report_summaries_sqlite) and PostgreSQL (..._pg, with scripts/test).
#include "server/serverfixture.h"
#include "summary_lines.h"

#include "data/globals.h"
#include "engine/dates.h"
#include "engine/viewcursor.h"
#include "status/report_range.h"
#include "status/report_summaries.h"

#include <algorithm>

using namespace st;
using namespace tst;

namespace {

// The database holds dates as text in year.month.day form with leading zeros, so text order is
// date order and BETWEEN works on them. The lists below copy these strings while the program
// starts, in order of definition, so the constants have to stay above the lists.
const QString kD1 = QStringLiteral("2024.03.06");
const QString kD2 = QStringLiteral("2024.03.07");
// The same two days as QDate. They must move together with kD1 and kD2, because the slips are
// stored from the strings and the ranges are opened from these.
const QDate kDay1(2024, 3, 6), kDay2(2024, 3, 7);

// One row of songjang, filled by position. The seven texts from entity to bhap come from one S
// macro, so their order here and in the macros has to match, while hon stands outside the macro
// and is written out in each row.
struct Slip {
    QString date;
    int code;
    const char *entity, *scode, *saho, *hcode, *hyun, *bcode, *bhap;
    int hon;
    const char *time;
    int cono;
    // Padded on the left to four characters, as in "  75" and " 812". The driver name made in
    // initTestCase uses it trimmed.
    const char *cno;
    double lube;
    // Statuses 1 and 5 are left out of tons and trips; 0, 2, 3 and 4 count. The reissued,
    // corrected and plant-swapped slips of S2 therefore add up to 10.00 + 9.00 + 11.00 = 30.00.
    int chek;
    const char *word;
};

// Customer, site, mix of the schedules (S1 .. S9).
#define S1 "001", "100001", "(주)한빛건설", "0001", "동탄2신도시 도로포장", "0001", "WC-1 밀입도 표층"
// Each macro expands to seven initialisers, from entity to bhap, which one constant could not do
// inside a braced row. Customer codes that begin with 2 are the public ones, and the figures split
// on that first character.
#define S2 "002", "200001", "경기도 건설본부", "0006", "국지도 84호선 확포장", "0002", "WC-2 밀입도 표층"
#define S3 "", "100002", "대성토건(주)", "0002", "봉담 산업단지 진입로", "0003", "BB-1 기층"
#define S4 "001", "100003", "동아포장(주)", "0003", "세교2지구 아파트 단지", "0007", "폐아스콘"
#define S5 "002", "100004", "서해개발(주)", "0004", "평택항 물류부지 포장", "0008", "쇄석 골재 판매"
// Differs from S3 in the entity alone, so a summary that mixed up the entities would merge the two
// into one line of 33.00 where 15.00 or 18.00 is right.
#define S8 "002", "100002", "대성토건(주)", "0002", "봉담 산업단지 진입로", "0003", "BB-1 기층"
// S2 without an entity. Company 1 takes it and company 3 leaves it out.
#define S9 "", "200001", "경기도 건설본부", "0006", "국지도 84호선 확포장", "0002", "WC-2 밀입도 표층"

const QList<Slip> kSlips = {
    // S1: 12.00 + 8.50 counted, a void and a trip-only slip that are not.
    {kD2, 1, S1, 0, "0730", 1, "3521", 12.00, 0, ""},
    {kD2, 1, S1, 0, "0815", 2, "4087", 8.50, 0, "복구"},
    {kD2, 1, S1, 0, "0900", 3, "1152", 20.00, 1, "삭제"},
    {kD2, 1, S1, 0, "0930", 4, "3521", 7.00, 5, "탕수"},
    // S2, public: reissue, correction, plant swap; hours 07, 25 and none.
    {kD2, 2, S2, 0, "0700", 1, "7730", 10.00, 2, "재발"},
    {kD2, 2, S2, 0, "2510", 2, "2264", 9.00, 3, "수정"},
    {kD2, 2, S2, 0, "", 3, "5519", 11.00, 4, "호기"},
    // S3, recycled, no entity: a return trip left out.
    {kD2, 3, S3, 1, "1305", 1, "6043", 15.00, 0, ""},
    {kD2, 3, S3, 1, "1330", 2, "9318", 5.00, 1, "회차"},
    // S4 waste, S5 material.
    {kD2, 4, S4, 2, "1400", 1, "  75", 14.00, 0, ""},
    {kD2, 5, S5, 3, "1100", 1, "3521", 24.50, 0, ""},
    // S8: another entity's slip with the customer, site and mix of S3 (its
    // entity's kind-0 numbers go on after S2's).
    {kD2, 7, S8, 0, "1500", 4, "4087", 18.00, 0, ""},
    // The day before: S1's customer, site and mix under the same slip number.
    {kD1, 1, S1, 0, "0730", 1, "7730", 19.00, 0, ""},
    {kD1, 1, S1, 0, "0800", 2, "2264", 21.00, 0, ""},
    {kD1, 2, S9, 0, "0930", 3, " 812", 16.00, 0, ""},
    {kD1, 2, S9, 0, "1000", 4, " 812", 3.00, 5, "탕수"},
    // Earlier in the month, and the month before (never read).
    {QStringLiteral("2024.03.01"), 1, "001", "100005", "우진종합건설", "0005", "향남 공장 주차장", "0001", "WC-1 밀입도 표층", 0, "0900", 1, "5519", 13.00, 0, ""},
    {QStringLiteral("2024.03.01"), 2, "001", "200002", "화성시청 도로과", "0007", "향남 도로 보수공사", "0001", "WC-1 밀입도 표층", 0, "0930", 2, "5519", 6.00, 0, ""},
    {QStringLiteral("2024.02.29"), 1, "001", "100005", "우진종합건설", "0005", "향남 공장 주차장", "0001", "WC-1 밀입도 표층", 0, "0900", 1, "5519", 10.00, 0, ""},
};

// One row of yejung, with the same seven macro fields as Slip. It has no status, so no schedule is
// ever left out as void.
struct Schedule {
    QString date;
    int code;
    const char *entity, *scode, *saho, *hcode, *hyun, *bcode, *bhap;
    int hon;
    double ye;
};

// Schedule 6 has no slips, only a water-truck run, and so shows whether a summary keeps a line
// that has nothing but a run.
const QList<Schedule> kSchedules = {
    {kD2, 1, S1, 0, 100}, {kD2, 2, S2, 0, 200}, {kD2, 3, S3, 1, 50}, {kD2, 4, S4, 2, 30}, {kD2, 5, S5, 3, 40},
    {kD2, 6, "001", "200002", "화성시청 도로과", "0007", "향남 도로 보수공사", "0001", "WC-1 밀입도 표층", 0, 80},
    {kD2, 7, S8, 0, 40},   {kD1, 1, S1, 0, 60},   {kD1, 2, S9, 0, 45},
};

// One row of wator. It carries no hon, so a run cannot be chosen by product kind, and the SQL in
// summaries applies neither selector to runs.
struct Run {
    QString date;
    int code;
    const char *entity, *scode, *saho, *hcode, *hyun, *bcode, *bhap;
    const char *time, *cno;
    int chek;
};

// The position in this list gives the stored cono, 1 to 3. The void run belongs to S2 and must not
// appear as a run in any summary.
const QList<Run> kRuns = {
    {kD2, 1, S1, "1000", "7730", 0},
    // A run for a schedule without slips.
    {kD2, 6, "001", "200002", "화성시청 도로과", "0007", "향남 도로 보수공사", "0001", "WC-1 밀입도 표층", "1100", "2264", 0},
    // A void run.
    {kD2, 2, S2, "1200", "5519", 1},
};

} // namespace

class TstReportSummaries : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    // Declared after m_backend so that it is destroyed first: the connection closes while its
    // backend still exists.
    std::unique_ptr<eng::Connection> m_c;


    // The three range views as the screen opens them, for a range.
    struct Views {
        // The cursors are owned here and SummaryInput only points at them. Moving a Views leaves
        // the cursors where they are in memory, so the pointers in it stay good, but they end with
        // the Views, which has to outlive every use of in.
        std::unique_ptr<eng::ViewCursor> slips, schedules, runs;
        SummaryInput in;
    };
    // The selectors company and jepum go into SummaryInput alone and are not set in the Globals
    // that feed the view parameters. The views are given just the dates, and buildSummary has to
    // do the choosing by entity and product.
    Views open(QDate start, QDate end, double company, double jepum)
    {
        Globals g(StationKind::Status, kDay2);
        g.start_date1 = start;
        g.end_date1 = end;
        // The month begins at the first of the start's month, not of the end's. The slip view has
        // to reach back that far, because rangeFigures takes the month's sums from the same cursor
        // as the range's.
        g.s_date = monthStart(start);
        g.e_date = end;
        // The lambda holds g by reference and g ends with this function, so the parameters have to
        // be looked up before the return. That is why the views are opened here and not by the
        // caller.
        auto params = [&g](const QString &n) { return g.lookup(n); };
        Views v;
        v.runs = std::make_unique<eng::ViewCursor>(tst::container().requireView(QStringLiteral("물차누계")), *m_c, params);
        v.schedules = std::make_unique<eng::ViewCursor>(tst::container().requireView(QStringLiteral("예정누계")), *m_c, params);
        v.slips = std::make_unique<eng::ViewCursor>(tst::container().requireView(QStringLiteral("송장누계")), *m_c, params);
        for (eng::ViewCursor *c : {v.runs.get(), v.schedules.get(), v.slips.get()})
            c->open();
        // Filled by position: slips, schedules, runs, then the two selectors and the range.
        v.in = SummaryInput{v.slips.get(), v.schedules.get(), v.runs.get(), company, jepum, start, end};
        return v;
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so without a configured server no test
        // runs against a missing connection.
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_c = m_backend.open();
        // Rows left by an earlier run would enter both sides of the SQL comparisons unnoticed, but
        // would break the fixed numbers in edgeCases and countsAndPlanned.
        tst::Backend::clear(*m_c, {QStringLiteral("SONGJANG"), QStringLiteral("YEJUNG"), QStringLiteral("WATOR")});
        // The entity comes before code here, while the structs have code first. The value lists
        // below follow this order, not that of the structs.
        const QString common = QStringLiteral("%1, code, scode, saho, hcode, hyun, bcode, bhap").arg(tst::sqlCol("법인코드"));
        for (const Slip &s : kSlips)
            m_c->exec(QStringLiteral("INSERT INTO songjang (date, %1, hon, time, cono, cno, name, lube, chek, chek_cont, bincar, temp) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(common),
                      {s.date, QString::fromUtf8(s.entity), s.code, QString::fromUtf8(s.scode), QString::fromUtf8(s.saho),
                       QString::fromUtf8(s.hcode), QString::fromUtf8(s.hyun), QString::fromUtf8(s.bcode),
                       QString::fromUtf8(s.bhap), s.hon, QString::fromUtf8(s.time), s.cono, QString::fromUtf8(s.cno),
                       QStringLiteral("기사") + QString::fromUtf8(s.cno).trimmed(), s.lube, s.chek,
                       QString::fromUtf8(s.word), 11.5, 160});
        for (const Schedule &s : kSchedules)
            m_c->exec(QStringLiteral("INSERT INTO yejung (date, %1, hon, ye) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(common),
                      {s.date, QString::fromUtf8(s.entity), s.code, QString::fromUtf8(s.scode), QString::fromUtf8(s.saho),
                       QString::fromUtf8(s.hcode), QString::fromUtf8(s.hyun), QString::fromUtf8(s.bcode),
                       QString::fromUtf8(s.bhap), s.hon, s.ye});
        int no = 0;
        for (const Run &r : kRuns)
            m_c->exec(QStringLiteral("INSERT INTO wator (wdate, %1, wtime, cno, name, chek, cono) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(common),
                      {r.date, QString::fromUtf8(r.entity), r.code, QString::fromUtf8(r.scode), QString::fromUtf8(r.saho),
                       QString::fromUtf8(r.hcode), QString::fromUtf8(r.hyun), QString::fromUtf8(r.bcode),
                       QString::fromUtf8(r.bhap), QString::fromUtf8(r.time), QString::fromUtf8(r.cno),
                       QStringLiteral("물차기사"), r.chek, ++no});
    }

    // The month and range figures against SQL sums of the same slips.
    void figures_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("one day") << kDay2 << kDay2;
        QTest::newRow("two days") << kDay1 << kDay2;
        QTest::newRow("the month so far") << QDate(2024, 3, 1) << kDay2;
        // The range is empty but the month is not: from 2024.03.01 to 2024.03.06 TMG1 is 13.00 +
        // 19.00 + 21.00 = 53.00 and TMG2 is 6.00 + 16.00 = 22.00.
        QTest::newRow("start after end") << kDay2 << kDay1;
        // The end lies before 2024.03.01, the first of the start's month, so all four figures are
        // zero. The slip of 2024.02.29 must not slip in.
        QTest::newRow("end before the month") << QDate(2024, 3, 6) << QDate(2024, 2, 29);
    }
    void figures()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        Views v = open(start, end, 1, 1);
        const RangeFigures f = rangeFigures(*v.slips, start, end);
        // A CASE without ELSE gives NULL, which SUM passes over; when no row fits, as in a
        // reversed range, SUM itself is NULL and COALESCE makes it 0. No entity or product is
        // asked for, since the figures cover them all. For the one day the result is 145.00,
        // 52.00, 122.00 and 30.00.
        const QString sql = QStringLiteral(
            "SELECT COALESCE(SUM(CASE WHEN date BETWEEN ? AND ? AND substr(scode,1,1) <> '2' THEN lube END), 0),"
            " COALESCE(SUM(CASE WHEN date BETWEEN ? AND ? AND substr(scode,1,1) = '2' THEN lube END), 0),"
            " COALESCE(SUM(CASE WHEN date BETWEEN ? AND ? THEN lube END), 0),"
            " COALESCE(SUM(CASE WHEN date BETWEEN ? AND ? AND substr(scode,1,1) = '2' THEN lube END), 0)"
            " FROM songjang WHERE chek NOT IN (1, 5)");
        const QString first = eng::dateText(monthStart(start)), s = eng::dateText(start), e = eng::dateText(end);
        // The eight dates fill the four BETWEENs in order: twice the month up to the end, then
        // twice the range.
        const QList<Line> want = sqlLines(*m_c, sql, {first, e, first, e, s, e, s, e}, {true, true, true, true});
        QCOMPARE((Line{cell(f.TMG1, true), cell(f.TMG2, true), cell(f.LUBE_TOTAL, true), cell(f.GA_TOTAL, true)}), want.first());
        if (start > end)
            QCOMPARE(f.LUBE_TOTAL, 0.0);
    }

    // Each summary against its SQL, for selectors and ranges.
    void summaries_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<double>("company");
        QTest::addColumn<double>("jepum");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        const std::pair<double, double> selectors[] = {{1, 1}, {3, 1}, {2, 4}, {1, 4}, {3, 2}};
        const std::tuple<const char *, QDate, QDate> ranges[] = {
            {"one day", kDay2, kDay2}, {"two days", kDay1, kDay2}, {"start after end", kDay2, kDay1}};
        // Six summaries, five selector pairs and three ranges make 90 rows. A number added here
        // also needs a case in the switch of summaries, or its SQL stays empty.
        for (int n : {1, 3, 4, 6, 7, 10})
            for (const auto &[company, jepum] : selectors)
                for (const auto &[label, start, end] : ranges)
                    QTest::addRow("summary %d, company %g, product %g, %s", n, company, jepum, label)
                        << n << company << jepum << start << end;
    }
    void summaries()
    {
        QFETCH(int, number);
        QFETCH(double, company);
        QFETCH(double, jepum);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        Views v = open(start, end, company, jepum);
        auto result = buildSummary(number, v.in);

        const QString counted = QStringLiteral("chek NOT IN (1, 5) AND date BETWEEN ? AND ? AND %1 AND %2")
                                    .arg(entitySql(company), productSql(jepum));
        // Runs are held to the dates and the status only. The run of S1 therefore also shows for
        // company 2, as a line with 0 tons, 0 trips and 1 run.
        const QString runs = QStringLiteral("chek NOT IN (1, 5) AND wdate BETWEEN ? AND ?");
        const QString s = eng::dateText(start), e = eng::dateText(end);
        QStringList fields;
        QString sql;
        // One pair of dates for songjang and one for wator. The cases that read a single table
        // replace this with one pair, because the number of values must equal the number of
        // placeholders.
        eng::SqlParams params{s, e, s, e};
        // One flag for each name in fields, in the same order. Flagged columns are compared as
        // numbers with two decimals, such as 20.50, so that the column types of the two databases
        // make no difference.
        QList<bool> numeric;
        switch (number) {
        case 1:
            fields = QStringList{"mgGubun", "saho", "scode", "hyun", "hcode", "bcode", "bhap", "출하량", "차대수", "물차수"};
            numeric = {false, false, false, false, false, false, false, true, true, true};
            // Slips and runs are stacked and then added up per customer, site and mix: a slip
            // brings its tons and one trip, a run brings one run. It must be UNION ALL, as a plain
            // UNION would drop one of two slips with equal tons.
            sql = QStringLiteral("SELECT mg, saho, scode, hyun, hcode, bcode, bhap, SUM(tons), SUM(trips), SUM(runs) FROM ("
                                 " SELECT substr(scode,1,1) mg, saho, scode, hyun, hcode, bcode, bhap, lube tons, 1 trips, 0 runs"
                                 " FROM songjang WHERE %1 UNION ALL"
                                 " SELECT substr(scode,1,1), saho, scode, hyun, hcode, bcode, bhap, 0, 0, 1 FROM wator WHERE %2) t"
                                 " GROUP BY mg, saho, scode, hyun, hcode, bcode, bhap")
                      .arg(counted, runs);
            break;
        case 3:
            fields = QStringList{"code", "scode", "saho", "hcode", "hyun", "bcode", "bhap", "출하량", "차대수", "물차수"};
            numeric = {true, false, false, false, false, false, false, true, true, true};
            // As for summary 1, with the schedule number in the key but not the date. Over two
            // days S1 is number 1 on both, so company 1 gets one line of 12.00 + 8.50 + 19.00 +
            // 21.00 = 60.50 with 4 trips and 1 run.
            sql = QStringLiteral("SELECT code, scode, saho, hcode, hyun, bcode, bhap, SUM(tons), SUM(trips), SUM(runs) FROM ("
                                 " SELECT code, scode, saho, hcode, hyun, bcode, bhap, lube tons, 1 trips, 0 runs FROM songjang"
                                 " WHERE %1 UNION ALL"
                                 " SELECT code, scode, saho, hcode, hyun, bcode, bhap, 0, 0, 1 FROM wator WHERE %2) t"
                                 " GROUP BY code, scode, saho, hcode, hyun, bcode, bhap")
                      .arg(counted, runs);
            break;
        case 4:
            fields = QStringList{"bcode", "출하량"};
            numeric = {false, true};
            // The mix alone is the key, so customers and sites run together. Runs carry no tons
            // and stay out.
            sql = QStringLiteral("SELECT bcode, SUM(lube) FROM songjang WHERE %1 GROUP BY bcode").arg(counted);
            params = {s, e};
            break;
        case 6:
            fields = QStringList{"scode", "saho", "hcode", "hyun", "bcode", "bhap", "cono", "cno", "time", "lube", "출하량", "bincar", "temp"};
            numeric = {false, false, false, false, false, false, true, false, false, true, true, true, true};
            // Nothing is grouped: each counted slip is a line, its tons given under both lube and
            // 출하량. A run becomes a line with 물차 as its mix, 9999 as its slip number and zeros for
            // the amounts.
            sql = QStringLiteral("SELECT scode, saho, hcode, hyun, bcode, bhap, cono, cno, time, lube, lube, bincar, temp"
                                 " FROM songjang WHERE %1 UNION ALL"
                                 " SELECT scode, saho, hcode, hyun, '물차', '물차', 9999, cno, wtime, 0, 0, 0, 0 FROM wator WHERE %2")
                      .arg(counted, runs);
            break;
        case 7:
            fields = QStringList{"code", "scode", "saho", "hcode", "hyun", "bcode", "bhap", "ye"};
            numeric = {true, false, false, false, false, false, false, true};
            // One line per schedule row, not added up over days, so S1 planned on both days stays
            // two lines.
            sql = QStringLiteral("SELECT code, scode, saho, hcode, hyun, bcode, bhap, ye FROM yejung"
                                 " WHERE date BETWEEN ? AND ? AND %1 AND %2")
                      .arg(entitySql(company), productSql(jepum));
            params = {s, e};
            break;
        case 10:
            fields = QStringList{"time1", "출하량"};
            numeric = {false, true};
            // The hour is the first two characters of the stored text, taken as they are: "2510"
            // gives 25 and an empty time gives an empty key.
            sql = QStringLiteral("SELECT substr(time,1,2), SUM(lube) FROM songjang WHERE %1 GROUP BY substr(time,1,2)").arg(counted);
            params = {s, e};
            break;
        }
        // Both sides are sorted because SQL without ORDER BY promises no order; edgeCases checks
        // the order of the lines. Sorting keeps duplicates, so a line lost or doubled still fails.
        QCOMPARE(sorted(resultLines(*result, fields)), sorted(sqlLines(*m_c, sql, params, numeric)));
        if (start > end)
            QCOMPARE(result->recordCount(), 0);
    }

    // The awkward cases: one schedule of 12.00 + 8.50 with a run, the run
    // without slips, the order, the hours.
    void edgeCases()
    {
        {
            Views v = open(kDay2, kDay2, 1, 1);
            auto s1 = buildSummary(1, v.in);
            const QList<Line> lines = resultLines(*s1, {"mgGubun", "scode", "출하량", "차대수", "물차수"});
            // The void slip of 20.00 and the trip-only one of 7.00 are missing from both the tons
            // and the trips.
            QVERIFY(lines.contains(Line({"1", "100001", "20.50", "2.00", "1.00"})));
            QVERIFY(lines.contains(Line({"2", "200002", "0.00", "0.00", "1.00"}))); // the run without slips
            // Public customers first.
            QCOMPARE(lines.first().first(), QStringLiteral("2"));
            // S2 belongs to entity 002 and is left out for company 1, so the one public line here
            // is the run without slips, and it still has to come before all the others.
            QCOMPARE(lines.last().first(), QStringLiteral("1"));

            auto s6 = buildSummary(6, v.in);
            const QList<Line> slips = resultLines(*s6, {"scode", "bhap", "cono", "lube"});
            const auto ofS1 = std::count_if(slips.begin(), slips.end(), [](const Line &l) { return l[0] == u"100001"; });
            // The two counted slips and the run.
            QCOMPARE(int(ofS1), 3);
            QVERIFY(slips.contains(Line({"100001", "물차", "9999.00", "0.00"})));

            auto s3 = buildSummary(3, v.in);
            // The number 6 can only come from the run, since no slip has it.
            QVERIFY(resultLines(*s3, {"code", "출하량", "차대수", "물차수"}).contains(Line({"6.00", "0.00", "0.00", "1.00"})));
            // By customer code, then schedule number.
            const QList<Line> order = resultLines(*s3, {"scode", "code"});
            // The lines are sorted as text, which matches the order by number only while the
            // schedule numbers have one digit: "10.00" would sort before "6.00".
            QCOMPARE(order, sorted(order));
        }
        {
            // Two days: the same slip number of S1 on both days stays two lines.
            Views v = open(kDay1, kDay2, 1, 1);
            auto s6 = buildSummary(6, v.in);
            int cono1 = 0;
            for (const Line &l : resultLines(*s6, {"scode", "cono"}))
                cono1 += l == Line({"100001", "1.00"});
            // Number 1 was given to S1 on both days, so a summary that used the slip number
            // without the date as a key would give one line here.
            QCOMPARE(cono1, 2);
        }
        {
            // The hours as stored: "07", "25" and the empty hour (company 2).
            Views v = open(kDay2, kDay2, 2, 4);
            const QList<Line> hours = resultLines(*buildSummary(10, v.in), {"time1", "출하량"});
            QVERIFY(hours.contains(Line({"07", "10.00"})));
            QVERIFY(hours.contains(Line({"25", "9.00"})));
            QVERIFY(hours.contains(Line({"", "11.00"})));
            QCOMPARE(hours.first().first(), QString()); // the empty hour sorts first
        }
        {
            // Company 3 leaves out the rows without an entity (S3), company 1
            // takes them and leaves out "002" (S8); product 4 leaves out the
            // material slip (mix 0008).
            Views both = open(kDay2, kDay2, 3, 4);
            // Product 4 takes in the recycled kind, so it is the entity alone that keeps out the
            // 15.00 of S3; with it the line would read 33.00.
            QVERIFY(resultLines(*buildSummary(1, both.in), {"scode", "출하량"}).contains(Line({"100002", "18.00"})));
            QVERIFY(!resultLines(*buildSummary(4, both.in), {"bcode"}).contains(Line({"0008"})));
            Views first = open(kDay2, kDay2, 1, 4);
            // The counterpart for company 1: the 15.00 of S3 without the 18.00 of S8, and without
            // the return trip of 5.00.
            QVERIFY(resultLines(*buildSummary(1, first.in), {"scode", "출하량"}).contains(Line({"100002", "15.00"})));
        }
    }

    void countsAndPlanned()
    {
        Views v = open(kDay2, kDay2, 2, 1);
        // Company 2 and product 1 are set in the input and must have no effect: S1 gives 2, S2
        // gives 3, and S3, S4, S5 and S8 give one each.
        QCOMPARE(countedSlipsInRange(v.in), 9.0); // every entity and kind
        const PlannedTotals t = plannedTotals(*v.schedules);
        // All seven schedules of the day: 100 + 200 + 50 + 30 + 40 + 80 + 40. The public part
        // below is S2's 200 and the 80 of schedule 6.
        QCOMPARE(t.lube, 540.0);
        QCOMPARE(t.ga, 280.0);
    }
};

// Starts a QCoreApplication without a display, which is enough because no widget is made here.
QTEST_GUILESS_MAIN(TstReportSummaries)
#include "tst_report_summaries.moc"
