/*
 * Runs the free grid_ini for a component that owns both its frame and its grid. init puts the slip
 * copy of work area 30 into the grid; after that the row and header handlers write the station's
 * globals GRID1_REC and old_colm. Those globals are shared, so other code that writes them changes
 * which row is painted here. The constructor leaves the grid with one bare column, and its owner
 * has to call init, after the slip copy is open, to get the real list.
 */
#include "status/grid_ini_component.h"

#include "data/station.h"
#include "engine/error.h"
#include "engine/work_areas.h"
#include "status/def_grid.h"
#include "status/past_day_layouts.h"
#include "ui/grid.h"

#include <QHeaderView>

namespace st {

namespace {
constexpr int kSlipArea = 30;
}

GridIniComponent::GridIniComponent(Station &s, const QString &name, QWidget *parent)
    : QFrame(parent), m_s(s)
{
    setObjectName(name);
    m_frame = new QFrame(this);
    m_frame->setObjectName(name + QStringLiteral("1"));
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setGeometry(0, 0, 300, 240);
    m_grid = new ui::Grid(QStringLiteral("Grid1"), m_frame);
    m_grid->setGeometry(3, 3, 294, 234);
    m_grid->setReadOnly(false);
    m_grid->setDeleteMark(false);
    m_grid->setScrollBars(2);
    m_grid->horizontalHeader()->setFixedHeight(38);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    m_grid->setColumns({ui::GridColumn{.name = QStringLiteral("Column1"), .header = QStringLiteral("송장No")}});
    m_grid->afterRowColChange = [this](int) {
        if (eng::Cursor *c = m_grid->recordSource(); c && !c->eof())
            m_s.g().GRID1_REC = double(c->recno());
        m_grid->setFocus();
        m_grid->setActiveColumn(1);
        m_grid->raise();
        m_grid->viewport()->update();
    };
    m_grid->headerClick = [this](int c) { headerClick(c); };
    resize(300, 240);
}

void GridIniComponent::grid_ini(int gridNo, eng::Cursor *source, int columns, int contaNo, const GridLayoutLists &lists,
                                int xPoint)
{
    // The constructor makes only frame 1 with Grid1 in it, so other numbers end in the error below
    // unless matching children are added.
    auto *frame = findChild<QFrame *>(objectName() + QString::number(contaNo), Qt::FindDirectChildrenOnly);
    ui::Grid *grid = frame ? frame->findChild<ui::Grid *>(QStringLiteral("Grid%1").arg(gridNo)) : nullptr;
    if (!grid)
        throw eng::EngineError(eng::ErrMemberNotFound,
                               QStringLiteral("%1 에 틀 %2 의 Grid%3 이(가) 없습니다").arg(objectName()).arg(contaNo).arg(gridNo),
                               QStringLiteral("grid_ini"));
    st::grid_ini(*grid, *frame, source, columns, lists, xPoint);
    // Qt clips a child to its parent, so the component grows to the frame's right edge: a frame
    // 900 wide at x 2 needs 902. It never shrinks.
    resize(std::max(width(), frame->x() + frame->width()), height());
}

void GridIniComponent::init()
{
    eng::Cursor *copy = m_s.areas().find(kSlipArea);
    if (copy)
        copy->goTop();
    m_grid->setRecordSource(nullptr);
    grid_ini(1, copy, 20, 1, slipListLayout(), 2);
    if (copy) {
        // An empty copy is at eof even after goBottom and stores 0.
        copy->goBottom();
        m_s.g().GRID1_REC = double(copy->eof() ? 0 : copy->recno());
    }
    Globals *g = &m_s.g();
    // The record number is read through the pointer at each call, so a later row change needs only
    // a repaint.
    paintCurrentRow(*m_grid, [g] { return g->GRID1_REC.isSet() ? g->GRID1_REC.get() : 0.0; });
    m_grid->refresh();
}

void GridIniComponent::headerClick(int column)
{
    if (column != 1)
        return;
    Globals &g = m_s.g();
    const QString old = g.old_colm.isSet() ? g.old_colm.get() : QString();
    // The old mark is cleared before the new one is set, since both can be Column1.
    if (const int n = m_grid->columnNumber(old)) {
        m_grid->column(n).backColor = QColor(255, 255, 255);
        m_grid->column(n).headerForeColor = QColor(0, 0, 0);
    }
    g.old_colm = QStringLiteral("Column1");
    ui::GridColumn &c = m_grid->column(1);
    c.backColor = QColor(255, 255, 0);
    c.dynamicBackColor = {};
    c.headerForeColor = QColor(255, 0, 0);
    // The table keeps its order: no index is built on the slip copy.
    m_grid->refresh();
}

} // namespace st
