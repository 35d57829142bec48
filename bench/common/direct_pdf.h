#pragma once
// The reference of the PDF benchmarks: the strings of a rendered document,
// prepared beforehand, drawn at the same places straight into a QPdfWriter of
// the same resolution and paper with QPainter.
#include "report/document.h"

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <variant>
#include <vector>

namespace bench {

struct DirectText {
    int page;
    QRectF rect; // mm
    QString text;
    int flags;
};

inline std::vector<DirectText> directTexts(const rpt::Document &doc)
{
    std::vector<DirectText> items;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const rpt::DrawOp &op : doc.pages[size_t(p)].ops)
            if (const auto *t = std::get_if<rpt::TextOp>(&op))
                items.push_back({p, t->rect, t->text,
                                 (t->align == rpt::Align::Right    ? Qt::AlignRight
                                  : t->align == rpt::Align::Center ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft)
                                     | int(Qt::AlignVCenter) | int(Qt::TextDontClip)});
    return items;
}

// Draws the strings in one font of pointSize on A4 paper into a PDF at path.
inline void drawDirect(const std::vector<DirectText> &items, bool landscape, double pointSize, const QString &path)
{
    QPdfWriter w(path);
    w.setResolution(600);
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                QMarginsF(0, 0, 0, 0)));
    QPainter p(&w);
    QFont f(QStringLiteral("NanumBarunGothic"));
    f.setPointSizeF(pointSize);
    p.setFont(f);
    const double k = 600 / 25.4;
    int page = 0;
    for (const DirectText &it : items) {
        if (it.page != page) {
            w.newPage();
            page = it.page;
        }
        p.drawText(QRectF(it.rect.topLeft() * k, it.rect.size() * k), it.flags, it.text);
    }
    p.end();
}

} // namespace bench
