/*
 * Lets the operator type a range of days and shows its schedules and slips from local copies. Init
 * and lastDayLeft put the range into the globals yy1 to dd2 and then call grid_ini and song_ini.
 * Each of these derives s_date and e_date from the globals, opens a server view, copies it through
 * replaceSnapshot and binds its grid to the copy. The slip grid shares its position through so_pos
 * and now_recno, and its marked column through old_colm. Pickers opened from cells go through
 * lookUp, which puts the hand-over globals back afterwards.
 */
#include "status/o_vomu_form.h"

#include "common/main_form.h"
#include "common/work_day.h"
#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "engine/viewcursor.h"
#include "masters/picker_call.h"
#include "masters/schedule.h"
#include "status/open.h"
#include "status/past_review.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QFileInfo>
#include <QStyle>

namespace st {

namespace {

const QString kQuitTitle = QStringLiteral("종료 확인");
const QString kQty = QStringLiteral("99999.99");

ui::GridColumn column(int n, const QString &header, const char *field, int width, const QString &picture = {})
{
    return ui::fieldColumn(n, header, QString::fromLatin1(field), width, picture);
}

// The slip grid's look-ups: column, picker, the slip field LOOK_CODE takes.
struct SlipLookUp {
    int column;
    const char *picker, *field;
};
constexpr SlipLookUp kSlipLookUps[] = {{3, "ger", "SCODE"},     {5, "hyun", "HCODE"},  {8, "car", "CNO"},
                                       {13, "gol", "GOL"},      {14, "siment", "SIMEN"}, {15, "bhap", "BCODE"},
                                       {17, "bhap", "BCODE"}};

} // namespace

// Creates the controls only. The data is read in Init, which needs the boxes and both grids to
// exist.
OVomuForm::OVomuForm(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("o_vomu"), parent)
    , m_s(s)
{
    setWindowTitle(QStringLiteral("송장관리"));
    build();
}

void OVomuForm::build()
{
    setFixedSize(1000, 660);
    buildDateBoxes();

    m_grid3 = new ui::Grid(QStringLiteral("Grid3"), this);
    m_grid3->setGeometry(10, 44, 980, 220);
    m_grid3->setReadOnly(true);
    m_grid3->dblClick = [this](int c) { scheduleLookUp(c); };
    // A right-click opens the pickers of columns 6 to 8 only; the one of column 4 needs a
    // double-click, where scheduleLookUp does the choosing.
    m_grid3->rightClick = [this](int c) {
        if (c >= 6 && c <= 8)
            scheduleLookUp(c);
    };

    buildTotals();

    m_grid1 = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid1->setGeometry(10, 306, 980, 344);
    m_grid1->setReadOnly(true);
    m_grid1->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    m_grid1->afterRowColChange = [this](int) { grid1Moved(); };
    m_grid1->headerClick = [this](int c) { grid1HeaderClick(c); };
    m_grid1->dblClick = [this](int c) { slipLookUp(c); };
    // Being read-only keeps typing out of the grid, but copyRow still adds rows through the
    // cursor.
    m_grid1->rightClick = [this](int c) {
        if (c == 1)
            copyRow();
    };
}

void OVomuForm::buildDateBoxes()
{
    auto *heading = new ui::Label(QStringLiteral("Label24"), QStringLiteral("확인 할 날자"), this);
    heading->setGeometry(10, 10, 84, 24);
    // First day Text24..26, last day Text8, Text7, Text6; in keyboard order.
    const char *first[] = {"Text24", "Text25", "Text26"};
    const char *last[] = {"Text8", "Text7", "Text6"};
    const char16_t *units[] = {u"년", u"월", u"일"};
    int x = 96;
    // Fills each array as year, month, day, so the same index means the same part in m_first and
    // m_last; firstDayLeft relies on that. One group takes 226 pixels: the first starts at 96, the
    // second at 322.
    auto boxes = [&](const char *const names[], ui::TextBox *into[], const char16_t *tail) {
        for (int i = 0; i < 3; ++i) {
            into[i] = new ui::TextBox(QLatin1String(names[i]), this);
            into[i]->setGeometry(x, 10, i == 0 ? 52 : 32, 24);
            into[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            x += i == 0 ? 54 : 34;
            auto *u = new ui::Label(QStringLiteral("Label%1").arg(QLatin1String(names[i])), QString::fromUtf16(units[i]), this);
            u->setGeometry(x, 10, 18, 24);
            x += 20;
        }
        auto *t = new ui::Label(QString(), QString::fromUtf16(tail), this);
        t->setGeometry(x, 10, 34, 24);
        x += 44;
    };
    boxes(first, m_first, u"부터");
    boxes(last, m_last, u"까지");
    for (int i = 0; i < 3; ++i) {
        // Both handlers act only while the form holds the focus, so leaving for another window,
        // such as a message box, neither copies a part nor starts a reading.
        m_first[i]->lostFocus = [this, i] {
            if (holdsFocus())
                firstDayLeft(i + 1);
        };
        m_last[i]->lostFocus = [this] {
            if (holdsFocus())
                lastDayLeft();
        };
    }

    auto *report = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("일보 인쇄"), this);
    report->setGeometry(840, 8, 96, 28);
    auto *quit = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("나가기"));
    quit->setGeometry(946, 8, 44, 28);
}

