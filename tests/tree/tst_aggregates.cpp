// The toolkit's aggregates are written with designated initializers naming
// only what differs from the defaults; with warnings as errors in CI, a
// member added without a default breaks this file's build.
#include "engine/container.h"
#include "report/layout.h"
#include "ui/browse.h"
#include "ui/grid.h"

#include <QTest>

class TstAggregates : public QObject {
    Q_OBJECT
private slots:
    void designatedInitializers();
};

void TstAggregates::designatedInitializers()
{
    const ui::GridColumn column{.name = QStringLiteral("Column1"), .field = QStringLiteral("CODE"), .width = 40};
    QCOMPARE(column.readOnly, true);
    const ui::BrowseColumn browse{.field = QStringLiteral("SAHO"), .chars = 30};
    QVERIFY(browse.heading.isEmpty());
    const rpt::ReportObject object{.type = rpt::ObjType::Field, .expr = QStringLiteral("CONO"), .bytes = 4};
    QCOMPARE(object.band, rpt::BandKind::Detail);
    const eng::ViewDef view{.name = QStringLiteral("예정"), .table = QStringLiteral("YEJUNG"),
                            .columns = {{.field = {.name = QStringLiteral("CODE"), .type = 'N', .width = 2}}}};
    QCOMPARE(view.key, QStringLiteral("id"));
    QCOMPARE(view.columns.first().field.decimals, 0);
}

QTEST_GUILESS_MAIN(TstAggregates)
#include "tst_aggregates.moc"
