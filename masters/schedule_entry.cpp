/*
 * Drives the entry panel in which a schedule is typed, looked up, saved, changed or deleted on top
 * of the host form. Entering the number box resets the panel to new mode; leaving it with a number
 * the view shows loads that row and switches to change mode. Lookups fill boxes from the customer,
 * site and mix record sets or from a picker, and the save hands the boxes to the new or change
 * routine. The caption holds the mode, while m_loadedId and m_loaded remember what was read, so
 * they must be set and dropped together with it. Selections without a box travel through the
 * station's globals.
 */
#include "masters/schedule_entry.h"

#include "common/lookup.h"
#include "common/main_form.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/select_into.h"
#include "engine/viewcursor.h"
#include "masters/order_dialog.h"
#include "masters/picker_call.h"
#include "masters/schedule.h"
#include "masters/schedule_delete.h"
#include "ui/browse.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

namespace st {

namespace {

const QString kNewCaption = QStringLiteral("예정 입력");
const QString kChangeCaption = QStringLiteral("예정 수정");
const QString kConfirmTitle = QStringLiteral("아니오 예");

// Cuts trailing white space only; leading blanks stay, and a text of nothing but blanks becomes
// empty. Field texts pass through here so that their padding does not end up in the boxes.
QString rtrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// Unset and logical values become an empty text instead of a printed form. Text is taken as it is
// and other types through toDisplay, both cut at the right.
QString textOf(const eng::Value &v)
{
    if (v.isUnset() || v.isLogical())
        return {};
    return rtrim(v.isText() ? v.toText() : v.toDisplay());
}

// Drops the decimals, so a stored 2.0 shows as "2" and fits the one-digit boxes of PRT and HON.
QString digitOf(const eng::Value &v)
{
    return QString::number(qint64(v.toNumber()));
}

// Decides how findTyped searches: "12" is looked up as a code, while a text whose numeric value is
// 0, the empty text included, is not taken for one.
bool isCode(const QString &typed)
{
    return eng::VAL(typed) > 0;
}


// A box's text and the field it edits, as step 7 writes them; the
// selection globals travel the same way.
struct SavedField {
    const char16_t *field;
    const char16_t *box; // nullptr: a global
};
// One table serves both directions: loadFrom takes the snapshot of these fields and typedFields
// builds the values to save. A field missing here is neither remembered nor written. A further row
// with a null box also needs its own case in typedFields, which reads ssno for a null box other
// than GNO. S_GER is saved from TEXT40, although loadFrom shows it in Text34 too.
const SavedField kSaved[] = {
    {u"SCODE", u"TEXT18"},  {u"SAHO", u"TEXT19"},     {u"HCODE", u"TEXT20"},   {u"HYUN", u"TEXT21"},
    {u"GNO", nullptr},      {u"SNO", nullptr},        {u"GOL", u"TEXT22"},     {u"SIMEN", u"TEXT23"},
    {u"BCODE", u"TEXT24"},  {u"BHAP", u"TEXT25"},     {u"YE", u"TEXT26"},      {u"F_TIME", u"TEXT27"},
    {u"SPC_TIME", u"TEXT28"}, {u"PRT", u"TEXT29"},    {u"REMK", u"TEXT32"},    {u"ORDER_NO", u"TEXT39"},
    {u"S_GER", u"TEXT40"},  {u"H_TEL", u"TEXT35"},    {u"S_HYUN", u"TEXT36"},  {u"HONHWA", u"TXTHONHWA"},
    {u"HON", u"TEXT16"},    {u"JAGUP", u"TEXT31"},    {u"DANGA", u"TEXT45"},
};

} // namespace

// Builds the boxes as children of the host's form, wires their events and hooks the host's check
// box and option group. The click handlers keep a pointer to this panel, so it has to live as long
// as those host controls can be clicked.
ScheduleEntryPanel::ScheduleEntryPanel(Station &s, MainForm &host)
    : QFrame(host.form())
    , m_s(s)
    , m_host(host)
{
    setObjectName(QStringLiteral("yej_input1"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    resize(640, 216);

    // The caption is made without addBox because it has its own alignment and no label. Its text
    // is also the mode flag that changeMode reads, so it is disabled for typing.
    m_caption = new ui::TextBox(QStringLiteral("Text1"), this);
    m_caption->setGeometry(6, 4, 86, 24);
    m_caption->setEnabled(false);
    m_caption->setAlignment(Qt::AlignCenter);
    m_boxes.insert(QStringLiteral("TEXT1"), m_caption);

    // Row by row; the tab order follows the creation order.
    auto *t17 = addBox(QStringLiteral("Text17"), {124, 4, 34, 24}, QStringLiteral("No"), 26);
    auto *t18 = addBox(QStringLiteral("Text18"), {214, 4, 64, 24}, QStringLiteral("거래No"), 48);
    auto *t19 = addBox(QStringLiteral("Text19"), {334, 4, 298, 24}, QStringLiteral("거래처"), 48);
    auto *t20 = addBox(QStringLiteral("Text20"), {58, 32, 50, 24}, QStringLiteral("현장No"), 50);
    addBox(QStringLiteral("Text21"), {164, 32, 214, 24}, QStringLiteral("현장명"), 48);
    auto *t24 = addBox(QStringLiteral("Text24"), {58, 60, 50, 24}, QStringLiteral("S.No"), 50);
    auto *t25 = addBox(QStringLiteral("Text25"), {164, 60, 468, 24}, QStringLiteral("규격"), 48);
    auto *t26 = addBox(QStringLiteral("Text26"), {58, 88, 66, 24}, QStringLiteral("예정량"), 50);
    auto *t27 = addBox(QStringLiteral("Text27"), {164, 88, 44, 24}, QStringLiteral("첫차"), 34);
    auto *t28 = addBox(QStringLiteral("Text28"), {246, 88, 36, 24}, QStringLiteral("간격"), 34);
    auto *t29 = addBox(QStringLiteral("Text29"), {306, 88, 22, 24}, QStringLiteral("송"), 18);
    auto *t16 = addBox(QStringLiteral("Text16"), {370, 88, 22, 24}, QStringLiteral("종류"), 34);
    auto *t45 = addBox(QStringLiteral("Text45"), {432, 88, 22, 24}, QStringLiteral("지원"), 34);
    addBox(QStringLiteral("Text39"), {526, 88, 106, 24}, QStringLiteral("주문번호"), 64);
    auto *t32 = addBox(QStringLiteral("Text32"), {58, 116, 320, 24}, QStringLiteral("비고"), 50);
    addBox(QStringLiteral("Text35"), {462, 32, 170, 24}, QStringLiteral("현장 연락처"), 78);
    addBox(QStringLiteral("Text36"), {462, 116, 170, 24}, QStringLiteral("송장용 비고"), 78);
    addBox(QStringLiteral("Text31"), {58, 144, 574, 24}, QStringLiteral("재생"), 50);
    // Hidden boxes that travel with the row.
    for (const char16_t *name : {u"Text22", u"Text23", u"txtHonhwa", u"Text40", u"Text33", u"Text34"})
        addBox(QString::fromUtf16(name), {0, 0, 10, 10})->hide();
    // Display boxes: disabled, their text kept readable.
    for (ui::TextBox *b : {m_caption, t19, t25, t24}) {
        QPalette p = b->palette();
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 128));
        p.setColor(QPalette::Disabled, QPalette::Base, QColor(240, 240, 232));
        b->setPalette(p);
    }
    t19->setEnabled(false);
    t25->setEnabled(false);
    // Two digits are enough for the highest schedule number, 99.
    t17->setMask(QStringLiteral("99"));
    t17->setValue(eng::Value(0.0));
    t18->setImeMode(1);
    t20->setImeMode(1);
    t24->setImeMode(2);
    t45->setImeMode(2);
    t45->setToolTip(QStringLiteral("타공장지원시 'Y' 입력"));
    t26->setMask(QStringLiteral("9999.99"));
    t27->setMask(QStringLiteral("9999"));
    t28->setMask(QStringLiteral("999"));
    t29->setMask(QStringLiteral("9"));
    t29->setToolTip(QStringLiteral("0:자사 1:타사"));
    t16->setMask(QStringLiteral("9"));
    t16->setToolTip(QStringLiteral("0:아스콘(KS) 1:아스콘(재생) 2:폐기물 3:자재"));
    t32->setMaxLength(50);
    // The remark box holds its field's 50 blanks until something is typed:
    // typing starts at its beginning.
    t32->gotFocus = [t32] {
        if (t32->value().trimmed().isEmpty())
            t32->setValue(QString());
    };
    for (ui::TextBox *b : {t18, t20, t24, t26})
        b->gotFocus = [b] { b->selectAll(); }; // selected on entry
    for (ui::TextBox *b : {t29, t16})
        b->gotFocus = [b] {
            // An empty digit box becomes "0" on entry, so leaving it untouched gives the first
            // kind or the first PRT choice rather than a blank.
            if (b->value().trimmed().isEmpty())
                b->setValue(QStringLiteral("0"));
        };

    // The reset has to come before selectAll. clearBoxes leaves the number alone, so the proposed
    // number is still there to be selected and typed over.
    t17->gotFocus = [this, t17] {
        Text17_GotFocus();
        t17->selectAll();
    };
    // Returns true in both cases: a number the view does not show is no error but means a new
    // schedule.
    t17->valid = [this] {
        Text17_Valid();
        return true;
    };
    // The last argument says whether leaving an empty box still starts the lookup. Customer and
    // site may be passed over empty, unless Enter is pressed; the mix box looks up on any leaving.
    wireLookup(t18, &ScheduleEntryPanel::customerLookup, false);
    wireLookup(t20, &ScheduleEntryPanel::siteLookup, false);
    wireLookup(t24, &ScheduleEntryPanel::mixLookup, true);
    t26->valid = [this] {
        Text26_Valid();
        return true;
    };

    // text43: the placing-location name of an order, which the order picker
    // copies in (hidden; 300 blanks until the number box is entered).
    auto *t43 = new ui::TextBox(QStringLiteral("text43"), this);
    t43->hide();
    t43->setValue(QString(300, QLatin1Char(' ')));
    m_boxes.insert(QStringLiteral("TEXT43"), t43);

    auto *save = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("등록"), this);
    save->setGeometry(6, 176, 90, 34);
    save->click = [this] { Command2_Click(); };
    auto *inner = new QFrame(this);
    inner->setObjectName(QStringLiteral("Container1"));
    inner->setGeometry(102, 172, 532, 42);
    auto *del = new ui::CommandButton(QStringLiteral("Command3"), QStringLiteral("예정삭제"), inner);
    del->setGeometry(4, 4, 90, 34);
    del->click = [this] { Command3_Click(); };
    auto *cancel = new ui::CommandButton(QStringLiteral("Command4"), QStringLiteral("취소"), inner);
    cancel->setGeometry(98, 4, 90, 34);
    cancel->click = [this] { Command4_Click(); };
    auto *hint = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("취소: 예정작업을 다시눌러 주세요.(체크없어짐)"), inner);
    hint->setGeometry(192, 4, 336, 34);
    hint->setEnabled(false);

    // The panel starts hidden and in new mode, with no row remembered. Check4_Click shows it.
    setMode(false);
    hide();

    // Both host controls are optional. Without the check box the panel gets no click to start
    // entry; without the option group optValue answers 3.
    if (ui::CheckBox *c = host.Check4())
        c->click = [this] { Check4_Click(); };
    if (ui::OptionGroup *o = host.OPT())
        o->click = [this] { OPT_Click(); };
}

