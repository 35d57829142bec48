/*
 * Takes a production order for one plant from truck number to registration. Focus drives it:
 * entering a box prepares its value and prompt, leaving it looks the typed key up in a shared work
 * area and fills the read-only boxes. The boxes hold the entry; order() gathers them when
 * Command2_Click writes the order to the plant's queue, copies it to the server and offers the
 * slip. The work-area cursors and m_s.g() are shared beyond the panel, so row positions matter
 * between steps. Entering Text60 resets the entry.
 */
#include "console/chul_input.h"

#include "common/delay_time.h"
#include "common/main_form.h"
#include "console/chul_input_rules.h"
#include "console/panel_server.h"
#include "console/production_queue.h"
#include "console/queue_actions.h"
#include "console/slip_issue.h"
#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/work_areas.h"
#include "masters/car_picker.h"
#include "masters/picker_call.h"
#include "status/open.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/keys.h"
#include "ui/messagebox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace st {

namespace {

const QColor kFocusColour(255, 255, 0);
const QColor kLeftColour(255, 255, 255);

QString plantMessage(const QString &digit, const QString &text) { return digit + text; }

} // namespace

// Controls are made with the panel as parent, so Qt deletes them with it. Later code finds them by
// name in m_controls and relies on these names. The panel ends hidden; start() brings it up.
ChulInputPanel::ChulInputPanel(Station &s, ChulInputHost &host, QWidget *parent)
    : QFrame(parent)
    , m_s(s)
    , m_host(host)
{
    setObjectName(QStringLiteral("chul_input1"));
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    resize(760, 148);

    // Captions: the panel's fixed texts.
    addCaption(QStringLiteral("Text22"), QStringLiteral("1호기 생산지시"), {6, 4, 120, 22});
    addCaption(QStringLiteral("Text23"), QStringLiteral("지시번호"), {440, 4, 70, 22});
    addCaption(QStringLiteral("Text25"), QStringLiteral("송  장"), {6, 30, 56, 22});
    addCaption(QStringLiteral("Text26"), QStringLiteral("생  산"), {6, 86, 56, 22});
    addCaption(QStringLiteral("Text3"), QStringLiteral("차No"), {66, 30, 50, 20});
    addCaption(QStringLiteral("Text4"), QStringLiteral("이름"), {118, 30, 70, 20});
    addCaption(QStringLiteral("Text11"), QStringLiteral("No"), {190, 30, 44, 20});
    addCaption(QStringLiteral("Text12"), QStringLiteral("거래처"), {236, 30, 150, 20});
    addCaption(QStringLiteral("Text13"), QStringLiteral("현장"), {388, 30, 150, 20});
    addCaption(QStringLiteral("Text14"), QStringLiteral("S.No"), {540, 30, 50, 20});
    addCaption(QStringLiteral("Text15"), QStringLiteral("규격"), {592, 30, 160, 20});
    addCaption(QStringLiteral("Text18"), QStringLiteral("생산"), {66, 86, 50, 20});
    addCaption(QStringLiteral("Text19"), QStringLiteral("인쇄"), {118, 86, 50, 20});
    addCaption(QStringLiteral("Text20"), QStringLiteral("시간"), {170, 86, 44, 20});
    addCaption(QStringLiteral("Text21"), QStringLiteral("확인"), {216, 86, 30, 20});
    addCaption(QStringLiteral("Text16"), QStringLiteral("S.No"), {248, 86, 56, 20});
    addCaption(QStringLiteral("Text17"), QStringLiteral("규격"), {306, 86, 170, 20});
    addCaption(QStringLiteral("Text5"), QStringLiteral("몰탈추가"), {478, 86, 274, 20});
    addCaption(QStringLiteral("Label1"), QStringLiteral(":"), {586, 110, 8, 24});

    // The boxes; the tab order follows the road of an entry.
    auto *t60 = addBox(QStringLiteral("Text60"), {66, 52, 50, 26}, true);
    addBox(QStringLiteral("Text61"), {118, 52, 70, 26}, false);
    m_combo1 = new ui::ComboBox(QStringLiteral("Combo1"), this);
    m_combo1->setGeometry(190, 52, 44, 26);
    m_combo1->setEditable(true);
    // The typed number stands as typed: "1" never completes to line "10 ...".
    m_combo1->setCompleter(nullptr);
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    m_combo1->setMaxVisibleItems(10);
    m_combo1->view()->setMinimumWidth(420);
    m_controls.insert(QStringLiteral("COMBO1"), m_combo1);
    addBox(QStringLiteral("Text63"), {236, 52, 150, 26}, false);
    addBox(QStringLiteral("Text64"), {388, 52, 150, 26}, false);
    addBox(QStringLiteral("Text65"), {540, 52, 50, 26}, false);
    addBox(QStringLiteral("Text66"), {592, 52, 160, 26}, false);
    auto *t67 = addBox(QStringLiteral("Text67"), {66, 110, 50, 26}, true);
    auto *t68 = addBox(QStringLiteral("Text68"), {118, 110, 50, 26}, true);
    auto *t69 = addBox(QStringLiteral("Text69"), {170, 110, 44, 26}, true);
    auto *t70 = addBox(QStringLiteral("Text70"), {216, 110, 30, 26}, true);
    auto *t1 = addBox(QStringLiteral("Text1"), {248, 110, 56, 26}, true);
    addBox(QStringLiteral("Text2"), {306, 110, 170, 26}, false);
    m_register = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("등록"), this);
    m_register->setGeometry(600, 3, 72, 24);
    m_cancel = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("취소"), this);
    m_cancel->setGeometry(678, 3, 72, 24);
    m_controls.insert(QStringLiteral("COMMAND2"), m_register);
    m_controls.insert(QStringLiteral("COMMAND1"), m_cancel);
    // The mortar boxes: reached by F4 from the production quantity.
    m_combo2 = new ui::ComboBox(QStringLiteral("Combo2"), this);
    m_combo2->setGeometry(478, 110, 40, 26);
    m_combo2->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                        QStringLiteral("5"), QStringLiteral("9")});
    m_combo2->setMaxVisibleItems(7);
    // Click focus keeps the mortar boxes out of the Tab chain; setFocus() from the F4 handler
    // still reaches them.
    m_combo2->setFocusPolicy(Qt::ClickFocus);
    m_controls.insert(QStringLiteral("COMBO2"), m_combo2);
    addBox(QStringLiteral("Text10"), {520, 110, 64, 26}, false);
    auto *t6 = addBox(QStringLiteral("Text6"), {596, 110, 50, 26}, true);
    t6->setFocusPolicy(Qt::ClickFocus);
    addBox(QStringLiteral("Text8"), {648, 110, 104, 26}, false);
    auto *t24 = addBox(QStringLiteral("Text24"), {512, 4, 40, 22}, false);
    // Holds the slot of the last registered order: 1 upward for plant 1, 11 upward for plant 2. It
    // starts at 0.
    t24->setValue(eng::Value(0.0));
    m_check1 = new ui::CheckBox(QStringLiteral("Check1"), QStringLiteral("물량지원"), this);
    m_check1->setGeometry(150, 4, 90, 22);
    m_check2 = new ui::CheckBox(QStringLiteral("Check2"), QStringLiteral("차량지원"), this);
    m_check2->setGeometry(244, 4, 90, 22);
    m_check1->hide();
    m_check2->hide();
    m_controls.insert(QStringLiteral("CHECK1"), m_check1);
    m_controls.insert(QStringLiteral("CHECK2"), m_check2);

    // Four characters make a full truck number, which Text60_Valid accepts even when the car list
    // lacks it.
    t60->setMaxLength(4);
    t67->setMask(QStringLiteral("99.99"));
    t68->setMask(QStringLiteral("99.99"));
    t6->setMask(QStringLiteral("99.99"));
    t69->setMaxLength(4);
    t70->setMaxLength(1);
    t1->setMaxLength(5); // mix codes as the mix master holds them
    setTabOrder(t60, m_combo1);
    setTabOrder(m_combo1, t67);
    setTabOrder(t67, t68);
    setTabOrder(t68, t69);
    setTabOrder(t69, t70);
    setTabOrder(t70, t1);
    setTabOrder(t1, m_register);
    setTabOrder(m_register, m_cancel);

    // The returned lambda keeps the name as a bare pointer, so pass string literals; fn is copied.
    auto guard = [](const char *name, auto fn) {
        return [name, fn] { ui::guarded(QString::fromLatin1(name), fn); };
    };
    t60->gotFocus = guard("chul_input.Text60.GotFocus", [this] { Text60_GotFocus(); });
    t60->valid = [this] {
        ui::guarded(QStringLiteral("chul_input.Text60.Valid"), [this] { Text60_Valid(); });
        return true;
    };
    t67->gotFocus = guard("chul_input.Text67.GotFocus", [this] { Text67_GotFocus(); });
    t67->keyPress = [this](const ui::EngineKey &k) {
        if (!k.is(ui::Key::F4))
            return false;
        m_combo2->setFocus();
        return true;
    };
    t68->gotFocus = guard("chul_input.Text68.GotFocus", [this] { Text68_GotFocus(); });
    t69->gotFocus = guard("chul_input.Text69.GotFocus", [this] { Text69_GotFocus(); });
    t70->gotFocus = guard("chul_input.Text70.GotFocus", [this] { Text70_GotFocus(); });
    t70->keyPress = [this](const ui::EngineKey &k) {
        if (!k.is(ui::Key::Del))
            return false;
        // Del cancels the entry.
        ui::guarded(QStringLiteral("chul_input.Text70.KeyPress"), [this] { cancel(QStringLiteral("1"), 2); });
        return true;
    };
    t1->gotFocus = guard("chul_input.Text1.GotFocus", [this] { Text1_GotFocus(); });
    t1->valid = [this] {
        bool ok = true;
        ui::guarded(QStringLiteral("chul_input.Text1.Valid"), [&] { ok = Text1_Valid(); });
        return ok;
    };
    t6->valid = [this] {
        // The mortar quantity left: back to the production quantity.
        box(QStringLiteral("Text67"))->setFocus();
        return false;
    };
    m_register->click = guard("chul_input.Command2.Click", [this] { Command2_Click(); });
    m_cancel->click = guard("chul_input.Command1.Click", [this] { Command1_Click(); });
    for (QWidget *w : {static_cast<QWidget *>(m_combo1), static_cast<QWidget *>(m_combo2), static_cast<QWidget *>(m_register)}) {
        w->installEventFilter(this);
        // An editable combo takes its keys in an inner line edit, so that needs the filter too.
        if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
    hide();
}

