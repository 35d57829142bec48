/*
 * Fills a past-day screen's slip list from the day file and provides the schedule grid that drives
 * it. Moving to a schedule row or choosing a view mode in MyGrid stores the row's code in the
 * globals and calls fillSlipList(), which empties the slip copy, reads the matching slips, lays
 * out the list and shows the plant totals. The host owns both table copies and does the layouts.
 * Current rows are kept as record numbers in the globals, which the colour functions read at paint
 * time. _grid() and _text() create the schedule grid on a form found by its global name.
 */
#include "status/def_grid.h"

#include "data/station.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "status/past_day_layouts.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/messagebox.h"

#include <QHeaderView>

namespace st {

// The order is fixed: the chosen item number is stored in PRT and used as the mode in
// fillSlipList(), where 2 keeps one schedule's slips and 3 adds the truck layout.
QStringList viewModeItems()
{
    return {QStringLiteral("전체보기"), QStringLiteral("거래처별"), QStringLiteral("차량현황")};
}

namespace {
// The day's slips that pass keep into the host's slip copy; a damaged file
// is reported and leaves the copy empty.
void readSlips(Station &s, PastDayHost &host, const eng::Cursor::Predicate &keep)
{
    const DayFileRead read = appendDayFile(host.slipCopy(), s, slipDayFile(host.chosenDay()), keep);
    if (!read.ok())
        ui::messagebox(read.error, ui::MB::Exclamation, QStringLiteral("일자 파일"));
}

eng::Cursor::Predicate scheduleIs(double code)
{
    return [code](const eng::Record &r) { return r.value(u"CODE").toNumber() == code; };
}

PlantTotals showTotals(PastDayHost &host)
{
    const PlantTotals t = plantTotals(host.slipCopy());
    host.showPlantTotals(t);
    return t;
}

// A truck layout of the slip list: laid out, the last (or first) row
// current and painted amber.
void truckLayout(Station &s, PastDayHost &host, int columns, const GridLayoutLists &lists, bool last)
{
    // The list is detached while grid_ini() rebuilds it. The position is set afterwards, and
    // GRID1_REC has to be stored before the colours are first painted; an empty copy stores 0.
    eng::LocalTable &copy = host.slipCopy();
    ui::Grid &list = host.slipList();
    list.setRecordSource(nullptr);
    host.grid_ini(list, host.slipFrame(), &copy, columns, lists, 2);
    if (last)
        copy.goBottom();
    else
        copy.goTop();
    s.g().GRID1_REC = double(copy.eof() ? 0 : copy.recno());
    Globals *g = &s.g();
    paintCurrentRow(list, [g] { return g->GRID1_REC.get(); });
    list.refresh();
}
} // namespace

// The columns must already exist, because the colour function is set on each of them. It calls
// currentRecord for every cell painted, so a later change of the record needs only a repaint;
// whatever the function captures must outlive the grid's columns.
void paintCurrentRow(ui::Grid &grid, std::function<double()> currentRecord)
{
    for (int c = 1; c <= grid.columnCount(); ++c)
        grid.column(c).dynamicBackColor = [currentRecord](const eng::Record &r) {
            return r.recno() == int(currentRecord()) ? QColor(240, 208, 48) : QColor(40, 148, 255);
        };
    grid.viewport()->update();
}

PlantTotals fillSlipList(Station &s, PastDayHost &host, int mode, double code)
{
    eng::LocalTable &copy = host.slipCopy();
    // Emptying comes first in every mode, because reading the day file only appends; without it
    // the slips of the previous row would stay in the list and in the totals.
    copy.zap();
    switch (mode) {
    // Mode 0, a row with no mode chosen yet, shows the same as mode 1: an empty predicate, so the
    // slips are not narrowed to one schedule.
    case 0:
    case 1:
        readSlips(s, host, {});
        host.initSlipList();
        break;
    case 2:
        readSlips(s, host, scheduleIs(code));
        copy.goTop();
        host.initSlipList();
        break;
    case 3:
        readSlips(s, host, scheduleIs(code));
        copy.goTop();
        truckLayout(s, host, 6, truckModeLayout(), true);
        break;
    default:
        // Nothing is appended and the list keeps its layout.
        host.slipList().refresh();
        break;
    }
    // The totals cover just the slips left in the copy, so in modes 2 and 3 they are those of one
    // schedule.
    return showTotals(host);
}

PlantTotals fillTruckSlips(Station &s, PastDayHost &host, const QString &cno)
{
    host.slipCopy().zap();
    // Trailing blanks are cut on both sides, so a padded "12  " in the file matches "12".
    const QString truck = eng::trimRight(cno);
    readSlips(s, host, [truck](const eng::Record &r) { return eng::trimRight(r.value(u"CNO").toText()) == truck; });
    truckLayout(s, host, 9, truckDayLayout(), false);
    return showTotals(host);
}

// ---------------------------------------------------------------- mygrid

MyGrid::MyGrid(Station &s, PastDayHost &host, const QString &name, QWidget *parent)
    : ui::Grid(name, parent), m_s(s), m_host(host)
{
    setReadOnly(false);
    afterRowColChange = [this](int) { cellChanged(); };
    // In a grid with the mode combo, a right-click on column 15 lists the row's slips. Anywhere
    // else it asks for a background colour, and a negative answer leaves the colour as it is.
    rightClick = [this](int column) {
        if (m_combo && column == 15) {
            comboRightClick();
            return;
        }
        const int rgb = ui::getColor(-1, this);
        if (rgb < 0)
            return;
        QPalette p = palette();
        p.setColor(QPalette::Base, ui::toQColor(rgb));
        setPalette(p);
    };
}

void MyGrid::init()
{
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setDeleteMark(false);
    setScrollBars(2);
    verticalHeader()->setDefaultSectionSize(21);
    horizontalHeader()->setFixedHeight(21);

    eng::LocalTable &copy = m_host.scheduleCopy();
    copy.goTop();
    // An empty schedule copy gets one row with code 1, so the grid has a row to stand on.
    if (copy.eof()) {
        copy.appendBlank();
        copy.replace(u"CODE", eng::Value(1.0));
    }
    setRecordSource(nullptr);
    // grid_ini() has to come before paintRows() and attachCombo(), which both work on the columns
    // it sets up.
    m_host.grid_ini(*this, m_host.scheduleFrame(), &copy, 15, scheduleGridLayout(m_s.g().company.get()), 2);
    copy.goBottom();
    m_s.g().grid3_rec = double(copy.eof() ? 0 : copy.recno());
    paintRows();
    attachCombo();
    refresh();
}

void MyGrid::paintRows()
{
    Globals *g = &m_s.g();
    eng::LocalTable &copy = m_host.scheduleCopy();
    const int scode = copy.requireField(u"SCODE"), jan = copy.requireField(u"JAN");
    for (int c = 1; c <= columnCount(); ++c) {
        ui::GridColumn &col = column(c);
        col.dynamicBackColor = [g](const eng::Record &r) {
            return r.recno() == int(g->grid3_rec.get()) ? QColor(128, 0, 0) : QColor(128, 128, 128);
        };
        // Two facts choose the text colour: whether the customer code starts with 2, and whether
        // JAN is used up. A row with code "2001" and JAN 0 is green, and yellow while JAN is above
        // 0; other customers get cyan and white.
        col.dynamicForeColor = [scode, jan](const eng::Record &r) {
            const bool publicCustomer = r.value(scode).toText().startsWith(QLatin1Char('2'));
            const bool done = r.value(jan).toNumber() <= 0;
            if (publicCustomer)
                return done ? QColor(0, 255, 0) : QColor(255, 255, 0);
            return done ? QColor(0, 255, 255) : QColor(255, 255, 255);
        };
    }
}

void MyGrid::attachCombo()
{
    if (!m_combo || columnCount() < 15)
        return;
    ui::GridColumn &col = column(15);
    col.name = QStringLiteral("Column15");
    col.comboItems = viewModeItems();
    col.comboChosen = [this](int item) { chooseMode(item); };
}

void MyGrid::cellChanged()
{
    eng::LocalTable &copy = m_host.scheduleCopy();
    if (copy.eof())
        return;
    // The remainder is recomputed whenever the cell changes, so an edit of YE or CH shows at once:
    // 30.5 less 12.25 stores 18.25. It precedes the repaint because the text colour depends on
    // JAN.
    copy.replace(u"JAN", eng::Value(eng::roundHalfAway(copy.value(u"YE").toNumber() - copy.value(u"CH").toNumber(), 2)));
    setFocus();
    m_s.g().grid3_rec = double(copy.recno());
    viewport()->update();
    const double code = copy.value(u"CODE").toNumber();
    m_s.g().ccode = code;
    fillSlipList(m_s, m_host, int(copy.value(u"PRT").toNumber()), code);
}

void MyGrid::chooseMode(int item)
{
    eng::LocalTable &copy = m_host.scheduleCopy();
    if (copy.eof())
        return;
    const double code = copy.value(u"CODE").toNumber();
    m_s.g().ccode = code;
    // An item of 0 or less falls back to the mode already stored in the row.
    const int mode = item > 0 ? item : int(copy.value(u"PRT").toNumber());
    copy.replace(u"PRT", eng::Value(double(mode)));
    viewport()->update();
    fillSlipList(m_s, m_host, mode, code);
}

void MyGrid::comboRightClick()
{
    eng::LocalTable &copy = m_host.scheduleCopy();
    if (copy.eof())
        return;
    const double code = copy.value(u"CODE").toNumber();
    m_s.g().ccode = code;
    // Mode 2 is passed directly and PRT is left alone, so the next cell change returns to the
    // row's stored mode.
    fillSlipList(m_s, m_host, 2, code);
}

// ---------------------------------------------------------------- _grid, _text

namespace {
// The form is looked up by the name of a global reference. An unknown name, a class other than
// mygrid in any letter case, or a form that is not a PastDayHost raises an error before a control
// is made. The form becomes the grid's parent and so owns it.
QWidget *addControl(Station &s, const QString &formRef, const QString &name, const QString &cls, int top, int left,
                    int height, int width, bool combo)
{
    auto *ref = dynamic_cast<Global<Ref> *>(s.g().find(formRef));
    if (!ref)
        throw eng::EngineError(eng::ErrVariableNotFound, QStringLiteral("변수 '%1' 을(를) 찾을 수 없습니다").arg(formRef),
                               QStringLiteral("_grid"));
    ui::Form *form = ref->get().get();
    auto *host = dynamic_cast<PastDayHost *>(form);
    if (cls.compare(QLatin1String("mygrid"), Qt::CaseInsensitive) != 0 || !host)
        throw eng::EngineError(eng::ErrInvalidArgument,
                               QStringLiteral("%1 에 %2 클래스를 추가할 수 없습니다").arg(form->objectName(), cls),
                               QStringLiteral("_grid"));
    auto *grid = new MyGrid(s, *host, name, form);
    // The flag has to be set before init() runs, since attachCombo() reads it there; init() is not
    // called here.
    grid->setModeCombo(combo);
    grid->setGeometry(left, top, width, height);
    // A child added to a form that is already visible stays hidden until it is shown explicitly.
    grid->show();
    return grid;
}
} // namespace

QWidget *_grid(Station &s, const QString &_cform, const QString &_cgridname, const QString &_cclass, int top, int left,
               int height, int width)
{
    return addControl(s, _cform, _cgridname, _cclass, top, left, height, width, true);
}

QWidget *_text(Station &s, const QString &_cform, const QString &_cgridname, const QString &_cclass, int top, int left,
               int height, int width)
{
    return addControl(s, _cform, _cgridname, _cclass, top, left, height, width, false);
}

} // namespace st
