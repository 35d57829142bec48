/*
 * Lets the operator correct the day's slips directly in a grid and run return, reissue and void on
 * the current one. Init filters the shared slip view and binds it to the grid with callbacks into
 * sortBy and storeCell. Cell edits go through storeSlipChange and buttons through st::del_input;
 * both paths collect schedule codes in m_touched. Closing commits the open cell, hands those codes
 * to closeOldSlipManager and then releases the form, after which Destroy detaches the grid and
 * enables the main window.
 */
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


namespace st {

Sujung1Form::Sujung1Form(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("sujung1"), parent)
    , m_s(s)
    , m_grid(buildOldSlipScreen(*this, {{"Command2", "회차발행"}, {"Command3", "재 발 행"}, {"Command5", "삭  제"}}))
{
}

eng::ViewCursor &Sujung1Form::song()
{
    return daySlipView(m_s, objectName());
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
    // m_sorted is read through a callback, so the grid sees the present sort column and not the
    // one at binding time.
    bindOldSlipGrid(*m_grid, v, g, QColor(0, 255, 255), [this] { return m_sorted; },
                    {.sort = [this](int column) { sortBy(column); },
                     .store = [this](int column, const eng::Value &value) { return storeCell(column, value); }});
    if (MainForm *m = runningMainForm(m_s))
        m->setEnabled(false);
}

void Sujung1Form::sortBy(int column)
{
    if (sortOldSlipGrid(*m_grid, song(), m_s.g(), column, m_sorted, OldSlipManager::Sujung1))
        m_grid->setActiveColumn(column);
}

// Stores one edited cell and returns false when nothing may be stored: no current row, no truck
// chosen, or a refusal, which is shown to the operator.
bool Sujung1Form::storeCell(int column, const eng::Value &value)
{
    eng::ViewCursor &v = song();
    const int row = v.currentRow();
    if (row < 0)
        return false;
    const QString field = m_grid->column(column).field;
    SlipCellChange change;
    if (field == QLatin1String("CNO")) {
        // A truck is more than the typed text: the choice yields number and name, and both go into
        // one change.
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
    // A change can affect several schedules; each code is kept once, however often its slips are
    // edited.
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
            // Noted before the action and whatever its outcome, so a schedule can be in the list
            // although nothing was written. At the end of the view there is no slip to take a code
            // from.
            if (!v.eof() && !m_touched.contains(int(v.value(u"CODE").toNumber())))
                m_touched << int(v.value(u"CODE").toNumber());
            st::del_input(m_s, code, {}, SlipActionForm::Program);
            // 0 stands for no current record.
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
    // A cell edit that cannot be committed keeps the form open, and nothing has been closed or
    // recounted yet.
    if (!m_grid->commitEdit())
        return;
    // Esc leaves out the truck list.
    closeOldSlipManager(m_s, song(), m_touched, !byEsc);
    release();
}

void Sujung1Form::Destroy()
{
    // The grid lets go of the view before the form goes away, as the view belongs to the work
    // areas and not to this form.
    m_grid->setRecordSource(nullptr);
    Globals &g = m_s.g();
    g.binsong1 = false;
    g.binsong2 = false;
    if (MainForm *m = runningMainForm(m_s))
        m->setEnabled(true);
}

void openSujung1(Station &s)
{
    ui::FormRef<ui::Form> ref;
    ui::runModal(ref, new Sujung1Form(s));
}

} // namespace st
