#pragma once
// car_disp ("차량관리"): the slips of one schedule in an editable grid,
// with reissue, void, corrected issue, range reprint, the move of every
// slip and the renumbering (slips/car_disp.h does the work). Modal; the
// quit button and Esc both recount the schedule and bring the main form's
// totals and truck list up to date. "CARDISP.$$$" exists while it is
// open. Opened through openCarDisp (slips/open.h).
#include "ui/form.h"

#include <memory>
#include <optional>

namespace ui {
class ComboBox;
class Grid;
class TextBox;
} // namespace ui

namespace st {

class CarDisp;
class Station;

class CarDispForm : public ui::Form {
    Q_OBJECT
public:
    CarDispForm(Station &s, double code, QWidget *parent = nullptr);
    ~CarDispForm() override;

    void Init() override;
    void Destroy() override;
    void escape() override;
    bool queryUnload() override { return false; }
    void _exe(const QString &buttonName) override;

    // Re-reads the list and rebinds the grid (keepCono: the slip made
    // current again; -1 the first row).
    void grid1_ini(double keepCono = -1);
    CarDisp &logic() { return *m_logic; }
    // The value the current cell had when it got the focus (as text).
    const QString &textValue() const { return m_textValue; }

private:
    void showList();
    void quit();
    void cellGot(int column);
    void cellChanged(int column);
    void writePending();
    QString cellText(int column) const;

    Station &m_s;
    std::unique_ptr<CarDisp> m_logic;
    ui::Grid *m_grid;
    ui::ComboBox *m_combo;
    QString m_textValue;
    struct Pending {
        QString column, field, before;
        double cono = 0;
    };
    std::optional<Pending> m_pending;
    bool m_leaving = false;
};

// The open car_disp, whichever station (nullptr when none).
CarDispForm *openCarDispForm(Station &s);

} // namespace st