// Puts the label to the left of the box with a gap of 2: Text18 at x 214 with a caption width of
// 48 gets its label from 164 to 212. The box is registered under its upper-case name, which is how
// box finds it again.
ui::TextBox *ScheduleEntryPanel::addBox(const QString &name, const QRect &at, const QString &caption, int captionWidth)
{
    auto *b = new ui::TextBox(name, this);
    b->setGeometry(at);
    if (!caption.isEmpty()) {
        auto *l = new ui::Label(QStringLiteral("lbl") + name, caption, this);
        l->setGeometry(at.x() - captionWidth - 2, at.y(), captionWidth, at.height());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_boxes.insert(name.toUpper(), b);
    return b;
}

void ScheduleEntryPanel::wireLookup(ui::TextBox *b, void (ScheduleEntryPanel::*lookup)(int), bool alwaysOnLeave)
{
    // F2 opens the picker (or the order dialog) at once, F5 looks up; Enter
    // looks up on its way to the next box, as does leaving a filled box (the
    // mix box: any leaving).
    b->keyPress = [this, lookup](const ui::EngineKey &k) {
        // Returning true consumes the key. The lookup receives the key code because F2 goes
        // straight to the picker, while F5 tries the typed text first.
        if (k.is(ui::Key::F2) || k.is(ui::Key::F5)) {
            (this->*lookup)(k.code);
            return true;
        }
        // Enter is only noted and passed on; the lookup itself runs in valid when the focus
        // leaves, so it is not run twice.
        if (k.is(ui::Key::Enter))
            m_enter = true;
        return false;
    };
    b->valid = [this, b, lookup, alwaysOnLeave] {
        // Reading the flag also clears it, so one Enter forces one lookup and a later leaving by
        // mouse or Tab is judged by the box's content alone.
        const bool enter = std::exchange(m_enter, false);
        // A lookup started by F2 or a double click can leave this flag set, since neither handler
        // reads it. Clearing it first keeps that old value from holding the focus here.
        m_focusPlaced = false;
        if (enter || alwaysOnLeave || !b->value().trimmed().isEmpty())
            (this->*lookup)(ui::Key::Enter);
        // A lookup that put the focus where it goes next keeps it there.
        return !std::exchange(m_focusPlaced, false);
    };
    b->dblClick = [this, lookup] { (this->*lookup)(ui::Key::F2); };
}

// Upper or lower case does not matter in the name. An unknown name gives nullptr, which callers
// with fixed names do not test, so renaming a box means changing its name wherever it is looked
// up.
ui::TextBox *ScheduleEntryPanel::box(const QString &name) const
{
    return m_boxes.value(name.toUpper(), nullptr);
}

// Takes one picked value into the box of that name. False tells the caller that the panel has no
// such box; text loses its padding, and other values keep their type.
bool ScheduleEntryPanel::receivePick(const QString &name, const eng::Value &value)
{
    ui::TextBox *b = box(name);
    if (!b)
        return false;
    if (value.isText())
        b->setValue(rtrim(value.toText()));
    else
        b->setValue(value);
    return true;
}

// The save, the delete and the number proposal need the view's server side, which a plain cursor
// lacks. An area of another kind under this alias therefore throws instead of going on.
eng::ViewCursor &ScheduleEntryPanel::yejung() const
{
    auto *v = dynamic_cast<eng::ViewCursor *>(&area(QStringLiteral("chul_yejung")));
    if (!v)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("chul_yejung 은(는) 예정 뷰가 아닙니다"),
                               QStringLiteral("chul_yejung"));
    return *v;
}

