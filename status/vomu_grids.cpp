// The status form's two grids: the schedule grid Grid3 with its columns and
// cell actions, and the slip list Grid1.
#include "common/delay_time.h"
#include "data/station.h"
#include "engine/numbers.h"
#include "masters/schedule.h"
#include "masters/schedule_recount.h"
#include "status/schedule_rows.h"
#include "status/slip_list.h"
#include "status/vomu_form.h"

#include "slips/open.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QFont>
#include <QScopeGuard>

namespace st {

namespace {

QString trimmed(const eng::Record &r, const char16_t *field)
{
    return r.value(field).toText().trimmed();
}

QString trimmed(const eng::Cursor &c, const char16_t *field)
{
    return c.value(field).toText().trimmed();
}

} // namespace

// The area is looked up by its alias on each call and no reference is kept in the form, so the
// handlers below ask for it afresh whenever they run.
eng::Cursor &VomuForm::yejung()
{
    return station().areas().area(QStringLiteral("chul_yejung"));
}

eng::Cursor &VomuForm::song()
{
    return station().areas().area(QStringLiteral("chul_song"));
}

// 0 stands for "no schedule": at the end of the view there is no record to read CODE from.
// grid3Moved stores this value in ccode, so ccode is 0 then as well.
int VomuForm::currentCode()
{
    eng::Cursor &y = yejung();
    return y.eof() ? 0 : int(y.value(u"CODE").toNumber());
}

// The column list depends on work: with work 1 the code columns get a real width, otherwise width
// 0. The hidden ones stay in the list, so the index positions used further down hold in both
// cases.
QList<ui::GridColumn> VomuForm::grid3Columns()
{
    Globals &g = station().g();
    // Viewing (work 0) hides the code columns; schedule entry shows them.
    const bool entry = g.work.get() == 1;
    const QString tons = QStringLiteral("9999.99");
    // The colour is worked out from recpos as it stands when the function is called, not when the
    // columns are built. A handler therefore only has to store the new recpos and refresh the grid
    // to move the highlight. The function keeps a reference to the station's Globals, which must
    // outlive these columns.
    auto colour = [&g](const eng::Record &r) {
        return scheduleRowColour(r.recno() == int(g.recpos.get()), r.value(u"STA_TIME").toText());
    };
    auto col = [&](int n, const char16_t *header, const char *field, int width) {
        return ui::GridColumn{.name = QStringLiteral("Column%1").arg(n), .header = QString::fromUtf16(header),
                              .field = QLatin1String(field), .width = width, .dynamicBackColor = colour,
                              .headerAlignment = Qt::AlignCenter};
    };
    QList<ui::GridColumn> cols{
        col(1, u"No", "CODE", 30),
        col(2, u"CODE", "SCODE", entry ? 50 : 0),
        col(3, u"거 래 처", "SAHO", entry ? 100 : 150),
        col(4, u"CODE", "HCODE", entry ? 45 : 0),
        col(5, u"현 장 명", "HYUN", entry ? 100 : 150),
        col(6, u"CODE", "BCODE", 45),
        col(7, u"규격명", "BHAP", 104),
        col(8, u"골 재", "GOL", entry ? 20 : 0),
        col(9, u"시 멘", "SIMEN", entry ? 20 : 0),
        col(10, u"예정량", "YE", 56),
        col(11, u"출하량", "CH", 56),
        col(12, u"잔량", "JAN", 56),
        col(13, u"차수", "NUGE", 36),
        col(14, u"막차", "F_TIME", 40),
        // Columns 15 and 16 change places: the interval stands before the kind.
        col(16, u"간격", "SPC_TIME", 36),
        col(15, u"종류", "", 50),
        col(17, u"완료", "STA_TIME", 36),
        col(18, u"비고", "", 106),
    };
    // The list is indexed by place from 0, so Column2 is cols[1]. Because of the exchanged pair,
    // cols[14] is Column16 and cols[15] is Column15; from cols[16], which is Column17, the numbers
    // agree again. Inserting or moving a column means adjusting all the indices below. Of the
    // three code columns here only Column6 remains a tab stop.
    for (int i : {1, 3, 5}) { // Column2, Column4, Column6
        cols[i].resizable = false;
        cols[i].tabStop = i == 5;
    }
    cols[7].tabStop = cols[8].tabStop = false; // Column8, Column9
    for (int i : {9, 10, 11})
        cols[i].picture = tons;
    cols[12].picture = QStringLiteral("9999");
    for (int i : {10, 11, 12}) // CH, JAN, NUGE
        cols[i].enterable = false;
    ui::GridColumn &kind = cols[15];
    // The column has no field of its own; its word is computed for each record from the number in
    // HON.
    kind.source = [](const eng::Record &r) { return eng::Value(kindWord(r.value(u"HON").toNumber())); };
    kind.resizable = false;
    QFont bold = font();
    bold.setPointSize(11);
    bold.setBold(true);
    kind.font = bold;
    kind.alignment = Qt::AlignCenter;
    ui::GridColumn &done = cols[16];
    // This works together with the read-only flag of the whole grid, which wireGrid3 sets and
    // which the focus handlers lift and restore.
    done.readOnly = false; // the one editable cell, while it holds the focus
    done.inputMask = QStringLiteral("9");
    done.alignment = Qt::AlignCenter;
    // grid3CellLostFocus tests the same remarkText result, so the text that decides about
    // completion is the text the cell shows. Change both together.
    cols[17].source = [](const eng::Record &r) {
        return eng::Value(remarkText(r.value(u"H_TEL").toText(), r.value(u"REMK").toText()));
    };
    return cols;
}

// Read-only is the grid's resting state; grid3CellGotFocus suspends it for Column17 alone. The
// handlers receive a column number, and those that act on a particular column turn it into a name
// first.
void VomuForm::wireGrid3()
{
    ui::Grid *g = Grid3();
    g->setReadOnly(true);
    g->setRecordMark(true);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->afterRowColChange = [this](int) { grid3Moved(); };
    g->headerDblClick = [this](int col) { grid3HeaderDblClick(col); };
    g->keyPress = [this](const ui::EngineKey &k, int col) { return grid3Key(k, col); };
    g->click = [this](int col) { grid3Click(col); };
    g->dblClick = [this](int col) { grid3DblClick(col); };
    g->rightClick = [this](int col) { grid3RightClick(col); };
    g->cellGotFocus = [this](int col) { grid3CellGotFocus(col); };
    g->cellLostFocus = [this](int col) { grid3CellLostFocus(col); };
}

// Only the empty grid is made here. 거래처별출하현황 gives it its rows and uses m_grid1 without a check,
// so this must have run before the first load. The field names must match those of the list that
// buildSlipList returns.
void VomuForm::buildSlipGrid()
{
    m_grid1 = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid1->setGeometry(10, 410, 640, 270);
    m_grid1->setReadOnly(true);
    auto col = [](int n, const char16_t *header, const char16_t *field, int width, const QString &picture = {}) {
        return ui::GridColumn{.name = QStringLiteral("Column%1").arg(n), .header = QString::fromUtf16(header),
                              .field = QString::fromUtf16(field), .width = width, .picture = picture,
                              .headerAlignment = Qt::AlignCenter};
    };
    m_grid1->setColumns({
        col(1, u"예정", u"예정", 30),
        col(2, u"거래처명", u"거래처", 86),
        col(3, u"현장명", u"현장명", 90),
        col(4, u"규격", u"규격명", 74),
        col(5, u"출하량", u"출하량", 50, QStringLiteral("99.99")),
        col(6, u"시간", u"시간", 38),
        col(7, u"차번호", u"차번호", 90),
        col(8, u"대수", u"대수", 32),
        col(9, u"누적(Ton)", u"누적량", 60, QStringLiteral("9999.99")),
        // The header reads "연락처"; the column shows the slip's status word.
        col(10, u"연락처", u"수정", 40),
        col(11, u"호기", u"호기", 30),
    });
}

// Comparing names instead of numbers keeps the handlers independent of the order in which the
// columns stand, where Column16 comes before Column15.
QString VomuForm::grid3ColumnName(int col) const
{
    return const_cast<VomuForm *>(this)->Grid3()->columnName(col);
}

// Moving in Grid3 (every change of row or column): the slips of the
// schedule now current, the schedules again, the same schedule current.
void VomuForm::grid3Moved()
{
    Globals &g = station().g();
    eng::Cursor &y = yejung();
    // Both values are saved before anything is reloaded, since the re-query below needs them to
    // find the same schedule again. Without a current schedule both become 0.
    g.ccode = double(currentCode());
    g.recpos = double(y.eof() ? 0 : y.recno());
    setMessage(QStringLiteral("Text5"), eng::STR(g.ccode.get(), 10));
    거래처별출하현황();
    // The schedule may stand at another record number after the re-query. The returned number goes
    // into recpos, which the row colour compares with, so the refresh has to come after this.
    g.recpos = double(requeryKeepingSchedule(y, {.code = int(g.ccode.get())}, int(g.recpos.get())));
    // 거래처별출하현황 leaves the focus on the slip list; without this line the next arrow key would move
    // there instead of in the schedules.
    Grid3()->setFocus();
    Grid3()->refresh();
}

// Nothing happens while gridEvents() returns null.
void VomuForm::grid3HeaderDblClick(int col)
{
    // The pickers of the schedule grids, by the column's source (the
    // console's grid opens the same ones).
    if (ScheduleGridEvents *e = gridEvents())
        e->headerDblClick(col);
}

// The result tells the grid whether the key has been dealt with. Only Enter in Column3 or Column5
// is: it shows the customer or site name followed by its code in brackets. Other keys in these two
// columns just ask for a repaint and are passed on.
bool VomuForm::grid3Key(const ui::EngineKey &k, int col)
{
    const QString name = grid3ColumnName(col);
    const bool customer = name == QLatin1String("Column3");
    if (!customer && name != QLatin1String("Column5"))
        return false;
    Grid3()->viewport()->update();
    if (!k.is(ui::Key::Enter))
        return false;
    const eng::Cursor &y = yejung();
    setMessage(QStringLiteral("Text5"),
               customer ? trimmed(y, u"SAHO") + QLatin1Char('(') + y.value(u"SCODE").toText() + QLatin1Char(')')
                        : trimmed(y, u"HYUN") + QLatin1Char('(') + y.value(u"HCODE").toText() + QLatin1Char(')'));
    // Enter stays in the cell: moving on would write the schedule number
    // over the line at once.
    return true;
}

void VomuForm::grid3Click(int col)
{
    if (grid3ColumnName(col) != QLatin1String("Column15"))
        return;
    const eng::Cursor &y = yejung();
    if (y.eof())
        return;
    const eng::Record r = y.record();
    setMessage(QStringLiteral("Text5"), trimmed(r, u"SAHO") + QLatin1Char('-') + trimmed(r, u"S_GER") + QLatin1Char('(')
                                            + r.value(u"SCODE").toText() + QStringLiteral("  Tel :") + trimmed(r, u"S_TEL")
                                            + QStringLiteral(") ") + trimmed(r, u"HYUN") + QLatin1Char('-')
                                            + trimmed(r, u"S_HYUN") + QLatin1Char('(') + r.value(u"HCODE").toText()
                                            + QLatin1Char(')'));
}

// The order matters here: repaint() draws the message field at once, while an ordinary update
// would wait for the event loop, so the word is on the screen before delay_time starts.
void VomuForm::grid3DblClick(int col)
{
    if (grid3ColumnName(col) != QLatin1String("Column15") || yejung().eof())
        return;
    setMessage(QStringLiteral("Text5"), kindWord(yejung().value(u"HON").toNumber()));
    messageField(QStringLiteral("Text5"))->repaint();
    delay_time(3);
}

void VomuForm::grid3RightClick(int col)
{
    const QString name = grid3ColumnName(col);
    const eng::Cursor &y = yejung();
    // Both branches read the current schedule, so the end of the view is ruled out before either.
    if (y.eof())
        return;
    if (name == QLatin1String("Column7"))
        ui::messagebox(y.value(u"BHAP").toText(), ui::MB::OK | ui::MB::Question, QStringLiteral("규격확인"));
    // A kind cell of a schedule with CH above 0: the slips of that schedule.
    if (name == QLatin1String("Column15") && y.value(u"CH").toNumber() > 0)
        openCarDisp(station(), y.value(u"CODE").toNumber());
}

// Paired with grid3CellLostFocus, which locks the grid again.
void VomuForm::grid3CellGotFocus(int col)
{
    if (grid3ColumnName(col) == QLatin1String("Column17"))
        Grid3()->setReadOnly(false);
}

void VomuForm::grid3CellLostFocus(int col)
{
    const QString name = grid3ColumnName(col);
    eng::Cursor &y = yejung();
    if (name == QLatin1String("Column17")) {
        // The lock is restored before the test for a current schedule, so that the early return
        // cannot leave the grid editable.
        Grid3()->setReadOnly(true);
        if (y.eof())
            return;
        const QString stored = y.value(u"STA_TIME").toText();
        const QString mark = completionText(stored);
        // The mark is compared with the trimmed stored text, so padding blanks do not count as a
        // difference and merely passing through the cell does not change the record.
        if (mark != stored.trimmed())
            y.replace(u"STA_TIME", mark);
        // The mark goes to the server with the view's next re-query.
    } else if (name == QLatin1String("Column18")) {
        if (y.eof() || !remarkMarksCompletion(remarkText(y.value(u"H_TEL").toText(), y.value(u"REMK").toText())))
            return;
        Globals &g = station().g();
        // u_yejung is handed g, so ccode must name this schedule before the call.
        g.ccode = y.value(u"CODE").toNumber();
        eng::Connection *shipping = station().nhnd();
        // A lacking shipping connection is reported before the selected area is touched.
        if (!shipping)
            throw eng::EngineError(eng::ErrConnectivity, QStringLiteral("출하 데이터베이스에 연결되어 있지 않습니다."),
                                   QStringLiteral("u_yejung"));
        // u_yejung sends the selected view's changes: the schedules'.
        eng::WorkAreas &areas = station().areas();
        // The guard notes the area selected now, before the next line changes it, and selects it
        // again on leaving the block, also when u_yejung throws.
        const auto restore = qScopeGuard([&areas, selected = areas.selected()] { areas.select(selected); });
        areas.select(QStringLiteral("chul_yejung"));
        u_yejung(areas, *shipping, g);
    }
}

} // namespace st
