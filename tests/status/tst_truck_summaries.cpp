// The truck figures on real views: the report screen's truck summaries 5
// ("차량월별"), 8 ("차량별") and 9 ("차량 원장") over the range views, each
// against a hand-written SQL aggregate of the same rows, with their report
// globals; first and last trips; and the rows of one truck's trips
// (car_disp1) over the work day's slip view. One fixture of slips of every
// status, two days in range and one before it in the month, both entities
// and none, two product kinds, night trips and unreadable times, and
// water-truck runs. Runs on SQLite (tst_truck_summaries_sqlite) and
// PostgreSQL (..._pg, with scripts/test).
#include "server/serverfixture.h"
#include "summary_lines.h"

#include "data/globals.h"
#include "engine/dates.h"
#include "engine/viewcursor.h"
#include "status/report_range.h"
#include "status/report_summaries.h"
#include "status/truck_summaries.h"
#include "status/truck_trips.h"

#include <algorithm>

using namespace st;
using namespace tst;

namespace {

const QDate kStart(2024, 3, 6), kEnd(2024, 3, 7);

struct Slip {
    const char *date, *cno, *name;
    int chek;
    const char *word;
    double lube;
    const char *time, *entity;
    int hon;
    const char *bno;
    const char *saho;
};

// Truck 3521: the Part's cases (a trip, a reissue, a return trip and a
// deletion of 10.00 t in range, a trip-only slip; a trip and a return trip
// before the range). 4087: another entity, another product kind, no
// entity. 5519: a night truck past midnight with a void without a time and
// an unreadable time. 6043: every listed status word, a load of 0, both
// plants and entities, and a second driver name.
const QList<Slip> kSlips = {
    {"2024.03.07", "3521", "김철수", 0, "", 12.00, "0730", "001", 0, "1", "(주)한빛건설"},
    {"2024.03.06", "3521", "김철수", 2, "재발", 8.50, "0815", "001", 0, "1", "(주)한빛건설"},
    {"2024.03.07", "3521", "김철수", 1, "회차", 10.00, "0900", "001", 0, "1", "(주)한빛건설"},
    {"2024.03.07", "3521", "김철수", 1, "삭제", 10.00, "0930", "001", 0, "1", "(주)한빛건설"},
    {"2024.03.07", "3521", "김철수", 5, "탕수", 7.00, "1000", "001", 0, "1", "(주)한빛건설"},
    {"2024.03.02", "3521", "김철수", 0, "", 13.00, "0800", "001", 0, "1", "(주)한빛건설"},
    {"2024.03.02", "3521", "김철수", 1, "회차", 9.00, "0900", "001", 0, "1", "(주)한빛건설"},
    {"2024.03.07", "4087", "이영희", 0, "", 18.00, "1100", "002", 0, "2", "경기도 건설본부"},
    {"2024.03.07", "4087", "이영희", 3, "수정", 15.00, "1130", "001", 1, "1", "대성토건(주)"},
    {"2024.03.07", "4087", "이영희", 4, "호기", 11.00, "1200", "", 0, "2", "대성토건(주)"},
    {"2024.03.07", "5519", "박민수", 0, "", 20.00, "2430", "001", 0, "1", "(주)한빛건설"},
    {"2024.03.07", "5519", "박민수", 0, "", 19.00, "2450", "001", 0, "1", "(주)한빛건설"},
    {"2024.03.07", "5519", "박민수", 1, "삭제", 0.00, "", "001", 0, "1", "(주)한빛건설"},
    {"2024.03.07", "5519", "박민수", 0, "", 5.00, "-", "001", 0, "1", "(주)한빛건설"},
    {"2024.03.07", "7730", "최기사", 0, "", 16.00, "0730", "001", 0, "1", "동아포장(주)"},
    {"2024.03.07", "7730", "최기사", 0, "", 17.00, "2510", "001", 0, "1", "동아포장(주)"},
    {"2024.03.07", "2264", "한기사", 0, "", 14.00, "2405", "001", 0, "1", "동아포장(주)"},
    {"2024.03.07", "1152", "오기사", 0, "", 20.00, "1000", "001", 0, "1", "동아포장(주)"},
    {"2024.03.06", "1234", "문기사", 0, "", 12.00, "0900", "001", 0, "1", "동아포장(주)"},
    {"2024.03.06", "1235", "윤기사", 0, "", 13.00, "0910", "001", 0, "1", "동아포장(주)"},
    {"2024.03.05", " 812", "정기사", 0, "", 10.00, "0700", "001", 0, "1", "동아포장(주)"},
    {"2024.03.07", "6043", "강기사", 2, "재발", 18.00, "1310", "001", 0, "1", "서해개발(주)"},
    {"2024.03.07", "6043", "강기사", 3, "수정", 17.50, "0810", "002", 0, "2", "우진종합건설"},
    {"2024.03.07", "6043", "강기사", 4, "호기", 16.00, "1010", "", 0, "2", "가나건설"},
    {"2024.03.07", "6043", "강기사", 0, "복구", 15.00, "0910", "001", 0, "1", "서해개발(주)"},
    {"2024.03.07", "6043", "강기사", 0, "", 0.00, "1110", "001", 0, "1", "서해개발(주)"},
    {"2024.03.07", "6043", "강기사", 1, "삭제", 19.00, "1210", "001", 0, "1", "서해개발(주)"},
    {"2024.03.07", "6043", "강기사", 1, "회차", 19.00, "1215", "001", 0, "1", "서해개발(주)"},
    {"2024.03.07", "6043", "강기사", 5, "탕수", 14.00, "1410", "001", 0, "1", "서해개발(주)"},
    {"2024.03.07", "6043", "강동수", 0, "", 12.00, "1510", "001", 0, "1", "서해개발(주)"},
    {"2024.03.07", "9318", "서기사", 1, "삭제", 20.00, "0700", "001", 0, "1", "서해개발(주)"},
    {"2024.03.07", "8800", "배기사", 1, "삭제", 0.00, "", "001", 0, "1", "서해개발(주)"},
};

struct Run {
    const char *date, *cno, *name, *time;
    int chek;
};

const QList<Run> kRuns = {
    {"2024.03.02", "3521", "김철수", "1400", 0}, // before the range: 월지원 only
    {"2024.03.07", "3521", "김철수", "1100", 0},
    {"2024.03.07", "3521", "김철수", "1500", 1}, // void: nowhere
    {"2024.03.07", "1152", "오기사", "0640", 0}, // the earliest time of 1152
    {"2024.03.06", "7788", "서지원", "1500", 0}, // a truck with a run only
};

// Summary 5 by hand: SUM(CASE ...) by truck over the month's slips that meet
// the condition (status 5 left out) and the month's runs.
QString monthSql(double company, double jepum)
{
    const QString normal = QStringLiteral("chek <> 1"), ret = QStringLiteral("chek = 1 AND TRIM(chek_cont) = '회차'");
    const QString del = QStringLiteral("chek = 1 AND TRIM(chek_cont) <> '회차'"), range = QStringLiteral("date BETWEEN ? AND ?");
    auto sum = [](const QString &what, const QString &when) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(when, what);
    };
    const QStringList cols = {
        sum("tons", normal + " AND " + range),         sum("trips", normal + " AND " + range),
        sum("tons", ret + " AND " + range),            sum("trips", ret + " AND " + range),
        sum("trips", ret),                             sum("tons", "(" + normal + " OR " + ret + ") AND " + range),
        sum("trips", "(" + normal + " OR " + ret + ") AND " + range), sum("tons", del + " AND " + range),
        sum("trips", del + " AND " + range),           sum("trips", normal + " OR " + ret),
        sum("runs", range),                            QStringLiteral("SUM(runs)")};
    return QStringLiteral("SELECT cno, name, %1 FROM ("
                          " SELECT date, cno, name, chek, chek_cont, lube tons, 1 trips, 0 runs FROM songjang"
                          " WHERE date BETWEEN ? AND ? AND chek <> 5 AND %2 AND %3 UNION ALL"
                          " SELECT wdate, cno, name, 0, '', 0, 0, 1 FROM wator WHERE chek NOT IN (1, 5) AND wdate BETWEEN ? AND ?) t"
                          " GROUP BY cno, name")
        .arg(cols.join(QStringLiteral(", ")), entitySql(company), productSql(jepum));
}

} // namespace

