#pragma once
// The chart object on Qt Charts: one unnamed series of values over the
// categories of the data text (chart_data.h), as columns or bars. Shown in a
// widget on a form, or painted into a report page or an image.
#include "report/chart_data.h"
#include "report/layout.h"

#include <QChartView>
#include <QImage>

namespace rpt {

// A new chart (owned by the caller) with the data; labels in font. width:
// the chart's width in pixels when known; column labels that would not fit
// side by side stand upright.
QChart *makeChart(const ChartData &data, ChartKind kind, const FontSpec &font = {}, double width = 0);

// Paints the chart into target (device pixels) of an active painter.
void paintChart(QPainter &p, const QRectF &target, const ChartData &data, ChartKind kind, const FontSpec &font = {});

// The chart as an image of the given pixel size (white background).
QImage renderChartImage(const ChartData &data, ChartKind kind, QSize size, const FontSpec &font = {});

// The chart control of a form: takes the data text and redraws itself.
class ChartWidget : public QChartView {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget *parent = nullptr);
    void setKind(ChartKind k);
    ChartKind kind() const { return m_kind; }
    // The two-line data text (TAB-separated labels, then values).
    void setDataText(const QString &text);
    void setChartData(const ChartData &d);
    // Both at once (one redraw).
    void setKindAndData(ChartKind k, const ChartData &d);
    const ChartData &chartData() const { return m_data; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void rebuild();
    ChartData m_data;
    ChartKind m_kind = ChartKind::Columns;
};

} // namespace rpt
