#pragma once
// The 22-column editable grid of the older slip managers (sujung1 over the
// day's slip view, sujung2 over its copy of the day file): columns,
// captions and input masks, the colours of the current row and of the
// sorted column, and the header sorts.
#include "ui/grid.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

namespace eng {
class ViewCursor;
}

namespace ui {
class Form;
}

namespace st {

class Globals;
class MainForm;
class Station;

// The screen both managers share: the title "송장관리", the hint, the grid
// Grid1 with its tooltip, the buttons in a row below it and the quit button
// Command1 (an icon). Returns the grid.
struct OldSlipButton {
    const char *name;
    const char *caption;
};
ui::Grid *buildOldSlipScreen(ui::Form &form, std::initializer_list<OldSlipButton> buttons);

// The day's slip view chul_song (EngineError when the area holds no view).
eng::ViewCursor &daySlipView(Station &s, const QString &program);
// The running main form (mirox), or nullptr.
MainForm *runningMainForm(Station &s);

// Closing: 수정발행 and 임의발행 0, SO_POS the last listed row, every
// schedule touched recounted from its slips on the server (never the last
// listed row's figures written), the console's schedule grid redrawn, its
// day totals and (truckList) its truck list; the selected area as it was.
void closeOldSlipManager(Station &s, const eng::Cursor &listing, const QList<int> &touched, bool truckList);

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

// What a manager does in its grid: a header click, a typed cell (stored
// by the manager itself), and a move to another row.
struct OldSlipGridEvents {
    std::function<void(int column)> sort{};
    std::function<bool(int column, const eng::Value &value)> store{};
    std::function<void()> moved{};
};
// Binds the grid to the cursor with the columns: white cells, the current
// row (NOW_RECNO) in current, the sorted column in yellow and its header
// red; every cell editable within its mask; no key of the grid acts (Esc
// stays in it). Shows the pointer's row with the focus in the first column,
// and raises bInSong1 and bInSong2 while the manager is open.
void bindOldSlipGrid(ui::Grid &grid, eng::Cursor &slips, Globals &g, const QColor &current,
                     const std::function<int()> &sortedColumn, const OldSlipGridEvents &events);

// A header click: the sorted column's header back to black, the new one
// red, old_colm its name; the listing ordered by the column's key (the slip
// stays current for the slip number, the first row otherwise); returns
// false for a header that does not sort.
bool sortOldSlipGrid(ui::Grid &grid, eng::Cursor &slips, Globals &g, int column, int &sorted, OldSlipManager m);

} // namespace st
