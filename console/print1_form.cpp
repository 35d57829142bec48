/*
 * Runs the dialog that takes a gross weight for one queue row, derives the shipped weight and
 * issues the slip. The boxes are the working copy: recomputeShipped derives Text10 from Text11 and
 * Text13, and storeRow writes time, shipped weight and temperature back to the queue row. Scale
 * and sensor values are read from the console's message fields through consoleOf. The console is
 * disabled from Init to Destroy, and its dispatch timer is stopped while the gross box has the
 * focus.
 */
#include "console/print1_form.h"

#include "common/main_form.h"
#include "console/mirox_form.h"
#include "console/queue_actions.h"
#include "console/slip_issue.h"
#include "console/temperature_proposal.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/cursor.h"
#include "engine/dates.h"
#include "engine/numbers.h"
#include "ui/controls.h"
#include "ui/keys.h"
#include "ui/messagebox.h"
#include "ui/timer.h"

#include <QStyle>

namespace st {

namespace {

// Returns null when there is no console or it has already been released. Callers must check, as
// the dialog can still be closing at that point.
MainForm *consoleOf(Station &s)
{
    ui::Form *f = s.g().mirox.get().data();
    return f && !f->released() ? &mainFormOf(f) : nullptr;
}

// Without a console the reading is 0.0, which leads to a shipped weight that Command2_Click
// refuses.
double consoleNumber(Station &s, const QString &name)
{
    MainForm *m = consoleOf(s);
    return m ? m->messageField(name)->number() : 0.0;
}

eng::Cursor &queue(Station &s) { return s.areas().area(1); }

} // namespace

Print1Form::Print1Form(Station &s, int queueRow, QWidget *parent)
    : ui::Form(QStringLiteral("print1"), parent)
    , m_station(s)
    , m_row(queueRow)
{
    setWindowTitle(QStringLiteral("인쇄"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setFixedSize(560, 420);
    struct Box {
        const char *name, *caption, *unit, *mask;
        int x, y, w;
        bool editable, numeric;
    };
    // Boxes with editable false only display values. Text10 is among them because its value is
    // always calculated or loaded, not typed.
    const Box boxes[] = {
        {"Text3", "거래처명", nullptr, nullptr, 20, 16, 300, false, false},
        {"Text5", "현 장 명", nullptr, nullptr, 20, 46, 300, false, false},
        {"Text7", "차 번 호", nullptr, "9999", 20, 76, 80, false, false},
        {"Text8", "기사명", nullptr, nullptr, 200, 76, 120, false, false},
        {"Text14", "규격코드", nullptr, "9999", 20, 106, 80, false, false},
        {"Text15", "종류및규격", nullptr, nullptr, 20, 136, 420, false, false},
        {"Text6", "출하시간", nullptr, "####", 20, 176, 80, true, false},
        {"Text13", "공 차", "Ton", "999.99", 20, 206, 100, false, true},
        {"Text11", "총중량", "Ton", "999.99", 20, 236, 100, true, true},
        {"Text10", "출하량", "Ton", "999.99", 20, 266, 100, false, true},
        {"Text12", "온 도", "℃", "999", 20, 296, 100, true, true},
        {"Text1", "자동온도읽기", "℃", "999", 280, 296, 80, false, false},
    };
    // The label starts at x, the box 90 further right and the unit 4 after the box. For Text11,
    // with x 20 and width 100, these are 20, 110 and 214.
    for (const Box &b : boxes) {
        auto *l = new ui::Label(QStringLiteral("Label_%1").arg(QLatin1String(b.name)), QString::fromUtf8(b.caption), this);
        l->setGeometry(b.x, b.y, 86, 24);
        auto *t = new ui::TextBox(QLatin1String(b.name), this);
        t->setGeometry(b.x + 90, b.y, b.w, 24);
        t->setEnabled(b.editable);
        if (b.mask) {
            // Numeric boxes get 0.0 before the mask, so they hold a number from the start. Text12
            // is set up this way too, whereas Text1 stays empty until a reading comes.
            if (b.numeric)
                t->setValue(eng::Value(0.0));
            t->setMask(QLatin1String(b.mask));
        }
        if (b.unit) {
            auto *u = new ui::Label(QStringLiteral("Unit_%1").arg(QLatin1String(b.name)), QString::fromUtf8(b.unit), this);
            u->setGeometry(b.x + 94 + b.w, b.y, 30, 24);
        }
    }
    // y serves both as position and as a unique name suffix: 330, 360 and 390 name the labels,
    // which sit at heights 180, 210 and 240.
    int y = 330;
    for (const char *caption : {"입도", "역청재료", "채움재의 종류"}) {
        auto *l = new ui::Label(QStringLiteral("Label_%1").arg(y), QString::fromUtf8(caption), this);
        l->setGeometry(380, y - 150, 150, 24);
        y += 30;
    }
    auto *issue = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("송장 인쇄"), this);
    issue->setGeometry(20, 360, 120, 40);
    auto *reread = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("다시읽기"), this);
    reread->setGeometry(150, 360, 100, 40);
    auto *keep = new ui::CommandButton(QStringLiteral("Command4"), QStringLiteral("인쇄값 저장"), this);
    keep->setGeometry(260, 360, 110, 40);
    auto *cancel = new ui::CommandButton(QStringLiteral("Command3"), QString(), this);
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cancel->setToolTip(QStringLiteral("취소"));
    cancel->setGeometry(500, 360, 40, 40);

    ui::TextBox *gross = box("Text11");
    gross->gotFocus = [this] { Text11_GotFocus(); };
    gross->lostFocus = [this] { Text11_LostFocus(); };
    // F12 takes the scale reading again without leaving the box. Returning true marks the key as
    // handled; other keys go on to normal input.
    gross->keyPress = [this](const ui::EngineKey &k) {
        if (k.code != ui::Key::F12)
            return false;
        readScale();
        return true;
    };
    box("Text6")->dblClick = [this] { Text6_DblClick(); };
    box("Text6")->lostFocus = [this] { storeRow(); };
    box("Text12")->lostFocus = [this] { storeRow(); };
    setTabOrder(gross, box("Text12"));
    setTabOrder(box("Text12"), box("Text6"));
    setTabOrder(box("Text6"), issue);
    setTabOrder(issue, reread);
    setTabOrder(reread, keep);
    setTabOrder(keep, cancel);

    m_timer = new ui::Timer(QStringLiteral("Timer1"), this);
    m_timer->onTimer = [this] { Timer1_Timer(); };
}

ui::TextBox *Print1Form::box(const char *name) const
{
    return control<ui::TextBox>(QLatin1String(name));
}

void Print1Form::Init()
{
    if (MainForm *m = consoleOf(m_station))
        m->setEnabled(false);
    eng::Cursor &q = queue(m_station);
    q.go(m_row);
    const std::pair<const char *, const char16_t *> shown[] = {{"Text3", u"saho"},  {"Text5", u"hyun"},   {"Text7", u"cno"},
                                                              {"Text8", u"name"},  {"Text14", u"bcode"}, {"Text15", u"type"},
                                                              {"Text6", u"time"},  {"Text13", u"bincar"}, {"Text12", u"temp"}};
    // The boxes must be filled before the focus is set below. Text11_GotFocus ends in storeRow,
    // which would otherwise write empty values over the row's time.
    for (const auto &[name, field] : shown)
        box(name)->setValue(q.value(field));
    box("Text10")->setValue(eng::Value(m_station.g().iniweight()));
    m_timer->setInterval(1000);
    // Setting the focus comes last because its handler already works with the tare and time loaded
    // above, and replaces the starting weight in Text10.
    box("Text11")->setFocus();
}

// Undoes Init: the polling stops and the console accepts input again.
void Print1Form::Destroy()
{
    m_timer->setInterval(0);
    if (MainForm *m = consoleOf(m_station))
        m->setEnabled(true);
}

void Print1Form::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command1"))
        Command1_Click();
    else if (buttonName == QLatin1String("Command2"))
        Command2_Click();
    else if (buttonName == QLatin1String("Command3"))
        Command3_Click();
    else if (buttonName == QLatin1String("Command4"))
        Command4_Click();
}

