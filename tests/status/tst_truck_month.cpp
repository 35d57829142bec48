// The per-truck month summary of the past-day review (myResult2) as one
// grouped statement on the server, over one fixture month: every status on
// the chosen and an earlier day, filled and empty YDATE (a slip counts by
// YDATE when filled, else by DATE), the words "회차" and "삭제", product
// kind 1, two drivers of one truck, a blank slip, a later slip, a slip of
// the month before, water-truck runs of every status and a truck with runs
// only, and the first of the month. Runs on SQLite (tst_truck_month_sqlite)
// and PostgreSQL (..._pg, with scripts/test).
#include "server/serverfixture.h"

#include "engine/dates.h"
#include "engine/numbers.h"
#include "status/truck_month.h"

using namespace st;

namespace {

struct Slip {
    const char *date, *ydate, *cno, *name;
    int chek;
    const char *word;
    double lube;
    int hon;
    int code; // 0 with the blank texts below: a blank slip
};
const char *const E = "    .  .  "; // the empty date

const QList<Slip> kSlips = {
    {"2024.03.07", E, "3521", "김철수", 0, "", 12.00, 0, 1},            // the day, counted
    {"2024.03.07", E, "3521", "김철수", 2, "재발", 8.00, 1, 1},         // counted, kind 1
    {"2024.03.07", E, "3521", "김철수", 1, "회차", 10.00, 0, 1},        // return trip
    {"2024.03.07", E, "3521", "김철수", 1, "삭제", 9.00, 0, 1},         // deletion
    {"2024.03.07", E, "3521", "김철수", 5, "탕수", 7.00, 0, 1},         // trip-only: no column
    {"2024.03.02", E, "3521", "김철수", 0, "", 13.00, 1, 2},            // the month, kind 1
    {"2024.03.02", E, "3521", "김철수", 1, "삭제", 5.00, 0, 2},         // an earlier deletion: nowhere
    {"2024.03.02", E, "3521", "김철수", 1, "회차", 6.50, 0, 2},         // an earlier return trip: nowhere
    {"2024.03.08", "2024.03.07", "3521", "김철수", 0, "", 6.00, 0, 1},  // after midnight for the day
    {"2024.03.07", "2024.03.06", "3521", "김철수", 0, "", 4.00, 0, 3},  // YDATE wins: the month only
    {"2024.03.08", E, "3521", "김철수", 0, "", 11.00, 0, 1},            // later: nowhere
    {"2024.02.29", E, "3521", "김철수", 0, "", 3.00, 0, 1},             // the month before: nowhere
    {"2024.03.07", E, "3521", "김철호", 3, "수정", 15.00, 0, 1},        // a second driver
    {"2024.03.07", E, "4087", "이영희", 0, "", 20.00, 0, 0},            // blank slip: nowhere
    {"2024.03.01", E, "4087", "이영희", 4, "호기", 16.00, 0, 4},        // the first of the month
};

struct Run {
    const char *date, *cno, *name;
    int chek;
};
const QList<Run> kRuns = {
    {"2024.03.07", "3521", "김철수", 0}, {"2024.03.03", "3521", "김철수", 0}, {"2024.03.07", "3521", "김철수", 1},
    {"2024.03.07", "3521", "김철수", 5}, {"2024.03.05", "5555", "박기사", 0}, {"2024.03.08", "5555", "박기사", 0},
};

QStringList lines(const eng::Cursor &rows)
{
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList cells;
        for (int f = 0; f < rows.fieldCount(); ++f) {
            const eng::Value v = rows.valueAt(r, f);
            cells << (v.isNumber() ? eng::fixed(v.toNumber(), rows.fields()[f].decimals) : eng::trimRight(v.toText()));
        }
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

} // namespace

class TstTruckMonth : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    std::unique_ptr<eng::Connection> m_c;

private slots:
    void initTestCase()
    {
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_c = m_backend.open();
        tst::Backend::clear(*m_c, {QStringLiteral("SONGJANG"), QStringLiteral("WATOR")});
        int cono = 0;
        for (const Slip &s : kSlips) {
            const bool blank = s.code == 0;
            m_c->exec(QStringLiteral("INSERT INTO songjang (date, ydate, cno, name, chek, chek_cont, lube, hon, code, scode,"
                                     " saho, hcode, hyun, cono) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {QString::fromUtf8(s.date), QString::fromUtf8(s.ydate), QString::fromUtf8(s.cno), QString::fromUtf8(s.name),
                       s.chek, QString::fromUtf8(s.word), s.lube, s.hon, s.code, blank ? QString() : QStringLiteral("100001"),
                       blank ? QString() : QStringLiteral("(주)한빛건설"), blank ? QString() : QStringLiteral("0001"),
                       blank ? QString() : QStringLiteral("평택 도로공사"), ++cono});
        }
        for (const Run &r : kRuns)
            m_c->exec(QStringLiteral("INSERT INTO wator (wdate, cno, name, chek) VALUES (?, ?, ?, ?)"),
                      {QString::fromUtf8(r.date), QString::fromUtf8(r.cno), QString::fromUtf8(r.name), r.chek});
    }

    // Columns: CNO NAME 출하량 회전수 회차량 회차수 총출하량 총회전수 삭제량 삭제수
    // 월_출하량 월_회전수 일Km이상 월Km이상 일물차 월물차.
    void summary_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("2024.03.07") << QDate(2024, 3, 7)
                                    << QStringList{"3521 김철수 26.00 3 10.00 1 36.00 4 9.00 1 43.00 5 1 2 1 2",
                                                   "3521 김철호 15.00 1 0.00 0 15.00 1 0.00 0 15.00 1 0 0 0 0",
                                                   "4087 이영희 0.00 0 0.00 0 0.00 0 0.00 0 16.00 1 0 0 0 0",
                                                   "5555 박기사 0.00 0 0.00 0 0.00 0 0.00 0 0.00 0 0 0 0 1"};
        QTest::newRow("first of the month") << QDate(2024, 3, 1)
                                            << QStringList{"4087 이영희 16.00 1 0.00 0 16.00 1 0.00 0 16.00 1 0 0 0 0"};
        QTest::newRow("a day without slips") << QDate(2024, 4, 2) << QStringList{};
    }
    void summary()
    {
        QFETCH(QDate, day);
        QFETCH(QStringList, expected);
        auto rows = truckMonthRows(*m_c, day);
        QCOMPARE(rows->fields().size(), 16);
        QCOMPARE(lines(*rows), expected);
    }

    // The totals row adds up every figure column.
    void totals()
    {
        auto rows = truckMonthRows(*m_c, QDate(2024, 3, 7));
        const QList<double> t = truckMonthTotals(*rows);
        QCOMPARE(t.size(), 14);
        QCOMPARE(t[0], 41.0);  // 출하량
        QCOMPARE(t[1], 4.0);   // 회전수
        QCOMPARE(t[8], 74.0);  // 월_출하량
        QCOMPARE(t[13], 3.0);  // 월물차
    }
};

QTEST_GUILESS_MAIN(TstTruckMonth)
#include "tst_truck_month.moc"
