/*
 * Edits one slip in a modal dialog and prints it, with record 1 of the work area song3_prt as the
 * shared state. The boxes are laid out from tables and bound to fields of that record; the lookups
 * find a row in the customer, site, truck or mix cursor and copy it into the record, and a refresh
 * brings it back to the boxes. Printing reads the record; a corrected slip is stored first, and
 * the dialog then closes. An opener sets 임의발행 and 수정발행 before the dialog runs; the heading, the
 * store and the closing word depend on them, and Destroy clears both.
 */
#include "slips/vomu_song_form.h"

#include "common/main_form.h"
#include "console/open.h"
#include "data/marker_file.h"
#include "data/report_print.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/cursor.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/work_areas.h"
#include "masters/car_picker.h"
#include "masters/handover.h"
#include "masters/picker_call.h"
#include "masters/schedule.h"
#include "slips/slip_dialog_rules.h"
#include "slips/slip_layout_run.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/keys.h"
#include "ui/messagebox.h"

#include <QFrame>
#include <QStyle>

namespace st {

namespace {

// One row of the layout: x is the left edge of the caption and the entry box starts 80 further
// right, so Text28 with x 250 has its box at 330. A null field leaves the box unbound, a null mask
// leaves it without a mask, and a box that is not editable is also taken out of the focus order.
struct Box {
    const char *name, *caption, *field, *mask;
    int x, y, w;
    bool editable;
};

// The boxes of the dialog and the fields of record 1 they show.
const Box kBoxes[] = {
    {"Text20", "일    자", "DATE", "9999.99.99", 20, 56, 100, true},
    {"Text28", "예정번호", "CODE", "99", 250, 56, 40, true},
    {"Text27", "송장번호", "CONO", "9999", 470, 56, 60, true},
    {"Text2", "거래처코드", "SCODE", nullptr, 20, 88, 80, true},
    {"Text3", "거래처명", "SAHO", nullptr, 250, 88, 330, false},
    {"Text4", "현장코드", "HCODE", nullptr, 20, 120, 80, true},
    {"Text5", "현장명", "HYUN", nullptr, 250, 120, 330, false},
    {"Text6", "출하시간", "TIME", "9999", 20, 152, 60, true},
    {"Text7", "차 번 호", "CNO", "XXXX", 250, 152, 60, true},
    {"Text8", "기사명", "NAME", nullptr, 470, 152, 110, false},
    {"Text9", "차 대 수", "NUGE1", "9999", 20, 184, 60, true},
    {"Text11", "출하누계", "NUGE2", "9999.99", 250, 184, 80, true},
    {"Text14", "규격코드", "BCODE", nullptr, 20, 216, 80, true},
    {"Text15", "종류및규격", "BHAP", nullptr, 20, 268, 560, false},
    {"Text12", "출 하 량", "LUBE", "99.99", 20, 306, 70, true},
    {"Text13", " 공  차 ", "BINCAR", "9,999.99", 250, 306, 80, false},
    {"Text18", " 총중량 ", nullptr, "9,999.99", 470, 306, 80, false},
    {"Text25", " 온  도 ", "TEMP", "999", 20, 338, 50, true},
    {"Text10", "송장종류", "HON", "9", 20, 370, 30, true},
    {"Text16", "회사선택", "PRT", "9", 250, 370, 30, true},
    {"Text1", "출하자", "CHULMAN", nullptr, 20, 402, 120, true},
};

// An entry of the recycled-mix frame. It has no position, because the constructor places the
// entries in the order of the table.
struct Mark {
    const char *box, *field, *caption;
};
const Mark kMarks[] = {{"txtMixOld", "MIXOLD", "구재혼합물:"},
                       {"txtMixNew", "MIXNEW", "신재혼합물:"},
                       {"RecycleQty", "RECYCLEQTY", "재생골재사용량:"},
                       {"txtMixRecycle", "MIXRECYCLE", "재활용혼합물:"}};

// At the end of the cursor the result is an empty string, so no field is read without a current
// record.
QString trimmedValue(const eng::Cursor &c, QStringView field)
{
    return c.eof() ? QString() : c.value(field).toText().trimmed();
}

} // namespace

VomuSongForm::VomuSongForm(Station &s, SlipDialogMode mode, qint64 slipId, QWidget *parent)
    : ui::Form(QStringLiteral("vomu_song"), parent)
    , m_s(s)
    , m_mode(mode)
    , m_slipId(slipId)
{
    setWindowTitle(QStringLiteral("송장관리(발행)"));
    // Leaving has to pass through Command1_Click or a finished corrected print, because these set
    // m_closedAs, which Destroy needs.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setFixedSize(680, 560);

    auto *heading = new ui::Label(QStringLiteral("Label2"), QStringLiteral("임 의 발 행"), this);
    heading->setFont(ui::formFont(QString(), 16, true));
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(20, 10, 640, 34);

    // The pointer is tested before each bind; without the area the boxes are still built, but
    // unbound.
    eng::Cursor *buf = s.areas().find(QStringLiteral("song3_prt"));
    for (const Box &b : kBoxes) {
        auto *l = new ui::Label(QStringLiteral("Label_%1").arg(QLatin1String(b.name)), QString::fromUtf8(b.caption), this);
        l->setGeometry(b.x, b.y, 76, 26);
        auto *t = new ui::TextBox(QLatin1String(b.name), this);
        t->setGeometry(b.x + 80, b.y, b.w, 26);
        if (buf && b.field)
            t->bindField(buf, QLatin1String(b.field));
        // Text18 is the one entry without a field. It starts as the number 0 and showTotalWeight
        // computes its value later.
        if (!b.field)
            t->setValue(eng::Value(0.0));
        if (b.mask)
            t->setMask(QLatin1String(b.mask));
        if (!b.editable) {
            t->setReadOnly(true);
            t->setFocusPolicy(Qt::NoFocus);
        }
    }
    // The mix text under the headings of its four parts.
    int x = 100;
    using Head = std::pair<const char *, int>;
    // The headings start at 100, where the box of Text15 starts, and their widths 200 + 120 + 120
    // + 120 give its 560. The running x is also part of the object name, which keeps the names
    // apart: Head_100, Head_300, Head_420, Head_540.
    for (const auto &[caption, w] : {Head{"종류및규격", 200}, Head{"입도", 120}, Head{"역청재료", 120}, Head{"채움재의 종류", 120}}) {
        auto *l = new ui::Label(QStringLiteral("Head_%1").arg(x), QString::fromUtf8(caption), this);
        l->setGeometry(x, 246, w, 20);
        x += w;
    }
    // The four headings replace the caption of this row, so the label made from the table is
    // blanked.
    control<ui::Label>(QStringLiteral("Label_Text15"))->setText(QString());
    for (const char *unit : {"Text12", "Text13", "Text18"}) {
        ui::TextBox *t = box(unit);
        auto *u = new ui::Label(QStringLiteral("Unit_%1").arg(QLatin1String(unit)), QStringLiteral("Ton"), this);
        // QRect::right() is x + width - 1: Text12 starts at 100 and is 70 wide, so its right is
        // 169 and the unit starts at 173.
        u->setGeometry(t->geometry().right() + 4, t->y(), 30, 26);
    }
    auto *deg = new ui::Label(QStringLiteral("Unit_Text25"), QStringLiteral("℃"), this);
    deg->setGeometry(box("Text25")->geometry().right() + 4, box("Text25")->y(), 30, 26);
    box("Text10")->setToolTip(QStringLiteral("(아스콘 : 0   재  생 : 1   폐기물 : 2    자  재 : 3)"));
    box("Text16")->setToolTip(QStringLiteral("(자사 송장 : 0      타사송장 : 1)"));
    // The words for the kind and the company stand 6 to the right of their number boxes: Text10
    // ends at 100 + 30 = 130, so Text77 starts at 136. They have no field and are filled by
    // showKind and showCompany.
    for (const auto &[name, left] : {Head{"Text77", 136}, Head{"Text17", 366}}) {
        auto *t = new ui::TextBox(QLatin1String(name), this);
        t->setGeometry(left, 370, 90, 26);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
    }
    box("Text1")->setImeMode(1);

    // The mix boxes are children of this frame, so showKind shows or hides them all through it.
    m_marks = new QFrame(this);
    m_marks->setObjectName(QStringLiteral("재생표시1"));
    m_marks->setFrameShape(QFrame::StyledPanel);
    m_marks->setGeometry(250, 400, 410, 90);
    auto *mt = new ui::Label(QStringLiteral("Label_재생표시1"), QStringLiteral("재생 아스콘 표시사항"), m_marks);
    mt->setGeometry(6, 2, 200, 18);
    int my = 22, mx = 6;
    for (const Mark &m : kMarks) {
        auto *l = new ui::Label(QStringLiteral("Label_%1").arg(QLatin1String(m.box)), QString::fromUtf8(m.caption), m_marks);
        l->setGeometry(mx, my, 110, 24);
        auto *t = new ui::TextBox(QLatin1String(m.box), m_marks);
        t->setGeometry(mx + 110, my, 84, 24);
        if (buf)
            t->bindField(buf, QLatin1String(m.field));
        mx += 202;
        // Two entries fit in a row: mx goes from 6 to 208 and then to 410, which passes 300 and
        // starts the next row at 6, with my going from 22 to 54.
        if (mx > 300) {
            mx = 6;
            my += 32;
        }
    }

    auto *print = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("송장 인쇄"), this);
    print->setGeometry(20, 500, 140, 44);
    print->rightClick = [this] { Command2_RightClick(); };
    auto *quit = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("임의 발행 종료"));
    quit->setGeometry(620, 500, 44, 44);

    // Date: the heading on focus; a date that is none stays in its box.
    ui::TextBox *date = box("Text20");
    // The flags are read at focus time, not at construction. With both at 1 the second test wins;
    // with neither the heading stays as it is.
    date->gotFocus = [this] {
        const Globals &g = m_s.g();
        auto *h = control<ui::Label>(QStringLiteral("Label2"));
        if (g.임의발행.isSet() && g.임의발행.get() == 1)
            h->setText(QStringLiteral("임의발행"));
        if (g.수정발행.isSet() && g.수정발행.get() == 1)
            h->setText(QStringLiteral("수정발행"));
    };
    // Leaving the date box makes this form the target of the pickers again, as Init did. The date
    // itself is not checked and the focus may leave.
    date->valid = [this] {
        m_s.g().form_chk = ui::FormRef<ui::Form>(this);
        return true;
    };

    ui::TextBox *customer = box("Text2");
    // F5 and Enter try the typed code first, F2 goes straight to the picker. Enter returns false
    // although it ran the lookup, so it is passed on like a key that is not handled here.
    customer->keyPress = [this](const ui::EngineKey &k) {
        if (k.is(ui::Key::Enter) || k.is(ui::Key::F5))
            customerLookup(false);
        else if (k.is(ui::Key::F2))
            customerLookup(true);
        else
            return false;
        return k.is(ui::Key::F2) || k.is(ui::Key::F5);
    };
    // A typed code is looked up by Enter or F5; leaving the box starts a lookup only when it is
    // empty.
    customer->valid = [this] {
        if (box("Text2")->value().trimmed().isEmpty())
            customerLookup(false);
        return true;
    };
    customer->dblClick = [this] { customerLookup(true); };

    ui::TextBox *site = box("Text4");
    // The customer follows from the site, so typing another site code empties the customer and the
    // site name in the record. takeSite fills them again from the site row; if it gets no row they
    // stay empty.
    site->interactiveChange = [this] {
        eng::Cursor &b = buffer();
        b.replace(u"SCODE", eng::Value(QString()));
        b.replace(u"SAHO", eng::Value(QString()));
        b.replace(u"HYUN", eng::Value(QString()));
    };
    site->keyPress = [this](const ui::EngineKey &k) {
        if (k.is(ui::Key::F5))
            siteLookup(false);
        else if (k.is(ui::Key::F2))
            siteLookup(true);
        else
            return false;
        return true;
    };
    // Unlike the customer box, this one runs its lookup each time it is left; with nothing typed
    // that opens the picker.
    site->valid = [this] {
        siteLookup(false);
        return true;
    };
    site->dblClick = [this] { siteLookup(true); };

    ui::TextBox *truck = box("Text7");
    truck->valid = [this] {
        truckLookup();
        return true;
    };
    truck->dblClick = [this] { truckPickerAt(); };

    ui::TextBox *mix = box("Text14");
    // Both keys do the same here, since mixLookup has no way of opening the picker at once.
    mix->keyPress = [this](const ui::EngineKey &k) {
        if (!k.is(ui::Key::F2) && !k.is(ui::Key::F5))
            return false;
        mixLookup();
        return true;
    };
    mix->valid = [this] {
        mixLookup();
        return true;
    };
    mix->dblClick = [this] { mixLookup(); };

    box("Text6")->dblClick = [this] { put(u"TIME", eng::Value(eng::hhmm(eng::Clock::instance().timeOfDay()))); };
    // The total is computed on entering and on leaving the weight box, so it follows a changed
    // weight without being bound to a field.
    box("Text12")->gotFocus = [this] { showTotalWeight(); };
    box("Text12")->lostFocus = [this] { showTotalWeight(); };
    box("Text10")->valid = [this] {
        const QString typed = box("Text10")->value().trimmed();
        // An emptied box counts as kind 0. A kind that validKind refuses returns false, and
        // neither the put nor the new word follows.
        const double hon = typed.isEmpty() ? 0.0 : box("Text10")->number();
        if (!validKind(hon)) {
            ui::messagebox(kBadKind, ui::MB::Question, QStringLiteral("확인"));
            return false;
        }
        put(u"HON", eng::Value(hon));
        showKind();
        return true;
    };
    box("Text16")->valid = [this] {
        put(u"PRT", eng::Value(companyOf(box("Text16")->number())));
        showCompany();
        return true;
    };
}

