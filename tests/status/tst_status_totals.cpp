// The status form's day totals over the real slip and schedule views,
// checked against an SQL aggregate of the same rows on the server. Runs on
// SQLite (tst_status_totals_sqlite) and PostgreSQL (..._pg, with
// scripts/test).
#include "server/day_views.h"

#include "common/entity_filter.h"
#include "engine/viewcursor.h"
#include "status/day_totals.h"

#include <QSqlQuery>

using namespace st;

namespace {

// The same day as the QDate given to Globals below, as text in the form DATE is filled with. The
// two must change together, or the views and the SQL would look at different days.
const QString kDay = QStringLiteral("2024.03.07");
const QString kDayBefore = QStringLiteral("2024.03.06");

struct SlipRow {
    QString entity;
    int hon = 0, chek = 0;
    double lube = 0;
    QString bno;
};
struct ScheduleRow {
    QString entity;
    int hon = 0;
    double ye = 0;
};

QString q(const char *name)
{
    return eng::sqlName(QString::fromUtf8(name));
}

} // namespace

// Lets QTest::addColumn and QFETCH carry the lists. The macro specializes a Qt template, so it has
// to stand outside the namespace.
Q_DECLARE_METATYPE(QList<SlipRow>)
Q_DECLARE_METATYPE(QList<ScheduleRow>)

class TstStatusTotals : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    std::unique_ptr<eng::Connection> m_c;

    // The SQL aggregate of the same rules: plant 1 for the odd digits,
    // plant 2 for everything else; tons without statuses 1 and 5, trips
    // without 1; the company's entity codes.
    DayTotals aggregate(int company)
    {
        // A condition that is always true, so company 3 can share the statements' AND without
        // filtering anything.
        QString entity = QStringLiteral("1 = 1");
        if (company == 1)
            entity = QStringLiteral("(%1 = '001' OR TRIM(%1) = '')").arg(q("법인코드"));
        else if (company == 2)
            entity = QStringLiteral("%1 = '002'").arg(q("법인코드"));
        const QString plant1 = QStringLiteral("%1 IN ('1','3','5','7','9')").arg(q("BNO"));
        // One pass gives four sums. Status 5 drops out of the tons but stays in the trips, and
        // status 1 drops out of both. NOT (%3) sends a blank or a letter in BNO to plant 2.
        // COALESCE turns the NULL that SUM gives over no rows into 0.
        const QString slips = QStringLiteral(
            "SELECT COALESCE(SUM(CASE WHEN %1 NOT IN (1, 5) AND %3 THEN %2 ELSE 0 END), 0),"
            " COALESCE(SUM(CASE WHEN %1 NOT IN (1, 5) AND NOT (%3) THEN %2 ELSE 0 END), 0),"
            " COALESCE(SUM(CASE WHEN %1 <> 1 AND %3 THEN 1 ELSE 0 END), 0),"
            " COALESCE(SUM(CASE WHEN %1 <> 1 AND NOT (%3) THEN 1 ELSE 0 END), 0)"
            " FROM %4 WHERE %5 = ? AND %6")
                                  .arg(q("CHEK"), q("LUBE"), plant1, q("SONGJANG"), q("DATE"), entity);
        const eng::SqlRows s = m_c->query(slips, {kDay});
        const eng::SqlRows y = m_c->query(
            QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = ? AND %4").arg(q("YE"), q("YEJUNG"), q("DATE"), entity),
            {kDay});
        DayTotals t;
        // An aggregate without GROUP BY returns exactly one row even when nothing matches, so row
        // 0 exists for an empty day too.
        t.shipped1 = s.rows.at(0).at(0).toDouble();
        t.shipped2 = s.rows.at(0).at(1).toDouble();
        t.trips1 = s.rows.at(0).at(2).toInt();
        t.trips2 = s.rows.at(0).at(3).toInt();
        t.planned = y.rows.at(0).at(0).toDouble();
        return t;
    }

    // Binds seven values for eight columns: CODE is the constant 1, and cono is what sets one slip
    // apart from another.
    void insert(const QString &day, int cono, const SlipRow &r)
    {
        m_c->exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9) VALUES (?, ?, 1, ?, ?, ?, ?, ?)")
                      .arg(q("SONGJANG"), q("DATE"), q("CONO"), q("CODE"), q("법인코드"), q("HON"), q("CHEK"), q("LUBE"),
                           q("BNO")),
                  {day, double(cono), r.entity, double(r.hon), double(r.chek), r.lube, r.bno});
    }

