/*
 * Shows a movable panel with one row per truck and a line of totals under the columns. reload()
 * fetches a new cursor for the host's chosen day and build() fills the totals and picks the first
 * row, while bindColumns() rebuilds the grid's columns around the current cursor and the marked
 * sort column. The global GRID2_REC holds the record number of the current row, and the row
 * colours are read from it at painting time. A right-click on a truck hands its number to the
 * host's slip list.
 */
#include "status/grid_car.h"

#include "common/main_form_base.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "engine/numbers.h"
#include "status/def_grid.h"
#include "status/truck_month.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace st {

namespace {
// The same widths place the grid's columns and the total boxes, which keeps each total under its
// figures.
constexpr int kCodeWidth = 44, kNameWidth = 72, kFigureWidth = 56;
constexpr int kGridTop = 4, kGridHeight = 132, kTotalsTop = kGridTop + kGridHeight + 2;

// One figure column and its total. The position in the table below also selects the total box and
// the entry of truckMonthTotals(), so the three orders must agree.
struct SummaryColumn {
    const char16_t *caption;
    const char16_t *field;
    const char *mask;
    const char *totalMask;
};
// Columns 3 to 16 with their total boxes Text10..Text15, Text17..Text24.
const SummaryColumn kFigures[] = {
    {u"출 하 량", u"출하량", "999.99", "99,999.99"},     {u"회전수", u"회전수", "999", "9999"},
    {u"회차량", u"회차량", "999.99", "99,999.99"},       {u"회차수", u"회차수", "999", "9999"},
    {u"총 출하량", u"총출하량", "999.99", "99,999.99"},  {u"총회전수", u"총회전수", "999", "9999"},
    {u"삭제량", u"삭제량", "999.99", "99,999.99"},       {u"삭제수", u"삭제수", "999", "9999"},
    {u"월 출하량", u"월_출하량", "9999.99", "99,999.99"}, {u"월회전수", u"월_회전수", "999", "9999"},
    {u"Km이상", u"일Km이상", "999", "9999"},             {u"월Km이상", u"월Km이상", "999", "9999"},
    {u"일물차", u"일물차", "999", "9999"},               {u"월물차", u"월물차", "999", "9999"},
};

// The numbering skips Text16: indexes 0 to 5 give Text10 to Text15, and 6 to 13 give Text17 to
// Text24.
QString totalBoxName(int i) { return QStringLiteral("Text%1").arg(i < 6 ? 10 + i : 11 + i); }
} // namespace

GridCarPanel::GridCarPanel(Station &s, PastDayHost &host, const QString &name, QWidget *parent)
    : QFrame(parent), m_s(s), m_host(host)
{
    setObjectName(name);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_grid = new ui::Grid(QStringLiteral("Grid2"), this);
    m_grid->setReadOnly(true);
    m_grid->setRecordMark(true);
    m_grid->setDeleteMark(false);
    m_grid->setScrollBars(2);
    m_grid->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    m_grid->verticalHeader()->setDefaultSectionSize(25);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The column widths come to 44 + 72 + 14 * 56 = 900; with the 44 extra pixels the grid is 944
    // wide.
    m_grid->setGeometry(4, kGridTop, 4 + kCodeWidth + kNameWidth + 14 * kFigureWidth + 40, kGridHeight);
    // Mouse events over the cells go to the viewport and not to the panel, so dragging has to be
    // caught there.
    m_grid->viewport()->installEventFilter(this);
    m_grid->dblClick = [this](int) { reload(); };
    m_grid->headerClick = [this](int c) { headerClick(c); };
    m_grid->rightClick = [this](int c) {
        if (c == 1)
            truckRightClick();
    };
    // Moving to another row changes only the global record number. The whole viewport is repainted
    // because both the row left and the row entered need a new colour.
    m_grid->afterRowColChange = [this](int) {
        if (!m_rows || m_rows->eof())
            return;
        m_s.g().GRID2_REC = double(m_rows->recno());
        m_grid->setFocus();
        m_grid->setActiveColumn(1);
        raise();
        m_grid->viewport()->update();
    };

    // The total boxes get an empty rectangle here; bindColumns() places them, so it must run after
    // they all exist.
    auto *head = MainFormBase::shownBox(QStringLiteral("Text9"), QRect(), this, Qt::AlignHCenter);
    head->setValue(QStringLiteral("합   계"));
    head->setEnabled(false);
    for (int i = 0; i < 14; ++i) {
        auto *box = MainFormBase::shownBox(totalBoxName(i), QRect(), this);
        box->setEnabled(false);
        m_totals << box;
    }
    bindColumns();
    resize(m_grid->x() + m_grid->width() + 4, kTotalsTop + 26);
}

