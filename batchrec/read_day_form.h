#pragma once
// The day import screen of a plant, read_day1 or read_day2 (one class),
// held in read_day while it is open: the chosen day's issued slips of the
// plant read into SUPPAN (batchrec/day_import.h), shown and completed by
// hand before the day-slip list takes them. No title bar, centred over the
// main screen, which it disables; SUPPAN is the screen's alone in area 60,
// emptied as it opens and left open with its rows as it closes.
#include "ui/form.h"

namespace ui {
class CommandButton;
class Grid;
class Label;
class TextBox;
} // namespace ui

namespace st {
class Station;
}

namespace st::batchrec {

class ReadDayForm : public ui::Form {
    Q_OBJECT
public:
    ReadDayForm(Station &st, int plant, QWidget *parent = nullptr);

    void Init() override;
    void Destroy() override;
    void escape() override;
    void _exe(const QString &buttonName) override;

    // The day import of the day in Text1 (each click of "자료 읽어오기").
    void importDay();
    ui::Grid *Grid1() const { return m_grid; }

private:
    void setListColumns(bool all);
    void setTimeOrder(bool time);
    void addRow();

    Station &m_st;
    int m_plant;
    bool m_timeOrder = true;
    ui::TextBox *m_day;   // Text1
    ui::TextBox *m_total; // Text2
    ui::Label *m_totalCaption; // Label2
    ui::Grid *m_grid;
    ui::CommandButton *m_order; // Command2
};

} // namespace st::batchrec
