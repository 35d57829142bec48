/*
 * Runs a floating list whose grid edits the rows of the work area chul_wator directly, so each
 * button, key and mouse action works on the row where that cursor stands. The constructor wires
 * the callbacks, Init binds the grid, and Destroy unbinds it and sends what is still pending.
 * Adding, deleting, sorting and searching end in showCurrent, which puts the cursor's record
 * number into the shared global WA_RECNO. The cell colours read that global, so it has to follow
 * each move of the cursor. The cursor belongs to the station's work areas and must be there as a
 * view before the form is constructed.
 */
#include "status/o_chul_form.h"

#include "common/main_form.h"
#include "common/main_form_base.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/dates.h"
#include "engine/viewcursor.h"
#include "masters/car_picker.h"
#include "masters/picker_call.h"
#include "status/water_runs.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

namespace st {

namespace {
const QColor kCurrent(0, 255, 255), kMarked(255, 255, 0), kPlain(255, 255, 255);

QDate today()
{
    return eng::Clock::instance().today();
}
} // namespace

OChulForm::OChulForm(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("o_chul"), parent)
    , m_s(s)
{
    setWindowTitle(QStringLiteral("물차 확인 및 입력"));
    setFixedSize(470, 520);

    auto *title = new ui::Label(QStringLiteral("Label1"), QStringLiteral("차량별 물차"), this);
    title->setGeometry(12, 10, 160, 28);
    QFont big = title->font();
    big.setPointSize(13);
    big.setBold(true);
    title->setFont(big);
    auto *todayLabel = new ui::Label(QStringLiteral("Label2"), QStringLiteral("오늘은"), this);
    todayLabel->setGeometry(268, 14, 60, 22);
    MainFormBase::shownBox(QStringLiteral("Text3"), QRect(330, 12, 128, 24), this, Qt::AlignHCenter)->setValue(eng::dateText(today()));

    m_grid = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid->setGeometry(12, 46, 446, 360);
    m_grid->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    m_grid->setDeleteMark(true, true);
    m_grid->afterRowColChange = [this](int) { rowChanged(); };
    m_grid->headerClick = [this](int column) { headerClick(column); };
    // Truck numbers are stored as the truck list holds them (right-aligned).
    m_grid->afterEdit = [this](int column) {
        if (column == 1)
            runs().replace(u"CNO", eng::Value(truckNumber(runs().value(u"CNO").toText())));
    };
    m_grid->rightClick = [this](int column) {
        if (column == 1)
            추가(false);
    };
    m_grid->keyPress = [this](const ui::EngineKey &k, int column) {
        // Ins, Del, F3 and F4 act only from the truck cell. False tells the grid that the key was
        // not used here.
        if (column != 1)
            return false;
        if (k.is(ui::Key::Ins))
            추가(false);
        else if (k.is(ui::Key::Del))
            삭제(false);
        else if (k.is(ui::Key::F3))
            m_findNumber->setFocus();
        else if (k.is(ui::Key::F4))
            m_findName->setFocus();
        else
            return false;
        return true;
    };

    auto *numberLabel = new ui::Label(QStringLiteral("Label3"), QStringLiteral("찾는번호"), this);
    numberLabel->setGeometry(12, 416, 64, 24);
    m_findNumber = new ui::TextBox(QStringLiteral("Text1"), this);
    m_findNumber->setGeometry(78, 414, 70, 26);
    m_findNumber->setMask(QStringLiteral("9999"));
    m_findNumber->setImeMode(2);
    m_findNumber->setToolTip(QStringLiteral("찾는번호의 일부 또는 전부를 입력 하고 엔터를 치십시오!!!"));
    // The number search runs whenever the box loses the focus, and showCurrent then puts the focus
    // into the grid. The name search waits for Enter.
    m_findNumber->lostFocus = [this] { findNumber(); };
    auto *nameLabel = new ui::Label(QStringLiteral("Label4"), QStringLiteral("찾는이름"), this);
    nameLabel->setGeometry(164, 416, 64, 24);
    m_findName = new ui::TextBox(QStringLiteral("Text2"), this);
    m_findName->setGeometry(230, 414, 110, 26);
    m_findName->setImeMode(1);
    m_findName->keyPress = [this](const ui::EngineKey &k) {
        if (!k.is(ui::Key::Enter))
            return false;
        findDriver();
        return true;
    };

    // Display order, not number order: Command4 stands before Command3. _exe goes by the name, so
    // a button can move without touching it. The left edges come out at 12, 124, 236 and 348.
    const struct {
        const char *name;
        const char *caption;
    } buttons[] = {{"Command1", "추가"}, {"Command2", "삭제"}, {"Command4", "차 등록"}, {"Command3", "감추기"}};
    int x = 12;
    for (const auto &b : buttons) {
        auto *c = new ui::CommandButton(QString::fromUtf8(b.name), QString::fromUtf8(b.caption), this);
        c->setGeometry(x, 458, 104, 44);
        x += 112;
    }

    keepBlankRunsLocal(m_s, runs());
}

// Looks the area up on each call instead of keeping a pointer. The cast is needed because Destroy
// calls send on the view; an area of another kind ends in an engine error, not in a null
// reference.
eng::ViewCursor &OChulForm::runs() const
{
    auto *v = dynamic_cast<eng::ViewCursor *>(&m_s.areas().area(QStringLiteral("chul_wator")));
    if (!v)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("chul_wator 는 물차 뷰가 아닙니다."), QStringLiteral("o_chul"));
    return *v;
}