// Input boxes get the filter that paints the focus colour; the others show looked-up values and
// are filled by code alone.
ui::TextBox *ChulInputPanel::addBox(const QString &name, const QRect &at, bool input)
{
    auto *b = new ui::TextBox(name, this);
    b->setGeometry(at);
    m_controls.insert(name.toUpper(), b);
    if (input) {
        b->installEventFilter(this); // the focus colours
        QPalette p = b->palette();
        p.setColor(QPalette::Base, kLeftColour);
        b->setPalette(p);
    } else {
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        QPalette p = b->palette();
        p.setColor(QPalette::Base, QColor(240, 240, 232));
        p.setColor(QPalette::Text, QColor(0, 0, 128));
        b->setPalette(p);
    }
    return b;
}

ui::Label *ChulInputPanel::addCaption(const QString &name, const QString &text, const QRect &at)
{
    auto *l = new ui::Label(name, text, this);
    l->setGeometry(at);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    m_controls.insert(name.toUpper(), l);
    return l;
}

QWidget *ChulInputPanel::control(const QString &name) const
{
    return m_controls.value(name.toUpper(), nullptr);
}

// Gives null for a missing name or another kind of control. Callers use the result unchecked, so
// they must name a text box made in the constructor.
ui::TextBox *ChulInputPanel::box(const QString &name) const
{
    return qobject_cast<ui::TextBox *>(control(name));
}