GridCarPanel::~GridCarPanel() = default;

void GridCarPanel::bindColumns()
{
    Globals *g = &m_s.g();
    QList<ui::GridColumn> cols;
    // Gives every column an explicit font and header colour, so a column that was marked before
    // loses its bold and red when the columns are rebuilt.
    auto mark = [this](ui::GridColumn &c, int n) {
        const bool marked = n == m_marked;
        QFont f = m_grid->font();
        f.setBold(marked);
        c.font = f;
        c.headerFont = f;
        c.headerForeColor = marked ? QColor(255, 0, 0) : QColor(0, 0, 0);
        if (marked)
            c.backColor = QColor(255, 255, 0);
        c.resizable = false;
    };
    // Reads the global anew for each cell drawn, so a change of row needs a repaint but no new
    // columns.
    auto back = [g](const eng::Record &r) {
        return r.recno() == int(g->GRID2_REC.get()) ? QColor(240, 208, 48) : QColor(40, 148, 255);
    };
    ui::GridColumn code = ui::fieldColumn(1, QStringLiteral("코드"), QStringLiteral("CNO"), kCodeWidth);
    ui::GridColumn name = ui::fieldColumn(2, QStringLiteral("기사명"), QStringLiteral("NAME"), kNameWidth);
    mark(code, 1);
    mark(name, 2);
    cols << code << name;
    int n = 3;
    for (const SummaryColumn &f : kFigures) {
        ui::GridColumn c = ui::fieldColumn(n, QString::fromUtf16(f.caption), QString::fromUtf16(f.field), kFigureWidth,
                                           QString::fromLatin1(f.mask));
        // n numbers this column and is then advanced for the next one, running from 3 to 16.
        mark(c, n++);
        cols << c;
    }
    // The marked column already has a fixed yellow and is left out, so it stays yellow on the
    // current row too.
    for (ui::GridColumn &c : cols)
        if (!c.backColor.isValid())
            c.dynamicBackColor = back;
    // The grid is detached while its columns are exchanged, then bound to the cursor again, or to
    // nothing before the first load.
    m_grid->setRecordSource(nullptr);
    m_grid->setColumns(cols);
    m_grid->setRecordSource(m_rows.get());
    m_grid->column(1).inputMask = QStringLiteral("9999");
    // The totals row under its columns.
    const int left = m_grid->x() + m_grid->frameWidth() + m_grid->verticalHeader()->sizeHint().width();
    int x = left;
    QList<int> edges;
    // Collects the left edge of each column. The first figure column starts at left + 44 + 72, so
    // total i takes edge i + 2.
    for (int i = 0; i < cols.size(); ++i) {
        edges << x;
        x += cols[i].width;
    }
    findChild<ui::TextBox *>(QStringLiteral("Text9"))->setGeometry(edges[0], kTotalsTop, kCodeWidth + kNameWidth, 24);
    for (int i = 0; i < m_totals.size(); ++i)
        m_totals[i]->setGeometry(edges[i + 2], kTotalsTop, kFigureWidth, 24);
}

