/*
 * Keeps a standby list of trucks on screen from a view that stays open as long as the panel.
 * buildList re-reads, filters, counts and binds it; the start, the timer, the marker change, the
 * browse window and the rotation all go through it. Work on the truck server asks truck() first
 * and stops when that returns null. m_view is null if the start did not get that far, so the
 * handlers test it. NO1_RECNO holds the marked row for the colours set in bindList.
 */
#include "status/car_standby.h"

#include "data/station.h"
#include "engine/error.h"
#include "engine/viewcursor.h"
#include "status/panel_size.h"
#include "status/truck_notice.h"
#include "status/truck_standby.h"
#include "ui/browse.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/timer.h"

#include <QEventLoop>
#include <QTimer>

namespace st {

namespace {

constexpr int kWidth = 206, kHeight = 300;
// The start-truck read is tried for 3 s, a pause between the tries.
constexpr int kReadWindowMs = 3000, kReadPauseMs = 250;
// How often tmrStandby brings the list up to date.
constexpr int kStandbyIntervalMs = 30000;

const QString kBusyCaption = QStringLiteral("차량대기 정리중...");

// A nested event loop, so painting and timers go on during the wait. Qt holds clicks and keys back
// until a later loop takes them, so no button handler starts while readStartTruck is under way.
void waitPainting(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

CarStandby::CarStandby(Station &s, QWidget *parent)
    : QWidget(parent)
    , m_s(s)
{
    pause = waitPainting;
    setObjectName(QStringLiteral("car_standby"));
    resize(kWidth, kHeight);
    m_frame = new ui::Label(QStringLiteral("Shape4"), QString(), this);
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setGeometry(0, 0, kWidth, kHeight);
    m_frame->dblClick = [] {};

    m_title = new ui::Label(QStringLiteral("Label10"), QStringLiteral("대기 차량"), this);
    m_title->setGeometry(6, 4, 96, 22);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->dblClick = [this] { ui::guarded(QStringLiteral("car_standby.Label10.DblClick"), [this] { changeMarker(); }); };
    m_count = new ui::TextBox(QStringLiteral("txt대기차량수"), this);
    m_count->setGeometry(104, 4, 96, 22);
    // Read-only, not disabled: Qt gives a disabled widget no mouse events, and the double-click
    // below needs them.
    m_count->setReadOnly(true);
    m_count->setFocusPolicy(Qt::NoFocus);
    m_count->setAlignment(Qt::AlignRight);
    m_count->setValue(QStringLiteral("0 대"));
    m_count->dblClick = [this] { ui::guarded(QStringLiteral("car_standby.txt대기차량수.DblClick"), [this] { changeMarker(); }); };

    m_grid = new ui::Grid(QStringLiteral("Grid2"), this);
    m_grid->setGeometry(6, 30, kWidth - 12, 204);
    m_grid->setRecordMark(false);
    m_grid->setDeleteMark(false);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->afterRowColChange = [this](int) { rowChanged(); };
    m_grid->rightClick = [this](int) { ui::guarded(QStringLiteral("car_standby.Grid2.RightClick"), [this] { Grid2_RightClick(); }); };

    m_size = new ui::CommandButton(QStringLiteral("Command9"), QStringLiteral("확대"), this);
    m_size->setGeometry(140, 240, 60, 24);
    m_size->setToolTip(QStringLiteral("자료를 많이 보이게함"));
    m_size->click = [this] { ui::guarded(QStringLiteral("car_standby.Command9.Click"), [this] { Command9_Click(); }); };
    m_start = new ui::TextBox(QStringLiteral("txt시작차량"), this);
    m_start->setGeometry(6, 270, 62, 24);
    m_start->setMask(QStringLiteral("9999"));
    m_start->click = [] {};
    m_rotate = new ui::CommandButton(QStringLiteral("cmd시작차량정렬"), QStringLiteral("시작차량정렬"), this);
    m_rotate->setGeometry(72, 270, 128, 24);
    m_rotate->click = [this] { ui::guarded(QStringLiteral("car_standby.cmd시작차량정렬.Click"), [this] { 시작차량정렬_Click(); }); };

    m_timer = new ui::Timer(QStringLiteral("tmrStandby"), this);
    m_timer->setInterval(kStandbyIntervalMs);
    m_timer->onTimer = [this] { ui::guarded(QStringLiteral("car_standby.tmrStandby.Timer"), [this] { standbyTick(); }); };

    QWidget::setTabOrder(m_grid, m_start);
    QWidget::setTabOrder(m_start, m_rotate);
    QWidget::setTabOrder(m_rotate, m_size);

    // The timer comes last: a pause in readStartTruck runs an event loop, in which a tick would
    // rebuild the list before the start is done. Without a truck server the view stays unopened
    // and the timer off.
    ui::guarded(QStringLiteral("car_standby.Init"), [this] {
        if (!truck())
            return;
        m_view = m_s.openView(kStandbyView);
        m_view->setName(kStandbyAlias);
        buildList();
        readStartTruck();
        m_timer->setEnabled(true);
    });
}

CarStandby::~CarStandby()
{
    // The grid lets go of the view before it closes. The close is guarded because an exception
    // that leaves a destructor ends the program.
    m_grid->setRecordSource(nullptr);
    if (m_view)
        ui::guarded(QStringLiteral("car_standby.Destroy"), [this] { m_view->close(); });
}

eng::Connection *CarStandby::truck()
{
    return truckServerOrNotice(m_s);
}

bool CarStandby::enlarged() const
{
    return panelEnlarged(*m_size);
}

void CarStandby::buildList()
{
    if (!m_view)
        return;
    m_s.setCaption(kBusyCaption);
    // Unbound during the re-read, so the grid does not read rows while they are replaced; bindList
    // puts the view back.
    m_grid->setRecordSource(nullptr);
    m_view->requery();
    keepStandbyRows(*m_view, planDateKey(m_s.g().yydate.get()));
    m_count->setValue(standbyCountText(m_view->count()));
    // 0 marks no row, for an empty list. Set before bindList, whose colours read it.
    m_s.g().NO1_RECNO = double(m_view->eof() ? 0 : m_view->recno());
    bindList();
    // A caption that something else has set in the meantime is left alone.
    if (m_s.window() && m_s.window()->caption() == kBusyCaption)
        m_s.setCaption(QStringLiteral("레미콘 출하 관리"));
}

void CarStandby::bindList()
{
    // Reads the global at each call, so rowChanged moves the yellow mark with a repaint and no new
    // binding.
    const auto current = [this](const eng::Record &r) {
        return r.recno() == int(m_s.g().NO1_RECNO.get()) ? QColor(Qt::yellow) : QColor(Qt::white);
    };
    // Worked out per row, with no field behind it: MonthTotal 120 and DayTotal 3 show 123.
    const auto total = [](const eng::Record &r) {
        return eng::Value(r.value(u"MonthTotal").toNumber() + r.value(u"DayTotal").toNumber());
    };
    m_grid->setColumns({{.name = QStringLiteral("Column1"), .header = QStringLiteral("차번"), .field = QStringLiteral("CarNo"),
                         .width = 40, .dynamicBackColor = current, .resizable = false},
                        {.name = QStringLiteral("Column2"), .header = QStringLiteral("월계"), .source = total, .width = 36,
                         .picture = QStringLiteral("9999"), .alignment = Qt::AlignRight | Qt::AlignVCenter,
                         .dynamicBackColor = current, .resizable = false},
                        {.name = QStringLiteral("Column3"), .header = QStringLiteral("순번"), .field = QStringLiteral("StandbyOrder"),
                         .width = 32, .readOnly = false, .picture = QStringLiteral("999"),
                         .alignment = Qt::AlignRight | Qt::AlignVCenter, .dynamicBackColor = current, .resizable = false},
                        {.name = QStringLiteral("Column4"), .header = QStringLiteral("시간"), .field = QStringLiteral("TagTime"),
                         .width = 64, .readOnly = false, .dynamicBackColor = current, .resizable = false}});
    m_grid->setRecordSource(m_view.get());
    m_grid->refresh();
}

void CarStandby::rowChanged()
{
    if (!m_view || m_view->eof())
        return;
    m_s.g().NO1_RECNO = double(m_view->recno());
    // The rotation takes its start from this box, so choosing a row also chooses the start truck
    // and replaces a typed number.
    m_start->setValue(m_view->value(u"CarNo").toText());
    m_grid->viewport()->update();
}

void CarStandby::standbyTick()
{
    buildList();
}

void CarStandby::changeMarker()
{
    eng::Connection *c = truck();
    if (!c)
        return;
    // The stamp is written before the list is read again. The timer is switched on afterwards,
    // since a start that stopped early left it off.
    stampStandbyChange(*c);
    standbyTick();
    m_timer->setEnabled(true);
}

void CarStandby::Command9_Click()
{
    if (m_view) {
        m_view->requery();
        keepStandbyRows(*m_view, planDateKey(m_s.g().yydate.get()));
    }
    togglePanelSize(*this, *m_frame, *m_grid, {m_rotate, m_start}, *m_size);
    m_grid->refresh();
    update();
    if (m_view)
        m_count->setValue(standbyCountText(m_view->count()));
}

void CarStandby::Grid2_RightClick()
{
    if (!m_view)
        return;
    m_grid->setRecordSource(nullptr);
    m_view->requery();
    showAllStandbyRows(*m_view);
    QList<ui::BrowseColumn> cols;
    // The longer of the name and the field's width, the latter cut at 20, plus 1: StandbyOrder
    // with width 4 gives 13, a name of 5 letters with width 50 gives 21.
    for (const eng::FieldDef &f : m_view->fields())
        cols << ui::BrowseColumn{.field = f.name, .chars = std::max(int(f.name.size()), std::min(f.width, 20)) + 1};
    {
        // The inner block destroys the window before buildList re-reads the view that it works on.
        ui::BrowseWindow w(*m_view, kStandbyView, cols, ui::CellRect{2, 2, 40, 120});
        w.setEditable(true);
        w.browse();
    }
    buildList();
}

void CarStandby::readStartTruck()
{
    eng::Connection *c = truck();
    if (!c)
        return;
    for (int waited = 0;; waited += kReadPauseMs) {
        try {
            // The st:: is needed because the member of the same name hides the function.
            m_start->setValue(st::readStartTruck(*c));
            return;
        } catch (const eng::EngineError &e) {
            qWarning("car_standby: the start truck cannot be read: %s", qPrintable(e.message()));
            if (waited >= kReadWindowMs)
                break;
        }
        pause(kReadPauseMs);
    }
    ui::messagebox(QStringLiteral("SQL ERROR "), ui::MB::OK | ui::MB::Question, QStringLiteral("확인"));
}

void CarStandby::시작차량정렬_Click()
{
    eng::Connection *c = truck();
    if (!c)
        return;
    // What the list holds goes first: the rotation then renumbers it.
    if (m_view)
        m_view->send();
    const RotationOutcome out = rotateStandby(*c, planDateKey(m_s.g().yydate.get()), m_start->value());
    // Nothing leaves the list as it is, and Unknown shows the message without a rebuild. Otherwise
    // the list is rebuilt at once, so the new order shows without a wait of up to 30 s for the
    // timer.
    if (out.result == RotationOutcome::Result::Nothing)
        return;
    if (out.result == RotationOutcome::Result::Unknown) {
        ui::messagebox(out.message);
        return;
    }
    standbyTick();
}

} // namespace st
