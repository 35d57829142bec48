/*
 * Shows one plant's deliveries of the day as an editable grid and starts the batch run over them.
 * open prepares the day file and creates the form; Init then disables the main screen, builds the
 * columns and attaches the cell handlers, and Destroy enables the main screen again. Edits go into
 * the SONG_DATA cursor, which the grid, the total and the run share, so methods that change it
 * behind the grid must refresh the grid. The MDESIGN cursor is shared with the main screen's
 * Grid5, which is detached while a mix is looked up.
 */
#include "batchrec/day_slip_form.h"

#include "batchrec/batch_run.h"
#include "batchrec/batch_tables.h"
#include "batchrec/day_slips.h"
#include "batchrec/form_refs.h"
#include "batchrec/mix_browse.h"
#include "batchrec/mix_designs.h"
#include "batchrec/station_run_host.h"
#include "batchrec/super_form.h"
#include "data/station.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

namespace st::batchrec {

namespace {

// Asked in two places: when open prepares the day file, and when print finds a printout already
// there.
const QString kReplace = QStringLiteral(" 기존 화일 존재\r자료 변경 할까요?");
const QString kReplaceTitle = QStringLiteral("자료 확인");

struct ListColumn {
    QString header, field;
    int width;
    QString mask;
};

// The list's columns after the first seven. The shares are grouped by the
// bin that holds them, as the main screen's bands are: GULG<g>S<s> under
// "G<g>속" with a column per sand size, JANS<s>G<g> under "S<s>속" with a
// column per coarse size.
struct Group {
    QString caption;
    int first, count; // columns, 1-based
    int level;        // 0 the upper row, 1 the lower, 2 both
};

// Returns the columns in grid order and appends to groups the captions that span them. Plant 1 has
// three sands and two coarse sizes, which makes 7 + 5 + 12 + 2 = 26 columns; plant 2 has two and
// four, which makes 7 + 6 + 16 + 2 = 31. Grid columns are known by their 1-based position
// elsewhere in the form, so the first seven must keep their order.
QList<ListColumn> listColumns(int plant, QList<Group> &groups)
{
    const int w = plant == 2 ? 28 : 33;
    const QString pct = QStringLiteral("99.99");
    QList<ListColumn> c{{QStringLiteral("번호"), QString(), 30, {}},
                        {QStringLiteral("M"), QStringLiteral("MSX"), 20, {}},
                        {QStringLiteral("배합코드"), QStringLiteral("BCODE"), 56, {}},
                        {QStringLiteral("규격명"), QStringLiteral("BHAP"), plant == 2 ? 60 : 110, {}},
                        {QStringLiteral("루베"), QStringLiteral("LUBE"), 40, pct},
                        {QStringLiteral("시간"), QStringLiteral("TIME"), 38, QStringLiteral("9999")},
                        {QStringLiteral("차번호"), QStringLiteral("CNO"), plant == 2 ? 40 : 44, {}}};
    const int sands = plant == 2 ? 2 : 3, coarse = plant == 2 ? 4 : 2;
    groups << Group{QStringLiteral("표면수(%) 입력"), 8, sands + coarse, 0}
           << Group{QStringLiteral("모  래"), 8, sands, 1} << Group{QStringLiteral("골  재"), 8 + sands, coarse, 1};
    for (int s = 1; s <= sands; ++s)
        c << ListColumn{QStringLiteral("S%1").arg(s), QStringLiteral("MOISS%1").arg(s), w, pct};
    for (int g = 1; g <= coarse; ++g)
        c << ListColumn{QStringLiteral("G%1").arg(g), QStringLiteral("MOISG%1").arg(g), w, pct};
    // A group is added before its columns, because c.size() + 1 is then the number of the first of
    // them: 13 for plant 1, 14 for plant 2. The count covers both sets of shares, hence the factor
    // 2.
    groups << Group{QStringLiteral("입도율 입력(%)"), int(c.size()) + 1, 2 * sands * coarse, 0};
    for (int s = 1; s <= sands; ++s) {
        groups << Group{QStringLiteral("S%1속").arg(s), int(c.size()) + 1, coarse, 1};
        for (int g = 1; g <= coarse; ++g)
            c << ListColumn{QStringLiteral("G%1").arg(g), QStringLiteral("JANS%1G%2").arg(s).arg(g), w, pct};
    }
    for (int g = 1; g <= coarse; ++g) {
        groups << Group{QStringLiteral("G%1속").arg(g), int(c.size()) + 1, sands, 1};
        for (int s = 1; s <= sands; ++s)
            c << ListColumn{QStringLiteral("S%1").arg(s), QStringLiteral("GULG%1S%2").arg(g).arg(s), w, pct};
    }
    groups << Group{QStringLiteral("회수%"), int(c.size()) + 1, 2, 2};
    c << ListColumn{QStringLiteral("W1"), QStringLiteral("HOY1"), w, pct}
      << ListColumn{QStringLiteral("W2"), QStringLiteral("HOY2"), w, pct};
    return c;
}

// The header orders: column -> the key field, and whether the cursor stays
// on its row (else the first row of the new order).
struct HeaderOrder {
    int column;
    const char16_t *field; // nullptr: record order
    bool keepsRow;
};
// Columns without an entry, such as M and those from the eighth on, do not react to a header
// click.
constexpr HeaderOrder kOrders[] = {{1, nullptr, true},     {3, u"BCODE", false}, {4, u"BHAP", true},
                                   {5, u"LUBE", true},     {6, u"TIME", false},  {7, u"CNO", false}};

// Gives the series in the first visible row of PP, or "0" when PP shows no row.
QString seriesOfPp(Station &st)
{
    const eng::Cursor &pp = st.areas().area(area::PP);
    const std::vector<int> rows = pp.visibleRows();
    return rows.empty() ? QStringLiteral("0") : pp.valueAt(rows.front(), pp.requireField(u"sx")).toText();
}

// Null when super_name holds no SuperForm, so callers test the result before using it.
SuperForm *mainScreen(Station &st) { return qobject_cast<SuperForm *>(st.g().super_name.get().data()); }

} // namespace

// Returns null when no form was made, either because the guarded work failed or because
// openDayFile refused. The question about replacing an existing file is handed to openDayFile as a
// callback, so it is asked only if that function finds a need for it.
DaySlipForm *DaySlipForm::open(Station &st, int plant, QWidget *host)
{
    std::optional<QString> refused;
    const bool ok = ui::guarded(QStringLiteral("sup_song%1").arg(plant), [&] {
        const PlantPaths paths = plantPaths(plant, st.g().start_date.get());
        refused = openDayFile(st, paths, seriesOfPp(st), plant, [] {
            return ui::messagebox(kReplace, ui::MB::YesNo | ui::MB::Question, kReplaceTitle) == ui::ID::Yes;
        });
    });
    if (!ok)
        return nullptr;
    // A refusal is a text to show, not a failure of the guarded call, so it gets its own message
    // here.
    if (refused) {
        ui::messagebox(*refused, ui::MB::OK | ui::MB::Exclamation, kReplaceTitle);
        return nullptr;
    }
    auto *f = new DaySlipForm(st, plant);
    st.g().ssong_name = f;
    showCentred(f, host);
    return f;
}

// Places the fixed controls only. The columns and the captions above them depend on the plant and
// on the open day file, and are made in Init.
DaySlipForm::DaySlipForm(Station &st, int plant, QWidget *parent)
    : ui::Form(QStringLiteral("sup_song%1").arg(plant), parent)
    , m_st(st)
    , m_plant(plant)
{
    setWindowTitle(QStringLiteral("송장입력(%1)").arg(plant));
    resize(1004, 700);
    setAutoFillBackground(true);
    // Esc anywhere asks to close (an open cell editor ends first).
    setControlKeysReachForm(true);
    auto *heading = new ui::Label(QStringLiteral("Label1"), QStringLiteral("송장 입력"), this);
    QFont hf = heading->font();
    hf.setPointSize(15);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setGeometry(8, 4, 200, 30);

    auto *methodLabel = new ui::Label(QStringLiteral("Label3"), QStringLiteral("표면수 보정 방법"), this);
    methodLabel->setGeometry(300, 8, 110, 26);
    m_method = new ui::OptionGroup(QStringLiteral("Optiongroup1"), {QStringLiteral("표건방법"), QStringLiteral("습윤방법")},
                                   Qt::Horizontal, this);
    m_method->setGeometry(410, 6, 200, 30);
    // The choice is stored at once in the global HHON as 1 or 2, so it outlives the form and Init
    // can show it again.
    m_method->click = [this] { m_st.g().HHON = double(m_method->value()); };

    auto *totalLabel = new ui::Label(QStringLiteral("Label2"), QStringLiteral("총 루베(㎥)"), this);
    totalLabel->setGeometry(630, 8, 80, 26);
    totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total = new ui::TextBox(QStringLiteral("Text2"), this);
    m_total->setGeometry(714, 8, 80, 26);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMask(QStringLiteral("99999.99"));
    m_total->setReadOnly(true);
    m_total->click = [this] { showWidths(); };

    auto *printButton = new ui::CommandButton(QStringLiteral("Command3"), QStringLiteral("인쇄"), this);
    printButton->setGeometry(820, 4, 90, 32);
    // Right-click on "인쇄" opened the program editor: left out.
    auto *quit = new ui::CommandButton(QStringLiteral("Command6"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    quit->setGeometry(952, 4, 40, 32);

    m_grid = new ui::Grid(QStringLiteral("Grid4"), this);
    m_grid->setGeometry(8, 78, 988, 614);
    QFont gf = m_grid->font();
    gf.setPointSize(plant == 2 ? 7 : 8);
    m_grid->setFont(gf);
    m_grid->setTextElideMode(Qt::ElideNone);
    m_grid->horizontalHeader()->setMinimumSectionSize(16);
    m_grid->verticalHeader()->setDefaultSectionSize(19);
    m_grid->setAppendOnDown(true);
    m_grid->setDeleteMark(true, true);
}

// Binds the grid to SONG_DATA and draws the captions above it. The captions are separate labels on
// the form, so their places are worked out from the same column definitions the grid gets.
void DaySlipForm::buildGrid()
{
    QList<Group> groups;
    const QList<ListColumn> defs = listColumns(m_plant, groups);
    QList<ui::GridColumn> cols;
    for (int i = 0; i < defs.size(); ++i) {
        ui::GridColumn c{.name = QStringLiteral("Column%1").arg(i + 1),
                         .header = defs[i].header,
                         .field = defs[i].field,
                         .width = defs[i].width,
                         .readOnly = false,
                         .headerAlignment = Qt::AlignCenter,
                         .inputMask = defs[i].mask};
        // The number column has no field behind it: it shows the record number, which stays with
        // its record when the list is reordered.
        if (i == 0) {
            c.source = [](const eng::Record &r) { return eng::Value(r.recno()); };
            c.readOnly = true;
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        cols << c;
    }
    m_grid->setRecordSource(&m_st.areas().area(area::SONG_DATA));
    m_grid->setColumns(cols);

    // The group captions over their columns, two rows of them.
    const int left = m_grid->x() + m_grid->frameWidth() + m_grid->verticalHeader()->width();
    int n = 10;
    // Label numbers start at 10 to keep clear of Label1 to Label3. For plant 1 the first seven
    // widths add up to 338, so the first caption begins 338 pixels right of the data area's left
    // edge and spans 5 * 33 = 165.
    for (const Group &g : groups) {
        int x = left, w = 0;
        for (int c = 1; c < g.first; ++c)
            x += defs[c - 1].width;
        for (int c = g.first; c < g.first + g.count; ++c)
            w += defs[c - 1].width;
        auto *l = new ui::Label(QStringLiteral("Label%1").arg(n++), g.caption, this);
        // The upper captions take 40 to 58 and the lower 58 to 76, just above the grid at 78;
        // level 2 covers both rows.
        l->setGeometry(x, g.level == 1 ? 58 : 40, w, g.level == 2 ? 36 : 18);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        // A child added to a widget that is already visible stays hidden until it is shown.
        l->show();
    }
}

void DaySlipForm::Init()
{
    setFormEnabled(m_st.g().super_name.get(), false);
    buildGrid();
    // Any stored value other than 2 is shown as the first method.
    m_method->setValue(m_st.g().HHON.get() == 2 ? 2 : 1);
    showTotal();

    // Leaving a cell finishes what depends on it: the time cell is completed with the help of PP,
    // and a changed load renews the total. Other columns need nothing.
    m_grid->cellLostFocus = [this](int col) {
        eng::Cursor &day = m_st.areas().area(area::SONG_DATA);
        const int row = day.currentRow();
        if (row < 0)
            return;
        if (col == 6) {
            timeCellFill(day, row, m_st.areas().area(area::PP), m_plant);
            // The fill works on the cursor and not through the grid, so the model is told which
            // row to redraw. Its rows follow the current order, hence the translation from the
            // cursor's row.
            m_grid->gridModel()->rowChanged(m_grid->gridModel()->viewRowOf(row));
        } else if (col == 5) {
            showTotal();
        }
    };
    m_grid->keyPress = [this](const ui::EngineKey &k, int col) {
        if (col == 3 && k.is(ui::Key::Enter)) {
            // lookUpMix reads the code from the cursor, so the text still in the editor has to be
            // committed first. Enter counts as handled even when the commit is refused, which
            // keeps the grid from acting on it as well.
            if (m_grid->commitEdit())
                lookUpMix();
            return true;
        }
        return false;
    };
    m_grid->headerClick = [this](int col) { orderBy(col); };
    m_grid->setFocus();
}

// Sums from the cursor again each time, so it can be called after any change to the loads.
void DaySlipForm::showTotal() { m_total->setValue(eng::Value(dayLoad(m_st.areas().area(area::SONG_DATA)))); }

// Reached by a click on the total box: lists each column's number and present width, one per line.
void DaySlipForm::showWidths()
{
    QStringList lines;
    const QList<int> widths = m_grid->columnWidths();
    for (int i = 0; i < widths.size(); ++i)
        lines << eng::STR(i + 1, 2) + QStringLiteral(" : ") + eng::STR(widths[i], 4);
    ui::messagebox(lines.join(QLatin1Char('\r')));
}

// Orders the list by the clicked column and marks that column. Only the order in which records are
// shown changes; their record numbers stay.
void DaySlipForm::orderBy(int column)
{
    const HeaderOrder *o = nullptr;
    for (const HeaderOrder &h : kOrders)
        if (h.column == column)
            o = &h;
    if (!o)
        return;
    eng::Cursor &day = m_st.areas().area(area::SONG_DATA);
    if (o->field) {
        const int f = day.requireField(o->field);
        // The position is captured by value because the cursor keeps the function and calls it
        // after this method has returned.
        day.setOrder([f](const eng::Record &r) { return r.value(f); }, QString::fromUtf16(o->field));
    } else {
        day.clearOrder();
    }
    if (!o->keepsRow)
        day.goTop();
    // The ordering column is marked: yellow cells, a bold red caption.
    if (m_marked > 0) {
        // The old mark is removed before the new one is set; the other way round, a second click
        // on the same column would wipe its own mark.
        m_grid->column(m_marked).backColor = QColor(Qt::white);
        m_grid->column(m_marked).headerFont.reset();
        m_grid->setHeaderForeColor(m_marked, QColor(Qt::black));
    }
    m_marked = column;
    m_grid->column(column).backColor = QColor(255, 255, 160);
    QFont bold = m_grid->horizontalHeader()->font();
    bold.setBold(true);
    m_grid->column(column).headerFont = bold;
    m_grid->setHeaderForeColor(column, QColor(Qt::red));
    m_grid->refresh();
}

// Completes a delivery from the mix code typed in its BCODE cell. The code is split into series
// and number, the design is searched among the mixes of that series, and if it is missing the user
// picks one from a list. The design found supplies the final MSX, BCODE and BHAP.
void DaySlipForm::lookUpMix()
{
    eng::Cursor &day = m_st.areas().area(area::SONG_DATA);
    const int row = day.currentRow();
    if (row < 0)
        return;
    const TypedMix key = typedMix(m_plant, day.valueAt(row, day.requireField(u"BCODE")).toText());
    eng::Cursor *md = m_st.areas().find(area::MDESIGN);
    if (!md) {
        ui::messagebox(openMixDesigns(m_st).value_or(QString()), ui::MB::OK | ui::MB::Exclamation, kReplaceTitle);
        return;
    }
    SuperForm *main = mainScreen(m_st);
    // Grid5 shows this same cursor, so it is detached while the series shown and the current
    // record change, and attached again once the design's values have been read.
    if (main)
        main->Grid5()->setRecordSource(nullptr);
    showMixSeries(*md, key.series, false);
    const int code = md->requireField(u"CODE");
    bool found = false;
    for (int r : md->visibleRows())
        if (int(md->valueAt(r, code).toNumber()) == key.code) {
            // Rows count from 0 and go takes record numbers from 1.
            md->go(r + 1);
            found = true;
            break;
        }
    // A choice in the browser is read as the design cursor's current row, so current is taken only
    // after both ways of finding a mix.
    if (!found)
        found = mixBrowse(m_st, m_plant);
    const int current = md->currentRow();
    const auto text = [&](const char16_t *f) { return found ? md->valueAt(current, md->requireField(f)).toText() : QString(); };
    const auto number = [&](const char16_t *f) { return found ? md->valueAt(current, md->requireField(f)).toNumber() : 0.0; };
    QString gmax = text(u"GMAX");
    // Without a design the numbers are 0 and GMAX is as many blanks as its field is wide. The row
    // is still rewritten from these, under the typed series.
    if (!found)
        gmax = QString(md->fields()[md->requireField(u"GMAX")].width, QLatin1Char(' '));
    const MixTexts t = mixTexts(m_plant, key.series, number(u"CODE"), gmax, number(u"HCGD"), number(u"SLMP"));
    // replace writes to the current record, so the cursor is first put back on the delivery noted
    // at the start.
    day.go(row + 1);
    day.replace(u"MSX", eng::Value(key.series));
    day.replace(u"BCODE", eng::Value(t.code));
    day.replace(u"BHAP", eng::Value(t.name));
    if (main)
        main->Grid5()->setRecordSource(md);
    m_grid->refresh();
    m_grid->setFocus();
}

// Runs the batch record for the day, or shows the existing printout when the user declines to
// replace it. The question comes before anything is emptied, so declining leaves the printout and
// the production table as they were.
void DaySlipForm::print()
{
    Globals &g = m_st.g();
    const PlantPaths paths = plantPaths(m_plant, g.start_date.get());
    g.REDAY = paths.printoutName();
    const QString production = eng::LocalTable::tablePath(m_st.path(paths.productionDay()));
    // Plant 2 keeps a production table per day; the first print of a day creates it from the
    // template, before either path below goes on.
    if (m_plant == 2 && !QFileInfo(production).isFile())
        eng::LocalTable::copyFile(eng::LocalTable::tablePath(m_st.path(paths.productionTemplate())), production);
    StationRunHost host;
    if (QFileInfo(m_st.path(paths.printout())).isFile()
        && ui::messagebox(kReplace, ui::MB::YesNo | ui::MB::Question, kReplaceTitle) != ui::ID::Yes) {
        reviewAndPrint(m_st, paths, host);
        return;
    }
    // A new run fills plant 2's table from empty, so rows of an earlier run do not remain beside
    // the new ones. The inner block ends the exclusive use of the table before the run starts.
    if (m_plant == 2) {
        eng::LocalTable ds(production, eng::LocalTable::Mode::Exclusive);
        ds.zap();
    }
    const RunOutcome out = runBatchRecord(m_st, host);
    m_grid->refresh();
    showTotal();
    // A stop that names no record leaves the focus where it was.
    if (out.stop && out.stop->recno > 0) {
        // The delivery the run stopped on, in its mix-code cell.
        m_grid->setActiveColumn(3);
        m_grid->setFocus();
    }
}

// Buttons arrive here by the names given in the constructor: Command3 prints, Command6 asks to
// close.
void DaySlipForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command3"))
        print();
    else if (buttonName == QLatin1String("Command6"))
        escape();
}

// Asks before closing; any answer but yes keeps the form open with nothing changed.
void DaySlipForm::escape()
{
    if (ui::messagebox(QStringLiteral(" 종료하시겠습니까?"), ui::MB::YesNo | ui::MB::Question, QStringLiteral("종료 확인"))
        != ui::ID::Yes)
        return;
    // The main screen shows its own series again, in its own order.
    if (SuperForm *main = mainScreen(m_st))
        main->gridchk();
    release();
}

// Undoes the disabling done in Init; without it the main screen would stay locked after this form
// has gone.
void DaySlipForm::Destroy() { setFormEnabled(m_st.g().super_name.get(), true); }

} // namespace st::batchrec
