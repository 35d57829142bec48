/*
 * Lists the water-truck runs in a grid, where time and truck number can be corrected, the order
 * changed and a run deleted. The constructor only builds the controls; Init re-reads the view,
 * orders it and connects it to the grid, and Destroy disconnects it. The pointer of the chul_wator
 * view is the current run, and WA_RECNO repeats its record number for the row colour. Whatever
 * moves the pointer must therefore set WA_RECNO too, which showCurrent does for the form's own
 * moves and the grid's handler for the operator's. Corrections and deletions go out when the view
 * is re-queried.
 */
#include "status/wator_form.h"

#include "common/main_form.h"
#include "common/standby_update.h"
#include "data/station.h"
#include "engine/dates.h"
#include "engine/viewcursor.h"
#include "masters/car_picker.h"
#include "status/water_runs.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QStyle>

namespace st {

namespace {
const QColor kCurrent(0, 255, 255), kPlain(255, 255, 255);

struct RunColumn {
    const char16_t *header;
    const char16_t *field;
    int width;
};
// The order of this table fixes the column numbers: 2 is the time and 3 the truck number, which
// columns() and the afterEdit handler rely on. headerClick also finds its sort field here.
const RunColumn kColumns[] = {{u"코드", u"cono", 50},     {u"시간", u"wtime", 60},   {u"차번", u"cno", 60},
                              {u"기사명", u"name", 100}, {u"거래처명", u"saho", 220}, {u"현장명", u"hyun", 220}};

// An empty result accepts the text. A blank entry passes, and the length is not tested here; the
// column's input mask has four places.
QString digitsRefusal(const QString &typed)
{
    for (const QChar ch : typed.trimmed())
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return QStringLiteral("차번은 숫자 네 자리까지입니다: %1").arg(typed.trimmed());
    return {};
}
} // namespace

WatorForm::WatorForm(Station &s, QWidget *parent)
    : ui::Form(QStringLiteral("wator"), parent)
    , m_s(s)
{
    setWindowTitle(QStringLiteral("물차 현황"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(760, 520);

    auto *title = new ui::Label(QStringLiteral("Label1"), QStringLiteral("물차 현황"), this);
    title->setGeometry(12, 10, 160, 30);
    QFont big = title->font();
    big.setPointSize(13);
    big.setBold(true);
    title->setFont(big);
    auto *note1 = new ui::Label(QStringLiteral("Label2"), QStringLiteral("※ 물차시간 및 차번은"), this);
    note1->setGeometry(190, 8, 200, 18);
    auto *note2 = new ui::Label(QStringLiteral("Label3"), QStringLiteral("   수정 가능합니다."), this);
    note2->setGeometry(190, 26, 200, 18);

    auto *remove = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("삭제"), this);
    remove->setGeometry(560, 8, 90, 36);
    auto *quit = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    quit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    quit->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    quit->setGeometry(660, 8, 88, 36);

    m_grid = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid->setGeometry(12, 52, 736, 456);
    m_grid->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    m_grid->setRecordMark(true);
    m_grid->headerClick = [this](int column) { headerClick(column); };
    // Truck numbers are stored as the truck list holds them (right-aligned).
    m_grid->afterEdit = [this](int column) {
        if (column == 3)
            runs().replace(u"cno", eng::Value(truckNumber(runs().value(u"cno").toText())));
    };
    m_grid->afterRowColChange = [this](int) {
        const eng::Cursor &w = runs();
        // 0 stands for no current run.
        m_s.g().WA_RECNO = double(w.eof() ? 0 : w.recno());
        m_grid->setFocus();
        m_grid->viewport()->update();
    };
}

// The alias could be held by another kind of cursor; the cast then gives null, and an error is
// raised instead of a null reference being returned.
eng::ViewCursor &WatorForm::runs() const
{
    auto *v = dynamic_cast<eng::ViewCursor *>(&m_s.areas().area(QStringLiteral("chul_wator")));
    if (!v)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("chul_wator 는 물차 뷰가 아닙니다."), QStringLiteral("wator"));
    return *v;
}

void WatorForm::Init()
{
    eng::ViewCursor &w = runs();
    w.requery();
    const int cno = w.requireField(u"cno"), wtime = w.requireField(u"wtime");
    // Truck and time are joined into one key, so "0012" at "0930" sorts as "00120930": by truck
    // first, then by time within the truck. The field numbers are looked up once beforehand, not
    // for every record.
    w.setOrder([cno, wtime](const eng::Record &r) { return eng::Value(r.value(cno).toText() + r.value(wtime).toText()); },
               QStringLiteral("cno+wtime"));
    w.goTop();
    m_grid->setColumns(columns());
    m_grid->setRecordSource(&w);
    showCurrent();
}

// The view belongs to the station's work areas and not to this form, so the grid lets go of it
// here. The main form is enabled again only if one is registered in mirox and still exists.
void WatorForm::Destroy()
{
    m_grid->setRecordSource(nullptr);
    Globals &g = m_s.g();
    if (g.mirox.isSet() && g.mirox.get())
        mainFormOf(g.mirox.get().data()).setEnabled(true);
}

QList<ui::GridColumn> WatorForm::columns() const
{
    const Globals *g = &m_s.g();
    // WA_RECNO is read each time a colour is asked for, so the highlight follows the pointer
    // without the columns being rebuilt.
    auto back = [g](const eng::Record &r) { return r.recno() == int(g->WA_RECNO.get()) ? kCurrent : kPlain; };
    QList<ui::GridColumn> cols;
    int n = 1;
    for (const RunColumn &c : kColumns) {
        cols << ui::GridColumn{.name = QStringLiteral("Column%1").arg(n),
                               .header = QString::fromUtf16(c.header),
                               .field = QString::fromUtf16(c.field),
                               .width = c.width,
                               .readOnly = n != 2 && n != 3,
                               .dynamicBackColor = back,
                               .inputMask = n == 2 || n == 3 ? QStringLiteral("9999") : QString()};
        ++n;
    }
    // cols counts from 0, so these are Column2 and Column3, the two editable ones.
    cols[1].valid = runTimeRefusal;
    cols[2].valid = digitsRefusal;
    return cols;
}

// Last step of Init, headerClick and 삭제, each of which may have moved the pointer. If no column is
// active yet, the time column is chosen, the first that can be edited.
void WatorForm::showCurrent()
{
    const eng::Cursor &w = runs();
    m_s.g().WA_RECNO = double(w.eof() ? 0 : w.recno());
    m_grid->refresh();
    m_grid->setFocus();
    if (m_grid->activeColumn() == 0)
        m_grid->setActiveColumn(2);
}

void WatorForm::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command2")) {
        삭제();
    } else if (buttonName == QLatin1String("Command1")) {
        // A value still being typed must reach the record before the re-query sends the
        // corrections, and the truck list is rebuilt only after that. The form is released last.
        m_grid->commitEdit();
        runs().requery();
        mainFormOf(m_s.g().mirox.get().data()).rebuildTruckList();
        release();
    }
}

