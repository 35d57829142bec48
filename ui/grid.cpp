/*
 * Shows the rows of a cursor in a table view and edits them in place. The model keeps a list of
 * zero-based physical row numbers and reads the values from the cursor on demand; the cursor's go
 * takes that number plus one. A user's move passes from currentChanged to userMoved, which moves
 * the cursor, while code that moves the cell raises m_syncing to prevent that. Typed text is
 * judged by cellEntry, both when the editor is left and when setData stores it. Column numbers
 * handed to the form's handlers count from 1, those of Qt from 0.
 */
#include "ui/grid.h"

#include "engine/dates.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "ui/focusguard.h"
#include "ui/guard.h"
#include "ui/inputmask.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace ui {

namespace {
// For a number the picture comes first, then the decimals; decimals of -1, which data passes for a
// column without a field, give the value's plain display form.
QString cellText(const eng::Value &v, int decimals, const QString &picture)
{
    switch (v.type()) {
    case eng::Value::Type::Text: return eng::trimRight(v.toText());
    case eng::Value::Type::Number:
        if (!picture.isEmpty())
            return eng::picture(v.toNumber(), picture);
        return decimals >= 0 ? eng::fixed(v.toNumber(), decimals) : v.toDisplay();
    case eng::Value::Type::Date: return eng::dateText(v.toDate());
    default: return v.toDisplay();
    }
}

// A cell's editor: what is typed is checked as the column's field takes it
// before the editor may be left; a number cell takes what is typed as a
// number, as a numeric box does.
class CellEditor : public QLineEdit, public LeaveCheck {
public:
    CellEditor(const Grid *grid, const QModelIndex &index, QWidget *parent)
        : QLineEdit(parent), m_grid(grid), m_index(index)
    {
        setObjectName(QStringLiteral("cellEditor"));
        setFrame(false);
        const eng::FieldDef *f = grid->cellField(index);
        // cellField gives null for a column bound to no field, which then counts as not numeric.
        m_number = f && f->valueType() == eng::Value::Type::Number;
        // A number cell takes a numeric picture as its limit, not as
        // positions to fill (as a numeric box does).
        if (index.column() < grid->columnCount())
            if (const QString mask = grid->column(index.column() + 1).inputMask;
                !(m_number && isNumericPicture(mask)))
                m_mask = InputMask(mask);
        // The limit is set before setEditorData fills the editor, so a cell text longer than the
        // mask is cut to the mask's length.
        if (!m_mask.isEmpty())
            setMaxLength(m_mask.length());
    }
    // The cell's text in the mask's form, the text cursor on the first
    // position: the key that opened the editor types there.
    void showMasked()
    {
        if (m_mask.isEmpty())
            return;
        setText(m_mask.fit(text()));
        setCursorPosition(m_mask.nextEditable(0));
    }
    // Asks without telling the user, for the delegate's focus-out filter; mayLeave makes the same
    // check and reports the refusal.
    bool accepted() const { return m_grid->cellEntry(m_index, text()).accepted(); }
    // True even for an untouched text, so a stored value that fails the check also holds the
    // editor.
    bool checksLeave() const override { return true; }
    bool mayLeave() override
    {
        const eng::Entry e = m_grid->cellEntry(m_index, text());
        if (e.accepted())
            return true;
        entryRefused(m_grid->objectName() + QStringLiteral(".Valid"), e.refusal);
        return false;
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        bool changed = false;
        // With a mask, typeMasked has the first say and a key it handles goes no further. A key it
        // leaves must still pass the number check in a number cell before the line edit gets it.
        if (!m_mask.isEmpty() && typeMasked(*this, m_mask, *e, &changed))
            return;
        if (m_number && !keepsNumber(*this, *e))
            return; // not typed
        QLineEdit::keyPressEvent(e);
    }

private:
    const Grid *m_grid;
    // Persistent, so it follows its cell while rows stay in the model. A model reset makes it
    // invalid, and cellEntry then refuses the text because column -1 has no field.
    QPersistentModelIndex m_index;
    // Empty for a column without a mask and for a number cell with a numeric picture; typing is
    // then not tied to positions.
    InputMask m_mask;
    bool m_number = false;
};

// Supplies the cell editors and decides when their text may be stored. Qt's delegate commits and
// closes an editor that loses the focus, so the filter holds that event back while the text is
// refused. Accepted text goes through the base class to GridModel::setData.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(Grid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return new CellEditor(m_grid, index, parent);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The base class must put the cell's text into the editor first, because showMasked
        // reshapes what is already there.
        QStyledItemDelegate::setEditorData(editor, index);
        if (auto *ed = dynamic_cast<CellEditor *>(editor))
            ed->showMasked();
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A refused text is neither stored nor dropped when the focus goes
        // (a box opening, the window left): the editor stays as typed and
        // says why when it is left by key or click.
        if (e->type() == QEvent::FocusOut)
            if (auto *ed = dynamic_cast<CellEditor *>(o); ed && !ed->accepted())
                return true;
        // Tab, Enter and Esc in the editor are also handled by the base filter. FocusGuard filters
        // at the application, ahead of this one, so a Tab or Enter it refuses does not get here.
        return QStyledItemDelegate::eventFilter(o, e);
    }