// The names are those of kBoxes, the mix boxes, Text77 and Text17. Renaming a table entry also
// means changing the calls that use its name.
ui::TextBox *VomuSongForm::box(const char *name) const
{
    return control<ui::TextBox>(QLatin1String(name));
}

// Guarantees a current record for reading and writing: an empty area gets a blank record, and any
// other position is moved back to record 1. Go through this call after anything that may have
// moved the cursor, instead of using an older reference.
eng::Cursor &VomuSongForm::buffer()
{
    eng::Cursor &b = m_s.areas().area(QStringLiteral("song3_prt"));
    if (b.recordCount() == 0)
        b.appendBlank();
    if (b.recno() != 1)
        b.go(1);
    return b;
}

// The refresh after the write is what brings the new value into the bound boxes.
void VomuSongForm::put(QStringView field, const eng::Value &v)
{
    buffer().replace(field, v);
    refresh();
}

// An unknown kind leaves the word empty instead of failing; the mix frame is shown for kind 1
// only.
void VomuSongForm::showKind()
{
    const double hon = buffer().value(u"HON").toNumber();
    box("Text77")->setValue(validKind(hon) ? kindWord(hon) : QString());
    m_marks->setVisible(hon == 1);
}

void VomuSongForm::showCompany()
{
    const double prt = buffer().value(u"PRT").toNumber();
    box("Text17")->setValue(companyWord(prt));
}

