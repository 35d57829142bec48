#include "report/chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QValueAxis>
#include <algorithm>

namespace rpt {

namespace {

// The most category names an axis shows.
constexpr int kMaxLabels = 40;

QFont chartFont(const FontSpec &f, double fallbackSize)
{
    QFont font(f.face.trimmed().isEmpty() ? QStringLiteral("NanumBarunGothic") : f.face.trimmed());
    font.setPointSizeF(f.size > 0 ? f.size : fallbackSize);
    font.setBold(f.style & FontBold);
    return font;
}

} // namespace

QChart *makeChart(const ChartData &dataIn, ChartKind kind, const FontSpec &fontSpec, double width)
{
    // Bars stand from the bottom up: reversed, the first row comes on top,
    // as a list reads.
    ChartData data = dataIn;
    if (kind == ChartKind::Bars) {
        std::reverse(data.labels.begin(), data.labels.end());
        std::reverse(data.values.begin(), data.values.end());
    }
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    const int n = int(data.labels.size());
    // Many categories (a month of trucks) get a smaller font.
    const QFont font = chartFont(fontSpec, n > 40 ? 7 : 9);

    auto *set = new QBarSet(QString());
    for (double v : data.values)
        *set << v;
    set->setColor(QColor(40, 90, 170));
    QAbstractBarSeries *series = kind == ChartKind::Bars ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                                         : static_cast<QAbstractBarSeries *>(new QBarSeries);
    series->append(set);
    chart->addSeries(series);

    // The categories: each named, or past kMaxLabels every k-th one, so the
    // names stay readable (the bars are all drawn).
    QAbstractAxis *cats = nullptr;
    const int stride = (n + kMaxLabels - 1) / kMaxLabels;
    if (stride <= 1) {
        auto *c = new QBarCategoryAxis;
        // The axis keeps one category per distinct text: a repeated label
        // (one truck under two drivers) is told apart by an invisible mark.
        QStringList unique;
        for (QString l : data.labels) {
            while (unique.contains(l))
                l += QChar(0x200B);
            unique << l;
        }
        c->append(unique);
        cats = c;
    } else {
        auto *c = new QCategoryAxis;
        c->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        c->setRange(-0.5, n - 0.5);
        c->setGridLineVisible(false);
        for (int i = 0; i < n; i += stride) {
            QString l = data.labels[i];
            while (c->categoriesLabels().contains(l))
                l += QChar(0x200B);
            c->append(l, i);
        }
        cats = c;
    }
    cats->setLabelsFont(font);
    if (kind == ChartKind::Columns && n > 0) {
        // Upright when the widest name needs more than its column's room
        // (the columns get about 70 % of the width, the axis pads each name).
        const QFontMetricsF fm(font);
        double widest = 0;
        for (int i = 0; i < n; i += std::max(stride, 1))
            widest = std::max(widest, fm.horizontalAdvance(data.labels[i].trimmed()));
        const double room = width > 0 ? width * 0.7 / n * std::max(stride, 1) : 40;
        if (widest + 12 > room)
            cats->setLabelsAngle(-90);
    }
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
    const double scale = std::max(1.0, std::min(target.width() / 600.0, target.height() / 400.0));
    const QSizeF logical(target.width() / scale, target.height() / scale);
    QGraphicsScene scene;
    QChart *chart = makeChart(data, kind, font, logical.width());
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

void ChartWidget::resizeEvent(QResizeEvent *e)
{
    QChartView::resizeEvent(e);
    // The labels' angle follows the width.
    if (e->size().width() != e->oldSize().width())
        rebuild();
}

void ChartWidget::rebuild()
{
    QChart *old = chart();
    setChart(makeChart(m_data, m_kind, {}, width()));
    // setChart leaves the old chart to us.
    delete old;
}

} // namespace rpt