eng::Cursor &ScheduleEntryPanel::area(const QString &alias) const
{
    return m_s.areas().area(alias);
}

// 1 is order mode and 3 the mode without an order. A host without the option group counts as 3, so
// the site lookup still works there.
int ScheduleEntryPanel::optValue() const
{
    ui::OptionGroup *o = m_host.OPT();
    return o ? o->value() : 3;
}

// Has to run before a picker or the order dialog opens: it sets the globals head, form_chk and
// isediting, with the host's form as the calling form.
void ScheduleEntryPanel::handOver(double head)
{
    Globals &g = m_s.g();
    g.head = head;
    g.form_chk = ui::FormRef<ui::Form>(m_host.form());
    g.isediting = false;
}

// The mode is read from the caption's text, so whatever else writes to that box changes what the
// save does.
bool ScheduleEntryPanel::changeMode() const
{
    return m_caption->value() == kChangeCaption;
}

// Going back to new mode forgets the loaded row, so that a later save cannot be aimed at it. Going
// to change mode sets only the caption; loadFrom fills in the id and the snapshot right after.
void ScheduleEntryPanel::setMode(bool change)
{
    m_caption->setValue(change ? kChangeCaption : kNewCaption);
    if (!change) {
        m_loadedId = 0;
        m_loaded.clear();
    }
}

// ------------------------------------------------------------ the host's side