void VomuSongForm::showTotalWeight()
{
    eng::Cursor &b = buffer();
    // While the weight is being edited, the typed number may not be in the record yet, so a
    // modified box takes precedence over LUBE. With BINCAR 11.25 and 14.5 typed, the total becomes
    // 25.75.
    const double lube = box("Text12")->isModified() ? box("Text12")->number() : b.value(u"LUBE").toNumber();
    box("Text18")->setValue(eng::Value(eng::roundHalfAway(b.value(u"BINCAR").toNumber() + lube, 2)));
}

// Brings the record into a state the boxes can show, then fills the computed boxes. The record
// must be complete before the refresh and the show calls, because they read from it.
void VomuSongForm::Init()
{
    Globals &g = m_s.g();
    // The pickers return into this dialog from the start, not only once the
    // date box was validated (they would write into the opener's boxes).
    g.form_chk = ui::FormRef<ui::Form>(this);
    m_s.areas().select(QStringLiteral("song3_prt"));
    eng::Cursor &b = buffer();
    // Reduces PRT to the two choices of the box: 0 stays, and any other value, say 3, becomes 1.
    if (b.value(u"PRT").toNumber() != 0)
        b.replace(u"PRT", eng::Value(1.0));
    // The mix values and the shipper come from the first record of hoching and overwrite what the
    // slip had. If that area is not there or is empty, the slip keeps its own values.
    if (eng::Cursor *h = m_s.areas().find(QStringLiteral("hoching")); h && h->recordCount() > 0) {
        h->go(1);
        for (const char16_t *f : {u"MIXOLD", u"MIXNEW", u"MIXRECYCLE", u"RECYCLEQTY"})
            b.replace(QStringView(f), h->value(QStringView(f)));
        b.replace(u"CHULMAN", h->value(u"출하자"));
    }
    refresh();
    showCompany();
    showKind();
    showTotalWeight();
    // A bad kind is only reported here, so that it can be corrected in Text10; Command2_Click
    // refuses to print it.
    if (!validKind(b.value(u"HON").toNumber()))
        ui::messagebox(kBadKind, ui::MB::Question, QStringLiteral("확인"));
    // Focus on the date box also runs its gotFocus handler, which sets the heading.
    box("Text20")->setFocus();
}

