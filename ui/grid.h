#pragma once
// Grid: a view over a Cursor. The model holds only the list of visible rows
// (physical indexes, taken at refresh) and reads values from the cursor as
// cells are painted, so grids over thousands of rows stay smooth.
//
// The grid shows the record pointer's row at refresh() and when it gets the
// focus, without firing afterRowColChange: code that skips or scans the
// cursor never fires it either (handlers that re-query would loop). Only
// the user's navigation does, after the cursor was moved onto the new row.
//
// A cell edit is typed entry (engine/field_input.h): a text that is no value
// of the column's field is refused when the editor is left by Enter, Tab or
// a click elsewhere: a message box says why, nothing is stored and the
// editor keeps the focus.
#include "engine/cursor.h"
#include "engine/field_input.h"
#include "ui/keys.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <functional>

namespace ui {

// Written with designated initializers ({.name = ..., .field = ...}); every
// member has a default, so leaving one out gives no warning.
struct GridColumn {
    QString name{};               // object name ("Column1")
    QString header{};             // caption of the header
    QString field{};              // source field, or
    std::function<eng::Value(const eng::Record &)> source{}; // a computed source
    int width = 75;               // pixels
    bool readOnly = true;
    QString picture{};            // numeric picture ("999,999,999")
    QString inputMask{};          // what a cell edit may type ("##99"; ui/inputmask.h)
    Qt::Alignment alignment = {}; // default: numbers right, the rest left
    QColor backColor{};           // column background (invalid: default)
    QColor foreColor{};
    std::function<QColor(const eng::Record &)> dynamicBackColor{}; // per row
    std::function<QColor(const eng::Record &)> dynamicForeColor{};
    QColor headerForeColor{};     // caption colour of the header (invalid: default)
};

class Grid;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(Grid *grid);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    void reload();
    void rowChanged(int viewRow);
    int physicalRow(int viewRow) const;
    int viewRowOf(int physicalRow) const;
    const std::vector<int> &rows() const { return m_rows; }

private:
    Grid *m_grid;
    std::vector<int> m_rows;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(const QString &name, QWidget *parent = nullptr);

    void setRecordSource(eng::Cursor *c);
    eng::Cursor *recordSource() const { return m_cursor; }

    void setColumns(const QList<GridColumn> &cols);
    int columnCount() const { return int(m_columns.size()); }
    // 1-based, as form code counts columns.
    GridColumn &column(int n);
    const GridColumn &column(int n) const;
    int columnNumber(const QString &name) const; // 0 when missing
    void setColumnReadOnly(int n, bool ro);
    void setColumnWidth(int n, int px);
    QList<int> columnWidths() const;

    // Optional row condition (a browse window's FOR): only matching rows show.
    void setRowCondition(eng::Cursor::Predicate p) { m_condition = std::move(p); }
    const eng::Cursor::Predicate &rowCondition() const { return m_condition; }

    // The deletion-mark column shows while the record source shows its
    // deleted rows (the station's setting, or the cursor's own switch); a
    // click on a row's mark deletes or recalls it.
    void setDeleteMark(bool on);
    bool deleteMark() const { return m_deleteMark; }
    // Caption colour of column n's header (invalid: the default).
    void setHeaderForeColor(int n, const QColor &c);

    // Active cell colours (the pickers: pick and maintain mode).
    void setSelectionColors(const QColor &back, const QColor &fore = QColor(Qt::black));

    // Re-reads the rows and shows the pointer's row; fires no row-change event.
    void refresh();
    // The same, then afterRowColChange once when the row shown changed (for
    // code that wants its row-change handler to see a move it made).
    void refreshAndNotify();

    // The field behind a cell (nullptr for a computed column), and the value
    // text would store in it, or why it is refused.
    const eng::FieldDef *cellField(const QModelIndex &index) const;
    eng::Entry cellEntry(const QModelIndex &index, const QString &text) const;

    int activeColumn() const; // 1-based, 0 when none
    int activeRow() const;    // record number of the grid's current row, 0 when none
    void setActiveColumn(int n);

    // Events (each under the guard, program "<objectName>.<Event>").
    std::function<void(int nColIndex)> afterRowColChange;
    std::function<bool(const EngineKey &, int nColIndex)> keyPress;
    std::function<void(int nColIndex)> headerClick, headerDblClick, dblClick, rightClick;
    std::function<void(int nColIndex)> afterEdit; // a cell edit was stored
    // Ctrl+P: the column widths, in column order (grid_width writes them).
    std::function<void(const QList<int> &widths)> columnWidthsRequested;

    GridModel *gridModel() const { return m_model; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class GridModel;
    void showPointer();
    void userMoved(const QModelIndex &current, const QModelIndex &previous);
    void toggleDeleted(int viewRow);
    bool marksShown() const { return m_cursor && !m_cursor->hidesDeleted(); }

    eng::Cursor *m_cursor = nullptr;
    QList<GridColumn> m_columns;
    QList<int> m_fieldIndex; // per column, -1 for computed
    eng::Cursor::Predicate m_condition;
    GridModel *m_model;
    bool m_deleteMark = false;
    int m_syncing = 0;
};

} // namespace ui