void ScheduleEntryPanel::Check4_Click()
{
    Globals &g = m_s.g();
    const bool shipping = shippingStation(m_s);
    ui::CheckBox *check = m_host.Check4();
    ui::Grid *grid = m_host.Grid3();
    eng::Cursor &y = area(QStringLiteral("chul_yejung"));
    // A shipping station may enter schedules only when yyejung holds "Y"; an unset value refuses
    // as well. The return comes before any change to the panel, the grid or the globals.
    if (shipping && !(g.yyejung.isSet() && g.yyejung.get().trimmed() == QLatin1String("Y"))) {
        ui::messagebox(QStringLiteral("예정 입력은 영업부에서......"), ui::MB::OK | ui::MB::Question, QStringLiteral("예정 입력 확인"));
        return;
    }
    if (check && check->value() == 1) {
        m_host.scheduleEntryStarting();
        // The key is taken before the re-query, because record numbers can shift. If the grid
        // stands on record 4 and another station has added a lower number, the same schedule comes
        // back as record 5, and recpos becomes 5.
        const ScheduleKey current = currentScheduleKey(y);
        if (shipping) {
            g.work = 0.0;
            // At EOF there is no current record number, so the last stored recpos is the fallback
            // position.
            g.recpos = double(requeryKeepingSchedule(y, current, y.eof() ? int(g.recpos.get()) : y.recno()));
        } else {
            // Entry shows the grid's code columns: it is laid out again,
            // the current schedule kept.
            g.work = 1.0;
            m_host.그리드_ini();
            m_host.txtWorkDate()->setValue(g.yydate.get() + QStringLiteral(" 예정작업중"));
            // Column 8 can be edited only during entry; the other branch locks it again. The count
            // is tested because the layout may have fewer columns.
            if (grid && grid->columnCount() >= 8)
                grid->setColumnReadOnly(8, false);
        }
        if (grid) {
            grid->setActiveColumn(3);
            grid->setFocus();
        }
        show();
        raise();
        // The proposal goes in before the focus, since entering the number box selects what it
        // holds.
        proposeNumber();
        box(QStringLiteral("Text17"))->setFocus();
    } else {
        m_host.scheduleEntryEnded();
        // work runs in opposite directions: a shipping station has 0 during entry and 1
        // afterwards, other stations 1 during entry and 0 afterwards.
        g.work = shipping ? 1.0 : 0.0;
        if (!shipping)
            m_host.txtWorkDate()->setValue(g.yydate.get() + QStringLiteral(" 자료보기"));
        m_host.그리드_ini();
        if (grid && grid->columnCount() >= 8)
            grid->setColumnReadOnly(8, true);
        if (!shipping)
            m_host.setMessage(QStringLiteral("Text5"), QStringLiteral("예정 작업이 끝났습니다."));
        hide();
    }
    // Both branches end with the schedule view as the selected area, whatever the calls before
    // left selected.
    m_s.areas().select(QStringLiteral("chul_yejung"));
    if (grid)
        grid->refresh();
}

void ScheduleEntryPanel::OPT_Click()
{
    // The mix comes with the order in order mode. The description box only
    // shows (it stays disabled either way).
    const int v = optValue();
    // Value 2 leaves the mix box as the last choice left it.
    if (v == 1 || v == 3)
        box(QStringLiteral("Text24"))->setEnabled(v == 3);
}

// With 7 as the day's highest number the box shows 8. Nothing is reserved by that: another station
// may be shown 8 as well, and the save writes back the number the schedule really got.
void ScheduleEntryPanel::proposeNumber()
{
    const int code = proposedScheduleCode(yejung().connection(), m_s.g().yydate.get());
    box(QStringLiteral("Text17"))->setValue(eng::Value(double(code)));
}

// Check4_Click is called directly after the tick is removed, so it finds 0 and takes its ending
// branch, which restores work, the grid and the host's messages. Without a check box the panel is
// only hidden.
void ScheduleEntryPanel::endEntry()
{
    hide();
    if (ui::CheckBox *c = m_host.Check4()) {
        c->setValue(0);
        Check4_Click();
    }
}

// ------------------------------------------------------------------ steps

void ScheduleEntryPanel::clearBoxes()
{
    // The number must survive, as it is either the proposal or the number just saved. The caption
    // must survive because emptying it would destroy the mode flag.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (it.key() != QLatin1String("TEXT17") && it.value() != m_caption)
            it.value()->setValue(QString());
    // These defaults come after the general clearing, which would otherwise wipe them: quantity 0,
    // PRT and HON "0", and a blank-filled remark.
    box(QStringLiteral("Text26"))->setValue(eng::Value(0.0));
    box(QStringLiteral("Text29"))->setValue(QStringLiteral("0"));
    box(QStringLiteral("Text16"))->setValue(QStringLiteral("0"));
    box(QStringLiteral("Text32"))->setValue(QString(50, QLatin1Char(' ')));
    // With an empty tag the next customer is not taken for a change of customer, so an order
    // number is not cleared because of the previous entry.
    m_customerTag.clear();
}

void ScheduleEntryPanel::Text17_GotFocus()
{
    Globals &g = m_s.g();
    // Entering the number box drops a loaded schedule together with its unsaved edits. To change
    // it, the operator has to leave the box again with its number, which reads the row anew.
    setMode(false);
    clearBoxes();
    g.ggno = eng::Value(QStringLiteral(" "));
    g.ssno = eng::Value(QStringLiteral(" "));
    for (Global<Any> *share : {&g.ffly, &g.sslag, &g.ssc, &g.ssilc})
        *share = eng::Value(0.0);
    g.ii_scode = QStringLiteral(" ");
    g.ii_date = eng::Clock::instance().today();
    g.ii_seq = 0.0;
    g.ttasul_cd = QString(10, QLatin1Char(' '));
    g.ttasul_nm = QString(10, QLatin1Char(' '));
}

