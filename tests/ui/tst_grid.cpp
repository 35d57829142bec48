// The grid over a cursor and the pop-up browse window.
#include "engine/cursor.h"
#include "support/modaldriver.h"
#include "support/uitest.h"
#include "ui/browse.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;
using eng::MemCursor;
using eng::Value;

namespace {

eng::FieldList schedule()
{
    return {{QStringLiteral("CODE"), 'N', 2, 0},
            {QStringLiteral("SAHO"), 'C', 20, 0},
            {QStringLiteral("YE"), 'N', 7, 2}};
}

void fill(MemCursor &c, int n)
{
    for (int i = 1; i <= n; ++i)
        c.appendRow({i % 100, QStringLiteral("거래처%1").arg(i), i * 10.5});
    c.goTop();
}

// Types into whatever has the focus, key by key: the first key opens the
// cell's editor, the rest go to it.
void typeIntoCell(const QString &text)
{
    for (const QChar ch : text)
        tst::typeText(QApplication::focusWidget(), QString(ch));
}

QList<GridColumn> columns()
{
    return {
        {.name = QStringLiteral("Column1"), .header = QStringLiteral("번호"), .field = QStringLiteral("CODE"), .width = 40},
        {.name = QStringLiteral("Column2"), .header = QStringLiteral("거래처"), .field = QStringLiteral("SAHO"), .width = 120},
        {.name = QStringLiteral("Column3"), .header = QStringLiteral("예정량"), .field = QStringLiteral("YE"), .width = 70,
         .readOnly = false, .picture = QStringLiteral("9,999.99")},
    };
}

} // namespace

class TstGrid : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { eng::Cursor::setDeletedHidden(true); }
    void followsPointerAtRefreshWithoutEvents();
    void userNavigationMovesCursorAndFires();
    void ctrlPHandsOverColumnWidths();
    void cellsColoursAndEdits();
    void deletedRowsAndMarks();
    void deleteMarkWhileHidden();
    void appendOnDown();
    void numberCellMasks_data();
    void numberCellMasks();
    void areaClosedUnderTheForm();
    void thousandsOfRows();
    void columnsTheCursorPasses_data();
    void columnsTheCursorPasses();
    void oneEditableCellAndCellFocus();
    void fontsHeaderAndRecordMark();
    void cellOfAControl_data();
    void cellOfAControl();
    void browsePlacement_data();
    void browsePlacement();
    void browseWindowChoosesRow();
};

void TstGrid::followsPointerAtRefreshWithoutEvents()
{
    MemCursor c(QStringLiteral("chul_yejung"), schedule());
    fill(c, 6);
    Grid g(QStringLiteral("Grid3"));
    g.setRecordSource(&c);
    g.setColumns(columns());
    int events = 0;
    g.afterRowColChange = [&](int) { ++events; };
    g.show();
    QVERIFY(QTest::qWaitForWindowActive(&g));
    QCOMPARE(g.activeRow(), 1);

    c.go(4);
    QCOMPARE(g.activeRow(), 1); // a programmatic move shows at the next refresh
    g.refresh();
    QCOMPARE(g.activeRow(), 4);
    c.scan([](eng::Cursor &) {});
    c.skip(-2); // back from EOF onto row 5 ... and more moves
    c.goTop();
    c.skip(2);
    g.refresh();
    QCOMPARE(g.activeRow(), 3);
    g.clearFocus();
    c.go(6);
    g.setFocus(); // getting the focus shows the pointer's row, silently too
    QTRY_COMPARE(g.activeRow(), 6);
    QCOMPARE(events, 0);
    // Past the end (a search that found nothing) the focus moves nothing
    // and the grid shows no current row.
    g.clearFocus();
    c.locate([](const eng::Record &) { return false; });
    g.refresh();
    g.setFocus();
    QTRY_VERIFY(g.hasFocus());
    QVERIFY(c.eof());
    QCOMPARE(g.activeRow(), 0);
    QCOMPARE(events, 0);
    // Asked for, a refresh reports a changed row once.
    c.go(2);
    g.refreshAndNotify();
    g.refreshAndNotify();
    QCOMPARE(g.activeRow(), 2);
    QCOMPARE(events, 1);
}

