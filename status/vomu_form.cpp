#include "status/vomu_form.h"

#include "data/station.h"
#include "masters/schedule_grid_openers.h"
#include "ui/messagebox.h"

namespace st {

VomuForm::VomuForm(Station &s, QWidget *parent)
    : MainFormBase(s, QStringLiteral("vomu"), parent)
{
    setGridEvents(scheduleGridOpeners(s, *this, false));
}

void VomuForm::Init()
{
    station().g().vomu = this;
    MainFormBase::Init();
}

void VomuForm::escape()
{
    askQuit(QStringLiteral(" 종료하시겠습니까?"), ui::MB::YesNo | ui::MB::Question, false);
}

void VomuForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command12"))
        askQuit(QStringLiteral("곰달아스콘 현황 프로그램 1.0\r종료하시겠습니까?"), ui::MB::YesNo | ui::MB::Question, true);
}

} // namespace st
