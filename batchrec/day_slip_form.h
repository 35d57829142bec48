#pragma once
// The day-slip list of a plant, sup_song1 or sup_song2 (one class), held in
// SSONG_name while it is open: the plant's day file DA<yymmdd>.DBF with a
// row per delivery, completed by hand (mix, load, time, truck, moisture,
// shares, reclaimed water), and its print button, which computes and prints
// the day's batch records. It disables the main screen while it is open.
// Every cell is stored as it is left; stored slips are never touched.
#include "ui/form.h"

namespace ui {
class Grid;
class OptionGroup;
class TextBox;
} // namespace ui

namespace st {
class Station;
}

namespace st::batchrec {

class DaySlipForm : public ui::Form {
    Q_OBJECT
public:
    // Opens the day file (batchrec/day_slips.h) and then the screen, modeless
    // over host; a refusal (another day's rows waiting) is told and nothing
    // opens. Returns the screen, or nullptr.
    static DaySlipForm *open(Station &st, int plant, QWidget *host);

    void Init() override;
    void Destroy() override;
    void escape() override;
    void _exe(const QString &buttonName) override;

    ui::Grid *Grid4() const { return m_grid; }
    // Enter in "배합코드": the typed code looked up in its series (the
    // direct mix entry when it is not found) and written into the row.
    void lookUpMix();
    // The print button.
    void print();

private:
    DaySlipForm(Station &st, int plant, QWidget *parent = nullptr);
    void buildGrid();
    void showTotal();
    void orderBy(int column);
    void showWidths();

    Station &m_st;
    int m_plant;
    int m_marked = 0; // the header column marked by the last ordering
    ui::Grid *m_grid;
    ui::TextBox *m_total;
    ui::OptionGroup *m_method;
};

} // namespace st::batchrec
