/*
 * Runs one modal order list for two kinds of order, with a constant table supplying the view,
 * number field, dates and search field of each kind. listOrders() re-queries, filters and sorts
 * the shared view and binds the grid to it; the view's current row is then what taking, correcting
 * and deleting act on. highlight() copies that row's record number into NOW_RECNO1, which the row
 * colours and escape() read back. HEAD decides what takeOrder() does with the row, and Destroy()
 * takes the filter and order off the shared view again.
 */
#include "masters/order_dialog.h"

#include "common/lookup.h"
#include "common/server_insert.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/cursor.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/viewcursor.h"
#include "masters/order_numbering.h"
#include "masters/picker_call.h"
#include "masters/handover.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QScopeGuard>
#include <QStyle>

namespace st {

namespace {

// Used twice: for the grid's selection and for the background of the row whose number is in
// NOW_RECNO1, so both look the same.
const QColor kHighlighted = ui::toQColor(ui::rgb(240, 208, 48));
const QColor kOthers = ui::toQColor(ui::rgb(40, 148, 255));

// A cursor past its last row gives an empty string, so callers can read a field without testing
// eof() first.
QString trimmed(const eng::Cursor &c, QStringView field)
{
    return c.eof() ? QString() : c.value(field).toText().trimmed();
}

} // namespace

// Both tables are function statics, so the returned reference stays valid after the call and the
// dialog can keep it in m_kind for its whole life.
const OrderDialogKind &orderDialogKind(OrderKind kind)
{
    static const OrderDialogKind privateKind{
        OrderKind::Private,
        QStringLiteral("민수주문서"),
        QStringLiteral("민수주문서 현황"),
        QStringLiteral("k17a"),
        QStringLiteral("D17_ORDER"),
        {QStringLiteral("DATE"), QStringLiteral("YE_DATE")},
        QStringLiteral("SQL\\민수주문서"),
        QStringLiteral("D16_CNAME"),
        true,
    };
    static const OrderDialogKind publicKind{
        OrderKind::Public,
        QStringLiteral("관수주문서"),
        QStringLiteral("관수주문서 현황"),
        QStringLiteral("k18a"),
        QStringLiteral("D18_ORDER"),
        {QStringLiteral("D18_NAPDAY"), QStringLiteral("D18_CGEDAY"), QStringLiteral("D18_FSTDAY"), QStringLiteral("YE_DATE")},
        QStringLiteral("SQL\\관수주문서"),
        QStringLiteral("D11_CNAME"),
        false,
    };
    return kind == OrderKind::Public ? publicKind : privateKind;
}

// Only the first character after trimming counts: " 2014" gives Public, "1203" gives Private, and
// an empty code gives Private too.
OrderKind orderKindFor(const QString &customerCode)
{
    return customerCode.trimmed().startsWith(QLatin1Char('2')) ? OrderKind::Public : OrderKind::Private;
}

OrderDialog::OrderDialog(Station &s, OrderKind kind, QWidget *parent)
    : ui::Form(orderDialogKind(kind).formName, parent)
    , m_s(s)
    , m_kind(orderDialogKind(kind))
{
    setWindowTitle(QStringLiteral("거래처관리"));
    // No close box and no maximise button: the dialog ends by its buttons
    // and Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setControlKeysReachForm(true); // Esc from the grid is the dialog's
    setFixedSize(820, 470);

    auto *title = new ui::Label(QStringLiteral("Label1"), m_kind.title, this);
    QFont big = title->font();
    big.setPointSize(14);
    big.setBold(true);
    title->setFont(big);
    title->setGeometry(12, 8, 300, 30);

    auto *l1 = new ui::Label(QStringLiteral("Label2"), QStringLiteral("찾는번호?"), this);
    l1->setGeometry(330, 12, 64, 24);
    m_text1 = new ui::TextBox(QStringLiteral("Text1"), this);
    m_text1->setGeometry(396, 12, 70, 24);
    m_text1->setMask(QStringLiteral("999999"));
    m_text1->setToolTip(QStringLiteral("찾는번호의 일부 또는 전부를 입력 하십시오!!!"));
    m_text1->valid = [this] {
        Text1_Valid();
        return true;
    };
    auto *l2 = new ui::Label(QStringLiteral("Label3"), QStringLiteral("찾는현장?"), this);
    l2->setGeometry(480, 12, 64, 24);
    m_text2 = new ui::TextBox(QStringLiteral("Text2"), this);
    m_text2->setGeometry(546, 12, 160, 24);
    m_text2->setToolTip(QStringLiteral("찾는거래처명의 일부 또는 전부를 입력 하십시오!!!"));
    m_text2->keyPress = [this](const ui::EngineKey &k) {
        // Only Enter starts the site search; for other keys the handler reports that it did
        // nothing.
        if (!k.is(ui::Key::Enter))
            return false;
        Text2_Enter();
        return true;
    };
    auto *exit = new ui::CommandButton(QStringLiteral("Command1"), QString(), this);
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    exit->setText(QStringLiteral("선 택"));
    exit->setToolTip(QStringLiteral("거래처 관리 나가기"));
    exit->setGeometry(722, 10, 86, 28);

    m_grid = new ui::Grid(QStringLiteral("Grid1"), this);
    m_grid->setGeometry(12, 46, 796, 330);
    m_grid->setSelectionColors(kHighlighted);
    // The column does not matter here: a move within the grid stores the row reached in NOW_RECNO1
    // and repaints the colours.
    m_grid->afterRowColChange = [this](int) { highlight(); };
    m_grid->dblClick = [this](int col) { grid1DblClick(col); };
    m_grid->keyPress = [this](const ui::EngineKey &k, int col) { return grid1Key(k, col); };

    auto *note = new ui::Label(
        QStringLiteral("Label4"),
        QStringLiteral("※ 주문서에 등록되어 있으나, 표시되지 않는 경우에는     \"단가 사용기한\" 일자를 확인 하시기 바랍니다."), this);
    note->setGeometry(12, 384, 796, 24);
    auto *del = new ui::CommandButton(QStringLiteral("Command2"), QStringLiteral("데이타 삭제"), this);
    del->setGeometry(560, 420, 120, 34);
    auto *add = new ui::CommandButton(QStringLiteral("Command3"), QStringLiteral("신규 데이타 입력"), this);
    add->setGeometry(688, 420, 120, 34);
}

// Looks the work area up at each call instead of keeping a pointer. The cast guards the view-only
// calls made on the result: an area of that name holding another cursor type ends in an exception,
// not in a null reference.
eng::ViewCursor &OrderDialog::orders() const
{
    eng::Cursor &c = m_s.areas().area(m_kind.alias);
    auto *v = dynamic_cast<eng::ViewCursor *>(&c);
    if (!v)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("%1 은(는) 주문서 뷰가 아닙니다").arg(m_kind.alias),
                               m_kind.alias);
    return *v;
}

