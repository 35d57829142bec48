#pragma once
// Pop-up browse window: a resizable, movable, closable table over a cursor.
// The operator moves to a row and closes the window to choose it (Esc too):
// the cursor is left on that row. Placement is in character cells of 7 by
// 15 pixels of the main window's client area (130 by 45 cells fit); a window
// that would reach outside the client area is moved inside, keeping its size.
#include "engine/cursor.h"
#include "ui/keys.h"

#include <QDialog>
#include <QList>
#include <QRect>

namespace ui {

class Grid;

constexpr int kCellWidth = 7;
constexpr int kCellHeight = 15;

// A window from row top, column left to row bottom, column right (cells,
// both corners inclusive; rows and columns from 0).
struct CellRect {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const CellRect &) const = default;
};

// The cell of a control on its form: the form is divided into 80 columns by
// 25 rows; column = left / (form width / 80), row = top / (form height / 25),
// whole parts. Returns (column, row).
QPoint controlCell(QSize formSize, QPoint controlTopLeft);

// Pixels of a cell rectangle in client coordinates, kept inside client.
QRect browseGeometry(const CellRect &cells, QSize client);

struct BrowseColumn {
    QString field{};
    int chars = 10;      // width in characters
    QString heading{};   // empty: the field name
    QString picture{};
    std::function<eng::Value(const eng::Record &)> source{}; // instead of field
};

// One column per field of the cursor, headed by the field name (a table
// browsed as it is, for maintenance).
QList<BrowseColumn> browseColumnsOf(const eng::Cursor &c);

class BrowseWindow : public QDialog {
    Q_OBJECT
public:
    BrowseWindow(eng::Cursor &c, const QString &title, const QList<BrowseColumn> &columns,
                 const CellRect &cells, QWidget *parent = nullptr);

    void setRowCondition(eng::Cursor::Predicate p);
    void setEditable(bool on);
    Grid *grid() const { return m_grid; }

    // A key typed in the list goes here first while the window shows (the
    // carrier list's F1 appends a carrier); true keeps it from the list.
    std::function<bool(const EngineKey &)> keyPress;

    // Shows the window modally until the operator closes it; the cursor then
    // stands on the chosen row (the first row when closed at once). Inside a
    // guard it throws Terminated when the station ended meanwhile.
    void browse();
    // How the last browse() ended: by Esc (true), or by the close box or
    // Enter (false). A caller whose Esc keeps the old value asks.
    bool escaped() const { return m_escaped; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    eng::Cursor &m_cursor;
    Grid *m_grid;
    CellRect m_cells;
    bool m_escaped = false;
};

} // namespace ui
