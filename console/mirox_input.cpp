// The console's input row: the schedule loaded by number, the truck and
// carrier boxes, the registration on Enter in the time box (송장등록 and
// the immediate issue Label137), the cancel button, the take-back of a
// queue row from the list, the focus colours and the tab order.
#include "console/input_rules.h"
#include "console/load_proposal.h"
#include "console/mirox_form.h"
#include "console/queue_actions.h"
#include "console/registration.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "engine/work_areas.h"
#include "masters/carrier_popup.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/keys.h"
#include "ui/messagebox.h"

namespace st {

namespace {

// Shown while 송장등록 runs; Text23_Enter compares the message line with this text afterwards and
// clears it only if it still stands, so a refusal written in between survives.
const QString kRegistering = QStringLiteral("송장 등록 중입니다. ");
const QString kNotPrinted = QStringLiteral("1 호기 송장인쇄안함!");

// The names of the input row's boxes, entries 1 to 17 of 송장1.
const char *const kEntries[17] = {"Text22", "Text35", "Text8",  "Text16", "Text19", "Text21",
                                  "Text20", "Text23", "Text43", "Text37", "Text38", "Text39",
                                  "Text24", "Text55", "Text7",  "Text10", "Text9"};

// Adds a step after the handler a box already has.
void chainFocus(ui::Handler &slot, std::function<void()> more)
{
    // The old handler is copied before the slot is overwritten, because a lambda calling the slot
    // itself would call itself without end. Steps run in the order they were chained, the oldest
    // first.
    ui::Handler before = slot;
    slot = [before, more] {
        if (before)
            before();
        more();
    };
}

// Only the Base role changes, in a copy of the box's own palette, so its other colours stay as
// they are.
void paint(ui::TextBox *b, const QColor &c)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Base, c);
    b->setPalette(p);
}

} // namespace