void OrderDialog::Init()
{
    // NOW_RECNO1 is the dialog's own: declared here, it exists in both stations.
    m_s.g().now_recno1 = 0.0;
    // Must come before the search below, because it re-queries the view and puts it on its first
    // row.
    listOrders();
    // The first listed order of the customer the panel looked up last;
    // none: no order is current until the dispatcher picks one.
    eng::ViewCursor &v = orders();
    const QString look = m_s.g().look_code.get().trimmed();
    const int code = v.requireField(u"D11_CODE");
    // A partial match is enough: LOOK_CODE "12" finds "3120". An empty LOOK_CODE is contained in
    // any text, so the first row tested matches.
    v.locate([&](const eng::Record &r) { return r.value(code).toText().contains(look); });
    highlight();
}

void OrderDialog::listOrders()
{
    eng::ViewCursor &v = orders();
    eng::Cursor &ger = m_s.areas().area(QStringLiteral("im_ger"));
    // The list follows the row im_ger stands on, not LOOK_CODE. With im_ger past its end the
    // customer is empty, and the filter then passes only orders with a blank code.
    m_customer = trimmed(ger, u"D11_CODE");
    ui::messagebox(m_customer);
    // The grid is detached while the rows under it are replaced, filtered and sorted; it is bound
    // again further down, when the view is ready.
    m_grid->setRecordSource(nullptr);
    v.requery();
    // Only this customer's orders, by site name and mix name. The code is
    // compared in code, never spliced into a condition.
    const int code = v.requireField(u"D11_CODE");
    const int site = v.requireField(u"D16_CNAME");
    const int mix = v.requireField(u"D14_NAME");
    // The filter stays in the shared view after this method returns, so it captures its own copy
    // of the code and does not reach back into the dialog.
    const QString customer = m_customer;
    v.setFilter([code, customer](const eng::Record &r) { return r.value(code).toText().trimmed() == customer; },
                QStringLiteral("D11_CODE = <customer>"));
    // One joined text serves as the sort key, so the mix name only decides between rows with the
    // same site text: "North" with "A" comes before "North" with "B".
    v.setOrder([site, mix](const eng::Record &r) { return eng::Value(r.value(site).toText() + r.value(mix).toText()); },
               QStringLiteral("D16_CNAME + D14_NAME"));
    v.goTop();

    // Reads NOW_RECNO1 when a row is coloured, not when the column is built. A changed number and
    // a refresh are therefore enough to move the highlight.
    auto colour = [this](const eng::Record &r) {
        return r.recno() == int(m_s.g().now_recno1.get()) ? kHighlighted : kOthers;
    };
    auto col = [&](int n, const char16_t *header, const QString &field, int width, bool readOnly) {
        return ui::GridColumn{.name = QStringLiteral("Column%1").arg(n), .header = QString::fromUtf16(header),
                              .field = field, .width = width, .readOnly = readOnly, .dynamicBackColor = colour,
                              .headerAlignment = Qt::AlignCenter};
    };
    QList<ui::GridColumn> cols{
        col(1, u"코 드", QStringLiteral("D11_CODE"), 60, true),
        col(2, u"거 래 처 명", QStringLiteral("D11_CNAME"), 150, false),
        col(3, u"코드", QStringLiteral("D16_CODE"), 44, false),
        col(4, u"현 장 명", QStringLiteral("D16_CNAME"), 160, false),
        col(5, u"코드", QStringLiteral("D14_CODE"), 44, false),
        col(6, u"규 격 명", QStringLiteral("D14_NAME"), 140, false),
        col(7, u"담당자", QStringLiteral("D15_NAME"), 70, false),
    };
    cols[0].enterable = false; // the customer code is shown, never typed
    // The number's field name depends on the kind, so its index is resolved once here and captured
    // by the column's source below.
    const int number = v.requireField(m_kind.numberField);
    cols << ui::GridColumn{.name = QStringLiteral("Column8"), .header = QStringLiteral("주문번호"),
                           .source = [number](const eng::Record &r) { return eng::Value(r.value(number).toText().trimmed()); },
                           .width = 96, .dynamicBackColor = colour, .headerAlignment = Qt::AlignCenter};
    m_grid->setRecordSource(&v);
    m_grid->setColumns(cols);
    highlight();
    m_grid->setFocus();
}