// Clears the issue flags and gives the screens behind the dialog back to the user. The flags are
// gone after this, so the way of closing must be in m_closedAs before release.
void VomuSongForm::Destroy()
{
    Globals &g = m_s.g();
    g.임의발행 = 0.0;
    g.수정발행 = 0.0;
    // Tests in this order that the global exists, that it has been set and that its reference
    // still points to something, before using it.
    auto enable = [](Global<Ref> &ref) {
        if (ref.exists() && ref.isSet() && ref.get())
            ref.get()->setEnabled(true);
    };
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(true);
    // Away from the shipping station vomu is the screen to enable, and the schedule screens below
    // are not considered.
    if (!shippingStation(m_s)) {
        enable(g.vomu);
        return;
    }
    // Opened from the slips of one schedule: that screen re-reads its list
    // itself; the live reference tells it, not a marker a crash left behind.
    if (m_closedAs == QLatin1String("수정") && !(g.cdis_name.exists() && g.cdis_name.isSet() && g.cdis_name.get()))
        enable(g.sujung_name);
}

// Escape takes the route of the quit button, so m_closedAs is set here too.
void VomuSongForm::escape()
{
    Command1_Click();
}

void VomuSongForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command2"))
        Command2_Click();
    else if (buttonName == QLatin1String("Command1"))
        Command1_Click();
}