void OVomuForm::buildTotals()
{
    struct Total {
        const char *box;
        const char16_t *caption;
    };
    const Total totals[] = {{"Text2", u"총예정량(㎥)"}, {"Text3", u"총출하량(㎥)"}, {"Text4", u"잔량(㎥)"}, {"Text5", u"출하율(%)"}};
    // Addresses of the members, in the order of the captions above, so that the loop can fill all
    // four.
    ui::TextBox **into[] = {&m_planned, &m_shipped, &m_remainder, &m_rate};
    int x = 10;
    for (int i = 0; i < 4; ++i) {
        auto *l = new ui::Label(QStringLiteral("Label%1").arg(i + 30), QString::fromUtf16(totals[i].caption), this);
        l->setGeometry(x, 272, 86, 24);
        auto *b = new ui::TextBox(QLatin1String(totals[i].box), this);
        b->setGeometry(x + 88, 272, 84, 24);
        b->setEnabled(false);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *into[i] = b;
        x += 184;
    }
    m_message = new ui::TextBox(QStringLiteral("Text1"), this);
    // The four totals move x from 10 to 746. The box therefore starts at 756 and is 234 wide,
    // ending at 990 like the grids.
    m_message->setGeometry(x + 10, 272, 980 - x, 24);
    m_message->setReadOnly(true);
}

void OVomuForm::Init()
{
    Globals &g = m_s.g();
    // The day comes from da; if that is unset or holds no valid date, the text in yydate is parsed
    // instead. The review opens with this one day as both ends of the range.
    QDate day = g.da.isSet() ? g.da.get().toDate() : QDate();
    if (!day.isValid())
        day = eng::parseDateText(g.yydate.get());
    const ReviewRange r = reviewRangeOf(day, day);
    showRange(r);
    // The globals must be filled before the two readings, because setRangeDates takes the range
    // from them and not from the boxes.
    g.yy1 = r.yy1, g.mm1 = r.mm1, g.dd1 = r.dd1, g.yy2 = r.yy2, g.mm2 = r.mm2, g.dd2 = r.dd2;
    // Starts with the mark on the first column; bindGrid1 looks this name up when song_ini binds
    // the grid.
    g.old_colm = QStringLiteral("Column1");
    grid_ini();
    song_ini();
    m_first[0]->setFocus();
}

void OVomuForm::showRange(const ReviewRange &r)
{
    // Positions 0 to 2 are the first day and 3 to 5 the last, so parts[4], the last month, goes
    // into m_last[1].
    const double parts[] = {r.yy1, r.mm1, r.dd1, r.yy2, r.mm2, r.dd2};
    for (int i = 0; i < 3; ++i) {
        m_first[i]->setValue(eng::Value(parts[i]));
        m_last[i]->setValue(eng::Value(parts[i + 3]));
    }
}

ReviewRange OVomuForm::typedRange() const
{
    // Filled by position, so the order has to match the members of ReviewRange: year, month, day
    // of the first day, then of the last.
    return {m_first[0]->number(), m_first[1]->number(), m_first[2]->number(),
            m_last[0]->number(),  m_last[1]->number(),  m_last[2]->number()};
}