void WatorForm::headerClick(int column)
{
    if (column < 1 || column > int(std::size(kColumns)))
        return;
    eng::Cursor &w = runs();
    // The run number is remembered because sorting is followed by a jump to the top; the same run
    // is then looked up again under the new order. 0 means there was no run to return to.
    const double cono = w.eof() ? 0.0 : w.value(u"cono").toNumber();
    const int field = w.requireField(QString::fromUtf16(kColumns[column - 1].field));
    w.setOrder([field](const eng::Record &r) { return r.value(field); }, QString::fromUtf16(kColumns[column - 1].field));
    w.goTop();
    if (cono != 0) {
        const int conoField = w.requireField(u"cono");
        w.locate([&](const eng::Record &r) { return r.value(conoField).toNumber() == cono; });
    }
    showCurrent();
}

void WatorForm::삭제()
{
    eng::ViewCursor &w = runs();
    const bool onRun = !w.eof();
    // Truck and driver are read before the question, which names them. The truck number is needed
    // again after the deletion, when the pointer no longer stands on this run.
    const QString cno = onRun ? w.value(u"cno").toText() : QString();
    const QString name = onRun ? w.value(u"name").toText() : QString();
    if (ui::messagebox(QStringLiteral("%1 호 (%2)\r\r물차정보를 지우시겠습니까?").arg(cno, name), ui::MB::YesNo | ui::MB::Stop,
                       QStringLiteral("삭제"))
        != ui::ID::Yes)
        return;
    if (onRun) {
        // The day is taken before the record is deleted, since StandbyUpdate needs it afterwards.
        const QDate wdate = w.value(u"wdate").toDate();
        w.deleteRecord();
        // The re-read sends the deletion; a refusal ends here through Err_chk.
        w.requery();
        StandbyUpdate(eng::dateText(wdate), cno);
    }
    showCurrent();
}

} // namespace st