// Saves the issue flag as a word before Destroy clears it. If both flags are 1, 임의 wins because it
// is tested last.
void VomuSongForm::Command1_Click()
{
    Globals &g = m_s.g();
    if (g.수정발행.isSet() && g.수정발행.get() == 1)
        m_closedAs = QStringLiteral("수정");
    if (g.임의발행.isSet() && g.임의발행.get() == 1)
        m_closedAs = QStringLiteral("임의");
    release();
}

// Runs in a fixed order: question, check of the kind, store for a correction, print, notice on the
// main form. Each refusal returns before the print and leaves the dialog open with its data.
void VomuSongForm::Command2_Click()
{
    Globals &g = m_s.g();
    if (ui::messagebox(QStringLiteral("송장 인쇄 하시겠습니까?"), ui::MB::YesNo | ui::MB::Question, QStringLiteral("종료 확인"))
        != ui::ID::Yes)
        return;
    g.pbsangsan = eng::Value(false);
    eng::Cursor &b = buffer();
    const double hon = b.value(u"HON").toNumber(), prt = b.value(u"PRT").toNumber();
    // A kind without a layout is refused before anything is written.
    if (!validKind(hon)) {
        ui::messagebox(kBadKind, ui::MB::Question, QStringLiteral("확인"));
        box("Text10")->setFocus();
        return;
    }
    const QString layout = slipDialogLayout(hon, prt);
    QString rem;
    if (eng::Cursor *car = m_s.areas().find(QStringLiteral("im_car"))) {
        const QString cno = trimmedValue(b, u"CNO");
        const int fCno = car->requireField(u"CNO"), fRem = car->requireField(u"REM");
        // Takes the remark of the first visible truck row with the same trimmed number. Reading
        // through valueAt leaves the current record of im_car alone. Without a match rem stays
        // empty.
        for (int r : car->visibleRows())
            if (car->valueAt(r, fCno).toText().trimmed() == cno) {
                rem = car->valueAt(r, fRem).toText();
                break;
            }
    }

    // Both the mode given at construction and the flag must say correction; a hand-made slip goes
    // straight to the print.
    const bool corrected = m_mode == SlipDialogMode::Corrected && g.수정발행.isSet() && g.수정발행.get() == 1;
    if (corrected) {
        // A refused write ends here: nothing is printed, and the flag stays at 1, so the next
        // press tries the store again. A missing schedule is reported without the stop icon and
        // without a title.
        const CorrectedWrite w = writeCorrectedSlip(m_s, m_slipId);
        if (!w.stored) {
            ui::messagebox(w.refusal, w.refusal == kNoSuchSchedule ? ui::MB::OK : ui::MB::OK | ui::MB::Stop,
                           w.refusal == kNoSuchSchedule ? QString() : QStringLiteral("확인"));
            return;
        }
        // Set before the print, so openCorrectedIssue reports a stored slip even when the printing
        // fails.
        m_stored = true;
        // Follows the store but precedes the print, so the layout can use the remark, while a
        // refused write leaves CARNUM as it was.
        buffer().replace(u"CARNUM", eng::Value(rem));
        if (g.mirox.isSet() && g.mirox.get())
            if (ui::Grid *grid = mainFormOf(g.mirox.get().data()).Grid3())
                grid->refresh();
        // The flag is cleared here, and release below does not pass through Command1_Click, so the
        // closing word has to be set at this point.
        g.수정발행 = 0.0;
        m_closedAs = QStringLiteral("수정");
        if (g.임의발행.isSet() && g.임의발행.get() == 1) {
            g.임의발행 = 0.0;
            m_closedAs = QStringLiteral("임의");
        }
    }

    // A missing layout or printer is reported; a corrected slip is stored
    // by now and the dialog still closes.
    ui::guarded(QStringLiteral("vomu_song.Command2_Click"), [&] {
        // An unset 송장인쇄 counts as 1 and an unset prt_use as an empty name. Printer and preview use
        // the same layout and differ only in the boolean; both take just the first record.
        switch (slipDialogPrint(g.송장인쇄.isSet() ? g.송장인쇄.get() : 1.0, g.prt_use.isSet() ? g.prt_use.get() : QString())) {
        case SlipDialogPrint::TextSlip: printTextSlip(m_s, QStringLiteral("3")); break;
        case SlipDialogPrint::Printer: printLayout(m_s, layout, buffer(), false, rpt::RowSource::FirstRecord); break;
        case SlipDialogPrint::Preview: printLayout(m_s, layout, buffer(), true, rpt::RowSource::FirstRecord); break;
        }
    });
    if (g.mirox.isSet() && g.mirox.get()) {
        MainForm &m = mainFormOf(g.mirox.get().data());
        // The box for the notice has another name at the shipping station. The guard of its own
        // keeps a failure here from stopping the release below.
        ui::guarded(QStringLiteral("vomu_song.Command2_Click"),
                    [&] { m.setMessage(shippingStation(m_s) ? QStringLiteral("Text8") : QStringLiteral("Text1"), printedNotice(prt)); });
    }
    // A corrected slip is finished, so the dialog closes; after a hand-made one it stays open for
    // the next.
    if (corrected)
        release();
    else
        refresh();
}

