// The console's screen: the heading line with the day navigation, the
// schedule grid, the input row under it, the queue list, the day totals,
// the switches, the shipper and remark boxes and the buttons.
#include "common/company_selector.h"
#include "common/work_day.h"
#include "common/edit0.h"
#include "console/mirox_form.h"
#include "console/screen_rules.h"
#include "data/station.h"
#include "ui/clock_display.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/grid.h"

#include <QFrame>
#include <QRadioButton>
#include <QStyle>

namespace st {

namespace {

// The parent owns the label, so callers may drop the returned pointer. They name only the
// horizontal alignment; vertical centring is always added.
ui::Label *label(const QString &name, const QString &caption, const QRect &at, QWidget *parent,
                 Qt::Alignment align = Qt::AlignLeft)
{
    auto *l = new ui::Label(name, caption, parent);
    l->setGeometry(at);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// The name given here is the key by which box() finds the widget later, in this code and in the
// input row's handlers.
ui::TextBox *textBox(const QString &name, const QRect &at, QWidget *parent)
{
    auto *b = new ui::TextBox(name, parent);
    b->setGeometry(at);
    return b;
}

// The rectangle decides the direction: Line1, 1000 by 2, becomes a horizontal line, and a column
// separator, 1 by 18, a vertical one.
QFrame *line(const QString &name, const QRect &at, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(at.height() <= 2 ? QFrame::HLine : QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(at);
    return f;
}

} // namespace

void MiroxForm::buildHeading()
{
    auto *previous = new ui::CommandButton(QStringLiteral("Command11"), QString(), this);
    previous->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    previous->setToolTip(QStringLiteral("전일"));
    previous->setGeometry(8, 4, 28, 26);
    previous->click = [this] { moveDay(-1); };
    // The date box comes from an accessor and is not created here; this only places it and opens
    // it for typing. A typed date is taken up when the focus leaves the box, while the arrow
    // buttons go through moveDay.
    ui::TextBox *day = txtWorkDate();
    day->setGeometry(38, 4, 170, 26);
    day->setReadOnly(false);
    day->setMask(kWorkDayMask);
    day->setAlignment(Qt::AlignCenter);
    day->lostFocus = [this] { txtWorkDate_LostFocus(); };
    auto *next = new ui::CommandButton(QStringLiteral("Command5"), QString(), this);
    next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    next->setToolTip(QStringLiteral("익일"));
    next->setGeometry(210, 4, 28, 26);
    next->click = [this] { moveDay(1); };
    companySelector()->setGeometry(246, 4, 90, 26);

    // Check4 and OPT are the main form's; the schedule-entry panel gives
    // them their click.
    ui::CheckBox *check4 = Check4();
    check4->setGeometry(346, 4, 84, 26);
    check4->gotFocus = [this, check4] {
        // Text8 is looked up when the focus arrives, not now: buildInputRow creates it, so the
        // check box must not get the focus before that has run.
        box(QStringLiteral("Text8"))->setValue(QString());
        QPalette p = check4->palette();
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        check4->setPalette(p);
        // False on arrival and true after an arrow key, so the flag tells whether the operator has
        // pressed an arrow since the box got the focus.
        station().g()._lastkey_chk = false;
    };
    check4->lostFocus = [check4] {
        QPalette p = check4->palette();
        p.setColor(QPalette::WindowText, QColor(0, 64, 64));
        check4->setPalette(p);
    };
    check4->keyPress = [this](const ui::EngineKey &k) {
        if (k.is(ui::Key::Up) || k.is(ui::Key::Down) || k.is(ui::Key::Left) || k.is(ui::Key::Right))
            station().g()._lastkey_chk = true;
        return false;
    };
    OPT()->setGeometry(432, 4, 230, 26);

    auto *section = label(QStringLiteral("Label7"), QStringLiteral("예정 현황"), QRect(676, 4, 100, 26), this);
    section->setFont(ui::formFont(QString(), 12, true));
    auto *clock = new ui::ClockDisplay(QStringLiteral("_clock11"), this);
    clock->setGeometry(820, 4, 188, 26);
    clock->setFrameShape(QFrame::StyledPanel);
    clock->setAlignment(Qt::AlignCenter);

    // The message line, the plant-1 status line and the two buttons without action.
    ui::TextBox *msg = messageField(QStringLiteral("Text27"));
    msg->setGeometry(8, 34, 560, 24);
    msg->setEnabled(false);
    QPalette p = msg->palette();
    // Because the box is disabled, Qt draws it with the Disabled colour group; setting the colour
    // for the active group would not show.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 0, 0));
    msg->setPalette(p);
    shownBox(QStringLiteral("Text33"), QRect(572, 34, 300, 24), this, Qt::AlignLeft);
    auto *notice = new ui::CommandButton(QStringLiteral("Command17"), QStringLiteral("알림"), this);
    notice->setGeometry(876, 34, 64, 24);
    notice->setEnabled(false);
    auto *link = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("통신 알림"), this);
    link->setGeometry(944, 34, 64, 24);
    link->setEnabled(false);
}

void MiroxForm::buildInputRow()
{
    // Column captions over their boxes, two pixels narrower, a separator at
    // each box's left edge; then, from the truck box on, the carrier, the
    // time and the cancel button on the second line.
    const int capY = 394, boxY = 412, h = 24;
    struct Column {
        const char *caption, *box;
        const char16_t *text;
        int x, width;
    };
    // Each box starts two pixels after the one before ends, as 8 + 29 + 2 = 39. The gap between
    // 160 and 208 leaves room for the label 차번호. The screen order is not the tab order, which
    // wireInputRow sets by itself.
    const Column cols[] = {{"Label26", "Text8", u"예", 8, 29},        {"Label30", "Text20", u"인쇄", 39, 60},
                           {"Label31", "Text21", u"생산", 101, 59},   {"Label32", "Text22", u"차번", 208, 50},
                           {"Label27", "Text16", u"SNO", 260, 50},    {"Label28", "Text19", u"규격", 312, 181},
                           {"Label34", "Text24", u"현장명", 495, 270}};
    for (const Column &c : cols) {
        // Text24 is 270 wide but its caption 200; elsewhere the caption is the width less 2, so 29
        // gives 27, placed one pixel in from the box's edge.
        const int capWidth = QLatin1String(c.box) == QLatin1String("Text24") ? 200 : c.width - 2;
        auto *cap = label(QLatin1String(c.caption), QString::fromUtf16(c.text), QRect(c.x + 1, capY, capWidth, 18), this,
                          Qt::AlignHCenter);
        cap->setFrameShape(QFrame::StyledPanel);
        textBox(QLatin1String(c.box), QRect(c.x, boxY, c.width, h), this);
        line(QStringLiteral("Line_%1").arg(QLatin1String(c.box)), QRect(c.x - 1, capY, 1, 18), this);
    }
    label(QStringLiteral("Label16"), QStringLiteral("차번호"), QRect(162, boxY, 44, h), this, Qt::AlignRight);
    // The mask leaves three places before the point and two after, so 999.99 is the largest
    // quantity that fits; the boxes start at 0 until a schedule is loaded.
    for (const char *qty : {"Text20", "Text21"}) {
        box(QLatin1String(qty))->setMask(QStringLiteral("999.99"));
        box(QLatin1String(qty))->setValue(eng::Value(0.0));
    }
    box(QStringLiteral("Text16"))->setEnabled(false);
    box(QStringLiteral("Text16"))->setMask(QStringLiteral("9999"));
    for (const char *shown : {"Text19", "Text24"}) {
        box(QLatin1String(shown))->setEnabled(false);
        box(QLatin1String(shown))->setReadOnly(true);
    }
    box(QStringLiteral("Text19"))->setFocusPolicy(Qt::ClickFocus);
    m_command2 = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("입차(F5)"), this);
    m_command2->setGeometry(770, boxY, 80, h);
    m_command2->click = [this] { Command2_Click(); };