void ScheduleEntryPanel::Text17_Valid()
{
    eng::Cursor &y = area(QStringLiteral("chul_yejung"));
    const int codeField = y.requireField(u"CODE");
    int highest = 0;
    // Looks at the rows the view shows, not at the server, so the result can be lower than the
    // number proposeNumber offers. It is stored in ccode even when no row is loaded.
    for (int r : y.visibleRows())
        highest = std::max(highest, int(y.valueAt(r, codeField).toNumber()));
    m_s.g().ccode = double(highest);
    // With 1, 2 and 5 in the view, typing 5 loads that schedule, while 3 (a gap) and 6 (above the
    // highest) stay in new mode. locate leaves the cursor on the row that loadFrom reads.
    const int typed = int(box(QStringLiteral("Text17"))->number());
    if (typed > highest || !y.locate([&](const eng::Record &r) { return int(r.value(codeField).toNumber()) == typed; }))
        return; // new mode: the save numbers the schedule itself
    loadFrom(y);
}

void ScheduleEntryPanel::loadFrom(const eng::Cursor &y)
{
    Globals &g = m_s.g();
    auto put = [&](const char16_t *name, const QString &text) { box(QString::fromUtf16(name))->setValue(text); };
    auto text = [&](const char16_t *field) { return textOf(y.value(QStringView(field))); };
    put(u"Text18", text(u"SCODE"));
    // Remembering the loaded customer lets customerLookup keep the order number when the same
    // customer is confirmed and clear it when another one is chosen.
    m_customerTag = text(u"SCODE").trimmed();
    put(u"Text19", text(u"SAHO"));
    put(u"Text20", text(u"HCODE"));
    put(u"Text21", text(u"HYUN"));
    put(u"Text22", text(u"GOL"));
    put(u"Text23", text(u"SIMEN"));
    put(u"Text24", text(u"BCODE"));
    put(u"Text25", text(u"BHAP"));
    box(QStringLiteral("Text26"))->setValue(eng::Value(y.value(u"YE").toNumber()));
    put(u"Text27", text(u"F_TIME"));
    put(u"Text28", text(u"SPC_TIME"));
    put(u"Text29", digitOf(y.value(u"PRT")));
    const QString remk = text(u"REMK");
    // An empty remark gets its 50 blanks back, the same state clearBoxes leaves.
    put(u"Text32", remk.isEmpty() ? QString(50, QLatin1Char(' ')) : remk);
    put(u"Text33", text(u"S_TEL"));
    put(u"Text34", text(u"S_GER"));
    put(u"Text35", text(u"H_TEL"));
    put(u"Text36", text(u"S_HYUN"));
    put(u"txtHonhwa", text(u"HONHWA"));
    put(u"Text16", digitOf(y.value(u"HON")));
    put(u"Text39", text(u"ORDER_NO"));
    put(u"Text40", text(u"S_GER").trimmed());
    put(u"Text45", text(u"DANGA"));
    put(u"Text31", text(u"JAGUP"));
    // These four values have no box. GNO and SNO go back into the row through typedFields, so they
    // must be replaced at each load, or the previous schedule's values would be saved here.
    g.ggno = y.value(u"GNO");
    g.ssno = y.value(u"SNO");
    g.ffly = y.value(u"FLY");
    g.sslag = y.value(u"SLAG");
    setMode(true);
    // The server id identifies the row for the later save, whatever record number it has by then.
    // It stays 0 when the cursor is not a server view.
    const auto *view = dynamic_cast<const eng::ViewCursor *>(&y);
    m_loadedId = view ? view->currentId() : 0;
    // The snapshot holds the field values as read, not the trimmed box texts. saveScheduleChange
    // gets it beside the typed values, so a box edited later must not alter it.
    m_loaded.clear();
    for (const SavedField &f : kSaved)
        m_loaded << qMakePair(QString::fromUtf16(f.field), y.value(QStringView(f.field)));
    // The option follows the row: a schedule with an order number opens in order mode (1), one
    // without in mode 3.
    if (ui::OptionGroup *o = m_host.OPT())
        o->setValue(text(u"ORDER_NO").trimmed().isEmpty() ? 3 : 1);
}

// Returns the pairs in the order of kSaved, the same fields as the snapshot. YE, PRT and HON are
// turned into numbers; the remaining boxes are passed on as they stand.
ScheduleFields ScheduleEntryPanel::typedFields() const
{
    const Globals &g = m_s.g();
    ScheduleFields out;
    for (const SavedField &f : kSaved) {
        const QString field = QString::fromUtf16(f.field);
        eng::Value v;
        if (!f.box)
            v = eng::Value(textOf((field == QLatin1String("GNO") ? g.ggno : g.ssno).get()));
        else if (field == QLatin1String("YE"))
            v = eng::Value(box(QStringLiteral("Text26"))->number());
        else if (field == QLatin1String("PRT") || field == QLatin1String("HON"))
            v = eng::Value(eng::VAL(box(QString::fromUtf16(f.box))->value()));
        else
            v = eng::Value(box(QString::fromUtf16(f.box))->value());
        out << qMakePair(field, v);
    }
    return out;
}

// Accepts the customer view or a search list alike, as long as it has both columns and stands on
// the wanted row.
void ScheduleEntryPanel::takeCustomer(const eng::Cursor &from)
{
    box(QStringLiteral("Text18"))->setValue(textOf(from.value(u"D11_CODE")));
    box(QStringLiteral("Text19"))->setValue(textOf(from.value(u"D11_CNAME")));
}

