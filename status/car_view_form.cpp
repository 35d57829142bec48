/*
 * Lists trucks with their trips and loads from a private copy of rows computed from the slip view.
 * Building has two steps that belong together: buildList() detaches the grid and replaces the
 * rows, then bindColumns() lays out the columns and attaches the new rows. The current row is
 * shared through the global no_recno, which the row-change handler writes and the column colours
 * read while painting. A header click reorders the same rows and repeats only the second step.
 */
#include "status/car_view_form.h"

#include "common/main_form_base.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "masters/pickers.h"
#include "status/truck_list.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QStyle>

namespace st {

CarViewForm::CarViewForm(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("CAR_VIEW"), parent)
    , m_s(s)
{
    setWindowTitle(QStringLiteral("차량별운행현황"));
    setFixedSize(430, 470);
    auto *frame = new ui::Label(QStringLiteral("Shape4"), QString(), this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(6, 6, 418, 458);
    // The frame and the title open the same picker; they differ only in the isediting flag, false
    // here and true for the title.
    frame->dblClick = [this] { openCarPicker(false); };
    auto *title = new ui::Label(QStringLiteral("Label10"), QStringLiteral("차량별  현황"), this);
    title->setGeometry(14, 12, 140, 28);
    QFont big = title->font();
    big.setPointSize(13);
    big.setBold(true);
    title->setFont(big);
    title->dblClick = [this] { openCarPicker(true); };
    auto *caption = MainFormBase::shownBox(QStringLiteral("Text23"), QRect(160, 14, 80, 24), this, Qt::AlignHCenter);
    caption->setValue(QStringLiteral("운행 대수"));
    MainFormBase::shownBox(QStringLiteral("Text1"), QRect(244, 14, 80, 24), this)->setValue(QStringLiteral("0 대"));
    auto *quit = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    quit->setGeometry(368, 10, 48, 32);

    m_grid = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid->setGeometry(14, 48, 402, 406);
    m_grid->setReadOnly(true);
    m_grid->setRecordMark(true);
    m_grid->dblClick = [this](int) {
        buildList();
        bindColumns();
    };
    m_grid->headerClick = [this](int column) { headerClick(column); };
    // The record number must be stored before the repaint, since the background colours compare
    // each row with it.
    m_grid->afterRowColChange = [this](int) {
        m_s.g().no_recno = eng::Value(double(m_rows->recno()));
        m_grid->setFocus();
        m_grid->viewport()->update();
    };
}

CarViewForm::~CarViewForm() = default;

eng::Cursor *CarViewForm::myResult1() const
{
    return m_rows.get();
}

void CarViewForm::Init()
{
    buildList();
    bindColumns();
    m_grid->setFocus();
    m_grid->setActiveColumn(1);
}

// The grid lets go of the rows here, while m_rows still exists, so it is not left pointing at a
// destroyed cursor.
void CarViewForm::Destroy()
{
    m_grid->setRecordSource(nullptr);
}

void CarViewForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command1"))
        release();
}

void CarViewForm::buildList()
{
    // Assigning m_rows below destroys the previous cursor, so the grid must drop it first. It
    // stays without a source until bindColumns() runs.
    m_grid->setRecordSource(nullptr);
    // The slip view of either station.
    m_rows = carViewRows(m_s.areas().area(QStringLiteral("chul_song")));
    control<ui::TextBox>(QStringLiteral("Text1"))->setValue(carViewCountText(m_rows->count()));
    m_rows->goTop();
    // With no rows there is no record to read a number from, so 1 is stored instead.
    m_s.g().no_recno = eng::Value(double(m_rows->eof() ? 1 : m_rows->recno()));
}

QList<ui::GridColumn> CarViewForm::columns() const
{
    // The colour functions keep a pointer to the globals and read no_recno at paint time, so
    // moving to another row needs a repaint but no new columns.
    const Globals *g = &m_s.g();
    // The current row is cyan in every column; elsewhere the column's own colour shows, yellow if
    // marked and white if not.
    auto back = [g](const QColor &other) {
        return [g, other](const eng::Record &r) {
            return r.recno() == int(g->no_recno.get().toNumber()) ? QColor(0, 255, 255) : other;
        };
    };
    QFont plain = m_grid->font(), bold = plain;
    bold.setBold(true);
    auto col = [&](int n, const char16_t *header, const char16_t *field, int width, const QString &picture = {}) {
        const bool marked = n == m_marked;
        return ui::GridColumn{.name = QStringLiteral("Column%1").arg(n),
                              .header = QString::fromUtf16(header),
                              .field = QString::fromUtf16(field),
                              .width = width,
                              .picture = picture,
                              .dynamicBackColor = back(marked ? QColor(255, 255, 0) : QColor(255, 255, 255)),
                              .font = marked ? bold : plain,
                              .headerFont = marked ? bold : plain,
                              .headerForeColor = marked ? QColor(255, 0, 0) : QColor(0, 0, 0),
                              .headerBackColor = marked ? QColor(255, 255, 0) : QColor()};
    };
    return {col(1, u"코드", u"CNO", 60), col(2, u"기사명", u"NAME", 120), col(3, u"회전수", u"회전수", 70, QStringLiteral("999")),
            col(4, u"m3", u"출하량", 100, QStringLiteral("9,999.99"))};
}

void CarViewForm::bindColumns()
{
    m_grid->setColumns(columns());
    m_grid->setRecordSource(m_rows.get());
    m_grid->refresh();
}

// Only the code and name columns can order the list; clicks on the trip and load headers are
// ignored. The mark is part of the fonts and colours fixed in columns(), so the columns have to be
// rebuilt for it to move.
void CarViewForm::headerClick(int column)
{
    if (column != 1 && column != 2)
        return;
    m_marked = column;
    // The field is looked up once here, and the sort key then reads it by index for each record.
    const int field = m_rows->requireField(column == 1 ? u"CNO" : u"NAME");
    m_rows->setOrder([field](const eng::Record &r) { return r.value(field); }, column == 1 ? QStringLiteral("CNO") : QStringLiteral("NAME"));
    m_rows->goTop();
    bindColumns();
}

void CarViewForm::openCarPicker(bool editing)
{
    Globals &g = m_s.g();
    // The picker call carries only the station and the name "car", so these globals have to be set
    // before it.
    g.head = 10.0;
    g.form_chk = g.mirox.get();
    g.isediting = editing;
    openPicker(m_s, QStringLiteral("car"));
}

} // namespace st
