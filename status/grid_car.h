#pragma once
// _grid_car: the movable per-truck month summary panel of the past-day
// review (placed there as _grid_car1). Its grid Grid2 shows myResult2
// (status/truck_month.h) with a totals row below (Text9 "합   계", Text10
// to Text15 and Text17 to Text24 under columns 3 to 16). It stays empty
// until its host's first reload.
//
//   double-click of Grid2         reload for the host's day
//   drag with the left button     moves the panel by the pointer's movement
//   move to another row           GRID2_REC, focus into the truck code, panel to the front
//   header "코드" / "기사명"        orders the rows by that column and marks it
//   right-click on a truck code   the host's slip list shows that truck's
//                                 slips of the day, with their plant totals
#include <QFrame>
#include <memory>

namespace eng {
class MemCursor;
}
namespace ui {
class Grid;
class TextBox;
} // namespace ui

namespace st {

class PastDayHost;
class Station;

class GridCarPanel : public QFrame {
    Q_OBJECT
public:
    GridCarPanel(Station &s, PastDayHost &host, const QString &name, QWidget *parent);
    ~GridCarPanel() override;

    ui::Grid *grid2() const { return m_grid; }
    // myResult2; nullptr before the first reload.
    eng::MemCursor *myResult2() const { return m_rows.get(); }
    // The reload for the host's day (the double-click of Grid2). Errors go
    // to Err_chk; the panel keeps what it showed.
    void reload();
    // The marked column: 1 "코드", 2 "기사명".
    int markedColumn() const { return m_marked; }
    void headerClick(int column);
    // The right-click on the truck code of the current row.
    void truckRightClick();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void build();
    void bindColumns();

    Station &m_s;
    PastDayHost &m_host;
    ui::Grid *m_grid;
    QList<ui::TextBox *> m_totals;
    std::unique_ptr<eng::MemCursor> m_rows;
    int m_marked = 0;
};

} // namespace st
