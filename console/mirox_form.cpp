#include "console/mirox_form.h"

#include "common/company_selector.h"
#include "common/work_day.h"
#include "console/console_slips.h"
#include "console/console_start.h"
#include "console/production_queue.h"
#include "data/station.h"
#include "devices/quillon_library.h"
#include "engine/clock.h"
#include "masters/deferred_print.h"
#include "masters/schedule_entry.h"
#include "masters/schedule_grid_openers.h"
#include "status/open.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QPointer>

namespace st {

MiroxForm::MiroxForm(Station &s, QWidget *parent)
    : MainFormBase(s, QStringLiteral("mirox"), parent)
{
    // Load: the start state, before the console's own controls exist.
    consoleLoad(s.g(), this, eng::Clock::instance().today());
    setWindowTitle(QStringLiteral("아스콘 출하관리"));
    buildHeading();
    Grid3()->setGeometry(8, 62, 790, 328);
    setGridEvents(scheduleGridOpeners(s, *this, true));
    wireGrid3();
    Grid3()->hide(); // shown at the end of the start
    buildInputRow();
    buildQueueArea();
    wireQueueListPrint(s, m_list1);
    buildLink();
    buildTotals();
    buildSwitches();
    buildCommands();
    buildPanels();
    wireInputRow();
    buildCompletionButtons();
    m_slips = plant1Slips();
    // Placed after the console's own boxes: a box the panel shares a name
    // with (Text17, Text22, Text27...) is the console's own when code looks
    // for it on the form.
    new ScheduleEntryPanel(s, *this);
    yej_input1()->move(10, 462);
    // The truck list beside the schedule grid, built once before Init.
    setTruckList(placeTruckList(s, *this, QPoint(802, 62)));
    rebuildTruckList();
}

MiroxForm::~MiroxForm() = default;

void MiroxForm::Init()
{
    Globals &g = station().g();
    // The serial controls' own starts (ports opened) and the plant timers.
    startLink();
    startSensor();
    // The controls' own starts: the grid's first load, the work-day box,
    // the queue list, and the company selector at 곰달 (the second load).
    그리드_ini();
    showWorkDay(kWorkDayWord);
    list1_disp();
    companySelector()->Init();

    // The form's own start.
    consoleStartGlobals(g, this);
    QPointer<MiroxForm> self(this);
    setDeferredPrint({[self](Station &) {
                          if (self)
                              self->prt_chk();
                      },
                      [self](Station &) {
                          if (self)
                              self->prt_chk2();
                      }});
    applyVisibility();
    for (auto [alias, flags] : {std::pair{QStringLiteral("ch_ip1"), &g.sj1_prt}, std::pair{QStringLiteral("ch_ip2"), &g.sj2_prt}}) {
        eng::Cursor &queue = area(alias);
        loadPrintedFlags(queue, flags->ref());
        queue.goTop();
    }
    finishInterruptedIssue(station(), *this);
    station().setCaption(QStringLiteral("출하 화면 조정"));
    tot_yejung();
    Grid3()->show();
    customerCell();
    refresh();
    g.picture.ref().releaseForm();
}

void MiroxForm::Destroy()
{
    setDeferredPrint({});
}

void MiroxForm::escape()
{
    askQuit(QStringLiteral("레미콘 출하 관리 프로그램 1.0\r을 모두 종료하시겠습니까?"), ui::MB::YesNo, false);
}

void MiroxForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command12"))
        askQuit(QStringLiteral("아스콘 출하 관리 프로그램 1.0\r을 모두 종료하시겠습니까?"),
                ui::MB::YesNo | ui::MB::Question, true);
    else if (buttonName == QLatin1String("Command3"))
        Command3_Click();
    else if (buttonName == QLatin1String("Command7"))
        Command7_Click();
    else if (buttonName == QLatin1String("Command8"))
        Command8_Click();
    else if (buttonName == QLatin1String("Command10"))
        Command10_Click();
    else if (buttonName == QLatin1String("_command1") || buttonName == QLatin1String("_command2")
             || buttonName == QLatin1String("_command3"))
        queuePopup(buttonName);
}

void MiroxForm::refresh()
{
    ui::Form::refresh();
    list1_disp();
}

void MiroxForm::key_chk(const QString &kind, int key, int shift)
{
    Q_UNUSED(kind)
    Q_UNUSED(shift)
    if (key == ui::Key::F5)
        Command2_Click();
    else if (key == ui::Key::F6)
        Command3_Click();
    else if (key == ui::Key::F11 || key == ui::Key::F12)
        key_chk(key);
}

void MiroxForm::prt_chk()
{
    const Globals &g = station().g();
    if ((g.prt_flag.get() != 1 && g.다음차1.get() != 1) || g.binsong1.get())
        return;
    // No module raises a deferred plant-1 step: nothing to carry out.
}

void MiroxForm::prt_chk2()
{
    const Globals &g = station().g();
    if ((g.prt_flag2.get() != 1 && g.다음차2.get() != 1) || g.binsong2.get())
        return;
    // No module raises a deferred plant-2 step: nothing to carry out.
}

eng::Cursor &MiroxForm::yejung()
{
    return area(QStringLiteral("chul_yejung"));
}

eng::Cursor &MiroxForm::area(const QString &alias)
{
    return station().areas().area(alias);
}

ui::TextBox *MiroxForm::box(const QString &name) const
{
    return control<ui::TextBox>(name);
}

} // namespace st
