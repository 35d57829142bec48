#pragma once
// sujung ("송장관리"): the day's slips in one read-only grid, with the key
// and button actions of slips/slip_actions.h on the current slip. Modal,
// no close box; only the quit button closes it. Opened through
// openSlipList (slips/open.h).
#include "ui/form.h"

namespace ui {
class CommandButton;
class Grid;
class TextBox;
} // namespace ui

namespace st {

class Station;

class SujungForm : public ui::Form {
    Q_OBJECT
public:
    SujungForm(Station &s, double hon, QWidget *parent = nullptr);

    void Init() override;
    void Destroy() override;
    bool queryUnload() override { return false; }
    void _exe(const QString &buttonName) override;

    void grid_ini();
    // The method del_input: the action on the current slip, then the focus
    // back on the grid.
    void del_input(int nKey, const QString &pRemark = {});
    // A header click on column n (1-based).
    void sortBy(int column);
    double jepum_jong() const { return m_jepum_jong; }

private:
    void showReason();
    void hideReason();
    void markColumn(int column);

    Station &m_s;
    double m_jepum_jong;
    ui::Grid *m_grid;
    QWidget *m_reason;
    ui::TextBox *m_reasonText;
    int m_marked = 1;
};

} // namespace st