    const int y2 = 440;
    // The product kind of the schedule loaded, and the plant-2 schedule box.
    shownBox(QStringLiteral("Text77"), QRect(8, y2, 62, h), this, Qt::AlignHCenter);
    shownBox(QStringLiteral("Text7"), QRect(72, y2, 24, h), this, Qt::AlignHCenter);
    // Created here in any case; applyVisibility decides from the settings whether it is seen.
    textBox(QStringLiteral("Text17"), QRect(100, y2, 29, h), this);
    label(QStringLiteral("Label136"), QStringLiteral("운반회사"), QRect(162, y2, 56, h), this, Qt::AlignRight);
    textBox(QStringLiteral("Text10"), QRect(220, y2, 60, h), this)->setMask(QStringLiteral("699999"));
    // The insert key of this tip is handled in wireInputRow, where it opens the carrier popup, as
    // a double-click does.
    textBox(QStringLiteral("Text9"), QRect(282, y2, 150, h), this)->setToolTip(QStringLiteral("nsert key를 치세요!!!"));
    label(QStringLiteral("Label36"), QStringLiteral("시간"), QRect(436, y2, 32, h), this, Qt::AlignRight);
    textBox(QStringLiteral("Text23"), QRect(470, y2, 45, h), this)->setMask(QStringLiteral("XXXXX"));
    // Hidden, so the operator does not click it; 송장등록 calls Label137_Click directly when no panel
    // port is in use.
    label(QStringLiteral("Label137"), QStringLiteral("인쇄"), QRect(470, y2 - 10, 45, 10), this)->hide();
    auto *hint = label(QStringLiteral("Label38"), QStringLiteral("☜ Enter 인쇄"), QRect(520, y2, 90, h), this);
    hint->setStyleSheet(QStringLiteral("color: rgb(0,0,255)"));
    auto *cancel = new ui::CommandButton(QStringLiteral("Command6"), QStringLiteral("취소"), this);
    cancel->setGeometry(612, y2, 50, h);

