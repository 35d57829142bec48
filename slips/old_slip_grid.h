#pragma once
// The 22-column editable grid of the older slip managers (sujung1 over the
// day's slip view, sujung2 over its copy of the day file): columns,
// captions and input masks, the colours of the current row and of the
// sorted column, and the header sorts.
#include "ui/grid.h"

#include <QColor>
#include <QString>
#include <functional>

namespace st {

class Globals;

struct OldSlipColumn {
    const char *name;   // object name
    const char *header;
    const char *field;
    const char *mask;   // input mask
    int width;
};
// In the order shown.
const QList<OldSlipColumn> &oldSlipColumns();

// The header sort of the managers: the key of the shown column n (1-based),
// or none when that header does not sort. sujung1: the table's keys (the
// customer and site names by their codes; the plant by BNO, then CONO as a
// right-aligned four-character number); sujung2: only the first eight, each
// by its own field.
enum class OldSlipManager { Sujung1, Sujung2 };
eng::Cursor::KeyFn oldSlipSortKey(const eng::Cursor &c, const QString &field, OldSlipManager m);

// Binds the grid to the cursor with the columns: white cells, the current
// row (NOW_RECNO) in current, the sorted column in yellow; every cell
// editable except where the mask says nothing can be typed.
void bindOldSlipGrid(ui::Grid &grid, eng::Cursor &slips, Globals &g, const QColor &current,
                     const std::function<int()> &sortedColumn);

// A header click: the sorted column's header back to black, the new one
// red, old_colm its name; the listing ordered by the column's key (the slip
// stays current for the slip number, the first row otherwise); returns
// false for a header that does not sort.
bool sortOldSlipGrid(ui::Grid &grid, eng::Cursor &slips, Globals &g, int column, int &sorted, OldSlipManager m);

} // namespace st
