#pragma once
// A layout written as a small JSON definition, for layouts kept in the
// source tree and turned into layout tables by a tool step.
//
// {
//   "paper": "A4", "margins": [10, 10], "font": {"face": "NanumBarunGothic", "size": 10},
//   "objects": [
//     {"type": "band", "band": "detail", "height": 6},
//     {"type": "field", "band": "detail", "name": "CONO", "rect": [0, 0, 20, 6],
//      "expr": "cono", "picture": "9999", "align": "right", "bytes": 0,
//      "font": {"size": 11, "style": "bold"}, "total": "sum", "reset": "group1"},
//     {"type": "label", "band": "title", "rect": [0, 0, 190, 10], "expr": "납 품 서"}
//   ]
// }
// type: label, field, line, box, band, image, approval, chart; band: title,
// pageheader, groupheader, detail, groupfooter, pagefooter, summary with
// "group": n for group bands; align: left, right, center; total: count, sum;
// reset: report, page, group1..group8; style: any of bold, italic,
// underline; "pen" in mm.
#include "report/layout.h"

#include <QByteArray>

namespace rpt {

// Throws EngineError(ErrReport) naming the definition and the object.
Layout layoutFromJson(const QByteArray &json, const QString &name);
QByteArray layoutToJson(const Layout &layout);

} // namespace rpt
