#pragma once
// _grid_ini: the layout engine as a component a host form may place (no
// screen places it). The component holds its frame, named after the
// component and the frame number (a component "_grid_ini1" holds
// "_grid_ini11"), and the frame holds the ready slip grid Grid1; its
// grid_ini reaches its own frame and grid, the grid placed 3 pixels inside
// the frame wherever the frame stands.
//
// Grid1's initialization lays out the 20-column slip list over the host's
// slip copy (work area 30, IM_SONG1) when one is open, makes the last row
// current (GRID1_REC) and paints it amber, the others blue. A row change
// stores GRID1_REC and brings the grid to the front; a click on the header
// of column 1 marks it (old_colm) and keeps the current row.
#include "status/grid_layout.h"

#include <QFrame>

namespace ui {
class Grid;
}

namespace st {

class Station;

class GridIniComponent : public QFrame {
    Q_OBJECT
public:
    GridIniComponent(Station &s, const QString &name, QWidget *parent);

    // grid_ini of the component carrier: grid Grid<gridNo> inside the frame
    // <name><contaNo>. Throws EngineError when the component has neither.
    void grid_ini(int gridNo, eng::Cursor *source, int columns, int contaNo, const GridLayoutLists &lists, int xPoint = 0);
    void init();
    ui::Grid *grid1() const { return m_grid; }
    QFrame *frame() const { return m_frame; }

private:
    void headerClick(int column);

    Station &m_s;
    QFrame *m_frame;
    ui::Grid *m_grid;
};

} // namespace st
