/*
 * Lists one truck's trips from a set of rows that the form owns. Init re-reads the slip view, has
 * truckTrips build the rows and the total, fills the three boxes and binds the grid; Destroy
 * undoes the binding. Between the two the main form is disabled. The selected trip is held in the
 * global now_recno, which the grid's row change writes and the row colour reads.
 */
#include "status/car_disp1_form.h"

#include "common/grid_width.h"
#include "common/main_form.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "engine/dates.h"
#include "status/truck_trips.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QHeaderView>
#include <QStyle>

namespace st {

namespace {

struct TripColumn {
    const char *field;
    const char *header;
    int width;
};

// Left to right as shown. The widths add up to 654 of the grid's 696 pixels, so 42 are left for
// wider columns and the grid's own marks and scroll bar.
const TripColumn kColumns[] = {{"SAHO", "거래처", 150}, {"HYUN", "현장명", 150}, {"BHAP", "배합", 150}, {"TIME", "시간", 50},
                               {"LUBE", "톤", 60},       {"BNO", "호기", 44},     {"CHEK_CONT", "구분", 50}};

} // namespace

CarDisp1Form::CarDisp1Form(Station &s, const QString &cno, const QString &name, QWidget *parent)
    : ui::Form(QStringLiteral("car_disp1"), parent)
    , m_s(s)
    , m_cno(cno)
    , m_name(name)
{
    setWindowTitle(QStringLiteral("차량관리"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFixedSize(716, 436);

    auto *heading = new ui::Label(QStringLiteral("Label10"), QStringLiteral("차량별 현장 현황"), this);
    heading->setGeometry(10, 8, 300, 30);
    QFont big = heading->font();
    big.setPointSize(14);
    big.setBold(true);
    heading->setFont(big);

    auto box = [this](const char *name, int x, int y, int w) {
        auto *t = new ui::TextBox(QString::fromUtf8(name), this);
        t->setGeometry(x, y, w, 28);
        // Display boxes: disabled, their text as readable as an enabled one.
        t->setEnabled(false);
        QPalette p = t->palette();
        p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
        t->setPalette(p);
        return t;
    };
    box("Text2", 320, 10, 220);
    box("Text1", 550, 10, 156)->setAlignment(Qt::AlignCenter);

    m_grid = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid->setGeometry(10, 46, 696, 334);
    m_grid->setReadOnly(true);
    QFont bold = m_grid->font();
    bold.setBold(true);
    m_grid->setFont(bold);
    m_grid->horizontalHeader()->setFont(bold);

    auto *total = new ui::Label(QStringLiteral("Label1"), QStringLiteral("총합계:"), this);
    total->setGeometry(300, 392, 70, 28);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *tons = box("Text3", 374, 392, 150);
    tons->setMask(QStringLiteral("9,999,999.99"));
    tons->setAlignment(Qt::AlignRight);
    auto *ton = new ui::Label(QStringLiteral("Label2"), QStringLiteral("Ton"), this);
    ton->setGeometry(528, 392, 40, 28);

    auto *quit = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setGeometry(636, 388, 70, 36);
}

CarDisp1Form::~CarDisp1Form() = default;

eng::Cursor *CarDisp1Form::trips() const
{
    return m_rows.get();
}

void CarDisp1Form::Init()
{
    Globals &g = m_s.g();
    // mirox may be unset or hold a null pointer; both are tested before its form is used, here and
    // in Destroy.
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(false);
    // Fresh rows, so the main form sees them too.
    eng::Cursor &slips = m_s.areas().area(QStringLiteral("chul_song"));
    slips.requery();
    TruckTrips t = truckTrips(slips, eng::parseDateText(g.yydate.get()), m_cno);
    // The form takes over the rows, since the grid goes on reading them after this method has
    // ended.
    m_rows = std::move(t.rows);
    g.lube_total = t.total;

    control<ui::TextBox>(QStringLiteral("Text1"))->setValue(tripCountText(t.trips));
    control<ui::TextBox>(QStringLiteral("Text2"))->setValue(truckCaption(m_cno, m_name));
    control<ui::TextBox>(QStringLiteral("Text3"))->setValue(eng::Value(t.total));

    // Cyan for the row whose number is in now_recno, white for the others. The global is read at
    // each call, so a repaint is enough to move the mark.
    auto back = [&g](const eng::Record &r) {
        return r.recno() == int(g.now_recno.get()) ? QColor(0, 255, 255) : QColor(255, 255, 255);
    };
    QList<ui::GridColumn> cols;
    int n = 0;
    for (const TripColumn &c : kColumns)
        cols << ui::GridColumn{.name = QStringLiteral("Column%1").arg(++n),
                               .header = QString::fromUtf8(c.header),
                               .field = QString::fromUtf8(c.field),
                               .width = c.width,
                               .picture = QString::fromUtf8(c.field) == u"LUBE" ? QStringLiteral("999.99") : QString(),
                               .dynamicBackColor = back,
                               .headerFont = m_grid->font()};
    m_grid->setColumns(cols);
    m_grid->setRecordSource(m_rows.get());
    m_rows->goTop();
    // Set after goTop, so the mark starts on the first trip and not on a number left from an
    // earlier list.
    g.now_recno = double(m_rows->recno());
    // Keeps the active cell in column 1, so the list moves by rows. The column test ends a further
    // call that setActiveColumn may cause. The viewport is repainted because the old and the new
    // row both change colour. activeRow is stored where the colour test compares recno, so the two
    // have to count alike.
    m_grid->afterRowColChange = [this, &g](int column) {
        g.now_recno = double(m_grid->activeRow());
        if (column != 1)
            m_grid->setActiveColumn(1);
        m_grid->viewport()->update();
    };
    m_grid->keyPress = [this](const ui::EngineKey &k, int) {
        if (!k.is(ui::Key::Enter))
            return false;
        release();
        return true;
    };
    connectGridWidth(m_grid, 7, QStringLiteral("1"), this, m_s.folder());
    m_grid->refresh();
    m_grid->setFocus();
    m_grid->setActiveColumn(1);
}

void CarDisp1Form::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command1"))
        release();
}

void CarDisp1Form::Destroy()
{
    // The grid is a child widget, deleted by the base class after the member m_rows is gone, so it
    // has to let go of the rows first.
    m_grid->setRecordSource(nullptr);
    Globals &g = m_s.g();
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(true);
}

} // namespace st