double Print1Form::scaleWeight() const
{
    return consoleNumber(m_station, QStringLiteral("Text88"));
}

void Print1Form::readScale()
{
    box("Text11")->setValue(eng::Value(scaleWeight()));
    recomputeShipped();
}

// Rounding to two decimals removes binary residue from the subtraction: 25.37 - 10.12 is stored as
// 15.25. The result may be negative; only the issue checks its sign.
void Print1Form::recomputeShipped()
{
    const double shipped = eng::roundHalfAway(box("Text11")->number() - box("Text13")->number(), 2);
    box("Text10")->setValue(eng::Value(shipped));
    storeRow();
}

// Goes to the dialog's row first on each call, since the queue cursor is shared and may stand
// elsewhere. The row is known by its number alone.
void Print1Form::storeRow()
{
    eng::Cursor &q = queue(m_station);
    q.go(m_row);
    q.replace(u"time", eng::Value(box("Text6")->value()));
    q.replace(u"s_lube", eng::Value(box("Text10")->number()));
    q.replace(u"temp", eng::Value(box("Text12")->number()));
}

// An interval of 0 stops the timer. The search starts at the console's form, because this dialog
// has a Timer1 of its own; without a console or such a timer nothing happens.
void Print1Form::setConsoleTimer(int ms)
{
    MainForm *m = consoleOf(m_station);
    // The console's plant-1 dispatch timer, once the panel link has one.
    if (auto *t = m ? m->form()->findChild<ui::Timer *>(QStringLiteral("Timer1")) : nullptr)
        t->setInterval(ms);
}

