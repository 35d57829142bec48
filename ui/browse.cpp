/*
 * Shows the rows of a cursor in a modal list and leaves the cursor on the row where the operator
 * closed it. The constructor lays a Grid over the caller's cursor and turns the column
 * descriptions into grid columns. browse() then places the window, runs the dialog loop and gives
 * the focus back. Closing by Esc or by the close box passes through done(), which moves the
 * cursor. The cursor is held by reference and shared with the caller, so it must outlive the
 * window.
 */
#include "ui/browse.h"

#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

QList<BrowseColumn> browseColumnsOf(const eng::Cursor &c)
{
    QList<BrowseColumn> columns;
    // The width is the longer of field and name, held between 4 and 30 characters: a field 2 wide
    // named QTY gives 3 and is raised to 4, and one 100 wide is cut to 30.
    for (const eng::FieldDef &f : c.fields())
        columns.append({.field = f.name, .chars = std::clamp(std::max(f.width, int(f.name.size())), 4, 30)});
    return columns;
}

// On a form of 640 by 400 a cell is 8 by 16 pixels, so a control at (100, 50) is in column 12, row
// 3. A form without width or height gives 0 in that direction instead of a division by zero.
QPoint controlCell(QSize formSize, QPoint topLeft)
{
    const double cw = formSize.width() / 80.0;
    const double ch = formSize.height() / 25.0;
    const int col = cw > 0 ? int(topLeft.x() / cw) : 0;
    const int row = ch > 0 ? int(topLeft.y() / ch) : 0;
    return {col, row};
}

QRect browseGeometry(const CellRect &c, QSize client)
{
    // Both corners belong to the window, hence the + 1: columns 10 to 49 are 40 cells or 280
    // pixels. In a client area 300 wide, the left edge then moves from 70 to 20.
    const int w = (c.right - c.left + 1) * kCellWidth;
    const int h = (c.bottom - c.top + 1) * kCellHeight;
    int x = c.left * kCellWidth;
    int y = c.top * kCellHeight;
    // Keep inside, keeping the size: first the far edges, then the near ones
    // (a window larger than the client area stands at its top left).
    if (x + w > client.width())
        x = client.width() - w;
    if (y + h > client.height())
        y = client.height() - h;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    return {x, y, w, h};
}

BrowseWindow::BrowseWindow(eng::Cursor &c, const QString &title, const QList<BrowseColumn> &columns,
                           const CellRect &cells, QWidget *parent)
    : QDialog(parent ? parent : MainWindow::instance())
    , m_cursor(c)
    , m_grid(new Grid(QStringLiteral("browse"), this))
    , m_cells(cells)
{
    setObjectName(QStringLiteral("browse"));
    setWindowTitle(title);
    setSizeGripEnabled(true);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_grid);
    QList<GridColumn> cols;
    for (int i = 0; i < columns.size(); ++i) {
        const BrowseColumn &b = columns[i];
        cols << GridColumn{.name = QStringLiteral("Column%1").arg(i + 1),
                           .header = b.heading.isEmpty() ? b.field : b.heading,
                           .field = b.field,
                           .source = b.source,
                           .width = b.chars * kCellWidth + 8,
                           .picture = b.picture};
    }
    m_grid->setRecordSource(&c);
    m_grid->setColumns(cols);
    // The member is read when a key comes, so a caller may set keyPress after construction.
    // Without a handler the answer is false and the grid gets the key.
    m_grid->keyPress = [this](const EngineKey &k, int) { return keyPress && keyPress(k); };
}

void BrowseWindow::setRowCondition(eng::Cursor::Predicate p)
{
    m_grid->setRowCondition(std::move(p));
    m_grid->refresh();
}

void BrowseWindow::setEditable(bool on)
{
    // Grid columns count from 1. A column computed by a source function has no field to write to,
    // so it stays read-only even when editing is switched on.
    for (int i = 1; i <= m_grid->columnCount(); ++i)
        m_grid->setColumnReadOnly(i, !on || m_grid->column(i).field.isEmpty());
}

void BrowseWindow::browse()
{
    checkNotTerminating();
    // The same window may be shown again, so the answer of the last run is cleared.
    m_escaped = false;
    // Start on the cursor's row, or on the first row shown.
    if (m_cursor.currentRow() < 0 || m_grid->gridModel()->viewRowOf(m_cursor.currentRow()) < 0) {
        // physicalRow counts from 0 and go() from 1. When the condition leaves no row, first is
        // negative and the cursor stays where it is.
        const int first = m_grid->gridModel()->physicalRow(0);
        if (first >= 0)
            m_cursor.go(first + 1);
    }
    m_grid->refresh();
    QWidget *host = MainWindow::instance() ? MainWindow::instance()->clientArea() : nullptr;
    const QSize client = host ? host->size() : QSize(MainWindow::kWidth, MainWindow::kHeight);
    const QRect r = browseGeometry(m_cells, client);
    resize(r.size());
    move(host ? host->mapToGlobal(r.topLeft()) : r.topLeft());
    // The control may be destroyed while the dialog loop runs; the QPointer is then null and the
    // focus is left alone.
    QPointer<QWidget> focusBefore(QApplication::focusWidget());
    m_grid->setFocus();
    exec();
    // As after a modal form: the control that had the keys gets them back
    // and its window is active again at once.
    if (focusBefore && focusBefore->isEnabled() && focusBefore->isVisible()) {
        focusBefore->setFocus();
        if (QApplication::activeWindow() != focusBefore->window()) {
            focusBefore->activateWindow();
            QApplication::setActiveWindow(focusBefore->window());
        }
    }
    checkNotTerminating();
}

void BrowseWindow::done(int r)
{
    // Closing chooses the grid's current row.
    const int rec = m_grid->activeRow();
    // activeRow counts from 1 and currentRow from 0, hence the rec - 1. The window closes below
    // whether or not the guarded move succeeds.
    if (rec > 0 && m_cursor.currentRow() != rec - 1)
        guarded(QStringLiteral("browse"), [&] { m_cursor.go(rec); });
    QDialog::done(r);
}

void BrowseWindow::keyPressEvent(QKeyEvent *e)
{
    // QDialog would reject on Esc. Here Esc chooses the row like the other ways out, and m_escaped
    // alone tells the caller the difference.
    if (e->key() == Qt::Key_Escape) {
        m_escaped = true;
        done(QDialog::Accepted);
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace ui