private:
    Grid *m_grid;
};

} // namespace

// ---------------------------------------------------------------- model

GridModel::GridModel(Grid *grid)
    : QAbstractTableModel(grid), m_grid(grid)
{
}

// Cells have no children in a table model, hence 0 for a valid parent.
int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_grid->m_columns.size());
}

// Turns a row of the view into the cursor's zero-based row. With m_rows {0, 2, 5}, view row 1
// gives 2 and view row 3 gives -1; the row -1 of an invalid index gives -1 too, so callers can
// pass it unchecked.
int GridModel::physicalRow(int viewRow) const
{
    return viewRow >= 0 && viewRow < int(m_rows.size()) ? m_rows[size_t(viewRow)] : -1;
}

// The way back from physicalRow: with m_rows {0, 2, 5}, physical row 5 gives 2, and row 3, which
// is not shown, gives -1. The search is linear, so it costs more the more rows are shown.
int GridModel::viewRowOf(int physicalRow) const
{
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[size_t(i)] == physicalRow)
            return i;
    return -1;
}

// Builds the list of rows to show from the cursor's visible rows, less those the row condition
// turns down. Without a cursor the list is empty.
void GridModel::reload()
{
    // Rows first: a row condition that throws leaves the model as it was.
    std::vector<int> rows;
    if (eng::Cursor *c = m_grid->m_cursor) {
        rows = c->visibleRows();
        if (const auto &cond = m_grid->m_condition)
            std::erase_if(rows, [&](int r) { return !cond(eng::Record(*c, r)); });
    }
    // The reset makes the view drop its current cell, selection and open editors. Grid::refresh
    // therefore notes the column beforehand and sets the cell again afterwards.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Repaints one row after its values or its delete mark changed. The row header needs its own
// signal, since the marks are drawn there and dataChanged does not cover it.
void GridModel::rowChanged(int viewRow)
{
    if (viewRow < 0 || viewRow >= int(m_rows.size()))
        return;
    Q_EMIT dataChanged(index(viewRow, 0), index(viewRow, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, viewRow, viewRow);
}

// Answers the view's questions about a cell straight from the cursor, so a changed value shows at
// the next repaint without a reload.
QVariant GridModel::data(const QModelIndex &index, int role) const
{
    eng::Cursor *c = m_grid->m_cursor;
    const int phys = physicalRow(index.row());
    // m_rows is as old as the last reload, so its row number is checked against the cursor's
    // present record count before a record is built on it.
    if (!c || phys < 0 || phys >= c->recordCount() || index.column() >= m_grid->m_columns.size())
        return {};
    const GridColumn &col = m_grid->m_columns[index.column()];
    const int field = m_grid->m_fieldIndex.value(index.column(), -1);
    const eng::Record rec(*c, phys);
    try {
        // A bound field wins over a source callback, and a column with neither yields a default
        // Value. As a lambda it is read by the text and alignment roles only, not for colours,
        // fonts or tips.
        auto value = [&] { return field >= 0 ? rec.value(field) : col.source ? col.source(rec) : eng::Value(); };
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const eng::Value v = value();
            const int dec = field >= 0 ? c->fields().at(field).decimals : -1;
            // The picture belongs to the display; the editor receives the text without it.
            return cellText(v, dec, role == Qt::DisplayRole ? col.picture : QString());
        }
        case Qt::TextAlignmentRole: {
            if (col.alignment)
                return QVariant::fromValue(col.alignment);
            // The type of the value decides, not that of the field, so a source column that
            // returns numbers is right-aligned too.
            const bool number = value().isNumber();
            return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
        }
        // An invalid colour from the callback means it has no wish for this record, and the
        // column's fixed colour applies. If that is invalid as well, the empty QVariant leaves the
        // colour to the view.
        case Qt::BackgroundRole:
            if (col.dynamicBackColor) {
                const QColor q = col.dynamicBackColor(rec);
                if (q.isValid())
                    return q;
            }
            return col.backColor.isValid() ? QVariant(col.backColor) : QVariant();
        case Qt::ForegroundRole:
            if (col.dynamicForeColor) {
                const QColor q = col.dynamicForeColor(rec);
                if (q.isValid())
                    return q;
            }
            return col.foreColor.isValid() ? QVariant(col.foreColor) : QVariant();
        case Qt::FontRole:
            return col.font ? QVariant(*col.font) : QVariant();
        case Qt::ToolTipRole:
            return col.toolTip.isEmpty() ? QVariant() : QVariant(col.toolTip);
        default:
            return {};
        }
    } catch (...) {
        // Painting must never throw into Qt; a cell that cannot be read shows empty.
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal) {
        if (section >= m_grid->m_columns.size())
            return {};
        const GridColumn &col = m_grid->m_columns[section];
        switch (role) {
        case Qt::DisplayRole: return col.header;
        case Qt::ForegroundRole: return col.headerForeColor.isValid() ? QVariant(col.headerForeColor) : QVariant();
        case Qt::BackgroundRole: return col.headerBackColor.isValid() ? QVariant(col.headerBackColor) : QVariant();
        case Qt::FontRole: return col.headerFont ? QVariant(*col.headerFont) : QVariant();
        case Qt::TextAlignmentRole: return col.headerAlignment ? QVariant::fromValue(col.headerAlignment) : QVariant();
        default: return {};
        }
    }
    if (role == Qt::DisplayRole) {
        eng::Cursor *c = m_grid->m_cursor;
        const int phys = physicalRow(section);
        if (!c || phys < 0 || phys >= c->recordCount())
            return {};
        // Tested before the record mark, so a deleted row that is also current shows the delete
        // mark.
        if (m_grid->m_deleteMark && m_grid->marksShown() && c->rowDeleted(phys))
            return QStringLiteral("●");
        // This mark follows the view's current cell, not the cursor; currentChanged repaints the
        // row header so that it moves along.
        if (m_grid->m_recordMark && m_grid->currentIndex().row() == section)
            return QStringLiteral("▶");
        return QString();
    }
    return {};
}

