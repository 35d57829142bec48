#pragma once
// The approval-box block printed on reports: n boxes side by side, each a
// caption cell (the rank: "담  당", "대  리", ...) over an empty signature
// cell, optionally behind a narrow side cell ("결재"). The number of boxes is
// the station variable 결재칸수; the caption of box i (1 = leftmost) of an
// n-box block is the variable 결재 + n + (n - i + 1): for three boxes 결재33,
// 결재32, 결재31.
#include "report/document.h"

namespace rpt {

inline constexpr int kMaxApprovalBoxes = 7;

// "결재" followed by the digits n and n - box + 1.
QString approvalCaptionVariable(int count, int box);

struct ApprovalBlock {
    QRectF rect;            // mm
    int count = 0;          // boxes; 0 draws nothing
    QStringList captions;   // box 1 first
    QString sideCaption;    // empty: no side cell
    FontSpec font;
    double pen = 0.3;
};

// Share of the block's height taken by the caption row.
inline constexpr double kApprovalCaptionShare = 0.3;

// The drawing operations of a block, appended to ops.
void appendApprovalOps(const ApprovalBlock &b, std::vector<DrawOp> &ops);

} // namespace rpt