void OChulForm::Init()
{
    eng::Cursor &w = runs();
    w.goTop();
    bindColumns();
    showCurrent();
}

void OChulForm::Destroy()
{
    // The grid lets go of the cursor before the send below, which can still remove a row.
    m_grid->setRecordSource(nullptr);
    // The change of the row the list stood on would otherwise wait for the
    // next move of chul_wator's pointer; a row still without a truck goes.
    ui::guarded(QStringLiteral("o_chul.Destroy"), [this] { runs().send(true); });
    Globals &g = m_s.g();
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(true);
}

void OChulForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command1"))
        추가(true);
    else if (buttonName == QLatin1String("Command2"))
        삭제(true);
    else if (buttonName == QLatin1String("Command3"))
        감추기();
    else if (buttonName == QLatin1String("Command4"))
        차등록();
}

QList<ui::GridColumn> OChulForm::columns() const
{
    // The colour functions run when cells are drawn and read WA_RECNO then, so a row change needs
    // just a repaint. The sorted column is fixed when the columns are built, so a new sort has to
    // bind them again. The current row's colour wins over the sorted column's.
    const Globals *g = &m_s.g();
    const int marked = m_marked;
    auto back = [g](QColor other) {
        return [g, other](const eng::Record &r) {
            return r.recno() == int(g->WA_RECNO.get()) ? kCurrent : other;
        };
    };
    auto col = [&](int n, const char16_t *header, const char16_t *field, int width, const QString &mask = {}) {
        const bool sorted = n == marked;
        return ui::GridColumn{.name = QStringLiteral("Column%1").arg(n),
                              .header = QString::fromUtf16(header),
                              .field = QString::fromUtf16(field),
                              .width = width,
                              .readOnly = false,
                              .dynamicBackColor = back(sorted ? kMarked : kPlain),
                              .inputMask = mask,
                              .headerForeColor = sorted ? QColor(255, 0, 0) : QColor(0, 0, 0)};
    };
    QList<ui::GridColumn> cols = {col(1, u"코드", u"CNO", 70), col(2, u"운전자", u"NAME", 130, QStringLiteral("XXXXXXXX")),
                                  col(3, u"회전수", u"WA_NUGE1", 80, QStringLiteral("9999")), col(4, u"구분", u"CHECK", 80)};
    cols[0].toolTip = QStringLiteral("추가 하려면 오른쪽 마우스를 클릭하세요");
    return cols;
}

void OChulForm::bindColumns()
{
    m_grid->setColumns(columns());
    m_grid->setRecordSource(&runs());
    m_grid->refresh();
}

// Common end of the actions: publishes the row, redraws, and returns the operator to the truck
// cell. At the end of the file, as in an empty list, WA_RECNO becomes 0, which stands for no
// current row.
void OChulForm::showCurrent()
{
    const eng::Cursor &w = runs();
    m_s.g().WA_RECNO = double(w.eof() ? 0 : w.recno());
    m_grid->refresh();
    m_grid->setFocus();
    m_grid->setActiveColumn(1);
}

