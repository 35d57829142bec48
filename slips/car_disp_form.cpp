/*
 * Puts the slips of one schedule in an editable grid and hands edits and button presses to
 * CarDisp, which holds the list and does the work. Init() writes the marker file, builds the
 * columns and loads the list through grid1_ini(). An edit runs from cellGot(), which keeps the old
 * text, to cellChanged(), which notes the difference, and on to writePending(), which passes it to
 * CarDisp. The grid is unbound from the list before calls that may rebuild it, and showList()
 * binds it again. Destroy() undoes what Init() did to the marker file and the main form.
 */
#include "slips/car_disp_form.h"

#include "common/main_form.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "slips/car_disp.h"
#include "slips/open.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"

#include <QFile>
#include <QScopeGuard>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>

namespace st {

namespace {

// One grid column. Init() turns each entry into a ui::GridColumn, and for an editable column the
// picture also becomes the input mask.
struct ListColumn {
    const char *header;
    const char *field; // empty: the list position
    int width;
    const char *picture;
    bool editable;
};

// The position in this table gives the column its name, counted from 1, and other code depends on
// it: writePending() tests for Column9, which is M_BCODE, and showList() starts at column 2, CNO.
// Inserting or moving an entry means changing those places too.
const ListColumn kColumns[] = {
    {"No", "", 36, "9999", false},           {"차번호", "CNO", 60, "", true},    {"이  름", "NAME", 1, "", false},
    {"시간", "TIME", 50, "", true},          {"ton", "LUBE", 60, "99.99", true}, {"누  계", "NUGE2", 76, "99999.99", true},
    {"온도", "TEMP", 46, "999", true},       {"대수", "NUGE1", 46, "9999", true}, {"운반코드", "M_BCODE", 76, "", true},
    {"운반회사", "M_BHAP", 150, "", false},  {"구분", "CHEK_CONT", 50, "", false}, {"송No", "CONO", 56, "9999", false},
    {"호기", "BNO", 40, "", false},          {"비고", "REMK", 190, "", true}};

// The open screen of a station without the global CDIS_name (status).
QPointer<CarDispForm> g_open;

// A box for showing a value, not for typing. It is disabled, so the palette's disabled text colour
// is set to the active one to keep the text from turning grey. The name matters: showList() finds
// the boxes by it.
ui::TextBox *displayBox(QWidget *parent, const char *name, const QRect &r)
{
    auto *t = new ui::TextBox(QString::fromUtf8(name), parent);
    t->setGeometry(r);
    t->setEnabled(false);
    QPalette p = t->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
    t->setPalette(p);
    return t;
}

ui::Label *label(QWidget *parent, const char *name, const char *caption, const QRect &r)
{
    auto *l = new ui::Label(QString::fromUtf8(name), QString::fromUtf8(caption), parent);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// One line of the schedule combo, with the code in front. _exe() passes the whole text on to
// CarDisp::move(), so a change to this layout has to suit what move() reads from it.
QString comboEntry(const eng::Record &r)
{
    return eng::STR(r.value(u"CODE").toNumber(), 2) + QLatin1Char(' ') + r.value(u"SAHO").toText().left(20) + QLatin1Char(' ')
        + r.value(u"HYUN").toText().left(20) + QLatin1Char(' ') + r.value(u"BHAP").toText().left(12);
}

} // namespace

// Builds the widgets and the logic object. The slips themselves are not loaded here but in Init(),
// while the combo is already filled from the chul_yejung work area.
CarDispForm::CarDispForm(Station &s, double code, QWidget *parent)
    : ui::Form(QStringLiteral("car_disp"), parent)
    , m_s(s)
    , m_logic(std::make_unique<CarDisp>(s, code))
{
    setWindowTitle(QStringLiteral("차량관리"));
    // Without a close button the user leaves through Command1 or Esc, and both run quit(), which
    // stores an open edit and calls CarDisp::leave().
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(980, 540);

    auto *heading = new ui::Label(QStringLiteral("Label1"), QStringLiteral("현장별 차량 현황"), this);
    heading->setGeometry(10, 6, 260, 32);
    QFont big = heading->font();
    big.setPointSize(16);
    big.setBold(true);
    heading->setFont(big);

    label(this, "Label2", "예정코드", QRect(270, 10, 70, 26));
    displayBox(this, "Text7", QRect(344, 10, 44, 26))->setAlignment(Qt::AlignCenter);
    label(this, "Label3", "거래처코드", QRect(10, 44, 80, 26));
    displayBox(this, "Text1", QRect(94, 44, 70, 26));
    displayBox(this, "Text2", QRect(168, 44, 260, 26));
    label(this, "Label4", "현장코드", QRect(430, 44, 70, 26));
    displayBox(this, "Text3", QRect(504, 44, 56, 26));
    displayBox(this, "Text4", QRect(564, 44, 260, 26));
    label(this, "Label5", "규격코드", QRect(10, 76, 80, 26));
    displayBox(this, "Text5", QRect(94, 76, 70, 26));
    displayBox(this, "Text6", QRect(168, 76, 656, 26));

    m_grid = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid->setGeometry(10, 110, 960, 292);
    QFont bold = m_grid->font();
    bold.setBold(true);
    m_grid->setFont(bold);
    m_grid->horizontalHeader()->setFont(bold);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The driver's name column is 1 pixel wide: there, but not shown.
    m_grid->horizontalHeader()->setMinimumSectionSize(1);

    label(this, "Label6", "총합계:", QRect(10, 410, 60, 28));
    auto *tons = displayBox(this, "Text8", QRect(74, 410, 100, 28));
    tons->setMask(QStringLiteral("99,999.99"));
    tons->setAlignment(Qt::AlignRight);
    label(this, "Label7", "Ton", QRect(176, 410, 30, 28))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label(this, "Label8", "총:", QRect(210, 410, 30, 28));
    auto *trips = displayBox(this, "Text9", QRect(244, 410, 60, 28));
    trips->setMask(QStringLiteral("9,999"));
    trips->setAlignment(Qt::AlignRight);
    label(this, "Label9", "회", QRect(306, 410, 20, 28))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *from = new ui::TextBox(QStringLiteral("Text10"), this);
    from->setGeometry(500, 410, 44, 28);
    from->setMask(QStringLiteral("999"));
    // Both ends of the print range start at 1, so Command9 pressed without typing asks for 1 to 1.
    from->setValue(eng::Value(1.0));
    label(this, "Label10", "부터", QRect(546, 410, 36, 28))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *to = new ui::TextBox(QStringLiteral("Text11"), this);
    to->setGeometry(586, 410, 44, 28);
    to->setMask(QStringLiteral("999"));
    to->setValue(eng::Value(1.0));
    label(this, "Label11", "까지", QRect(632, 410, 36, 28))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    new ui::CommandButton(QStringLiteral("Command9"), QStringLiteral("인쇄"), this);
    control<ui::CommandButton>(QStringLiteral("Command9"))->setGeometry(672, 406, 90, 36);

    auto *quit = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    quit->setGeometry(900, 406, 70, 44);

    struct Button {
        const char *name;
        const char *caption;
        int x, w;
    };
    // The names must match those tested in _exe() and those Init() hides when ch_vomu is not CHUL.
    const Button buttons[] = {{"Command2", "재발행", 10, 100}, {"Command3", "삭제", 116, 100}, {"Command4", "수정발행", 222, 100},
                              {"Command6", "전체이동", 670, 100}, {"Command7", "누계 및 차대수 수정", 776, 194}};
    for (const Button &b : buttons)
        (new ui::CommandButton(QString::fromUtf8(b.name), QString::fromUtf8(b.caption), this))->setGeometry(b.x, 482, b.w, 44);
    m_combo = new ui::ComboBox(QStringLiteral("Combo1"), this);
    m_combo->setGeometry(330, 490, 334, 28);
    // Text can be typed as well as picked, which is why _exe() reads currentText() and not the
    // index.
    m_combo->setEditable(true);
    // The schedules as the schedule view stands (its entity filter and the
    // main grid's order), filled once.
    eng::Cursor &y = s.areas().area(QStringLiteral("chul_yejung"));
    for (int row : y.visibleRows())
        m_combo->addItem(comboEntry(eng::Record(y, row)));
    // A combo box makes its first entry current when it is filled. Clearing index and text leaves
    // no target schedule preselected for Command6.
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(QString());
}

CarDispForm::~CarDispForm() = default;

void CarDispForm::Init()
{
    Globals &g = m_s.g();
    g_open = this;
    // The main form stays disabled while this screen is open; Destroy() enables it again.
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(false);
    {
        // The inner block closes the file, and so flushes it, before the grid is built. If the
        // marker cannot be created, the exception ends Init() before any slip is read.
        QFile marker(m_s.path(kCarDispMarker));
        if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw eng::EngineError(eng::ErrFileAccess, QStringLiteral("%1 을(를) 만들 수 없습니다").arg(marker.fileName()),
                                   QStringLiteral("car_disp"));
        marker.write("Ye_R");
    }
    g.isediting = false;

    QList<ui::GridColumn> cols;
    int n = 0;
    for (const ListColumn &c : kColumns) {
        ++n;
        const QString field = QString::fromUtf8(c.field);
        ui::GridColumn col{.name = QStringLiteral("Column%1").arg(n),
                           .header = QString::fromUtf8(c.header),
                           .field = field,
                           .width = c.width,
                           .readOnly = !c.editable,
                           .picture = QString::fromUtf8(c.picture),
                           .headerFont = m_grid->font(),
                           .headerAlignment = Qt::AlignCenter,
                           .resizable = false};
        // The first column has no field and shows the record's position in the list, so it is
        // numbered afresh after each reread.
        if (field.isEmpty())
            col.source = [](const eng::Record &r) { return eng::Value(double(r.recno())); };
        if (field == QLatin1String("LUBE"))
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
        if (field == QLatin1String("CHEK_CONT"))
            col.alignment = Qt::AlignCenter;
        // CNO, TIME, M_BCODE and REMK are editable but have an empty picture, so they get no input
        // mask.
        if (c.editable && col.picture.size() > 0)
            col.inputMask = col.picture;
        if (!c.editable) {
            col.backColor = QColor(128, 128, 192);
            col.foreColor = QColor(255, 255, 255);
        } else {
            // The colour is worked out from now_recno at painting time: yellow on the current
            // record, blue on the others. The lambda holds a reference to the Globals, which must
            // outlive the grid's columns.
            col.dynamicBackColor = [&g](const eng::Record &r) {
                return r.recno() == int(g.now_recno.get()) ? QColor(240, 208, 48) : QColor(40, 148, 255);
            };
        }
        cols << col;
    }
    m_grid->setColumns(cols);
    // Moving within the grid changes which record counts as current, so the whole viewport is
    // repainted. Otherwise the row just left could keep the yellow cells.
    m_grid->afterRowColChange = [this, &g](int) {
        g.now_recno = double(m_grid->activeRow());
        m_grid->viewport()->update();
    };
    m_grid->cellGotFocus = [this](int column) { cellGot(column); };
    m_grid->click = [this](int column) { cellGot(column); };
    // One change can arrive through both afterEdit and cellLostFocus. cellChanged() takes the new
    // text as its baseline the first time, so the second call finds no difference.
    m_grid->afterEdit = [this](int column) { cellChanged(column); };
    m_grid->cellLostFocus = [this](int column) { cellChanged(column); };
    // Esc in the grid (no cell being edited) leaves as the quit button does.
    m_grid->keyPress = [this](const ui::EngineKey &k, int) {
        // During a cell edit Esc is not handled here and is left to the grid.
        if (k.is(ui::Key::Esc) && !m_grid->editing()) {
            quit();
            return true;
        }
        return false;
    };

    // The five slip commands and the combo belong to the CHUL mode. They start at y 482 or 490,
    // below the reduced height of 480; quitting and range printing remain.
    if (g.ch_vomu.get() != QLatin1String("CHUL")) {
        for (const char *name : {"Command2", "Command3", "Command4", "Command6", "Command7"})
            control<QWidget>(QString::fromUtf8(name))->hide();
        m_combo->hide();
        setFixedSize(980, 480);
    }
    grid1_ini();
}

// The current record's cell as display text. The result is empty without a record source, at the
// end of the list, for a column out of range and for the position column, which has no field.
QString CarDispForm::cellText(int column) const
{
    eng::Cursor *c = m_grid->recordSource();
    if (!c || c->eof() || column < 1 || column > m_grid->columnCount() || m_grid->column(column).field.isEmpty())
        return {};
    return c->value(m_grid->column(column).field).toDisplay();
}

// Keeps the text that cellChanged() will compare with, and that writePending() puts back when a
// carrier code is typed.
void CarDispForm::cellGot(int column)
{
    m_textValue = cellText(column);
}

// Compares the cell with the remembered text and notes a difference for writePending(). Read-only
// columns are passed over, and so are events raised while quit() is storing or unbinding.
void CarDispForm::cellChanged(int column)
{
    if (m_leaving || column < 1 || column > m_grid->columnCount() || m_grid->column(column).readOnly)
        return;
    const QString now = cellText(column);
    if (now == m_textValue)
        return;
    // Written once the grid has finished storing the cell and moving on
    // (the write re-reads the list the grid stands on).
    eng::Cursor &l = *m_grid->recordSource();
    // The slip is remembered by its CONO and not by its row, since the current row may be another
    // one when the write runs.
    m_pending = Pending{m_grid->columnName(column), m_grid->column(column).field, m_textValue, l.value(u"CONO").toNumber()};
    m_textValue = now;
    // The call runs from the event loop, after the grid's own handler has returned. With the form
    // as context object, Qt drops it if the form is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { ui::guarded(QStringLiteral("car_disp.columnclick"), [this] { writePending(); }); },
        Qt::QueuedConnection);
}

// Hands the noted edit to CarDisp. It is called from the queue, and directly by quit() and _exe(),
// which cannot wait; whichever comes first does the write and a later call finds nothing pending.
void CarDispForm::writePending()
{
    if (!m_pending)
        return;
    // The note is copied and cleared before any work, so neither an exception nor a call made
    // while the carrier pop-up is open can write the same edit again.
    const Pending p = *m_pending;
    m_pending.reset();
    eng::MemCursor &l = m_logic->list();
    // The row edited (Tab may have moved on to the next one).
    if (!l.locate([&](const eng::Record &r) { return r.value(u"CONO").toNumber() == p.cono; }))
        return;
    // Runs on each way out from here, exceptions included: the grid is bound again and the active
    // cell's present text becomes the new baseline. When the slip was not found above, the grid
    // was never unbound and needs none of this.
    auto show = qScopeGuard([this] {
        showList();
        m_textValue = cellText(m_grid->activeColumn());
    });
    if (p.column == QLatin1String("Column9")) {
        // The typed code is discarded: the carrier comes from the pop-up.
        l.replace(u"M_BCODE", eng::Value(p.before));
        m_grid->setRecordSource(nullptr);
        m_logic->pickCarrier();
        return;
    }
    // The value is taken from the located record before CarDisp gets the chance to move or rebuild
    // the list.
    const eng::Value v = l.value(p.field);
    m_grid->setRecordSource(nullptr);
    // When columnclick() returns false the list is read again, starting at the first row.
    if (!m_logic->columnclick(p.column, v))
        m_logic->reread(-1);
}

// The grid must let go of the list before reread() changes it; showList() then binds it to the new
// rows.
void CarDispForm::grid1_ini(double keepCono)
{
    m_grid->setRecordSource(nullptr);
    m_logic->reread(keepCono);
    showList();
    m_grid->setFocus();
}

// Brings the header boxes, the totals and the grid in line with CarDisp. It reads nothing from the
// server itself, so a reread has to come first where the data has changed.
void CarDispForm::showList()
{
    Globals &g = m_s.g();
    eng::MemCursor &l = m_logic->list();
    const CarDisp::Header h = m_logic->header();
    control<ui::TextBox>(QStringLiteral("Text7"))->setValue(eng::Value(m_logic->code()));
    control<ui::TextBox>(QStringLiteral("Text1"))->setValue(h.scode);
    control<ui::TextBox>(QStringLiteral("Text2"))->setValue(h.saho);
    control<ui::TextBox>(QStringLiteral("Text3"))->setValue(h.hcode);
    control<ui::TextBox>(QStringLiteral("Text4"))->setValue(h.hyun);
    control<ui::TextBox>(QStringLiteral("Text5"))->setValue(h.bcode);
    control<ui::TextBox>(QStringLiteral("Text6"))->setValue(h.bhap);
    control<ui::TextBox>(QStringLiteral("Text8"))->setValue(eng::Value(m_logic->totalLoad()));
    control<ui::TextBox>(QStringLiteral("Text9"))->setValue(eng::Value(double(m_logic->totalCount())));
    if (m_grid->recordSource() != &l)
        m_grid->setRecordSource(&l);
    // An empty list sets now_recno to 0, which matches no record, as records count from 1.
    g.now_recno = double(l.eof() ? 0 : l.recno());
    m_grid->refresh();
    if (m_grid->activeColumn() < 1)
        m_grid->setActiveColumn(2);
}

// Stores an open edit, lets CarDisp finish and releases the form. m_leaving blocks a second entry
// and silences cellChanged() at the points where the grid raises events of its own.
void CarDispForm::quit()
{
    if (m_leaving)
        return;
    m_leaving = true;
    // A cell being edited is stored first; a refused text keeps the screen.
    if (!m_grid->commitEdit()) {
        m_leaving = false;
        return;
    }
    // Events during commitEdit() were ignored, so the flag is lifted and the active cell compared
    // by hand. The write then runs at once. If it throws, the flag is still down, the form stays
    // open and quitting can be tried again.
    m_leaving = false;
    cellChanged(m_grid->activeColumn());
    writePending();
    m_leaving = true;
    m_grid->setRecordSource(nullptr);
    // The form is released even when leave() fails, and the error still reaches the caller.
    try {
        m_logic->leave();
    } catch (...) {
        release();
        throw;
    }
    release();
}

void CarDispForm::escape()
{
    quit();
}

// Runs the command of a button. Command1 is handled first and apart, because the guard below would
// bind the list again to a form that has been released.
void CarDispForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command1")) {
        quit();
        return;
    }
    // An edit still waiting in the queue is written first, so that the command works on the slip
    // as the user sees it.
    writePending();
    m_grid->setRecordSource(nullptr);
    auto after = qScopeGuard([this] {
        showList();
        m_grid->setFocus();
    });
    if (buttonName == QLatin1String("Command2"))
        m_logic->reissue();
    else if (buttonName == QLatin1String("Command3"))
        m_logic->voidSlip();
    else if (buttonName == QLatin1String("Command4"))
        m_logic->corrected();
    else if (buttonName == QLatin1String("Command6"))
        m_logic->move(m_combo->currentText());
    else if (buttonName == QLatin1String("Command7"))
        m_logic->renumber();
    else if (buttonName == QLatin1String("Command9")) {
        // The current slip's number goes into ccono before the range is printed, or -1 when the
        // list is empty.
        eng::Cursor &l = m_logic->list();
        m_s.g().ccono = l.eof() ? -1.0 : l.value(u"CONO").toNumber();
        m_logic->reprintRange(eng::VAL(control<ui::TextBox>(QStringLiteral("Text10"))->value()),
                              eng::VAL(control<ui::TextBox>(QStringLiteral("Text11"))->value()));
    }
}

