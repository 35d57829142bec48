/*
 * Turns an approval block into boxes and texts, from left to right. The side cell, if there is
 * one, moves x to the right, and the boxes share the width that is left. A block without boxes or
 * without area adds nothing to ops.
 */
#include "report/approval.h"

#include <algorithm>

namespace rpt {

QString approvalCaptionVariable(int count, int box)
{
    return QStringLiteral("결재%1%2").arg(count).arg(count - box + 1);
}

void appendApprovalOps(const ApprovalBlock &b, std::vector<DrawOp> &ops)
{
    const int n = std::clamp(b.count, 0, kMaxApprovalBoxes);
    if (n == 0 || b.rect.width() <= 0 || b.rect.height() <= 0)
        return;
    const QRectF r = b.rect;
    double x = r.left();
    if (!b.sideCaption.trimmed().isEmpty()) {
        // At most 8 mm, less in a tight block: 20 mm with three boxes gives 20 / 4 = 5 mm, and 5
        // mm for each box.
        const double sideW = std::min(8.0, r.width() / (n + 1));
        const QRectF side(x, r.top(), sideW, r.height());
        appendOp(ops, RectOp{side, b.pen});
        // One syllable per line, as the side cell is narrow.
        QString vertical = b.sideCaption.trimmed();
        // A caption with its own line breaks keeps them.
        if (!vertical.contains(u'\n')) {
            QStringList chars;
            for (QChar c : vertical)
                if (!c.isSpace())
                    chars << QString(c);
            vertical = chars.join(u'\n');
        }
        appendOp(ops, TextOp{side, vertical, b.font, Align::Center});
        x += sideW;
    }
    const double boxW = (r.right() - x) / n;
    const double capH = r.height() * kApprovalCaptionShare;
    for (int i = 0; i < n; ++i) {
        const QRectF cap(x + i * boxW, r.top(), boxW, capH);
        const QRectF sign(x + i * boxW, r.top() + capH, boxW, r.height() - capH);
        appendOp(ops, RectOp{cap, b.pen});
        appendOp(ops, RectOp{sign, b.pen});
        // A missing caption reads as empty text, so the cell is still drawn.
        appendOp(ops, TextOp{cap, b.captions.value(i).trimmed(), b.font, Align::Center});
    }
}

} // namespace rpt