// Editing needs a grid and a column that are not read-only and a bound field. A source column
// can't be edited, as setData would have no field to write to.
Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!m_grid->m_readOnly && index.column() < m_grid->m_columns.size()
        && !m_grid->m_columns[index.column()].readOnly && m_grid->m_fieldIndex.value(index.column(), -1) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

// Stores a committed text in the cursor. False means nothing was stored: wrong role, no row or
// field, refused text, or a failure under the guard.
bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    eng::Cursor *c = m_grid->m_cursor;
    const int phys = physicalRow(index.row());
    const int field = m_grid->m_fieldIndex.value(index.column(), -1);
    if (role != Qt::EditRole || !c || phys < 0 || field < 0)
        return false;
    // The entry is parsed again here because the editor hands over plain text; the field takes
    // entry.value, not the string.
    const eng::Entry entry = m_grid->cellEntry(index, value.toString());
    if (!entry.accepted())
        return false; // the editor said why and keeps it
    const QString colName = m_grid->m_columns[index.column()].name;
    // replace works on the cursor's current record, so the pointer goes to the edited row first:
    // physical row 4 means go(5).
    const bool ok = guarded(m_grid->objectName() + QLatin1Char('.') + colName, [&] {
        if (c->currentRow() != phys)
            c->go(phys + 1);
        c->replace(field, entry.value);
    });
    // Done after a failed store as well, so the cell shows again what the cursor really holds.
    rowChanged(index.row());
    // Runs after the value is stored, so the handler finds the new one; a failure in the handler
    // does not alter the result returned here.
    if (ok && m_grid->afterEdit) {
        const int n = index.column() + 1;
        guarded(m_grid->objectName() + QStringLiteral(".AfterEdit"), [&] { m_grid->afterEdit(n); });
    }
    return ok;
}

// ---------------------------------------------------------------- grid

Grid::Grid(const QString &name, QWidget *parent)
    : QTableView(parent), m_model(new GridModel(this))
{
    setObjectName(name);
    // The cell editor's entry check runs from the focus filter.
    FocusGuard::ensureInstalled();
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // F2 is the pickers' mode key, never "edit this cell".
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    // Stays hidden until a mark is switched on; applyColumnLayout decides that from then on.
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    // Qt numbers header sections from 0, the form's handlers get columns from 1, here and for the
    // double click.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        if (headerClick)
            guarded(objectName() + QStringLiteral(".Header.Click"), [&] { headerClick(s + 1); });
    });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int s) {
        if (headerDblClick)
            guarded(objectName() + QStringLiteral(".Header.DblClick"), [&] { headerDblClick(s + 1); });
    });
    // Connected without conditions, because toggleDeleted itself checks whether marks are in use
    // and the grid may be changed.
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { toggleDeleted(s); });
    // The application's signal is used because the cell editor takes the focus from the grid
    // itself, and focusMoved has to tell that apart from leaving the grid.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

Grid::~Grid()
{
    // The application reports focus changes while the widgets below are torn
    // down; this grid is no Grid by then.
    disconnect(qApp, nullptr, this, nullptr);
}

// Field positions belong to a cursor, so they are looked up again for the new one. Null is allowed
// and leaves the grid without rows.
void Grid::setRecordSource(eng::Cursor *c)
{
    m_cursor = c;
    setColumns(m_columns);
}

