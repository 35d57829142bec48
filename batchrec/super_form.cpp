/*
 * Builds a plant's main screen in code and joins its grids to the work areas that
 * loadBatchRecordScreen opens. The constructor only places controls; Init then disables the status
 * form, loads the tables and binds the grids in setUpControls, so no grid gets a source before the
 * load has run. From there m_series and m_gradeOrder decide which MDESIGN rows are shown and in
 * what order; confirmSeries changes the first and toggleOrder the second. Button presses are told
 * apart by name in _exe, and Destroy enables the status form again.
 */
#include "batchrec/super_form.h"

#include "batchrec/batch_tables.h"
#include "batchrec/day_slip_form.h"
#include "batchrec/form_refs.h"
#include "batchrec/mix_designs.h"
#include "batchrec/read_day_form.h"
#include "batchrec/settings_form.h"
#include "batchrec/super_load.h"
#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/dates.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QHeaderView>
#include <QStyle>

namespace st::batchrec {

namespace {

// The caption names the order that a press switches to, not the one on show. toggleOrder compares
// the button's text with this constant to learn the present state, so the two captions must differ
// and the text must not be changed elsewhere.
const QString kCodeOrder = QStringLiteral(" 규 격 별 로 정 리 "); // shown while in code order
const QString kGradeOrder = QStringLiteral(" CODE 순서로 정리 ");  // shown while in grade order

ui::Label *label(const QString &name, const QString &text, const QRect &at, QWidget *parent,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new ui::Label(name, text, parent);
    l->setGeometry(at);
    l->setAlignment(align);
    return l;
}

// A group label over grid columns: a framed caption.
ui::Label *groupLabel(const QString &name, const QString &text, const QRect &at, QWidget *parent)
{
    ui::Label *l = label(name, text, at, parent, Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(230, 230, 210));
    l->setPalette(p);
    return l;
}

ui::Grid *grid(const QString &name, const QRect &at, QWidget *parent)
{
    auto *g = new ui::Grid(name, parent);
    g->setGeometry(at);
    QFont f = g->font();
    f.setPointSize(8);
    g->setFont(f);
    g->setTextElideMode(Qt::ElideNone);
    // Qt takes the default minimum from the style, and that can be wider than the 32 and 33 pixel
    // columns used on this screen; the group labels over the bands would then no longer line up.
    g->horizontalHeader()->setMinimumSectionSize(20);
    // The row height of 19 is repeated in the height sums of buildBands and buildMixDesigns, so
    // the three must change together.
    g->verticalHeader()->setDefaultSectionSize(19);
    return g;
}

// Gives an editable, right-aligned column; n only makes the name, as in Column5. bindMixDesigns
// sets readOnly afterwards for columns that have no field.
ui::GridColumn numberColumn(int n, const QString &header, const QString &field, int width,
                            const QString &mask = {})
{
    return {.name = QStringLiteral("Column%1").arg(n),
            .header = header,
            .field = field,
            .width = width,
            .readOnly = false,
            .alignment = Qt::AlignRight | Qt::AlignVCenter,
            .headerAlignment = Qt::AlignCenter,
            .inputMask = mask};
}

// The band grid's columns after the time: header, field.
QList<std::pair<QString, QString>> bandFields(int plant)
{
    // Plant 1 has 3 coarse aggregates and 3 sands, which gives 3 + 3 + 9 + 9 + 2 = 26 fields;
    // plant 2 has 4 and 2, which gives 4 + 2 + 8 + 8 + 2 = 24. buildBands uses the same two
    // numbers for its labels, so a change here must be made there too.
    const int coarse = plant == 2 ? 4 : 3, sands = plant == 2 ? 2 : 3;
    QList<std::pair<QString, QString>> out;
    for (int g = 1; g <= coarse; ++g)
        out << std::pair{QStringLiteral("G%1").arg(g), QStringLiteral("smg%1").arg(g)};
    for (int s = 1; s <= sands; ++s)
        out << std::pair{QStringLiteral("S%1").arg(s), QStringLiteral("sms%1").arg(s)};
    // The aggregate stays fixed while the sands run: ejg1s1, ejg1s2, then ejg2s1 once the sands
    // are used up. The header shows only the inner index, as the group label above names the outer
    // one. The next loop does the reverse, with the sand fixed.
    for (int g = 1; g <= coarse; ++g)
        for (int s = 1; s <= sands; ++s)
            out << std::pair{QStringLiteral("S%1").arg(s), QStringLiteral("ejg%1s%2").arg(g).arg(s)};
    for (int s = 1; s <= sands; ++s)
        for (int g = 1; g <= coarse; ++g)
            out << std::pair{QStringLiteral("G%1").arg(g), QStringLiteral("ejs%1g%2").arg(s).arg(g)};
    out << std::pair{QStringLiteral("W1"), QStringLiteral("hoy1")} << std::pair{QStringLiteral("W2"), QStringLiteral("hoy2")};
    return out;
}

// These sizes serve both the grid's columns and the labels drawn above it, which is what keeps the
// two aligned.
constexpr int kTimeWidth = 40, kBandWidth = 33, kBandLeft = 8;
constexpr int kBandRows = 10;

// The colours of the mix-design grid's four groups: identity, aggregates
// and sands, binders and water, admixtures.
struct GroupColours {
    QColor cell, header;
};
// The limits follow the header list in bindMixDesigns: 1 to 4 are CODE to slump, 5 to 12 are G1 to
// S3, 13 to 17 are C1 to W2, and 18 to 21 are A1 to A4. A column inserted there shifts the limits
// here.
GroupColours groupColours(int column)
{
    if (column <= 4)
        return {QColor(255, 255, 225), QColor(240, 220, 140)};
    if (column <= 12)
        return {QColor(230, 255, 230), QColor(150, 210, 150)};
    if (column <= 17)
        return {QColor(225, 240, 255), QColor(150, 190, 235)};
    return {QColor(255, 232, 240), QColor(235, 160, 190)};
}

} // namespace

SuperForm::SuperForm(Station &st, int plant, QWidget *parent)
    : ui::Form(QStringLiteral("SUPER%1").arg(plant), parent)
    , m_st(st)
    , m_plant(plant)
{
    setWindowTitle(QStringLiteral("동하중(%1) 관리").arg(plant));
    resize(1012, 706);
    setAutoFillBackground(true);
    // Esc anywhere on the screen asks to close (a grid's or box's own Esc
    // ends an edit first).
    setControlKeysReachForm(true);
    buildTop();
    buildBatchSplit();
    buildTolerances();
    buildBands();
    buildMixDesigns();
    auto *quit = new ui::CommandButton(QStringLiteral("Command6"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    quit->setGeometry(966, 4, 40, 30);
}

void SuperForm::buildTop()
{
    auto *heading = label(QStringLiteral("Label1"), windowTitle(), QRect(8, 4, 220, 30), this);
    QFont f = heading->font();
    f.setPointSize(15);
    f.setBold(true);
    heading->setFont(f);
    auto *read = new ui::CommandButton(QStringLiteral("Command5"), QStringLiteral("자료읽기"), this);
    read->setGeometry(240, 4, 90, 30);
    auto *slips = new ui::CommandButton(QStringLiteral("Command4"), QStringLiteral("송장입력"), this);
    slips->setGeometry(334, 4, 90, 30);
    // Right-click on "송장입력" opened the form designer: left out.
    auto *settings = new ui::CommandButton(m_plant == 2 ? QStringLiteral("Command8") : QStringLiteral("Command7"),
                                           QStringLiteral("기본환경"), this);
    settings->setGeometry(428, 4, 90, 30);
    label(QStringLiteral("Label2"), QStringLiteral("인쇄"), QRect(526, 4, 40, 30), this);

    label(QStringLiteral("Label3"), QStringLiteral("작업 일자"), QRect(620, 6, 64, 26), this, Qt::AlignRight | Qt::AlignVCenter);
    m_text5 = new ui::TextBox(QStringLiteral("Text5"), this);
    m_text5->setGeometry(688, 6, 100, 26);
    m_text5->setMask(QStringLiteral("9999.99.99"));
    m_text5->valid = [this] { return text5Valid(); };
    label(QStringLiteral("Label4"), QStringLiteral("오 늘"), QRect(794, 6, 44, 26), this, Qt::AlignRight | Qt::AlignVCenter);
    m_text2 = new ui::TextBox(QStringLiteral("Text2"), this);
    m_text2->setGeometry(842, 6, 100, 26);
    m_text2->setMask(QStringLiteral("9999.99.99"));
    m_text2->setEnabled(false);

    // Hidden and inert: the transfer from the laboratory, plant 2's
    // "거래처별" and the plant option.
    auto *transfer = new ui::CommandButton(QStringLiteral("Command3"), QStringLiteral("배합전송(시험실-> 출하)"), this);
    transfer->setToolTip(QStringLiteral("배합자료"));
    transfer->hide();
    transfer->setEnabled(false);
    // In plant 2 the name Command7 belongs to this hidden button, so the settings button is called
    // Command8 there. _exe makes the same choice by plant.
    if (m_plant == 2) {
        auto *customers = new ui::CommandButton(QStringLiteral("Command7"), QStringLiteral("거래처별"), this);
        customers->hide();
        customers->setEnabled(false);
    }
    auto *option = new ui::OptionGroup(QStringLiteral("Optiongroup1"), {QStringLiteral("1 호기"), QStringLiteral("2 호기")},
                                       Qt::Horizontal, this);
    option->setValue(m_plant);
    option->hide();
    option->setEnabled(false);
}

void SuperForm::buildBatchSplit()
{
    label(QStringLiteral("Label5"), QStringLiteral("루베별 배치량(㎥)"), QRect(8, 38, 200, 20), this);
    m_batch = grid(QStringLiteral("Grid3"), QRect(8, 58, 382, 186), this);
    m_batch->setAppendOnDown(true);
    m_batch->setDeleteMark(true, true);
}

void SuperForm::buildTolerances()
{
    label(QStringLiteral("Label6"), QStringLiteral("오 차  범 위 (%)"), QRect(396, 38, 200, 18), this);
    m_grid1 = grid(QStringLiteral("Grid1"), QRect(396, 56, 612, 44), this);
    label(QStringLiteral("Label7"), QStringLiteral("끝  자  리  수 (kg)"), QRect(396, 102, 200, 18), this);
    m_grid2 = grid(QStringLiteral("Grid2"), QRect(396, 120, 612, 44), this);
    for (ui::Grid *g : {m_grid1, m_grid2}) {
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    m_seriesBox = new ui::ComboBox(QStringLiteral("mda_Cbo"), this);
    m_seriesBox->setGeometry(396, 176, 50, 26);
    m_seriesBox->setMaxVisibleItems(9);
    label(QStringLiteral("Label8"), QStringLiteral("번배합"), QRect(450, 176, 50, 26), this);
    auto *add = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("시방배합 추가"), this);
    add->setGeometry(506, 174, 120, 30);
    // A right click on the add button is a second way into the settings screen, beside the
    // settings button in the top row.
    add->rightClick = [this] { openSettings(); };
    m_order = new ui::CommandButton(QStringLiteral("Command2"), kCodeOrder, this);
    m_order->setGeometry(632, 174, 150, 30);
}

void SuperForm::buildBands()
{
    const int top = 250;
    const QList<std::pair<QString, QString>> fields = bandFields(m_plant);
    const int coarse = m_plant == 2 ? 4 : 3, sands = m_plant == 2 ? 2 : 3;
    // Column x positions inside the grid (a narrow mark column first).
    const int x0 = kBandLeft + 2;
    // Columns count from 1, and only the first has the time width. With x0 = 10, column 1 starts
    // at 10, column 2 at 50 and column 5 at 50 + 3 * 33 = 149.
    auto colX = [&](int col) { return x0 + (col == 1 ? 0 : kTimeWidth + (col - 2) * kBandWidth); };
    auto span = [&](int first, int count) { return QRect(colX(first), 0, count * kBandWidth, 18); };
    auto put = [&](const QString &name, const QString &text, const QRect &r, int row) {
        groupLabel(name, text, r.translated(0, top + row * 18), this);
    };
    put(QStringLiteral("Label10"), QStringLiteral("적용"), QRect(colX(1), 0, kTimeWidth, 36), 0);
    put(QStringLiteral("Label11"), QStringLiteral("표면수(%) 입력"), span(2, coarse + sands), 0);
    put(QStringLiteral("Label12"), QStringLiteral("골    재"), span(2, coarse), 1);
    put(QStringLiteral("Label13"), QStringLiteral("모  래"), span(2 + coarse, sands), 1);
    // First column of the grading shares, after the time and the moisture columns: 2 + 3 + 3 = 8
    // in plant 1 and 2 + 4 + 2 = 8 in plant 2.
    const int shares = 2 + coarse + sands;
    put(QStringLiteral("Label14"), QStringLiteral("입도율 입력(%)"), span(shares, 2 * coarse * sands), 0);
    int name = 15;
    // An aggregate's label spans its sands, so in plant 1 these start at columns 8, 11 and 14. The
    // sand labels follow at 17, 20 and 23, each spanning the aggregates. This is the field order
    // of bandFields.
    for (int g = 0; g < coarse; ++g)
        put(QStringLiteral("Label%1").arg(name++), QStringLiteral("G%1속").arg(g + 1), span(shares + g * sands, sands), 1);
    for (int s = 0; s < sands; ++s)
        put(QStringLiteral("Label%1").arg(name++), QStringLiteral("S%1속").arg(s + 1),
            span(shares + coarse * sands + s * coarse, coarse), 1);
    // The water columns come after both sets of shares: 8 + 18 = 26 in plant 1 and 8 + 16 = 24 in
    // plant 2. Their label is stretched by 18 to cover both label rows, like the one over the
    // time.
    const int water = shares + 2 * coarse * sands;
    put(QStringLiteral("Label%1").arg(name++), QStringLiteral("회수수"), span(water, 2).adjusted(0, 0, 0, 18), 0);

    // Plant 1 gets 40 + 26 * 33 + 22 = 920 pixels and plant 2 gets 40 + 24 * 33 + 22 = 854, both
    // within the form's 1012.
    const int width = kTimeWidth + int(fields.size()) * kBandWidth + 22;
    m_bands = grid(QStringLiteral("Grid4"), QRect(kBandLeft, top + 36, width, 20 + kBandRows * 19 + 4), this);
    m_bands->setAppendOnDown(true);
    m_bands->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void SuperForm::buildMixDesigns()
{
    // Repeats the geometry of buildBands by hand: 250 + 36 + 20 + 190 + 4 + 6 = 506. The grid then
    // starts at 526 and is 706 - 506 - 24 = 176 high, where 706 is the form height set in the
    // constructor. A change to the band grid's top or height must be carried over here.
    const int top = 250 + 36 + 20 + kBandRows * 19 + 4 + 6;
    label(QStringLiteral("Label30"), QStringLiteral("시 방 배 합  재 료 량"), QRect(8, top, 300, 20), this);
    m_grid5 = grid(QStringLiteral("Grid5"), QRect(8, top + 20, 998, 706 - top - 24), this);
    m_grid5->setDeleteMark(true, true);
}

void SuperForm::Init()
{
    setFormEnabled(m_st.g().vomu.get(), false);
    // The load has to come before setUpControls, which binds the grids to the areas opened here. A
    // missing configuration only brings a message; the load itself goes on.
    const ScreenLoad load = loadBatchRecordScreen(m_st, m_plant, [] {
        ui::messagebox(QStringLiteral(" 환경 화일 열기 실패 "), ui::MB::OK);
    });
    // Without the mix designs the screen still opens: gridchk finds no MDESIGN and leaves its grid
    // without rows.
    if (load.noMixes)
        ui::messagebox(*load.noMixes, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
    setUpControls();
    control<ui::Label>(QStringLiteral("Label1"))->setText(windowTitle());
    m_batch->setFocus();
}

void SuperForm::setUpControls()
{
    eng::WorkAreas &a = m_st.areas();
    const QString program = objectName();
    // Each table is bound in a guarded step of its own, so that trouble with one does not take the
    // lines for the others with it.
    ui::guarded(program, [&] {
        QList<ui::GridColumn> cols{numberColumn(1, QStringLiteral("루베"), QStringLiteral("BM3"), 44)};
        // BNO1 to BNO8 become Column2 to Column9, since BM3 holds Column1. The widths add up to 44
        // + 8 * 38 = 348, within the grid's 382.
        for (int i = 1; i <= 8; ++i)
            cols << numberColumn(i + 1, QStringLiteral("배치%1").arg(i), QStringLiteral("BNO%1").arg(i), 38);
        m_batch->setRecordSource(&a.area(area::BATCH));
        m_batch->setColumns(cols);
    });
    ui::guarded(program, [&] { bindBands(); });
    ui::guarded(program, [&] {
        eng::Cursor &rand = a.area(area::RAND1);
        const QList<BatchMaterial> &mats = batchMaterials();
        QList<ui::GridColumn> tol, unit;
        // One loop fills both lists, so a material has the same column and width in the tolerance
        // grid and in the rounding grid below it.
        for (int i = 0; i < mats.size(); ++i) {
            tol << numberColumn(i + 1, mats[i].header, mats[i].randField, 32);
            unit << numberColumn(i + 1, mats[i].header, mats[i].unitField, 32);
        }
        // The number 18 is fixed, not counted from batchMaterials, so the column name stays unique
        // only while that list has at most 17 entries.
        tol << numberColumn(18, QStringLiteral("페이지당줄수"), QStringLiteral("kan"), 64);
        unit << numberColumn(18, QStringLiteral("시작배치번호"), QStringLiteral("bno"), 64);
        // Both grids look at this one cursor through different fields, so it is put on its first
        // record once, before either is bound.
        rand.goTop();
        m_grid1->setRecordSource(&rand);
        m_grid1->setColumns(tol);
        m_grid2->setRecordSource(&rand);
        m_grid2->setColumns(unit);
    });

    // The series box over PP's sx: the series in effect from the first row.
    m_seriesBox->clear();
    // The list must be filled before the series is selected below, and m_series must be set before
    // gridchk, which shows the rows of that series.
    for (const eng::Value &v : m_st.g().amsx.get())
        m_seriesBox->addItem(v.toText());
    ui::guarded(program, [&] {
        eng::Cursor &pp = a.area(area::PP);
        pp.goTop();
        // If PP cannot be read, m_series keeps the "0" it is declared with, and the box and the
        // mix grid start from that.
        m_series = seriesOf(pp.value(u"sx").toText());
    });
    m_seriesBox->setCurrentText(m_series);
    Globals &g = m_st.g();
    // combo1 remembers the value last taken from the box; plant 2's list handler compares with it
    // so that picking the same value again does not move the focus.
    g.combo1 = eng::Value(m_seriesBox->value());
    g.MMSX_org = m_series;
    ui::guarded(program, [&] { gridchk(); });
    // confirmSeries runs even when the value has not changed, so leaving the box rewrites sx and
    // reloads the mix grid in that case too.
    m_seriesBox->lostFocus = [this] { confirmSeries(); };
    if (m_plant == 2)
        m_seriesBox->listChoice = [this] {
            // A value picked in the list other than the one taken last: taken,
            // and on to the grid (leaving the box confirms it).
            if (m_seriesBox->value() != m_st.g().combo1.get().toText()) {
                m_st.g().combo1 = eng::Value(m_seriesBox->value());
                m_grid5->setFocus();
            }
        };

    showStartDate();
    m_text2->setValue(eng::dateText(eng::Clock::instance().today()));
}

void SuperForm::bindBands()
{
    // The key and row handlers set below keep a reference to this cursor. The PP area must
    // therefore stay open while the grid can call them, and bindBands has to run again if PP is
    // reopened.
    eng::Cursor &pp = m_st.areas().area(area::PP);
    QList<ui::GridColumn> cols{{.name = QStringLiteral("Column1"),
                                .header = QStringLiteral("이후"),
                                .field = QStringLiteral("time"),
                                .width = kTimeWidth,
                                .readOnly = false,
                                .alignment = Qt::AlignRight | Qt::AlignVCenter,
                                .headerAlignment = Qt::AlignCenter,
                                .inputMask = QStringLiteral("9999")}};
    // Column1 is the time, so the band fields run from Column2 to Column27 in plant 1 and to
    // Column25 in plant 2.
    int n = 2;
    for (const auto &[header, field] : bandFields(m_plant))
        cols << numberColumn(n++, header, field, kBandWidth, QStringLiteral("99.99"));
    m_bands->setRecordSource(&pp);
    m_bands->setColumns(cols);
    // At most ten bands: down from the tenth goes to the first without a
    // new record, and the cursor never stays on an eleventh.
    auto toFirst = [this, &pp] {
        pp.goTop();
        m_bands->refreshAndNotify();
    };
    m_bands->keyPress = [this, toFirst](const ui::EngineKey &k, int) {
        const QModelIndex cur = m_bands->currentIndex();
        // Grid rows count from 0, so the tenth band is row 9, which is kBandRows - 1.
        if (k.is(ui::Key::Down) && cur.isValid() && cur.row() >= kBandRows - 1) {
            // The value being typed is committed before the pointer moves. If the commit is
            // refused, the cursor stays where it is, and the key still counts as handled, so the
            // grid does not append a record in either case.
            if (m_bands->commitEdit())
                toFirst();
            return true;
        }
        return false;
    };
    // Catches the ways past the tenth row that do not use the Down key, such as a click when PP
    // already holds more records. The eleventh band is row 10.
    m_bands->afterRowColChange = [this, toFirst](int) {
        if (m_bands->currentIndex().row() >= kBandRows)
            toFirst();
    };
}

void SuperForm::bindMixDesigns()
{
    eng::Cursor &md = m_st.areas().area(area::MDESIGN);
    std::array<int, 5> g{};
    const eng::Cursor &pp = m_st.areas().area(area::PP);
    const std::vector<int> rows = pp.visibleRows();
    // Reads g1 to g5 from PP's first visible record by valueAt, which leaves the pointer of the
    // band grid where it is. With no visible record the five positions are 0.
    for (int i = 0; i < 5; ++i)
        g[size_t(i)] = rows.empty() ? 0 : int(pp.valueAt(rows.front(), pp.requireField(QStringLiteral("g%1").arg(i + 1))).toNumber());
    // The loop below takes fields[0] to fields[20], so this list must have an entry for each of
    // the 21 columns, empty where a column has no field.
    const QStringList fields = mixGridFields(md.fields(), g);
    const QStringList headers{QStringLiteral("CODE"), QStringLiteral("골재"), QStringLiteral("강도"), QStringLiteral("슬럼"),
                              QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3"), QStringLiteral("G4"),
                              QStringLiteral("G5"), QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"),
                              QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"), QStringLiteral("W1"),
                              QStringLiteral("W2"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                              QStringLiteral("A4")};
    const bool p2 = m_plant == 2;
    // The tests build on each other: col <= 4 is left with 2 to 4, and col <= 15 with 14 and 15.
    // The plants differ in four columns: 12 has no mask in plant 2, 13 takes whole numbers there
    // and one decimal in plant 1, and 16 and 17 are the other way round.
    auto mask = [p2](int col) -> QString {
        if (col == 1 || (col >= 5 && col <= 11))
            return QStringLiteral("9999");
        if (col <= 4)
            return QStringLiteral("999");
        if (col == 12)
            return p2 ? QString() : QStringLiteral("9999");
        if (col == 13)
            return p2 ? QStringLiteral("9999") : QStringLiteral("999.9");
        if (col <= 15)
            return QStringLiteral("999.9");
        if (col <= 17)
            return p2 ? QStringLiteral("999.9") : QStringLiteral("9999");
        return QStringLiteral("99.99");
    };
    QList<ui::GridColumn> cols;
    for (int c = 1; c <= 21; ++c) {
        ui::GridColumn col = numberColumn(c, headers[c - 1], fields[c - 1], c <= 4 ? 40 : 43, mask(c));
        col.backColor = groupColours(c).cell;
        col.headerBackColor = groupColours(c).header;
        // A column without a field has nowhere to store what is typed, so it is shown but cannot
        // be edited.
        col.readOnly = fields[c - 1].isEmpty();
        cols << col;
    }
    // Columns first, then the rows once.
    m_grid5->setRecordSource(nullptr);
    m_grid5->setColumns(cols);
    m_grid5->setRecordSource(&md);
}

void SuperForm::gridchk()
{
    eng::Cursor *md = m_st.areas().find(area::MDESIGN);
    // Detached before the rows are selected and ordered, so the grid does not follow the cursor
    // through that work. If MDESIGN is not open, this also leaves the grid without rows.
    m_grid5->setRecordSource(nullptr);
    if (!md)
        return; // the screen said that the table is missing
    // The grid reads the series' rows once; the pointer goes onto the first.
    showMixSeries(*md, m_series, m_gradeOrder, false);
    // The columns are built again along with the rows, because the material positions in PP may
    // have changed in the settings screen since the last call.
    bindMixDesigns();
    // The first row on show need not be the first record of the table. physicalRow counts from 0
    // and go from 1, so a result of 0 becomes go(1); a negative result means that no row is shown.
    const int first = m_grid5->gridModel()->physicalRow(0);
    if (first >= 0)
        md->go(first + 1);
    else
        md->goTop();
    m_grid5->showPointer();
}

void SuperForm::confirmSeries()
{
    const QString series = seriesOf(m_seriesBox->value());
    eng::Cursor &pp = m_st.areas().area(area::PP);
    // The series is written into every visible PP record, not just the first. visibleRows counts
    // from 0 and go from 1, so row 0 is reached by go(1).
    for (int row : pp.visibleRows()) {
        pp.go(row + 1);
        pp.replace(u"sx", eng::Value(series));
    }
    // The loop leaves the pointer on the last record it wrote; it goes back to the first, where
    // setUpControls reads the series.
    pp.goTop();
    m_bands->refresh();
    m_series = series;
    m_st.g().MMSX_org = series;
    // gridchk selects rows by m_series, so it has to come after the assignment above.
    gridchk();
}

void SuperForm::addMixDesign()
{
    if (ui::messagebox(QStringLiteral(" 시방배합 자료를 추가하시겠습니까? "), ui::MB::YesNo | ui::MB::Question,
                       QStringLiteral("자료 추가"))
        != ui::ID::Yes)
        return;
    eng::Cursor *md = m_st.areas().find(area::MDESIGN);
    if (!md) {
        ui::messagebox(openMixDesigns(m_st).value_or(QString()), ui::MB::OK | ui::MB::Exclamation, QStringLiteral("자료 추가"));
        return;
    }
    // The code is worked out for the series in effect and for this plant. A refusal comes back as
    // text and ends the action before a record is added.
    const NextMixCode next = nextMixCode(*md, m_series, m_plant);
    if (!next.ok()) {
        ui::messagebox(next.refusal, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("자료 추가"));
        return;
    }
    appendMixDesign(*md, m_series, next.code);
    // The grid is refreshed only after the record is in the table, and then takes the focus so
    // that the new design can be filled in.
    m_grid5->refresh();
    m_grid5->setFocus();
}

void SuperForm::toggleOrder()
{
    // On the first press the button still shows kCodeOrder, so the flag becomes true and the
    // caption kGradeOrder; the second press turns both back.
    m_gradeOrder = m_order->text() == kCodeOrder;
    m_order->setText(m_gradeOrder ? kGradeOrder : kCodeOrder);
    // The flag and the caption have changed even if MDESIGN is not open, so a later gridchk uses
    // the new order. Here only the order of the rows changes, so a refresh is enough and the
    // columns stay as they are.
    if (eng::Cursor *md = m_st.areas().find(area::MDESIGN)) {
        showMixSeries(*md, m_series, m_gradeOrder);
        m_grid5->refresh();
    }
}

void SuperForm::openSettings()
{
    showCentred(new SettingsForm(m_st, m_plant), parentWidget());
}

void SuperForm::openReadDay()
{
    auto *f = new ReadDayForm(m_st, m_plant);
    // The form is entered in the globals before it is shown, so it can already be found there
    // while it opens.
    m_st.g().read_day = f;
    showCentred(f, parentWidget());
}

QString SuperForm::text5Value() const { return m_text5->value(); }

void SuperForm::showStartDate() { m_text5->setValue(m_st.g().start_date.get()); }

bool SuperForm::text5Valid()
{
    // An empty or unreadable day would name files with blanks: refused,
    // and the day to print stays.
    const QDate day = eng::parseDateText(m_text5->value());
    if (!day.isValid()) {
        ui::messagebox(QStringLiteral("작업 일자 (") + m_text5->value().trimmed() + QStringLiteral(") 이(가) 날자가 아닙니다."),
                       ui::MB::OK | ui::MB::Exclamation, QStringLiteral("작업일자 확인"));
        // The box shows the stored day again, so its content is valid once more and the result can
        // be true.
        showStartDate();
        return true;
    }
    // The day is stored in the form dateText gives it, not as it was typed, so START_DATE keeps
    // one format.
    m_st.g().start_date = eng::dateText(day);
    if (m_plant == 2 && day == eng::Clock::instance().today())
        ui::messagebox(QStringLiteral("금일 작업은 안됨니다. !!!\r(지난일자만 가능함)"), ui::MB::OK | ui::MB::Stop,
                       QStringLiteral("작업일자 확인"));
    return true;
}

void SuperForm::_exe(const QString &buttonName)
{
    // A name that matches no branch does nothing. That covers the hidden Command3 and, in plant 2,
    // the hidden Command7, since the last test looks for Command8 there.
    if (buttonName == QLatin1String("Command6"))
        escape();
    else if (buttonName == QLatin1String("Command5"))
        openReadDay();
    else if (buttonName == QLatin1String("Command4"))
        DaySlipForm::open(m_st, m_plant, parentWidget());
    else if (buttonName == QLatin1String("Command1"))
        addMixDesign();
    else if (buttonName == QLatin1String("Command2"))
        toggleOrder();
    else if (buttonName == (m_plant == 2 ? QLatin1String("Command8") : QLatin1String("Command7")))
        openSettings();
}

// Esc and the close button both end here, so neither closes the screen without the question; any
// answer but Yes leaves it open.
void SuperForm::escape()
{
    if (ui::messagebox(QStringLiteral(" 종료하시겠습니까?"), ui::MB::YesNo | ui::MB::Question, QStringLiteral("종료 확인"))
        == ui::ID::Yes)
        release();
}

// Counterpart of the first line of Init: the status form stays disabled until this runs.
void SuperForm::Destroy() { setFormEnabled(m_st.g().vomu.get(), true); }

} // namespace st::batchrec