    // Hidden: the driver, tare and batch-count boxes of the truck search,
    // the plant-2 twins of the row.
    const QRect nowhere(0, 0, 1, 1);
    label(QStringLiteral("Label18"), QStringLiteral("운전자"), nowhere, this)->hide();
    // Text35 and Text55 must exist although unseen: they are entries 2 and 14 of 송장1, and 송장등록
    // looks them up by name.
    textBox(QStringLiteral("Text35"), QRect(0, 0, 70, h), this)->hide();
    label(QStringLiteral("Label19"), QStringLiteral("공차"), nowhere, this)->hide();
    textBox(QStringLiteral("Text55"), QRect(0, 0, 65, h), this)->hide();
    label(QStringLiteral("Label29"), QStringLiteral("Ton"), nowhere, this)->hide();
    textBox(QStringLiteral("Text111"), QRect(0, 0, 29, h), this)->hide();
    for (const char *twin : {"Text30", "Text36", "Text31", "Text32"})
        textBox(QLatin1String(twin), nowhere, this)->hide();
    for (const char *disabled : {"Text35", "Text55"})
        box(QLatin1String(disabled))->setEnabled(false);
    line(QStringLiteral("Line1"), QRect(8, 468, 1000, 2), this);
}

void MiroxForm::buildQueueArea()
{
    auto *title = label(QStringLiteral("Label15"), QStringLiteral("생산 현황"), QRect(8, 472, 90, 20), this);
    title->setFont(ui::formFont(QString(), 10, true));
    label(QStringLiteral("Label33"), QStringLiteral("생산 지시"), QRect(100, 472, 90, 20), this);
    label(QStringLiteral("Label5"), QStringLiteral("생산지시 삭제:Del키,  수정:우측마우스"), QRect(200, 472, 336, 20), this,
          Qt::AlignRight);
    // Kept as a member because wireInputRow adds the right click and puts the list at the end of
    // the tab order, so the list must be built first.
    m_list1 = new ui::ListBox(QStringLiteral("List1"), this);
    m_list1->setGeometry(8, 494, 528, 186);
    // Fixed pitch, Hangul twice as wide as Latin: the bytes of a line line up.
    m_list1->setFont(ui::formFont(QStringLiteral("NanumGothicCoding"), 10));
    m_list1->setToolTip(QStringLiteral("생산지시 삭제:Del키,수정:우측마우스 수동발행: 더블클릭"));
    // Lets the view measure one line and use its size for all, which suits lines set in one font.
    m_list1->setUniformItemSizes(true);
    m_list1->keyPress = [this](const ui::EngineKey &k) { return List1_KeyPress(k); };
}

void MiroxForm::buildTotals()
{
    const int h = 24;
    struct Total {
        const char *caption, *box, *unit;
        const char16_t *text, *unitText;
        int x, y;
    };
    const Total totals[] = {{"Label6", "Text1", "Label14", u"예정", u"ton", 656, 472},
                            {"Label1", "Text2", "Label22", u"출하", u"ton", 830, 472},
                            {"Label8", "Text3", "Label24", u"잔량", u"ton", 656, 498},
                            {"Label13", "Text4", "Label21", u"차", u"회", 830, 498}};
    for (const Total &t : totals) {
        label(QLatin1String(t.caption), QString::fromUtf16(t.text), QRect(t.x, t.y, 40, h), this, Qt::AlignRight);
        // Offsets count from the caption: for x = 656 the box runs from 700 to 780 and the unit
        // from 784 to 814, clear of the second column at 830.
        shownBox(QLatin1String(t.box), QRect(t.x + 44, t.y, 80, h), this);
        label(QLatin1String(t.unit), QString::fromUtf16(t.unitText), QRect(t.x + 128, t.y, 30, h), this);
    }
    label(QStringLiteral("Label9"), QStringLiteral("생산대기"), QRect(656, 524, 56, h), this, Qt::AlignRight);
    shownBox(QStringLiteral("Text6"), QRect(716, 524, 40, h), this);
    label(QStringLiteral("Label12"), QStringLiteral("대"), QRect(760, 524, 20, h), this);
    label(QStringLiteral("Label35"), QStringLiteral("온도"), QRect(830, 524, 40, h), this, Qt::AlignRight);
    shownBox(QStringLiteral("Text99"), QRect(874, 524, 60, h), this)->setValue(eng::Value(0.0));
    label(QStringLiteral("Label37"), QStringLiteral("℃"), QRect(938, 524, 20, h), this);
    label(QStringLiteral("Label10"), QStringLiteral("중량"), QRect(830, 576, 40, h), this, Qt::AlignRight);
    ui::TextBox *scale = shownBox(QStringLiteral("Text88"), QRect(874, 576, 60, h), this);
    scale->setMask(QStringLiteral("999.99"));
    scale->setValue(eng::Value(0.0));
    label(QStringLiteral("Label11"), QStringLiteral("Ton"), QRect(938, 576, 30, h), this);

    // The shipper and remark of the settings record HOCHING.
    label(QStringLiteral("Label17"), QStringLiteral("출 하 자"), QRect(656, 604, 56, h), this, Qt::AlignRight);
    ui::TextBox *shipper = textBox(QStringLiteral("Text12"), QRect(716, 604, 110, h), this);
    label(QStringLiteral("Label20"), QStringLiteral("비    고"), QRect(656, 630, 56, h), this, Qt::AlignRight);
    ui::TextBox *remark = textBox(QStringLiteral("Text15"), QRect(716, 630, 292, h), this);
    // Without the settings area the test fails and both boxes are shown unbound; their text then
    // belongs to no record.
    if (eng::Cursor *h9 = station().areas().find(QStringLiteral("hoching"))) {
        shipper->bindField(h9, QStringLiteral("출하자"));
        remark->bindField(h9, QStringLiteral("비고1"));
    }
}

void MiroxForm::buildSwitches()
{
    const int h = 24;
    label(QStringLiteral("Label2"), QStringLiteral("1 호기"), QRect(656, 550, 44, h), this, Qt::AlignRight);
    // One option with an empty text makes each group a single switch; showSwitch gives it its
    // look.
    m_link1 = new ui::OptionGroup(QStringLiteral("Optiongroup1"), {QString()}, Qt::Horizontal, this);
    m_link1->setGeometry(704, 550, 100, h);
    m_link1->click = [this] { Optiongroup1_Click(); };
    label(QStringLiteral("Label3"), QStringLiteral("2 호기"), QRect(830, 550, 40, h), this, Qt::AlignRight);
    m_link2 = new ui::OptionGroup(QStringLiteral("Optiongroup2"), {QString()}, Qt::Horizontal, this);
    m_link2->setGeometry(874, 550, 100, h);
    m_link2->click = [this] { Optiongroup2_Click(); };
    label(QStringLiteral("Label4"), QStringLiteral("송  장"), QRect(656, 576, 44, h), this, Qt::AlignRight);
    m_print = new ui::OptionGroup(QStringLiteral("Optiongroup3"), {QString()}, Qt::Horizontal, this);
    m_print->setGeometry(704, 576, 100, h);
    m_print->click = [this] { Optiongroup3_Click(); };
    showSwitch(m_link1, linkSwitchLook(false));
    showSwitch(m_link2, linkSwitchLook(false));
    showSwitch(m_print, printSwitchLook(true, false));
}

void MiroxForm::buildCommands()
{
    const int y = 656, h = 26;
    struct Button {
        const char *name;
        const char16_t *caption;
        int x;
    };
    // Buttons are 76 wide at steps of 78, so 656, 734, 812 and 890; the last ends at 966, before
    // the quit button at 972.
    const Button buttons[] = {{"Command7", u"전체송장", 656}, {"Command8", u"임의발행", 734},
                              {"Command10", u"일보인쇄", 812}, {"Command3", u"표시사항", 890}};
    for (const Button &b : buttons) {
        // Only name, caption and place are set here. Other code finds the buttons by name to
        // attach actions, as wireInputRow does for Command7, so it must run later.
        auto *c = new ui::CommandButton(QLatin1String(b.name), QString::fromUtf16(b.caption), this);
        c->setGeometry(b.x, y, 76, h);
    }
    // Command8's context menu (right-click, the menu key or Shift+F10)
    // opens the maintenance launcher edit0.
    control<ui::CommandButton>(QStringLiteral("Command8"))->rightClick = [this] { openEdit0(station()); };
    // Looked up, not created: the button exists already, and only its appearance, focus policy and
    // place change, its click staying as it was set.
    auto *quit = control<ui::CommandButton>(QStringLiteral("Command12"));
    quit->setText(QString());
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("나가기"));
    quit->setFocusPolicy(Qt::ClickFocus); // no tab stop
    quit->setGeometry(972, y, 36, h);
}

