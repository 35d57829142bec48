#include "console/mirox_form.h"

#include "data/station.h"
#include "masters/schedule_entry.h"
#include "masters/schedule_grid_openers.h"
#include "ui/messagebox.h"

namespace st {

MiroxForm::MiroxForm(Station &s, QWidget *parent)
    : MainFormBase(s, QStringLiteral("mirox"), parent)
{
    setGridEvents(scheduleGridOpeners(s, *this, true));
    // Placed last: a box the panel shares a name with (Text22, Text27) is
    // the console's own when code looks for it on the form.
    new ScheduleEntryPanel(s, *this);
    yej_input1()->move(10, 462);
}

void MiroxForm::Init()
{
    station().g().form_name = this;
    MainFormBase::Init();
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
}

} // namespace st
