/*
 * Shows one past day of shipping from three working copies that live in fixed work areas. Init
 * opens and empties the copies, and two timers then bring in the schedule grid, so the window
 * appears before grid3 exists. Leaving the date box runs loadDay, which refills the schedule copy,
 * reloads the truck panel, rebuilds the slip list and computes the totals last from both copies.
 * The grids, the panel and the row colours share the station's globals, above all GRID1_REC, the
 * record number of the current slip. The copies can be reached only between Init and Destroy, and
 * Destroy must detach the grids before it closes them.
 */
#include "status/o_chul1_form.h"

#include "common/main_form_base.h"
#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "status/grid_car.h"
#include "status/past_day_layouts.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/keys.h"
#include "ui/messagebox.h"
#include "ui/timer.h"

#include <QFileInfo>
#include <QHeaderView>

namespace st {

namespace {
constexpr int kScheduleArea = 70, kSlipArea = 30, kWaterArea = 31;
const QString kQuantity = QStringLiteral("9999.99");
const QString kTrips = QStringLiteral("9999");

// A working table opened exclusively in its area and emptied; created
// with its layout when missing.
eng::LocalTable &openCopy(Station &s, int area, const QString &alias, const QString &winPath, const eng::FieldList &fields)
{
    // The path is resolved once and used for the check, the creation and the opening, so all three
    // mean the same table.
    const QString path = eng::LocalTable::tablePath(s.path(winPath));
    if (!QFileInfo(path).isFile())
        eng::LocalTable::create(path, fields);
    // Whatever an earlier user left in the area is closed before the table is opened there. The
    // zap then removes the records of the last session, so the window starts empty.
    s.areas().close(area);
    eng::LocalTable &t = s.areas().useTable(area, path, alias, true);
    t.zap();
    return t;
}

QWidget *frame(const QString &name, const QRect &at, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Box);
    f->setGeometry(at);
    return f;
}

void caption(const char16_t *text, const QRect &at, QWidget *parent)
{
    auto *l = new ui::Label(QString(), QString::fromUtf16(text), parent);
    l->setGeometry(at);
}
} // namespace