// Keeps m_fieldIndex parallel to m_columns, one entry per column, with -1 for a column without a
// field or while there is no cursor. Columns may thus be set before the cursor. The reset in
// refresh tells the view about the new number of columns.
void Grid::setColumns(const QList<GridColumn> &cols)
{
    m_columns = cols;
    m_fieldIndex.clear();
    for (const GridColumn &col : m_columns) {
        int f = -1;
        if (m_cursor && !col.field.isEmpty())
            f = m_cursor->requireField(col.field);
        m_fieldIndex << f;
    }
    refresh();
}

// n goes into the name only, so 3 gives Column3; the place in the list passed to setColumns
// decides where the column stands.
GridColumn fieldColumn(int n, const QString &header, const QString &field, int width, const QString &picture)
{
    return GridColumn{.name = QStringLiteral("Column%1").arg(n), .header = header, .field = field, .width = width,
                      .picture = picture};
}

// Takes a number from 1 and throws for one outside the list. The reference points into m_columns,
// so don't keep it across setColumns; a change made through it isn't repainted or laid out by
// itself.
GridColumn &Grid::column(int n)
{
    if (n < 1 || n > m_columns.size())
        throw eng::EngineError(eng::ErrMemberNotFound,
                               QStringLiteral("%1.Column%2 이(가) 없습니다.").arg(objectName()).arg(n));
    return m_columns[n - 1];
}

const GridColumn &Grid::column(int n) const
{
    return const_cast<Grid *>(this)->column(n);
}

