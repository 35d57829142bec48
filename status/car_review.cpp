/*
 * Lists the work day's trucks in a panel whose rows come from a local table rewritten at each
 * refresh. 차량운행현황 re-reads the slip view, works out the rows, replaces the table and binds the
 * grid to it. Row changes, the search and Enter work on that table's current row, which rowChanged
 * copies into no_recno. The panel keeps no pointer to the table: table() looks it up by alias, and
 * its callers test for null because the table may not be open.
 */
#include "status/car_review.h"

#include "common/main_form_base.h"
#include "data/station.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "masters/pickers.h"
#include "status/open.h"
#include "status/panel_size.h"
#include "status/truck_list.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"

namespace st {

namespace {

constexpr int kWidth = 206, kHeight = 262;

} // namespace

void CarReview::Grid2Handle::setVisible(bool on)
{
    // Hides or shows the grid alone; the title, the count and the search box stay.
    m_p.m_grid->setVisible(on);
}

CarReview::CarReview(Station &s, MainForm &host, QWidget *parent)
    : QWidget(parent)
    , m_s(s)
    , m_host(host)
{
    setObjectName(QStringLiteral("car_review1"));
    resize(kWidth, kHeight);
    m_frame = new ui::Label(QStringLiteral("Shape4"), QString(), this);
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setGeometry(0, 0, kWidth, kHeight);
    m_frame->dblClick = [this] { openCarPicker(false); };

    m_title = new ui::Label(QStringLiteral("Label10"), QStringLiteral("차량별 현황"), this);
    m_title->setGeometry(6, 4, 96, 22);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->dblClick = [this] { openCarPicker(true); };
    m_count = MainFormBase::shownBox(QStringLiteral("Text1"), QRect(104, 4, 96, 22), this);
    m_count->setValue(QStringLiteral("0 대"));

    m_grid = new ui::Grid(QStringLiteral("Grid2"), this);
    m_grid->setGeometry(6, 30, kWidth - 12, 194);
    m_grid->setReadOnly(true);
    m_grid->setRecordMark(true);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A list of rows: Tab goes on to the search box.
    m_grid->setTabKeyNavigation(false);
    m_grid->afterRowColChange = [this](int) { rowChanged(); };
    m_grid->rightClick = [this](int column) {
        if (column == 1)
            openTrips();
    };
    // Enter on a row does what the right-click on its truck does.
    m_grid->keyPress = [this](const ui::EngineKey &k, int) {
        if (!k.is(ui::Key::Enter))
            return false;
        openTrips();
        return true;
    };

    m_caption = new ui::Label(QStringLiteral("Label1"), QStringLiteral("내역-차번:"), this);
    m_caption->setGeometry(6, 230, 66, 24);
    m_caption->dblClick = [this] { openCarPicker(true); };
    m_search = new ui::TextBox(QStringLiteral("Text18"), this);
    m_search->setGeometry(74, 230, 62, 24);
    m_search->click = [this] { searchClick(); };
    m_search->keyPress = [this](const ui::EngineKey &k) {
        if (!k.is(ui::Key::Enter))
            return false;
        searchClick();
        return true;
    };
    m_size = new ui::CommandButton(QStringLiteral("Command9"), QStringLiteral("확대"), this);
    m_size->setGeometry(140, 230, 60, 24);
    m_size->setToolTip(QStringLiteral("자료를 많이 보이게함"));
    m_size->click = [this] { Command9_Click(); };

    // The list and its search box follow the schedule grid.
    QWidget::setTabOrder(m_host.Grid3(), m_grid);
    // Qt chains widgets of one window only, so the panel's parent has to lie in the same window as
    // the host's Grid3.
    QWidget::setTabOrder(m_grid, m_search);
    QWidget::setTabOrder(m_search, m_size);
}

eng::Cursor *CarReview::table() const
{
    return m_s.areas().find(kTruckListAlias);
}

bool CarReview::enlarged() const
{
    return panelEnlarged(*m_size);
}

void CarReview::refreshList()
{
    // The body throws again even after it has put the last list back; the error ends in this
    // guard.
    ui::guarded(QStringLiteral("car_review1.grid2.init"), [this] { 차량운행현황(); });
}

void CarReview::차량운행현황()
{
    Globals &g = m_s.g();
    eng::WorkAreas &areas = m_s.areas();
    const QDate day = eng::parseDateText(g.yydate.get());
    // A work day in May gives the range from 1 January of that year to that day.
    g.s_date = QDate(day.year(), 1, 1);
    g.e_date = day;
    // Without the slip view (start-up reported it) the list stays empty.
    eng::Cursor *view = areas.find(QStringLiteral("chul_song"));
    if (!view)
        return;
    eng::Cursor &slips = *view;
    // Computed before the table is touched: a failed re-query leaves the
    // last list showing.
    slips.requery();
    const std::unique_ptr<eng::MemCursor> rows = truckListRows(slips, day);

    const QString path = m_s.path(kTruckListFile);
    // The grid lets go of the table before it is closed, and the table is closed before create
    // writes its file anew.
    m_grid->setRecordSource(nullptr);
    if (areas.find(kTruckListAlias))
        areas.close(kTruckListAlias);
    try {
        eng::LocalTable::create(path, rows->fields());
    } catch (...) {
        // Another program holds the file: the last list, as the file still
        // has it, before the error is reported.
        try {
            // Opening may fail as well; then the grid stays without a source, and the outer throw
            // still passes on the error from create.
            bindList(&areas.useTable(0, path, kTruckListAlias));
        } catch (const eng::EngineError &) {
            // the first error is the one to report
        }
        throw;
    }
    eng::LocalTable &t = areas.useTable(0, path, kTruckListAlias);
    t.appendFrom(*rows);
    t.goTop();
    // An empty list has no current row and stores 1.
    g.no_recno = eng::Value(t.eof() ? 1.0 : double(t.recno()));
    m_count->setValue(truckCountText(t.count()));
    bindList(&t);
    // As the engine left it: the list's table selected (callers select
    // their own area again).
    areas.select(kTruckListAlias);
}

void CarReview::bindList(eng::Cursor *list)
{
    m_grid->setColumns({{.name = QStringLiteral("Column1"), .header = QStringLiteral("차번"), .field = QStringLiteral("cno"), .width = 50},
                        {.name = QStringLiteral("Column2"),
                         .header = QStringLiteral("탕수"),
                         .field = QStringLiteral("일회전수"),
                         .width = 40,
                         .picture = QStringLiteral("999")},
                        {.name = QStringLiteral("Column3"),
                         .header = QStringLiteral("출하량"),
                         .field = QStringLiteral("출하량"),
                         .width = 62,
                         .picture = QStringLiteral("999.99")}});
    m_grid->setRecordSource(list);
    m_grid->refresh();
}

void CarReview::rowChanged()
{
    eng::Cursor *list = table();
    if (!list)
        return;
    m_grid->raise();
    // The cursor has to stand on the new row already; searchClick moves it before it calls this
    // method.
    m_s.g().no_recno = eng::Value(double(list->recno()));
    m_grid->setFocus();
    m_search->setValue(list->value(u"cno").toText());
}

void CarReview::searchClick()
{
    eng::Cursor *list = table();
    // 0 stands for a missing table as well as for no match, and both lead to the host's Grid3.
    const int found = list ? findTruck(*list, m_search->value()) : 0;
    if (found > 0) {
        list->go(found);
        m_grid->refresh();
        // Sets no_recno before the trips open, whether or not the grid reports the move itself.
        rowChanged();
        openTrips();
    } else {
        m_s.areas().select(QStringLiteral("chul_yejung"));
        ui::Grid *grid3 = m_host.Grid3();
        grid3->setFocus();
        grid3->setActiveColumn(3);
    }
    // Comes last, because rowChanged has put the found truck's number into the box.
    m_search->setValue(QString());
}

void CarReview::openTrips()
{
    // An empty list opens nothing. openTruckTrips is given no truck, so the wanted row has to be
    // current before this is called.
    if (eng::Cursor *list = table(); list && !list->eof())
        openTruckTrips(m_s);
}

void CarReview::openCarPicker(bool editing)
{
    Globals &g = m_s.g();
    // Set before openPicker, which is given just the station and the picker's name. car_RECNO
    // keeps its value when not editing.
    g.head = 10.0;
    g.form_chk = g.mirox.get();
    g.isediting = editing;
    if (editing)
        g.car_RECNO = 1.0;
    openPicker(m_s, QStringLiteral("car"));
}

void CarReview::Command9_Click()
{
    if (table())
        m_s.areas().select(kTruckListAlias);
    togglePanelSize(*this, *m_frame, *m_grid, {m_caption, m_search}, *m_size);
    update();
    if (eng::Cursor *list = table())
        m_count->setValue(resizedCountText(*list));
}

TruckList *placeTruckList(Station &s, MainForm &host, const QPoint &at)
{
    // The host's form becomes the Qt parent and deletes the panel with itself, so the caller gets
    // a pointer it does not own. show() is needed because a child added to a form that is already
    // visible stays hidden until asked.
    auto *panel = new CarReview(s, host, host.form());
    panel->move(at);
    panel->show();
    return panel;
}

} // namespace st