// Carries one part forward without reading anything: typing 5 as the first month puts 5 into the
// last month too, over what stood there. For a single day the operator need not type the second
// date; the reading waits until a last-day box is left.
void OVomuForm::firstDayLeft(int part)
{
    m_last[part - 1]->setValue(eng::Value(m_first[part - 1]->number()));
}

// Leaving any of the three last-day boxes reads the whole range again, even if nothing was
// changed.
void OVomuForm::lastDayLeft()
{
    const ReviewRange r = typedRange();
    // An impossible day reads nothing: the globals, snapshots and grids
    // stay. The notice comes once for a range, not again while the
    // operator moves between the boxes to mend it.
    if (!reviewDays(r)) {
        if (m_refused != r)
            badDateNotice();
        m_refused = r;
        return;
    }
    // After a good range the memory is cleared, so the same impossible range typed later gets its
    // notice again. The globals are written only from here on, once the range has passed the
    // check.
    m_refused.reset();
    Globals &g = m_s.g();
    g.yy1 = r.yy1, g.mm1 = r.mm1, g.dd1 = r.dd1, g.yy2 = r.yy2, g.mm2 = r.mm2, g.dd2 = r.dd2;
    grid_ini();
    song_ini();
    // Blanks the row count that copyRow may have left in the box.
    m_message->setValue(QString(18, QLatin1Char(' ')));
}

// Has to run before a view is opened, since the query takes its range from these two dates. Both
// are assigned after the check, so a bad range throws and leaves the earlier pair untouched.
void OVomuForm::setRangeDates()
{
    Globals &g = m_s.g();
    const ReviewRange r{g.yy1.get(), g.mm1.get(), g.dd1.get(), g.yy2.get(), g.mm2.get(), g.dd2.get()};
    const std::optional<ReviewDays> days = reviewDays(r);
    if (!days)
        throw eng::EngineError(eng::ErrInvalidArgument, QStringLiteral("확인할 날자가 바르지 않습니다."),
                               QStringLiteral("o_vomu.setRangeDates"));
    g.s_date = days->first;
    g.e_date = days->last;
}