// Ignores case, gives the first match when names repeat, and 0 when there is none.
int Grid::columnNumber(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// Unlike column, it answers a number outside the list with an empty string instead of throwing.
QString Grid::columnName(int n) const
{
    return n >= 1 && n <= m_columns.size() ? m_columns[n - 1].name : QString();
}

// Nothing needs refreshing, as the model's flags read the setting each time they are asked.
void Grid::setColumnReadOnly(int n, bool ro)
{
    column(n).readOnly = ro;
}

void Grid::setColumnWidth(int n, int px)
{
    // The width is kept in the column as well, because each refresh lays the columns out again
    // from m_columns and would undo a width set on the view alone.
    column(n).width = px;
    setColumnHidden(n - 1, px <= 0);
    if (px > 0)
        QTableView::setColumnWidth(n - 1, px);
}

void Grid::applyColumnLayout()
{
    for (int i = 0; i < m_columns.size(); ++i) {
        const GridColumn &c = m_columns[i];
        // A column of width 0 is hidden: it shows nothing and no key stops there.
        setColumnHidden(i, c.width <= 0);
        if (c.width > 0)
            QTableView::setColumnWidth(i, c.width);
        horizontalHeader()->setSectionResizeMode(i, c.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    // The row header shows for the record mark, or for the delete mark when marksShown agrees or
    // setDeleteMark was called with whileHidden.
    const bool marks = m_recordMark || (m_deleteMark && (marksShown() || m_deletesHidden));
    verticalHeader()->setVisible(marks);
    verticalHeader()->setMinimumWidth(marks ? 14 : 0);
}

void Grid::setReadOnly(bool ro)
{
    if (ro == m_readOnly)
        return;
    m_readOnly = ro;
    viewport()->update();
}

void Grid::setRecordMark(bool on)
{
    m_recordMark = on;
    applyColumnLayout();
}

// Gives the widths as they stand on the screen, with the user's dragging included, rather than
// those stored in m_columns. A hidden column counts as 0.
QList<int> Grid::columnWidths() const
{
    QList<int> w;
    for (int i = 0; i < m_columns.size(); ++i)
        w << QTableView::columnWidth(i);
    return w;
}

void Grid::setDeleteMark(bool on, bool whileHidden)
{
    m_deleteMark = on;
    // whileHidden has no effect by itself: switching the mark off clears both settings.
    m_deletesHidden = on && whileHidden;
    applyColumnLayout();
}

void Grid::setHeaderForeColor(int n, const QColor &c)
{
    column(n).headerForeColor = c;
    Q_EMIT m_model->headerDataChanged(Qt::Horizontal, n - 1, n - 1);
}

void Grid::setSelectionColors(const QColor &back, const QColor &fore)
{
    QPalette p = palette();
    p.setColor(QPalette::Highlight, back);
    p.setColor(QPalette::HighlightedText, fore);
    p.setColor(QPalette::Inactive, QPalette::Highlight, back);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, fore);
    setPalette(p);
}

namespace {
// Marks a stretch in which code, not the user, moves the current cell, so that currentChanged
// leaves the cursor alone. It counts rather than sets a flag, so stretches may nest, and the
// destructor lowers the count even when reload throws.
struct Syncing {
    int &n;
    explicit Syncing(int &c) : n(c) { ++n; }
    ~Syncing() { --n; }
};
} // namespace

// Reads the rows again and puts the current cell on the cursor's row. No row-change event is sent;
// refreshAndNotify is for callers that want one.
void Grid::refresh()
{
    Syncing sync(m_syncing);
    // Read before the reload, whose reset clears the current index.
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    m_model->reload();
    applyColumnLayout();
    if (m_cursor && m_model->rowCount() > 0) {
        // If the cursor's row is not among those shown, the reset leaves the grid without a
        // current cell.
        const int row = m_model->viewRowOf(m_cursor->currentRow());
        if (row >= 0) {
            // The grid may have fewer columns than before: with column 5 remembered and three
            // columns left, this gives 2.
            int c = qMin(col, m_model->columnCount() - 1);
            if (!stopsAt(c, false)) {
                const int right = nextStop(c, 1, false);
                c = right >= 0 ? right : qMax(nextStop(c, -1, false), c);
            }
            const QModelIndex idx = m_model->index(row, c);
            setCurrentIndex(idx);
            scrollTo(idx);
        }
    }
}

// refresh moves the cell silently, so the physical row before and after is compared to find a
// change. A grid left without a current row sends no event.
void Grid::refreshAndNotify()
{
    const int before = activeRow();
    refresh();
    if (activeRow() != before && activeRow() > 0 && afterRowColChange) {
        const int n = activeColumn();
        guarded(objectName() + QStringLiteral(".AfterRowColChange"), [&] { afterRowColChange(n); });
    }
}

// Moves the current cell to the cursor's row without reading the rows again. The m_syncing count
// keeps currentChanged from treating this as a user's move.
void Grid::showPointer()
{
    if (!m_cursor || m_model->rowCount() == 0)
        return;
    const int row = m_model->viewRowOf(m_cursor->currentRow());
    // Past the last record no row is current, so the cell is cleared instead of staying on the row
    // the cursor has left.
    if (row < 0 && m_cursor->eof() && currentIndex().isValid()) {
        ++m_syncing;
        setCurrentIndex(QModelIndex());
        --m_syncing;
        return;
    }
    // A row that is not shown leaves the current cell where it is.
    if (row < 0 || row == currentIndex().row())
        return;
    ++m_syncing;
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex idx = m_model->index(row, col);
    setCurrentIndex(idx);
    scrollTo(idx);
    --m_syncing;
}

// Null without a cursor, for an unbound column and for an invalid index. The pointer leads into
// the cursor's field list, so use it at once and don't store it.
const eng::FieldDef *Grid::cellField(const QModelIndex &index) const
{
    const int field = m_fieldIndex.value(index.column(), -1);
    return m_cursor && field >= 0 && field < m_cursor->fieldCount() ? &m_cursor->fields().at(field) : nullptr;
}

// The one judge of typed text, in three steps: the field must take it, a number must fit a numeric
// picture, and the column's valid callback must agree. A later step runs only while the entry is
// still accepted, and a refusal carries the message to show.
eng::Entry Grid::cellEntry(const QModelIndex &index, const QString &text) const
{
    const eng::FieldDef *f = cellField(index);
    if (!f)
        return {eng::Value(), QStringLiteral("이 칸에는 입력할 수 없습니다.")};
    eng::Entry e = eng::fieldFromEntry(*f, text);
    const QString mask = index.column() < m_columns.size() ? m_columns[index.column()].inputMask : QString();
    // A number may suit the field and still be too wide for the column's picture, which pictureEx
    // reports as overflow.
    if (e.accepted() && e.value.isNumber() && isNumericPicture(mask) && eng::pictureEx(e.value.toNumber(), mask).overflow)
        e = {eng::Value(), QStringLiteral("%1 은(는) %2 에 들어가지 않습니다.").arg(text.trimmed(), mask)};
    // The callback gets the text as typed, not the parsed value; an empty answer accepts, any
    // other is the reason for the refusal.
    if (e.accepted() && index.column() < m_columns.size() && m_columns[index.column()].valid)
        if (const QString why = m_columns[index.column()].valid(text); !why.isEmpty())
            e = {eng::Value(), why};
    return e;
}

int Grid::activeColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() + 1 : 0;
}

// Counts physical rows from 1, as the cursor's go does, not rows of the view: with m_rows {0, 2,
// 5} and view row 1 current, the result is 3. 0 means no current row.
int Grid::activeRow() const
{
    const int phys = m_model->physicalRow(currentIndex().row());
    return phys < 0 ? 0 : phys + 1;
}

// A number outside the columns is ignored. The cursor does not move, but a grid that has the focus
// still sends LostFocus and GotFocus for the changed column.
void Grid::setActiveColumn(int n)
{
    if (n < 1 || n > m_columns.size())
        return;
    ++m_syncing;
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(row, n - 1));
    --m_syncing;
}