OChul1Form::OChul1Form(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("o_chul1"), parent), m_s(s)
{
    setWindowTitle(QStringLiteral("지난 출하"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(1030, 715);

    caption(u"읽어올 날자", QRect(8, 6, 80, 22), this);
    m_date = new ui::TextBox(QStringLiteral("Text6"), this);
    m_date->setGeometry(88, 4, 100, 24);
    // Accepts the date whatever loadDay did with it: an invalid day or today loads nothing, but
    // the answer is still true.
    m_date->valid = [this] {
        loadDay();
        return true;
    };
    m_date->keyPress = [this](const ui::EngineKey &k) {
        if (!k.is(ui::Key::Esc))
            return false;
        release(); // closes without loading the day
        return true;
    };
    caption(u"예정", QRect(200, 6, 34, 22), this);
    MainFormBase::shownBox(QStringLiteral("Text1"), QRect(234, 4, 72, 24), this);
    caption(u"출하", QRect(314, 6, 34, 22), this);
    MainFormBase::shownBox(QStringLiteral("Text2"), QRect(348, 4, 72, 24), this);
    caption(u"잔량", QRect(428, 6, 34, 22), this);
    MainFormBase::shownBox(QStringLiteral("Text3"), QRect(462, 4, 72, 24), this);
    caption(u"차", QRect(542, 6, 20, 22), this);
    MainFormBase::shownBox(QStringLiteral("Text4"), QRect(562, 4, 52, 24), this);
    caption(u"m3", QRect(618, 6, 30, 22), this);
    auto *hide = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("감 추 기"), this);
    hide->setGeometry(930, 2, 90, 28);

    m_container1 = frame(QStringLiteral("Container1"), QRect(2, 30, 1026, 241), this);

    caption(u"생산", QRect(8, 276, 34, 22), this);
    caption(u"출하1", QRect(46, 276, 40, 22), this);
    MainFormBase::shownBox(QStringLiteral("Text5"), QRect(86, 274, 72, 24), this);
    caption(u"차1", QRect(164, 276, 26, 22), this);
    MainFormBase::shownBox(QStringLiteral("Text16"), QRect(190, 274, 52, 24), this);
    caption(u"출하2", QRect(252, 276, 40, 22), this);
    MainFormBase::shownBox(QStringLiteral("Text30"), QRect(292, 274, 72, 24), this);
    caption(u"차2", QRect(370, 276, 26, 22), this);
    MainFormBase::shownBox(QStringLiteral("Text31"), QRect(396, 274, 52, 24), this);
    caption(u"합계", QRect(458, 276, 34, 22), this);
    MainFormBase::shownBox(QStringLiteral("Text7"), QRect(492, 274, 72, 24), this);
    caption(u"합계", QRect(570, 276, 34, 22), this);
    MainFormBase::shownBox(QStringLiteral("Text8"), QRect(604, 274, 52, 24), this);
    caption(u"m3", QRect(660, 276, 30, 22), this);

    m_container4 = frame(QStringLiteral("Container4"), QRect(2, 302, 1026, 232), this);
    m_grid1 = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid1->setGeometry(5, 304, 1000, 228);
    m_grid1->setReadOnly(true);
    m_grid1->setScrollBars(3);
    m_grid1->horizontalHeader()->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    // Stores the current record before the repaint, because the row colours set in initSlipList
    // compare against GRID1_REC. At eof it stores 0, which marks no row.
    m_grid1->afterRowColChange = [this](int) {
        eng::Cursor &copy = slipCopy();
        m_s.g().GRID1_REC = double(copy.eof() ? 0 : copy.recno());
        m_grid1->setFocus();
        m_grid1->setActiveColumn(1);
        m_grid1->raise();
        m_grid1->viewport()->update();
    };
    m_grid1->headerClick = [this](int c) { slipHeaderClick(c); };

    m_gridCar = new GridCarPanel(s, *this, QStringLiteral("_grid_car1"), this);
    m_gridCar->move(8, 540);

    m_timer1 = new ui::Timer(QStringLiteral("Timer1"), this);
    m_timer2 = new ui::Timer(QStringLiteral("Timer2"), this);
    // Timer2 stays off until Timer1 has made grid3; its handler has nothing to initialize before
    // that.
    m_timer2->setEnabled(false);
    m_timer1->onTimer = [this] {
        // Once, 200 ms after opening: the schedule grid, then its
        // initialization again 0.1 s later.
        m_timer1->setEnabled(false);
        createGrid();
        m_timer2->setInterval(100);
        m_timer2->setEnabled(true);
    };
    // Switches itself off first, so the second initialization runs once. The grid is looked up
    // again instead of being kept from the first timer.
    m_timer2->onTimer = [this] {
        m_timer2->setEnabled(false);
        if (MyGrid *g = grid3())
            g->init();
    };
}

OChul1Form::~OChul1Form() = default;

void OChul1Form::Init()
{
    Globals &g = m_s.g();
    // These globals must exist before initSlipList below, which assigns GRID1_REC and installs
    // colour functions that read it.
    g.GRID1_REC.create(0.0);
    g.GRID2_REC.create(0.0);
    g._oldXpoint.create(0.0);
    g._oldYpoint.create(0.0);
    g._name.create(QStringLiteral("_grid_car1"));
    // Destroy enables this form again, so the two steps must stay paired; otherwise it would stay
    // disabled after this window closes.
    if (g.mirox.get().isSet())
        g.mirox.get()->setEnabled(false);
    openCopy(m_s, kScheduleArea, QStringLiteral("o_yejung"), QStringLiteral("YEDBF\\O_YEJUNG"), oYejungFields());
    openCopy(m_s, kSlipArea, QStringLiteral("IM_SONG1"), QStringLiteral("SODBF\\IM_SONG1"), imSong1Fields());
    openCopy(m_s, kWaterArea, QStringLiteral("IM_WATOR"), QStringLiteral("WADBF\\IM_WATOR"), waterRunFields());

    for (const char *box : {"Text1", "Text2", "Text3", "Text5", "Text30", "Text7"})
        control<ui::TextBox>(QString::fromLatin1(box))->setValue(eng::picture(0, kQuantity));
    for (const char *box : {"Text4", "Text16", "Text31", "Text8"})
        control<ui::TextBox>(QString::fromLatin1(box))->setValue(eng::picture(0, kTrips));
    // Yesterday is only proposed here. Its data comes in through loadDay when the box is left.
    m_date->setValue(eng::Value(eng::Clock::instance().today().addDays(-1)));
    // Needs the slip copy opened above. The copy is still empty, so this lays out the columns and
    // sets GRID1_REC to 0.
    initSlipList();
    // Until this interval has passed grid3() returns nullptr, so loadDay and Destroy both test it.
    m_timer1->setInterval(200);
    m_date->setFocus();
}

void OChul1Form::Destroy()
{
    // The timers stop first so that neither handler can build or fill grid3 while the tables are
    // being closed. Then the grids let go of their sources, which would otherwise point at closed
    // tables.
    m_timer1->setEnabled(false);
    m_timer2->setEnabled(false);
    m_grid1->setRecordSource(nullptr);
    if (MyGrid *g = grid3())
        g->setRecordSource(nullptr);
    for (int area : {kScheduleArea, kSlipArea, kWaterArea})
        m_s.areas().close(area);
    Globals &g = m_s.g();
    if (g.mirox.get().isSet())
        g.mirox.get()->setEnabled(true);
}

void OChul1Form::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command1"))
        release();
}

