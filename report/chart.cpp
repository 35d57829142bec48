#include "report/chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>

namespace rpt {

namespace {

QFont chartFont(const FontSpec &f, double fallbackSize)
{
    QFont font(f.face.trimmed().isEmpty() ? QStringLiteral("NanumBarunGothic") : f.face.trimmed());
    font.setPointSizeF(f.size > 0 ? f.size : fallbackSize);
    font.setBold(f.style & FontBold);
    return font;
}

} // namespace

QChart *makeChart(const ChartData &data, ChartKind kind, const FontSpec &fontSpec)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    const QFont font = chartFont(fontSpec, 9);

    auto *set = new QBarSet(QString());
    for (double v : data.values)
        *set << v;
    set->setColor(QColor(40, 90, 170));
    QAbstractBarSeries *series = kind == ChartKind::Bars ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                                         : static_cast<QAbstractBarSeries *>(new QBarSeries);
    series->append(set);
    chart->addSeries(series);

    auto *cats = new QBarCategoryAxis;
    cats->append(data.labels);
    cats->setLabelsFont(font);
    auto *vals = new QValueAxis;
    vals->setLabelsFont(font);
    double hi = 0;
    for (double v : data.values)
        hi = std::max(hi, v);
    vals->setRange(0, hi > 0 ? hi * 1.05 : 1);
    vals->applyNiceNumbers(); // round ticks (0, 20, 40 ...) rather than fractions of the top value
    vals->setLabelFormat(QStringLiteral("%.0f"));
    if (kind == ChartKind::Bars) {
        chart->addAxis(cats, Qt::AlignLeft);
        chart->addAxis(vals, Qt::AlignBottom);
    } else {
        chart->addAxis(cats, Qt::AlignBottom);
        chart->addAxis(vals, Qt::AlignLeft);
    }
    series->attachAxis(cats);
    series->attachAxis(vals);
    return chart;
}

void paintChart(QPainter &p, const QRectF &target, const ChartData &data, ChartKind kind, const FontSpec &font)
{
    // Lay the chart out at a screen-like size, then scale it into the target,
    // so labels keep their proportions on any device resolution.
    const double scale = std::max(1.0, target.width() / 600.0);
    const QSizeF logical(target.width() / scale, target.height() / scale);
    QGraphicsScene scene;
    QChart *chart = makeChart(data, kind, font);
    scene.addItem(chart); // the scene owns it now
    chart->setGeometry(QRectF(QPointF(0, 0), logical));
    scene.setSceneRect(QRectF(QPointF(0, 0), logical));
    scene.render(&p, target, scene.sceneRect(), Qt::IgnoreAspectRatio);
}

QImage renderChartImage(const ChartData &data, ChartKind kind, QSize size, const FontSpec &font)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintChart(p, QRectF(QPointF(0, 0), QSizeF(size)), data, kind, font);
    p.end();
    return img;
}

ChartWidget::ChartWidget(QWidget *parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    rebuild();
}

void ChartWidget::setKind(ChartKind k)
{
    m_kind = k;
    rebuild();
}

void ChartWidget::setDataText(const QString &text)
{
    setChartData(parseChartText(text));
}

void ChartWidget::setChartData(const ChartData &d)
{
    m_data = d;
    rebuild();
}

void ChartWidget::setKindAndData(ChartKind k, const ChartData &d)
{
    m_kind = k;
    m_data = d;
    rebuild();
}

void ChartWidget::rebuild()
{
    QChart *old = chart();
    setChart(makeChart(m_data, m_kind));
    // setChart leaves the old chart to us.
    delete old;
}

} // namespace rpt
