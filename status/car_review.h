#pragma once
// The truck list car_review (placed as car_review1 on both main forms): the
// trucks that drove on the work day with their trips and loads, from the
// table c_차량일운행 that each refresh (grid2.init()) rebuilds from the
// re-read slip view chul_song. A truck found by the last digits typed into
// Text18, a right-click on its number or Enter on its row opens its trip
// list car_disp1; the title and frame open the truck picker; Command9
// enlarges and shrinks the list by 350 pixels. What it computes lives in
// status/truck_list.h.
#include "common/main_form.h"

#include <QWidget>

namespace eng {
class Cursor;
}

namespace ui {
class CommandButton;
class Grid;
class Label;
class TextBox;
} // namespace ui

namespace st {

class Station;

class CarReview : public QWidget, public TruckList {
    Q_OBJECT
public:
    // On host's form; host offers Grid3 (the customer column takes the
    // focus when a search finds nothing).
    CarReview(Station &s, MainForm &host, QWidget *parent);

    TruckListGrid &grid2() override { return m_grid2Handle; }
    QWidget *widget() override { return this; }

    // grid2.init(): sets s_date and e_date, re-reads chul_song, rewrites
    // TEMP\c_차량일운행 and binds the list. A failure is reported through
    // Err_chk and the last list stays.
    void refreshList();

    ui::Grid *Grid2() const { return m_grid; }
    ui::TextBox *Text1() const { return m_count; }
    ui::TextBox *Text18() const { return m_search; }
    ui::CommandButton *Command9() const { return m_size; }
    // The list's table (nullptr before the first refresh wrote it).
    eng::Cursor *table() const;
    // Enlarged: Command9 lies more than 350 pixels below the panel's top.
    bool enlarged() const;

private:
    class Grid2Handle : public TruckListGrid {
    public:
        explicit Grid2Handle(CarReview &p) : m_p(p) {}
        void init() override { m_p.refreshList(); }
        void setVisible(bool on) override;

    private:
        CarReview &m_p;
    };

    void 차량운행현황();
    void bindList(eng::Cursor *list);
    // Grid2's row change: in front, no_recno, the focus, Text18 = cno.
    void rowChanged();
    // Text18's click (and Enter there).
    void searchClick();
    // car_disp1 for the current row.
    void openTrips();
    // The truck picker with HEAD 10 and FORM_chk mirox; in maintenance
    // (editing) on its first truck.
    void openCarPicker(bool editing);
    void Command9_Click();

    Station &m_s;
    MainForm &m_host;
    Grid2Handle m_grid2Handle{*this};
    ui::Label *m_frame; // Shape4
    ui::Label *m_title; // Label10
    ui::Label *m_caption; // Label1
    ui::Grid *m_grid;
    ui::TextBox *m_count;
    ui::TextBox *m_search;
    ui::CommandButton *m_size;
};

} // namespace st
