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
// editor keeps the focus. A cell is editable while neither the grid nor its
// column is read-only.
//
// Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the next or previous
// control of the tab order.
//
// Moving: arrows, Tab and Enter never stop on a column the cursor cannot
// enter (enterable false) or on a hidden one (width 0); Tab, Shift+Tab and
// Enter also pass over columns that are no tab stop. A click on a cell the
// cursor cannot enter makes the nearest enterable cell of its row current.
#include "engine/cursor.h"
#include "engine/field_input.h"
#include "ui/keys.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QTableView>
#include <functional>
#include <optional>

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
    Qt::Alignment alignment = {}; // default: numbers right, the rest left
    QColor backColor{};           // column background (invalid: default)
    QColor foreColor{};
    std::function<QColor(const eng::Record &)> dynamicBackColor{}; // per row
    std::function<QColor(const eng::Record &)> dynamicForeColor{};
    std::optional<QFont> font{};       // the cells' font (default: the grid's)
    std::optional<QFont> headerFont{}; // the header's font
    Qt::Alignment headerAlignment = {}; // default: the style's
    bool tabStop = true;   // Tab, Shift+Tab and Enter stop here
    bool enterable = true; // the cursor may stand in this column at all
    bool resizable = true; // false: the user cannot change the width
    QString inputMask{};   // the editor's mask, as a text box takes it ("9")
    QColor headerForeColor{}; // the header's caption colour (invalid: default)
    QColor headerBackColor{}; // the header's background (invalid: default)
    // The column's own entry rule: why a typed text is refused (empty: taken),
    // checked after the field's own rules; the refused text is not stored.
    std::function<QString(const QString &text)> valid{};
    QString toolTip{}; // the cells' tooltip (empty: the grid's own)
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

