/*
 * Builds the slip managers' screen, binds its grid to a slip cursor, sorts it on header clicks and
 * settles the schedules on closing. One column table supplies names, fields, masks and widths, and
 * a column's place in it is the number used by the colours and the sort. NOW_RECNO is the shared
 * state: binding, row moves and sorting set it, and the cell colours read it. The screen has to be
 * built before the grid can be bound, and closing comes last with the codes of the schedules
 * touched.
 */
#include "slips/old_slip_grid.h"

#include "common/main_form.h"
#include "data/station.h"
#include "engine/error.h"
#include "engine/viewcursor.h"
#include "engine/work_areas.h"
#include "slips/day_listing.h"
#include "slips/slip_corrections.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <QHeaderView>
#include <QStyle>

namespace st {

namespace {

QString number4(const eng::Value &v)
{
    return QString::number(qint64(v.toNumber())).rightJustified(4, u' ');
}

} // namespace

// A column's number is its place here, not the digits in its name: Column14 stands eleventh, so
// its header counts as 11. Columns of width 0 stay bound to their fields but take no tab stop.
const QList<OldSlipColumn> &oldSlipColumns()
{
    static const QList<OldSlipColumn> columns = {
        {"Column1", "송장No", "CONO", "", 50},          {"Column2", "예정No", "CODE", "99", 46},
        {"Column3", "거래처No", "SCODE", "999999", 1},  {"Column4", "거래처명", "SAHO", "", 130},
        {"Column5", "현장No", "HCODE", "9999", 1},      {"Column6", "현장명", "HYUN", "", 130},
        {"Column7", "배합No", "BCODE", "9-999", 54},    {"Column8", "배합명", "BHAP", "99-999-99XXX", 110},
        {"Column9", "출하량", "LUBE", "99.99", 56},     {"Column10", "출하누계", "NUGE2", "9999.99", 70},
        {"Column14", "대수", "NUGE1", "9999", 44},      {"Column11", "시간", "TIME", "9999", 48},
        {"Column12", "차번", "CNO", "9999", 48},        {"Column13", "기사명", "NAME", "", 64},
        {"Column15", "호기", "BNO", "9", 40},           {"Column22", "구 분", "CHEK_CONT", "", 48},
        {"Column16", "골 재", "GOL", "", 0},            {"Column17", "시 멘 트", "SIMEN", "", 0},
        {"Column18", "몰탈", "MOLTAL", "9", 0},         {"Column19", "몰탈No", "M_BCODE", "9-999", 0},
        {"Column20", "몰탈배합", "M_BHAP", "99-999-99XXX", 0}, {"Column21", "몰탈량", "MOLLUBE", "9.99", 0},
    };
    return columns;
}

// Gives an empty function for a header that does not sort, which the caller must test before use.
// The keys built here hold field indexes by value and no reference to the cursor.
eng::Cursor::KeyFn oldSlipSortKey(const eng::Cursor &c, const QString &field, OldSlipManager m)
{
    auto by = [&c](const char *name) -> eng::Cursor::KeyFn {
        const int f = c.requireField(QString::fromLatin1(name));
        return [f](const eng::Record &r) { return r.value(f); };
    };
    static const QStringList first8 = {u"CONO"_qs, u"CODE"_qs, u"SCODE"_qs, u"SAHO"_qs,
                                       u"HCODE"_qs, u"HYUN"_qs, u"BCODE"_qs, u"BHAP"_qs};
    // The place in first8 plus one is the order number: CONO gives 1 and BHAP gives 8.
    if (m == OldSlipManager::Sujung2) // the listing's orders 1 to 8
        return first8.contains(field) ? listingOrder(c, int(first8.indexOf(field)) + 1) : eng::Cursor::KeyFn{};
    if (field == QLatin1String("SAHO"))
        return by("SCODE");
    if (field == QLatin1String("HYUN"))
        return by("HCODE");
    // The padding makes the text sort like the number: plant 1 gives "1   7" before "1  12", where
    // an unpadded "17" would fall after "112".
    if (field == QLatin1String("BNO")) {
        const int bno = c.requireField(u"BNO"), cono = c.requireField(u"CONO");
        return [=](const eng::Record &r) { return eng::Value(r.value(bno).toText() + number4(r.value(cono))); };
    }
    static const QStringList own = first8 + QStringList{u"TIME"_qs, u"CNO"_qs, u"NAME"_qs};
    return own.contains(field) ? by(field.toLatin1().constData()) : eng::Cursor::KeyFn{};
}

// The callbacks set here keep a reference to g but copies of current, sortedColumn and
// events.moved, so g must live as long as the grid can call them.
void bindOldSlipGrid(ui::Grid &grid, eng::Cursor &slips, Globals &g, const QColor &current,
                     const std::function<int()> &sortedColumn, const OldSlipGridEvents &events)
{
    QList<ui::GridColumn> cols;
    int n = 0;
    for (const OldSlipColumn &c : oldSlipColumns()) {
        const int shown = ++n;
        static const QStringList numbers = {u"CODE"_qs, u"LUBE"_qs, u"NUGE2"_qs, u"NUGE1"_qs, u"MOLLUBE"_qs};
        const QString field = QString::fromLatin1(c.field);
        cols << ui::GridColumn{.name = QString::fromLatin1(c.name),
                               .header = QString::fromUtf8(c.header),
                               .field = field,
                               .width = c.width,
                               .readOnly = false,
                               .picture = numbers.contains(field) ? QString::fromLatin1(c.mask) : QString(),
                               .dynamicBackColor =
                                   [&g, current, sortedColumn, shown](const eng::Record &r) {
                                       // The current row's colour wins over the sorted column's,
                                       // so the cell where they cross shows current.
                                       if (r.recno() == int(g.now_recno.get()))
                                           return current;
                                       return shown == sortedColumn() ? QColor(255, 255, 0) : QColor(255, 255, 255);
                                   },
                               .headerFont = grid.font(),
                               .tabStop = c.width > 0,
                               .resizable = false,
                               .inputMask = QString::fromLatin1(c.mask)};
    }
    // The code columns are one pixel wide, as the old grid had them.
    grid.horizontalHeader()->setMinimumSectionSize(1);
    grid.setColumns(cols);
    grid.setRecordSource(&slips);
    grid.setHeaderForeColor(1, QColor(255, 0, 0));
    // An empty listing gives 0, which matches no row because record numbers start at 1.
    g.now_recno = double(slips.eof() ? 0 : slips.recno());
    grid.afterRowColChange = [&grid, &g, moved = events.moved](int) {
        g.now_recno = double(grid.activeRow());
        if (moved)
            moved();
        // The row left and the row entered both change colour, so the whole viewport is painted
        // again.
        grid.viewport()->update();
    };
    grid.headerClick = events.sort;
    grid.storeCell = events.store;
    grid.keyPress = [](const ui::EngineKey &k, int) { return k.is(ui::Key::Esc); };
    grid.refresh();
    grid.setFocus();
    grid.setActiveColumn(1);
    g.binsong1 = true;
    g.binsong2 = true;
}

bool sortOldSlipGrid(ui::Grid &grid, eng::Cursor &slips, Globals &g, int column, int &sorted, OldSlipManager m)
{
    const QString field = grid.column(column).field;
    const eng::Cursor::KeyFn key = oldSlipSortKey(slips, field, m);
    // Tested before anything changes: a header without a key leaves the order, the colours and
    // old_colm as they were.
    if (!key)
        return false;
    if (sorted >= 1)
        grid.setHeaderForeColor(sorted, QColor(0, 0, 0));
    sorted = column;
    grid.setHeaderForeColor(column, QColor(255, 0, 0));
    g.old_colm = grid.columnName(column);
    // Row indexes count from 0 and go() from 1, so a slip on row 4 is found again with go(5) after
    // the new order is set; -1 marks a listing with no current slip.
    const int keep = slips.eof() ? -1 : slips.currentRow();
    slips.setOrder(key, field);
    if (field == QLatin1String("CONO") && keep >= 0)
        slips.go(keep + 1);
    else
        slips.goTop();
    g.now_recno = double(slips.eof() ? 0 : slips.recno());
    grid.refresh();
    return true;
}

// The form is the Qt parent of each control made here and deletes them with itself, so the caller
// does not own the returned grid.
ui::Grid *buildOldSlipScreen(ui::Form &form, std::initializer_list<OldSlipButton> buttons)
{
    form.setWindowTitle(QStringLiteral("송장관리"));
    form.setWindowFlag(Qt::WindowCloseButtonHint, false);
    form.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    form.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    form.setFixedSize(1010, 640);

    auto *title = new ui::Label(QStringLiteral("Label1"), QStringLiteral("송장관리"), &form);
    title->setGeometry(10, 6, 200, 34);
    QFont big = title->font();
    big.setPointSize(16);
    big.setBold(true);
    title->setFont(big);
    auto *hint = new ui::Label(QStringLiteral("Label4"), QStringLiteral("제목을 마우스로 찍으면 그 순서데로 정렬 됩니다!!!"), &form);
    hint->setGeometry(220, 14, 420, 24);

    auto *grid = new ui::Grid(QStringLiteral("Grid1"), &form);
    grid->setGeometry(5, 46, 1000, 520);
    grid->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    // Each button is 110 wide with a gap of 6, so they start at 10, 126, 242 and so on. The
    // seventh ends at 816; an eighth would reach 932, over the quit button at 930.
    int x = 10;
    for (const OldSlipButton &b : buttons) {
        auto *c = new ui::CommandButton(QString::fromLatin1(b.name), QString::fromUtf8(b.caption), &form);
        c->setGeometry(x, 580, 110, 44);
        x += 116;
    }
    auto *quit = new ui::CommandButton(QStringLiteral("Command1"), QString(), &form);
    quit->setIcon(form.style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    quit->setGeometry(930, 580, 70, 44);
    return grid;
}

eng::ViewCursor &daySlipView(Station &s, const QString &program)
{
    auto *v = dynamic_cast<eng::ViewCursor *>(&s.areas().area(QStringLiteral("chul_song")));
    if (!v)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("chul_song 은(는) 서버 뷰가 아닙니다"), program);
    return *v;
}

MainForm *runningMainForm(Station &s)
{
    Globals &g = s.g();
    return g.mirox.isSet() && g.mirox.get() ? &mainFormOf(g.mirox.get().data()) : nullptr;
}

// The recount runs before the main form is refreshed, so the grid and totals there are redrawn
// after the schedules have their new figures.
void closeOldSlipManager(Station &s, const eng::Cursor &listing, const QList<int> &touched, bool truckList)
{
    Globals &g = s.g();
    g.수정발행 = 0.0;
    g.임의발행 = 0.0;
    eng::WorkAreas &areas = s.areas();
    const int selected = areas.selected();
    // The row index plus one is the record number kept in so_pos; an empty listing leaves so_pos
    // alone.
    if (const std::vector<int> rows = listing.visibleRows(); !rows.empty())
        g.so_pos = double(rows.back() + 1);
    recountSchedules(s, daySlipView(s, QStringLiteral("sujung")), touched);
    if (MainForm *m = runningMainForm(s)) {
        if (ui::Grid *grid = m->Grid3())
            grid->refresh();
        m->tot_yejung();
        if (truckList)
            m->rebuildTruckList();
    }
    areas.select(selected);
}

} // namespace st