// Boxes are looked up by name, so the input row, both edit panels, the list and the command
// buttons must have been built before this runs. Focus handlers are extended through chainFocus; a
// plain assignment to gotFocus further down would drop the steps added so far.
void MiroxForm::wireInputRow()
{
    // The hidden mortar boxes travel in 송장1; nothing reads them.
    for (const char *mortar : {"Text43", "Text37", "Text38", "Text39"}) {
        auto *b = new ui::TextBox(QLatin1String(mortar), this);
        b->setGeometry(0, 0, 1, 1);
        b->hide();
    }
    box(QStringLiteral("Text39"))->setValue(eng::Value(0.0));
    box(QStringLiteral("Text43"))->setValue(QStringLiteral("1"));
    for (const char *number : {"Text55", "Text111", "Text7"})
        box(QLatin1String(number))->setValue(eng::Value(0.0));

    ui::TextBox *text8 = box(QStringLiteral("Text8"));
    ui::TextBox *text22 = box(QStringLiteral("Text22"));
    ui::TextBox *text10 = box(QStringLiteral("Text10"));
    ui::TextBox *text9 = box(QStringLiteral("Text9"));
    ui::TextBox *text23 = box(QStringLiteral("Text23"));
    ui::TextBox *gross = panelBox(m_caredit1, "Text1");
    ui::TextBox *net = panelBox(m_caredit1, "Text2");
    ui::TextBox *tare = panelBox(m_caredit1, "Text3");
    ui::TextBox *temperature = panelBox(m_ondoedit1, "Text1");

    // A number typed loads its schedule; one not found puts the focus on
    // the grid, and the key that left the box goes no further. Passing
    // through the box changes nothing: the row keeps the grid's proposal.
    for (ui::TextBox *number : {text8, box(QStringLiteral("Text17"))}) {
        // The text at entry is kept as a property on the box itself, so Text8 and Text17 each
        // remember their own.
        chainFocus(number->gotFocus, [number] { number->setProperty("entered", number->value()); });
        const bool plant2 = number->objectName() == QLatin1String("Text17");
        number->valid = [this, number, plant2] {
            // The comparison comes first and ends the check when nothing was changed: entering
            // with 12 and leaving with 12 gives true without a search, while 15 goes to
            // loadScheduleByNumber, whose result decides whether the focus may leave.
            return number->value() == number->property("entered").toString() || loadScheduleByNumber(number, plant2);
        };
    }
    // A click clears the carrier pair along with the truck, so the previous truck's carrier is not
    // registered for the next one.
    text22->click = [this] {
        for (const char *b : {"Text22", "Text35", "Text9", "Text10"})
            box(QLatin1String(b))->setValue(QString());
    };
    text22->dblClick = [this] {
        차번호찾기(1, box(QStringLiteral("Text22"))->value().trimmed(), QStringLiteral("Text22"), QStringLiteral("Text35"),
                   QStringLiteral("Text55"), this, QStringLiteral("Text111"));
    };
    text22->valid = [this] { return Text22_Valid(); };
    text10->click = [this] {
        box(QStringLiteral("Text10"))->setValue(QString());
        box(QStringLiteral("Text9"))->setValue(QString());
    };
    text10->dblClick = [this] { 운반회사(station(), this); };
    text9->dblClick = [this] { 운반회사(station(), this); };
    text9->keyPress = [this](const ui::EngineKey &k) {
        if (!k.is(ui::Key::Ins))
            return false;
        운반회사(station(), this);
        return true;
    };
    text10->valid = [this] { return Text10_Valid(); };
    text23->keyPress = [this](const ui::EngineKey &k) {
        if (!k.is(ui::Key::Enter))
            return false;
        Text23_Enter();
        return true;
    };
    // The temperature box leads to the time box, by Tab and by Enter.
    temperature->keyPress = [text23](const ui::EngineKey &k) {
        if (!k.is(ui::Key::Enter) && !k.is(ui::Key::Tab))
            return false;
        text23->setFocus(Qt::TabFocusReason);
        return true;
    };
    auto *cancel = control<ui::CommandButton>(QStringLiteral("Command6"));
    cancel->click = [this] { Command6_Click(); };
    m_list1->rightClick = [this] { List1_RightClick(); };
    control<ui::CommandButton>(QStringLiteral("Command7"))->rightClick = [this] { Command7_RightClick(); };

    // Focus colours; the boxes dispatchers type over select their content.
    const QColor in(0, 255, 255), out(128, 255, 255);
    QList<ui::TextBox *> coloured;
    for (const char *b : {"Text8", "Text16", "Text19", "Text20", "Text21", "Text22", "Text24", "Text35", "Text55",
                          "Text10", "Text9"})
        coloured << box(QLatin1String(b));
    coloured << gross << net << tare << temperature << panelBox(m_ondoedit1, "Text2");
    const QList<ui::TextBox *> outColoured{box(QStringLiteral("Text8")),  box(QStringLiteral("Text16")),
                                           box(QStringLiteral("Text19")), box(QStringLiteral("Text20")),
                                           box(QStringLiteral("Text21")), text22,
                                           box(QStringLiteral("Text24")), box(QStringLiteral("Text35")),
                                           box(QStringLiteral("Text55")), gross, net};
    // Chained after the step that records the number in Text8 and before the select-all below, so
    // on entry that box records, colours and then selects.
    for (ui::TextBox *b : coloured)
        chainFocus(b->gotFocus, [b, in] { paint(b, in); });
    for (ui::TextBox *b : outColoured)
        chainFocus(b->lostFocus, [b, out] { paint(b, out); });
    QList<ui::TextBox *> selecting{gross, net, tare, temperature};
    for (const char *b : {"Text8", "Text20", "Text21", "Text22", "Text9", "Text23"})
        selecting << box(QLatin1String(b));
    for (ui::TextBox *t : selecting)
        chainFocus(t->gotFocus, [t] { t->selectAll(); });
    // Going back to the truck box puts both panels away; Text22_Valid shows the weight panel again
    // when the box is left.
    chainFocus(text22->gotFocus, [this] { hidePanels(); });

    // The tab order of the row: schedule, quantities, truck, the weight
    // panel, carrier code and name, time, the queue list. Leaving the
    // carrier code for asphalt or recycled goes to the temperature box.
    QWidget *order[] = {text8,  box(QStringLiteral("Text20")), box(QStringLiteral("Text21")), text22, gross, net, tare,
                        text10, text9,                         temperature,                   text23, m_list1};
    // Twelve widgets give eleven pairs, and the bound i + 1 keeps order[i + 1] inside the array.
    // Pairs must be linked from front to back, as each call places the second widget right after
    // the first.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void MiroxForm::hidePanels()
{
    m_caredit1->hide();
    m_ondoedit1->hide();
}

// A schedule typed by number: its load proposal for every kind; the
// quantity boxes of a public schedule with nothing left locked, and those
// of any other schedule unlocked again.
bool MiroxForm::loadScheduleByNumber(ui::TextBox *numberBox, bool plant2)
{
    eng::Cursor &y = yejung();
    // locate moves the cursor, so the row is noted first; 0 stands for no current row, as record
    // numbers begin at 1.
    const int was = y.eof() ? 0 : y.recno();
    const double code = numberBox->number();
    const int f = y.requireField(u"CODE");
    const bool found = y.locate([&](const eng::Record &r) { return r.value(f).toNumber() == code; });
    if (!found) {
        bp1생산입력초기화();
        setMessage(QStringLiteral("Text27"), QStringLiteral("해당예정번호가 없습니다"));
        // Text23_Enter reads the current schedule record, so a failed search from Text8 must not
        // leave the cursor elsewhere; without an earlier row there is nothing to go back to.
        if (!plant2 && was > 0)
            y.go(was);
        Grid3()->setFocus();
        return false;
    }
    const double jan = y.value(u"JAN").toNumber();
    const QString scode = y.value(u"SCODE").toText();
    const LoadProposal p = proposeLoad(jan, scode, 0); // production for every kind
    // Both conditions are needed: SCODE beginning with 2 and JAN 0 locks the quantities, while JAN
    // 0.5, or another first character with JAN 0, leaves them open.
    const bool locked = jan <= 0 && scode.startsWith(QLatin1Char('2'));
    box(QStringLiteral("Text16"))->setValue(y.value(u"BCODE").toText());
    box(QStringLiteral("Text19"))->setValue(y.value(u"BHAP").toText());
    for (const char *q : {"Text20", "Text21"}) {
        box(QLatin1String(q))->setValue(eng::Value(p.print));
        box(QLatin1String(q))->setReadOnly(locked);
    }
    box(QStringLiteral("Text23"))->setValue(QString());
    // The kind steers later steps: Text7 decides whether Text10_Valid asks for a temperature,
    // Text77 whether Text23_Enter asks about the panel. Only a number from Text8 sets them here.
    if (!plant2) {
        const ProductKind kind = productKind(y.value(u"HON").toNumber());
        box(QStringLiteral("Text77"))->setValue(kind.word);
        box(QStringLiteral("Text7"))->setValue(eng::Value(double(kind.number)));
    }
    box(QStringLiteral("Text24"))->setValue(y.value(u"HYUN").toText().trimmed());
    // The box shows HYUN alone; SAHO rides along in its Tag property, from which 송장등록 fills the
    // queue row. Code that changes the site text must set Tag too.
    box(QStringLiteral("Text24"))->setProperty("Tag", y.value(u"SAHO").toText().trimmed());
    box(QStringLiteral("Text39"))->setValue(eng::Value(0.0));
    box(QStringLiteral("Text43"))->setValue(QStringLiteral("1"));
    box(QStringLiteral("Text37"))->setValue(QString());
    box(QStringLiteral("Text38"))->setValue(QString());
    return true;
}

void MiroxForm::bp1생산입력초기화()
{
    box(QStringLiteral("Text8"))->setValue(eng::Value(0.0));
    for (const char *b : {"Text16", "Text19", "Text22", "Text23", "Text24"})
        box(QLatin1String(b))->setValue(QString());
    box(QStringLiteral("Text20"))->setValue(eng::Value(0.0));
    box(QStringLiteral("Text21"))->setValue(eng::Value(0.0));
}

bool MiroxForm::Text22_Valid()
{
    const QString typed = box(QStringLiteral("Text22"))->value().trimmed();
    if (startsTruckSearch(typed))
        차번호찾기(1, typed, QStringLiteral("Text22"), QStringLiteral("Text35"), QStringLiteral("Text55"), this,
                   QStringLiteral("Text111"));
    // The panel must be visible before the focus moves on, because Qt skips hidden widgets in the
    // tab order.
    m_caredit1->show();
    return true; // the Tab goes on to the gross box
}

bool MiroxForm::Text10_Valid()
{
    eng::Cursor &ger = area(QStringLiteral("im_ger"));
    // Read afresh on each check, so a carrier added since the last one counts as known.
    ger.requery();
    if (!carrierKnown(ger, box(QStringLiteral("Text10"))->value(), box(QStringLiteral("Text9"))->value()))
        운반회사(station(), this);
    const double kind = box(QStringLiteral("Text7"))->number();
    // Kinds 0 and 1 need a temperature; kind 2, for example, returns true and Tab goes on to the
    // carrier name.
    if (kind == 0 || kind == 1) {
        m_ondoedit1->show();
        panelBox(m_ondoedit1, "Text1")->setFocus(Qt::TabFocusReason);
        return false; // the focus stays where it was put
    }
    return true;
}

// Enter in the time box: the registration.
void MiroxForm::Text23_Enter()
{
    Globals &g = station().g();
    const bool configured = panelConfigured(g.com1_use.get(), g.com2_use.get());
    // A refusal comes back either as a notice, put in a message box, or as a message for the line
    // Text27; both empty means go on. Nothing has been written yet, so the operator finds the row
    // as typed.
    const EnterRefusal refusal = enterRefusal(box(QStringLiteral("Text22"))->value(), box(QStringLiteral("Text9"))->value().trimmed(),
                                              box(QStringLiteral("Text8"))->number(), box(QStringLiteral("Text21"))->number(),
                                              configured, g.bp1_on.get() == 1);
    if (!refusal.notice.isEmpty()) {
        ui::messagebox(refusal.notice);
        return;
    }
    if (!refusal.message.isEmpty()) {
        setMessage(QStringLiteral("Text27"), refusal.message);
        return;
    }
    if (configured && panelProduct(box(QStringLiteral("Text77"))->value())) {
        if (ui::messagebox(QStringLiteral("1번 판넬로 생산지시를 전송 합니다."), ui::MB::YesNo | ui::MB::Question,
                           QStringLiteral("아니오 예"))
            != ui::ID::Yes)
            return;
        BP1신규입력 = true;
    }
    // 송장등록 finds its boxes by the names in this array, so it has to be filled before the call; the
    // order of kEntries is the entry numbering used there.
    Arr &entries = g.송장1.ref();
    for (int i = 0; i < 17; ++i)
        entries[i] = eng::Value(QLatin1String(kEntries[i]));
    setMessage(QStringLiteral("Text27"), kRegistering);
    // "1" is the number of the queue's work area. The two schedule texts are passed but not used
    // inside: the row's site comes from Text24 and its Tag.
    송장등록(QStringLiteral("1"), yejung().value(u"SAHO").toText(), yejung().value(u"HYUN").toText(), this);
    if (box(QStringLiteral("Text27"))->value().trimmed() == kRegistering.trimmed())
        setMessage(QStringLiteral("Text27"), QString());
    // Cleared even if no row was written, so a correction is good for one Enter only and the next
    // Enter registers a new row.
    g.입력수정 = 0.0;
    registrationBack();
}

// After a registration: the grid on its row with that row's proposal
// again; the truck and driver boxes emptied, the carrier kept.
void MiroxForm::registrationBack()
{
    Globals &g = station().g();
    eng::Cursor &y = yejung();
    // Rows count from 1: with 5 schedules, rows 1 to 5 are gone to, while 0 or 6 leaves the cursor
    // where it is.
    const int row = int(g.grid3_rec.get());
    if (row >= 1 && row <= y.recordCount())
        y.go(row);
    Grid3()->setFocus();
    loadProposal(false);
    box(QStringLiteral("Text22"))->setValue(QString());
    box(QStringLiteral("Text35"))->setValue(QString());
}

void MiroxForm::송장등록(const QString &input_sel, const QString &상호, const QString &현장, ui::Form *FORMNAME)
{
    Q_UNUSED(상호)
    Q_UNUSED(현장)
    Globals &g = station().g();
    eng::WorkAreas &areas = station().areas();
    ui::Form *form = FORMNAME ? FORMNAME : this;
    const Arr &names = g.송장1.get();
    // Entries count from 1 and the array from 0: entry(3) reads names.at(2), which is Text8.
    auto entry = [&](int n) { return form->control<ui::TextBox>(names.at(n - 1).toText()); };
    areas.select(input_sel.toInt());
    eng::Cursor &queue = areas.area(input_sel.toInt());
    const bool correcting = g.입력수정.get() == 1;
    // The taken-back row is handed over only during a correction; a null pointer means a new
    // registration.
    const QueueSlot slot = registrationSlot(queue, input_sel, correcting ? &m_takeBack : nullptr);
    if (slot.row == 0) {
        setMessage(QStringLiteral("Text27"), slot.refusal);
        return;
    }
    QueueEntry e;
    e.cno = entry(1)->value();
    e.name = entry(2)->value();
    e.code = entry(3)->number();
    e.bcode = entry(4)->value();
    e.type = entry(5)->value();
    // Production, entry 6, is Text21 and print, entry 7, is Text20, the reverse of their order on
    // the screen. They go to lube and s_lube, and List1_RightClick reads them back the same way.
    e.lube = entry(6)->number();
    e.s_lube = entry(7)->number();
    e.time = entry(8)->value();
    e.hyun = entry(13)->value();
    e.saho = entry(13)->property("Tag").toString();
    e.bincar = entry(14)->number();
    e.hon = entry(15)->number();
    e.u_code = entry(16)->value();
    e.u_name = entry(17)->value();
    writeQueueEntry(queue, slot.row, e, input_sel);
    m_takeBack = {};

    const QString word = box(QStringLiteral("Text77"))->value();
    const bool waste = isWord(word, QStringLiteral("폐기물")) || isWord(word, QStringLiteral("자재"));
    const RegistrationRoad road = registrationRoad(g.com1_use.get(), g.com2_use.get(), g.bp1_on.get());
    if (road != RegistrationRoad::Immediate) {
        g.bp1_sele = 1.0;
        g.bp2_sele = 0.0;
        g.panno = QStringLiteral("1");
    }
    g.ip_pos = double(slot.row);
    switch (road) {
    case RegistrationRoad::Immediate: {
        areas.select(1);
        // Label137_Click takes the row from the cursor's recno and not from slot.row, so the queue
        // must still stand on the row just written.
        const bool issued = Label137_Click();
        g.binsong1 = false;
        if (issued)
            setMessage(QStringLiteral("Text33"), waste ? QStringLiteral("폐기물 송장인쇄") : QStringLiteral("아스콘 송장인쇄"));
        areas.area(1).goTop();
        break;
    }
    case RegistrationRoad::Waits:
        if (e.cno.trimmed().isEmpty() || e.lube == 0 || e.code == 0)
            setMessage(QStringLiteral("Text33"), kNotPrinted);
        areas.area(1).goTop();
        g.binsong1 = false;
        break;
    case RegistrationRoad::AskPrint:
        if (ui::messagebox(QStringLiteral("송장을 인쇄 합니까?"), ui::MB::YesNo | ui::MB::Question, QStringLiteral("아니오 예"))
            == ui::ID::Yes) {
            // The row is already in the queue by now; what is refused is the printing alone, for a
            // kind that is neither a panel product nor waste or material.
            if (!panelProduct(word) && !waste) {
                ui::messagebox(QStringLiteral("잘못된 양식 지정 입니다."), ui::MB::OK | ui::MB::Question, QStringLiteral("확인"));
                return;
            }
            // One print dialog serves every kind: the slip layouts follow
            // the row's kind.
            m_slips.print1(station(), slot.row);
            setMessage(QStringLiteral("Text33"), QStringLiteral("1 호기 송장인쇄"));
        } else {
            setMessage(QStringLiteral("Text33"), kNotPrinted);
        }
        g.binsong1 = false;
        break;
    }
    refresh();
}

// The immediate issue of the row just registered (no panel port in use).
bool MiroxForm::Label137_Click()
{
    Globals &g = station().g();
    eng::WorkAreas &areas = station().areas();
    const double kind = box(QStringLiteral("Text7"))->number();
    const QString question = (kind == 0 || kind == 1 ? QStringLiteral("아스콘") : QStringLiteral("폐기물"))
        + QStringLiteral(" 송장 인쇄 하시겠습니까?");
    bool issued = false;
    if (ui::messagebox(question, ui::MB::YesNo | ui::MB::Question, QStringLiteral(" 인쇄 확인")) == ui::ID::Yes) {
        eng::Cursor &queue = areas.area(1);
        g.ip_pos = double(queue.recno());
        // The net weight replaces the print quantity that registration put in s_lube. Weight and
        // temperature must be in the row before song_prt, which is handed no figures of its own.
        queue.replace(u"s_lube", eng::Value(panelBox(m_caredit1, "Text2")->number()));
        queue.replace(u"temp", eng::Value(panelBox(m_ondoedit1, "Text1")->number()));
        hidePanels();
        const SlipOutcome out = m_slips.song_prt(station());
        issued = bool(out);
        if (issued) {
            box(QStringLiteral("Text8"))->setValue(QStringLiteral("1 호기 송장인쇄"));
            if (g.bp1_on.get() == 0)
                up_data(g, areas, [this] { refresh(); });
            g.binsong1 = false;
            tot_yejung();
        } else if (out.refusal.isEmpty()) {
            setMessage(QStringLiteral("Text33"), kNotPrinted);
        }
        // Not issued: the row stays for the print dialog, and the issue's
        // message stands.
    } else {
        // Without a link in use the registration is undone.
        if (g.com1_use.get() != QLatin1String("1"))
            up_data(g, areas, [this] { refresh(); });
        setMessage(QStringLiteral("Text33"), kNotPrinted);
        refresh();
    }
    Grid3()->setFocus();
    return issued;
}

// The schedule number, quantities and time stay, so after a cancel another truck can be entered
// for the same schedule.
void MiroxForm::Command6_Click()
{
    m_caredit1->hide();
    box(QStringLiteral("Text22"))->setValue(QString());
    box(QStringLiteral("Text55"))->setValue(eng::Value(0.0));
    box(QStringLiteral("Text10"))->setValue(QString());
    box(QStringLiteral("Text9"))->setValue(QString());
    m_ondoedit1->hide();
    Grid3()->setFocus();
}

// The take-back of a queue row into the input row for its correction.
void MiroxForm::List1_RightClick()
{
    Globals &g = station().g();
    // Lines count from 1 and match the queue's record numbers, which is why line goes straight to
    // queue.go below; 0 means no line is chosen.
    const int line = m_list1->listIndex();
    if (line == 0)
        return;
    // Cleared before the checks, so a take-back refused or answered with No leaves the next Enter
    // as a new registration.
    g.입력수정 = 0.0;
    eng::Cursor &queue = area(QStringLiteral("ch_ip1"));
    const QString refusal = takeBackRefusal(queue, line);
    if (!refusal.isEmpty()) {
        setMessage(QStringLiteral("Text27"), refusal);
        return;
    }
    if (ui::messagebox(QString::number(line) + QStringLiteral("번 생산지시를 수정 합니까?"), ui::MB::YesNo | ui::MB::Question,
                       QStringLiteral("아니오 예"))
        != ui::ID::Yes)
        return;
    g.입력수정 = 1.0;
    queue.go(line);
    auto text = [&queue](const char16_t *f) { return queue.value(f).toText(); };
    auto number = [&queue](const char16_t *f) { return eng::Value(queue.value(f).toNumber()); };
    // What the row held is noted before the operator edits the boxes; registrationSlot gets this
    // row, code and truck number when the correction is entered.
    m_takeBack = {line, queue.value(u"code").toNumber(), text(u"cno")};
    box(QStringLiteral("Text8"))->setValue(number(u"code"));
    box(QStringLiteral("Text16"))->setValue(text(u"bcode"));
    box(QStringLiteral("Text19"))->setValue(text(u"type"));
    box(QStringLiteral("Text22"))->setValue(text(u"cno"));
    box(QStringLiteral("Text23"))->setValue(text(u"time"));
    box(QStringLiteral("Text24"))->setValue(text(u"hyun").trimmed());
    box(QStringLiteral("Text24"))->setProperty("Tag", text(u"saho").trimmed());
    // The rest of the row as well: the boxes would otherwise carry
    // whatever the last load left in them.
    box(QStringLiteral("Text20"))->setValue(number(u"s_lube"));
    box(QStringLiteral("Text21"))->setValue(number(u"lube"));
    // Text7 gets hon unchanged, because 송장등록 stored it from that same box; only the word for
    // Text77 has to be derived.
    const ProductKind kind = productKind(queue.value(u"hon").toNumber());
    box(QStringLiteral("Text7"))->setValue(eng::Value(queue.value(u"hon").toNumber()));
    box(QStringLiteral("Text77"))->setValue(kind.word);
    box(QStringLiteral("Text10"))->setValue(text(u"u_code"));
    box(QStringLiteral("Text9"))->setValue(text(u"u_name"));
    box(QStringLiteral("Text35"))->setValue(text(u"name"));
    box(QStringLiteral("Text55"))->setValue(number(u"bincar"));
    // The tare goes to the hidden Text55, from which 송장등록 reads bincar, and to the weight panel,
    // where it can be seen.
    panelBox(m_caredit1, "Text3")->setValue(number(u"bincar"));
}

} // namespace st
