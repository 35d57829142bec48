/*
 * Checks the entity condition in three forms that have to agree: the text 법인구분_swhere leaves in
 * g.swherecustcode, the predicate swhereMatches, and that same text parsed and run by the engine.
 * company_jong and jepum_jong in Globals choose the condition, so each test sets what it needs
 * before the call. The row tests share one 16-row set from fill(), which lets the expected counts
 * be worked out by hand. The last two tests leave the texts and check how 법인_filter and 법인_replace
 * act on a cursor.
 */
#include "common/entity_filter.h"
#include "engine/cursor.h"
#include "engine/expression.h"

#include <QTest>

using namespace st;

namespace {
const QDate kToday(2024, 3, 7);

// appendRow in fill() passes its values in this order, so a field added or moved here has to be
// moved there too.
eng::FieldList slipFields()
{
    return {{QStringLiteral("법인코드"), 'C', 3, 0}, {QStringLiteral("HON"), 'N', 1, 0}, {QStringLiteral("CONO"), 'N', 4, 0}};
}

// Rows with entity "001", "", "   " and "002", each in kinds 0 to 3.
void fill(eng::MemCursor &c)
{
    int no = 1;
    // Entity is the outer loop and kind the inner one, so each entity takes four neighbouring
    // rows: "001" is rows 1 to 4, "002" is rows 13 to 16.
    for (const char *e : {"001", "", "   ", "002"})
        for (int hon = 0; hon <= 3; ++hon)
            c.appendRow({QString::fromLatin1(e), hon, no++});
    c.goTop();
}
} // namespace

class TstEntityFilter : public QObject {
    Q_OBJECT
private slots:
    void conditionTexts_data();
    void conditionTexts();
    void appendStartsFromFalse();
    void gub2NeverAccumulates();
    void predicateCounts_data();
    void predicateCounts();
    void textsEvaluatedOnRows_data();
    void textsEvaluatedOnRows();
    void filterStaysThroughRequery();
    void replaceStampsEntity();
};

void TstEntityFilter::conditionTexts_data()
{
    QTest::addColumn<int>("gub");
    QTest::addColumn<int>("company");
    QTest::addColumn<int>("jepum");
    QTest::addColumn<QString>("text");
    const QString e1 = QStringLiteral("  ( 법인코드='001' .OR. EMPTY(법인코드) ) ");
    const QString e2 = QStringLiteral("  법인코드='002' ");
    const QString e3 = QStringLiteral(" !empty(법인코드) ");
    // a1 is " .AND." put before e1, but a2 has one blank after .AND. where e2 would bring two. The
    // blanks are compared too, so the append texts are written out and not built from e1 and e2.
    const QString a1 = QStringLiteral(" .AND.  ( 법인코드='001' .OR. EMPTY(법인코드) ) ");
    const QString a2 = QStringLiteral(" .AND. 법인코드='002' ");
    // Indexed by jepum itself. Slot 0 is a filler, since the loop starts at 1. The parts need no
    // leading blank because the entity texts end in one.
    const QString p[] = {QString(), QStringLiteral(".and. hon=0 "), QStringLiteral(".and. hon=1 "),
                         QStringLiteral(".and. hon=2 "), QStringLiteral(".and. hon<3 ")};
    for (int company : {1, 2, 3})
        for (int jepum : {1, 2, 3, 4}) {
            const QString set = company == 1 ? e1 : company == 2 ? e2 : e3;
            // Company 3 has a condition in the set form but none in the append form. With gub 3
            // the text is then empty, and with gub 1 it is the kind part alone, such as ".and.
            // hon=0 ".
            const QString app = company == 1 ? a1 : company == 2 ? a2 : QString();
            const QString tag = QStringLiteral("c%1 j%2").arg(company).arg(jepum);
            QTest::newRow(qPrintable(QStringLiteral("gub1 ") + tag)) << 1 << company << jepum << app + p[jepum];
            QTest::newRow(qPrintable(QStringLiteral("gub2 ") + tag)) << 2 << company << jepum << set + p[jepum];
            QTest::newRow(qPrintable(QStringLiteral("gub3 ") + tag)) << 3 << company << jepum << app;
            QTest::newRow(qPrintable(QStringLiteral("gub4 ") + tag)) << 4 << company << jepum << set;
        }
    QTest::newRow("company 0 gub4") << 4 << 0 << 1 << e3;
}