// A form may still paint, hide or take a key after the work area its grid
// and boxes show was closed (the quit button closes all tables before the
// main form goes): they read as empty, never the freed cursor.
void TstGrid::areaClosedUnderTheForm()
{
    auto c = std::make_unique<MemCursor>(QStringLiteral("chul_yejung"), schedule());
    fill(*c, 6);
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *g = new Grid(QStringLiteral("Grid3"), &w);
    g->setRecordSource(c.get());
    g->setColumns(columns());
    auto *box = new TextBox(QStringLiteral("Text1"), &w);
    box->bindField(c.get(), QStringLiteral("SAHO"));
    layout->addWidget(g);
    layout->addWidget(box);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    c.reset();
    QCOMPARE(g->recordSource(), nullptr);
    g->refresh();
    w.repaint();
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    box->refresh();
    w.hide();
}

void TstGrid::userNavigationMovesCursorAndFires()
{
    MemCursor c(QStringLiteral("chul_yejung"), schedule());
    fill(c, 6);
    Grid g(QStringLiteral("Grid3"));
    g.setRecordSource(&c);
    g.setColumns(columns());
    QList<int> events;
    QList<int> recnoSeen;
    g.afterRowColChange = [&](int col) {
        events << col;
        recnoSeen << c.recno();
    };
    QList<std::pair<int, int>> keys;
    g.keyPress = [&](const EngineKey &k, int col) {
        keys << std::pair{k.code, col};
        return k.code == Key::F11; // F11 is the form's own
    };
    g.show();
    QVERIFY(QTest::qWaitForWindowActive(&g));
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Down);
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(c.recno(), 3);
    QCOMPARE(recnoSeen, QList<int>({2, 3})); // the cursor was moved before the event
    QTest::keyClick(&g, Qt::Key_Right);
    QCOMPARE(events, QList<int>({1, 1, 2}));
    QTest::keyClick(&g, Qt::Key_F11);
    QCOMPARE(g.activeColumn(), 2);
    QCOMPARE(keys.last(), std::pair(133, 2));
    // A click on another row moves there too.
    const QRect r = g.visualRect(g.gridModel()->index(4, 0));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(c.recno(), 5);
    QCOMPARE(events.size(), 4);
    // Enter moves to the next cell, from the last column to the next row.
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Return);
    QCOMPARE(g.activeColumn(), 2);
    QTest::keyClick(&g, Qt::Key_Return);
    QTest::keyClick(&g, Qt::Key_Return);
    QCOMPARE(g.activeColumn(), 1);
    QCOMPARE(c.recno(), 6);
    QCOMPARE(events.size(), 7);
}