// Sees events before the watched widgets do. It paints the focus colour, runs the focus steps of
// the combos and the register button, and handles the keys that leave a combo or register from
// Text1. Returning true swallows the key, false lets the widget have it.
bool ChulInputPanel::eventFilter(QObject *o, QEvent *e)
{
    QWidget *w = qobject_cast<QWidget *>(o);
    // The combo's line edit stands for the combo.
    if (auto *le = qobject_cast<QLineEdit *>(o); le && !qobject_cast<ui::TextBox *>(o) && le->parentWidget())
        w = le->parentWidget();
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        const bool in = e->type() == QEvent::FocusIn;
        // The o == w tests below let a combo's own event through, not one of its line edit, so its
        // GotFocus step does not run twice.
        if (auto *b = qobject_cast<ui::TextBox *>(w)) {
            QPalette p = b->palette();
            p.setColor(QPalette::Base, in ? kFocusColour : kLeftColour);
            b->setPalette(p);
        } else if (in && w == m_combo1 && o == w) {
            ui::guarded(QStringLiteral("chul_input.Combo1.GotFocus"), [this] { Combo1_GotFocus(); });
        } else if (in && w == m_combo2 && o == w) {
            ui::guarded(QStringLiteral("chul_input.Combo2.GotFocus"), [this] { Combo2_GotFocus(); });
        } else if (in && w == m_register) {
            ui::guarded(QStringLiteral("chul_input.Command2.GotFocus"), [this] { Command2_GotFocus(); });
        }
        if (w == m_combo1 || w == m_combo2) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, in ? kFocusColour : kLeftColour);
            w->setPalette(p);
        }
        return false;
    }
    if (e->type() == QEvent::KeyPress && o == box(QStringLiteral("Text1"))) {
        // The numeric keypad's plus (no Shift, Ctrl or Alt) registers at once.
        auto *k = static_cast<QKeyEvent *>(e);
        // The plus of the main keyboard, or one with a modifier, stays an ordinary key for the
        // box.
        if (k->key() != Qt::Key_Plus || !(k->modifiers() & Qt::KeypadModifier)
            || (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            return false;
        ui::guarded(QStringLiteral("chul_input.Text1.KeyPress"), [this] {
            // Straight to the registration: the button's own focus step
            // would send plant digit 0 back to the truck box.
            if (!Text1_Valid())
                return;
            Command2_Click();
            focusGrid(3);
        });
        return true;
    }
    if (e->type() == QEvent::KeyPress && (w == m_combo1 || w == m_combo2)) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool leave = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (!leave || (k->modifiers() & Qt::ControlModifier))
            return false;
        // Combo1_Valid leaves the focus alone, so it is moved here; Combo2_Valid moves it itself.
        // The key is swallowed afterwards, or Tab would move the focus once more.
        if (w == m_combo1) {
            ui::guarded(QStringLiteral("chul_input.Combo1.Valid"), [this] { Combo1_Valid(); });
            box(QStringLiteral("Text67"))->setFocus();
        } else {
            ui::guarded(QStringLiteral("chul_input.Combo2.Valid"), [this] { Combo2_Valid(); });
        }
        return true;
    }
    return false;
}

// Writes to the host's message box and does nothing without one. The panel's own Text8 is another
// box, for the mortar mix name.
void ChulInputPanel::say(const QString &text)
{
    if (ui::TextBox *t = m_host.text8())
        t->setValue(text);
}

// The caption of Text22 decides: "1호기 생산지시" gives "1".
QString ChulInputPanel::plantDigit() const
{
    return control(QStringLiteral("Text22")) ? static_cast<ui::Label *>(control(QStringLiteral("Text22")))->text().left(1)
                                             : QStringLiteral("1");
}

