#pragma once
// o_chul1 ("지난 출하"): one past day of shipping from the station's day
// files. A window of its own over the main window, modeless, without a
// close box, held in Ochul1_name; the main form is disabled while it is
// open (openPastDayReview, status/open.h).
//
//   Text6        the day (yesterday at opening); leaving it loads the day
//                (today is refused: "금일작업은 안됩니다"); Esc closes
//   grid3        the day's schedules (class mygrid, status/def_grid.h),
//                made 200 ms after opening and initialized 0.1 s later
//   Grid1        the slip list over IM_SONG1 (20 columns)
//   _grid_car1   the per-truck month summary (status/grid_car.h)
//   Command1     "감 추 기": closes
//
// Working tables, opened exclusively and emptied at opening (created when
// missing): YEDBF\O_YEJUNG (area 70, o_yejung), SODBF\IM_SONG1 (area 30,
// IM_SONG1), WADBF\IM_WATOR (area 31, IM_WATOR).
#include "status/def_grid.h"
#include "ui/form.h"

namespace ui {
class Timer;
class TextBox;
} // namespace ui

namespace st {

class GridCarPanel;
class MyGrid;

class OChul1Form : public ui::Form, public PastDayHost {
    Q_OBJECT
public:
    explicit OChul1Form(Station &s, QWidget *parent = nullptr);
    ~OChul1Form() override;

    void Init() override;
    void Destroy() override;
    void _exe(const QString &buttonName) override;

    // Recomputes and shows every total from the two copies.
    void tot_yejung();
    // Leaving the date box: loads the chosen day (refused for today).
    void loadDay();

    // PastDayHost
    QDate chosenDay() const override;
    eng::LocalTable &scheduleCopy() override;
    eng::LocalTable &slipCopy() override;
    ui::Grid &slipList() override { return *m_grid1; }
    QWidget &slipFrame() override { return *m_container4; }
    QWidget &scheduleFrame() override { return *m_container1; }
    void initSlipList() override;
    void showPlantTotals(const PlantTotals &t) override;
    void grid_ini(ui::Grid &grid, QWidget &frame, eng::Cursor *source, int columns, const GridLayoutLists &lists,
                  int xPoint) override;

    // grid3 (nullptr until 200 ms after opening) and the summary panel.
    MyGrid *grid3() const;
    GridCarPanel *gridCar() const { return m_gridCar; }

private:
    void createGrid();
    void slipHeaderClick(int column);

    Station &m_s;
    ui::TextBox *m_date;
    ui::Grid *m_grid1;
    QWidget *m_container1;
    QWidget *m_container4;
    GridCarPanel *m_gridCar;
    ui::Timer *m_timer1;
    ui::Timer *m_timer2;
};

} // namespace st
