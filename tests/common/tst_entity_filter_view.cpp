// 법인_filter on a real schedule view: the filter set for company 2 keeps
// only "002" rows, also the rows another station inserted before a
// re-query, and company 3 shows every row again. Runs on SQLite
// (tst_entity_filter_view_sqlite) and PostgreSQL (..._pg, with scripts/test).
#include "server/serverfixture.h"

#include "common/entity_filter.h"
#include "engine/viewcursor.h"

using namespace st;

namespace {
const QString kDay = QStringLiteral("2024.03.07");
}

class TstEntityFilterView : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    std::unique_ptr<eng::Connection> m_a;

    // A schedule row inserted straight on the server, as another station does.
    void serverRow(int code, const QString &entity, int hon)
    {
        m_a->exec(QStringLiteral("INSERT INTO \"yejung\" (\"date\", \"code\", %1, \"hon\") VALUES (?, ?, ?, ?)")
                      .arg(eng::sqlName(QStringLiteral("법인코드"))),
                  {kDay, double(code), entity, double(hon)});
    }

private slots:
    void initTestCase()
    {
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_a = m_backend.open();
        tst::Backend::clear(*m_a, {QStringLiteral("YEJUNG")});
    }

    void filterOnViewThroughRequery()
    {
        Globals g(StationKind::Shipping, QDate(2024, 3, 7));
        g.yydate = kDay;
        int code = 1;
        for (const QString &e : {QStringLiteral("001"), QString(), QStringLiteral("   "), QStringLiteral("002")})
            for (int hon = 0; hon <= 3; ++hon)
                serverRow(code++, e, hon);

        eng::ViewCursor v(tst::container().requireView(QStringLiteral("예정")), *m_a,
                          [&g](const QString &name) { return g.lookup(name); });
        v.open();
        QCOMPARE(v.count(), 16);

        g.company_jong = 2;
        법인_filter(v, g);
        serverRow(code++, QStringLiteral("002"), 0); // another station's rows
        serverRow(code++, QStringLiteral("001"), 0);
        v.requery();
        QVERIFY(v.hasFilter());
        QCOMPARE(v.count(), 5);
        int seen = 0;
        v.scan([&](eng::Cursor &c) {
            QCOMPARE(c.value(u"법인코드").toText(), QStringLiteral("002"));
            ++seen;
        });
        QCOMPARE(seen, 5);
        v.goTop();
        QCOMPARE(v.value(u"법인코드").toText(), QStringLiteral("002"));

        g.company_jong = 1;
        법인_filter(v, g);
        v.requery();
        QCOMPARE(v.count(), 13); // "001", empty and blank codes

        g.company_jong = 3;
        법인_filter(v, g);
        v.requery();
        QVERIFY(!v.hasFilter());
        QCOMPARE(v.count(), 18);
    }
};

QTEST_APPLESS_MAIN(TstEntityFilterView)
#include "tst_entity_filter_view.moc"
