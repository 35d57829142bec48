#pragma once
// The standby panel car_standby: the work day's trucks waiting for a load
// on the truck server, in standby order, from the standby view t대기차량
// (a record set of the panel's own: work area 81 is the report screen's
// too). Editing 순번 and 시간 goes to CarWork with the view's changed rows;
// a right-click opens every row of the view; the title and the count box
// stamp the change marker; cmd시작차량정렬 rotates the queue from the start
// truck (status/truck_standby.h). The timer tmrStandby rebuilds the list.
// No form of the system places the panel; a host does.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace eng {
class Connection;
class ViewCursor;
} // namespace eng

namespace ui {
class CommandButton;
class Grid;
class Label;
class TextBox;
class Timer;
} // namespace ui

namespace st {

class Station;

class CarStandby : public QWidget {
    Q_OBJECT
public:
    // Builds the list and reads the start truck. Without a truck server in
    // the settings the panel says so (once per run) and stays empty.
    CarStandby(Station &s, QWidget *parent);
    ~CarStandby() override;

    // The standby view (nullptr without a truck server); the status and
    // counts panels work on it.
    eng::ViewCursor *view() const { return m_view.get(); }

    // The set-up routine of Grid2: re-reads the view and keeps the work
    // day's standby rows. Errors go to Err_chk.
    void buildList();
    // One tick of tmrStandby: the list brought up to date.
    void standbyTick();

    // The pause between tries of the start-truck read (the screen keeps
    // painting meanwhile); tests replace it.
    std::function<void(int ms)> pause;

    ui::Grid *Grid2() const { return m_grid; }
    ui::TextBox *countBox() const { return m_count; }
    ui::TextBox *startBox() const { return m_start; }
    ui::CommandButton *Command9() const { return m_size; }
    ui::CommandButton *rotateButton() const { return m_rotate; }
    ui::Label *Label10() const { return m_title; }
    ui::Timer *tmrStandby() const { return m_timer; }
    bool enlarged() const;

    // Event methods, as the controls call them.
    void 시작차량정렬_Click();
    void changeMarker();
    void Command9_Click();
    void Grid2_RightClick();
    void readStartTruck();

private:
    eng::Connection *truck();
    void rowChanged();
    void bindList();

    Station &m_s;
    std::unique_ptr<eng::ViewCursor> m_view;
    ui::Label *m_frame;
    ui::Label *m_title;
    ui::Grid *m_grid;
    ui::TextBox *m_count;
    ui::CommandButton *m_size;
    ui::TextBox *m_start;
    ui::CommandButton *m_rotate;
    ui::Timer *m_timer;
};

} // namespace st
