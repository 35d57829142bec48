#pragma once
// The shipping console mirox: the shipping station's main form. The work
// day's schedules in Grid3 with the load proposal of the current schedule
// in the input row, the day totals, the plant-1 queue list, the switches of
// the panel links and of slip printing, the schedule-entry panel, the day
// navigation, and the marks form hoching. What it decides without a window
// lives beside it (console_start, load_proposal, grid_rules,
// console_totals, queue_list, screen_rules, work_day).
//
// Its files: mirox_form.cpp (start, keys, buttons), mirox_layout.cpp (the
// screen's controls), mirox_grid.cpp (Grid3 and its handlers),
// mirox_commands.cpp (buttons, switches, day navigation),
// mirox_totals.cpp (tot_yejung, list1_disp), mirox_link.cpp (the panel
// link: its ports, timers, dispatches and the queue list's Del).
#include "common/main_form_base.h"
#include "console/panel_link.h"
#include "console/plant1_slips.h"
#include "console/registration.h"
#include "data/global.h"

#include <QString>

namespace eng {
class Cursor;
}

namespace dev {
class QuillonLibrary;
}
namespace quillon {
class ComPort;
}

namespace ui {
class CheckBox;
class CommandButton;
struct EngineKey;
class ListBox;
class OptionGroup;
class TextBox;
struct GridColumn;
class Timer;
} // namespace ui

namespace st {

struct LoadProposal;
struct SwitchLook;

class MiroxForm : public MainFormBase {
    Q_OBJECT
public:
    explicit MiroxForm(Station &s, QWidget *parent = nullptr);
    ~MiroxForm() override;
    void Init() override;
    void Destroy() override;
    void escape() override;
    void _exe(const QString &buttonName) override;
    // Redraws the form: bound boxes, the grid and the queue list.
    void refresh() override;

    // Reloads the slips and schedules of the work day under the entity
    // filter, lays the grid out for the mode (work), puts the first row
    // current with its load proposal, and recomputes the totals.
    void 그리드_ini() override;
    // The day totals into Text1 to Text4 and TOT_YE, TOT_CH, TOT_JAN; then
    // the truck list. Leaves the schedules' work area selected.
    void tot_yejung() override;
    // The queue list List1 and the waiting count Text6 from ch_ip1.
    void list1_disp();

    // key_chk("예정", key, shift) of the grid's cells: F5 presses Command2
    // (the truck box), F6 Command3 (the marks form).
    void key_chk(const QString &kind, int key, int shift);
    // The deferred plant-1 and plant-2 steps (installed as the shipping
    // station's, masters/deferred_print.h): nothing raises their flags
    // (prt_flag, 다음차1 and the plant-2 twins stay 0), so they run without
    // effect; a deferred step would be carried out here.
    void prt_chk();
    void prt_chk2();
    // The link switch frames on the panel ports (console/panel_link.h).
    void bp1_onoff(const QString &onOff);
    void bp2_onoff(const QString &onOff);

    // The panel link (mirox_link.cpp). key_chk with the key alone (source
    // "입력"): F11 resends the plant-1 queue, F12 addresses plant 2.
    void key_chk(int key);
    void data_send();
    void data_send2();
    // Removes queue row tip_pos of the plant (0: nothing), resets the batch
    // count for row 1, resends and redraws.
    void 입력삭제(int bp_jong, int tip_pos);
    // The hand-made issue of a queue row: nothing raises it.
    void 수동발행(int plant, int row);
    PanelLink &panelLink() { return *m_link; }
    ui::Timer *Timer1() const { return m_timer1; }
    ui::Timer *Timer2() const { return m_timer2; }

    ui::ListBox *List1() const { return m_list1; }

    // The input row and its panels (mirox_input.cpp, mirox_panels.cpp).
    // The truck search: the trucks ending in look_code; writes the truck,
    // driver, tare and batch-count boxes named, the weight panel and the
    // temperature panel's batch count.
    void 차번호찾기(int bp호기, const QString &look_code, const QString &tname1, const QString &tname2,
                    const QString &tname3, ui::Form *formname, const QString &tname4);
    // The registration of the input row named in 송장1 into the plant's
    // queue, then the road its link gives (the customer and site arguments
    // are not used).
    void 송장등록(const QString &input_sel, const QString &상호, const QString &현장, ui::Form *FORMNAME);
    void bp1생산입력초기화();
    // The immediate issue of the registered row; true when a slip came out.
    bool Label137_Click();
    // The device parsers (mirox_sensor.cpp).
    void bp_comm3(const QString &text);
    void bp_comm4(const QString &text);
    // The temperature sensor's control; nullptr while it is not made (no
    // library, com4_use not "1").
    quillon::ComPort *Ocomm4() const { return m_ocomm4; }
    // The last text the sensor's control handed over.
    const QString &sensorText() const { return m_sensorText; }
    void setPlant1Slips(Plant1Slips slips) { m_slips = std::move(slips); }