// Sets a blank entry for the given plant digit: 6.00 for production and slip, no mortar, and "-"
// for the time. m_bincar must be reset too, since it belongs to the truck and no box shows it.
void ChulInputPanel::defaults(const QString &digit)
{
    for (const char *name : {"Text60", "Text61", "Text63", "Text64", "Text65", "Text66", "Text1", "Text2", "Text10", "Text8"})
        box(QString::fromLatin1(name))->setValue(QString());
    m_combo1->setEditText(QStringLiteral("  "));
    setQuantity(box(QStringLiteral("Text67")), 6.0);
    setQuantity(box(QStringLiteral("Text68")), 6.0);
    setQuantity(box(QStringLiteral("Text6")), 0.0);
    box(QStringLiteral("Text69"))->setValue(QStringLiteral("-"));
    box(QStringLiteral("Text70"))->setValue(digit);
    m_combo2->setCurrentIndex(0);
    m_bincar = 0;
}

void ChulInputPanel::setQuantity(ui::TextBox *b, double tons)
{
    b->setValue(eng::Value(eng::roundHalfAway(tons, 2)));
}

// The panel must be visible before it can take the focus. The focus then runs Text60_GotFocus, so
// an entry starts from the defaults.
void ChulInputPanel::start()
{
    show();
    raise();
    box(QStringLiteral("Text60"))->setFocus();
}

void ChulInputPanel::focusGrid(int column)
{
    if (ui::Grid *g = m_host.grid3()) {
        g->setActiveColumn(column);
        g->setFocus();
    }
}

// Drops the entry without touching the queue. digit is the plant the blank panel goes back to,
// gridColumn the grid column made active.
void ChulInputPanel::cancel(const QString &digit, int gridColumn)
{
    defaults(digit);
    hide();
    focusGrid(gridColumn);
    say(QStringLiteral("등록작업 취소"));
    if (ui::Grid *g = m_host.grid3())
        g->refresh();
}

// 1.
void ChulInputPanel::Text60_GotFocus()
{
    // Any return to the truck box, not just the first visit, wipes the entry boxes.
    defaults(plantDigit());
    say(QStringLiteral("1 호기 차번호(뒤에서 두자리 이상)를 입력하세요. -- 『공백』이면 차량예정에서 가져옴 --"));
}

// 2.
void ChulInputPanel::Text60_Valid()
{
    // The typed end of a number has three outcomes. One match in the car list is taken, with its
    // driver and BINCAR. A full four-character number without a match is taken as typed, as an
    // unlisted truck. Anything else, such as "12" with two matches or a blank, goes to the car
    // picker.
    Globals &g = m_s.g();
    ui::TextBox *t60 = box(QStringLiteral("Text60"));
    ui::TextBox *t61 = box(QStringLiteral("Text61"));
    const QString typed = t60->value().trimmed();
    g.look_code = typed;
    eng::Cursor &car = m_s.areas().area(5);
    const int fCno = car.requireField(u"CNO");
    QList<int> matches;
    for (int row = 0; row < car.recordCount(); ++row)
        if (!car.rowDeleted(row) && truckNumberEnds(car.valueAt(row, fCno).toText(), typed))
            matches << row;
    QString number, driver;
    m_bincar = 0;
    if (matches.size() == 1 && !typed.isEmpty()) {
        // Rows are counted from 0 in the loop but from 1 by go(), hence the + 1.
        car.go(matches.first() + 1);
        number = car.value(u"CNO").toText().trimmed();
        driver = car.value(u"NAME").toText().trimmed();
        m_bincar = car.value(u"BINCAR").toNumber();
        g.jiwon_chk = lentMark(car.value(u"REM").toText());
    } else if (matches.isEmpty() && typed.size() == 4) {
        number = typed;
        // A blank overwrites the mark of an earlier truck, so an unlisted one is not treated as
        // lent.
        g.jiwon_chk = QStringLiteral(" ");
    } else {
        if (matches.size() >= 2) {
            car.go(matches.first() + 1);
            g.car_RECNO = double(car.recno());
        } else {
            car.goTop();
        }
        g.head = 10.0;
        g.isediting = false;
        g.form_chk = m_host.form();
        // The picker's answer has fixed byte positions: number in 0 to 3, BINCAR in 5 to 10,
        // driver from 12. It is cut as CP949 bytes because a Hangul syllable is two bytes there
        // but one character in a QString.
        const QByteArray result = eng::cp949::encode(callPicker(m_s, QStringLiteral("car"), typed));
        number = eng::cp949::decode(result.left(4)).trimmed();
        driver = eng::cp949::decode(result.mid(12)).trimmed();
        m_bincar = eng::VAL(eng::cp949::decode(result.mid(5, 6)));
    }
    t60->setValue(number);
    t61->setValue(driver.isEmpty() ? QStringLiteral(" ") : driver);
    // The support check boxes appear for a lent truck and start unticked, so Command2_Click can
    // insist on a choice.
    const bool lent = g.jiwon_chk.isSet() && g.jiwon_chk().trimmed() == QLatin1String("Y");
    m_check1->setValue(0);
    m_check2->setValue(0);
    m_check1->setVisible(lent);
    m_check2->setVisible(lent);

    // A truck of the day's list: its trips first.
    eng::Cursor *day = m_s.areas().find(QStringLiteral("c_차량일운행"));
    // Without a number, a car_review1 or an open day list, the truck stands as chosen above.
    if (number.isEmpty() || !m_host.car_review1() || !day)
        return;
    eng::Cursor &list = *day;
    const int lCno = list.requireField(u"cno");
    for (int row = 0; row < list.recordCount(); ++row) {
        if (list.rowDeleted(row) || !truckNumberEnds(list.valueAt(row, lCno).toText(), number))
            continue;
        // The first live row that fits ends the search. Its own number replaces the typed one,
        // binsong is raised around the trips call alone, and the focus moves on to the schedule
        // box.
        list.go(row + 1);
        const QString cno = list.value(u"cno").toText(), name = list.value(u"name").toText();
        t60->setValue(cno.trimmed());
        t61->setValue(name.trimmed().isEmpty() ? QStringLiteral(" ") : name.trimmed());
        g.binsong = 1.0;
        openTruckTrips(m_s, cno, name);
        g.binsong = 0.0;
        m_combo1->setFocus();
        return;
    }
}