// The result tells the caller where the hit is: the view itself, now on the matching row, a
// separate list of matches, or nullptr when nothing fits and the picker has to open.
const eng::Cursor *ScheduleEntryPanel::findTyped(eng::Cursor &view, const TypedLookup &l, const QString &typed)
{
    const int code = view.requireField(l.codeField);
    const int name = view.requireField(l.nameField);
    // A typed "12" stops at the first code in view order that begins with 12, which may be "1203"
    // and need not be an exact match.
    if (isCode(typed)) // the first whose code begins with it
        return view.locate([&](const eng::Record &r) { return r.value(code).toText().startsWith(typed); }) ? &view : nullptr;
    if (typed.isEmpty())
        return nullptr;
    // A fragment of the name, compared in code: the rows holding it in a
    // list beside the box, the one the list is closed on taken.
    QStringList fields;
    // The list holds only the columns it displays, so a column the caller reads from the result
    // must be among them. That is why the mix lookup lists TYPE.
    for (const ui::BrowseColumn &c : l.columns)
        fields << c.field;
    eng::MemCursor &found = eng::selectInto(m_s.areas(), l.listName, view, fields, [&](const eng::Record &r) {
        return nameContains(r.value(name).toText(), typed);
    });
    if (found.count() == 0)
        return nullptr;
    // The box position is converted to the form's coordinates first, so that the list opens beside
    // the box being typed in.
    QWidget *form = m_host.form();
    ui::BrowseWindow list(found, l.title, l.columns,
                          serchCells(ui::controlCell(form->size(), box(l.box)->mapTo(form, QPoint()))));
    list.browse();
    return &found;
}

void ScheduleEntryPanel::customerLookup(int key)
{
    eng::Cursor &ger = area(QStringLiteral("im_ger"));
    const eng::Cursor *found = nullptr;
    // F2 skips the search, leaving found null, which leads to the picker below.
    if (key != ui::Key::F2) {
        const QString look = box(QStringLiteral("Text18"))->value().trimmed();
        m_s.g().look_code = look;
        static const TypedLookup customers{
            QStringLiteral("D11_CODE"), QStringLiteral("D11_CNAME"), QStringLiteral("ger_Search"),
            QStringLiteral("> 거 래 회 사  <"),
            {{QStringLiteral("D11_CODE"), 10, QStringLiteral(" 거래처코드  "), {}, {}},
             {QStringLiteral("D11_CNAME"), 30, QStringLiteral(" 거래처명 "), {}, {}}},
            QStringLiteral("Text18")};
        found = findTyped(ger, customers, look);
    }
    if (found) {
        takeCustomer(*found);
        // Comparing addresses shows whether the hit came from the separate list. In that case the
        // customer view still stands elsewhere and is moved to the chosen code.
        if (found != &ger) { // the list's row: the customer view follows it
            const QString chosen = found->value(u"D11_CODE").toText();
            const int code = ger.requireField(u"D11_CODE");
            ger.locate([&](const eng::Record &r) { return r.value(code).toText() == chosen; });
        }
    } else {
        // The picker's choice is read from the customer view's current row, so takeCustomer has to
        // run after callPicker returns.
        handOver();
        callPicker(m_s, QStringLiteral("ger"));
        takeCustomer(ger);
    }
    // In order mode another customer's order number does not stay.
    const QString now = box(QStringLiteral("Text18"))->value().trimmed();
    // If the tag is "1001" and the box now holds "1002", the order number is cleared. An empty tag
    // means no earlier customer, and the number stays.
    if (optValue() < 3 && !m_customerTag.isEmpty() && now != m_customerTag)
        box(QStringLiteral("Text39"))->setValue(QString());
    m_customerTag = now;
}

void ScheduleEntryPanel::openOrders()
{
    Globals &g = m_s.g();
    const QString customer = box(QStringLiteral("Text18"))->value().trimmed();
    if (!customer.isEmpty()) {
        // The orders listed are those of the customer in the box, whichever
        // customer the customer view stood on.
        eng::Cursor &ger = area(QStringLiteral("im_ger"));
        const int code = ger.requireField(u"D11_CODE");
        // Compares the whole trimmed code, not its beginning, so "100" does not stop at "1001".
        // With an empty customer box neither the view nor look_code is touched.
        ger.locate([&](const eng::Record &r) { return r.value(code).toText().trimmed() == customer; });
        g.look_code = customer;
    }
    handOver();
    openOrderDialog(m_s, orderKindFor(customer));
}