class TstTruckSummaries : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    std::unique_ptr<eng::Connection> m_c;


    struct Views {
        std::unique_ptr<eng::ViewCursor> slips, runs;
        SummaryInput in;
    };
    // The range views as the report screen opens them.
    Views open(QDate start, QDate end, double company = 1, double jepum = 1, const QString &truck = QStringLiteral(" "))
    {
        Globals g(StationKind::Status, kEnd);
        g.s_date = monthStart(start);
        g.e_date = end;
        auto params = [&g](const QString &n) { return g.lookup(n); };
        Views v;
        v.runs = std::make_unique<eng::ViewCursor>(tst::container().requireView(QStringLiteral("물차누계")), *m_c, params);
        v.slips = std::make_unique<eng::ViewCursor>(tst::container().requireView(QStringLiteral("송장누계")), *m_c, params);
        v.runs->open();
        v.slips->open();
        v.in = SummaryInput{v.slips.get(), nullptr, v.runs.get(), company, jepum, start, end, truck};
        return v;
    }

    // The work day's slip view of car_disp1.
    std::unique_ptr<eng::ViewCursor> daySlips(const QString &day)
    {
        auto c = std::make_unique<eng::ViewCursor>(tst::container().requireView(QStringLiteral("송장")), *m_c,
                                                   [day](const QString &) { return eng::Value(eng::parseDateText(day)); });
        c->open();
        return c;
    }