// 3.
void ChulInputPanel::Combo1_GotFocus()
{
    say(plantMessage(box(QStringLiteral("Text70"))->value(), QStringLiteral("호기『예정번호』를 선택 하세요. ")));
    eng::Cursor &y = m_s.areas().area(QStringLiteral("chul_yejung"));
    // clear() also empties the edit field, so the typed text is saved here and put back after the
    // list is filled.
    const QString typed = m_combo1->currentText();
    m_combo1->clear();
    const int fCode = y.requireField(u"CODE"), fSaho = y.requireField(u"SAHO"), fHyun = y.requireField(u"HYUN"),
              fBhap = y.requireField(u"BHAP");
    // The walk moves a cursor that other steps share, so its row is kept and restored. 0 stands
    // for end of file, when there is no row to go back to.
    const int here = y.eof() ? 0 : y.recno();
    for (y.goTop(); !y.eof(); y.skip())
        m_combo1->addItem(scheduleLine(y.value(fCode).toNumber(), y.value(fSaho).toText(), y.value(fHyun).toText(),
                                       y.value(fBhap).toText()));
    if (here > 0)
        y.go(here);
    // No list line may count as chosen, or its text would stand in place of the typed number.
    m_combo1->setCurrentIndex(-1);
    m_combo1->setEditText(typed);
}

// Leaves the shared cursor on the schedule row whose CODE is the number in Combo1. The callers
// read their fields from that row right after a true result.
bool ChulInputPanel::findScheduleOfBox()
{
    eng::Cursor &y = m_s.areas().area(QStringLiteral("chul_yejung"));
    const int code = scheduleNumberOf(m_combo1->currentText());
    const int fCode = y.requireField(u"CODE");
    y.goTop();
    return y.locate([&](const eng::Record &r) { return int(r.value(fCode).toNumber()) == code; });
}

void ChulInputPanel::Combo1_Valid()
{
    eng::Cursor &y = m_s.areas().area(QStringLiteral("chul_yejung"));
    // An unknown number clears what the schedule would fill, so nothing of an earlier choice is
    // registered with it.
    if (!findScheduleOfBox()) {
        for (const char *name : {"Text63", "Text64", "Text65", "Text66", "Text1", "Text2"})
            box(QString::fromLatin1(name))->setValue(QString());
        setQuantity(box(QStringLiteral("Text67")), 6.0);
        setQuantity(box(QStringLiteral("Text68")), 6.0);
        return;
    }
    const QString bhap = y.value(u"BHAP").toText();
    box(QStringLiteral("Text63"))->setValue(y.value(u"SAHO").toText().trimmed());
    box(QStringLiteral("Text64"))->setValue(y.value(u"HYUN").toText().trimmed());
    box(QStringLiteral("Text65"))->setValue(y.value(u"BCODE").toText().trimmed());
    // The text is cut at nine CP949 bytes, not characters: four Hangul syllables take eight of
    // them.
    box(QStringLiteral("Text66"))->setValue(bhap + eng::cp949::decode(eng::cp949::cut(eng::cp949::encode(y.value(u"HONHWA").toText()), 9)));
    // The mix to produce starts as the mix on the slip; Text1 can change it while Text65 keeps the
    // schedule's.
    box(QStringLiteral("Text1"))->setValue(y.value(u"BCODE").toText().trimmed());
    box(QStringLiteral("Text2"))->setValue(bhap);
    const double jan = y.value(u"JAN").toNumber();
    const PanelProposal p = panelProposal(jan);
    setQuantity(box(QStringLiteral("Text67")), p.tons);
    setQuantity(box(QStringLiteral("Text68")), p.tons);
    // This box has just an OK button: it tells about the remainder and the entry goes on.
    if (p.stop)
        ui::messagebox(remainderQuestion(jan), ui::MB::OK | ui::MB::Stop, QStringLiteral("확인"));
}

double ChulInputPanel::mortar() const
{
    return box(QStringLiteral("Text6"))->number();
}

// 4.
void ChulInputPanel::Text67_GotFocus()
{
    // The quantity is worked out afresh at each entry to the box, from the schedule's JAN, so the
    // mortar is taken off once and not again on a second visit. With a proposal of 6.00 and 0.50
    // mortar the box shows 5.50; Text68 adds it back to 6.00.
    ui::TextBox *t67 = box(QStringLiteral("Text67"));
    const QString digit = box(QStringLiteral("Text70"))->value();
    if (findScheduleOfBox()) {
        const double tons = panelProposal(m_s.areas().area(QStringLiteral("chul_yejung")).value(u"JAN").toNumber()).tons;
        setQuantity(t67, tons);
        setQuantity(box(QStringLiteral("Text68")), tons);
    } else {
        setQuantity(t67, 6.0);
        say(QStringLiteral(" 예정번호 확인 못헀음니다. "));
        delay_time(2);
    }
    // The floor at 0 covers mortar above the proposal: 0.30 less 0.50 gives 0.00.
    setQuantity(t67, std::max(0.0, eng::roundHalfAway(t67->number() - mortar(), 2)));
    say(plantMessage(digit, QStringLiteral("호기『몰탈추가(F4)』, 생산량을 입력하세요. (잔량까지만 출하됨)  ")));
    t67->selectAll();
}

