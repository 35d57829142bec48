// The console's day totals over the real slip and schedule views, against
// an SQL aggregate of the same rules on the server, for every company and
// two product filters. One fixture day holds every status, plant number,
// product kind and entity code; the day before holds the same rows again,
// which count for nothing. Runs on SQLite (tst_console_totals_sqlite) and
// PostgreSQL (..._pg, with scripts/test).
#include "server/day_views.h"

#include "console/console_totals.h"
#include "engine/numbers.h"

using namespace st;

namespace {

const QString kDay = QStringLiteral("2024.03.07");
const QString kDayBefore = QStringLiteral("2024.03.06");
const QStringList kEntities{QStringLiteral("001"), QString(), QStringLiteral("002")};

QString q(const char *name)
{
    return eng::sqlName(QString::fromUtf8(name));
}

} // namespace

class TstConsoleTotals : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    std::unique_ptr<eng::Connection> m_c;

    // The same rules in SQL: the company's entity codes (both companies:
    // only coded rows), the product kind of jepum_jong, the work day; slips
    // without statuses 1 and 5, by BNO exactly "1" and "2".
    ConsoleTotals aggregate(int company, int jepum)
    {
        QString where = company == 1   ? QStringLiteral("(%1 = '001' OR TRIM(%1) = '')")
                        : company == 2 ? QStringLiteral("%1 = '002'")
                                       : QStringLiteral("TRIM(%1) <> ''");
        where = where.arg(q("법인코드"));
        where += jepum == 1 ? QStringLiteral(" AND %1 = 0").arg(q("HON")) : QStringLiteral(" AND %1 < 3").arg(q("HON"));
        const eng::SqlRows s = m_c->query(
            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN %1 = '1' THEN %2 ELSE 0 END), 0),"
                           " COALESCE(SUM(CASE WHEN %1 = '2' THEN %2 ELSE 0 END), 0),"
                           " COALESCE(SUM(CASE WHEN %1 = '1' THEN 1 ELSE 0 END), 0),"
                           " COALESCE(SUM(CASE WHEN %1 = '2' THEN 1 ELSE 0 END), 0)"
                           " FROM %3 WHERE %4 = ? AND %5 NOT IN (1, 5) AND %6")
                .arg(q("BNO"), q("LUBE"), q("SONGJANG"), q("DATE"), q("CHEK"), where),
            {kDay});
        const eng::SqlRows y = m_c->query(
            QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = ? AND %4").arg(q("YE"), q("YEJUNG"), q("DATE"), where),
            {kDay});
        ConsoleTotals t;
        t.shipped1 = eng::roundHalfAway(s.rows.at(0).at(0).toDouble(), 2);
        t.shipped2 = eng::roundHalfAway(s.rows.at(0).at(1).toDouble(), 2);
        t.trips1 = s.rows.at(0).at(2).toInt();
        t.trips2 = s.rows.at(0).at(3).toInt();
        t.planned = eng::roundHalfAway(y.rows.at(0).at(0).toDouble(), 2);
        return t;
    }

private slots:
    void initTestCase()
    {
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_c = m_backend.open();
        tst::Backend::clear(*m_c, {QStringLiteral("SONGJANG"), QStringLiteral("YEJUNG")});
        // Loads that differ in every row, so a row counted twice or left
        // out shows in the sums.
        int cono = 0;
        for (const QString &day : {kDay, kDayBefore})
            for (int chek = 0; chek <= 5; ++chek)
                for (const char *bno : {"1", "2", "3"})
                    for (int hon = 0; hon <= 3; ++hon)
                        for (const QString &entity : kEntities) {
                            ++cono;
                            m_c->exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                          .arg(q("SONGJANG"), q("DATE"), q("CONO"), q("CODE"), q("법인코드"), q("HON"), q("CHEK"),
                                               q("LUBE"), q("BNO")),
                                      {day, double(cono), double(hon + 1), entity, double(hon), double(chek),
                                       1.0 + (cono % 216) * 0.07, QString::fromLatin1(bno)});
                        }
        int code = 0;
        for (const QString &day : {kDay, kDayBefore})
            for (int hon = 0; hon <= 3; ++hon)
                for (const QString &entity : kEntities) {
                    ++code;
                    m_c->exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                                  .arg(q("YEJUNG"), q("DATE"), q("CODE"), q("법인코드"), q("HON"), q("YE")),
                              {day, double(code), entity, double(hon), 100.0 + code * 10.25});
                }
    }

    void totalsAgainstTheServer_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("jepum");
        for (int company : {1, 2, 3})
            for (int jepum : {1, 4})
                QTest::addRow("company %d, jepum_jong %d", company, jepum) << company << jepum;
    }

    void totalsAgainstTheServer()
    {
        QFETCH(int, company);
        QFETCH(int, jepum);
        Globals g(StationKind::Shipping, QDate(2024, 3, 7));
        g.company_jong = company;
        g.jepum_jong = jepum;
        // The grid's entity filter on the views plays no part in the totals.
        tst::DayViews v(*m_c, g);
        const ConsoleTotals t = consoleDayTotals(&v.song, v.yejung, g, kDay);
        const ConsoleTotals sql = aggregate(company, jepum);
        QCOMPARE(t.shipped1, sql.shipped1);
        QCOMPARE(t.shipped2, sql.shipped2);
        QCOMPARE(t.trips1, sql.trips1);
        QCOMPARE(t.trips2, sql.trips2);
        QCOMPARE(t.planned, sql.planned);
        QVERIFY(t.trips1 > 0 && t.trips2 > 0 && t.planned > 0);
        // Plant 1's trips: four statuses (0, 2, 3, 4), the kinds of the
        // filter, the entity codes of the company (1: "001" and none, 2:
        // "002", 3: "001" and "002").
        const int kinds = jepum == 1 ? 1 : 3, entities = company == 2 ? 1 : 2;
        QCOMPARE(t.trips1, 4 * kinds * entities);

        QMap<QString, QString> boxes;
        for (const auto &[box, text] : consoleTotalTexts(t))
            boxes[box] = text;
        QCOMPARE(boxes["Text1"], eng::picture(sql.planned, QStringLiteral("9999.99")));
        QCOMPARE(boxes["Text2"], eng::picture(sql.shipped1, QStringLiteral("9999.99")));
        QCOMPARE(boxes["Text3"], eng::picture(eng::roundHalfAway(sql.planned - sql.shipped1 - sql.shipped2, 2), QStringLiteral("9999.99")));
        QCOMPARE(boxes["Text4"], eng::picture(sql.trips1 + sql.trips2, QStringLiteral("9999")));
    }

    // Without the slip view only the schedules count.
    void withoutTheSlipView()
    {
        Globals g(StationKind::Shipping, QDate(2024, 3, 7));
        tst::DayViews v(*m_c, g);
        const ConsoleTotals t = consoleDayTotals(nullptr, v.yejung, g, kDay);
        QCOMPARE(t.trips(), 0);
        QCOMPARE(t.shipped(), 0.0);
        QCOMPARE(t.planned, aggregate(1, 1).planned);
        QCOMPARE(t.remainder(), t.planned);
    }
};

QTEST_GUILESS_MAIN(TstConsoleTotals)
#include "tst_console_totals.moc"