private slots:
    void initTestCase()
    {
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_c = m_backend.open();
        tst::Backend::clear(*m_c, {QStringLiteral("SONGJANG"), QStringLiteral("WATOR")});
        int cono = 0;
        for (const Slip &s : kSlips)
            m_c->exec(QStringLiteral("INSERT INTO songjang (date, cno, name, chek, chek_cont, lube, time, %1, hon, bno, saho,"
                                     " hyun, bhap, scode, cono) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(tst::sqlCol("법인코드")),
                      {QString::fromUtf8(s.date), QString::fromUtf8(s.cno), QString::fromUtf8(s.name), s.chek,
                       QString::fromUtf8(s.word), s.lube, QString::fromUtf8(s.time), QString::fromUtf8(s.entity), s.hon,
                       QString::fromUtf8(s.bno), QString::fromUtf8(s.saho), QStringLiteral("현장 ") + QString::fromUtf8(s.time),
                       QStringLiteral("WC-1 밀입도 표층"), QStringLiteral("100001"), ++cono});
        for (const Run &r : kRuns)
            m_c->exec(QStringLiteral("INSERT INTO wator (wdate, cno, name, wtime, chek, saho, scode, bcode, bhap) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {QString::fromUtf8(r.date), QString::fromUtf8(r.cno), QString::fromUtf8(r.name), QString::fromUtf8(r.time),
                       r.chek, QStringLiteral("(주)한빛건설"), QStringLiteral("100001"), QStringLiteral("0001"),
                       QStringLiteral("WC-1 밀입도 표층")});
    }

    // Summary 5 as one table against SUM(CASE ...) by truck, for selectors.
    void monthSummary_data()
    {
        QTest::addColumn<double>("company");
        QTest::addColumn<double>("jepum");
        QTest::newRow("company 1, asphalt") << 1.0 << 1.0;
        QTest::newRow("company 2, all kinds") << 2.0 << 4.0;
        QTest::newRow("both companies, recycled") << 3.0 << 2.0;
    }
    void monthSummary()
    {
        QFETCH(double, company);
        QFETCH(double, jepum);
        Views v = open(kStart, kEnd, company, jepum);
        auto result = truckMonthSummary(v.in);
        const QStringList fields = {"cno",     "name",   "출하량", "회전수", "회차량",    "회차수", "월_회차수",
                                    "총출하량", "총_회전수", "삭제량", "삭제수", "월_회전수", "물차수", "월_물차수"};
        const QString s = eng::dateText(kStart), e = eng::dateText(kEnd), m = eng::dateText(monthStart(kStart));
        const eng::SqlParams p{s, e, s, e, s, e, s, e, s, e, s, e, s, e, s, e, s, e, m, e, m, e};
        QCOMPARE(sorted(resultLines(*result, fields)), sorted(sqlLines(*m_c, monthSql(company, jepum), p, {false, false}, true)));
        // Ordered by truck number as stored (" 812" first).
        QStringList cnos;
        for (int r = 0; r < result->recordCount(); ++r)
            cnos << result->valueAt(r, result->requireField(u"cno")).toText();
        QStringList inOrder = cnos;
        std::stable_sort(inOrder.begin(), inOrder.end());
        QCOMPARE(cnos, inOrder);
    }

    // The Part's cases of summary 5, truck 3521 (company 1, asphalt).
    void monthCases()
    {
        Views v = open(kStart, kEnd);
        auto result = truckMonthSummary(v.in);
        const QList<Line> lines = resultLines(*result, {"cno", "출하량", "회전수", "회차량", "회차수", "총출하량", "총_회전수", "삭제량",
                                                        "삭제수", "월_회전수", "월_회차수", "물차수", "월_물차수"});
        // 12.00 + 8.50 normal; the return trip 10.00 in 회차, 총 and the
        // month; the deletion only in 삭제; the trip-only slip nowhere; the
        // trip, return and run before the range only in the month columns.
        QVERIFY(lines.contains(Line({"3521", "20.50", "2.00", "10.00", "1.00", "30.50", "3.00", "10.00", "1.00", "5.00",
                                     "2.00", "1.00", "2.00"})));
        // A truck with nothing but a run.
        QVERIFY(lines.contains(Line({"7788", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                                     "1.00", "1.00"})));
        // Two driver names, two lines.
        QCOMPARE(int(std::count_if(lines.begin(), lines.end(), [](const Line &l) { return l[0] == u"6043"; })), 2);
    }

    // Summary 8 against SQL, and its first and last trips.
    void rangeSummary()
    {
        Views v = open(kStart, kEnd);
        auto result = truckRangeSummary(v.in);
        const QString sql = QStringLiteral(
            "SELECT cno, name, SUM(CASE WHEN chek NOT IN (1, 5) THEN tons ELSE 0 END), SUM(CASE WHEN chek NOT IN (1, 5) THEN trips ELSE 0 END),"
            " SUM(CASE WHEN chek = 1 AND TRIM(chek_cont) = '회차' THEN trips ELSE 0 END), SUM(runs) FROM ("
            " SELECT cno, name, chek, chek_cont, lube tons, 1 trips, 0 runs FROM songjang WHERE date BETWEEN ? AND ? AND %1 AND %2"
            " UNION ALL SELECT cno, name, 0, '', 0, 0, 1 FROM wator WHERE chek NOT IN (1, 5) AND wdate BETWEEN ? AND ?) t"
            " GROUP BY cno, name")
                                .arg(entitySql(1), productSql(1));
        const QString s = eng::dateText(kStart), e = eng::dateText(kEnd);
        QCOMPARE(sorted(resultLines(*result, {"cno", "name", "출하량", "회전수", "회차수", "물차수"})),
                 sorted(sqlLines(*m_c, sql, {s, e, s, e}, {false, false}, true)));

        QMap<QString, QStringList> clocks;
        for (const Line &l : resultLines(*result, {"cno", "name", "첫차", "막차"}))
            clocks[l[0] + u'/' + l[1]] = {l[2], l[3]};
        // Trips only after midnight wrap alike; the void without a time and
        // the "-" time stay out.
        QCOMPARE(clocks.value(QStringLiteral("5519/박민수")), QStringList({"00:30", "00:50"}));
        // " 7:30" keeps its blank (trimmed here); 2510 is 01:10.
        QCOMPARE(clocks.value(QStringLiteral("7730/최기사")), QStringList({"7:30", "01:10"}));
        QCOMPARE(clocks.value(QStringLiteral("2264/한기사")), QStringList({"00:05", "00:05"}));
        // A run's time counts, and so do the times of voids, return trips
        // and trip-only slips (3521's last: its run at 11:00; the void run
        // at 15:00 is no run).
        QCOMPARE(clocks.value(QStringLiteral("1152/오기사")), QStringList({"6:40", "10:00"}));
        QCOMPARE(clocks.value(QStringLiteral("3521/김철수")), QStringList({"7:30", "11:00"}));
        QCOMPARE(clocks.value(QStringLiteral("9318/서기사")), QStringList({"7:00", "7:00"}));
        // A truck whose only slip has no time: blanks.
        QCOMPARE(clocks.value(QStringLiteral("8800/배기사")), QStringList({"", ""}));
        const int first = result->requireField(u"첫차");
        for (int r = 0; r < result->recordCount(); ++r)
            if (result->valueAt(r, result->requireField(u"cno")).toText() == u"7730")
                QCOMPARE(result->valueAt(r, first).toText(), QStringLiteral(" 7:30"));

        // LUBE_TOTAL and 총회전수 of the range's last day only, of every
        // truck, entity and kind.
        const TruckFigures f = lastDayFigures(v.in);
        QCOMPARE(f.lube, m_c->scalar(QStringLiteral("SELECT SUM(lube) FROM songjang WHERE date = ? AND chek NOT IN (1, 5)"), {e}).toDouble());
        QCOMPARE(f.trips, m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM songjang WHERE date = ? AND chek NOT IN (1, 5) AND lube > 0"), {e}).toDouble());
    }

    void tripClocks_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("clock"); // "" for a time that stays out
        QTest::newRow("0730") << "0730" << " 7:30";
        QTest::newRow("1305") << "1305" << "13:05";
        QTest::newRow("2510") << "2510" << "01:10";
        QTest::newRow("2405") << "2405" << "00:05";
        QTest::newRow("0045") << "0045" << " 0:45";
        QTest::newRow("empty") << "    " << "";
        QTest::newRow("dash") << "-" << "";
        QTest::newRow("colon") << "7:30" << "";
    }
    void tripClocks()
    {
        QFETCH(QString, time);
        QFETCH(QString, clock);
        const std::optional<int> t = tripTime(time);
        QCOMPARE(t ? tripClock(*t) : QString(), clock);
    }

    // The ledger: the truck box compared as far as it reaches, in code.
    void ledger_data()
    {
        QTest::addColumn<QString>("truck");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QStringList>("trucks");
        QTest::newRow("a blank, every number a digit") << " " << kStart << QStringList{};
        QTest::newRow("a blank finds ' 812'") << " " << QDate(2024, 3, 5) << QStringList{" 812"};
        QTest::newRow("1234 exactly") << "1234" << kStart << QStringList{"1234"};
        QTest::newRow("12 begins both") << "12" << kStart << QStringList{"1234", "1235"};
        QTest::newRow("12% is no pattern") << "12%" << kStart << QStringList{};
        QTest::newRow("12_ is no pattern") << "123_" << kStart << QStringList{};
        QTest::newRow("five characters") << "12345" << kStart << QStringList{};
        QTest::newRow("a truck not there") << "9999" << kStart << QStringList{};
    }
    void ledger()
    {
        QFETCH(QString, truck);
        QFETCH(QDate, start);
        QFETCH(QStringList, trucks);
        Views v = open(start, kEnd, 1, 1, truck);
        QStringList found;
        for (const Line &l : resultLines(*truckLedger(v.in), {"cno"}))
            if (!found.contains(l[0]))
                found << l[0];
        for (QString &t : trucks)
            t = t.trimmed();
        QCOMPARE(found, trucks);
    }

    // Truck 3521's ledger: the return trip with its load, not the void nor
    // the trip-only slip; the run as a "물차" line; 순번, the order, the
    // figures.
    void ledgerLines()
    {
        Views v = open(kStart, kEnd, 1, 1, QStringLiteral("3521"));
        auto result = truckLedger(v.in);
        const QList<Line> lines = resultLines(*result, {"date", "time", "bhap", "출하량", "순번", "cono"});
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], Line({"2024.03.06", "0815", "WC-1 밀입도 표층", "8.50", "1.00", lines[0][5]}));
        QCOMPARE(lines[1].mid(0, 4), Line({"2024.03.07", "0730", "WC-1 밀입도 표층", "12.00"}));
        QCOMPARE(lines[2].mid(0, 4), Line({"2024.03.07", "0900", "WC-1 밀입도 표층", "10.00"}));
        QCOMPARE(lines[3], Line({"2024.03.07", "1100", "물차", "0.00", "4.00", "9999.00"}));
        QCOMPARE(resultLines(*result, {"bcode"})[3], Line({"물차"}));

        const TruckFigures f = ledgerFigures(v.in);
        QCOMPARE(f.trips, 3.0);
        // LUBE_TOTAL is the range total of every truck.
        QCOMPARE(f.lube, m_c->scalar(QStringLiteral("SELECT SUM(lube) FROM songjang WHERE date BETWEEN ? AND ? AND chek NOT IN (1, 5)"),
                                     {eng::dateText(kStart), eng::dateText(kEnd)})
                             .toDouble());
    }

    // car_disp1's rows as one table: what is listed, counted and summed.
    void truckTrips_data()
    {
        QTest::addColumn<QString>("cno");
        QTest::addColumn<QStringList>("listed"); // TIME + CHEK_CONT, in order
        QTest::addColumn<int>("trips");
        QTest::addColumn<double>("total");
        // 재발, 수정, 호기, 복구 listed and counted; load 0 listed, not
        // counted; 1 and 5 out; both entities and plants by time; both
        // driver names.
        QTest::newRow("every status word")
            << "6043" << QStringList{"0810 수정", "0910 복구", "1010 호기", "1110 ", "1310 재발", "1510 "} << 5
            << 78.50;
        QTest::newRow("only voids") << "9318" << QStringList{} << 0 << 0.0;
        QTest::newRow("no slips of the day") << "1234" << QStringList{} << 0 << 0.0;
        QTest::newRow("a truck not there") << "0000" << QStringList{} << 0 << 0.0;
        QTest::newRow("a night truck") << "5519" << QStringList{"- ", "2430 ", "2450 "} << 3 << 44.0;
    }
    void truckTrips()
    {
        QFETCH(QString, cno);
        QFETCH(QStringList, listed);
        QFETCH(int, trips);
        QFETCH(double, total);
        auto slips = daySlips(QStringLiteral("2024.03.07"));
        const TruckTrips t = st::truckTrips(*slips, kEnd, cno);
        QStringList got;
        for (const Line &l : resultLines(*t.rows, {"TIME", "CHEK_CONT"}))
            got << l[0] + u' ' + l[1];
        QCOMPARE(got, listed);
        QCOMPARE(t.trips, trips);
        QCOMPARE(t.total, total);
        QCOMPARE(tripCountText(t.trips), QStringLiteral("총 %1 회").arg(trips));
    }
};

QTEST_GUILESS_MAIN(TstTruckSummaries)
#include "tst_truck_summaries.moc"
