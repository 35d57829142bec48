#pragma once
// What the main forms' tests read off a schedule grid and a form: the
// schedule numbers of the rows in the grid's order, the painted background
// of a schedule's row, and the text of a box by name.
#include "ui/controls.h"
#include "ui/grid.h"

#include <QColor>
#include <QList>

namespace tst {

inline QList<int> gridCodes(ui::Grid *g)
{
    QList<int> codes;
    for (int r = 0; r < g->gridModel()->rowCount(); ++r)
        codes << int(eng::Record(*g->recordSource(), g->gridModel()->physicalRow(r)).value(u"CODE").toNumber());
    return codes;
}

// The grid row of schedule code (-1 when it does not show).
inline int gridRowOf(ui::Grid *g, int code)
{
    return int(gridCodes(g).indexOf(code));
}

inline QColor rowColour(ui::Grid *g, int code)
{
    return g->gridModel()->data(g->gridModel()->index(gridRowOf(g, code), 0), Qt::BackgroundRole).value<QColor>();
}

inline QString box(const QWidget *form, const char *name)
{
    const auto *b = form->findChild<ui::TextBox *>(QLatin1String(name));
    return b ? b->value() : QStringLiteral("<no box %1>").arg(QLatin1String(name));
}

} // namespace tst
