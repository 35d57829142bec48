#pragma once
// The basic settings ss1 (plant 1; plant 2 opens the same screen as ss2
// over its own PP): the mapping row, PP's first record, titled "동하중 관리
// 위한 기초자료". The positions of each material's amount in a mix design
// (Grid6), the water mode wqc, the surface-water split w1w2, the ratio
// lq1 : lq2, the batch interval spc_time and the dilution entry ad1. Every
// value is written into PP as its cell or box is left, the two modes by
// the exit button; it checks nothing beyond its masks (the computation
// refuses a bad position or ratio when it runs). No title bar, no keys of
// its own: Esc does nothing.
#include "ui/form.h"

namespace ui {
class Grid;
class OptionGroup;
} // namespace ui

namespace st {
class Station;
}

namespace st::batchrec {

// The option each mode shows, and what each option stores.
// WATER: 1 " WATER1 " (any wqc but "QC"), 2 " QC ".
int waterOption(const QString &wqc);
QString wqcOf(int option);
// Optiongroup1: 1 " W1/W2 ", 2 " W1 ", 3 " W2 ", trailing blanks ignored;
// 0 for any other stored value. Leaving stores "W2" for anything but 1 or 2.
int splitOption(const QString &w1w2);
QString w1w2Of(int option);

class SettingsForm : public ui::Form {
    Q_OBJECT
public:
    SettingsForm(Station &st, int plant, QWidget *parent = nullptr);
    void Init() override;
    void Destroy() override;
    void _exe(const QString &buttonName) override;

    ui::Grid *Grid6() const { return m_grid; }

private:
    Station &m_st;
    ui::Grid *m_grid;
    ui::OptionGroup *m_water;
    ui::OptionGroup *m_split;
};

} // namespace st::batchrec
