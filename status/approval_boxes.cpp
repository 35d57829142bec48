/*
 * Turns a layout's row into the station variables that a report prints. gul runs the steps in
 * order: findApprovalRow makes the row current, approvalCount reads the count from it, and
 * captionVariable picks the target of each caption. The cursor's current row is the state these
 * steps share, so count and captions are read after the search.
 */
#include "status/approval_boxes.h"

#include "data/globals.h"
#include "engine/cursor.h"
#include "report/approval.h"

#include <algorithm>

namespace st {

namespace {

// The caption variable 결재 + count + k (k = count - box + 1).
Global<Any> &captionVariable(Globals &g, int count, int k)
{
    // Row count - 1 holds count entries and the rest are null, so count must be 1 to 7 and k 1 to
    // count.
    Global<Any> *table[7][7] = {
        {&g.결재11},
        {&g.결재21, &g.결재22},
        {&g.결재31, &g.결재32, &g.결재33},
        {&g.결재41, &g.결재42, &g.결재43, &g.결재44},
        {&g.결재51, &g.결재52, &g.결재53, &g.결재54, &g.결재55},
        {&g.결재61, &g.결재62, &g.결재63, &g.결재64, &g.결재65, &g.결재66},
        {&g.결재71, &g.결재72, &g.결재73, &g.결재74, &g.결재75, &g.결재76, &g.결재77},
    };
    return *table[count - 1][k - 1];
}

} // namespace

QStringList defaultApprovalCaptions()
{
    return {QStringLiteral("담  당"), QStringLiteral("대  리"), QStringLiteral("실  장")};
}

void findApprovalRow(eng::Cursor &seo, const QString &layout)
{
    const QString name = layout.trimmed();
    const int f = seo.requireField(u"seo");
    auto match = [&](Qt::CaseSensitivity cs) {
        return seo.locate([&](const eng::Record &r) { return r.value(f).toText().trimmed().compare(name, cs) == 0; });
    };
    // Two passes, so an exact match further down wins over an earlier row that differs in case.
    if (match(Qt::CaseSensitive) || match(Qt::CaseInsensitive))
        return;
    seo.appendBlank();
    seo.replace(f, name);
    seo.replace(u"no1", 3.0);
    const QStringList captions = defaultApprovalCaptions();
    for (int i = 0; i < captions.size(); ++i)
        seo.replace(QStringLiteral("man%1").arg(i + 1), captions[i]);
}

int approvalCount(const eng::Cursor &seo)
{
    // The fraction is cut off before the clamp: 2.9 gives 2.
    return std::clamp(int(seo.value(u"no1").toNumber()), 0, rpt::kMaxApprovalBoxes);
}

void gul(Globals &g, eng::Cursor &seo, const QString &layout)
{
    findApprovalRow(seo, layout);
    const int n = approvalCount(seo);
    // With n = 3, box 1 goes to 결재33 and box 3 to 결재31; with n = 0 no caption is set.
    g.결재칸수 = double(n);
    // Each caption as the layouts print it, without the field's padding.
    for (int box = 1; box <= n; ++box)
        captionVariable(g, n, n - box + 1) = eng::Value(eng::trimRight(seo.value(QStringLiteral("man%1").arg(box)).toText()));
}

} // namespace st