// Sorts moves into those made by code and those made by the user. A user's move to a new cell of a
// focused grid runs in this order: LostFocus of the old column, the cursor's move with
// AfterRowColChange, then GotFocus of the new column.
void Grid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_recordMark)
        verticalHeader()->viewport()->update();
    const int col = current.isValid() ? current.column() + 1 : 0;
    if (m_syncing) {
        // Code moved the active cell: only a new column is a new cell.
        if (m_hasCellFocus && col > 0 && col != m_focusColumn) {
            fireLostFocus(m_focusColumn);
            // Updated before GotFocus runs, so that a handler which moves the cell again sends
            // LostFocus for the right column.
            m_focusColumn = col;
            fireGotFocus(col);
        }
        return;
    }
    // An invalid previous index has row -1, so the first cell to become current counts as new.
    const bool newCell = current.isValid() && (current.row() != previous.row() || current.column() != previous.column());
    // While the focus is elsewhere, or when the cell is the same, the focus events are left out
    // and only the cursor may follow.
    if (!m_hasCellFocus || !newCell) {
        if (col > 0)
            m_focusColumn = col;
        userMoved(current, previous);
        return;
    }
    fireLostFocus(m_focusColumn);
    m_focusColumn = col;
    // Taken before the handlers run: if it was 7 here and is 8 afterwards, a GotFocus has been
    // sent meanwhile and a second one is withheld.
    const int serial = m_gotSerial;
    userMoved(current, previous);
    // The row-change handler may have moved the focus away and back, which
    // gave the cell its GotFocus already.
    if (m_hasCellFocus && serial == m_gotSerial)
        fireGotFocus(m_focusColumn);
}

void Grid::fireGotFocus(int column)
{
    // Counted even without a handler and before the handler runs, so currentChanged can rely on
    // the number alone.
    ++m_gotSerial;
    if (cellGotFocus && column > 0)
        guarded(objectName() + QStringLiteral(".GotFocus"), [&] { cellGotFocus(column); });
}

void Grid::fireLostFocus(int column)
{
    if (cellLostFocus && column > 0)
        guarded(objectName() + QStringLiteral(".LostFocus"), [&] { cellLostFocus(column); });
}

// The cell editor is a descendant of the grid, so the grid still holds the focus while a cell is
// edited.
bool Grid::holdsFocus(const QWidget *w) const
{
    return w && (w == this || isAncestorOf(w));
}

// Reacts when the focus crosses the grid's border; a step between the grid and its own editor
// changes nothing.
void Grid::focusMoved(QWidget *now)
{
    const bool in = holdsFocus(now);
    if (in == m_hasCellFocus)
        return;
    // Set ahead of the handlers, because one of them may move the focus and bring the program back
    // in here.
    m_hasCellFocus = in;
    if (in) {
        m_focusColumn = activeColumn();
        fireGotFocus(m_focusColumn);
    } else {
        fireLostFocus(m_focusColumn);
    }
}

// Column counts from 0 here. Arrows and the mouse need a visible, enterable column; Tab and Enter
// also need its tabStop.
bool Grid::stopsAt(int column, bool tabbing) const
{
    if (column < 0 || column >= m_columns.size() || isColumnHidden(column))
        return false;
    const GridColumn &c = m_columns[column];
    return c.enterable && (!tabbing || c.tabStop);
}

// Looks beside column, never at it, so -1 with step 1 starts at the first column and the column
// count with step -1 at the last. If column 1 of 0 to 3 is barred, going right from 0 gives 2, and
// from 3 gives -1.
int Grid::nextStop(int column, int step, bool tabbing) const
{
    for (int c = column + step; c >= 0 && c < m_columns.size(); c += step)
        if (stopsAt(c, tabbing))
            return c;
    return -1;
}

// Goes to the next stop of the row, else into the neighbouring row from its near end: with three
// open columns, a step right from row 0, column 2 leads to row 1, column 0. At either end of the
// grid it returns index itself, so the cell stays.
QModelIndex Grid::tabStep(const QModelIndex &index, int step) const
{
    int c = nextStop(index.column(), step, true);
    if (c >= 0)
        return m_model->index(index.row(), c);
    const int row = index.row() + step;
    if (row < 0 || row >= m_model->rowCount())
        return index;
    c = nextStop(step > 0 ? -1 : int(m_columns.size()), step, true);
    return c >= 0 ? m_model->index(row, c) : index;
}

