// The console's schedule grid Grid3: its eighteen columns, its loading
// (그리드_ini), the load proposal on every move, the pickers from its cells
// and headers, the completion marks and the rules of leaving a cell.
#include "common/entity_filter.h"
#include "console/grid_rules.h"
#include "console/load_proposal.h"
#include "console/mirox_form.h"

#include "slips/open.h"
#include "data/station.h"
#include "masters/deferred_print.h"
#include "masters/schedule.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

#include <QHash>
#include <QHeaderView>
#include <QScopeGuard>

namespace st {

namespace {

QString text(const eng::Cursor &c, const char16_t *field)
{
    return c.value(field).toText();
}

double number(const eng::Cursor &c, const char16_t *field)
{
    return c.value(field).toNumber();
}

} // namespace

QList<ui::GridColumn> MiroxForm::grid3Columns()
{
    Globals &g = station().g();
    // work 1: the normal layout; 0: schedule entry, which also shows the
    // customer and site codes, aggregate, binder and completion mark. The
    // Parts' width 1 of a hidden column is the toolkit's hidden column (0),
    // which no key stops on.
    const bool normal = g.work.get() == 1;
    auto width = [normal](int inNormal, int inEntry) { return normal ? inNormal : inEntry; };
    auto colour = [&g](const eng::Record &r) {
        return consoleRowColour(r.recno() == int(g.now_recno.get()), r.value(u"HON").toNumber());
    };
    auto col = [&](int n, const char16_t *header, const char *field, int w) {
        return ui::GridColumn{.name = QStringLiteral("Column%1").arg(n), .header = QString::fromUtf16(header),
                              .field = QLatin1String(field), .width = w, .dynamicBackColor = colour,
                              .headerAlignment = Qt::AlignCenter};
    };
    QList<ui::GridColumn> cols{
        col(1, u"No", "CODE", 26),
        col(2, u"CODE", "SCODE", width(0, 50)),
        col(3, u"거 래 처", "SAHO", width(120, 100)),
        col(4, u"CODE", "HCODE", width(0, 45)),
        col(5, u"현 장 명", "HYUN", width(150, 100)),
        col(8, u"CODE", "BCODE", 40),
        col(9, u"규격명", "BHAP", 168),
        col(6, u"골", "GOL", width(0, 24)),
        col(7, u"시", "SNO", width(0, 24)),
        col(10, u"예정량", "YE", 58),
        col(11, u"출하량", "CH", 58),
        col(12, u"잔량", "JAN", 58),
        col(13, u"차수", "NUGE", 34),
        col(14, u"막차", "F_TIME", 38),
        col(17, u"완   료", "STA_TIME", width(0, 24)),
        col(16, u"간격", "SPC_TIME", 34),
        col(15, u"종류", "", width(70, 50)),
        col(18, u"비고", "", width(120, 150)),
    };
    const QHash<QString, QString> pictures{{"Column1", "99"},       {"Column10", "9999.99"}, {"Column11", "9999.99"},
                                           {"Column12", "9999.99"}, {"Column13", "999"}};
    const QHash<QString, QString> masks{{"Column2", "999999"}, {"Column4", "9999"}, {"Column8", "9999"},
                                        {"Column14", "9999"},  {"Column17", "999"}, {"Column16", "999"}};
    for (ui::GridColumn &c : cols) {
        c.picture = pictures.value(c.name);
        c.inputMask = masks.value(c.name);
        c.tabStop = !QStringList{"Column2", "Column4", "Column6", "Column7", "Column17"}.contains(c.name);
        c.resizable = !QStringList{"Column2", "Column4", "Column8", "Column17"}.contains(c.name);
    }
    ui::GridColumn &kind = cols[16];
    kind.source = [](const eng::Record &r) { return eng::Value(kindWord(r.value(u"HON").toNumber())); };
    QFont bold = font();
    bold.setPointSize(11);
    bold.setBold(true);
    kind.font = bold;
    kind.alignment = Qt::AlignCenter;
    cols[17].source = [](const eng::Record &r) {
        return eng::Value(consoleRemark(r.value(u"H_TEL").toText(), r.value(u"REMK").toText()));
    };
    return cols;
}

void MiroxForm::wireGrid3()
{
    ui::Grid *g = Grid3();
    g->setReadOnly(true);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->setShowGrid(true);
    g->verticalHeader()->setDefaultSectionSize(18);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->horizontalHeader()->setFixedHeight(20);
    g->horizontalHeader()->setMinimumSectionSize(8); // the 24-pixel columns of schedule entry
    // The pickers of the cells and headers are the schedule grid's openers
    // (masters/schedule_grid_openers.h), which the form base wires; the
    // console's own keys come first.
    g->afterRowColChange = [this](int) { loadProposal(true); };
    g->keyPress = [this](const ui::EngineKey &k, int col) { return grid3Key(k, col); };
    g->click = [this](int col) { grid3Click(col); };
    g->rightClick = [this](int col) { grid3RightClick(col); };
    g->cellLostFocus = [this](int col) { grid3CellLostFocus(col); };
}

QString MiroxForm::grid3ColumnName(int col) const
{
    return const_cast<MiroxForm *>(this)->Grid3()->columnName(col);
}

void MiroxForm::그리드_ini()
{
    Globals &g = station().g();
    eng::Cursor &y = yejung();
    ui::Grid *grid = Grid3();
    // A failing step is reported; after Yes the next one runs. Without the
    // slip view (start-up reported it) the schedules still load.
    if (eng::Cursor *song = station().areas().find(QStringLiteral("chul_song")))
        ui::guarded(QStringLiteral("그리드_ini"), [&] {
            song->requery();
            법인_filter(*song, g);
        });
    grid->setRecordSource(nullptr);
    ui::guarded(QStringLiteral("그리드_ini"), [&] {
        법인_filter(y, g);
        if (y.orderText() != QString::fromUtf16(kScheduleGridOrder))
            setScheduleGridOrder(y);
        y.requery();
        y.goTop();
    });
    g.yyecode = y.eof() ? 0.0 : number(y, u"CODE");
    grid->setRecordSource(&y);
    grid->setColumns(grid3Columns());
    station().areas().select(QStringLiteral("chul_yejung"));
    g.now_recno = double(y.eof() ? 0 : y.recno());
    grid->setFocus();
    tot_yejung();
    // The grid takes the focus on its first row: its load proposal, from
    // the rows just read.
    loadProposal(false);
}

void MiroxForm::loadProposal(bool requery)
{
    Globals &g = station().g();
    eng::Cursor &y = yejung();
    g.입력수정 = 0.0;
    station().areas().select(QStringLiteral("chul_yejung"));
    auto current = [&g](int recno) { g.recpos = g.now_recno = g.grid3_rec = double(recno); };
    if (!y.eof()) { // an empty day keeps the record numbers start-up gave
        current(y.recno());
        g.yyecode = number(y, u"CODE");
    }
    Grid3()->setFocus();
    if (y.eof() || text(y, u"STA_TIME").trimmed() == QLatin1String("2")) {
        // A completed schedule: nothing to load, no re-query.
        emptyInputRow();
        Grid3()->refresh();
        return;
    }
    showProposal(y);
    if (requery) {
        // Other stations' changes appear at every move; the same schedule
        // stays current by its server id, which the pickers write into
        // through recpos.
        const ScheduleKey key = currentScheduleKey(y);
        current(requeryKeepingSchedule(y, key, y.recno()));
    }
    Grid3()->refresh();
}

void MiroxForm::showProposal(const eng::Cursor &y)
{
    const LoadProposal p = proposeLoad(number(y, u"JAN"), text(y, u"SCODE"), number(y, u"HON"));
    const ProductKind kind = productKind(number(y, u"HON"));
    const eng::Value code(number(y, u"CODE"));
    const QString site = text(y, u"HYUN").trimmed();
    box(QStringLiteral("Text8"))->setValue(code);
    box(QStringLiteral("Text16"))->setValue(text(y, u"BCODE"));
    box(QStringLiteral("Text19"))->setValue(text(y, u"BHAP"));
    box(QStringLiteral("Text20"))->setValue(eng::Value(p.print));
    box(QStringLiteral("Text21"))->setValue(eng::Value(p.production));
    // The lock a public schedule's load by number put on the quantities
    // ends with the next schedule loaded.
    box(QStringLiteral("Text20"))->setReadOnly(false);
    box(QStringLiteral("Text21"))->setReadOnly(false);
    box(QStringLiteral("Text23"))->setValue(QString());
    box(QStringLiteral("Text7"))->setValue(eng::Value(double(kind.number)));
    box(QStringLiteral("Text77"))->setValue(kind.word);
    m_command2->setText(kind.truckButton);
    box(QStringLiteral("Text24"))->setValue(site);
    box(QStringLiteral("Text24"))->setProperty("Tag", text(y, u"SAHO").trimmed());
    box(QStringLiteral("Text17"))->setValue(code);
    box(QStringLiteral("Text31"))->setValue(QString());
    box(QStringLiteral("Text32"))->setValue(site);
}

void MiroxForm::emptyInputRow()
{
    for (const char *name : {"Text8", "Text16", "Text19", "Text20", "Text21", "Text23", "Text24", "Text17", "Text31", "Text32"})
        box(QLatin1String(name))->setValue(QString());
    box(QStringLiteral("Text24"))->setProperty("Tag", QString());
}

bool MiroxForm::grid3Key(const ui::EngineKey &k, int col)
{
    const QString name = grid3ColumnName(col);
    static const QStringList fKeyCells{"Column3",  "Column5",  "Column6",  "Column7",  "Column9", "Column10",
                                       "Column11", "Column12", "Column13", "Column14", "Column16"};
    if ((k.is(ui::Key::F5) || k.is(ui::Key::F6)) && fKeyCells.contains(name)) {
        key_chk(QStringLiteral("예정"), k.code, k.shift);
        return true;
    }
    static const QStringList pickerCells{"Column3", "Column5", "Column6", "Column7", "Column9"};
    if (!pickerCells.contains(name))
        return false;
    const bool customerOrSite = name == QLatin1String("Column3") || name == QLatin1String("Column5");
    if (customerOrSite && (k.is(ui::Key::F11) || k.is(ui::Key::F12))) {
        key_chk(k.code); // the key alone: the panel link's resend keys
        return true;
    }
    // A picker the key opened ran the deferred steps as it ended; any other
    // key of these cells ends with them too.
    const bool kept = gridEvents() && gridEvents()->keyPress(k, col);
    if (!kept)
        runDeferredPrint(station());
    if (name != QLatin1String("Column6") && name != QLatin1String("Column7"))
        Grid3()->refresh();
    return kept;
}

void MiroxForm::grid3Click(int col)
{
    if (grid3ColumnName(col) == QLatin1String("Column9") && !yejung().eof())
        setMessage(QStringLiteral("Text27"), text(yejung(), u"BHAP"));
}

void MiroxForm::grid3RightClick(int col)
{
    const QString name = grid3ColumnName(col);
    if (yejung().eof())
        return;
    if (name == QLatin1String("Column1")) {
        m_completion->show();
        m_completion->raise();
        m_completion->findChild<QWidget *>(QStringLiteral("Command1"))->setFocus();
    } else if (name == QLatin1String("Column9")) {
        ui::messagebox(text(yejung(), u"BHAP"), ui::MB::OK | ui::MB::Question, QStringLiteral("규격확인"));
    } else if (name == QLatin1String("Column14")) {
        slipsOfSchedule();
    }
}

// The slips of the current schedule (car_disp), with the product filter
// of its kind while they are shown. The filter is given back afterwards:
// left at HON + 1 it would make the day totals count only that kind.
void MiroxForm::slipsOfSchedule()
{
    Globals &g = station().g();
    const eng::Cursor &y = yejung();
    g.iSelectedPlanCode = number(y, u"CODE");
    if (number(y, u"CH") <= 0)
        return;
    const double jepum = g.jepum_jong.get();
    g.jepum_jong = number(y, u"HON") + 1;
    g.수정발행 = 1.0;
    {
        const auto restore = qScopeGuard([&g, jepum] {
            g.수정발행 = 0.0;
            g.jepum_jong = jepum;
        });
        openCarDisp(station());
    }
    // The screen recomputes the totals as it closes, still under its filter.
    tot_yejung();
}

void MiroxForm::completion(int button)
{
    m_completion->hide();
    Grid3()->setFocus();
    if (button == 4) // 취소
        return;
    eng::Cursor &y = yejung();
    if (!y.eof()) {
        const QString mark = button == 1 ? QStringLiteral("2") : button == 2 ? QStringLiteral("1") : QString();
        if (text(y, u"STA_TIME").trimmed() != mark)
            y.replace(u"STA_TIME", mark);
    }
    // The reload re-queries the schedules, which sends the mark first; the
    // first row is then current with its proposal.
    그리드_ini();
}

void MiroxForm::grid3CellLostFocus(int col)
{
    // The grid also loses the focus as the console goes, its record set
    // closed by then.
    eng::Cursor *shown = Grid3()->recordSource();
    if (!shown || shown->eof())
        return;
    eng::Cursor &y = *shown;
    const QString name = grid3ColumnName(col);
    if (name == QLatin1String("Column10") || name == QLatin1String("Column11")) {
        const double jan = scheduleRemainder(number(y, u"YE"), number(y, u"CH"));
        if (number(y, u"JAN") != jan)
            setRemainder(y);
        tot_yejung();
    } else if (name == QLatin1String("Column13")) {
        tot_yejung();
    } else if (name == QLatin1String("Column16") || name == QLatin1String("Column17")) {
        const char16_t *field = name == QLatin1String("Column16") ? u"SPC_TIME" : u"STA_TIME";
        const QString stored = text(y, field);
        const QString normal = name == QLatin1String("Column16") ? intervalText(stored) : completionMark(stored);
        if (normal != stored.trimmed())
            y.replace(field, normal);
    }
}

void MiroxForm::customerCell()
{
    Grid3()->setFocus();
    Grid3()->setActiveColumn(Grid3()->columnNumber(QStringLiteral("Column3")));
}

} // namespace st
