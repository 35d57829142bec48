#pragma once
// o_chul ("물차 확인 및 입력"): the day's water trucks of the view 물차
// (chul_wator) with truck, driver, trip count and kind. Rows are added
// ("추가", Ins, a right-click in a truck cell, "차 등록" from the truck
// picker), deleted (after a question, or by the deletion mark), searched by
// the end of the truck number (F3) and the start of the driver (F4), and
// stamped with today's date by "감추기", the one way out. It never re-reads
// the view; a new row reaches the server once it holds a truck number
// (status/water_runs.h). Opened by openWaterTruckList (status/open.h), as a
// window of its own that stays on top, usable over the slip list.
#include "ui/form.h"

namespace ui {
class Grid;
class TextBox;
struct GridColumn;
} // namespace ui

namespace eng {
class ViewCursor;
}

namespace st {

class Station;

class OChulForm : public ui::Form {
    Q_OBJECT
public:
    explicit OChulForm(Station &s, QWidget *parent = nullptr);

    void Init() override;
    void Destroy() override;
    void _exe(const QString &buttonName) override;
    bool queryUnload() override { return false; } // no close box

    ui::Grid *Grid1() const { return m_grid; }
    // The marked header: 0 none, 1 "코드", 2 "운전자".
    int markedColumn() const { return m_marked; }

    // The actions, as the buttons and keys run them.
    void 추가(bool dated);
    void 삭제(bool named);
    void 차등록();
    void 감추기();
    void findNumber();
    void findDriver();

private:
    eng::ViewCursor &runs() const;
    QList<ui::GridColumn> columns() const;
    void bindColumns();
    void headerClick(int column);
    void rowChanged();
    void showCurrent();

    Station &m_s;
    ui::Grid *m_grid;
    ui::TextBox *m_findNumber;
    ui::TextBox *m_findName;
    int m_marked = 0;
};

} // namespace st
