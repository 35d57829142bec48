#include "slips/sujung1_form.h"

#include "common/entity_filter.h"
#include "common/main_form.h"
#include "console/open.h"
#include "data/station.h"
#include "engine/error.h"
#include "engine/viewcursor.h"
#include "engine/work_areas.h"
#include "slips/old_slip_grid.h"
#include "slips/open.h"
#include "slips/slip_actions.h"
#include "slips/slip_corrections.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

#include <QHeaderView>
#include <QStyle>

namespace st {

namespace {

MainForm *console(Station &s)
{
    Globals &g = s.g();
    return g.mirox.isSet() && g.mirox.get() ? &mainFormOf(g.mirox.get().data()) : nullptr;
}

} // namespace

Sujung1Form::Sujung1Form(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("sujung1"), parent)
    , m_s(s)
{
    setWindowTitle(QStringLiteral("송장관리"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(1010, 640);

    auto *title = new ui::Label(QStringLiteral("Label1"), QStringLiteral("송장관리"), this);
    title->setGeometry(10, 6, 200, 34);
    QFont big = title->font();
    big.setPointSize(16);
    big.setBold(true);
    title->setFont(big);
    auto *hint = new ui::Label(QStringLiteral("Label4"), QStringLiteral("제목을 마우스로 찍으면 그 순서데로 정렬 됩니다!!!"), this);
    hint->setGeometry(220, 14, 420, 24);

    m_grid = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid->setGeometry(5, 46, 1000, 520);
    m_grid->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    const QPair<const char *, const char *> buttons[] = {{"Command2", "회차발행"}, {"Command3", "재 발 행"},
                                                         {"Command5", "삭  제"}};
    int x = 10;
    for (const auto &[name, caption] : buttons) {
        auto *c = new ui::CommandButton(QString::fromLatin1(name), QString::fromUtf8(caption), this);
        c->setGeometry(x, 580, 110, 44);
        x += 116;
    }
    auto *quit = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    quit->setGeometry(930, 580, 70, 44);
}

eng::ViewCursor &Sujung1Form::song()
{
    auto *v = dynamic_cast<eng::ViewCursor *>(&m_s.areas().area(QStringLiteral("chul_song")));
    if (!v)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("chul_song 은(는) 서버 뷰가 아닙니다"), objectName());
    return *v;
}

void Sujung1Form::Init()
{
    Globals &g = m_s.g();
    g.old_colm = QStringLiteral("Column1");
    g.so_pos = 1.0;
    eng::ViewCursor &v = song();
    m_s.areas().select(QStringLiteral("chul_song"));
    법인_filter(v, g);
    // The view's own order: record order (the day's list may have sorted it).
    v.clearOrder();
    v.goTop();
    g.now_recno = double(v.eof() ? 0 : v.recno());
    bindOldSlipGrid(*m_grid, v, g, QColor(0, 255, 255), [this] { return m_sorted; });
    m_grid->setHeaderForeColor(1, QColor(255, 0, 0));
    m_grid->afterRowColChange = [this, &g](int) {
        g.now_recno = double(m_grid->activeRow());
        m_grid->viewport()->update();
    };
    m_grid->headerClick = [this](int column) { sortBy(column); };
    m_grid->storeCell = [this](int column, const eng::Value &value) { return storeCell(column, value); };
    // No key of the grid acts; Esc stays in the grid.
    m_grid->keyPress = [](const ui::EngineKey &k, int) { return k.is(ui::Key::Esc); };
    m_grid->refresh();
    m_grid->setFocus();
    m_grid->setActiveColumn(1);
    g.binsong1 = true;
    g.binsong2 = true;
    if (MainForm *m = console(m_s))
        m->setEnabled(false);
}

void Sujung1Form::sortBy(int column)
{
    if (sortOldSlipGrid(*m_grid, song(), m_s.g(), column, m_sorted, OldSlipManager::Sujung1))
        m_grid->setActiveColumn(column);
}

bool Sujung1Form::storeCell(int column, const eng::Value &value)
{
    eng::ViewCursor &v = song();
    const int row = v.currentRow();
    if (row < 0)
        return false;
    const QString field = m_grid->column(column).field;
    SlipCellChange change;
    if (field == QLatin1String("CNO")) {
        const SlipTruck t = slipTruck(m_s, value.toText(), this);
        if (!t.chosen)
            return false;
        change = truckChange(eng::Record(v, row), t.cno, t.name);
    } else {
        change = slipCellChange(eng::Record(v, row), field, value);
    }
    const SlipStoreOutcome o = storeSlipChange(m_s, v, row, change);
    if (!o.refusal.isEmpty()) {
        ui::messagebox(o.refusal, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
        return false;
    }
    for (int code : o.schedules)
        if (!m_touched.contains(code))
            m_touched << code;
    return o.stored;
}

void Sujung1Form::_exe(const QString &buttonName)
{
    static const QList<QPair<QString, int>> codes = {
        {u"Command2"_qs, kActReturn}, {u"Command3"_qs, kActReissue}, {u"Command5"_qs, kActVoid}};
    if (buttonName == QLatin1String("Command1")) {
        close(false);
        return;
    }
    for (const auto &[name, code] : codes)
        if (name == buttonName) {
            eng::ViewCursor &v = song();
            if (!v.eof() && !m_touched.contains(int(v.value(u"CODE").toNumber())))
                m_touched << int(v.value(u"CODE").toNumber());
            st::del_input(m_s, code, {}, SlipActionForm::Program);
            m_s.g().now_recno = double(v.eof() ? 0 : v.recno());
            m_grid->refresh();
            m_grid->setFocus();
        }
}

void Sujung1Form::escape()
{
    close(true);
}

void Sujung1Form::close(bool byEsc)
{
    Globals &g = m_s.g();
    if (!m_grid->commitEdit())
        return;
    g.수정발행 = 0.0;
    g.임의발행 = 0.0;
    eng::WorkAreas &areas = m_s.areas();
    const int selected = areas.selected();
    eng::ViewCursor &v = song();
    if (const std::vector<int> rows = v.visibleRows(); !rows.empty())
        g.so_pos = double(rows.back() + 1);
    // Every schedule a correction or an action touched is counted again
    // from its slips on the server (never the last listed row's figures).
    recountSchedules(m_s, v, m_touched);
    if (MainForm *m = console(m_s)) {
        if (ui::Grid *grid = m->Grid3())
            grid->refresh();
        m->tot_yejung();
        if (!byEsc)
            m->rebuildTruckList();
    }
    if (selected > 0)
        areas.select(selected);
    release();
}

void Sujung1Form::Destroy()
{
    m_grid->setRecordSource(nullptr);
    Globals &g = m_s.g();
    g.binsong1 = false;
    g.binsong2 = false;
    if (MainForm *m = console(m_s))
        m->setEnabled(true);
}

void openSujung1(Station &s)
{
    ui::FormRef<ui::Form> ref;
    ui::runModal(ref, new Sujung1Form(s));
}

} // namespace st