// Only names the target cell; the view makes it current, which leads on to currentChanged.
QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || m_columns.isEmpty())
        return QTableView::moveCursor(action, modifiers);
    switch (action) {
    // Tab and Shift+Tab arrive as these actions, also when they close an open editor and the view
    // looks for the next cell.
    case MoveNext:
        return tabStep(cur, 1);
    case MovePrevious:
        return tabStep(cur, -1);
    case MoveLeft:
    case MoveRight: {
        // Arrows disregard tabStop, so they reach columns that Tab passes over, and they stop at
        // the row's edge.
        const int c = nextStop(cur.column(), action == MoveRight ? 1 : -1, false);
        return c >= 0 ? m_model->index(cur.row(), c) : cur;
    }
    default: {
        // Up, Down, pages, Home, End: the view's move, then onto a column
        // the cursor may enter.
        const QModelIndex to = QTableView::moveCursor(action, modifiers);
        if (!to.isValid() || stopsAt(to.column(), false))
            return to;
        // End arrives at the right, so an open column is sought leftward first; for the other
        // moves the right side comes first. If neither side has one, the current cell is kept.
        const bool leftward = action == MoveEnd;
        int c = nextStop(to.column(), leftward ? -1 : 1, false);
        if (c < 0)
            c = nextStop(to.column(), leftward ? 1 : -1, false);
        return c >= 0 ? m_model->index(to.row(), c) : cur;
    }
    }
}

// Makes the cursor follow a move by the user and then tells the form. currentChanged must have
// filtered out moves made by code, or a refresh would send events of its own.
void Grid::userMoved(const QModelIndex &current, const QModelIndex &previous)
{
    if (!current.isValid() || !m_cursor)
        return;
    if (current.row() != previous.row() || !previous.isValid()) {
        const int phys = m_model->physicalRow(current.row());
        const bool moved = guarded(objectName() + QStringLiteral(".RowChange"), [&] {
            if (phys >= 0 && phys < m_cursor->recordCount() && m_cursor->currentRow() != phys)
                m_cursor->go(phys + 1);
        });
        // Without this return AfterRowColChange would run while the cursor still stands on another
        // record.
        if (!moved)
            return;
    } else if (current.column() == previous.column()) {
        return;
    }
    if (afterRowColChange) {
        const int n = current.column() + 1;
        guarded(objectName() + QStringLiteral(".AfterRowColChange"), [&] { afterRowColChange(n); });
    }
}

// Deletes or recalls the record of a row of the view. Mouse clicks and Ctrl+T both end here, so
// the conditions are checked here for either.
void Grid::toggleDeleted(int viewRow)
{
    if (!m_deleteMark || m_readOnly || !m_cursor || !(marksShown() || m_deletesHidden))
        return;
    const int phys = m_model->physicalRow(viewRow);
    if (phys < 0)
        return;
    bool gone = false;
    guarded(objectName() + QStringLiteral(".DeleteMark"), [&] {
        // Deleting and recalling act on the cursor's current record, so the pointer must reach the
        // marked row first.
        if (m_cursor->currentRow() != phys)
            m_cursor->go(phys + 1);
        if (m_cursor->isDeleted()) {
            m_cursor->recall();
        } else {
            m_cursor->deleteRecord();
            // gone is set before the pointer moves, so the rows are read again even if skip or
            // goBottom fails under the guard.
            if (m_cursor->hidesDeleted()) {
                // The row is gone from view: the next one (else the last) is current.
                gone = true;
                m_cursor->skip(1);
                if (m_cursor->eof())
                    m_cursor->goBottom();
            }
        }
    });
    // A row that vanished changes the list of rows and the current record, so it takes a reload
    // and a notice; otherwise repainting the one row with its mark is enough.
    if (gone)
        refreshAndNotify();
    else
        m_model->rowChanged(viewRow);
}

// Stores the open editor's text. False means the text was refused and the editor stays open, so
// the caller must give up what it was about to do.
bool Grid::commitEdit()
{
    if (!editing())
        return true;
    auto *check = dynamic_cast<LeaveCheck *>(QApplication::focusWidget());
    if (check && !check->mayLeave())
        return false;
    // commitData leads through the delegate to the model's setData. NoHint closes the editor
    // without moving on to another cell.
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    return true;
}

// The result tells whether the key is used up, not whether a row was added: false lets Down make
// its usual move, while true also covers a refused entry and a failed append.
bool Grid::appendRow()
{
    if (!m_cursor || m_readOnly)
        return false;
    // Only the last row leads on to a new one; an empty grid has no row to stand on and appends at
    // once.
    const int rows = m_model->rowCount();
    if (rows > 0 && currentIndex().row() != rows - 1)
        return false;
    // The cell being edited is stored first, or nothing happens.
    if (!commitEdit())
        return true;
    // Read before the append and refresh can move the cell. An empty grid has active column 0,
    // which becomes 1.
    const int col = qMax(activeColumn(), 1);
    if (!guarded(objectName() + QStringLiteral(".AppendBlank"), [&] { m_cursor->appendBlank(); }))
        return true;
    refreshAndNotify();
    setActiveColumn(col);
    return true;
}