// Copies the given rows into the local table and opens it under all its aliases. The caller must
// have unbound its grid first, because the cursor behind it is closed here. The result is true for
// a new copy and false if the table was in use; grid_ini and song_ini do not test it but look for
// the alias afterwards.
bool OVomuForm::replaceSnapshot(const SnapshotSpec &spec, const eng::FieldList &fields, const eng::Cursor &rows)
{
    eng::WorkAreas &areas = m_s.areas();
    const QString path = m_s.path(spec.file);
    // The engine refuses to replace a table that is open: our own handles
    // go first; a handle elsewhere keeps the old table, which opens again.
    closeSnapshot(areas, spec.aliases);
    try {
        writeSnapshot(path, fields, rows);
    } catch (const eng::EngineError &e) {
        // Only a table in use is handled here; other errors go on to the caller.
        if (e.number() != eng::ErrFileInUse)
            throw;
        ui::messagebox(QStringLiteral("%1 파일을 다른 곳에서 사용 중입니다.\r자료를 다시 읽지 못했습니다.").arg(spec.file),
                       ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
        // With no table on disk there is nothing to open again. The callers then find no cursor
        // and leave their grid unbound.
        if (QFileInfo::exists(eng::LocalTable::tablePath(path)))
            openSnapshot(areas, path, spec.aliases);
        return false;
    }
    openSnapshot(areas, path, spec.aliases);
    return true;
}

void OVomuForm::grid_ini()
{
    setRangeDates();
    // The server read first: a failing one leaves the snapshot shown.
    std::unique_ptr<eng::ViewCursor> range = m_s.openView(QStringLiteral("예정기간"));
    // Must come before replaceSnapshot, which closes the cursor the grid is showing.
    m_grid3->setRecordSource(nullptr);
    // The view's columns: the schedule record with the installation's widths.
    checkScheduleFields(range->fields(), QStringLiteral("예정기간"));
    replaceSnapshot(scheduleSnapshot(), range->fields(), *range);
    range.reset();
    showTotals();
    if (eng::Cursor *c = m_s.areas().find(scheduleSnapshot().aliases.first())) {
        c->goTop();
        bindGrid3(*c);
    }
}

void OVomuForm::showTotals()
{
    // Sums through the second alias, apart from the first one that Grid3 is bound to. Without a
    // snapshot the totals of an empty ReviewTotals are shown.
    eng::Cursor *c = m_s.areas().find(scheduleSnapshot().aliases.at(1));
    const ReviewTotals t = c ? reviewTotals(*c) : ReviewTotals{};
    m_planned->setValue(eng::picture(t.planned, kReviewTotalPicture));
    m_shipped->setValue(eng::picture(t.shipped, kReviewTotalPicture));
    m_remainder->setValue(eng::picture(t.remainder, kReviewTotalPicture));
    m_rate->setValue(shippingRateText(t.planned, t.shipped));
}

void OVomuForm::bindGrid3(eng::Cursor &schedules)
{
    m_grid3->setRecordSource(&schedules);
    // scheduleLookUp picks by these numbers (4, 6, 7 and 8), and so does the right-click test in
    // build. Inserting or moving a column means changing them too.
    m_grid3->setColumns({
        column(1, QStringLiteral("No"), "CODE", 36),
        column(2, QStringLiteral("CODE"), "SCODE", 62),
        column(3, QStringLiteral("거 래 처"), "SAHO", 150),
        column(4, QStringLiteral("CODE"), "HCODE", 50),
        column(5, QStringLiteral("현 장 명"), "HYUN", 150),
        column(6, QStringLiteral("골재"), "GOL", 60),
        column(7, QStringLiteral("시멘"), "SIMEN", 60),
        column(8, QStringLiteral("CODE"), "BCODE", 50),
        column(9, QStringLiteral("규격명"), "BHAP", 150),
        column(10, QStringLiteral("예정량"), "YE", 70, kQty),
        column(11, QStringLiteral("출하량"), "CH", 70, kQty),
        column(12, QStringLiteral("잔량"), "JAN", 70, kQty),
        column(13, QStringLiteral("차수"), "NUGE", 44, QStringLiteral("9999")),
        column(14, QStringLiteral("막차"), "F_TIME", 50),
        column(15, QStringLiteral("전화번호"), "REMK", 120),
    });
    m_grid3->refresh();
}

void OVomuForm::song_ini()
{
    Globals &g = m_s.g();
    setRangeDates();
    std::unique_ptr<eng::ViewCursor> range = m_s.openView(QStringLiteral("송장누계"));
    // The view's query holds the range (S_DATE to E_DATE, both included).
    m_grid1->setRecordSource(nullptr);
    // The table's layout comes from slipFields, not from the view as in grid_ini, so the slip
    // columns do not depend on the view's own field list.
    replaceSnapshot(slipSnapshot(), slipFields(), *range);
    range.reset();
    eng::Cursor *c = m_s.areas().find(slipSnapshot().aliases.first());
    // Without a snapshot the grid stays unbound, slips() gives nullptr, and the position globals
    // keep their earlier values.
    if (!c)
        return;
    c->goTop();
    g.so_pos = double(c->recno());
    g.now_recno = double(c->recno());
    bindGrid1(*c);
}

void OVomuForm::bindGrid1(eng::Cursor &slips)
{
    m_grid1->setRecordSource(&slips);
    const QString lube = QStringLiteral("999.99");
    // The numbers are used elsewhere: kSlipLookUps for the pickers, column 1 for copying a row and
    // for keeping the position in a sort, and kSortedSlipColumns as the limit for sorting.
    m_grid1->setColumns({
        column(1, QStringLiteral("송장No"), "CONO", 56),
        column(2, QStringLiteral("예정코드"), "CODE", 56),
        column(3, QStringLiteral("거래처코드"), "SCODE", 70),
        column(4, QStringLiteral("거래처명"), "SAHO", 140),
        column(5, QStringLiteral("현장코드"), "HCODE", 60),
        column(6, QStringLiteral("현장명"), "HYUN", 140),
        column(7, QStringLiteral("시간"), "TIME", 48),
        column(8, QStringLiteral("차번호"), "CNO", 60),
        column(9, QStringLiteral("기사명"), "NAME", 64),
        column(10, QStringLiteral("대수"), "NUGE1", 40),
        column(11, QStringLiteral("출하량"), "LUBE", 60, lube),
        column(12, QStringLiteral("출하누계"), "NUGE2", 70, kQty),
        column(13, QStringLiteral("골재"), "GOL", 60),
        column(14, QStringLiteral("시멘트"), "SIMEN", 60),
        column(15, QStringLiteral("배합코드"), "BCODE", 60),
        column(16, QStringLiteral("배합명"), "BHAP", 140),
        column(17, QStringLiteral("몰탈코드"), "M_BCODE", 60),
        column(18, QStringLiteral("몰탈배합"), "M_BHAP", 100),
        column(19, QStringLiteral("몰탈량"), "MOLLUBE", 60, lube),
        column(20, QStringLiteral("호기"), "BNO", 40),
    });
    // The mark of a header clicked before stays on its column.
    const int marked = m_grid1->columnNumber(m_s.g().old_colm.isSet() ? m_s.g().old_colm.get() : QString());
    if (marked > 0)
        markColumn(marked, true);
    m_grid1->refresh();
}

eng::Cursor *OVomuForm::slips() const
{
    // Asking the grid instead of keeping a pointer means that no closed cursor is handed out,
    // since song_ini unbinds the grid before the snapshot is replaced.
    return m_grid1->recordSource();
}

// Runs on the grid's row changes and is called by hand after a sort. It makes the slip area the
// selected one and stores the record number for users of the globals.
void OVomuForm::grid1Moved()
{
    if (eng::Cursor *c = slips()) {
        m_s.areas().select(slipSnapshot().aliases.first());
        m_s.g().so_pos = double(c->recno());
        m_s.g().now_recno = double(c->recno());
    }
}

// Sets or clears the mark with the same code. The column's fields are changed in place, so the
// caller has to refresh the grid afterwards, as both callers do.
void OVomuForm::markColumn(int n, bool marked)
{
    ui::GridColumn &c = m_grid1->column(n);
    QFont bold = m_grid1->font();
    bold.setBold(marked);
    c.backColor = marked ? QColor(255, 255, 0) : QColor(255, 255, 255);
    c.font = bold;
    c.headerFont = bold;
    m_grid1->setHeaderForeColor(n, marked ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void OVomuForm::grid1HeaderClick(int n)
{
    Globals &g = m_s.g();
    // The old mark is cleared before the new one is set. In the other order, a second click on the
    // same header would leave it unmarked. The column is remembered by name and turned back into a
    // number here.
    const int old = m_grid1->columnNumber(g.old_colm.isSet() ? g.old_colm.get() : QString());
    if (old > 0)
        markColumn(old, false);
    g.old_colm = m_grid1->column(n).name;
    markColumn(n, true);
    eng::Cursor *c = slips();
    if (c && c->fieldCount() > 0) {
        if (n <= kSortedSlipColumns) {
            // Taken before setOrder, with -1 for no current row. currentRow counts from 0 and go
            // from 1, so row 4 is reached again by go(5). Only a sort by column 1 returns to the
            // old row; the others show the start of the new order.
            const int row = c->eof() ? -1 : c->currentRow();
            const int field = c->requireField(m_grid1->column(n).field);
            c->setOrder([field](const eng::Record &r) { return r.value(field); }, m_grid1->column(n).field);
            if (n == 1 && row >= 0)
                c->go(row + 1);
            else
                c->goTop();
        } else {
            c->goTop();
        }
        // The cursor was moved by code, so the position globals are brought up to date explicitly.
        grid1Moved();
    }
    m_grid1->refresh();
}

void OVomuForm::copyRow()
{
    eng::Cursor *c = slips();
    if (!c || c->eof())
        return;
    if (ui::messagebox(QStringLiteral("현재 자료를 복사합니다. 진행할까요 ?"), ui::MB::YesNo | ui::MB::Question,
                       QStringLiteral("레코드추가"))
        != ui::ID::Yes)
        return;
    // Read before appendBlank, which moves the cursor to the new empty row. The values are then
    // written back by field index. The copy exists only in the local snapshot and goes when a new
    // reading replaces it.
    const QVector<eng::Value> values = c->rowValues(c->currentRow());
    c->appendBlank();
    for (int f = 0; f < values.size(); ++f)
        c->replace(f, values[f]);
    m_message->setValue(rowCountText(c->recordCount()));
    m_grid1->refresh();
}

void OVomuForm::lookUp(const QString &picker, const QString &lookCode)
{
    // A bare pick: the picker fills this form's boxes (it has none of its
    // names) and writes nothing, in neither slip mode; the hand-over
    // globals are as they were afterwards, so the next pick elsewhere
    // (schedule entry) is not taken for a slip correction.
    Globals &g = m_s.g();
    // The members take their values when saved is constructed, so this has to stand before the
    // assignments below. g must remain the first member, since the initialisers after it use it.
    // The destructor puts the values back on a normal return and also if callPicker throws.
    struct Saved {
        Globals &g;
        ui::FormRef<ui::Form> form = g.form_chk.isSet() ? g.form_chk.get() : ui::FormRef<ui::Form>();
        std::optional<double> head = g.head.isSet() ? std::optional(g.head.get()) : std::nullopt;
        std::optional<bool> editing = g.isediting.isSet() ? std::optional(g.isediting.get()) : std::nullopt;
        std::optional<QString> look = g.look_code.isSet() ? std::optional(g.look_code.get()) : std::nullopt;
        std::optional<double> fixed = g.수정발행.isSet() ? std::optional(g.수정발행.get()) : std::nullopt;
        std::optional<double> manual = g.임의발행.isSet() ? std::optional(g.임의발행.get()) : std::nullopt;
        ~Saved()
        {
            g.form_chk = form;
            if (head)
                g.head = *head;
            if (editing)
                g.isediting = *editing;
            if (look)
                g.look_code = *look;
            if (fixed)
                g.수정발행 = *fixed;
            if (manual)
                g.임의발행 = *manual;
        }
    } saved{g};
    g.form_chk = ui::FormRef<ui::Form>(this);
    g.head = 10.0;
    g.isediting = false;
    g.look_code = lookCode;
    g.수정발행 = 0.0;
    g.임의발행 = 0.0;
    callPicker(m_s, picker);
}

void OVomuForm::slipLookUp(int n)
{
    eng::Cursor *c = slips();
    if (!c || c->eof())
        return;
    for (const SlipLookUp &l : kSlipLookUps)
        if (l.column == n) {
            // The slip area and its position are set before the picker opens. A double-click in
            // column 8, for example, opens "car" with the row's CNO as the look-up code; a column
            // without an entry in the table does nothing.
            m_s.areas().select(slipSnapshot().aliases.first());
            m_s.g().so_pos = double(c->recno());
            lookUp(QLatin1String(l.picker), c->value(QString::fromLatin1(l.field)).toText());
            m_grid1->refresh();
            return;
        }
}

void OVomuForm::scheduleLookUp(int n)
{
    // Maps the columns of bindGrid3 to pickers; other columns give nullptr and open nothing. No
    // code is handed over, unlike for a slip, so a current row is not needed.
    const char *picker = n == 4 ? "hyun" : n == 6 ? "gol" : n == 7 ? "siment" : n == 8 ? "bhap" : nullptr;
    if (!picker)
        return;
    lookUp(QLatin1String(picker), QString());
    m_grid3->refresh();
}

void OVomuForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command2"))
        openReportScreen(m_s);
    else if (buttonName == QLatin1String("Command1"))
        askClose(QStringLiteral("지난 일자 출하 확인\r 종료하시겠습니까?"));
}

void OVomuForm::escape()
{
    askClose(QStringLiteral(" 종료하시겠습니까?"));
}

void OVomuForm::askClose(const QString &text)
{
    // Escape and the button both lead here, and either could come again while the question is
    // open. The flag blocks a second question; No clears it, and after Yes it stays set because
    // the form is being released.
    if (m_closing || released())
        return;
    m_closing = true;
    if (ui::messagebox(text, ui::MB::YesNo | ui::MB::Question, kQuitTitle) != ui::ID::Yes) {
        m_closing = false;
        return;
    }
    // Either way the status form's truck list is rebuilt; its opener puts
    // its busy flag back when the review is released.
    Globals &g = m_s.g();
    if (g.vomu.isSet() && g.vomu.get())
        mainFormOf(g.vomu.get().data()).rebuildTruckList();
    release();
}

void OVomuForm::Destroy()
{
    Globals &g = m_s.g();
    // The reference may be unset or its form already gone, so both are tested before the main form
    // is enabled again.
    if (g.vomu.isSet() && g.vomu.get())
        mainFormOf(g.vomu.get().data()).setEnabled(true);
}

} // namespace st