// The grid's own row change comes here. Unlike showCurrent it leaves the active column alone, so
// moving up or down does not throw the operator back to column 1. The repaint covers both the row
// left and the row entered.
void OChulForm::rowChanged()
{
    const eng::Cursor &w = runs();
    m_s.g().WA_RECNO = double(w.eof() ? 0 : w.recno());
    m_grid->setFocus();
    m_grid->viewport()->update();
}

void OChulForm::headerClick(int column)
{
    if (column != 1 && column != 2)
        return;
    // Must be set before bindColumns, which takes the marked column from it.
    m_marked = column;
    eng::Cursor &w = runs();
    const int field = w.requireField(column == 1 ? u"CNO" : u"NAME");
    w.setOrder([field](const eng::Record &r) { return r.value(field); }, column == 1 ? QStringLiteral("CNO") : QStringLiteral("NAME"));
    bindColumns();
    showCurrent();
}

// The button passes true, the grid's key and right-click false. An undated row gets its date at
// the latest in 감추기.
void OChulForm::추가(bool dated)
{
    eng::Cursor &w = runs();
    w.appendBlank();
    if (dated)
        w.replace(u"DATE", eng::Value(today()));
    showCurrent();
}

void OChulForm::삭제(bool named)
{
    eng::Cursor &w = runs();
    if (w.eof())
        return;
    const QString text = named ? QStringLiteral("차번호:%1 운전자:%2\r\r자료를 정말로 지움니까?")
                                     .arg(w.value(u"CNO").toText(), w.value(u"NAME").toText())
                               : QStringLiteral("자료를 지움니까?");
    if (ui::messagebox(text, ui::MB::YesNo | ui::MB::Stop, QStringLiteral("삭제")) != ui::ID::Yes)
        return;
    w.deleteRecord();
    // Leaving the row sends its deletion.
    w.skip(1);
    // After the last row was deleted the skip runs off the end, so the list steps back to the row
    // now last. If none is left, showCurrent publishes 0.
    if (w.eof())
        w.goBottom();
    showCurrent();
}

void OChulForm::차등록()
{
    Globals &g = m_s.g();
    eng::Cursor &w = runs();
    // The hand-over globals have to be in place before callPicker runs. The key handed over is the
    // truck number with the driver's name joined on without a separator, or empty when there is no
    // row.
    g.head = 10.0;
    g.form_chk = this;
    g.isediting = false;
    const QString handed = w.eof() ? QString() : w.value(u"CNO").toText() + w.value(u"NAME").toText();
    const PickedTruck pick = pickedTruck(callPicker(m_s, QStringLiteral("car"), handed));
    if (ui::messagebox(QStringLiteral("차번호:%1 운전자:%2\r\r등록 하시겠슴니까?").arg(pick.cno, pick.name),
                       ui::MB::YesNo | ui::MB::Question, QStringLiteral("차량등록"))
        != ui::ID::Yes)
        return;
    // Number and name are compared together, so the number alone does not decide whether the truck
    // is already listed.
    if (holdsTruckPair(w, pick.cno, pick.name)) {
        ui::messagebox(QStringLiteral("이미 존재함니다."), ui::MB::OK | ui::MB::Information, QStringLiteral("확인"), 1000);
        return;
    }
    w.appendBlank();
    w.replace(u"DATE", eng::Value(today()));
    w.replace(u"CNO", eng::Value(pick.cno));
    w.replace(u"NAME", eng::Value(pick.name));
    showCurrent();
}

void OChulForm::감추기()
{
    eng::Cursor &w = runs();
    // Taken once, so that all rows get the same day even if midnight passes during the loop.
    const eng::Value stamp(today());
    // The orders set by headerClick use CNO or NAME, so writing DATE does not shift rows under the
    // walk. Each skip leaves the changed row and so sends its change.
    for (w.goTop(); !w.eof(); w.skip(1))
        w.replace(u"DATE", stamp);
    release();
}

void OChulForm::findNumber()
{
    // The search moves the view's own cursor; showCurrent then shows whatever row it was left on.
    findTruckNumberEnd(runs(), m_findNumber->value());
    showCurrent();
}

void OChulForm::findDriver()
{
    findDriverStart(runs(), m_findName->value());
    showCurrent();
}

} // namespace st