void ScheduleEntryPanel::siteLookup(int key)
{
    const int mode = optValue();
    eng::Cursor &hyun = area(QStringLiteral("im_hyun"));
    const int siteCode = hyun.requireField(u"D16_CODE");
    // In order mode the order dialog supplies the data, whatever key was pressed. The telephone
    // number is then fetched from the site record set and the mix description from the mix code.
    if (mode == 1) {
        openOrders();
        const QString site = box(QStringLiteral("Text20"))->value().trimmed();
        // The test for an empty site comes first because every code begins with an empty text, and
        // the first site's telephone number would be taken.
        const bool found =
            !site.isEmpty() && hyun.locate([&](const eng::Record &r) { return r.value(siteCode).toText().startsWith(site); });
        box(QStringLiteral("Text35"))->setValue(found ? textOf(hyun.value(u"D16_TELE")) : QString());
        mixLookup(ui::Key::Enter);
        // The focus is placed last, after the dialogs of the steps before. The flag makes valid
        // return false, so leaving the site box does not move the focus on from there.
        box(QStringLiteral("Text21"))->setFocus();
        m_focusPlaced = true;
        return;
    }
    if (mode != 3)
        return;
    // Shipping-only: the site picker writes nothing (HEAD 1); the panel
    // fills its boxes from the picked site itself.
    const QString customer = box(QStringLiteral("Text18"))->value().trimmed();
    const QString typed = box(QStringLiteral("Text20"))->value().trimmed();
    auto picker = [&] {
        handOver(1);
        callPicker(m_s, QStringLiteral("hyun"), customer);
    };
    if (key == ui::Key::F2 || typed.isEmpty()) {
        picker();
    } else {
        // A typed site counts only if it belongs to the customer in the box; with no customer
        // typed, sites of all customers match.
        const int siteCustomer = hyun.requireField(u"D11_CODE");
        auto matches = [&](const eng::Record &r) {
            return r.value(siteCode).toText().startsWith(typed)
                && (customer.isEmpty() || r.value(siteCustomer).toText().trimmed() == customer);
        };
        const eng::MemCursor &found = eng::selectInto(m_s.areas(), QStringLiteral("Hyun_Search"), hyun,
                                                      {QStringLiteral("D16_CODE"), QStringLiteral("D11_CODE")}, matches);
        // The list serves only to count. One hit moves the site view by the same condition; none
        // or several go to the picker, so typing "12" with sites 12 and 120 asks the operator.
        if (found.count() == 1)
            hyun.locate(matches);
        else
            picker();
    }
    // The customer follows the site, even over one typed before. If the site has no customer code
    // or the customer is not found, the customer boxes stay as they are.
    eng::Cursor &ger = area(QStringLiteral("im_ger"));
    const QString siteOf = hyun.eof() ? QString() : hyun.value(u"D11_CODE").toText().trimmed();
    const int code = ger.requireField(u"D11_CODE");
    if (!siteOf.isEmpty() && ger.locate([&](const eng::Record &r) { return r.value(code).toText().trimmed() == siteOf; }))
        takeCustomer(ger);
    box(QStringLiteral("Text20"))->setValue(textOf(hyun.value(u"D16_CODE")));
    box(QStringLiteral("Text21"))->setValue(textOf(hyun.value(u"D16_CNAME")));
    box(QStringLiteral("Text35"))->setValue(textOf(hyun.value(u"D16_TELE")));
    // In this mode the site was chosen without an order, so an order number left in the box would
    // not belong to it.
    mainFormOf(m_s.g().mirox.get().get()).setMessage(QStringLiteral("Text27"), QStringLiteral("주문번호 지움"));
    box(QStringLiteral("Text39"))->setValue(QString());
}

void ScheduleEntryPanel::mixLookup(int key)
{
    eng::Cursor &mix = area(QStringLiteral("im_baehap"));
    const eng::Cursor *found = nullptr;
    if (key != ui::Key::F2) {
        static const TypedLookup mixes{
            QStringLiteral("D14_CODE"), QStringLiteral("D14_NAME"), QStringLiteral("bhap_Search"), QStringLiteral("> 규격자료  <"),
            {{QStringLiteral("D14_CODE"), 10, QStringLiteral(" 규격코드  "), {}, {}},
             {QStringLiteral("D14_NAME"), 30, QStringLiteral(" 규격명 "), {}, {}},
             {QStringLiteral("TYPE"), 60, QStringLiteral(" 규격명-- "), {}, {}}},
            QStringLiteral("Text24")};
        // Enter and F5 search by code or by D14_NAME; an empty box finds nothing and so opens the
        // picker.
        found = findTyped(mix, mixes, box(QStringLiteral("Text24"))->value().trimmed());
    }
    if (!found) {
        handOver();
        callPicker(m_s, QStringLiteral("bhap"));
        found = &mix; // the mix picker leaves its record set on the pick
    }
    // The description comes from TYPE, although the search by name compares D14_NAME.
    box(QStringLiteral("Text24"))->setValue(textOf(found->value(u"D14_CODE")));
    box(QStringLiteral("Text25"))->setValue(textOf(found->value(u"TYPE")));
}

// The limit applies only in order mode and to customers whose code begins with 2; other quantities
// pass without a question.
void ScheduleEntryPanel::Text26_Valid()
{
    if (!orderMode() || !box(QStringLiteral("Text18"))->value().trimmed().startsWith(QLatin1Char('2')))
        return;
    const std::optional<double> allowed = publicOrderAllowance(
        area(QStringLiteral("k18a")), yejung().connection(), box(QStringLiteral("Text39"))->value(), m_s.g().yydate.get());
    ui::TextBox *qty = box(QStringLiteral("Text26"));
    // No allowance means no limit, and a quantity equal to the allowance is accepted.
    if (!allowed || qty->number() <= *allowed)
        return;
    // With 120 allowed and 150 typed, No puts 120 in the box and Yes keeps 150.
    if (ui::messagebox(publicOrderQuestion(*allowed), ui::MB::YesNo | ui::MB::Question, QStringLiteral("관수")) == ui::ID::No)
        qty->setValue(eng::Value(*allowed));
}

