#include "status/vomu_form.h"

#include "common/company_selector.h"
#include "data/station.h"
#include "masters/schedule_entry.h"
#include "masters/schedule_grid_openers.h"
#include "status/order_picker.h"
#include "status/status_menu.h"
#include "status/open.h"
#include "ui/clock_display.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"
#include "ui/timer.h"

#include <QFont>
#include <QStyle>

namespace st {

namespace {

const QString kMakerLine = QStringLiteral("만든 곳 : (주)파로웰");

// A caption box: a disabled text box whose value is the caption.
ui::TextBox *captionBox(const QString &name, const QString &caption, const QRect &at, QWidget *parent)
{
    auto *b = MainFormBase::shownBox(name, at, parent, Qt::AlignHCenter);
    QPalette p = b->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 0));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(212, 208, 200));
    b->setPalette(p);
    b->setValue(caption);
    return b;
}

} // namespace

VomuForm::VomuForm(Station &s, QWidget *parent)
    : MainFormBase(s, QStringLiteral("vomu"), parent)
{
    setWindowTitle(QStringLiteral("아스콘 현황"));
    buildHeading();
    Grid3()->setGeometry(10, 72, 790, 330);
    setGridEvents(scheduleGridOpeners(s, *this, false));
    wireGrid3();
    buildSlipGrid();
    buildTotals();

    m_tmrYejung = new ui::Timer(QStringLiteral("TmrYejung"), this);
    m_tmrYejung->onTimer = [this] { refreshTick(); };
    m_tmrYejung->setInterval(120000);
    m_tmrCompany = new ui::Timer(QStringLiteral("tmrCompany"), this);
    m_tmrCompany->onTimer = [this] { companyTick(); };
    m_tmrCompany->setInterval(2000);

    // The start banner stands in front of everything until the first
    // heading tick.
    m_banner = new ui::CommandButton(QStringLiteral("Command5"), QStringLiteral("즐거운 하루의 시작"), this);
    m_banner->setGeometry(0, 0, 1016, 66);
    QFont big = m_banner->font();
    big.setPointSize(20);
    big.setBold(true);
    m_banner->setFont(big);
    m_banner->setEnabled(false);
    m_banner->raise();

    // Schedule entry: the switch and the mode under the totals, the panel
    // over the slip list while it is on. Placed last: the panel's boxes
    // share names with the form's own (Text16 to Text22).
    Check4()->setGeometry(656, 540, 100, 24);
    OPT()->setGeometry(656, 566, 340, 24);
    new ScheduleEntryPanel(s, *this);
    yej_input1()->move(10, 410);
    // The order picker, hidden: nothing on the form shows it or opens its list.
    auto *order = new OrderPicker(s, QStringLiteral("주문1"), this);
    order->move(200, 300);
    order->hide();
    buildCommands();
    m_label12->rightClick = [this] { Label12_RightClick(); };
    // The truck list beside the schedule grid, built once before Init.
    setTruckList(placeTruckList(s, *this, QPoint(806, 72)));
    rebuildTruckList();
    m_banner->raise();
}

void VomuForm::scheduleEntryStarting()
{
    m_tmrYejung->setEnabled(false);
    m_tmrCompany->setEnabled(false);
}

void VomuForm::scheduleEntryEnded()
{
    m_tmrYejung->setEnabled(true);
    m_tmrCompany->setEnabled(true);
}

