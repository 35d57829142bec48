#pragma once
// The order picker 주문 (placed hidden on vomu as 주문1): the order list
// open in work area 3 under the alias jumun, "등   록" copying the current
// order into ii_scode, ii_date, ii_seq, ttasul_cd and ttasul_nm and its
// placing-location name into text43 of the host's schedule-entry panel
// yej_input1, "취   소" only hiding the picker. No part of the system opens
// the list or shows the picker; a host does both.
#include <QWidget>

namespace ui {
class CommandButton;
class Grid;
} // namespace ui

namespace st {

class Station;

class OrderPicker : public QWidget {
    Q_OBJECT
public:
    OrderPicker(Station &s, const QString &name, QWidget *host);

    // Binds Grid1 to jumun when it is open (a host calls it before showing
    // the picker).
    void bindList();

    void Command2_Click(); // "등   록"
    void Command1_Click(); // "취   소"

    ui::Grid *Grid1() const { return m_grid; }
    ui::CommandButton *Command2() const { return m_register; }
    ui::CommandButton *Command1() const { return m_cancel; }

private:
    void toScheduleEntry(bool withName);

    Station &m_s;
    QWidget *m_host;
    ui::Grid *m_grid;
    ui::CommandButton *m_register;
    ui::CommandButton *m_cancel;
};

} // namespace st