// Column n (object name "Column<n>") over a field, with its header, width
// in pixels and numeric picture.
GridColumn fieldColumn(int n, const QString &header, const QString &field, int width, const QString &picture = {});

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(const QString &name, QWidget *parent = nullptr);
    ~Grid() override;

    void setRecordSource(eng::Cursor *c);
    eng::Cursor *recordSource() const { return m_cursor; }

    void setColumns(const QList<GridColumn> &cols);
    int columnCount() const { return int(m_columns.size()); }
    // 1-based, as form code counts columns.
    GridColumn &column(int n);
    const GridColumn &column(int n) const;
    int columnNumber(const QString &name) const; // 0 when missing
    QString columnName(int n) const;             // empty when there is no column n
    void setColumnReadOnly(int n, bool ro);
    void setColumnWidth(int n, int px);
    QList<int> columnWidths() const;

    // Optional row condition (a browse window's FOR): only matching rows show.
    void setRowCondition(eng::Cursor::Predicate p) { m_condition = std::move(p); }
    const eng::Cursor::Predicate &rowCondition() const { return m_condition; }

    // The deletion-mark column before the first shows while deleted rows are
    // shown: a click on a row's mark, or Ctrl+T, deletes the row or recalls
    // a deleted one. With whileHidden the column also shows and deletes
    // while the cursor hides deleted rows (a grid whose rows are deleted by
    // their mark, without a question): the deleted row leaves the grid and
    // the next row becomes current.
    void setDeleteMark(bool on, bool whileHidden = false);
    bool deleteMark() const { return m_deleteMark; }
    // Caption colour of column n's header (invalid: the default).
    void setHeaderForeColor(int n, const QColor &c);

    // Down on the last row appends a blank row to the cursor and moves onto
    // it (off by default): a grid that adds rows as the operator types on.
    // A cell being edited is stored first; a refused text appends nothing.
    void setAppendOnDown(bool on) { m_appendOnDown = on; }
    bool appendOnDown() const { return m_appendOnDown; }

    // Active cell colours (the pickers: pick and maintain mode).
    void setSelectionColors(const QColor &back, const QColor &fore = QColor(Qt::black));

    // The whole grid read-only (default false): no cell is editable then,
    // whatever its column says.
    void setReadOnly(bool ro);
    bool isReadOnly() const { return m_readOnly; }

    // The record mark: a narrow column before the first that marks the
    // current row (and shows deletion marks while they are shown).
    void setRecordMark(bool on);
    bool recordMark() const { return m_recordMark; }

    // Re-reads the rows and shows the pointer's row; fires no row-change event.
    void refresh();
    // Shows the pointer's row among the rows read last (no re-read).
    void showPointer();
    // The same, then afterRowColChange once when the row shown changed (for
    // code that wants its row-change handler to see a move it made).
    void refreshAndNotify();

    // The field behind a cell (nullptr for a computed column), and the value
    // text would store in it, or why it is refused. A number cell whose
    // column mask is a numeric picture ("99.99", "9999") takes what is typed
    // as a number, and refuses one the picture cannot show.
    const eng::FieldDef *cellField(const QModelIndex &index) const;
    eng::Entry cellEntry(const QModelIndex &index, const QString &text) const;

    // A cell's editor is open.
    bool editing() const { return state() == QAbstractItemView::EditingState; }
    // Stores the cell being edited and closes its editor; false (the
    // editor kept, the operator told why) when its text is refused. True
    // when nothing is being edited.
    bool commitEdit();

    int activeColumn() const; // 1-based, 0 when none
    int activeRow() const;    // record number of the grid's current row, 0 when none
    void setActiveColumn(int n);

    // Events (each under the guard, program "<objectName>.<Event>").
    std::function<void(int nColIndex)> afterRowColChange;
    std::function<bool(const EngineKey &, int nColIndex)> keyPress;
    std::function<void(int nColIndex)> headerClick, headerDblClick, click, dblClick, rightClick;
    std::function<void(int nColIndex)> afterEdit; // a cell edit was stored
    // The active cell got or lost the focus: when the user moves to another
    // cell (lost before the row change, got after it), and when the focus
    // enters or leaves the grid (its cell editor counts as the grid).
    std::function<void(int nColIndex)> cellGotFocus, cellLostFocus;
    // Ctrl+P: the column widths, in column order (grid_width writes them).
    std::function<void(const QList<int> &widths)> columnWidthsRequested;

    GridModel *gridModel() const { return m_model; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    friend class GridModel;
    void userMoved(const QModelIndex &current, const QModelIndex &previous);
    void toggleDeleted(int viewRow);
    // Down on the last row with appendOnDown: true when the key was used.
    bool appendRow();
    // Deleted rows show (the station's setting, or the cursor's own switch).
    bool marksShown() const { return m_cursor && !m_cursor->hidesDeleted(); }
    void applyColumnLayout();
    // Whether the cursor may stop in column (0-based) when moving by Tab
    // (tabbing) or otherwise.
    bool stopsAt(int column, bool tabbing) const;
    // The next column (0-based) from column in direction step where the
    // cursor stops; -1 when there is none in that row.
    int nextStop(int column, int step, bool tabbing) const;
    // The next cell from index by Tab (step 1) or Shift+Tab (-1), into the
    // next or previous row past the ends; index itself when there is none.
    QModelIndex tabStep(const QModelIndex &index, int step) const;
    void focusMoved(QWidget *now);
    bool holdsFocus(const QWidget *w) const;
    void fireGotFocus(int column);
    void fireLostFocus(int column);

    eng::CursorRef m_cursor;
    QList<GridColumn> m_columns;
    QList<int> m_fieldIndex; // per column, -1 for computed
    eng::Cursor::Predicate m_condition;
    GridModel *m_model;
    bool m_deleteMark = false;
    bool m_deletesHidden = false; // the mark deletes while deleted rows are hidden
    bool m_appendOnDown = false;
    bool m_recordMark = false;
    bool m_readOnly = false;
    bool m_hasCellFocus = false; // the focus is in the grid (or its editor)
    int m_focusColumn = 0;       // 1-based column that got the focus last
    int m_gotSerial = 0;         // counts GotFocus events
    int m_syncing = 0;
};

} // namespace ui