// 5.
void ChulInputPanel::Text68_GotFocus()
{
    // The slip quantity follows production as typed plus mortar: 4.00 and 0.50 give 4.50. It can
    // still be changed, so slip and production may differ.
    setQuantity(box(QStringLiteral("Text68")), eng::roundHalfAway(box(QStringLiteral("Text67"))->number() + mortar(), 2));
    say(plantMessage(box(QStringLiteral("Text70"))->value(), QStringLiteral("호기 송장에 인쇄할량을 입력하세요.")));
    box(QStringLiteral("Text68"))->selectAll();
}

// 6.
void ChulInputPanel::Text69_GotFocus()
{
    ui::TextBox *t69 = box(QStringLiteral("Text69"));
    if (t69->value().trimmed().isEmpty())
        t69->setValue(QStringLiteral("-   "));
    m_s.g().ttime1 = eng::Value(t69->value());
    say(QStringLiteral("1 호기 시간을 입력하세요. (『-』는 자동)"));
    t69->selectAll();
}

// 7.
void ChulInputPanel::Text70_GotFocus()
{
    // The mortar hint appears when the ratio in Combo2 is 1 or more; "0" means no mortar.
    say(QStringLiteral("『0』수정 『") + plantDigit() + QStringLiteral("』확인 ")
        + (eng::VAL(m_combo2->currentText()) >= 1 ? QStringLiteral("『3』몰탈추가") : QString()) + QStringLiteral("  『 』취소 "));
    box(QStringLiteral("Text70"))->selectAll();
}

// 8.
void ChulInputPanel::Text1_GotFocus()
{
    say(plantMessage(box(QStringLiteral("Text70"))->value(), QStringLiteral("호기 생산 규격번호를 입력하세요.  『 등록: 우측+ 』")));
}

bool ChulInputPanel::Text1_Valid()
{
    ui::TextBox *t1 = box(QStringLiteral("Text1"));
    const QString code = t1->value().trimmed();
    eng::Cursor &mix = m_s.areas().area(6);
    const int fCode = mix.requireField(u"D14_CODE");
    mix.goTop();
    // A blank code is never taken as a match, even if the mix list has a blank row; it opens the
    // picker.
    if (mix.locate([&](const eng::Record &r) { return r.value(fCode).toText().trimmed() == code; }) && !code.isEmpty()) {
        t1->setValue(code);
        box(QStringLiteral("Text2"))->setValue(mix.value(u"TYPE").toText());
        return true;
    }
    Globals &g = m_s.g();
    g.head = 10.0;
    g.isediting = false;
    g.form_chk = m_host.form();
    // Bytes 0 to 4 of the answer are the code and those from 6 the name; byte 5 between them is
    // skipped. The code's five bytes fit Text1's length.
    const QByteArray result = eng::cp949::encode(callPicker(m_s, QStringLiteral("bhap"), code));
    t1->setValue(eng::cp949::decode(result.left(5)).trimmed());
    box(QStringLiteral("Text2"))->setValue(eng::cp949::decode(result.mid(6)));
    return true;
}

// 9.
void ChulInputPanel::Combo2_GotFocus()
{
    say(QStringLiteral("몰탈 비율을 입력하세요. 『0』: 취소   (일반이면 『9』로 표시됨) -- 『더블클릭』 배합등록 자료보기"));
}

void ChulInputPanel::Combo2_Valid()
{
    const QString ratio = m_combo2->currentText().trimmed();
    // Ratio 0 removes the mortar: both mix boxes and the quantity are emptied, and Text67's focus
    // step then proposes the full quantity.
    if (ratio == QLatin1String("0")) {
        box(QStringLiteral("Text10"))->setValue(QString());
        box(QStringLiteral("Text8"))->setValue(QString());
        setQuantity(box(QStringLiteral("Text6")), 0.0);
        box(QStringLiteral("Text67"))->setFocus();
        return;
    }
    eng::Cursor &mix = m_s.areas().area(6);
    const int fGd = mix.requireField(u"BHCGD"), fCode = mix.requireField(u"D14_CODE");
    // Collects the rows whose BHCGD begins with the ratio, "1:3" for 3. A single hit is taken at
    // once; several, none or the ratio 9 go to the picker.
    QList<int> matches;
    for (int row = 0; row < mix.recordCount(); ++row)
        if (!ratio.isEmpty() && !mix.rowDeleted(row)
            && mix.valueAt(row, fGd).toText().startsWith(QStringLiteral("1:") + ratio))
            matches << row;
    if (matches.size() == 1 && ratio != QLatin1String("9")) {
        mix.go(matches.first() + 1);
        box(QStringLiteral("Text10"))->setValue(mix.value(fCode).toText().trimmed());
        box(QStringLiteral("Text8"))->setValue(mix.value(u"TYPE").toText());
    } else {
        Globals &g = m_s.g();
        g.head = 10.0;
        g.isediting = false;
        g.form_chk = m_host.form();
        const QString start = matches.size() >= 2 ? mix.valueAt(matches.first(), fCode).toText().trimmed() : ratio;
        const QByteArray result = eng::cp949::encode(callPicker(m_s, QStringLiteral("bhap"), start));
        box(QStringLiteral("Text10"))->setValue(eng::cp949::decode(result.left(5)).trimmed());
        box(QStringLiteral("Text8"))->setValue(eng::cp949::decode(result.mid(6)));
    }
    ui::TextBox *t6 = box(QStringLiteral("Text6"));
    t6->setFocus();
    t6->selectAll();
    say(QStringLiteral("몰탈량을 입력하세요."));
}