void VomuSongForm::Command2_RightClick()
{
    runSlipLayoutMaintenance(m_s);
}

// ---- lookups

void VomuSongForm::takeCustomer(eng::Cursor &ger)
{
    // At the end of im_ger all four customer fields are emptied together, so no part of an earlier
    // customer remains.
    eng::Cursor &b = buffer();
    b.replace(u"SCODE", ger.eof() ? eng::Value(QString()) : ger.value(u"D11_CODE"));
    b.replace(u"SAHO", ger.eof() ? eng::Value(QString()) : ger.value(u"D11_CNAME"));
    // The telephone and remark of the customer found, as the picker gives them.
    b.replace(u"S_TEL", ger.eof() ? eng::Value(QString()) : ger.value(u"D11_TEL"));
    b.replace(u"S_GER", ger.eof() ? eng::Value(QString()) : ger.value(u"D11_REMK"));
    refresh();
}

// With openAtOnce false the typed code is tried first, and a match is taken without showing the
// picker. Otherwise the picker opens, and the row it leaves current is taken.
void VomuSongForm::customerLookup(bool openAtOnce)
{
    Globals &g = m_s.g();
    eng::Cursor &ger = m_s.areas().area(QStringLiteral("im_ger"));
    const QString typed = box("Text2")->value().trimmed();
    if (!openAtOnce) {
        g.look_code = typed;
        if (const std::optional<int> row = singlePrefixMatch(ger, u"D11_CODE", typed)) {
            // The match functions count rows from 0, the cursor counts records from 1: row 4 is
            // record 5.
            ger.go(*row + 1);
            takeCustomer(ger);
            return;
        }
        g.head = 1.0;
    }
    callPicker(m_s, QStringLiteral("ger"));
    // The customer now current, also when the picker was closed without a
    // choice.
    if (!ger.eof())
        takeCustomer(ger);
    refresh();
}

