#include "console/mirox_form.h"

#include "common/edit0.h"
#include "data/station.h"
#include "masters/schedule_entry.h"
#include "masters/schedule_grid_openers.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

namespace st {

MiroxForm::MiroxForm(Station &s, QWidget *parent)
    : MainFormBase(s, QStringLiteral("mirox"), parent)
{
    setGridEvents(scheduleGridOpeners(s, *this, true));
    // Command8 "임의발행": its click is the hand-made slip (slip management);
    // its context menu (right-click or the menu key) opens the maintenance
    // launcher edit0.
    auto *handMade = new ui::CommandButton(QStringLiteral("Command8"), QStringLiteral("임의발행"), this);
    handMade->setGeometry(734, 656, 76, 26);
    handMade->click = [] {};
    handMade->rightClick = [this] { openEdit0(station()); };
    // Placed last: a box the panel shares a name with (Text22, Text27) is
    // the console's own when code looks for it on the form.
    new ScheduleEntryPanel(s, *this);
    yej_input1()->move(10, 462);
}

void MiroxForm::Init()
{
    station().g().form_name = this;
    // The hand-made issue and the launcher only with the setting edit1 "Y".
    control<QWidget>(QStringLiteral("Command8"))->setEnabled(station().g().eedit1.get() == QLatin1String("Y"));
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