// 10.
void ChulInputPanel::Command2_GotFocus()
{
    // Digit 0 sends the operator back to Text60, whose focus step clears the boxes for a fresh
    // entry.
    if (box(QStringLiteral("Text70"))->value().trimmed() == QLatin1String("0")) {
        box(QStringLiteral("Text60"))->setFocus();
        return;
    }
    say(QStringLiteral("등록 하시게습니까?"));
}

// A snapshot of the boxes, taken before anything is written. hon is not filled here because it
// comes from the schedule row, not from a box.
PanelOrder ChulInputPanel::order() const
{
    PanelOrder o;
    o.cno = box(QStringLiteral("Text60"))->value().trimmed();
    o.name = box(QStringLiteral("Text61"))->value();
    o.code = scheduleNumberOf(m_combo1->currentText());
    o.saho = box(QStringLiteral("Text63"))->value();
    o.hyun = box(QStringLiteral("Text64"))->value();
    o.bcode = box(QStringLiteral("Text65"))->value();
    o.bhap = box(QStringLiteral("Text66"))->value();
    o.lube = box(QStringLiteral("Text67"))->number();
    o.s_lube = box(QStringLiteral("Text68"))->number();
    o.time = box(QStringLiteral("Text69"))->value();
    o.bno = box(QStringLiteral("Text70"))->value().left(1);
    o.t_bcode = box(QStringLiteral("Text1"))->value();
    o.t_bhap = box(QStringLiteral("Text2"))->value();
    o.moltal = m_combo2->currentText().trimmed();
    o.m_bcode = box(QStringLiteral("Text10"))->value();
    o.m_bhap = box(QStringLiteral("Text8"))->value();
    o.m_lube = mortar();
    o.bincar = m_bincar;
    return o;
}

// The slip of the plant's row ip_pos / ip_pos2; true when one was issued.
bool ChulInputPanel::issue(int plant)
{
    const SlipOutcome out = plant == 2 ? song2_prt(m_s, [this](const QString &t) { say(t); }) : song_prt(m_s);
    if (!out && !out.refusal.isEmpty())
        say(out.refusal);
    return bool(out);
}

