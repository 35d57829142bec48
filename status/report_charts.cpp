/*
 * Turns summary rows into the CP949 text of a chart and picks the chart's kind from a settings
 * table. The mix and truck variants only fix the fields and number format for chartDataText.
 */
#include "status/report_charts.h"

#include "engine/cp949.h"
#include "engine/cursor.h"

namespace st {

QByteArray chartDataText(const eng::Cursor &rows, const QString &labelField, const QString &valueField, int width,
                         int decimals)
{
    const int label = rows.requireField(labelField);
    const int value = rows.requireField(valueField);
    QStringList labels, values;
    for (int r = 0; r < rows.recordCount(); ++r) {
        if (eng::Cursor::deletedHidden() && rows.rowDeleted(r))
            continue;
        // Labels and values grow together, so the nth label belongs to the nth value; a deleted
        // row is skipped for both.
        labels << rows.valueAt(r, label).toText();
        values << rpt::chartValue(rows.valueAt(r, value).toNumber(), width, decimals);
    }
    return eng::cp949::encode(rpt::buildChartText(labels, values));
}

QByteArray mixChartText(const eng::Cursor &rows)
{
    return chartDataText(rows, QStringLiteral("bhap"), QStringLiteral("출하량"), 7, 2);
}

QByteArray truckChartText(const eng::Cursor &rows)
{
    return chartDataText(rows, QStringLiteral("cno"), QStringLiteral("회전수"), 3, 0);
}

rpt::ChartKind chartKindOf(const eng::Cursor *graphTable)
{
    if (!graphTable || graphTable->recordCount() == 0)
        return rpt::ChartKind::Columns;
    const int gen1 = graphTable->fieldIndex(u"gen1");
    // A table without gen1 also gives columns.
    return gen1 < 0 ? rpt::ChartKind::Columns : rpt::chartKindFromPicture(graphTable->valueAt(0, gen1).toText());
}

} // namespace st