void VomuForm::buildHeading()
{
    auto *title = new ui::Label(QStringLiteral("Label1"), QStringLiteral("곰달아스콘 현황"), this);
    QFont f = title->font();
    f.setPointSize(16);
    f.setBold(true);
    title->setFont(f);
    title->setGeometry(10, 4, 260, 30);
    auto *section = new ui::Label(QStringLiteral("Label2"), QStringLiteral("예 정 현 황"), this);
    f.setPointSize(12);
    section->setFont(f);
    section->setGeometry(280, 8, 120, 24);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Container7"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(420, 6, 390, 28);
    m_label12 = new ui::Label(QStringLiteral("Label12"), kMakerLine, frame);
    m_label12->setGeometry(6, 2, 378, 24);
    m_clock = new ui::ClockDisplay(QStringLiteral("_clock12"), this);
    m_clock->setGeometry(820, 6, 186, 28);
    m_clock->setFrameShape(QFrame::StyledPanel);

    // The second line: work day, refresh, message line, company, quit.
    txtWorkDate()->setGeometry(10, 40, 190, 26);
    auto *refresh = new ui::CommandButton(QStringLiteral("cmdRefresh"), QStringLiteral("새로고침"), this);
    refresh->setGeometry(206, 40, 80, 26);
    refresh->click = [this] { cmdRefresh_Click(); };
    auto *msgLabel = new ui::Label(QStringLiteral("Label9"), QStringLiteral("메세지"), this);
    msgLabel->setGeometry(296, 40, 44, 26);
    auto *msg = messageField(QStringLiteral("Text5"));
    msg->setGeometry(342, 40, 276, 26);
    msg->setEnabled(false);
    QPalette p = msg->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 0, 0));
    msg->setPalette(p);
    companySelector()->setGeometry(750, 40, 110, 26);
    auto *t27 = messageField(QStringLiteral("Text27"));
    t27->setGeometry(866, 40, 100, 26);
    t27->setEnabled(false);
    t27->show();
    auto *quit = control<ui::CommandButton>(QStringLiteral("Command12"));
    quit->setText(QString());
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("나가기"));
    quit->setGeometry(972, 40, 34, 26);
}

void VomuForm::buildTotals()
{
    // Five totals of the day, each value box beside its caption box.
    const int x = 656, w1 = 84, w2 = 74, h = 24;
    struct Line {
        const char *captionBox, *valueBox;
        const char16_t *caption;
    };
    const Line lines[] = {{"Text2", "Text3", u"총 예 정 량"},
                          {"Text8", "Text4", u"총 출 하 량"},
                          {"Text9", "Text6", u"잔 량"},
                          {"Text10", "Text7", u"출하율 (%)"},
                          {"Text11", "Text1", u"회 전 수"}};
    int y = 410;
    for (const Line &l : lines) {
        captionBox(QLatin1String(l.captionBox), QString::fromUtf16(l.caption), QRect(x, y, w1, h), this);
        shownBox(QLatin1String(l.valueBox), QRect(x + w1 + 2, y, w2, h), this);
        y += h + 2;
    }
    // Per plant: tons and trips of plant 1, plant 2 and both.
    const int px = 824;
    const char *captions[] = {"Text17", "Text18", "Text19"};
    const char16_t *texts[] = {u"1호", u"2호", u"합"};
    const char *tons[] = {"Text13", "Text14", "Text21"};
    const char *trips[] = {"Text15", "Text16", "Text22"};
    y = 410;
    for (int i = 0; i < 3; ++i) {
        captionBox(QLatin1String(captions[i]), QString::fromUtf16(texts[i]), QRect(px, y, 38, h), this);
        shownBox(QLatin1String(tons[i]), QRect(px + 40, y, 76, h), this);
        shownBox(QLatin1String(trips[i]), QRect(px + 118, y, 64, h), this);
        y += h + 2;
    }

    // The shipper of the slips this station issues.
    auto *label = new ui::Label(QStringLiteral("Label24"), QStringLiteral("출하자"), this);
    label->setGeometry(px, 500, 50, h);
    m_shipper = new ui::TextBox(QStringLiteral("Text20"), this);
    m_shipper->setGeometry(px + 52, 500, 130, h);
    if (eng::Cursor *h = station().areas().find(QStringLiteral("hoching")))
        m_shipper->bindField(h, QStringLiteral("출하자"));
}

void VomuForm::Init()
{
    Globals &g = station().g();
    g.vomu = this;
    // The menu is built once, from the settings as the form opens.
    auto setting = [](const Global<Txt> &v) { return v.isSet() ? v.get() : QString(); };
    Combo1()->addItems(menuEntries(setting(g.eedit1), setting(g.ddong), setting(g.bpan)));
    // The controls come up: the banner in front, the grid laid out, the
    // company selector at 곰달 (which lays the grid out again); the truck
    // list was built with the form.
    m_banner->raise();
    그리드_ini();
    showWorkDay(QStringLiteral(" 자료보기"));
    companySelector()->Init();
    // Init.
    g.work = 0.0;
    tot_yejung(); // builds the slip list of the current schedule, then the totals
    ui::Form::refresh();
    g.picture.ref().releaseForm();
    Grid3()->setFocus();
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

void VomuForm::companyTick()
{
    m_banner->hide();
    m_makerShown = !m_makerShown;
    m_label12->setText(m_makerShown ? kMakerLine : station().g().nname_tel.get());
}

} // namespace st
