/*
 * Reads one day's slips into the SUPPAN work table and lets the operator sort, correct and extend
 * the rows in a grid. The constructor only builds the controls; Init opens and empties the table,
 * and later steps look it up again and skip their work if it did not open. An import replaces all
 * rows, Command1 adds one, and Command2 switches between two sort orders. The main screen is
 * disabled from Init until Destroy, which also makes it show the current day again.
 */
#include "batchrec/read_day_form.h"

#include "batchrec/batch_tables.h"
#include "batchrec/day_import.h"
#include "batchrec/form_refs.h"
#include "batchrec/super_form.h"
#include "data/station.h"
#include "engine/dates.h"
#include "engine/numbers.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QRadioButton>
#include <QStyle>

namespace st::batchrec {

namespace {

// Each caption names the order a click will switch to, not the one in force: while the list is
// sorted by time the button shows kByMix.
const QString kByMix = QStringLiteral(" 규격별로 정리 ");
const QString kByTime = QStringLiteral(" 시간대별 정리 ");

ui::GridColumn listColumn(int n, const QString &header, const QString &field, int width, const QString &mask = {})
{
    return {.name = QStringLiteral("Column%1").arg(n),
            .header = header,
            .field = field,
            .width = width,
            .readOnly = false,
            .headerAlignment = Qt::AlignCenter,
            .inputMask = mask};
}

} // namespace

ReadDayForm::ReadDayForm(Station &st, int plant, QWidget *parent)
    : ui::Form(QStringLiteral("read_day%1").arg(plant), parent)
    , m_st(st)
    , m_plant(plant)
{
    setWindowTitle(QStringLiteral("자료 읽기"));
    // Plant 2 gets a wider screen because its import adds four customer and site columns to the
    // grid.
    resize(plant == 2 ? 900 : 560, 470);
    setAutoFillBackground(true);
    setControlKeysReachForm(true);
    auto *border = new QFrame(this);
    border->setFrameShape(QFrame::Box);
    border->setGeometry(rect());

    auto *heading = new ui::Label(QStringLiteral("Label4"), QStringLiteral("송  장   자  료"), this);
    heading->setGeometry(12, 8, 200, 26);
    heading->setEnabled(false);
    QFont hf = heading->font();
    hf.setPointSize(13);
    hf.setBold(true);
    heading->setFont(hf);
    auto *plantLabel = new ui::Label(QStringLiteral("Label3"), QStringLiteral("%1 호기 자료").arg(plant), this);
    plantLabel->setGeometry(220, 8, 120, 26);

    auto *dayLabel = new ui::Label(QStringLiteral("Label1"), QStringLiteral("읽어올 날자"), this);
    dayLabel->setGeometry(12, 42, 80, 26);
    m_day = new ui::TextBox(QStringLiteral("Text1"), this);
    m_day->setGeometry(96, 42, 100, 26);
    m_day->setMask(QStringLiteral("9999.99.99"));

    // Button 2, the production-data import, is not offered: it mapped a
    // share with an empty password and ran programs outside the system.
    auto *import = new ui::OptionGroup(QStringLiteral("Optiongroup1"),
                                       {QStringLiteral("자료 읽어오기"), QStringLiteral("생산자료 읽어오기")},
                                       Qt::Horizontal, this);
    import->setGeometry(204, 40, 130, 30);
    import->button(2)->hide();
    import->button(2)->setEnabled(false);
    import->click = [this, import] {
        if (import->value() == 1)
            importDay();
    };
    for (const char *name : {"Optiongroup2", "Optiongroup3"}) {
        // True for one name per plant: plant 1 gets Optiongroup2 and plant 2 gets Optiongroup3, in
        // both cases hidden and disabled.
        if ((plant == 2) == (QLatin1String(name) == QLatin1String("Optiongroup3"))) {
            auto *hidden = new ui::OptionGroup(QLatin1String(name), {QStringLiteral("1"), QStringLiteral("2")},
                                               Qt::Horizontal, this);
            hidden->hide();
            hidden->setEnabled(false);
        }
    }
    auto *bytesLabel = new ui::Label(QStringLiteral("Label5"), QStringLiteral(" 총  :"), this);
    auto *bytes = new ui::TextBox(QStringLiteral("Text3"), this);
    bytes->setValue(QStringLiteral("%1").arg(0, 10));
    auto *unit = new ui::TextBox(QStringLiteral("Text4"), this);
    unit->setValue(QStringLiteral("바이트"));
    for (QWidget *w : std::initializer_list<QWidget *>{bytesLabel, bytes, unit}) {
        w->hide();
        w->setEnabled(false);
    }

    m_totalCaption = new ui::Label(QStringLiteral("Label2"), QStringLiteral("읽 은 총 량"), this);
    m_totalCaption->setGeometry(344, 42, 100, 26);
    m_totalCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total = new ui::TextBox(QStringLiteral("Text2"), this);
    m_total->setGeometry(448, 42, 70, 26);
    m_total->setMask(QStringLiteral("9999.99"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setValue(eng::Value(0.0));

    m_grid = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid->setGeometry(12, 78, width() - 24, 340);
    // Plant 2 only: a width request made from the first column shows the widths of up to six
    // columns, one per line. A first column 44 wide reads " 1 :   44". Requests from other columns
    // are ignored.
    if (plant == 2)
        m_grid->columnWidthsRequested = [this](const QList<int> &widths) {
            if (m_grid->activeColumn() != 1)
                return;
            QStringList lines;
            for (int i = 0; i < 6 && i < widths.size(); ++i)
                lines << eng::STR(i + 1, 2) + QStringLiteral(" : ") + eng::STR(widths[i], 4);
            ui::messagebox(lines.join(QLatin1Char('\r')));
        };

    auto *add = new ui::CommandButton(QStringLiteral("Command1"), QStringLiteral("자료추가"), this);
    add->setGeometry(12, 426, 100, 34);
    m_order = new ui::CommandButton(QStringLiteral("Command2"), kByMix, this);
    m_order->setGeometry(118, 426, 140, 34);
    auto *quit = new ui::CommandButton(QStringLiteral("Command6"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    quit->setGeometry(width() - 58, 426, 46, 34);
}

void ReadDayForm::Init()
{
    Globals &g = m_st.g();
    // Paired with the call in Destroy; without that one the main screen would stay disabled after
    // this screen closes.
    setFormEnabled(g.super_name.get(), false);
    g.SIL = 1.0;
    // The cast gives null when super_name is empty or holds some other form; the day then comes
    // from start_date instead of the main screen's field.
    if (auto *main = qobject_cast<SuperForm *>(g.super_name.get().data()))
        m_day->setValue(main->text5Value());
    else
        m_day->setValue(g.start_date.get());
    // plantPaths refuses an empty or invalid start_date, although the SUPPAN path itself needs no
    // day. Raised inside guarded, that error leaves the table unopened, and the steps below
    // therefore test for it.
    ui::guarded(objectName(), [&] {
        openInArea(m_st, area::SUPPAN, QStringLiteral("suppan"),
                   plantPaths(m_plant, g.start_date.get()).table(QStringLiteral("SUPPAN")), true);
        m_st.areas().area(area::SUPPAN).zap();
    });
    if (eng::Cursor *suppan = m_st.areas().find(area::SUPPAN)) {
        setTimeOrder(true);
        m_grid->setRecordSource(suppan);
    }
    setListColumns(false);
    m_day->setFocus();
}

// Replaces the whole column set: six columns at first, ten for plant 2 once "all" is true. For
// plant 1 "all" changes nothing. Plant 2 also masks the truck number to digits, while plant 1
// leaves it free because its numbers may hold other characters.
void ReadDayForm::setListColumns(bool all)
{
    QList<ui::GridColumn> cols{listColumn(1, QStringLiteral("NO"), QStringLiteral("NO"), 44, QStringLiteral("9999")),
                               listColumn(2, QStringLiteral("시간"), QStringLiteral("TIME"), 44, QStringLiteral("9999")),
                               listColumn(3, QStringLiteral("코드"), QStringLiteral("BCODE"), 60),
                               listColumn(4, QStringLiteral("규격"), QStringLiteral("BHAP"), 200),
                               listColumn(5, QStringLiteral("출하량"), QStringLiteral("LUBE"), 60, QStringLiteral("99.99")),
                               listColumn(6, QStringLiteral("차번"), QStringLiteral("CNO"), 50,
                                          m_plant == 2 ? QStringLiteral("9999") : QString())};
    if (all && m_plant == 2)
        cols << listColumn(7, QStringLiteral("거래코드"), QStringLiteral("SCODE"), 60)
             << listColumn(8, QStringLiteral("거래처명"), QStringLiteral("SAHO"), 120)
             << listColumn(9, QStringLiteral("현장코드"), QStringLiteral("HCODE"), 60)
             << listColumn(10, QStringLiteral("현장명"), QStringLiteral("HYUN"), 120);
    m_grid->setColumns(cols);
}

void ReadDayForm::setTimeOrder(bool time)
{
    eng::Cursor *suppan = m_st.areas().find(area::SUPPAN);
    if (!suppan)
        return;
    // Set only after the table is found, so the flag and the button caption keep matching the
    // order really in force.
    m_timeOrder = time;
    // The key functions outlive this call, so they capture these field numbers by value. Looking
    // them up here also spares a search by name for every row that is keyed.
    const int fNo = suppan->requireField(u"NO"), fTime = suppan->requireField(u"TIME"),
              fBhap = suppan->requireField(u"BHAP"), fBcode = suppan->requireField(u"BCODE");
    if (time)
        suppan->setOrder(
            [=](const eng::Record &r) {
                // The key is compared as text, so the number is right-aligned in ten places: "
                // 2" sorts before "        10", where plain "2" would come after "10".
                return eng::Value(r.value(fTime).toText() + eng::STR(r.value(fNo).toNumber(), 10)
                                  + r.value(fBhap).toText() + r.value(fBcode).toText());
            },
            QStringLiteral("TIME+STR(NO,10)+BHAP+BCODE"));
    else
        suppan->setOrder(
            [=](const eng::Record &r) {
                return eng::Value(r.value(fBhap).toText() + r.value(fBcode).toText() + r.value(fTime).toText());
            },
            QStringLiteral("BHAP+BCODE+TIME"));
    m_order->setText(time ? kByMix : kByTime);
}

void ReadDayForm::importDay()
{
    Globals &g = m_st.g();
    // An empty or unreadable day would name the day's files with blanks:
    // refused, nothing read, START_DATE kept.
    const QDate day = eng::parseDateText(m_day->value());
    if (!day.isValid()) {
        ui::messagebox(QStringLiteral("읽어올 날자 (") + m_day->value().trimmed() + QStringLiteral(") 이(가) 날자가 아닙니다."),
                       ui::MB::OK | ui::MB::Exclamation, QStringLiteral("자료 확인"));
        m_day->setFocus();
        return;
    }
    eng::Cursor *suppan = m_st.areas().find(area::SUPPAN);
    if (!suppan)
        return; // Err_chk said why at the opening
    setListColumns(true);
    // Written only after both checks, so a refused day or an unopened table keeps the old
    // START_DATE. It comes before the slips are read, so a day without slips still becomes the
    // current day.
    g.start_date = eng::dateText(day);
    // The main screen shows the day it will print.
    if (auto *main = qobject_cast<SuperForm *>(g.super_name.get().data()))
        main->showStartDate();
    // The old rows go before the new day is opened. If the day has no slips or the reading fails,
    // the list is empty instead of showing another day's slips under the new date.
    suppan->zap();
    ui::guarded(objectName(), [&] {
        std::unique_ptr<eng::Cursor> view = openDayView(m_st, day);
        // The return in this branch leaves only the lambda. The grid is refreshed before the
        // message, so the operator already sees the emptied list behind it.
        if (view->recordCount() == 0) {
            m_grid->refresh();
            ui::messagebox(QStringLiteral("출하 해당일자(") + eng::dateText(day) + QStringLiteral(") 데이타가 없습니다!!\r\r"),
                           ui::MB::OK, QStringLiteral("자료 확인"));
            return;
        }
        // The mortar code is kept only when mmdes_chk is exactly 1; any other value turns the
        // option off.
        ImportOptions o{.plant = m_plant, .day = day, .keepMortarCode = g.mmdes_chk.get() == 1.0};
        // sx comes from the first visible row of PP. If PP is not open or shows no rows, the
        // option keeps its default and the import still runs.
        if (eng::Cursor *pp = m_st.areas().find(area::PP)) {
            const std::vector<int> rows = pp->visibleRows();
            if (!rows.empty())
                o.sx = pp->valueAt(rows.front(), pp->requireField(u"sx")).toText();
        }
        // The namespace is needed: inside this class a plain importDay would name the member
        // function, which takes no arguments. The free function builds the result from the view,
        // and writeImport then puts it into SUPPAN under the same options.
        const DayImport d = batchrec::importDay(*view, o);
        writeImport(*suppan, d, o);
        m_totalCaption->setText(QStringLiteral("%1호기 읽은총량").arg(m_plant));
        m_total->setValue(eng::Value(d.total));
        m_grid->refresh();
    });
}

void ReadDayForm::addRow()
{
    eng::Cursor *suppan = m_st.areas().find(area::SUPPAN);
    if (!suppan
        || ui::messagebox(QStringLiteral(" 자료를 추가하시겠습니까? "), ui::MB::YesNo | ui::MB::Question,
                          QStringLiteral("자료 추가"))
               != ui::ID::Yes)
        return;
    // Plant 1 starts from a copy of the current row, plant 2 from a blank one.
    const int current = suppan->currentRow();
    // Taken before appendBlank, because the replace calls after it write to the new row. For plant
    // 2, or when there is no current row, the vector is empty and the copy loop does nothing.
    const QVector<eng::Value> copy = m_plant == 1 && current >= 0 ? suppan->rowValues(current) : QVector<eng::Value>();
    suppan->appendBlank();
    for (int f = 0; f < copy.size(); ++f)
        suppan->replace(f, copy[f]);
    // Set after the copy loop, which would otherwise overwrite it with the copied time. 9999 sorts
    // behind clock times such as 1530, so in time order the new row joins the end of the list,
    // where goBottom goes next.
    suppan->replace(u"TIME", eng::Value(QStringLiteral("9999")));
    suppan->goBottom();
    m_grid->refresh();
    m_grid->setFocus();
}

void ReadDayForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command1"))
        addRow();
    else if (buttonName == QLatin1String("Command2")) {
        // Flips the order; the rows stay the same, but the grid must be redrawn to show them in
        // their new sequence.
        setTimeOrder(!m_timeOrder);
        m_grid->refresh();
    } else if (buttonName == QLatin1String("Command6"))
        release();
}

// Esc leaves the same way as Command6. Rows already in SUPPAN are kept, since nothing on the way
// out empties the table.
void ReadDayForm::escape() { release(); }

void ReadDayForm::Destroy()
{
    Globals &g = m_st.g();
    // Undoes the disabling done in Init, then has the main screen show START_DATE, which an import
    // here may have changed.
    setFormEnabled(g.super_name.get(), true);
    if (auto *main = qobject_cast<SuperForm *>(g.super_name.get().data()))
        main->showStartDate();
}

} // namespace st::batchrec