MyGrid *OChul1Form::grid3() const
{
    // Looks the grid up by name on each call, so no stored pointer can outlive it.
    return findChild<MyGrid *>(QStringLiteral("grid3"), Qt::FindDirectChildrenOnly);
}

void OChul1Form::createGrid()
{
    // The cast relies on the class name "mygrid" producing a MyGrid; another class name here would
    // make it invalid.
    auto *g = static_cast<MyGrid *>(_grid(m_s, QStringLiteral("Ochul1_name"), QStringLiteral("grid3"),
                                          QStringLiteral("mygrid"), 32, 4, 237, 1020));
    g->init();
    // Qt stacks a newly made child above its siblings, so the panel has to be brought to the front
    // again.
    m_gridCar->raise();
}

QDate OChul1Form::chosenDay() const
{
    return m_date->date();
}

eng::LocalTable &OChul1Form::scheduleCopy()
{
    // The cast holds because openCopy put a LocalTable into this area; slipCopy relies on the same
    // for its own area. Neither may be called before Init or after Destroy.
    return static_cast<eng::LocalTable &>(m_s.areas().area(kScheduleArea));
}

eng::LocalTable &OChul1Form::slipCopy()
{
    return static_cast<eng::LocalTable &>(m_s.areas().area(kSlipArea));
}

void OChul1Form::grid_ini(ui::Grid &grid, QWidget &frame, eng::Cursor *source, int columns,
                          const GridLayoutLists &lists, int xPoint)
{
    // The st:: prefix is required: inside the class the plain name finds this member, which would
    // call itself without end.
    st::grid_ini(grid, frame, source, columns, lists, xPoint);
}

void OChul1Form::initSlipList()
{
    eng::LocalTable &copy = slipCopy();
    m_grid1->setRecordSource(nullptr);
    // The frame keeps its left edge at 2. The grid is its sibling on the form, not its child, so
    // it lands at 2 + 3 = 5, where the constructor put it.
    grid_ini(*m_grid1, *m_container4, &copy, 20, slipListLayout(), 2);
    // The last slip becomes the current row. On an empty copy goBottom leaves eof and 0 is stored.
    copy.goBottom();
    m_s.g().GRID1_REC = double(copy.eof() ? 0 : copy.recno());
    const Globals *g = &m_s.g();
    // Has to follow grid_ini, which replaces all columns and with them their colour functions.
    // Each function reads GRID1_REC when it is called, so moving the cyan row takes a new number
    // and a repaint, not another call of this method.
    for (int c = 1; c <= m_grid1->columnCount(); ++c)
        m_grid1->column(c).dynamicBackColor = [g](const eng::Record &r) {
            return r.recno() == int(g->GRID1_REC.get()) ? QColor(0, 255, 255) : QColor(255, 255, 255);
        };
    m_grid1->refresh();
}

