#pragma once
// CAR_VIEW ("차량별운행현황"): the trucks of the slip view chul_song with
// their trips and shipped loads, modal, started from the maintenance tool
// (openCarView, status/open.h). A double-click on the list rebuilds it from
// the view's rows; the headers "코드" and "기사명" order the rows by their
// column and mark it; the title and the frame open the truck picker. The
// rows come from status/truck_list.h.
#include "ui/form.h"

#include <memory>

namespace eng {
class Cursor;
class MemCursor;
} // namespace eng

namespace ui {
class Grid;
struct GridColumn;
} // namespace ui

namespace st {

class Station;

class CarViewForm : public ui::Form {
    Q_OBJECT
public:
    explicit CarViewForm(Station &s, QWidget *parent = nullptr);
    ~CarViewForm() override;

    void Init() override;
    void Destroy() override;
    void _exe(const QString &buttonName) override;

    // myResult1 (nullptr before Init).
    eng::Cursor *myResult1() const;
    // The marked column: 1 "코드", 2 "기사명".
    int markedColumn() const { return m_marked; }

private:
    // Steps 1 to 3 of the build: the rows and the count.
    void buildList();
    void bindColumns();
    QList<ui::GridColumn> columns() const;
    void headerClick(int column);
    void openCarPicker(bool editing);

    Station &m_s;
    std::unique_ptr<eng::MemCursor> m_rows;
    ui::Grid *m_grid;
    int m_marked = 1;
};

} // namespace st