// 11.
void ChulInputPanel::Command2_Click()
{
    // Checks come first, then writing, then printing. Until writePanelOrder() succeeds, a refusal
    // returns with the panel still open, so the operator can correct the entry and try again. From
    // there on the order stands in the local queue, and a failed server copy or a declined slip
    // does not take it out.
    Globals &g = m_s.g();
    eng::WorkAreas &areas = m_s.areas();
    eng::Cursor &y = areas.area(QStringLiteral("chul_yejung"));
    // 11.1 the order check, asked of the server only for its customer and site.
    if (!y.eof()) {
        const QString refusal = orderRefusal(*m_s.nhnd(), y.value(u"SCODE").toText(), y.value(u"HCODE").toText(), g.yydate(),
                                             g.ii_seq.isSet() ? g.ii_seq() : 0.0);
        if (!refusal.isEmpty()) {
            ui::messagebox(refusal, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
            return;
        }
    }
    // 11.2 a lent truck needs its kind of support.
    if (g.jiwon_chk.isSet() && g.jiwon_chk().trimmed() == QLatin1String("Y") && m_check1->value() == 0 && m_check2->value() == 0) {
        ui::messagebox(kPanelLentKind, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
        return;
    }
    m_check1->setValue(0);
    m_check2->setValue(0);
    m_check1->hide();
    m_check2->hide();
    // 11.3 - 11.6 the plant, its slot, the rows.
    PanelOrder o = order();
    const int plant = panelPlant(o.bno);
    // The cursor may stand on another schedule than the one typed, so HON is copied just when the
    // numbers agree.
    if (!y.eof() && int(y.value(u"CODE").toNumber()) == int(o.code))
        o.hon = y.value(u"HON").toNumber();
    // The plant number is also the number of its queue's work area.
    eng::Cursor &queue = areas.area(plant);
    const int row = firstFreeRow(queue);
    // Row 0 or one past kQueueSlots means the queue takes no more; nothing has been written yet.
    if (row == 0 || row > kQueueSlots) {
        say(QStringLiteral("%1호기 더이상 입력이 안됨니다. 생산이 끝날때까지 기다리세요.").arg(plant));
        return;
    }
    if (const QString refusal = writePanelOrder(queue, row, o); !refusal.isEmpty()) {
        say(refusal);
        return;
    }
    const bool mortarRow = hasMortar(o);
    Arr &flags = plant == 2 ? g.sj2_prt.ref() : g.sj1_prt.ref();
    // The slot may carry the printed mark of an earlier order; left set, it would stop this slip
    // below. An order with mortar takes two rows, so the next row is cleared too. Rows count from
    // 1, flags from 0: row 3 is flags[2].
    for (int r : {row, row + 1})
        if (r <= flags.size() && (r == row || mortarRow))
            flags[r - 1] = eng::Value(false);
    // Row 3 is shown as 3 for plant 1 and as 13 for plant 2.
    box(QStringLiteral("Text24"))->setValue(eng::Value(double(row + (plant == 2 ? 10 : 0))));
    // 11.7
    for (ui::Grid *grid : {m_host.grid1(), m_host.grid5()})
        if (grid)
            grid->refresh();
    hide();
    say(QString());
    // 11.8 the server copy, committed on its own; the local order stays
    // whatever the server says.
    queue.go(row);
    const QString copyFailed = copyQueueRow(*m_s.nhnd(), plant, queue, row);
    if (!copyFailed.isEmpty())
        say(copyFailed);
    // 11.9
    const QString p = QString::number(plant);
    // An unset switch counts as 0, so the plant is treated as not linked.
    const bool linkOn = (plant == 2 ? (g.bp2_on.isSet() ? g.bp2_on() : 0.0) : (g.bp1_on.isSet() ? g.bp1_on() : 0.0)) == 1;
    // song_prt() and song2_prt() are not handed a row; they work on ip_pos or ip_pos2, so this
    // must run before issue().
    auto setPos = [&] {
        if (plant == 2)
            g.ip_pos2 = double(row);
        else
            g.ip_pos = double(row);
    };
    auto setInSong = [&](bool on) {
        if (plant == 2)
            g.binsong2 = on;
        else
            g.binsong1 = on;
    };
    auto remove = [&] {
        if (plant == 2)
            up2_data(g, areas);
        else
            up_data(g, areas, [this] { m_host.refresh(); });
    };
    // say() replaces the message, so a copy failure is put in front to stay readable.
    auto outcome = [&](const QString &text) { say(copyFailed.isEmpty() ? text : copyFailed + QStringLiteral(" / ") + text); };
    auto ask = [] {
        return ui::messagebox(QStringLiteral("송장을 인쇄 합니까?"), ui::MB::YesNo | ui::MB::Question, QStringLiteral("아니오 예"))
            == ui::ID::Yes;
    };
    // On a linked plant the order stays in the queue after its slip, except one with nothing to
    // produce, which is removed once its slip is out.
    if (linkOn) {
        setInSong(false);
        setPos();
        if (!o.cno.isEmpty() && o.code > 0 && o.lube != 0) {
            // Rows 1 to 3 trigger DATA_SEND at once, with exactly one of the two plant selectors
            // at 1; later rows are queued without it.
            if (row <= 3) {
                g.bp1_sele = plant == 1 ? 1.0 : 0.0;
                g.bp2_sele = plant == 2 ? 1.0 : 0.0;
                m_host.DATA_SEND();
                const Global<Num> &count = plant == 2 ? g.batch_count2 : g.batch_count1;
                if ((count.isSet() ? count() : 0.0) == 0 && m_host.label27())
                    m_host.label27()->setText(QStringLiteral("  %1호기 생산 대기중!! ").arg(plant));
            }
            if (ask()) {
                // The mark was cleared above, so finding it set means it was raised since, while
                // DATA_SEND or the question ran, and a second slip must not follow.
                if (row <= flags.size() && flags[row - 1].toBool()) {
                    say(p + QStringLiteral(" 호기 이미 인쇄 하였슴"));
                    delay_time(2);
                    return;
                }
                if (issue(plant)) {
                    m_host.tot_yejung();
                    outcome(p + QStringLiteral(" 호기 송장인쇄"));
                }
            } else {
                outcome(p + QStringLiteral(" 호기 송장인쇄안함!"));
            }
        } else if (!o.cno.isEmpty() && o.code > 0 && o.lube == 0 && o.s_lube != 0) {
            // A slip without production: issued without asking.
            if (issue(plant)) {
                // With 0.00 to produce and, say, 6.00 on the slip, nothing waits for the plant, so
                // the row goes.
                remove();
                m_host.tot_yejung();
                outcome(p + QStringLiteral(" 호기 송장인쇄"));
            }
        }
        focusGrid(3);
        setInSong(false);
        queue.goTop();
        m_host.refresh();
        return;
    }
    // Without the link the slip completes the order. Declining it leaves the order in the queue
    // and the row position as it was.
    if (ask()) {
        setPos();
        // The order (and its mortar row, moved up into its place) leaves
        // only after a slip came out.
        if (issue(plant)) {
            remove();
            if (mortarRow)
                remove();
            m_host.tot_yejung();
            outcome(p + QStringLiteral(" 호기 송장인쇄"));
        }
    } else {
        outcome(p + QStringLiteral(" 호기 송장인쇄안함!"));
    }
    focusGrid(3);
    setInSong(false);
}

// 12.
void ChulInputPanel::Command1_Click()
{
    // The ticks are cleared here because cancel() and defaults() do not touch the check boxes.
    m_check1->setValue(0);
    m_check2->setValue(0);
    m_check1->hide();
    m_check2->hide();
    cancel(plantDigit(), 3);
}

} // namespace st
