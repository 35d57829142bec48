/*
 * Adds drawing operations to a list and collects a page's texts; a page number out of range gives
 * an empty list.
 */
#include "report/document.h"

namespace rpt {

void appendOp(std::vector<DrawOp> &ops, DrawOp op)
{
    ops.push_back(std::move(op));
}

QStringList Document::pageTexts(int page) const
{
    QStringList out;
    if (page < 0 || page >= pageCount())
        return out;
    for (const DrawOp &op : pages[size_t(page)].ops)
        if (const auto *t = std::get_if<TextOp>(&op))
            out << t->text;
    return out;
}

} // namespace rpt