void TstEntityFilter::conditionTexts()
{
    QFETCH(int, gub);
    QFETCH(int, company);
    QFETCH(int, jepum);
    QFETCH(QString, text);
    // New Globals for each data row: gub 1 and 3 append to the text already there, so a shared
    // object would carry one row's condition into the next.
    Globals g(StationKind::Shipping, kToday);
    g.company_jong = company;
    g.jepum_jong = jepum;
    법인구분_swhere(g, gub);
    QCOMPARE(g.swherecustcode.get(), text);
}

void TstEntityFilter::appendStartsFromFalse()
{
    Globals g(StationKind::Status, kToday);
    // The first append has to treat the unset variable as empty text. company_jong is not set
    // here, so the expected "001" condition also pins its starting value for a status station.
    QVERIFY(!g.swherecustcode.isSet());
    법인구분_swhere(g, 3);
    QCOMPARE(g.swherecustcode.get(), QStringLiteral(" .AND.  ( 법인코드='001' .OR. EMPTY(법인코드) ) "));
    법인구분_swhere(g, 3);
    QCOMPARE(g.swherecustcode.get(), QStringLiteral(" .AND.  ( 법인코드='001' .OR. EMPTY(법인코드) )  .AND.  ( 법인코드='001' .OR. EMPTY(법인코드) ) "));
}

void TstEntityFilter::gub2NeverAccumulates()
{
    // jepum_jong keeps its starting value, so the hon<3 part expected below pins that default as
    // well.
    Globals g(StationKind::Status, kToday);
    법인구분_swhere(g, 2);
    const QString first = g.swherecustcode.get();
    법인구분_swhere(g, 2);
    QCOMPARE(g.swherecustcode.get(), first);
    QCOMPARE(first, QStringLiteral("  ( 법인코드='001' .OR. EMPTY(법인코드) ) .and. hon<3 "));
}

void TstEntityFilter::predicateCounts_data()
{
    QTest::addColumn<int>("gub");
    QTest::addColumn<int>("company");
    QTest::addColumn<int>("jepum");
    QTest::addColumn<int>("rows");
    // 16 rows: four entity codes x kinds 0..3.
    QTest::newRow("c1 j1: 001, empty, blanks; kind 0") << 2 << 1 << 1 << 3;
    // Three entity codes pass for company 1 ("001", empty, blanks) and three kinds for jepum 4, so
    // 3 x 3 = 9. Company 3 keeps two codes, hence 2 x 3 = 6 below, and 2 x 4 = 8 where gub 4
    // ignores the kind.
    QTest::newRow("c1 j4: kinds 0-2") << 2 << 1 << 4 << 9;
    QTest::newRow("c2 j2") << 2 << 2 << 2 << 1;
    QTest::newRow("c3 j4: coded rows only") << 2 << 3 << 4 << 6;
    QTest::newRow("c3 gub4: coded rows, every kind") << 4 << 3 << 1 << 8;
    QTest::newRow("c1 gub4") << 4 << 1 << 1 << 12;
}

void TstEntityFilter::predicateCounts()
{
    QFETCH(int, gub);
    QFETCH(int, company);
    QFETCH(int, jepum);
    QFETCH(int, rows);
    Globals g(StationKind::Shipping, kToday);
    g.company_jong = company;
    g.jepum_jong = jepum;
    eng::MemCursor c(QStringLiteral("chul_song"), slipFields());
    fill(c);
    int n = 0;
    // 법인구분_swhere is not called first: the predicate gets its answer from gub and the two
    // settings, without the text.
    c.scan([&](eng::Cursor &cur) { n += swhereMatches(g, gub, cur.record()) ? 1 : 0; });
    QCOMPARE(n, rows);
}

