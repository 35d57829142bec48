/*
 * Runs the site list, optionally limited to one customer, with lookups for the customer and staff
 * cells, entry of new sites and the hand-over of the chosen one. The hidden box txt거래처코드 holds the
 * limit; gridSetUp turns it into a filter on the view, 신규입력 stamps it on new sites and Destroy
 * takes the filter off. Customer names are not fields of the site view but come from a map filled
 * from im_ger, which must be read again when customers may have changed. The lookups move cursors,
 * so customerCell returns to its row before writing.
 */
#include "masters/hyun_picker.h"

#include "common/lookup.h"
#include "common/name_search.h"
#include "data/station.h"
#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/numbers.h"
#include "engine/viewcursor.h"
#include "masters/master_codes.h"
#include "ui/browse.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

namespace st {

namespace {

const QString kInUse = QStringLiteral("이미 등록된 코드입니다");
const QString kAddRefused = QStringLiteral("추가할 현장 입력해주세요!!!");

// The columns by position.
constexpr int kCustomerCode = 3, kCustomerName = 4, kStaffCode = 5, kStaffName = 6;

// Gives an empty text past the end, so callers can test for emptiness without asking for eof
// first.
QString trimmedField(const eng::Cursor &c, const char16_t *f)
{
    return c.eof() ? QString() : c.value(QStringView(f)).toText().trimmed();
}

void sendNow(eng::Cursor &c)
{
    // A refused send reaches Err_chk (the row is re-read from the server).
    if (auto *v = dynamic_cast<eng::ViewCursor *>(&c))
        v->send();
}

} // namespace

// Decides whether a customer cell holds a code or part of a name. "100012" has 6 characters and a
// value above 0, so it is a code; "1234" is too short and is searched as a name, as is a text of 5
// letters, whose value is 0.
CustomerCellInput customerCellInput(const QString &typed)
{
    const QString t = typed.trimmed();
    if (eng::VAL(t) > 0 && (t.size() == 5 || t.size() == 6))
        return {t, {}};
    return {{}, t};
}

HyunPicker::HyunPicker(Station &s, const QString &argument, QWidget *parent)
    : PickerFrame(s,
                  {.form = QStringLiteral("hyun"),
                   .caption = QStringLiteral("현장명관리"),
                   .keyName = QStringLiteral("HYUN"),
                   .subject = QStringLiteral("현장"),
                   .alias = QStringLiteral("im_hyun"),
                   .codeField = QStringLiteral("D16_CODE"),
                   .marker = QStringLiteral("HYUN.$$$"),
                   .remembered = &Globals::hyu_recno},
                  parent)
{
    setPickerSize(1000, 580);
    const int y = bandTop();
    addLabel(QStringLiteral("Label2"), QStringLiteral("찾는번호?"), 12, y, 70);
    Text1 = addBox(QStringLiteral("Text1"), 84, y, 80, QStringLiteral("999999"));
    addLabel(QStringLiteral("Label3"), QStringLiteral("찾는업체?"), 180, y, 70);
    현장명1 = new NameSearchBox(NameSearchBox::Kind::Site, s.areas(), this, QStringLiteral("현장명1"));
    현장명1->setGeometry(252, y, 200, 26);
    addLabel(QStringLiteral("Label4"), QStringLiteral("현장코드"), 12, y + 34, 70);
    Text3 = addBox(QStringLiteral("Text3"), 84, y + 34, 80, QStringLiteral("9999"));
    Text4 = addBox(QStringLiteral("Text4"), 170, y + 34, 250);
    Text4->setMaxLength(30);
    addLabel(QStringLiteral("Label5"), QStringLiteral("으로 바꾸기"), 426, y + 34, 80);
    txt거래처코드 = addBox(QStringLiteral("txt거래처코드"), 0, 0, 60);
    txt거래처코드->hide();
    // Set before Init runs, because gridSetUp takes its filter from this box.
    txt거래처코드->setValue(argument.trimmed());
    addLabel(QStringLiteral("Label6"), QStringLiteral("※ 거래처코드에서 거래처명을 검색할 수 있읍니다."), 12, y + 66, 400);
    addLabel(QStringLiteral("Label7"), QStringLiteral("   - 거래처명 항목은 입력할 수 없습니다."), 12, y + 86, 400);

    onLeave(Text1, [this] { findCode(); });
    현장명1->rowMarked = [this](int recno) { setRememberedRow(recno); };
    Text3->valid = [this] {
        newCodeRule();
        return true;
    };
    Grid1->headerClick = [this](int n) {
        if (n != kCustomerCode && n != kStaffCode)
            sortByColumn(n);
    };
    Grid1->keyPress = [this](const ui::EngineKey &k, int column) {
        const bool key = k.is(ui::Key::Enter) || k.is(ui::Key::F2) || k.is(ui::Key::F5);
        // Returning false leaves the key to the grid; true means it was dealt with here.
        if (!key || column < 1)
            return false;
        if (column == kCustomerCode) {
            customerCell(k.code);
            return true;
        }
        if (column == kStaffCode) {
            staffCell(k.code);
            return true;
        }
        static const QStringList cells{QStringLiteral("Column1"), QStringLiteral("Column2"), QStringLiteral("Column3"),
                                       QStringLiteral("Column4")};
        // F5 is for the two lookup columns handled above. The cells are told by name because the
        // numbers given to the columns in gridSetUp do not follow their places.
        if (k.is(ui::Key::F5) || !cells.contains(Grid1->column(column).name))
            return false;
        return gkey_chk(k.code, k.shift, spec().keyName, column);
    };
    Grid1->dblClick = [this](int column) {
        if (pickMode())
            return;
        // F2 opens the lookup without using what the cell holds, where Enter would search for it.
        if (column == kCustomerCode)
            customerCell(ui::Key::F2);
        else if (column == kStaffCode)
            staffCell(ui::Key::F2);
    };
    // A cell left with a value counts as Enter.
    Grid1->afterEdit = [this](int column) {
        // A cell left empty starts no lookup, so a code can be cleared.
        if (column == kCustomerCode && !trimmedField(view(), u"D11_CODE").isEmpty())
            customerCell(ui::Key::Enter);
        else if (column == kStaffCode && !trimmedField(view(), u"D15_CODE").isEmpty())
            staffCell(ui::Key::Enter);
    };
    setAlwaysReadOnly({kCustomerName, kStaffName});
    enableDeletedRowsSwitch();
}

QString HyunPicker::limit() const
{
    return txt거래처코드->value().trimmed();
}

void HyunPicker::Init()
{
    eng::Cursor &hyun = view();
    station().areas().select(spec().alias);
    setRememberedRow(hyun.recno());
    // Kept before gridSetUp re-reads the view, which then returns to this site by its code.
    F_CODE = trimmedField(hyun, u"D16_CODE");
    writeMarker();
    gridSetUp();
    현장명1->setFocus();
}

// Reads the customers by row index, so the cursor of im_ger stays where it is. Deleted customers
// are left out, and the keys are trimmed because the lookups trim their codes too.
void HyunPicker::readCustomerNames()
{
    m_customerNames.clear();
    const eng::Cursor &ger = station().areas().area(QStringLiteral("im_ger"));
    const int code = ger.requireField(u"D11_CODE"), name = ger.requireField(u"D11_CNAME");
    for (int r = 0; r < ger.recordCount(); ++r)
        if (!ger.rowDeleted(r))
            m_customerNames.insert(ger.rowValues(r).at(code).toText().trimmed(), ger.rowValues(r).at(name).toText());
}

void HyunPicker::gridSetUp()
{
    // The customers are re-read before the names are collected, or the name column would show the
    // earlier ones.
    station().areas().area(QStringLiteral("im_ger")).requery();
    readCustomerNames();
    eng::Cursor &hyun = view();
    hyun.requery();
    // The limit is the customer code itself, compared in code: never a
    // condition text made from a box.
    const QString customer = limit();
    g().sFor_GerCode = customer;
    const int d11 = hyun.requireField(u"D11_CODE");
    // The filter holds its own copy of the code, so a later change of the box does not alter it.
    // Without a limit the filter is cleared, since the view may still carry one.
    if (!customer.isEmpty())
        hyun.setFilter([d11, customer](const eng::Record &r) { return r.value(d11).toText().trimmed() == customer; },
                       QStringLiteral("D11_CODE = sFor_GerCode"));
    else
        hyun.clearFilter();
    const int code = hyun.requireField(u"D16_CODE");
    hyun.setOrder([code](const eng::Record &r) { return r.value(code); }, QStringLiteral("D16_CODE"));
    hyun.goTop();
    // Located after the filter and order are in place, so that the row remembered next is one of
    // the re-read list.
    locateCode(F_CODE);
    rememberCurrentRow();
    auto col = [](int n, const char *field, const QString &header, int width) {
        return pickerColumn(n, QString::fromLatin1(field), header, width);
    };
    ui::GridColumn customerName{.name = QStringLiteral("Column5"), .header = QStringLiteral("거래처명"), .width = 120};
    // The name is looked up for each row by its customer code; a code without an entry in the map
    // shows an empty name.
    customerName.source = [this, d11](const eng::Record &r) {
        return eng::Value(m_customerNames.value(r.value(d11).toText().trimmed()));
    };
    setPickerColumns({
        col(1, "D16_CODE", QStringLiteral("코드"), 60),
        col(2, "D16_CNAME", QStringLiteral("현  장   명"), 270),
        col(7, "D11_CODE", QStringLiteral("코드"), 60),
        customerName,
        col(8, "D15_CODE", QStringLiteral("코드"), 35),
        col(6, "D16_15NAME", QStringLiteral("담당자"), 75),
        col(3, "D16_TELE", QStringLiteral("전화번호"), 170),
        col(4, "D16_REMK", QStringLiteral("비    고"), 270),
    });
    setRowBack([this](int recno) { return recno == rememberedRow() ? pick::kRemembered : pick::kWhite; });
    showModeLook(8);
    if (pickMode())
        Grid1->setFocus();
}

void HyunPicker::findCode()
{
    seekCodeBeginning(Text1->value());
}

QStringList HyunPicker::allCodes()
{
    return codesOf(view(), spec().codeField);
}

// Works in two ways. A typed code is only checked: input_chk becomes 0 when a site has it, else 1.
// An empty box is filled with the next free code, and input_chk is left as it was, which is why
// addRow does not rely on it alone.
void HyunPicker::newCodeRule()
{
    view().requery();
    refresh();
    const QString typed = Text3->value().trimmed();
    if (!typed.isEmpty()) {
        const bool inUse = allCodes().contains(typed);
        g().input_chk = inUse ? 0.0 : 1.0;
        if (inUse)
            ui::messagebox(kInUse);
        return;
    }
    // The proposal follows the highest site of every customer.
    const CodeProposal p = nextSiteCode(allCodes());
    // After a refusal the box stays empty.
    if (!p.ok()) {
        ui::messagebox(p.refusal);
        return;
    }
    Text3->setValue(p.code);
}

void HyunPicker::addRow()
{
    // The code box's check alone decides nothing here: 신규입력 checks the
    // code against the sites again.
    if (addAllowed(Text3, kAddRefused, false))
        신규입력();
}

void HyunPicker::신규입력()
{
    const QString name = eng::cp949::decode(eng::cp949::cut(eng::cp949::encode(Text4->value().trimmed()), 30));
    // Checked before the view is touched, so a missing name costs no requery and no row.
    if (name.isEmpty()) {
        ui::messagebox(QStringLiteral("현장명을 입력 하십시요!!"));
        return;
    }
    eng::Cursor &hyun = view();
    hyun.requery();
    // A code in use is refused here, whatever INPUT_CHK another picker left:
    // two sites with one code would reach the sales server.
    const QString code = Text3->value().trimmed();
    if (allCodes().contains(code)) {
        ui::messagebox(kInUse);
        ui::messagebox(kAddRefused);
        Text3->setFocus();
        return;
    }
    hyun.goTop();
    // In code order a row without a code comes first, so looking at the top row is enough to find
    // one to reuse.
    if (hyun.eof() || !trimmedField(hyun, u"D16_CODE").isEmpty())
        hyun.appendBlank(); // else a blank top row takes the new site
    // The new site gets the limiting customer's code; without it the row would fail the filter and
    // vanish from the list.
    if (!limit().isEmpty())
        hyun.replace(u"D11_CODE", limit());
    hyun.replace(u"D16_CODE", code);
    hyun.replace(u"D16_CNAME", name);
    // The code box must be empty before newCodeRule runs. With the code still in it, the rule
    // would find the site just added, report it as in use and propose nothing.
    Text3->setValue(QString());
    Text4->setValue(QString());
    Grid1->setFocus();
    newCodeRule(); // sends the new site and proposes the next code
    // newCodeRule re-reads the view, so the new site is located afterwards.
    locateCode(code);
    // The next code is already proposed, so entry goes on with the name.
    Text4->setFocus();
    refresh();
}

// Looks up a customer for the current site. On Enter the cell's text is the search, as code or
// name; with another key the lookup starts without one. look_ger leaves its choice in the work
// area Ger_Search, and an empty result there leaves the site's customer code unchanged.
void HyunPicker::customerCell(int key)
{
    eng::Cursor &hyun = view();
    if (hyun.eof())
        return;
    const QString typed = trimmedField(hyun, u"D11_CODE");
    if (key == ui::Key::Enter && typed.isEmpty())
        return;
    const CustomerCellInput in = key == ui::Key::Enter ? customerCellInput(typed) : CustomerCellInput{};
    const int row = hyun.recno();
    eng::WorkAreas &areas = station().areas();
    look_ger(areas, QString(), in.code, in.name, key);
    const eng::Cursor &chosen = areas.area(QStringLiteral("Ger_Search"));
    // The names are read again so that the name column matches the customers as they stand after
    // the lookup.
    readCustomerNames();
    // The write must reach the site the key was pressed on, so the cursor goes back if the lookup
    // moved it.
    if (hyun.recno() != row)
        hyun.go(row);
    if (!chosen.eof())
        hyun.replace(u"D11_CODE", chosen.value(0).toText());
    refresh();
}

// Sets the staff member of the current site. Enter on a filled cell matches the code directly and
// copies the name; any other key, or Enter on an empty cell, opens the staff list. The name is
// stored in the site itself as D16_15NAME, so code and name have to be written together.
void HyunPicker::staffCell(int key)
{
    eng::Cursor &hyun = view();
    if (hyun.eof())
        return;
    eng::Cursor &sales = station().areas().area(QStringLiteral("sales"));
    const QString code = trimmedField(hyun, u"D15_CODE");
    const int staffCode = sales.requireField(u"D15_CODE"), staffName = sales.requireField(u"D15_NAME");
    if (key == ui::Key::Enter && !code.isEmpty()) {
        // An unknown code leaves the stored name as it was, but the row is still sent below.
        if (sales.locate([&](const eng::Record &r) { return r.value(staffCode).toText().trimmed() == code; }))
            hyun.replace(u"D16_15NAME", sales.value(staffName));
        sendNow(hyun);
        refresh();
        return;
    }
    sales.setOrder(
        [staffCode, staffName](const eng::Record &r) {
            // Name first, then code, so that people of the same name are listed by their codes.
            return eng::Value(r.value(staffName).toText() + r.value(staffCode).toText());
        },
        QStringLiteral("D15_NAME + D15_CODE"));
    if (sales.count() == 0)
        return;
    // The list opens on the site's present staff member, or at the top when the code is unknown.
    if (!sales.locate([&](const eng::Record &r) { return r.value(staffCode).toText().trimmed() == code; }))
        sales.goTop();
    ui::BrowseWindow list(sales, QStringLiteral(" > 담당자 목록  < "),
                          {{.field = QStringLiteral("D15_CODE"), .chars = 10, .heading = QStringLiteral(" 담당자코드 ")},
                           {.field = QStringLiteral("D15_NAME"), .chars = 30, .heading = QStringLiteral(" 담당자명 ")}},
                          ui::CellRect{8, 40, 30, 90});
    list.browse();
    // How the list was closed is not asked: the row under the cursor is taken after Esc too.
    if (!sales.eof()) {
        hyun.replace(u"D15_CODE", sales.value(staffCode));
        hyun.replace(u"D16_15NAME", sales.value(staffName));
    }
    sendNow(hyun);
    refresh();
}

void HyunPicker::handOver()
{
    const std::optional<HandOverPlan> plan = beginHandOver(PickerKind::Hyun, false);
    if (!plan)
        return;
    eng::Cursor &hyun = view();
    // Only a listed site is handed over: the remembered row when the list
    // shows it (one left from an earlier opening can be another customer's
    // site), else the row the list stands on, else none.
    const int r = qMin(rememberedRow(), hyun.recordCount());
    // Record numbers count from 1 and row indexes from 0, so record 5 is tested as row 4. A
    // remembered number beyond the end was lowered to the last record above.
    if (r > 0 && hyun.rowVisible(r - 1))
        hyun.go(r);
    HandOverPlan p = *plan;
    // Only the targets are dropped. The plan's headAfter stays, so with nothing listed HEAD is
    // still reset where the plan asks for it.
    if (hyun.eof())
        p.targets.clear();
    const QString code = trimmedField(hyun, u"D16_CODE"), name = hyun.eof() ? QString() : hyun.value(u"D16_CNAME").toText(),
                  tel = hyun.eof() ? QString() : hyun.value(u"D16_TELE").toText();
    const bool shipping = shippingStation(station());
    finishHandOver(p, [&](PickTarget t) -> PickWrites {
        switch (t) {
        case PickTarget::Song3Prt:
            // The slip buffer gets the telephone in the shipping station only. ScheduleRow below
            // needs no such test, as handOverPlan names it for that station alone.
            if (shipping)
                return {{QStringLiteral("HCODE"), code}, {QStringLiteral("HYUN"), name}, {QStringLiteral("H_TEL"), tel}};
            return {{QStringLiteral("HCODE"), code}, {QStringLiteral("HYUN"), name}};
        case PickTarget::ScheduleRow:
            return {{QStringLiteral("HCODE"), code}, {QStringLiteral("HYUN"), name}, {QStringLiteral("H_TEL"), tel}};
        case PickTarget::SlipBoxes: return {{QStringLiteral("Text4"), code}, {QStringLiteral("Text5"), name}};
        case PickTarget::PanelBoxes: return {{QStringLiteral("Text20"), code}, {QStringLiteral("Text21"), name}};
        default: return {};
        }
    });
}

// The site view belongs to the station and outlives the picker. A filter left on it would hide the
// other customers' sites from its next user, so it is cleared before the base class finishes the
// closing.
void HyunPicker::Destroy()
{
    // The limit and the customer names go with the picker; the picked site
    // stays current.
    view().clearFilter();
    g().sFor_GerCode = QString();
    m_customerNames.clear();
    PickerFrame::Destroy();
}

} // namespace st