void TstGrid::ctrlPHandsOverColumnWidths()
{
    MemCursor c(QStringLiteral("chul_song"), schedule());
    fill(c, 3);
    Grid g(QStringLiteral("Grid1"));
    g.setRecordSource(&c);
    g.setColumns(columns());
    QList<int> widths;
    g.columnWidthsRequested = [&](const QList<int> &w) { widths = w; };
    g.show();
    QVERIFY(QTest::qWaitForWindowActive(&g));
    g.setColumnWidth(2, 133);
    QTest::keyClick(&g, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(widths, QList<int>({40, 133, 70}));
}

void TstGrid::cellsColoursAndEdits()
{
    MemCursor c(QStringLiteral("chul_yejung"), schedule());
    fill(c, 4);
    Grid g(QStringLiteral("Grid3"));
    g.setRecordSource(&c);
    QList<GridColumn> cols = columns();
    cols[1].dynamicBackColor = [](const eng::Record &r) {
        return r.value(0).toNumber() == 2 ? QColor(255, 0, 0) : QColor();
    };
    cols[1].backColor = QColor(192, 220, 192);
    g.setColumns(cols);
    GridModel *m = g.gridModel();
    QCOMPARE(m->data(m->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("   10.50"));
    QCOMPARE(m->data(m->index(1, 2), Qt::EditRole).toString(), QStringLiteral("21.00"));
    QCOMPARE(m->data(m->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(192, 220, 192));
    QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
    int edits = 0;
    g.afterEdit = [&](int col) { edits += col; };
    QVERIFY(m->setData(m->index(2, 2), QStringLiteral("77.5"), Qt::EditRole));
    QCOMPARE(c.recno(), 3);
    QCOMPARE(c.value(u"YE").toNumber(), 77.5);
    QCOMPARE(edits, 3);
    QCOMPARE(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("예정량"));

    // A form that stores its cells itself: the handler gets the value with
    // the cursor on the row; a refusal stores nothing, and what the handler
    // writes on other rows shows.
    QList<double> offered;
    g.storeCell = [&](int col, const Value &v) {
        offered << col * 1000 + v.toNumber();
        if (v.toNumber() > 100)
            return false;
        const int row = c.recno();
        c.go(4);
        c.replace(u"YE", Value(v.toNumber() * 2));
        c.go(row);
        return true;
    };
    QVERIFY(!m->setData(m->index(1, 2), QStringLiteral("500"), Qt::EditRole));
    QCOMPARE(c.recno(), 2);
    QCOMPARE(c.value(u"YE").toNumber(), 21.0);
    QCOMPARE(edits, 3); // no AfterEdit for a refused cell
    QVERIFY(m->setData(m->index(1, 2), QStringLiteral("8"), Qt::EditRole));
    QCOMPARE(c.value(u"YE").toNumber(), 21.0); // the handler did not write it here
    QCOMPARE(m->data(m->index(3, 2), Qt::EditRole).toString(), QStringLiteral("16.00"));
    QCOMPARE(offered, (QList<double>{3500, 3008}));
    QCOMPARE(edits, 6);
}

void TstGrid::deletedRowsAndMarks()
{
    MemCursor c(QStringLiteral("im_hyun"), schedule());
    fill(c, 4);
    c.go(2);
    c.deleteRecord();
    Grid g(QStringLiteral("Grid1"));
    g.setRecordSource(&c);
    g.setColumns(columns());
    g.setDeleteMark(true);
    QCOMPARE(g.gridModel()->rowCount(), 3);
    QVERIFY(g.verticalHeader()->isHidden());
    // Hidden deleted rows: no mark deletes anything (a picker asks first).
    Q_EMIT g.verticalHeader()->sectionClicked(1);
    QTest::keyClick(&g, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(g.gridModel()->rowCount(), 3);
    eng::Cursor::setDeletedHidden(false);
    g.refresh();
    QCOMPARE(g.gridModel()->rowCount(), 4);
    QVERIFY(!g.verticalHeader()->isHidden());
    QCOMPARE(g.gridModel()->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("●"));
    // A click on a row's mark recalls a deleted row and deletes a live one.
    Q_EMIT g.verticalHeader()->sectionClicked(1);
    c.go(2);
    QVERIFY(!c.isDeleted());
    Q_EMIT g.verticalHeader()->sectionClicked(3);
    c.go(4);
    QVERIFY(c.isDeleted());
    // A row condition shows only matching rows.
    g.setRowCondition([](const eng::Record &r) { return r.value(0).toNumber() >= 3; });
    g.refresh();
    QCOMPARE(g.gridModel()->rowCount(), 2);
}

// A grid whose rows go by their mark (whileHidden): the column shows while
// deleted rows are hidden, a mark or Ctrl+T deletes the row, which leaves
// the grid, the next row current; a read-only grid marks nothing.
void TstGrid::deleteMarkWhileHidden()
{
    MemCursor c(QStringLiteral("BATCH"), schedule());
    fill(c, 4);
    Grid g(QStringLiteral("Grid3"));
    g.setRecordSource(&c);
    g.setColumns(columns());
    g.setDeleteMark(true, true);
    QVERIFY(!g.verticalHeader()->isHidden());
    c.go(2);
    g.refresh();
    Q_EMIT g.verticalHeader()->sectionClicked(1);
    c.go(2);
    QVERIFY(c.isDeleted());
    QCOMPARE(g.gridModel()->rowCount(), 3);
    QCOMPARE(g.activeRow(), 3);
    QTest::keyClick(&g, Qt::Key_T, Qt::ControlModifier);
    c.go(3);
    QVERIFY(c.isDeleted());
    QCOMPARE(g.gridModel()->rowCount(), 2);
    QCOMPARE(g.activeRow(), 4);
    // The last row deleted: the one before it is current.
    QTest::keyClick(&g, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(g.gridModel()->rowCount(), 1);
    QCOMPARE(g.activeRow(), 1);
    g.setReadOnly(true);
    QTest::keyClick(&g, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(g.gridModel()->rowCount(), 1);
}

// Down on the last row: nothing without appendOnDown; with it a blank row
// at the end, current, the column kept, the row change fired; a cell being
// edited is stored first, and a text it refuses appends nothing.
void TstGrid::appendOnDown()
{
    MemCursor c(QStringLiteral("BATCH"), schedule());
    fill(c, 2);
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *g = new Grid(QStringLiteral("Grid3"), &w);
    lay->addWidget(g);
    QList<GridColumn> cols = columns();
    cols[0].readOnly = false;
    g->setRecordSource(&c);
    g->setColumns(cols);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    int moves = 0;
    g->afterRowColChange = [&](int) { ++moves; };
    g->setFocus();
    c.go(2);
    g->refresh();
    g->setActiveColumn(3);
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(c.recordCount(), 2);

    g->setAppendOnDown(true);
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(c.recordCount(), 3);
    QCOMPARE(c.recno(), 3);
    QCOMPARE(g->activeRow(), 3);
    QCOMPARE(g->activeColumn(), 3);
    QCOMPARE(moves, 1);
    // Typed into the new row's cell, then Down: stored, and a fourth row.
    typeIntoCell(QStringLiteral("12.5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(c.recordCount(), 4);
    c.go(3);
    QCOMPARE(c.value(u"YE").toNumber(), 12.5);
    // A code of three digits does not fit CODE (N2): refused, nothing appended.
    c.go(4);
    g->refresh();
    g->setActiveColumn(1);
    int boxes = 0;
    const ui::MessageBoxHook before = ui::setMessageBoxHook([&](const QString &, int, const QString &) {
        ++boxes;
        return ui::ID::OK;
    });
    typeIntoCell(QStringLiteral("123"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ui::setMessageBoxHook(before);
    QCOMPARE(boxes, 1);
    QCOMPARE(c.recordCount(), 4);
    // Not on the last row: Down only moves.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    c.go(1);
    g->refresh();
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(c.recordCount(), 4);
    QCOMPARE(c.recno(), 2);
}

// A numeric picture as a number cell's mask: typed as a number, refused
// when the picture cannot show it; a text cell's mask fills positions.
void TstGrid::numberCellMasks_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<double>("value");
    QTest::newRow("99.99 takes 5.5") << "99.99" << "5.5" << true << 5.5;
    QTest::newRow("99.99 takes 99.99") << "99.99" << "99.99" << true << 99.99;
    QTest::newRow("99.99 refuses 100") << "99.99" << "100" << false << 0.0;
    QTest::newRow("9999 takes 1151") << "9999" << "1151" << true << 1151.0;
    QTest::newRow("9999 refuses 10000") << "9999" << "10000" << false << 0.0;
    QTest::newRow("letters are not typed") << "99.99" << "a1b" << true << 1.0;
}

void TstGrid::numberCellMasks()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(bool, stored);
    QFETCH(double, value);
    MemCursor c(QStringLiteral("PP"), {{QStringLiteral("SMG1"), 'N', 7, 2}, {QStringLiteral("TIME"), 'C', 4, 0}});
    c.appendRow({0.0, QString()});
    c.goTop();
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *g = new Grid(QStringLiteral("Grid4"), &w);
    auto *other = new QLineEdit(&w);
    lay->addWidget(g);
    lay->addWidget(other);
    g->setRecordSource(&c);
    g->setColumns({{.name = QStringLiteral("Column1"), .field = QStringLiteral("SMG1"), .readOnly = false, .inputMask = mask},
                   {.name = QStringLiteral("Column2"), .field = QStringLiteral("TIME"), .readOnly = false,
                    .inputMask = QStringLiteral("9999")}});
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    g->setFocus();
    int boxes = 0;
    const ui::MessageBoxHook before = ui::setMessageBoxHook([&](const QString &, int, const QString &) {
        ++boxes;
        return ui::ID::OK;
    });
    typeIntoCell(typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ui::setMessageBoxHook(before);
    QCOMPARE(boxes, stored ? 0 : 1);
    QCOMPARE(c.value(u"SMG1").toNumber(), value);
    if (!stored)
        return;
    // The time cell's mask takes digits by position.
    typeIntoCell(QStringLiteral("9x30"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(c.value(u"TIME").toText(), QStringLiteral("930 "));
}

void TstGrid::thousandsOfRows()
{
    MemCursor c(QStringLiteral("chul_song"), schedule());
    fill(c, 5000);
    Grid g(QStringLiteral("Grid1"));
    g.resize(600, 400);
    g.setRecordSource(&c);
    g.setColumns(columns());
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 20; ++i) {
        c.go(1 + i * 200);
        g.refresh();
        g.repaint();
    }
    QCOMPARE(g.gridModel()->rowCount(), 5000);
    QCOMPARE(g.activeRow(), 3801);
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    g.setFocus();
    for (int i = 0; i < 50; ++i)
        QTest::keyClick(&g, Qt::Key_PageDown);
    QVERIFY(c.recno() > 3801);
}

namespace {

// Six columns over one field each: B hidden (width 0), C no tab stop, D the
// cursor cannot enter, E one masked editable cell.
struct SkipHost {
    SkipHost()
        : c(QStringLiteral("chul_yejung"), {{QStringLiteral("A"), 'C', 4, 0}, {QStringLiteral("B"), 'C', 4, 0},
                                            {QStringLiteral("C"), 'C', 4, 0}, {QStringLiteral("D"), 'C', 4, 0},
                                            {QStringLiteral("E"), 'C', 4, 0}, {QStringLiteral("F"), 'C', 4, 0}})
    {
        for (int i = 1; i <= 3; ++i)
            c.appendRow({QString::number(i), QString(), QString(), QString(), QString(), QString()});
        c.goTop();
        auto col = [](const char *f) {
            return GridColumn{.name = QStringLiteral("Column") + QLatin1String(f), .field = QLatin1String(f), .width = 50};
        };
        QList<GridColumn> cols{col("A"), col("B"), col("C"), col("D"), col("E"), col("F")};
        cols[1].width = 0;
        cols[2].tabStop = false;
        cols[3].enterable = false;
        cols[3].resizable = false;
        cols[4].readOnly = false;
        cols[4].inputMask = QStringLiteral("9");
        auto *lay = new QVBoxLayout(&w);
        g = new Grid(QStringLiteral("Grid3"), &w);
        other = new QLineEdit(&w);
        lay->addWidget(g);
        lay->addWidget(other);
        g->setRecordSource(&c);
        g->setColumns(cols);
        w.resize(420, 240);
        w.show();
    }
    MemCursor c;
    QWidget w;
    Grid *g;
    QLineEdit *other;
};

} // namespace

void TstGrid::columnsTheCursorPasses_data()
{
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<QString>("keys"); // R right, L left, T Tab, S Shift+Tab, E Enter, D down
    QTest::addColumn<int>("row");      // record number afterwards
    QTest::addColumn<int>("column");
    QTest::newRow("right passes the hidden column") << 1 << "R" << 1 << 3;
    QTest::newRow("right passes the column it cannot enter") << 1 << "RR" << 1 << 5;
    QTest::newRow("left back over both") << 6 << "LL" << 1 << 3;
    QTest::newRow("right at the end stays") << 6 << "R" << 1 << 6;
    QTest::newRow("Tab passes no-stop and no-enter columns") << 1 << "T" << 1 << 5;
    QTest::newRow("Tab at the end of the row: the next row") << 1 << "TTT" << 2 << 1;
    QTest::newRow("Shift+Tab into the previous row") << 1 << "DS" << 1 << 6;
    QTest::newRow("Enter moves as Tab") << 1 << "EE" << 1 << 6;
    QTest::newRow("down keeps the column") << 5 << "DD" << 3 << 5;
}

void TstGrid::columnsTheCursorPasses()
{
    QFETCH(int, startColumn);
    QFETCH(QString, keys);
    QFETCH(int, row);
    QFETCH(int, column);
    SkipHost h;
    QVERIFY(QTest::qWaitForWindowActive(&h.w));
    h.g->setFocus();
    h.g->setActiveColumn(startColumn);
    for (const QChar k : keys) {
        switch (k.unicode()) {
        case 'R': QTest::keyClick(h.g, Qt::Key_Right); break;
        case 'L': QTest::keyClick(h.g, Qt::Key_Left); break;
        case 'T': QTest::keyClick(h.g, Qt::Key_Tab); break;
        case 'S': QTest::keyClick(h.g, Qt::Key_Backtab, Qt::ShiftModifier); break;
        case 'E': QTest::keyClick(h.g, Qt::Key_Return); break;
        case 'D': QTest::keyClick(h.g, Qt::Key_Down); break;
        }
    }
    QCOMPARE(h.g->activeColumn(), column);
    QCOMPARE(h.c.recno(), row);
    QVERIFY(h.g->isColumnHidden(1));
    QCOMPARE(h.g->horizontalHeader()->sectionResizeMode(3), QHeaderView::Fixed);
    QCOMPARE(h.g->horizontalHeader()->sectionResizeMode(4), QHeaderView::Interactive);
    // A click on the cell the cursor cannot enter: the next one it can.
    const QRect r = h.g->visualRect(h.g->gridModel()->index(2, 3));
    QTest::mouseClick(h.g->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(h.g->activeColumn(), 5);
    QCOMPARE(h.c.recno(), 3);
}

// The one editable cell: editable while it holds the focus (the grid is
// read-only otherwise), one digit by its mask, stored when the row is left;
// lost and got focus around the row change, and when the focus leaves.
void TstGrid::oneEditableCellAndCellFocus()
{
    SkipHost h;
    QVERIFY(QTest::qWaitForWindowActive(&h.w));
    h.other->setFocus();
    QStringList log;
    h.g->setReadOnly(true);
    h.g->cellGotFocus = [&](int col) {
        log << QStringLiteral("got %1 row %2").arg(col).arg(h.c.recno());
        h.g->setReadOnly(col != 5);
    };
    h.g->cellLostFocus = [&](int col) {
        log << QStringLiteral("lost %1 row %2").arg(col).arg(h.c.recno());
        h.g->setReadOnly(true);
    };
    h.g->afterRowColChange = [&](int col) { log << QStringLiteral("move %1 row %2").arg(col).arg(h.c.recno()); };
    h.g->setFocus();
    QCOMPARE(log, QStringList{QStringLiteral("got 1 row 1")});
    QVERIFY(!(h.g->gridModel()->flags(h.g->gridModel()->index(0, 4)) & Qt::ItemIsEditable));
    QTest::keyClick(h.g, Qt::Key_Tab);
    QVERIFY(h.g->gridModel()->flags(h.g->gridModel()->index(0, 4)) & Qt::ItemIsEditable);
    // Letters are not typed; of "25" the one position takes "2".
    tst::typeText(QApplication::focusWidget(), QStringLiteral("x"));
    tst::typeText(QApplication::focusWidget(), QStringLiteral("25"));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor && editor->objectName() == QLatin1String("cellEditor"));
    QCOMPARE(editor->text(), QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(h.c.recno(), 2);
    h.c.go(1);
    QCOMPARE(h.c.value(u"E").toText(), QStringLiteral("2   "));
    h.c.go(2);
    h.other->setFocus();
    QCOMPARE(log, (QStringList{QStringLiteral("got 1 row 1"), QStringLiteral("lost 1 row 1"),
                               QStringLiteral("move 5 row 1"), QStringLiteral("got 5 row 1"),
                               QStringLiteral("lost 5 row 1"), QStringLiteral("move 5 row 2"),
                               QStringLiteral("got 5 row 2"), QStringLiteral("lost 5 row 2")}));
    QVERIFY(h.g->isReadOnly());
}

void TstGrid::fontsHeaderAndRecordMark()
{
    MemCursor c(QStringLiteral("chul_yejung"), schedule());
    fill(c, 3);
    Grid g(QStringLiteral("Grid3"));
    QList<GridColumn> cols = columns();
    QFont bold;
    bold.setPointSize(11);
    bold.setBold(true);
    cols[1].font = bold;
    cols[1].headerFont = bold;
    cols[1].headerAlignment = Qt::AlignCenter;
    g.setRecordSource(&c);
    g.setColumns(cols);
    g.setRecordMark(true);
    g.show();
    QVERIFY(QTest::qWaitForWindowActive(&g));
    GridModel *m = g.gridModel();
    QCOMPARE(m->data(m->index(0, 1), Qt::FontRole).value<QFont>(), bold);
    QVERIFY(!m->data(m->index(0, 0), Qt::FontRole).isValid());
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>(), bold);
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    QVERIFY(!g.verticalHeader()->isHidden());
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(m->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("▶"));
    QCOMPARE(m->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QString());
}

void TstGrid::cellOfAControl_data()
{
    QTest::addColumn<QSize>("form");
    QTest::addColumn<QPoint>("control");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("top left") << QSize(800, 500) << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("whole parts") << QSize(800, 500) << QPoint(25, 39) << QPoint(2, 1);
    QTest::newRow("picker search box") << QSize(640, 450) << QPoint(300, 400) << QPoint(37, 22);
    QTest::newRow("main form") << QSize(1020, 715) << QPoint(510, 100) << QPoint(40, 3);
}

void TstGrid::cellOfAControl()
{
    QFETCH(QSize, form);
    QFETCH(QPoint, control);
    QFETCH(QPoint, cell);
    QCOMPARE(controlCell(form, control), cell);
}

void TstGrid::browsePlacement_data()
{
    QTest::addColumn<QPoint>("controlCell"); // (column, row) of the calling control
    QTest::addColumn<bool>("serchLayout");   // false: look_ger's fixed window
    QTest::addColumn<QRect>("expected");
    const QSize client(1020, 715);
    // serch: rows (row-7 .. row+15), columns (col+20 .. col+90): 71 x 23 cells.
    QTest::newRow("serch mid form") << QPoint(10, 12) << true << QRect(30 * 7, 5 * 15, 71 * 7, 23 * 15);
    QTest::newRow("serch control near the top") << QPoint(10, 2) << true << QRect(30 * 7, 0, 71 * 7, 23 * 15);
    QTest::newRow("serch control at the very top") << QPoint(0, 0) << true << QRect(20 * 7, 0, 71 * 7, 23 * 15);
    QTest::newRow("serch control at the right") << QPoint(70, 12) << true
                                                << QRect(1020 - 71 * 7, 5 * 15, 71 * 7, 23 * 15);
    QTest::newRow("serch control at the bottom") << QPoint(10, 45) << true
                                                 << QRect(30 * 7, 715 - 23 * 15, 71 * 7, 23 * 15);
    // look_ger: rows 5..45, columns 40..130.
    QTest::newRow("look_ger") << QPoint() << false << QRect(40 * 7, 5 * 15, 91 * 7, 41 * 15);
}

void TstGrid::browsePlacement()
{
    QFETCH(QPoint, controlCell);
    QFETCH(bool, serchLayout);
    QFETCH(QRect, expected);
    const QSize client(1020, 715);
    CellRect cells;
    if (serchLayout)
        cells = {controlCell.y() - 7, controlCell.x() + 20, controlCell.y() + 15, controlCell.x() + 90};
    else
        cells = {5, 40, 45, 130};
    const QRect r = browseGeometry(cells, client);
    QCOMPARE(r, expected);
    QVERIFY(QRect(QPoint(0, 0), client).contains(r));
}

void TstGrid::browseWindowChoosesRow()
{
    MainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    MemCursor c(QStringLiteral("검색"), schedule());
    fill(c, 5);
    const QList<BrowseColumn> cols{{QStringLiteral("CODE"), 10, QStringLiteral("코 드"), {}, {}},
                                   {QStringLiteral("SAHO"), 35, QStringLiteral(" 검색명칭 "), {}, {}}};
    const CellRect cells{-5, 30, 17, 100}; // a control near the top
    {
        tst::ModalDriver d;
        QRect placed;
        d.on(QStringLiteral("browse"), [&](QWidget *w) {
            placed = QRect(main.clientArea()->mapFromGlobal(w->pos()), w->size());
            auto *g = w->findChild<Grid *>();
            QTest::keyClick(g, Qt::Key_Down);
            QTest::keyClick(g, Qt::Key_Down);
            tst::savePng(w, QStringLiteral("browse-window"));
            tst::closeWindow(w);
        });
        BrowseWindow b(c, QStringLiteral(" 검 색  결  과   "), cols, cells);
        b.browse();
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QCOMPARE(c.recno(), 3);
        QCOMPARE(placed, browseGeometry(cells, main.clientArea()->size()));
        QCOMPARE(placed.top(), 0);
        QCOMPARE(b.windowTitle(), QStringLiteral(" 검 색  결  과   "));
        QCOMPARE(b.grid()->gridModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral(" 검색명칭 "));
    }
    {
        // Closed at once (Esc) after a scan left the cursor at EOF: the first row.
        c.scan([](eng::Cursor &) {});
        tst::ModalDriver d;
        d.on(QStringLiteral("browse"), tst::act::press({}, Qt::Key_Escape));
        BrowseWindow b(c, QStringLiteral("t"), cols, cells);
        b.browse();
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QCOMPARE(c.recno(), 1);
    }
}

QTEST_MAIN(TstGrid)
#include "tst_grid.moc"