// The number is stored before the refresh because the colour callback reads it during repainting;
// the other way round the old row would stay marked.
void OrderDialog::highlight()
{
    eng::ViewCursor &v = orders();
    m_s.g().now_recno1 = double(v.recno());
    m_grid->refresh();
}

void OrderDialog::Destroy()
{
    // The shared view gets back its whole list.
    if (eng::Cursor *c = m_s.areas().find(m_kind.alias)) {
        // The grid lets go of the view first, so it does not show the other customers' rows when
        // the filter goes. The lookup by find() lets closing go on when the work area no longer
        // exists.
        m_grid->setRecordSource(nullptr);
        c->clearFilter();
        c->clearOrder();
    }
    // The form in FORM_chk, if there is one, is enabled again however the dialog was ended.
    if (m_s.g().form_chk.get().isSet())
        m_s.g().form_chk.get()->setEnabled(true);
}

// Dispatches by control name; a name other than these three is ignored.
void OrderDialog::_exe(const QString &buttonName)
{
    if (buttonName == QLatin1String("Command1"))
        takeOrder();
    else if (buttonName == QLatin1String("Command2"))
        deleteOrder();
    else if (buttonName == QLatin1String("Command3"))
        newOrder();
}

// HEAD selects the outcome. 10 clears HEAD and closes without reading the order, 5 writes the
// order into the panel's boxes, and other values just close. An unset HEAD counts as 0. With 10
// the view is not even looked up, so that path works without an order view.
void OrderDialog::takeOrder()
{
    Globals &g = m_s.g();
    const double head = g.head.isSet() ? g.head.get() : 0.0;
    if (head == 10) {
        g.head = 0.0;
        release();
        return;
    }
    eng::ViewCursor &v = orders();
    // With no current order there is nothing to hand over: the dialog says so and closes, leaving
    // HEAD as it was.
    if (v.eof()) {
        ui::messagebox(kNoOrder);
        release();
        return;
    }
    if (head == 5) {
        const QList<std::pair<const char16_t *, const char16_t *>> hand = {
            {u"TEXT18", u"D11_CODE"}, {u"TEXT19", u"D11_CNAME"}, {u"TEXT20", u"D16_CODE"}, {u"TEXT21", u"D16_CNAME"},
            {u"TEXT24", u"D14_CODE"}, {u"TEXT25", u"D14_NAME"},
        };
        // The values are gathered from the current row first and written in one call. The order
        // number is added separately because its field differs between the two kinds.
        PickWrites writes;
        for (const auto &[box, field] : hand)
            writes << PickWrite{QString::fromUtf16(box), eng::Value(trimmed(v, QStringView(field)))};
        writes << PickWrite{QStringLiteral("TEXT39"), eng::Value(trimmed(v, m_kind.numberField))};
        const QStringList missed = writePick(m_s, PickTarget::PanelBoxes, writes);
        g.head = 0.0;
        // Only private orders do this, and only when chul_yejung is open.
        if (m_kind.takingMovesSchedules)
            if (eng::Cursor *y = m_s.areas().find(QStringLiteral("chul_yejung")))
                y->goBottom();
        release();
        // Thrown last on purpose: HEAD is already cleared and the dialog released, so a box that
        // could not be written does not keep the dialog open.
        if (!missed.isEmpty())
            throw missedTargets(missed);
        return;
    }
    release();
}

