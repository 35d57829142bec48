// The console's side of the panel link: the serial controls Ocomm1 to
// Ocomm3 and the plant timers Timer1 and Timer2, which carry out the
// dispatch members the key handlers raise (one per tick), the dispatches
// and the removal of a queue row, the resend keys and the queue list's Del.
#include "console/mirox_form.h"
#include "console/queue_actions.h"
#include "console/queue_slots.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "engine/work_areas.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/keys.h"
#include "ui/messagebox.h"
#include "ui/timer.h"

namespace st {

namespace {

constexpr int kPlantTimerMs = 300;

} // namespace

void MiroxForm::buildLink()
{
    PanelLink::Host host;
    host.show = [this](const QString &name, const QString &text) { setMessage(name, text); };
    host.refreshQueueList = [this] { list1_disp(); };
    m_link = std::make_unique<PanelLink>(station(), host, this);
    m_timer1 = new ui::Timer(QStringLiteral("Timer1"), this);
    m_timer1->onTimer = [this] { Timer1_Timer(); };
    m_timer2 = new ui::Timer(QStringLiteral("Timer2"), this);
    m_timer2->onTimer = [this] { Timer2_Timer(); };
}

void MiroxForm::queuePopup(const QString &buttonName)
{
    QWidget *popup = findChild<QWidget *>(QStringLiteral("b_change1"));
    if (!popup)
        return;
    auto *text2 = popup->findChild<ui::TextBox *>(QStringLiteral("Text2"));
    auto *combo1 = popup->findChild<ui::ComboBox *>(QStringLiteral("Combo1"));
    const int chosen = text2 ? popupSourceSlot(text2->value()) : 0;
    const int target = combo1 ? popupTargetSlot(combo1->currentText()) : 0;
    Station &s = station();
    if (buttonName == QLatin1String("_command1")) {
        if (const QString refused = moveSlot(s.g(), s.areas(), chosen, target); !refused.isEmpty())
            ui::messagebox(refused, ui::MB::OK | ui::MB::Exclamation);
        list1_disp();
    } else if (buttonName == QLatin1String("_command2")) {
        if (removeSlot(s.g(), s.areas(), chosen))
            list1_disp();
    }
    popup->hide();
    Grid3()->setFocus();
    Grid3()->setActiveColumn(3);
}

void MiroxForm::startLink()
{
    m_link->openPorts();
    m_timer1->setInterval(kPlantTimerMs);
    m_timer2->setInterval(kPlantTimerMs);
}

void MiroxForm::bp1_onoff(const QString &onOff)
{
    m_link->bp1_onoff(onOff);
}

void MiroxForm::bp2_onoff(const QString &onOff)
{
    m_link->bp2_onoff(onOff);
}

void MiroxForm::data_send()
{
    m_link->data_send();
}

void MiroxForm::data_send2()
{
    m_link->data_send2();
}

// One member per tick, and none while another handler of the console still
// runs (a box or dialog it opened is waiting): the member waits for the
// next tick, after that handler has ended. Plant 2's members are never
// raised on the console.
void MiroxForm::Timer1_Timer()
{
    servePlant(1);
}

void MiroxForm::Timer2_Timer()
{
    servePlant(2);
}

void MiroxForm::servePlant(int plant)
{
    if (ui::guardDepth() > 1)
        return;
    const bool one = plant == 1;
    bool &newOrder = one ? BP1신규입력 : BP2신규입력;
    bool &deletion = one ? BP1입력삭제 : BP2입력삭제;
    bool &manual = one ? BP1수동발행 : BP2수동발행;
    int &line = one ? m_bp1DeleteLine : m_bp2DeleteLine;
    switch (nextPlantRequest(newOrder, deletion, manual, one ? BP1다음차생산 : BP2다음차생산)) {
    case PlantRequest::NewOrder:
        one ? data_send() : data_send2();
        newOrder = false;
        break;
    case PlantRequest::Delete:
        입력삭제(plant, line);
        deletion = false;
        line = 0;
        break;
    case PlantRequest::ManualIssue:
        수동발행(plant, one ? m_list1->listIndex() : 0);
        manual = false;
        break;
    case PlantRequest::None:
        break;
    }
}

void MiroxForm::key_chk(int key)
{
    Globals &g = station().g();
    if (key == ui::Key::F11) {
        g.bp1_sele = 1.0;
        g.bp2_sele = 0.0;
        data_send();
    } else if (key == ui::Key::F12) {
        g.bp1_sele = 0.0;
        g.bp2_sele = 1.0;
        data_send2();
    }
}

void MiroxForm::입력삭제(int bp_jong, int tip_pos)
{
    if (tip_pos == 0)
        return;
    Globals &g = station().g();
    eng::WorkAreas &areas = station().areas();
    if (bp_jong == 1) {
        g.bp1_sele = 1.0;
        g.bp2_sele = 0.0;
        g.ip_pos = double(tip_pos);
        up_data(g, areas, [this] { refresh(); });
        if (tip_pos == 1)
            g.batch_count1 = 0.0;
        data_send();
        areas.select(1);
        areas.area(1).go(tip_pos);
        setMessage(QStringLiteral("Text27"), QStringLiteral("1 호기 삭제성공"));
    } else {
        g.bp1_sele = 0.0;
        g.bp2_sele = 1.0;
        g.ip_pos2 = double(tip_pos);
        up2_data(g, areas);
        if (tip_pos == 1)
            g.batch_count2 = 0.0;
        data_send2();
        areas.select(2);
        areas.area(2).go(tip_pos);
        setMessage(QStringLiteral("Text27"), QStringLiteral("2 호기 삭제성공"));
    }
    refresh();
}

void MiroxForm::수동발행(int plant, int row)
{
    Q_UNUSED(plant)
    Q_UNUSED(row)
}

// Del on the queue list: the confirmed line goes with the request. While a
// removal waits for its tick a second Del asks nothing: the list is about
// to change under it.
bool MiroxForm::List1_KeyPress(const ui::EngineKey &k)
{
    // Shift+F10 takes the line back as the right-click does.
    if (k.code == 93) {
        List1_RightClick();
        return true;
    }
    if (!k.is(ui::Key::Del))
        return false;
    const int line = m_list1->listIndex();
    if (line == 0 || BP1입력삭제)
        return true;
    const QString question = slotQuestion(1, line, QStringLiteral(" 번 생산 자료를 삭제합니까?"));
    if (ui::messagebox(question, ui::MB::YesNo | ui::MB::Stop, QStringLiteral("생산입력 자료 삭제")) == ui::ID::Yes) {
        BP1입력삭제 = true;
        m_bp1DeleteLine = line;
    }
    return true;
}

} // namespace st