// Also works before any load: without rows the fourteen totals are zero.
void GridCarPanel::build()
{
    const QList<double> sums = m_rows ? truckMonthTotals(*m_rows) : QList<double>(14, 0.0);
    for (int i = 0; i < m_totals.size(); ++i)
        m_totals[i]->setValue(eng::picture(sums.value(i), QString::fromLatin1(kFigures[i].totalMask)));
    if (m_rows)
        m_rows->goTop();
    // Record numbers start at 1, so 0 stands for no current row and none is painted amber.
    m_s.g().GRID2_REC = double(m_rows && !m_rows->eof() ? m_rows->recno() : 0);
    bindColumns();
}

void GridCarPanel::reload()
{
    const QDate day = m_host.chosenDay();
    if (!day.isValid())
        return;
    // Loaded into a local cursor first, so a failed load leaves the old rows and their display in
    // place.
    std::unique_ptr<eng::MemCursor> rows;
    if (!ui::guarded(QStringLiteral("_grid_car.Reload"), [&] { rows = reloadTruckMonth(m_s, day); }))
        return;
    // The assignment below destroys the old cursor, which the grid would otherwise still point to.
    m_grid->setRecordSource(nullptr);
    m_rows = std::move(rows);
    // The order by name belonged to the cursor just replaced and has to be set again on the new
    // one. It comes before build(), whose first row must be the first by name.
    if (m_marked == 2)
        headerClick(2);
    build();
}

// Only the truck number and the name can be sorted by; clicks on the figure headers do nothing.
// Without rows the mark is still kept, and the next reload() applies it.
void GridCarPanel::headerClick(int column)
{
    if (column != 1 && column != 2)
        return;
    m_marked = column;
    if (m_rows) {
        const int cno = m_rows->requireField(u"CNO"), name = m_rows->requireField(u"NAME");
        const int first = column == 1 ? cno : name, second = column == 1 ? name : cno;
        // The first field is padded to ten characters so that the second cannot run into it:
        // unpadded, "12" followed by "3" and "123" followed by nothing would give the same key.
        m_rows->setOrder([first, second](const eng::Record &r) {
            return eng::Value(r.value(first).toText().leftJustified(10) + r.value(second).toText());
        }, column == 1 ? QStringLiteral("CNO") : QStringLiteral("NAME"));
        // The top is the first row in the new order, so the current row moves there with each
        // sort.
        m_rows->goTop();
        m_s.g().GRID2_REC = double(m_rows->eof() ? 0 : m_rows->recno());
    }
    bindColumns();
}

// Uses the row the cursor stands on and changes only the host's slip list, not this panel.
void GridCarPanel::truckRightClick()
{
    if (!m_rows || m_rows->eof())
        return;
    fillTruckSlips(m_s, m_host, m_rows->value(u"CNO").toText());
}

// Drags the panel by the distance the mouse went since the last event: from (200, 150) to (207,
// 146) it moves by 7 and -4. Global positions are used because the panel itself moves under the
// mouse, which would distort local ones.
bool GridCarPanel::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_grid->viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove)) {
        auto *m = static_cast<QMouseEvent *>(e);
        const QPoint at = m->globalPosition().toPoint();
        Globals &g = m_s.g();
        // The stored point may not exist before the first press or move. Both coordinates are set
        // together below, so testing one is enough.
        if (e->type() == QEvent::MouseMove && (m->buttons() & Qt::LeftButton) && g._oldXpoint.exists())
            move(pos() + QPoint(at.x() - int(g._oldXpoint.get()), at.y() - int(g._oldYpoint.get())));
        if (e->type() == QEvent::MouseButtonPress && m->button() != Qt::LeftButton)
            return QFrame::eventFilter(o, e);
        g._oldXpoint = double(at.x());
        g._oldYpoint = double(at.y());
    }
    // The event is passed on, so the grid still handles the click that starts a drag.
    return QFrame::eventFilter(o, e);
}

} // namespace st