// Closes only if an undeleted row carries exactly the LOOK_CODE customer, unlike the partial match
// in Init(). Either way isEditing is switched off.
void OrderDialog::escape()
{
    Globals &g = m_s.g();
    eng::ViewCursor &v = orders();
    const QString look = g.look_code.get().trimmed();
    const int code = v.requireField(u"D11_CODE");
    bool listed = false;
    // Rows are counted from 0 here, while go() below takes record numbers from 1. The loop ends at
    // the first match.
    for (int r = 0; r < v.recordCount() && !listed; ++r)
        listed = !v.rowDeleted(r) && v.valueAt(r, code).toText().trimmed() == look;
    g.isediting = false;
    if (listed) {
        release();
        return;
    }
    // Stays open on the row it stood on.
    const int at = int(g.now_recno1.get());
    // The remembered number may lie outside the view: with 5 records, 0 becomes 1 and 9 becomes 5.
    // The count is tested first because std::clamp needs its lower bound not to exceed the upper
    // one, which fails for an empty view.
    if (v.recordCount() > 0)
        v.go(std::clamp(at, 1, v.recordCount()));
    highlight();
}

bool OrderDialog::grid1Key(const ui::EngineKey &k, int col)
{
    // Enter on the customer or site name takes the order while the panel
    // opened the dialog to pick.
    if (k.is(ui::Key::Enter) && (col == 2 || col == 4) && !m_s.g().isediting.get()) {
        takeOrder();
        return true;
    }
    return false;
}

// The column picks the master list to choose from: customer for 2, site for 3 and 4, mix for 5 and
// 6. Columns 1, 7 and 8 do nothing. Source and target field names are the same in each pair of
// lists.
void OrderDialog::grid1DblClick(int col)
{
    if (col == 2)
        correct(QStringLiteral("ger"), QStringLiteral("im_ger"), {QStringLiteral("D11_CODE"), QStringLiteral("D11_CNAME")},
                {QStringLiteral("D11_CODE"), QStringLiteral("D11_CNAME")});
    else if (col == 3 || col == 4)
        correct(QStringLiteral("hyun"), QStringLiteral("im_hyun"), {QStringLiteral("D16_CODE"), QStringLiteral("D16_CNAME")},
                {QStringLiteral("D16_CODE"), QStringLiteral("D16_CNAME")});
    else if (col == 5 || col == 6)
        correct(QStringLiteral("bhap"), QStringLiteral("im_baehap"), {QStringLiteral("D14_CODE"), QStringLiteral("D14_NAME")},
                {QStringLiteral("D14_CODE"), QStringLiteral("D14_NAME")});
}