void OChul1Form::slipHeaderClick(int column)
{
    if (column != 1)
        return;
    Globals &g = m_s.g();
    const QString old = g.old_colm.isSet() ? g.old_colm.get() : QString();
    // The old mark goes before the new one is set. On a second click both are Column1, and the
    // reverse order would turn it white again.
    if (const int n = m_grid1->columnNumber(old)) {
        ui::GridColumn &was = m_grid1->column(n);
        was.backColor = QColor(255, 255, 255);
        was.headerForeColor = QColor(0, 0, 0);
    }
    g.old_colm = QStringLiteral("Column1");
    ui::GridColumn &c = m_grid1->column(1);
    c.backColor = QColor(255, 255, 0);
    c.headerForeColor = QColor(255, 0, 0);
    // Without this the row colours of initSlipList would still apply to this column. The other
    // columns keep theirs, so the current row stays visible there.
    c.dynamicBackColor = {};
    eng::LocalTable &copy = slipCopy();
    // The record number is kept across the sorting because it names the slip, not its place:
    // record 7 stays current even if it now stands third. An empty copy gives 0 and skips the
    // move.
    const int rec = copy.eof() ? 0 : copy.recno();
    const int cono = copy.requireField(u"CONO");
    copy.setOrder([cono](const eng::Record &r) { return r.value(cono); }, QStringLiteral("CONO"));
    if (rec > 0)
        copy.go(rec);
    m_grid1->refresh();
}

void OChul1Form::showPlantTotals(const PlantTotals &t)
{
    // The day's totals arrive here from tot_yejung, but PastDayHost also exposes the method, so
    // these boxes can show the totals of a narrower set of slips until tot_yejung runs again.
    control<ui::TextBox>(QStringLiteral("Text5"))->setValue(eng::picture(t.load1, kQuantity));
    control<ui::TextBox>(QStringLiteral("Text30"))->setValue(eng::picture(t.load2, kQuantity));
    control<ui::TextBox>(QStringLiteral("Text16"))->setValue(eng::picture(t.trips1, kTrips));
    control<ui::TextBox>(QStringLiteral("Text31"))->setValue(eng::picture(t.trips2, kTrips));
    control<ui::TextBox>(QStringLiteral("Text7"))->setValue(eng::picture(t.load(), kQuantity));
    control<ui::TextBox>(QStringLiteral("Text8"))->setValue(eng::picture(t.trips(), kTrips));
}

void OChul1Form::tot_yejung()
{
    // Both sums are computed afresh from the records now in the copies, so a caller must finish
    // changing the copies first.
    showPlantTotals(plantTotals(slipCopy()));
    const ScheduleTotals t = scheduleTotals(scheduleCopy());
    control<ui::TextBox>(QStringLiteral("Text1"))->setValue(eng::picture(t.planned, kQuantity));
    control<ui::TextBox>(QStringLiteral("Text2"))->setValue(eng::picture(t.shipped, kQuantity));
    control<ui::TextBox>(QStringLiteral("Text3"))->setValue(eng::picture(t.remaining, kQuantity));
    control<ui::TextBox>(QStringLiteral("Text4"))->setValue(eng::picture(t.trips, kTrips));
}

void OChul1Form::loadDay()
{
    const QDate day = chosenDay();
    // An invalid date leaves the day shown before untouched, as does today after its message.
    if (!day.isValid())
        return;
    if (day == eng::Clock::instance().today()) {
        ui::messagebox(QStringLiteral("금일작업은 안됩니다"), ui::MB::Stop, QStringLiteral("날짜 확인"));
        return;
    }
    const DayFileRead read = appendDayFile(scheduleCopy(), m_s, scheduleDayFile(day));
    // A failed read is reported but does not stop the load; the grids and totals below are still
    // rebuilt from what the copies hold.
    if (!read.ok())
        ui::messagebox(read.error, ui::MB::Exclamation, QStringLiteral("일자 파일"));
    if (MyGrid *g = grid3())
        g->init();
    // The slips of the day shown before go first. Only the panel's reload runs between this and
    // initSlipList, so slips listed for the new day have to come in through it.
    slipCopy().zap();
    m_gridCar->reload();
    initSlipList();
    // Comes after the reload because it reads both copies; any earlier and the boxes could miss
    // slips.
    tot_yejung();
    m_gridCar->raise();
    m_gridCar->grid2()->raise();
}

} // namespace st