private slots:
    // A skip here skips the whole test class, so no test reaches m_c while it is still null.
    void initTestCase()
    {
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_c = m_backend.open();
    }

    void totalsAgainstTheServer_data()
    {
        QTest::addColumn<QList<SlipRow>>("slips");
        QTest::addColumn<QList<ScheduleRow>>("schedules");
        QTest::addColumn<int>("company");
        QTest::addColumn<QStringList>("shown"); // Text4 Text6 Text7 Text1 Text13 Text14
        const QList<ScheduleRow> hundred{{"001", 0, 100}};
        // Each tonnage is a power of two, so a sum shows which slips went into it: 1 + 2 = 3 for
        // plant 1, 4 + 8 + 16 + 32 = 60 for plant 2, together 63 of 100 planned.
        QTest::newRow("plants by BNO: 1 3 odd, 2 4 blank X even")
            << QList<SlipRow>{{"001", 0, 0, 1, "1"}, {"001", 0, 0, 2, "3"}, {"001", 0, 0, 4, "2"},
                              {"001", 0, 0, 8, "4"}, {"001", 0, 0, 16, ""}, {"001", 0, 0, 32, "X"}}
            << hundred << 1 << QStringList{"  63.00", "  37.00", " 63.00", "   6", "   3.00T", "  60.00T"};
        // Only the 10 t of status 0 count as load, while statuses 5 and 0 make two trips.
        QTest::newRow("trip only counts a trip, a void nothing")
            << QList<SlipRow>{{"001", 0, 5, 8, "1"}, {"001", 0, 1, 9, "1"}, {"001", 0, 0, 10, "2"}}
            << hundred << 1 << QStringList{"  10.00", "  90.00", " 10.00", "   2", "   0.00T", "  10.00T"};
        QTest::newRow("more shipped than planned")
            << QList<SlipRow>{{"001", 0, 0, 12.5, "1"}} << QList<ScheduleRow>{{"001", 0, 10}} << 1
            << QStringList{"  12.50", "  -2.50", "125.00", "   1", "  12.50T", "   0.00T"};
        // With a plan of 0 the percentage is 0.00 instead of a division by zero, and the rest goes
        // negative.
        QTest::newRow("nothing planned")
            << QList<SlipRow>{{"001", 0, 0, 5, "2"}} << QList<ScheduleRow>{} << 1
            << QStringList{"   5.00", "  -5.00", "  0.00", "   1", "   0.00T", "   5.00T"};
        QTest::newRow("one of three")
            << QList<SlipRow>{{"001", 0, 0, 1, "1"}} << QList<ScheduleRow>{{"001", 0, 3}} << 1
            << QStringList{"   1.00", "   2.00", " 33.33", "   1", "   1.00T", "   0.00T"};
        QTest::newRow("material slips and schedules count")
            << QList<SlipRow>{{"001", 3, 0, 7, "1"}, {"001", 2, 0, 3, "1"}} << QList<ScheduleRow>{{"001", 3, 7}, {"001", 1, 3}}
            << 1 << QStringList{"  10.00", "   0.00", "100.00", "   2", "  10.00T", "   0.00T"};
        // Shared by the three company rows. Company 1 takes 1 + 2 + 4 = 7 of 10 + 20 = 30 planned,
        // which is 23.33 percent; company 2 takes 8 of 40; company 3 takes 15 of 70.
        const QList<SlipRow> entities{{"001", 0, 0, 1, "1"}, {"", 0, 0, 2, "1"}, {"   ", 0, 0, 4, "2"}, {"002", 0, 0, 8, "2"}};
        const QList<ScheduleRow> planned{{"001", 0, 10}, {"", 0, 20}, {"002", 0, 40}};
        QTest::newRow("company 1: 001 and empty codes")
            << entities << planned << 1 << QStringList{"   7.00", "  23.00", " 23.33", "   3", "   3.00T", "   4.00T"};
        QTest::newRow("company 2: 002") << entities << planned << 2
                                        << QStringList{"   8.00", "  32.00", " 20.00", "   1", "   0.00T", "   8.00T"};
        QTest::newRow("company 3: every row, coded or not")
            << entities << planned << 3 << QStringList{"  15.00", "  55.00", " 21.43", "   4", "   3.00T", "  12.00T"};
    }

    void totalsAgainstTheServer()
    {
        QFETCH(QList<SlipRow>, slips);
        QFETCH(QList<ScheduleRow>, schedules);
        QFETCH(int, company);
        QFETCH(QStringList, shown);
        // All data rows share one database, so slips left by the row before would add to the sums.
        tst::Backend::clear(*m_c, {QStringLiteral("SONGJANG"), QStringLiteral("YEJUNG")});
        int cono = 0, code = 0;
        for (const SlipRow &r : slips) {
            insert(kDay, ++cono, r);
            insert(kDayBefore, ++cono, r); // another day's slips count for nothing
        }
        for (const ScheduleRow &r : schedules)
            m_c->exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                          .arg(q("YEJUNG"), q("DATE"), q("CODE"), q("법인코드"), q("HON"), q("YE")),
                      {kDay, double(++code), r.entity, double(r.hon), r.ye});

        // The company and the table rows are in place before the views are built over them;
        // dayTotals gets the company once more as an argument.
        Globals g(StationKind::Status, QDate(2024, 3, 7));
        g.company_jong = company;
        tst::DayViews v(*m_c, g);
        const DayTotals t = dayTotals(v.song, v.yejung, company);
        // Two checks follow: the figures against SQL over the same rows, then the texts against
        // values written by hand, which also covers rounding and padding.
        const DayTotals sql = aggregate(company);
        QCOMPARE(t.shipped1, sql.shipped1);
        QCOMPARE(t.shipped2, sql.shipped2);
        QCOMPARE(t.trips1, sql.trips1);
        QCOMPARE(t.trips2, sql.trips2);
        QCOMPARE(t.planned, sql.planned);
        // Keyed by box name, so the order of totalBoxTexts does not matter; a box it does not give
        // reads as an empty text and fails the comparison.
        QMap<QString, QString> boxes;
        for (const auto &[box, text] : totalBoxTexts(t))
            boxes[box] = text;
        QCOMPARE((QStringList{boxes["Text4"], boxes["Text6"], boxes["Text7"], boxes["Text1"], boxes["Text13"], boxes["Text14"]}),
                 shown);
    }
};

QTEST_GUILESS_MAIN(TstStatusTotals)
#include "tst_status_totals.moc"