// Each entry into the box takes the scale again and replaces a gross typed earlier. The text is
// selected so that typing overwrites it. The temperature proposal is set before recomputeShipped,
// which stores it along with the weight.
void Print1Form::Text11_GotFocus()
{
    const double scale = scaleWeight();
    if (MainForm *m = consoleOf(m_station))
        m->setMessage(QStringLiteral("Text27"), eng::STR(scale, 9, 2));
    box("Text11")->setValue(eng::Value(scale));
    box("Text11")->selectAll();
    const Globals &g = m_station.g();
    box("Text12")->setValue(eng::Value(temperatureProposal(g.minondo(), g.maxondo(), temperatureSource())));
    recomputeShipped();
    setConsoleTimer(0);
}

// Picks up a gross typed by hand, then lets the console's timer run again at one tick a second.
void Print1Form::Text11_LostFocus()
{
    recomputeShipped();
    setConsoleTimer(1000);
}

void Print1Form::Text6_DblClick()
{
    box("Text6")->setValue(eng::hhmm(eng::Clock::instance().timeOfDay()));
    // Setting the value from code does not depend on a loss of focus, so the time is stored here
    // directly.
    storeRow();
}

// Runs once a second. Until the ondo area has a record, Text1 stays empty, and Command4_Click
// relies on that to tell "no reading" from a temperature of 0.
void Print1Form::Timer1_Timer()
{
    // The running average of the sensor, once a reading came.
    if (m_station.areas().area(QStringLiteral("ondo")).recordCount() > 0)
        box("Text1")->setValue(eng::Value(consoleNumber(m_station, QStringLiteral("Text99"))));
}

void Print1Form::Command1_Click()
{
    readScale();
}

void Print1Form::Command4_Click()
{
    // Before the first reading the automatic temperature is empty: nothing
    // to take.
    if (box("Text1")->value().trimmed().isEmpty())
        return;
    box("Text12")->setValue(eng::Value(box("Text1")->number()));
    storeRow();
}

// The weight is calculated again first, so the check and the slip use the gross now in the box.
// Answering No to the question also closes the dialog, without issuing anything; only the weight
// refusal keeps it open.
void Print1Form::Command2_Click()
{
    recomputeShipped();
    // A gross of 0.00 with a tare of 10.50 gives -10.50 and is refused, as is exactly 0.
    if (!(box("Text10")->number() > 0)) {
        ui::messagebox(kSlipLoadRefused, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("인쇄"));
        box("Text11")->setFocus();
        return;
    }
    if (ui::messagebox(QStringLiteral("송장 인쇄 하시겠습니까?"), ui::MB::YesNo | ui::MB::Question, QStringLiteral("종료 확인"))
        == ui::ID::Yes) {
        Globals &g = m_station.g();
        storeRow();
        // song_prt takes its row from ip_pos, not from an argument, so this must be set before the
        // call.
        g.ip_pos = double(m_row);
        const SlipOutcome issued = song_prt(m_station);
        if (issued) {
            if (MainForm *m = consoleOf(m_station))
                m->setMessage(QStringLiteral("Text8"), QStringLiteral("1 호기 송장인쇄"));
            // The row is taken off the queue here only with the link off; with it on, the row
            // stays.
            if (g.bp1_on() == 0) {
                up_data(g, m_station.areas(), [this] {
                    if (MainForm *m = consoleOf(m_station))
                        m->refresh();
                });
                // The frame goes again after every removal (it sends
                // nothing while the link is off, and redraws the list).
                if (auto *console = qobject_cast<MiroxForm *>(m_station.g().mirox.get().data()))
                    console->data_send();
            }
        }
        g.binsong1 = false;
    }
    release();
}

void Print1Form::Command3_Click()
{
    if (ui::messagebox(QStringLiteral("작업을 취소 하시겠습니까?"), ui::MB::YesNo | ui::MB::Question, QStringLiteral("종료 확인"))
        == ui::ID::Yes)
        release();
}

void openPrint1(Station &s, int queueRow)
{
    eng::Cursor &q = queue(s);
    // Row numbers start at 1. An empty queue or a number outside it opens nothing and leaves the
    // cursor where it was.
    if (queueRow < 1 || queueRow > q.recordCount())
        return;
    q.go(queueRow);
    (new Print1Form(s, queueRow))->showWindow();
}

} // namespace st