// Fills both the site and its customer from one row of im_hyun. At the end of that cursor nothing
// is written, so the slip keeps its site.
void VomuSongForm::takeSite(eng::Cursor &hyun)
{
    eng::Cursor &b = buffer();
    if (hyun.eof())
        return;
    const QString customer = hyun.value(u"D11_CODE").toText().trimmed();
    eng::Cursor &ger = m_s.areas().area(QStringLiteral("im_ger"));
    // The name is copied only when the customer is found in im_ger, which also moves that cursor
    // to it. Otherwise just the code is written and SAHO is left alone; a site without a customer
    // empties SCODE.
    if (const std::optional<int> row = singlePrefixMatch(ger, u"D11_CODE", customer); row && !customer.isEmpty()) {
        ger.go(*row + 1);
        b.replace(u"SCODE", ger.value(u"D11_CODE"));
        b.replace(u"SAHO", ger.value(u"D11_CNAME"));
    } else {
        b.replace(u"SCODE", eng::Value(customer));
    }
    b.replace(u"HCODE", hyun.value(u"D16_CODE"));
    b.replace(u"HYUN", hyun.value(u"D16_CNAME"));
    b.replace(u"H_TEL", hyun.value(u"D16_TELE"));
    refresh();
}

// The picker opens on request, with nothing typed, or when the code gives no row. takeSite then
// uses the current row, chosen or not.
void VomuSongForm::siteLookup(bool openAtOnce)
{
    Globals &g = m_s.g();
    eng::Cursor &hyun = m_s.areas().area(QStringLiteral("im_hyun"));
    const QString typed = box("Text4")->value().trimmed();
    const QString customer = box("Text2")->value().trimmed();
    if (!openAtOnce && !typed.isEmpty()) {
        // A customer already in its box limits the match to the sites of that customer; the picker
        // below gets the same customer.
        const std::optional<int> row = customer.isEmpty() ? singlePrefixMatch(hyun, u"D16_CODE", typed)
                                                          : singlePrefixMatch(hyun, u"D16_CODE", typed, u"D11_CODE", customer);
        if (row) {
            hyun.go(*row + 1);
            takeSite(hyun);
            return;
        }
    }
    g.head = 1.0;
    callPicker(m_s, QStringLiteral("hyun"), customer);
    takeSite(hyun);
}

// Unlike takeSite, a cursor at its end empties the number and the driver, so a picker that leaves
// no current row clears the truck.
void VomuSongForm::takeTruck(const eng::Cursor &car)
{
    eng::Cursor &b = buffer();
    b.replace(u"CNO", car.eof() ? eng::Value(QString()) : car.value(u"CNO"));
    b.replace(u"NAME", car.eof() ? eng::Value(QString()) : car.value(u"NAME"));
    refresh();
}

