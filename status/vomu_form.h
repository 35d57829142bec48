#pragma once
// The status form vomu: the status station's main form. The work day's
// schedules in Grid3, the slips of the current schedule in Grid1, the day's
// totals per plant, the shipper name, the message line, and the two-minute
// refresh. What it computes without a window lives beside it (day_totals,
// slip_list, schedule_rows, refresh_tick).
#include "common/main_form_base.h"
#include "status/refresh_tick.h"

namespace eng {
class Cursor;
}

namespace ui {
class ClockDisplay;
class ComboBox;
class CommandButton;
struct EngineKey;
class Grid;
class Label;
class TextBox;
class Timer;
struct GridColumn;
} // namespace ui

namespace st {

struct DayTotals;

class VomuForm : public MainFormBase {
    Q_OBJECT
public:
    explicit VomuForm(Station &s, QWidget *parent = nullptr);
    void Init() override;
    void escape() override;
    void _exe(const QString &buttonName) override;

    // Reloads and lays out the schedule grid; the current schedule stays
    // current while the view shows it.
    void 그리드_ini() override;
    // Rebuilds the slip list of the current schedule (re-queries the slips).
    void 거래처별출하현황();
    // The slip list, then the totals from the slips and the schedules
    // (re-queried, the current schedule kept).
    void tot_yejung() override;
    void rebuildTruckList() override;
    // Schedule entry stops the refresh and heading timers meanwhile.
    void scheduleEntryStarting() override;
    void scheduleEntryEnded() override;

    ui::Grid *Grid1() const { return m_grid1; }
    ui::Timer *TmrYejung() const { return m_tmrYejung; }
    ui::Timer *tmrCompany() const { return m_tmrCompany; }

    // The refresh tick (TmrYejung) and the heading tick (tmrCompany).
    void refreshTick();
    void companyTick();

    // The commands (status/vomu_commands.cpp). The menu Combo1 runs the
    // entry chosen; while the screen it opened is open work is 1, after it
    // closed (a modal one on return, a modeless one at its release) work is
    // what it was before, so the refresh tick runs again.
    ui::ComboBox *Combo1() const { return m_combo1; }
    void Combo1_InteractiveChange();
    // "지난일자 출하확인 ": the past-period review, modeless.
    void Command2_Click();
    // The work day one day on (Command7) or back (Command8), or typed into
    // txtWorkDate; a day that cannot be read is refused and changes nothing.
    void stepWorkDay(int days);
    void Command1_Click(); // "예정삭제"
    // Right-click on Label12: the settings table (maker line) or any table
    // (customer line) in a browse-and-edit window.
    void Label12_RightClick();

private:
    void buildHeading();
    void buildTotals();
    void buildSlipGrid();
    void wireGrid3();
    QList<ui::GridColumn> grid3Columns();
    eng::Cursor &yejung();
    eng::Cursor &song();
    void showTotals(const DayTotals &t);
    // The current row's schedule number (0 when there is none).
    int currentCode();
    void cmdRefresh_Click();

    void buildCommands();
    // work 1 and the hand-over globals of a screen opened from here; the
    // value work had before.
    double beginBusy();
    void endBusy(double prior);
    // The refresh timers run again, unless schedule entry holds them.
    void resumeTimers();
    // Shows day (yyyy.mm.dd) as the work day and reloads the screen.
    void changeWorkDay(const QString &day);
    void txtWorkDateLeft();
    void maintainSettings();
    void maintainTable();

    // Grid3's events.
    void grid3Moved();
    void grid3HeaderDblClick(int col);
    bool grid3Key(const ui::EngineKey &k, int col);
    void grid3Click(int col);
    void grid3DblClick(int col);
    void grid3RightClick(int col);
    void grid3CellGotFocus(int col);
    void grid3CellLostFocus(int col);
    QString grid3ColumnName(int col) const;

    ui::Grid *m_grid1;
    ui::ComboBox *m_combo1;
    ui::CommandButton *m_banner; // Command5
    ui::Label *m_label12;
    ui::ClockDisplay *m_clock;
    ui::TextBox *m_shipper; // Text20
    ui::Timer *m_tmrYejung;
    ui::Timer *m_tmrCompany;
    bool m_makerShown = true;
    SlipSignature m_truckListFrom; // the slips the truck list was built from
};

} // namespace st