void TstEntityFilter::textsEvaluatedOnRows_data()
{
    QTest::addColumn<int>("gub");
    QTest::addColumn<int>("company");
    QTest::addColumn<int>("jepum");
    for (int gub = 1; gub <= 4; ++gub)
        for (int company : {1, 2, 3, 0})
            for (int jepum : {1, 2, 3, 4, 0})
                QTest::newRow(qPrintable(QStringLiteral("gub%1 c%2 j%3").arg(gub).arg(company).arg(jepum)))
                    << gub << company << jepum;
}

// The condition texts themselves, parsed and evaluated by the engine on rows
// with entity "001", "", "   ", "002" and kinds 0 to 3, keep exactly the rows
// the code predicate keeps. gub 1 and 3 texts begin with " .AND." (they are
// appended to a caller's condition), so they are evaluated after ".T.".
void TstEntityFilter::textsEvaluatedOnRows()
{
    QFETCH(int, gub);
    QFETCH(int, company);
    QFETCH(int, jepum);
    Globals g(StationKind::Shipping, kToday);
    g.company_jong = company;
    g.jepum_jong = jepum;
    법인구분_swhere(g, gub);
    // With company 3 and gub 3 the text is empty, so the condition is just ".T." and keeps all 16
    // rows.
    const QString condition = (gub == 1 || gub == 3 ? QStringLiteral(".T.") : QString()) + g.swherecustcode.get();

    eng::MemCursor c(QStringLiteral("chul_song"), slipFields());
    fill(c);
    const eng::Expression e(condition);
    int kept = 0;
    // Goes by row index and not by moving the cursor, before any filter is set, so rows the
    // condition rejects are compared as well.
    for (int row = 0; row < c.recordCount(); ++row) {
        const eng::Record r(c, row);
        const bool byText = e.test(r);
        QVERIFY2(byText == swhereMatches(g, gub, r),
                 qPrintable(QStringLiteral("row %1 (entity '%2', kind %3): text %4")
                                .arg(row + 1)
                                .arg(r.value(u"법인코드").toText())
                                .arg(r.value(u"HON").toNumber())
                                .arg(byText)));
        kept += byText ? 1 : 0;
    }
    // The same text as a filter on the record set.
    eng::setFilter(c, condition);
    QCOMPARE(c.count(), kept);
    QCOMPARE(c.filterText(), condition);
}

void TstEntityFilter::filterStaysThroughRequery()
{
    Globals g(StationKind::Shipping, kToday);
    eng::MemCursor c(QStringLiteral("chul_yejung"), slipFields());
    fill(c);
    // Company 2 keeps the four "002" rows; company 1 keeps 12, since empty and blank codes count
    // as "001".
    g.company_jong = 2;
    법인_filter(c, g);
    c.requery();
    QCOMPARE(c.count(), 4);
    c.scan([](eng::Cursor &cur) { QCOMPARE(cur.value(u"법인코드").toText(), QStringLiteral("002")); });
    g.company_jong = 1;
    법인_filter(c, g);
    QCOMPARE(c.count(), 12);
    g.company_jong = 7; // other values leave the filter alone
    법인_filter(c, g);
    QCOMPARE(c.count(), 12);
    g.company_jong = 3;
    법인_filter(c, g);
    // Company 3 removes the filter, so blank codes show too: 16 rows, not the 8 that the gub 4
    // text !empty(법인코드) would keep.
    QCOMPARE(c.count(), 16);
    QVERIFY(!c.hasFilter());
}

void TstEntityFilter::replaceStampsEntity()
{
    Globals g(StationKind::Shipping, kToday);
    eng::MemCursor c(QStringLiteral("chul_song"), slipFields());
    c.appendBlank();
    // Company 3 comes first, while the field is still blank from appendBlank; the later calls show
    // that a code already stamped is overwritten.
    g.company_jong = 3;
    법인_replace(c, g);
    QCOMPARE(c.value(u"법인코드").toText(), QStringLiteral("   "));
    g.company_jong = 2;
    법인_replace(c, g);
    QCOMPARE(c.value(u"법인코드").toText(), QStringLiteral("002"));
    g.company_jong = 1;
    법인_replace(c, g);
    QCOMPARE(c.value(u"법인코드").toText(), QStringLiteral("001"));
}

QTEST_APPLESS_MAIN(TstEntityFilter)
#include "tst_entity_filter.moc"