void VomuSongForm::truckLookup()
{
    Globals &g = m_s.g();
    eng::Cursor &car = m_s.areas().area(QStringLiteral("im_car"));
    const QString typed = box("Text7")->value().trimmed();
    // The qualifier is needed: inside the class the plain name finds this member function, which
    // takes no arguments.
    const TruckLookup t = st::truckLookup(car, typed);
    // Keep accepts a number without a truck row: it is stored in the form truckNumber gives it,
    // and the driver name is emptied, since it would belong to another truck.
    if (t.way == TruckLookup::Keep) {
        eng::Cursor &b = buffer();
        b.replace(u"CNO", eng::Value(truckNumber(typed)));
        b.replace(u"NAME", eng::Value(QString()));
        refresh();
        return;
    }
    if (t.way == TruckLookup::Take) {
        car.go(t.row + 1);
        takeTruck(car);
        return;
    }
    g.head = 1.0;
    g.isediting = false;
    callPicker(m_s, QStringLiteral("car"));
    takeTruck(car);
}

// Always opens the picker, but first moves im_car to the first row matching the typed number.
// Without a match the cursor stays where it was.
void VomuSongForm::truckPickerAt()
{
    Globals &g = m_s.g();
    eng::Cursor &car = m_s.areas().area(QStringLiteral("im_car"));
    const QString typed = box("Text7")->value().trimmed();
    if (const std::optional<int> row = firstPrefixMatch(car, u"CNO", typed)) {
        car.go(*row + 1);
        // car_RECNO does not exist everywhere, so it is set only where it does, to the record
        // number counted from 1.
        if (g.car_RECNO.exists())
            g.car_RECNO = double(*row + 1);
    }
    g.head = 1.0;
    callPicker(m_s, QStringLiteral("car"));
    takeTruck(car);
}

// Here the first match is enough, where the customer and site lookups go through
// singlePrefixMatch; the picker opens only when there is none. If the cursor then has no current
// row, the slip keeps its mix and temperature.
void VomuSongForm::mixLookup()
{
    Globals &g = m_s.g();
    eng::Cursor &mix = m_s.areas().area(QStringLiteral("im_baehap"));
    const QString typed = box("Text14")->value().trimmed();
    g.look_code = typed;
    if (const std::optional<int> row = firstPrefixMatch(mix, u"D14_CODE", typed)) {
        mix.go(*row + 1);
    } else {
        g.head = 1.0;
        callPicker(m_s, QStringLiteral("bhap"));
    }
    if (mix.eof())
        return;
    const double min = mix.value(u"MINONDO1").toNumber(), max = mix.value(u"MAXONDO1").toNumber();
    // The shipping station keeps the band for its print dialog; the status
    // station has no band globals and uses it for this lookup only.
    if (g.minondo.exists() && g.maxondo.exists()) {
        g.minondo = min;
        g.maxondo = max;
    }
    eng::Cursor &b = buffer();
    // The proposal is rounded to a whole number, as the mask of Text25 has three digits and no
    // decimals.
    b.replace(u"TEMP", eng::Value(eng::roundHalfAway(proposeTemperature(min, max), 0)));
    b.replace(u"BCODE", mix.value(u"D14_CODE"));
    b.replace(u"BHAP", mix.value(u"TYPE"));
    b.replace(u"HONHWA", mix.value(u"HONHWA"));
    refresh();
}

// ---- openers

void openSlipDialog(Station &s, SlipDialogMode mode)
{
    // One flag is set to 1 and the other to 0 each time, before the dialog runs, so a value left
    // from an earlier dialog cannot choose the wrong heading or path.
    Globals &g = s.g();
    if (mode == SlipDialogMode::HandMade) {
        g.임의발행 = 1.0;
        g.수정발행 = 0.0;
    } else {
        g.수정발행 = 1.0;
        g.임의발행 = 0.0;
    }
    ui::runModal(g.lsong_name.ref(), new VomuSongForm(s, mode));
}

// Opens the correction of one given slip and returns true only if it was stored; quitting or a
// refused write gives false.
bool openCorrectedIssue(Station &s, qint64 slipId)
{
    Globals &g = s.g();
    g.수정발행 = 1.0;
    g.임의발행 = 0.0;
    auto *form = new VomuSongForm(s, SlipDialogMode::Corrected, slipId);
    bool stored = false;
    // The result is copied out when the form is released, so the form need not exist after
    // runModal. The captured local stays valid because runModal returns only after the dialog is
    // closed.
    QObject::connect(form, &ui::Form::formReleased, form, [&stored, form] { stored = form->stored(); });
    ui::runModal(g.lsong_name.ref(), form);
    return stored;
}

} // namespace st
