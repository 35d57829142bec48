#pragma once
// wator ("물차 현황"): the day's water-truck runs of the view 물차
// (chul_wator), re-read from the server when it opens, ordered by truck and
// time; the time and truck of a run can be corrected and a run deleted.
// Modal; the maintenance launcher runs it by its name (openWaterRuns,
// status/open.h). Its close button re-reads the view (sending the
// corrections), rebuilds the main form's truck list and closes.
#include "ui/form.h"

namespace ui {
class Grid;
struct GridColumn;
} // namespace ui

namespace eng {
class ViewCursor;
}

namespace st {

class Station;

class WatorForm : public ui::Form {
    Q_OBJECT
public:
    explicit WatorForm(Station &s, QWidget *parent = nullptr);

    void Init() override;
    void Destroy() override;
    void _exe(const QString &buttonName) override;
    bool queryUnload() override { return false; } // no close box

    ui::Grid *Grid1() const { return m_grid; }

    void 삭제();
    void headerClick(int column);

private:
    eng::ViewCursor &runs() const;
    QList<ui::GridColumn> columns() const;
    void showCurrent();

    Station &m_s;
    ui::Grid *m_grid;
};

} // namespace st