void ScheduleEntryPanel::Command2_Click()
{
    Globals &g = m_s.g();
    // The checks run before the confirmation, so the operator is not asked about an entry that
    // would be refused. The boxes stay filled for correction.
    const QString refusal = scheduleSaveRefusal(orderMode(), box(QStringLiteral("Text39"))->value(),
                                                box(QStringLiteral("Text16"))->value(), box(QStringLiteral("Text29"))->value());
    if (refusal == kOrderNumberMissing) {
        ui::messagebox(refusal);
        return;
    }
    if (!refusal.isEmpty()) {
        ui::messagebox(refusal, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
        return;
    }
    const bool change = changeMode();
    if (ui::messagebox(change ? QStringLiteral("수정 등록 합니까?") : QStringLiteral("예정 등록 합니까?"),
                       ui::MB::YesNo | ui::MB::Question, kConfirmTitle)
        != ui::ID::Yes)
        return;

    eng::ViewCursor &y = yejung();
    ui::TextBox *number = box(QStringLiteral("Text17"));
    int saved = 0;
    if (change) {
        // The row is addressed by the loaded id, and the snapshot goes along so that changes made
        // elsewhere since the load can be told from the operator's own edits.
        const ScheduleChange c = saveScheduleChange(y, g, m_loadedId, m_loaded, typedFields());
        if (c.result == ScheduleChange::Result::Gone) {
            m_host.Grid3()->refresh();
            ui::messagebox(QStringLiteral("예정 %1 번은 더 이상 없습니다 (다른 곳에서 지웠습니다).\r수정한 내용은 저장하지 않았습니다.")
                               .arg(int(number->number())),
                           ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
            return;
        }
        // Suppose YE was loaded as 100, another station wrote 120 and the box says 150: the first
        // save stops, the snapshot becomes 120, and pressing save again writes 150. Throwing here
        // skips the clearing below, so boxes, id and change mode remain for that second try.
        if (c.result == ScheduleChange::Result::Conflict) {
            // What the other station wrote is what this one now knows: a
            // second save writes the boxes over it.
            for (const auto &[f, v] : c.now)
                for (auto &loaded : m_loaded)
                    if (loaded.first == f)
                        loaded.second = v;
            m_host.Grid3()->refresh();
            throw eng::EngineError(eng::ErrUpdateConflict,
                                   QStringLiteral("다른 곳에서 먼저 바꾼 예정입니다 (예정 %1: %2). 아무것도 저장하지 않았습니다."
                                                  " 입력한 값으로 바꾸려면 다시 등록하십시오.")
                                       .arg(int(number->number()))
                                       .arg(c.conflicts.join(QStringLiteral(", "))),
                                   QStringLiteral("UPDATE yejung [id %1]").arg(m_loadedId));
        }
        saved = int(number->number());
    } else {
        const NewSchedule n = saveNewSchedule(y, g, typedFields());
        // A refused schedule has no number; returning here keeps the typed values and new mode.
        if (!n) {
            ui::messagebox(n.refusal, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
            return;
        }
        saved = n.code;
        // The number given at the save can differ from the proposed one, so the box is corrected
        // before anything else uses it.
        number->setValue(eng::Value(double(saved)));
    }

    // 8: the boxes cleared for the next one, the number kept.
    clearBoxes();
    // May run only after the change was saved, because it drops the id and the snapshot the save
    // needs.
    setMode(false);
    g.ffly = eng::Value(0.0);
    g.sslag = eng::Value(0.0);
    g.ssno = eng::Value(QStringLiteral(" "));
    g.ii_scode = QStringLiteral(" ");
    g.ii_date = QDate();
    g.ii_seq = 0.0;
    g.ttasul_cd = QString(10, QLatin1Char(' '));
    g.ttasul_nm = QString(10, QLatin1Char(' '));
    // 9: the saved schedule current.
    y.requery();
    // The row is found again by its number, as the re-query can move it. ccode, recpos and
    // grid3_rec are then set from where the cursor stands.
    y.locate([&](const eng::Record &r) { return int(r.value(u"CODE").toNumber()) == saved; });
    g.ccode = double(saved);
    g.recpos = double(y.recno());
    g.grid3_rec = double(y.recno());
    // 10
    if (!shippingStation(m_s))
        m_host.setMessage(QStringLiteral("Text5"), QStringLiteral("예정등록작업 완료"));
    m_host.tot_yejung();
    m_s.areas().select(QStringLiteral("chul_yejung"));
    m_host.Grid3()->refresh();
    // 11
    if (ui::messagebox(QStringLiteral("예정 작업을 계속합니까?"), ui::MB::YesNo | ui::MB::Question, kConfirmTitle) == ui::ID::Yes) {
        // The next number goes in first, since the reset keeps it. Text17_GotFocus is called
        // directly too, so the reset happens even if the box already had the focus.
        proposeNumber();
        number->setFocus();
        Text17_GotFocus();
    } else {
        endEntry();
    }
}

void ScheduleEntryPanel::Command3_Click()
{
    Globals &g = m_s.g();
    eng::ViewCursor &y = yejung();
    const int code = int(box(QStringLiteral("Text17"))->number());
    // The delete goes by the number in the box, not by the loaded row or the grid's position, so
    // the view is read anew before that number is searched.
    y.requery();
    const bool found = y.locate([&](const eng::Record &r) { return int(r.value(u"CODE").toNumber()) == code; });
    g.recpos = double(y.recno());
    // A number that is not in the view ends the delete without a message; recpos has been updated
    // already.
    if (!found)
        return;
    // After a refusal or a No the boxes and the mode stay as they were.
    if (askDeleteSchedule(y, m_host.Grid3()) != ScheduleDeleteOutcome::Deleted)
        return;
    y.requery();
    m_host.tot_yejung();
    m_s.areas().select(QStringLiteral("chul_yejung"));
    // The deleted row can no longer be current, so the grid restarts at the first schedule and
    // recpos follows.
    y.goTop();
    g.recpos = double(y.recno());
    m_host.Grid3()->refresh();
    box(QStringLiteral("Text17"))->setFocus();
    // Clears the deleted schedule's data and leaves change mode. The number box still shows the
    // deleted number, as no new one is proposed here.
    Text17_GotFocus();
}

void ScheduleEntryPanel::Command4_Click()
{
    // Nothing has to be undone: typed values reach the schedule view only through Command2_Click,
    // and the boxes are cleared when the number box is next entered.
    endEntry();
}

} // namespace st
