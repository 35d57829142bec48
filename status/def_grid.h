#pragma once
// def_grid: what the past-day review o_chul1 builds its schedule grid from.
//
//   _grid / _text   add a control of a named class ("mygrid") to the form
//                   held in a named global form reference; _grid also
//                   gives its column 15 the view-mode combo box CBOCLIENT
//   MyGrid          class mygrid: the 15-column grid over the day's
//                   schedules (o_yejung); a move to another cell refills the
//                   host's slip list for the row's view mode and recomputes
//                   the plant totals
//   view modes      1 "전체보기" the whole day's slips (also 0), 2 "거래처별"
//                   the schedule's own, 3 "차량현황" the schedule's own in
//                   the truck layout; any other mode leaves the list empty
//
// The host is the interface PastDayHost (o_chul1 implements it).
#include "status/grid_layout.h"
#include "status/past_day.h"
#include "ui/grid.h"

#include <QDate>
#include <QString>

namespace eng {
class LocalTable;
}
namespace ui {
class Form;
}

namespace st {

class Station;

// What the classes use of their host.
class PastDayHost {
public:
    virtual ~PastDayHost() = default;
    virtual QDate chosenDay() const = 0;         // Text6
    virtual eng::LocalTable &scheduleCopy() = 0; // o_yejung, area 70
    virtual eng::LocalTable &slipCopy() = 0;     // IM_SONG1, area 30
    virtual ui::Grid &slipList() = 0;            // Grid1
    virtual QWidget &slipFrame() = 0;            // Container4
    virtual QWidget &scheduleFrame() = 0;        // Container1
    virtual void initSlipList() = 0;             // Grid1's initialization (20 columns)
    virtual void showPlantTotals(const PlantTotals &t) = 0; // Text5, Text30, Text16, Text31, Text7, Text8
    // Lays a grid of the host out (the host's grid_ini, form carrier).
    virtual void grid_ini(ui::Grid &grid, QWidget &frame, eng::Cursor *source, int columns,
                          const GridLayoutLists &lists, int xPoint) = 0;
};

// The view-mode entries of myCOMBOBOX, items 1 to 3.
QStringList viewModeItems();

// Empties the slip copy and fills it from the day's slip file for a mode
// (schedule number code for modes 2 and 3) and lays the slip list out for
// it; returns the plant totals of what it then holds, which it shows. A
// damaged day file is reported (a message naming it) and leaves the copy
// empty.
PlantTotals fillSlipList(Station &s, PastDayHost &host, int mode, double code);
// The same for one truck's slips of the day (the summary panel's
// right-click): the 9-column truck layout.
PlantTotals fillTruckSlips(Station &s, PastDayHost &host, const QString &cno);

// Amber for the current row, blue for the others: the row colours of the
// slip list in the truck layouts (current row in recordOf).
void paintCurrentRow(ui::Grid &grid, std::function<double()> currentRecord);

class MyGrid : public ui::Grid {
    Q_OBJECT
public:
    MyGrid(Station &s, PastDayHost &host, const QString &name, QWidget *parent);

    // The grid's initialization (also after every day load).
    void init();
    // The combo box's validation: item 1 to 3, 0 keeps the row's mode.
    void chooseMode(int item);
    // The combo box's right-click: the schedule's own slips, mode unchanged.
    void comboRightClick();
    // Whether column 15 carries the view-mode combo box.
    void setModeCombo(bool on) { m_combo = on; }

private:
    void cellChanged();
    void attachCombo();
    void paintRows();

    Station &m_s;
    PastDayHost &m_host;
    bool m_combo = false;
};

// _grid(_cform, _cgridname, _cclass, top, left, height, width): adds a
// control of class _cclass ("mygrid") named _cgridname to the form held in
// the global form reference _cform, placed and shown, with the view-mode
// combo box in its column 15. Returns the control. Throws EngineError for
// a reference that holds no past-day form or a class it does not know.
QWidget *_grid(Station &s, const QString &_cform, const QString &_cgridname, const QString &_cclass, int top, int left,
               int height, int width);
// The same without the combo box.
QWidget *_text(Station &s, const QString &_cform, const QString &_cgridname, const QString &_cclass, int top, int left,
               int height, int width);

} // namespace st