    // The members Timer1 and Timer2 serve, one per tick; all false at the
    // start. BP1생산시작 and the 다음차생산 members rest on panel reports the
    // console does not decode: nothing raises them.
    bool BP1신규입력 = false, BP1입력삭제 = false, BP1수동발행 = false, BP1다음차생산 = false, BP1생산시작 = false;
    bool BP2신규입력 = false, BP2입력삭제 = false, BP2수동발행 = false, BP2다음차생산 = false, BP2생산시작 = false;
    QString cmodemstr, cmodembuffer;

private:
    eng::Cursor &yejung();
    eng::Cursor &area(const QString &alias);
    ui::TextBox *box(const QString &name) const;

    // mirox_layout.cpp
    void buildHeading();
    void buildInputRow();
    void buildQueueArea();
    // _command1 to _command3 of the queue-slot popup b_change1 (a host
    // places it; the console does not): move, delete, close.
    void queuePopup(const QString &buttonName);
    void buildTotals();
    void buildSwitches();
    void buildCommands();
    void buildCompletionButtons();
    void applyVisibility();

    // mirox_grid.cpp
    QList<ui::GridColumn> grid3Columns();
    void wireGrid3();
    QString grid3ColumnName(int col) const;
    // The load proposal of the current schedule; requery: the schedules
    // read again afterwards (every move), the same schedule current.
    void loadProposal(bool requery);
    void showProposal(const eng::Cursor &y);
    void emptyInputRow();
    bool grid3Key(const ui::EngineKey &k, int col);
    void grid3Click(int col);
    void grid3RightClick(int col);
    void grid3CellLostFocus(int col);
    void slipsOfSchedule();
    void completion(int button);

    // mirox_link.cpp
    void buildLink();
    void startLink();
    void Timer1_Timer();
    void Timer2_Timer();
    void servePlant(int plant);
    bool List1_KeyPress(const ui::EngineKey &k);

    // mirox_input.cpp
    void wireInputRow();
    // Text8 and Text17 left: false when the number is not a schedule.
    bool loadScheduleByNumber(ui::TextBox *numberBox, bool plant2);
    bool Text22_Valid();
    bool Text10_Valid();
    void Text23_Enter();
    void Command6_Click();
    void List1_RightClick();
    void hidePanels();
    void registrationBack();

    // mirox_panels.cpp
    // A box of the weight or temperature panel (the form has boxes of the
    // same names).
    static ui::TextBox *panelBox(QWidget *panel, const char *name);
    void buildPanels();
    void weightPanel(double tare);
    void proposeTemperature();
    bool Text18_Valid();
    void Command7_RightClick();

    // mirox_sensor.cpp
    void startSensor();
    void Ocomm4_EndMessage();

    // mirox_commands.cpp
    void Command2_Click();
    void Command3_Click();
    void Command7_Click();
    void Command8_Click();
    void Command10_Click();
    void Optiongroup1_Click();
    void Optiongroup2_Click();
    void Optiongroup3_Click();
    // Turns a panel link on or off: its global, the switch frame, the look.
    void switchLink(Global<Num> &on, ui::OptionGroup *group, void (MiroxForm::*onoff)(const QString &));
    void showSwitch(ui::OptionGroup *group, const SwitchLook &look);
    void moveDay(int days);
    void txtWorkDate_LostFocus();
    void customerCell();
    // A screen that a later part of the console opens: until it is there
    // the button says so.
    void notBuiltYet(const QString &screen);

    ui::ListBox *m_list1 = nullptr;
    ui::CommandButton *m_command2 = nullptr;
    ui::OptionGroup *m_link1 = nullptr, *m_link2 = nullptr, *m_print = nullptr;
    QWidget *m_completion = nullptr; // Commandgroup1
    bool m_printClicked = false;

    std::unique_ptr<PanelLink> m_link;
    ui::Timer *m_timer1 = nullptr, *m_timer2 = nullptr;
    // The queue line the dispatcher confirmed with Del: the removal takes
    // it with the request, whatever the list shows by the next tick.
    int m_bp1DeleteLine = 0, m_bp2DeleteLine = 0;

    QWidget *m_caredit1 = nullptr, *m_ondoedit1 = nullptr;
    Plant1Slips m_slips;
    std::unique_ptr<dev::QuillonLibrary> m_quillon;
    quillon::ComPort *m_ocomm4 = nullptr;
    QString m_sensorText;
    // The queue row taken back from the list, as it held then: the
    // correction writes into it only while it still holds that order.
    TakenBack m_takeBack;
};

} // namespace st
