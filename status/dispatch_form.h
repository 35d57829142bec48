#pragma once
// 배차현황 ("레미콘 배차현황"): one day's dispatch from the shipping
// station's day files on the shared drive (status/dispatch_status.h).
// Modeless inside the main window, no close box; the main form is disabled
// while it is open. Leaving the date box Text1 (today at opening) reloads;
// Command2 closes. The list Grid1 over SEDBF\배차 shows the time minus 24
// hours after midnight.
//
// Its own record sets, opened exclusively and created when missing: the
// copies YEDBF\IM_YEJUNG and SODBF\BC_SONG and the results SEDBF\예정 and
// SEDBF\배차.
#include "ui/form.h"

#include <memory>

namespace eng {
class LocalTable;
}
namespace ui {
class Grid;
class TextBox;
} // namespace ui

namespace st {

class Station;

class DispatchForm : public ui::Form {
    Q_OBJECT
public:
    explicit DispatchForm(Station &s, QWidget *parent = nullptr);
    ~DispatchForm() override;

    void Init() override;
    void Destroy() override;
    void _exe(const QString &buttonName) override;

    // The reload for the date in the box: 누계데이타작성, then 배차현황.
    void reload();
    eng::LocalTable *dispatchRows() const { return m_rows.get(); }

private:
    Station &m_s;
    ui::TextBox *m_date;
    ui::Grid *m_grid;
    std::unique_ptr<eng::LocalTable> m_schedules, m_slips, m_totals, m_rows;
};

} // namespace st
