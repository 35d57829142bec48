// The console's buttons and switches: the truck and marks buttons, the
// screens of the other slip work, the panel links and slip printing, and
// the day navigation (schedule entry's Check4 and OPT are the panel's).
#include "common/work_day.h"
#include "console/hoching_form.h"
#include "console/mirox_form.h"
#include "console/screen_rules.h"
#include "data/station.h"
#include "engine/dates.h"
#include "masters/schedule.h"
#include "slips/open.h"
#include "status/open.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

#include <QRadioButton>
#include <QTimer>

namespace st {

void MiroxForm::Command2_Click()
{
    box(QStringLiteral("Text22"))->setFocus();
}

void MiroxForm::Command3_Click()
{
    openHoching(station(), this);
    // The console was disabled while the form was open: the grid takes the
    // keys again.
    Grid3()->setFocus();
}

void MiroxForm::Command7_Click()
{
    Globals &g = station().g();
    g.수정발행 = 1.0;
    station().areas().select(QStringLiteral("chul_yejung"));
    const eng::Cursor &y = station().areas().area(QStringLiteral("chul_yejung"));
    openSlipList(station(), y.eof() ? 0.0 : y.value(u"HON").toNumber());
    // Day totals and, with them, the truck list.
    tot_yejung();
    g.수정발행 = 0.0;
}

void MiroxForm::Command8_Click()
{
    // vomu_song sets both modes back to 0 when it closes.
    openSlipDialog(station(), SlipDialogMode::HandMade);
    rebuildTruckList();
    refresh();
}

void MiroxForm::Command10_Click()
{
    // The report screen rview, modal under Rview_name; it takes its days
    // from txtWorkDate.
    openReportScreen(station());
    rebuildTruckList();
    refresh();
}

void MiroxForm::notBuiltYet(const QString &screen)
{
    ui::messagebox(QStringLiteral("%1 화면은 아직 없습니다.").arg(screen), ui::MB::OK | ui::MB::Information,
                   QStringLiteral("확인"));
}

void MiroxForm::showSwitch(ui::OptionGroup *group, const SwitchLook &look)
{
    QRadioButton *b = group->button(1);
    b->setText(look.caption);
    QPalette p = b->palette();
    p.setColor(QPalette::WindowText, look.colour);
    p.setColor(QPalette::ButtonText, look.colour);
    b->setPalette(p);
    b->setChecked(true);
}

void MiroxForm::Optiongroup1_Click()
{
    // With no panel at all the switch only gives the focus back.
    if (station().g().bpan.get() != QLatin1String("0"))
        switchLink(station().g().bp1_on, m_link1, &MiroxForm::bp1_onoff);
    customerCell();
}

void MiroxForm::Optiongroup2_Click()
{
    switchLink(station().g().bp2_on, m_link2, &MiroxForm::bp2_onoff);
    customerCell();
}

void MiroxForm::switchLink(Global<Num> &on, ui::OptionGroup *group, void (MiroxForm::*onoff)(const QString &))
{
    on = on.get() == 1 ? 0.0 : 1.0;
    const bool now = on.get() == 1;
    (this->*onoff)(now ? QStringLiteral("ON") : QStringLiteral("OFF"));
    showSwitch(group, linkSwitchLook(now));
    refresh();
}

void MiroxForm::Optiongroup3_Click()
{
    Globals &g = station().g();
    g.송장인쇄 = g.송장인쇄.get() == 1 ? 0.0 : 1.0;
    m_printClicked = true;
    showSwitch(m_print, printSwitchLook(g.송장인쇄.get() == 1, m_printClicked));
    customerCell();
}

void MiroxForm::moveDay(int days)
{
    Globals &g = station().g();
    const QString from = typedWorkDay(txtWorkDate()->value()).value_or(g.yydate.get());
    const QString day = stepWorkDay(from, days);
    txtWorkDate()->setValue(workDayBoxText(day));
    g.o_date = eng::parseDateText(day);
    g.yydate = day;
    g.recpos = 1.0;
    그리드_ini();
}

// Leaving the box: the day typed becomes the work day, changed or not. A
// day that does not exist is refused: the box shows the work day again and
// nothing reloads (an empty yydate would date new schedules and slips).
void MiroxForm::txtWorkDate_LostFocus()
{
    Globals &g = station().g();
    const std::optional<QString> day = typedWorkDay(txtWorkDate()->value());
    if (!day) {
        txtWorkDate()->setValue(workDayBoxText(g.yydate.get()));
        return;
    }
    txtWorkDate()->setValue(workDayBoxText(*day));
    g.o_date = eng::parseDateText(*day);
    g.yydate = *day;
    // The reload gives the grid the focus: once the focus has left the box,
    // not from inside that change.
    QTimer::singleShot(0, this, [this] { ui::guarded(QStringLiteral("txtWorkDate.LostFocus"), [this] { 그리드_ini(); }); });
}

} // namespace st