void CarDispForm::Destroy()
{
    m_grid->setRecordSource(nullptr);
    // The pointer is cleared only if it still names this form, so a form opened later keeps its
    // entry.
    if (g_open == this)
        g_open = nullptr;
    QFile::remove(m_s.path(kCarDispMarker));
    Globals &g = m_s.g();
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(true);
}

// Looks in the global cdis_name when it exists and is set, otherwise in g_open. A form of another
// class in cdis_name gives nullptr through qobject_cast.
CarDispForm *openCarDispForm(Station &s)
{
    Globals &g = s.g();
    if (g.cdis_name.exists() && g.cdis_name.isSet() && g.cdis_name.get().isSet())
        return qobject_cast<CarDispForm *>(g.cdis_name.get().data());
    return g_open.data();
}

void openCarDisp(Station &s, double code)
{
    Globals &g = s.g();
    // A positive code is used as given. Otherwise iSelectedPlanCode decides if it exists: code 0
    // with a selected 12 opens schedule 12, and without that global 0 is passed on.
    const double shown = code > 0 || !g.iSelectedPlanCode.exists() ? code : g.iSelectedPlanCode.get();
    auto *form = new CarDispForm(s, shown);
    if (g.cdis_name.exists()) {
        ui::runModal(g.cdis_name.ref(), form);
        return;
    }
    ui::FormRef<ui::Form> local;
    ui::runModal(local, form);
}

// Does nothing when the screen is not open, so callers such as divertLoad() need not check.
void reloadCarDisp(Station &s)
{
    if (CarDispForm *f = openCarDispForm(s))
        f->grid1_ini(-1);
}

} // namespace st
