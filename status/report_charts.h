#pragma once
// The report screen's two charts, without a window: graph (the mix chart of
// summary 4: bhap and 출하량 right-aligned in 7 with 2 decimals) and graph1
// (the truck chart of summaries 5 and 8: cno and 회전수 right-aligned in 3)
// build the chart data text over every row of myResult4 in its order, in
// CP949 (report/chart_data.h: labels as stored, with their trailing blanks;
// a value too wide is written in full). The chart's kind stands in gen1 of
// the first record of GRDBF\GRAPH2 (mixes) and GRDBF\GRAPH1 (trucks).
#include "report/chart_data.h"

#include <QByteArray>
#include <QString>

namespace eng {
class Cursor;
}

namespace st {

QByteArray chartDataText(const eng::Cursor &rows, const QString &labelField, const QString &valueField, int width,
                         int decimals);
QByteArray mixChartText(const eng::Cursor &rows);
QByteArray truckChartText(const eng::Cursor &rows);

// The kind in gen1 of the table's first record: "BAR" bars, anything else
// columns; a table that is not open (nullptr) or empty gives columns.
rpt::ChartKind chartKindOf(const eng::Cursor *graphTable);

} // namespace st