void MiroxForm::buildCompletionButtons()
{
    // Commandgroup1: the completion marks of the current schedule, shown by
    // a right-click on its number.
    auto *group = new QFrame(this);
    group->setObjectName(QStringLiteral("Commandgroup1"));
    group->setFrameShape(QFrame::Box);
    // The frame opens over the form; a child widget paints no background of its own by default, so
    // what lies beneath would show through.
    group->setAutoFillBackground(true);
    group->setGeometry(40, 84, 258, 34);
    const char16_t *captions[] = {u"완료", u"대기", u"시작", u"취소"};
    for (int i = 0; i < 4; ++i) {
        // Inside this group Command1 to Command3 repeat the names of buttons on the form itself,
        // so the handlers are set through the pointer, and a search by name would have to start
        // from the group.
        auto *b = new ui::CommandButton(QStringLiteral("Command%1").arg(i + 1), QString::fromUtf16(captions[i]), group);
        // The step of 63 leaves three pixels between buttons: 4, 67, 130 and 193, the last ending
        // at 253 inside the frame's 258.
        b->setGeometry(4 + i * 63, 4, 60, 26);
        // i is captured by value, as the loop variable is gone when a click comes. completion gets
        // 1 for 완료, 2 for 대기, 3 for 시작 and 4 for 취소.
        b->click = [this, i] { completion(i + 1); };
    }
    group->hide();
    m_completion = group;
}

void MiroxForm::applyVisibility()
{
    const Globals &g = station().g();
    // The decision is made in consoleVisibility from five settings, and this method only applies
    // it. Each widget is set both ways, so it can run again after a setting changes.
    const ConsoleVisibility v = consoleVisibility(g.bpan.get(), g.com1_use.get(), g.com2_use.get(), g.eedit1.get(),
                                                  g.yyejung.get());
    for (const char *w : {"Label1", "Text2"})
        control<QWidget>(QLatin1String(w))->setVisible(v.plant1Shipped);
    control<QWidget>(QStringLiteral("Label2"))->setVisible(v.plant1Switch);
    m_link1->setVisible(v.plant1Switch);
    control<QWidget>(QStringLiteral("Label3"))->setVisible(v.plant2Switch);
    m_link2->setVisible(v.plant2Switch);
    box(QStringLiteral("Text17"))->setVisible(v.plant2Number);
    // Disabled rather than hidden, so the button row keeps its shape.
    control<QWidget>(QStringLiteral("Command8"))->setEnabled(v.handMadeSlip);
    OPT()->setVisible(v.scheduleEntry);
    Check4()->setVisible(v.scheduleEntry);
}

} // namespace st