// The order of the tests matters: the form's keyPress comes before the grid's own keys and may
// replace them, and what nobody takes goes to the view.
void Grid::keyPressEvent(QKeyEvent *e)
{
    // Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the next or previous
    // control of the tab order, as the engine's grids did (Tab moves
    // between cells).
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
        // Shift+Tab can arrive as Backtab or as Tab with Shift, so both mean backward.
        const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        // The item view's own version would turn the request back into a Tab between cells, so the
        // one of the scroll area below it is called.
        QAbstractScrollArea::focusNextPrevChild(!back);
        return;
    }
    const auto k = engineKey(*e);
    if (k && keyPress) {
        bool kept = false;
        // Read first, because the handler may move the current cell.
        const int col = activeColumn();
        const bool ok = guarded(objectName() + QStringLiteral(".KeyPress"), [&] { kept = keyPress(*k, col); });
        if (kept || !ok)
            return;
    }
    if (k && m_deleteMark && k->ctrlLetter == u'T' && (marksShown() || m_deletesHidden)) {
        toggleDeleted(currentIndex().row());
        return;
    }
    if (k && k->is(Key::Down) && m_appendOnDown && appendRow())
        return;
    // The key ends here with or without a handler, so it does not reach the view as typed text.
    if (k && k->code == Key::CtrlP && k->ctrlLetter == u'P') {
        if (columnWidthsRequested) {
            const QList<int> w = columnWidths();
            guarded(objectName() + QStringLiteral(".KeyPress"), [&] { columnWidthsRequested(w); });
        }
        return;
    }
    // Ctrl+T marks or unmarks the current row while the marks show, as the
    // mark column's click does.
    if (k && k->ctrlLetter == u'T' && k->shift == Shift::Ctrl && state() != QAbstractItemView::EditingState) {
        if (currentIndex().isValid())
            toggleDeleted(currentIndex().row());
        return;
    }
    // Enter moves on to the next cell, at the end of a row to the next row.
    if (k && k->is(Key::Enter) && state() != QAbstractItemView::EditingState && m_model->rowCount() > 0) {
        const QModelIndex cur = currentIndex();
        // Without a current cell Enter starts in row 0 at the first tab stop; if there is none,
        // nextStop's -1 is raised to column 0.
        setCurrentIndex(cur.isValid() ? tabStep(cur, 1) : m_model->index(0, qMax(nextStop(-1, 1, true), 0)));
        return;
    }
    QTableView::keyPressEvent(e);
}

void Grid::focusInEvent(QFocusEvent *e)
{
    // Taking the focus is no move: Qt makes the first row current when none
    // is, but the grid shows the pointer's row (none past the end).
    ++m_syncing;
    QTableView::focusInEvent(e);
    --m_syncing;
    // Catches up with a cursor that code moved while the focus was elsewhere.
    showPointer();
}

void Grid::mousePressEvent(QMouseEvent *e)
{
    // Looked up before the press is handled, since the move can run handlers that reload the
    // model, while click below still needs the column that was hit.
    const QModelIndex idx = indexAt(e->position().toPoint());
    const bool button = e->button() == Qt::LeftButton || e->button() == Qt::RightButton;
    if (button && idx.isValid() && !stopsAt(idx.column(), false)) {
        // A cell the cursor cannot enter: the nearest one of its row it can.
        int c = nextStop(idx.column(), 1, false);
        if (c < 0)
            c = nextStop(idx.column(), -1, false);
        // The base class does not see this press, so the grid has to take the focus itself.
        setFocus(Qt::MouseFocusReason);
        if (c >= 0)
            setCurrentIndex(m_model->index(idx.row(), c));
        e->accept();
    } else {
        QTableView::mousePressEvent(e);
    }
    // The handler gets the column under the pointer, even where the current cell went to a
    // neighbour.
    if (e->button() == Qt::LeftButton && idx.isValid() && click) {
        const int n = idx.column() + 1;
        guarded(objectName() + QStringLiteral(".Click"), [&] { click(n); });
    }
    // A right press beside the cells is reported too, with the active column, or 0 if there is
    // none; a left press there is not.
    if (e->button() == Qt::RightButton && rightClick) {
        const int n = idx.isValid() ? idx.column() + 1 : activeColumn();
        guarded(objectName() + QStringLiteral(".RightClick"), [&] { rightClick(n); });
    }
}

void Grid::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid() && !stopsAt(idx.column(), false))
        e->accept(); // nothing to edit there; the press chose the cell
    else
        QTableView::mouseDoubleClickEvent(e);
    // Passes the active column rather than the one under the pointer: on a barred cell that is the
    // neighbour chosen by the first press.
    if (e->button() == Qt::LeftButton && dblClick) {
        const int n = activeColumn();
        guarded(objectName() + QStringLiteral(".DblClick"), [&] { dblClick(n); });
    }
}

} // namespace ui