void OrderDialog::correct(const QString &picker, const QString &fromAlias, const QStringList &from, const QStringList &to)
{
    Globals &g = m_s.g();
    eng::ViewCursor &v = orders();
    if (v.eof())
        return;
    // Kept because the view may stand on another row once the picker has closed.
    const int row = v.currentRow();
    // The double click opened the cell's editor on the old value: it is
    // closed (nothing typed in it yet) before the picked values come.
    if (QWidget *f = QApplication::focusWidget(); f && f != m_grid && m_grid->isAncestorOf(f))
        m_grid->setFocus();
    // Only the customer picker gets a starting value: the order's present customer name, set
    // before it opens.
    if (picker == QLatin1String("ger"))
        g.look_code = trimmed(v, u"D11_CNAME");
    // HEAD 1: the picker writes nothing anywhere, this dialog reads the
    // picked row itself; the panel's hand-over (HEAD 5) stays for taking
    // the order afterwards.
    g.head = 1.0;
    // The guard puts HEAD back to 5 on every way out, including the return when nothing was picked
    // and an exception from the picker or the replacements.
    const auto restore = qScopeGuard([&g] { g.head = 5.0; });
    callPicker(m_s, picker);
    const eng::Cursor &picked = m_s.areas().area(fromAlias);
    if (picked.eof())
        return; // nothing picked: the order keeps what it had
    // currentRow() counts from 0 and go() from 1, so row 4 is reached with go(5). Without this the
    // picked values could land in another order.
    if (v.currentRow() != row)
        v.go(row + 1);
    // The two lists are paired by position, so to needs at least as many names as from.
    for (int i = 0; i < from.size(); ++i)
        v.replace(to[i], picked.value(from[i]));
    // Sent once, after code and name have both been replaced, so the pair goes together.
    v.send();
    m_grid->refresh();
}

// Matches the beginning of the customer code: "12" finds "1203" but not "3120". Empty input
// matches the first row tested. The move is made by code, so the highlight is set here explicitly.
void OrderDialog::Text1_Valid()
{
    eng::ViewCursor &v = orders();
    const QString typed = m_text1->value().trimmed();
    const int code = v.requireField(u"D11_CODE");
    v.locate([&](const eng::Record &r) { return r.value(code).toText().startsWith(typed); });
    highlight();
    m_grid->setFocus();
}

void OrderDialog::Text2_Enter()
{
    eng::ViewCursor &v = orders();
    const QString typed = m_text2->value().trimmed();
    // The searched field comes from the kind's table: the site name for private orders, the
    // customer name for public ones.
    const int name = v.requireField(m_kind.nameSearch);
    v.locate([&](const eng::Record &r) { return nameContains(r.value(name).toText(), typed); });
    highlight();
    m_grid->setFocus();
}

void OrderDialog::deleteOrder()
{
    eng::ViewCursor &v = orders();
    // Tested before the question, so an empty list never asks for confirmation.
    if (v.eof())
        return;
    if (ui::messagebox(QStringLiteral("자료를 지움니까?"), ui::MB::YesNo | ui::MB::Stop, QStringLiteral("삭제")) != ui::ID::Yes)
        return;
    // The view steps off the deleted row before the deletion is sent, and highlight() comes last
    // so that NOW_RECNO1 holds the row finally reached.
    v.deleteRecord();
    v.skip(-1);
    v.send();
    highlight();
}

void OrderDialog::newOrder()
{
    eng::ViewCursor &v = orders();
    // The last listed order supplies the customer code on which the new number and the insert are
    // based.
    v.goBottom();
    const QString lastCustomer = trimmed(v, u"D11_CODE");
    // A public order is kind 2 whatever its customer. A private one takes the code's first digit:
    // "3105" gives 3. With an empty list the code is empty, and orderPrefix() falls back to the
    // "1" of its default code.
    const int kind = m_kind.kind == OrderKind::Public ? 2 : int(eng::VAL(lastCustomer.left(1)));
    const QDate today = eng::Clock::instance().today();

    // The new order in a row of the view's own structure.
    eng::MemCursor row(QStringLiteral("TMP_") + m_kind.formName, v.fields());
    row.appendBlank();
    for (const QString &f : m_kind.newDates)
        row.replace(f, eng::Value(today));
    row.replace(u"법인코드", eng::Value(QStringLiteral("001")));
    row.replace(u"공장코드", eng::Value(QStringLiteral("001")));
    // Fills in the order number and inserts the row in one transaction. A used-up day comes back
    // as a refusal, while other failures are thrown past this method.
    const NewOrder n = insertNewOrder(v.connection(), insertProgram(m_kind.insertProgram), row, m_kind.numberField, kind,
                                      today, lastCustomer, m_s.g().yydate.get());
    if (!n) {
        ui::messagebox(n.refusal, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("확인"));
        return;
    }
    // The new row was written past the view, so it can appear only after a re-query, and only if
    // it belongs to the customer im_ger stands on.
    listOrders();
}

// Blocks until the dialog is closed. The kind is the caller's choice; orderKindFor() derives it
// from a customer code.
void openOrderDialog(Station &s, OrderKind kind)
{
    ui::FormRef<OrderDialog> ref;
    ui::runModal(ref, new OrderDialog(s, kind));
}

} // namespace st
