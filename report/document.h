#pragma once
// A rendered report: pages of drawing operations in millimetres from the
// page's top-left corner. The renderer builds the whole document (every
// expression evaluated) before anything reaches a printer or file, so a
// failing expression never leaves a half-printed slip behind.
#include "report/chart_data.h"
#include "report/layout.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <variant>
#include <vector>

namespace rpt {

struct TextOp {
    QRectF rect;
    QString text;
    FontSpec font;
    Align align = Align::Left;
};
struct LineOp {
    QPointF from, to;
    double pen = 0.2;
};
struct RectOp {
    QRectF rect;
    double pen = 0.2;
};
struct ImageOp {
    QRectF rect;
    QImage image; // implicitly shared: one copy however often it is drawn
};
struct ChartOp {
    QRectF rect;
    ChartData data;
    ChartKind kind = ChartKind::Columns;
    FontSpec font;
};

using DrawOp = std::variant<TextOp, LineOp, RectOp, ImageOp, ChartOp>;

// Appends an operation (out of line: keeps the variant's move code in one place).
void appendOp(std::vector<DrawOp> &ops, DrawOp op);

struct Page {
    std::vector<DrawOp> ops;
};

struct Document {
    QString layoutName;
    PageSetup setup;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // Every text of a page in drawing order (for listings and tests).
    QStringList pageTexts(int page) const;
};

} // namespace rpt
