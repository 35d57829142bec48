/*
 * Runs a report screen that totals the tons shipped in a date range, builds one numbered summary
 * at a time into a grid, and charts or prints it. Init saves the station-wide selectors, sets both
 * dates and calls load, which opens the views and fills the figures. A summary button then goes
 * through _exe to dis_grid, which writes myResult4 and passes it on to showResult, the totals row
 * and a chart. These steps share state through the station's Globals and work areas, so load must
 * run before dis_grid, and dis_grid before graph or graph1. Destroy puts the saved selectors back.
 */
#include "status/rview_form.h"

#include "common/company_selector.h"
#include "common/grid_width.h"
#include "common/main_form.h"
#include "common/work_day.h"
#include "data/local_layouts.h"
#include "data/report_print.h"
#include "data/station.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "engine/viewcursor.h"
#include "masters/pickers.h"
#include "report/chart.h"
#include "status/approval_boxes.h"
#include "status/approval_dialog.h"
#include "status/report_range.h"
#include "status/report_charts.h"
#include "status/report_summaries.h"
#include "status/truck_summaries.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

namespace st {

namespace {

const QString kFigureMask = QStringLiteral("9,999,999.99");
const QString kNoticeTitle = QStringLiteral("확인");
const QStringList kKinds = {QStringLiteral("아콘"), QStringLiteral("재생"), QStringLiteral("폐기"), QStringLiteral("전체")};

// Pixel widths of the grid's columns by the field they show.
int columnWidth(const eng::FieldDef &f)
{
    if (f.type == 'N')
        return f.decimals > 0 ? 88 : f.width <= 2 ? 40 : 56;
    if (f.width <= 10)
        return f.width * 9 + 14;
    // Longer texts get fewer pixels per character: 20 characters take 110 pixels, the cap of 160
    // holds from 30 to 79 characters, and from 80 on the column is 190 wide.
    return f.width >= 80 ? 190 : std::min(f.width * 5 + 10, 160);
}

QString columnPicture(const eng::FieldDef &f)
{
    if (f.type != 'N')
        return {};
    // The field's width picks the picture: with two decimals, a width of 8 gets the long one,
    // while a width of 6 gets 999.99, whose six characters just fill it.
    if (f.decimals == 2)
        return f.width > 6 ? QStringLiteral("9,999,999.99") : QStringLiteral("999.99");
    return f.width > 4 ? QStringLiteral("999999") : QStringLiteral("9999");
}

} // namespace

RviewForm::RviewForm(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("rview"), parent)
    , m_s(s)
    , m_noGrid(std::make_unique<NoGridIniHost>())
{
    setWindowTitle(QStringLiteral("일보인쇄"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    build();
}

RviewForm::~RviewForm() = default;

void RviewForm::build()
{
    setFixedSize(1004, 660);
    auto place = [](QWidget *w, int x, int y, int wd, int h) {
        w->setGeometry(x, y, wd, h);
        return w;
    };
    auto label = [&](const QString &name, const QString &caption, int x, int y, int w, int h = 24) {
        auto *l = new ui::Label(name, caption, this);
        place(l, x, y, w, h);
        return l;
    };

    // Controls in keyboard order: the range, the selectors, the summaries,
    // print and quit, then the grid.
    label(QStringLiteral("Label2"), QStringLiteral("시작일자"), 10, 10, 56);
    m_start = new ui::TextBox(QStringLiteral("Text20"), this);
    place(m_start, 68, 10, 92, 24);
    label(QStringLiteral("Label3"), QStringLiteral("종료일자"), 172, 10, 56);
    m_end = new ui::TextBox(QStringLiteral("Text21"), this);
    place(m_end, 230, 10, 92, 24);
    for (ui::TextBox *box : {m_start, m_end})
        box->valid = [box] {
            // A date that does not parse is reported and refused here, because load takes both
            // boxes' dates as they are and sets them as the bounds of the views.
            if (box->date().isValid())
                return true;
            badDateNotice();
            return false;
        };
    // Leaving the end date is what reloads the figures; a new start date alone changes nothing
    // until the end box is left too. The summaries work on the dates of the last load, not on the
    // text of the boxes.
    m_end->lostFocus = [this] {
        if (holdsFocus())
            load();
    };

    m_company = new CompanySelector(m_s.g(), m_noGrid.get(), this);
    place(m_company, 336, 10, 96, 24);
    m_kind = new ui::ComboBox(QStringLiteral("Combo1"), this);
    place(m_kind, 440, 10, 72, 24);
    m_kind->addItems(kKinds);
    // The index counts from 0 and jepum_jong from 1, so the fourth entry, 전체, is stored as 4. No
    // reload is needed: dis_grid reads the global when the next summary is built.
    m_kind->interactiveChange = [this] { m_s.g().jepum_jong = double(m_kind->currentIndex() + 1); };

    label(QStringLiteral("Label16"), QStringLiteral("차번호"), 526, 10, 44);
    m_truck = new ui::TextBox(QStringLiteral("검색차번호"), this);
    place(m_truck, 572, 10, 56, 24);
    m_truck->lostFocus = [this] {
        if (holdsFocus())
            truckBoxLeft();
    };
    m_preview = new ui::CheckBox(QStringLiteral("chk미리보기"), QStringLiteral("미리보기"), this);
    place(m_preview, 642, 10, 84, 24);

    // The ten summaries in the order of their buttons.
    int x = 10;
    // Each button takes its name from the summary's definition, and _exe compares that same name
    // to find the number to build. With a step of 98 pixels the tenth button ends at 986, inside
    // the form's 1004.
    for (const SummaryDef &d : summaryDefs()) {
        auto *b = new ui::CommandButton(d.button, d.caption, this);
        place(b, x, 44, 94, 30);
        x += 98;
    }

    auto *printButton = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("인쇄"), this);
    place(printButton, 738, 8, 72, 28);
    // A right click opens the layout of the summary last chosen, which prt_chk holds; when no
    // definition matches that number the designer gets an empty name.
    printButton->rightClick = [this] {
        const SummaryDef *d = summaryDef(int(m_s.g().prt_chk.get()));
        openLayoutDesigner(d ? d->layout : QString());
    };
    auto *approval = new ui::CommandButton(QStringLiteral("Command9"), QStringLiteral("결재난 수정"), this);
    place(approval, 814, 8, 96, 28);
    approval->rightClick = [this] { previewSwitch(); };
    auto *quit = new ui::CommandButton(QStringLiteral("Command6"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    place(quit, 916, 8, 78, 28);

    m_title = label(QStringLiteral("Label1"), QString(), 10, 84, 420, 30);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_monthLine = label(QStringLiteral("Label14"), QString(), 440, 84, 420, 30);

    // The figures: the range on the first line, the month under it.
    makeFigure(QStringLiteral("Text1"), QStringLiteral("총합계:"), 60, 118);
    makeFigure(QStringLiteral("Text6"), QStringLiteral("사급:"), 360, 118);
    makeFigure(QStringLiteral("Text7"), QStringLiteral("관급:"), 660, 118);
    label(QStringLiteral("Label4"), QStringLiteral("월계"), 10, 148, 40);
    makeFigure(QStringLiteral("Text2"), QStringLiteral("총합계:"), 60, 148);
    makeFigure(QStringLiteral("Text3"), QStringLiteral("사급:"), 360, 148);
    makeFigure(QStringLiteral("Text4"), QStringLiteral("관급:"), 660, 148);

    m_grid = new ui::Grid(QStringLiteral("Grid1"), this);
    place(m_grid, 10, 182, 984, 436);
    QFont bold = m_grid->font();
    bold.setBold(true);
    m_grid->setFont(bold);
    m_grid->horizontalHeader()->setFont(bold);
    m_grid->hide();
    // now_recno decides which row showResult's colour function paints as current, so the viewport
    // is repainted after each move. The cursor is sent back to column 1; the test on the column
    // stops the move this causes from asking for another one.
    m_grid->afterRowColChange = [this](int column) {
        m_s.g().now_recno = double(m_grid->activeRow());
        if (column != 1)
            m_grid->setActiveColumn(1);
        m_grid->viewport()->update();
    };

    auto *greeting = label(QStringLiteral("Label6"), QStringLiteral("일보 인쇄"), 10, 300, 984, 60);
    auto *wish = label(QStringLiteral("Label7"), QStringLiteral("좋은 기분으로 일을 마치길...!"), 10, 370, 984, 40);
    for (ui::Label *l : {greeting, wish}) {
        QFont f = l->font();
        f.setPointSize(l == greeting ? 28 : 16);
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
    }

    // The totals row of the truck summaries and the two charts, placed when
    // they show.
    auto *caption = new ui::TextBox(QStringLiteral("Text5"), this);
    caption->setValue(QStringLiteral("합   계"));
    caption->setReadOnly(true);
    caption->setFocusPolicy(Qt::NoFocus);
    caption->setAlignment(Qt::AlignCenter);
    caption->hide();
    // Twelve boxes, Text8 to Text19, serve grid columns 3 to 14. showTotals and placeResult both
    // work out the box from the column by this numbering, so the range, the names and the two
    // formulas must change together.
    for (int n = 8; n <= 19; ++n) {
        auto *t = new ui::TextBox(QStringLiteral("Text%1").arg(n), this);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(Qt::AlignRight);
        t->hide();
    }
    for (int i = 0; i < 2; ++i) {
        auto *chart = new rpt::ChartWidget(this);
        chart->setObjectName(QStringLiteral("Oleboundcontrol%1").arg(i + 1));
        chart->hide();
        m_charts[i] = chart;
    }
}

// Builds one caption, box and unit label side by side, 254 pixels in all, which fits the 300 pixel
// step between the figures. The box carries the plain name because setFigures looks it up by that
// name.
void RviewForm::makeFigure(const QString &name, const QString &caption, int x, int y)
{
    auto *l = new ui::Label(QStringLiteral("Label_") + name, caption, this);
    l->setGeometry(x, y, 56, 26);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *t = new ui::TextBox(name, this);
    t->setGeometry(x + 60, y, 150, 26);
    t->setMask(kFigureMask);
    t->setAlignment(Qt::AlignRight);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setValue(eng::Value(0.0));
    auto *ton = new ui::Label(QStringLiteral("Ton_") + name, QStringLiteral("Ton"), this);
    ton->setGeometry(x + 214, y, 40, 26);
}

// Takes the range as a total with its public part, but the month as two parts. The missing figure
// of each line is derived: a range of 120 with 20 public shows 100 in Text6, and month parts of
// 300 and 50 show 350 in Text2.
void RviewForm::setFigures(double range, double rangePublic, double month1, double month2)
{
    control<ui::TextBox>(QStringLiteral("Text7"))->setValue(eng::Value(rangePublic));
    control<ui::TextBox>(QStringLiteral("Text6"))->setValue(eng::Value(range - rangePublic));
    control<ui::TextBox>(QStringLiteral("Text1"))->setValue(eng::Value(range));
    control<ui::TextBox>(QStringLiteral("Text3"))->setValue(eng::Value(month1));
    control<ui::TextBox>(QStringLiteral("Text4"))->setValue(eng::Value(month2));
    control<ui::TextBox>(QStringLiteral("Text2"))->setValue(eng::Value(month1 + month2));
}

void RviewForm::Init()
{
    Globals &g = m_s.g();
    // Selectors the screen forces for its own summaries; the station gets
    // them back when the screen closes.
    m_savedCompany = g.company_jong.get();
    m_savedTitleSet = g.tform7.isSet();
    m_savedTitle = m_savedTitleSet ? g.tform7.get() : QString();
    m_savedKind = g.jepum_jong.get();

    QString day = g.yydate.get();
    // The work date typed on the main form wins over yydate when that form and its box exist. Ten
    // characters are kept below, the length of yyyy.mm.dd.
    if (g.mirox.isSet() && g.mirox.get()) {
        if (ui::TextBox *box = mainFormOf(g.mirox.get().data()).txtWorkDate())
            day = box->text();
    }
    g.start_date = day.left(10);
    g.end_date = day.left(10);
    m_start->setValue(eng::Value(eng::parseDateText(g.start_date.get())));
    m_end->setValue(eng::Value(eng::parseDateText(g.end_date.get())));
    // A single blank counts as no truck: truckBoxLeft trims it to nothing, so leaving the box
    // untouched opens the picker.
    m_truck->setValue(QStringLiteral(" "));
    m_preview->setChecked(true);

    m_company->Init();
    m_kind->setCurrentIndex(0);
    // Set by hand to match index 0 of the combo box, so that the global does not depend on whether
    // a change made in code runs interactiveChange. The dates are already in their boxes, which
    // load reads next.
    g.jepum_jong = 1.0;
    load();
    m_start->setFocus();
}

void RviewForm::Destroy()
{
    // myResult4 stays open for the station; the grid that showed it goes.
    m_grid->setRecordSource(nullptr);
    Globals &g = m_s.g();
    g.company_jong = m_savedCompany;
    // A tform7 that had no value on opening is created anew rather than given the empty
    // m_savedTitle, so that the unset state is not turned into an empty text.
    if (m_savedTitleSet)
        g.tform7 = m_savedTitle;
    else
        g.tform7.create();
    g.jepum_jong = m_savedKind;
    // Undoes the disabling done in load, which runs at every reload; without this the main form
    // would stay locked after the screen closes.
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(true);
}

void RviewForm::load()
{
    Globals &g = m_s.g();
    eng::WorkAreas &areas = m_s.areas();
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(false);

    // The charts' kinds: a table that cannot be opened is reported, and its
    // chart then draws as columns.
    openGraphTable(kAreaGraph1, QStringLiteral("GRDBF\\GRAPH1"), QStringLiteral("GRAPH1"));
    openGraphTable(kAreaGraph2, QStringLiteral("GRDBF\\GRAPH2"), QStringLiteral("GRAPH2"));
    // The approval boxes (a table that is missing is made empty).
    areas.close(kAreaSeo);
    // The table is made before it is opened, so a station without it starts with no approval rows
    // instead of failing here. The area was closed first, since a reload comes through this code
    // again.
    const QString seo = m_s.path(QStringLiteral("TDBF\\SEO"));
    if (!QFileInfo::exists(eng::LocalTable::tablePath(seo)))
        eng::LocalTable::create(seo, seoFields());
    areas.useTable(kAreaSeo, seo, QStringLiteral("CHUL_SEO"));
    for (rpt::ChartWidget *c : m_charts)
        c->hide();
    g.finame = QStringLiteral("GER_SONG");

    // The figures go to zero before the views open, so that a view that fails to open does not
    // leave the totals of the former range beside the new dates.
    setFigures(0, 0, 0, 0);
    const QDate start = m_start->date();
    const QDate end = m_end->date();
    g.start_date1 = start;
    g.end_date1 = end;
    g.D_요일 = weekdaySyllable(start);
    g.D_요일1 = weekdaySyllable(end);

    // The range views read their parameters when they open; S_DATE and
    // E_DATE are set right before (the truck list sets them too).
    g.s_date = monthStart(start);
    g.e_date = end;
    areas.open(kAreaWvNuge, m_s.openView(QStringLiteral("물차누계")), QStringLiteral("Wv_Nuge"));
    areas.open(kAreaYNuge, m_s.openView(QStringLiteral("예정누계")), QStringLiteral("Y_NUGE"));
    areas.open(kAreaSNuge, m_s.openView(QStringLiteral("송장누계")), QStringLiteral("S_NUGE"));

    const RangeFigures f = rangeFigures(areas.area(QStringLiteral("S_NUGE")), start, end);
    g.TMG1 = f.TMG1;
    g.TMG2 = f.TMG2;
    g.lube_total = f.LUBE_TOTAL;
    g.ga_total = f.GA_TOTAL;
    g.po_total = f.PO_TOTAL;
    // Kept apart from the globals because some summaries overwrite lube_total and ga_total;
    // dis_grid starts each summary from these two copies, so one summary's totals do not leak into
    // the next.
    m_loadTotal = f.LUBE_TOTAL;
    m_loadPublic = f.GA_TOTAL;
    m_monthLine->setText(monthLine(start, end));
    setFigures(f.LUBE_TOTAL, f.GA_TOTAL, f.TMG1, f.TMG2);
}

void RviewForm::openGraphTable(int area, const QString &path, const QString &alias)
{
    eng::WorkAreas &areas = m_s.areas();
    // Closing first means that a failed open leaves the area without a table, not with the one of
    // the previous load, when drawChart looks there for the chart's kind.
    areas.close(area);
    ui::guarded(QStringLiteral("rview.Load"), [&] { areas.useTable(area, m_s.path(path), alias); });
}

void RviewForm::_exe(const QString &buttonName)
{
    // Summary buttons are matched through their definitions, so a new entry there needs no branch
    // here. The fixed buttons follow, and Command6 releases the form only after a Yes.
    for (const SummaryDef &d : summaryDefs())
        if (d.button == buttonName) {
            dis_grid(d.number);
            return;
        }
    if (buttonName == QLatin1String("Command2"))
        print();
    else if (buttonName == QLatin1String("Command9"))
        approvalDialog();
    else if (buttonName == QLatin1String("Command6")
             && ui::messagebox(QStringLiteral(" 일보 확인을 종료하시겠습니까?"), ui::MB::YesNo | ui::MB::Question,
                               QStringLiteral("일보 인쇄"))
                    == ui::ID::Yes)
        release();
}

// Besides clearing the greeting, this resets the state placeResult goes by: it reads the
// visibility of Text5 and of Text8 to Text19 to decide whether there is a totals row. It must
// therefore run before showResult.
void RviewForm::hideForSummary()
{
    for (rpt::ChartWidget *c : m_charts)
        c->hide();
    control<QWidget>(QStringLiteral("Label6"))->hide();
    control<QWidget>(QStringLiteral("Label7"))->hide();
    control<QWidget>(QStringLiteral("Text5"))->hide();
    for (int n = 8; n <= 19; ++n)
        control<QWidget>(QStringLiteral("Text%1").arg(n))->hide();
}

void RviewForm::dis_grid(int number)
{
    const SummaryDef *def = summaryDef(number);
    if (!def)
        throw eng::EngineError(eng::ErrInternal, QStringLiteral("일보 %1 은(는) 이 화면에 없습니다").arg(number),
                               QStringLiteral("dis_grid %1").arg(number));
    Globals &g = m_s.g();
    eng::WorkAreas &areas = m_s.areas();
    // Set before the rows are built, as print and the approval dialog find their definition
    // through it. If the build then fails, print still finds no result, because the area is closed
    // below, and shows its notice.
    g.prt_chk = double(number);
    hideForSummary();
    // The rows of an earlier summary go first: a summary that fails leaves
    // nothing that a print could take for its own.
    m_grid->setRecordSource(nullptr);
    // The grid has to let go of the cursor before the area that holds it closes. From here until
    // writeResult opens the new table, result() has nothing to return.
    areas.close(kAreaResult);

    // The range totals of the load, unless the summary sets its own.
    g.lube_total = m_loadTotal;
    g.ga_total = m_loadPublic;
    SummaryInput in;
    in.slips = areas.find(QStringLiteral("S_NUGE"));
    in.schedules = areas.find(QStringLiteral("Y_NUGE"));
    in.runs = areas.find(QStringLiteral("Wv_Nuge"));
    in.company_jong = g.company_jong.get();
    in.jepum_jong = g.jepum_jong.get();
    in.start = g.start_date1.get();
    in.end = g.end_date1.get();
    in.truck = m_truck->text();
    // Summaries 8 and 9 replace the total and the trip count with figures of their own, while
    // ga_total keeps the value of the load. Summary 7 further down replaces both totals, provided
    // that the schedule view is open.
    if (number == 8 || number == 9) {
        const TruckFigures t = number == 8 ? lastDayFigures(in) : ledgerFigures(in);
        g.lube_total = t.lube;
        g.총회전수 = t.trips;
    }
    if (number == 3)
        g.cnt1_total = countedSlipsInRange(in);
    if (number == 7 && in.schedules) {
        const PlannedTotals t = plannedTotals(*in.schedules);
        g.lube_total = t.lube;
        g.ga_total = t.ga;
    }
    g.finame = def->finame;
    writeResult(*buildSummary(number, in));
    if (number == 6)
        control<ui::TextBox>(QStringLiteral("Text1"))->setValue(eng::Value(g.lube_total.get()));
    // Has to precede showTotals, which reads field and picture from the grid's columns, and the
    // charts, whose placing depends on the column widths.
    showResult(number);
    // The totals row before the chart (the chart still lists every row).
    if (number == 5)
        showTotals({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    else if (number == 8)
        showTotals({3, 4});
    if (def->chart == SummaryDef::Chart::Mixes)
        graph();
    else if (def->chart == SummaryDef::Chart::Trucks)
        graph1();
}

// The columns count from 1 and must show a field directly: a month-day column has its field name
// cleared in showResult and cannot be looked up here.
void RviewForm::showTotals(const QList<int> &columns)
{
    eng::Cursor &rows = *result();
    QWidget *caption = control<QWidget>(QStringLiteral("Text5"));
    caption->show();
    for (int n : columns) {
        const ui::GridColumn &col = m_grid->column(n);
        const int field = rows.requireField(col.field);
        double total = 0;
        // Rows marked deleted are left out of the sum while the engine hides them, so that the
        // total agrees with the rows on view.
        for (int r = 0; r < rows.recordCount(); ++r)
            if (!(eng::Cursor::deletedHidden() && rows.rowDeleted(r)))
                total += rows.valueAt(r, field).toNumber();
        auto *box = control<ui::TextBox>(QStringLiteral("Text%1").arg(n + 5));
        box->setMask(col.picture);
        // Adding doubles leaves small remainders, such as 0.30000000000000004 for 0.1 + 0.2;
        // rounding to the field's own decimals brings this back to 0.3.
        box->setValue(eng::Value(eng::roundHalfAway(total, rows.fields()[field].decimals)));
        box->show();
    }
    // Run again now that Text5 and the total boxes are shown: the grid gives up 32 pixels of
    // height and the boxes move under their columns.
    placeResult(nullptr);
}

void RviewForm::graph()
{
    // The numbering crosses over: the first chart takes its kind from GRAPH2, and graph1 draws the
    // second chart with the kind from GRAPH1.
    drawChart(m_charts[0], mixChartText(*result()), kAreaGraph2);
}

void RviewForm::graph1()
{
    drawChart(m_charts[1], truckChartText(*result()), kAreaGraph1);
}

void RviewForm::drawChart(rpt::ChartWidget *chart, const QByteArray &text, int kindArea)
{
    // The screen does not paint while the chart takes its data.
    setUpdatesEnabled(false);
    placeResult(chart);
    chart->setKindAndData(chartKindOf(m_s.areas().find(kindArea)), rpt::parseChartBytes(text));
    chart->show();
    setUpdatesEnabled(true);
    update();
}

// Works from what is visible at the moment of the call, so the totals boxes must be shown or
// hidden beforehand. isVisibleTo asks about the widget's own state within the form and so also
// answers rightly before the form itself is on screen.
void RviewForm::placeResult(rpt::ChartWidget *chart)
{
    constexpr int kLeft = 10, kTop = 182, kWidth = 984, kBottom = 650, kTotalsHeight = 26, kGap = 6;
    // A chart beside the grid when the grid's columns leave it room, else
    // under the grid (and its totals row).
    constexpr int kChartBeside = 400, kGridAboveChart = 260;
    int needed = m_grid->verticalHeader()->width() + 2 * m_grid->frameWidth()
                 + m_grid->verticalScrollBar()->sizeHint().width();
    for (int w : m_grid->columnWidths())
        needed += w;
    const bool totals = control<QWidget>(QStringLiteral("Text5"))->isVisibleTo(this);
    const int totalsSpace = totals ? kTotalsHeight + kGap : 0;
    QRect grid(kLeft, kTop, kWidth, kBottom - kTop - totalsSpace);
    if (chart) {
        // The chart goes beside the grid when the columns need at most 578 pixels, as 984 - 578 -
        // 6 is exactly 400. At 578 the grid ends at 587 and the chart starts at 594.
        if (kWidth - needed - kGap >= kChartBeside) {
            grid.setWidth(needed);
            chart->setGeometry(grid.right() + 1 + kGap, kTop, kWidth - needed - kGap, grid.height());
        } else {
            grid.setHeight(kGridAboveChart);
            // Without totals the chart starts at 182 + 260 + 6 = 448 and is 202 high; with the
            // totals row in between it starts at 480 and is 170 high.
            const int top = kTop + kGridAboveChart + totalsSpace + kGap;
            chart->setGeometry(kLeft, top, kWidth, kBottom - top);
        }
    }
    m_grid->setGeometry(grid);
    if (!totals)
        return;
    // Each total under its column, Text5 under the columns before them.
    const int x0 = grid.x() + m_grid->frameWidth() + m_grid->verticalHeader()->width();
    const int y = grid.bottom() + 1 + kGap;
    int first = -1;
    for (int n = 8; n <= 19; ++n) {
        auto *box = control<QWidget>(QStringLiteral("Text%1").arg(n));
        if (!box->isVisibleTo(this))
            continue;
        // This index counts from 0 while showTotals counts from 1: Text8 gives 2, which is the
        // third column.
        const int col = n - 6; // Text8 under column 3
        if (first < 0)
            first = col;
        box->setGeometry(x0 + m_grid->columnViewportPosition(col), y, m_grid->columnWidth(col), kTotalsHeight);
    }
    if (first > 0)
        control<QWidget>(QStringLiteral("Text5"))
            ->setGeometry(grid.x(), y, x0 - grid.x() + m_grid->columnViewportPosition(first), kTotalsHeight);
}

// Creates the table with the fields of the summary just built, so its structure changes from one
// summary to the next. The caller must have closed the result area before the table is made anew.
void RviewForm::writeResult(const eng::MemCursor &rows)
{
    const QString path = m_s.path(QStringLiteral("myResult4"));
    eng::LocalTable::create(path, rows.fields());
    eng::LocalTable &t = m_s.areas().useTable(kAreaResult, path, QStringLiteral("myResult4"));
    t.appendFrom(rows);
    t.goTop();
}

eng::Cursor *RviewForm::result() const
{
    return m_s.areas().find(kAreaResult);
}

void RviewForm::showResult(int number)
{
    const SummaryDef *def = summaryDef(number);
    eng::Cursor *rows = result();
    QList<ui::GridColumn> cols;
    Globals &g = m_s.g();
    // Evaluated when the grid asks for a colour, not here, so it follows now_recno as the cursor
    // moves. It holds a reference to the station's globals, not to a local copy.
    auto back = [&g](const eng::Record &r) {
        return r.recno() == int(g.now_recno.get()) ? QColor(0, 255, 255) : QColor(255, 255, 255);
    };
    const QFontMetrics header(m_grid->horizontalHeader()->font());
    for (int i = 0; i < def->columns.size(); ++i) {
        const SummaryColumn &c = def->columns[i];
        const int field = rows->requireField(c.field);
        const eng::FieldDef &f = rows->fields()[field];
        // The wider of contents and header wins: a mask of 12 characters asks for 12 * 8 + 14 =
        // 110 pixels, and a longer header stretches the column further. Columns after the first
        // are read-only.
        ui::GridColumn col{.name = QStringLiteral("Column%1").arg(i + 1),
                           .header = c.header,
                           .field = f.name,
                           .width = std::max(c.mask.isEmpty() ? columnWidth(f) : int(c.mask.size()) * 8 + 14,
                                             header.horizontalAdvance(c.header) + 14),
                           .readOnly = i > 0,
                           .picture = f.type == 'N' && !c.mask.isEmpty() ? c.mask : columnPicture(f),
                           .dynamicBackColor = back,
                           .headerFont = m_grid->font(),
                           .inputMask = c.mask,
                           .headerBackColor = c.headerColor};
        if (c.monthDay) {
            // yyyy.mm.dd shown as mm.dd.
            col.field.clear();
            // The last five characters of 2024.03.15 are 03.15. The field name is cleared above so
            // that the text comes from this function, which reads the value by its index.
            col.source = [field](const eng::Record &r) {
                return eng::Value(eng::dateText(r.value(field).toDate()).right(5));
            };
        }
        cols << col;
    }
    m_title->setText(def->title);
    g.now_recno = 1.0;
    // The columns before the rows: the grid finds each column's field in
    // its record set.
    m_grid->setColumns(cols);
    m_grid->setRecordSource(rows);
    connectGridWidth(m_grid, std::min(11, m_grid->columnCount()), QStringLiteral("1"), this, m_s.folder());
    // Brings the grid back to full size after a chart of the previous summary narrowed or
    // shortened it; dis_grid adds totals and chart afterwards.
    placeResult(nullptr);
    m_grid->show();
    m_grid->refresh();
    m_grid->setFocus();
    m_grid->setActiveColumn(1);
}

void RviewForm::print()
{
    Globals &g = m_s.g();
    eng::WorkAreas &areas = m_s.areas();
    eng::Cursor *rows = result();
    const SummaryDef *def = summaryDef(int(g.prt_chk.get()));
    if (!rows || !def) {
        ui::messagebox(QStringLiteral("인쇄할 일보가 없습니다.\r먼저 일보를 고르십시오."), ui::MB::OK | ui::MB::Information,
                       kNoticeTitle);
        return;
    }
    // The approval boxes of the summary's own layout row, whatever finame
    // a reload or the last print left.
    gul(g, areas.area(QStringLiteral("CHUL_SEO")), def->finame);
    // Summary 7 prints from the schedule view itself; the others print the rows of myResult4. The
    // check above still asks for a result, so 7 too must have been built first.
    const eng::Cursor &source = def->number == 7 ? areas.area(QStringLiteral("Y_NUGE")) : *rows;
    printLayout(m_s, QStringLiteral("PRINT\\") + def->layout, source, m_preview->isChecked());
    g.finame = def->afterPrint;
}

void RviewForm::approvalDialog()
{
    const SummaryDef *def = summaryDef(int(m_s.g().prt_chk.get()));
    // Before any summary matches, the dialog falls back on the current finame, which load sets to
    // GER_SONG.
    auto *dialog = new ApprovalDialog(m_s, def ? def->finame : m_s.g().finame.get(),
                                      m_s.areas().area(QStringLiteral("CHUL_SEO")), this);
    dialog->showModal();
}

void RviewForm::previewSwitch()
{
    const int answer = ui::messagebox(QStringLiteral("미리보기로 설정하시겠습니가?"), ui::MB::YesNo | ui::MB::Stop,
                                      QStringLiteral("미리보기 설정"));
    // Yes stores 0 and any other answer 1. The preview check box, which is what print reads, is
    // left as it is.
    m_s.g().송장인쇄 = answer == ui::ID::Yes ? 0.0 : 1.0;
}

void RviewForm::truckBoxLeft()
{
    const QString typed = m_truck->text();
    // Four or more characters are accepted as typed: 1234 stays, while 123 or a blank opens the
    // picker.
    if (typed.trimmed().size() >= 4)
        return;
    Globals &g = m_s.g();
    g.form_chk = this;
    // The first truck of im_car in its current order.
    if (eng::Cursor *cars = m_s.areas().find(QStringLiteral("im_car"))) {
        const std::vector<int> rows = cars->visibleRows();
        // Row indexes count from 0 and record numbers from 1, hence the + 1; with no visible truck
        // record 1 is used. If im_car is not open, car_RECNO keeps its old value.
        g.car_RECNO = rows.empty() ? 1.0 : double(rows.front() + 1);
    }
    g.head = 10.0;
    g.isediting = false;
    g.look_code = typed;
    const QString pick = openPicker(m_s, QStringLiteral("car"), typed);
    // Whatever the picker returns replaces the typed text, cut to four characters; an empty pick
    // empties the box.
    m_truck->setValue(pick.left(4));
}

} // namespace st
