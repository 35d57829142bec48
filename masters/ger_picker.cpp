/*
 * Runs the customer list: searches by code and name, proposes and adds new customers, and hands
 * the chosen one to the caller's row or boxes. Init notes the current customer's code and lets
 * gridSetUp re-read the view and return to that code. Adding takes two steps joined by the global
 * input_chk: leaving the code box runs newCodeRule, which sets it, and 신규입력 then appends the row
 * and sets it back to 0. The view's cursor is the shared state, since searches move it and
 * handOver reads the pick from it.
 */
#include "masters/ger_picker.h"

#include "common/name_search.h"
#include "data/station.h"
#include "engine/cp949.h"
#include "engine/cursor.h"
#include "masters/master_codes.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

namespace st {

namespace {

const QString kInUse = QStringLiteral("이미 등록된 코드입니다");

} // namespace

GerPicker::GerPicker(Station &s, QWidget *parent)
    : PickerFrame(s,
                  {.form = QStringLiteral("ger"),
                   .caption = QStringLiteral("거래처 관리"),
                   .keyName = QStringLiteral("GER"),
                   .subject = QStringLiteral("거래처"),
                   .alias = QStringLiteral("im_ger"),
                   .codeField = QStringLiteral("D11_CODE"),
                   .marker = QStringLiteral("GER.$$$"),
                   .remembered = &Globals::ger_recno,
                   .closeBox = true},
                  parent)
{
    setPickerSize(820, 560);
    const int y = bandTop();
    addLabel(QStringLiteral("Label2"), QStringLiteral("찾는번호?"), 12, y, 70);
    Text1 = addBox(QStringLiteral("Text1"), 84, y, 80, QStringLiteral("9999999"));
    addLabel(QStringLiteral("Label3"), QStringLiteral("찾는업체?"), 180, y, 70);
    거래처명1 = new NameSearchBox(NameSearchBox::Kind::Customer, s.areas(), this, QStringLiteral("거래처명1"));
    거래처명1->setGeometry(252, y, 200, 26);
    addLabel(QStringLiteral("Label4"), QStringLiteral("거래처코드"), 12, y + 34, 70);
    Text3 = addBox(QStringLiteral("Text3"), 84, y + 34, 80);
    Text3->setMaxLength(6);
    Text4 = addBox(QStringLiteral("Text4"), 170, y + 34, 250);
    Text4->setMaxLength(30);
    addLabel(QStringLiteral("Label5"), QStringLiteral("으로 바꾸기"), 426, y + 34, 80);

    onLeave(Text1, [this] { findCode(); });
    거래처명1->rowMarked = [this](int recno) { setRememberedRow(recno); };
    // The rule returns true even after a refusal, so the operator is not held in the box; the
    // verdict stays in input_chk for the add.
    Text3->valid = [this] {
        newCodeRule();
        return true;
    };
    Grid1->headerClick = [this](int n) {
        if (n <= 2)
            sortByColumn(n);
    };
    Grid1->keyPress = [this](const ui::EngineKey &k, int column) {
        if (k.is(ui::Key::Enter))
            return gkey_chk(ui::Key::Enter, k.shift, spec().keyName, column);
        if (k.is(ui::Key::F2))
            return gkey_chk(ui::Key::F2, k.shift, spec().keyName, column);
        return false;
    };
    enableDeletedRowsSwitch();
}

// The current code is kept before gridSetUp re-reads and reorders the view, because gridSetUp
// finds its way back by F_CODE.
void GerPicker::Init()
{
    eng::Cursor &ger = view();
    station().areas().select(spec().alias);
    setRememberedRow(ger.recno());
    F_CODE = ger.eof() ? QString() : ger.value(u"D11_CODE").toText().trimmed();
    gridSetUp();
    writeMarker();
    // LOOK_CODE: the first customer whose code holds it; an empty one finds
    // none (the remembered row stays the customer found above).
    const QString look = g().look_code.get().trimmed();
    const int code = ger.requireField(u"D11_CODE");
    // Every text contains the empty one, so without the isEmpty test an empty LOOK_CODE would
    // match the first customer.
    ger.locate([&](const eng::Record &r) { return !look.isEmpty() && r.value(code).toText().contains(look); });
    Grid1->refresh();
    거래처명1->setFocus();
}

void GerPicker::gridSetUp()
{
    eng::Cursor &ger = view();
    ger.requery();
    const int code = ger.requireField(u"D11_CODE");
    ger.setOrder([code](const eng::Record &r) { return r.value(code); }, QStringLiteral("D11_CODE"));
    locateCode(F_CODE);
    // The row is remembered again only after the code was located, as a row number taken before
    // the requery need not still be the same customer's.
    rememberCurrentRow();
    setPickerColumns({
        pickerColumn(1, QStringLiteral("D11_CODE"), QStringLiteral("코드"), 60),
        pickerColumn(2, QStringLiteral("D11_CNAME"), QStringLiteral("거 래 처 명"), 270),
        pickerColumn(3, QStringLiteral("D11_TEL"), QStringLiteral("전화번호"), 170),
        pickerColumn(4, QStringLiteral("D11_REMK"), QStringLiteral("비    고"), 270),
    });
    // The lambda asks for the remembered row each time it is called, so the colour follows a later
    // search without being set up again.
    setRowBack([this](int recno) { return recno == rememberedRow() ? pick::kRemembered : pick::kWhite; });
    showModeLook(4);
    if (pickMode())
        Grid1->setFocus();
}

// The code order is set again first because a click on the name header may have left the list
// sorted by name.
void GerPicker::findCode()
{
    eng::Cursor &ger = view();
    const int code = ger.requireField(u"D11_CODE");
    ger.setOrder([code](const eng::Record &r) { return r.value(code); }, QStringLiteral("D11_CODE"));
    seekCodeBeginning(Text1->value());
}

// Turns what was typed into the next code of its class and records in input_chk whether it may be
// added. The requery comes first so that the proposal is made from the customers as stored now.
// input_chk becomes 1 only when a code was proposed and the list does not hold it; a refusal or a
// code in use sets it to 0.
void GerPicker::newCodeRule()
{
    eng::Cursor &ger = view();
    ger.requery();
    const int code = ger.requireField(u"D11_CODE");
    ger.setOrder([code](const eng::Record &r) { return r.value(code); }, QStringLiteral("D11_CODE"));
    refresh();
    const QStringList codes = codesOf(ger, spec().codeField);
    const CodeProposal p = nextCustomerCode(codes, Text3->value());
    if (!p.ok()) {
        g().input_chk = 0.0;
        ui::messagebox(p.refusal);
        return;
    }
    // The proposal replaces the typed text, so the code tested below is the one 신규입력 will store.
    Text3->setValue(p.code);
    const bool inUse = codes.contains(p.code);
    g().input_chk = inUse ? 0.0 : 1.0;
    if (inUse)
        ui::messagebox(kInUse);
}

void GerPicker::_exe(const QString &buttonName)
{
    // Customers are not deleted here.
    if (buttonName == QLatin1String("_command2"))
        return;
    PickerFrame::_exe(buttonName);
}

void GerPicker::addRow()
{
    if (addAllowed(Text3, QStringLiteral("추가할 거래처 입력해주세요!!!")))
        신규입력();
}

void GerPicker::신규입력()
{
    const QString code = Text3->value().trimmed();
    // The limit of 30 counts CP949 bytes, where a Hangul syllable takes two: a name of 20
    // syllables is cut to 15.
    const QString name = eng::cp949::decode(eng::cp949::cut(eng::cp949::encode(Text4->value().trimmed()), 30));
    if (code.isEmpty()) {
        // Called with no codes and no typed text merely to get the refusal wording, so the message
        // is the same as newCodeRule's.
        ui::messagebox(nextCustomerCode({}, {}).refusal);
        return;
    }
    if (name.isEmpty()) {
        ui::messagebox(QStringLiteral("거래처 명을 입력 하십시요!!"));
        return;
    }
    // Both texts were checked above, so a refused entry leaves no blank row in the view.
    eng::Cursor &ger = view();
    ger.appendBlank();
    ger.replace(u"D11_CODE", code);
    ger.replace(u"D11_CNAME", name);
    ger.requery(); // sends the new customer
    // The requery re-reads the view, so the new customer is found again by code and not by
    // position.
    locateCode(code);
    // The box keeps the class digit: leaving it proposes the next code.
    // Until then the add is refused (a lone digit is no customer code).
    Text3->setValue(code.left(1));
    g().input_chk = 0.0;
    Text4->setValue(QString());
    Grid1->setFocus();
    refresh();
}

// Reads the four texts before finishHandOver runs, then supplies them under the names each target
// uses. Past the end of the view they are all empty, and the targets are still written with them.
void GerPicker::handOver()
{
    const std::optional<HandOverPlan> plan = beginHandOver(PickerKind::Ger);
    if (!plan)
        return;
    eng::Cursor &ger = view();
    auto text = [&](const char16_t *f) { return ger.eof() ? QString() : ger.value(QStringView(f)).toText(); };
    const QString code = text(u"D11_CODE"), name = text(u"D11_CNAME"), tel = text(u"D11_TEL"),
                  remk = text(u"D11_REMK");
    finishHandOver(*plan, [&](PickTarget t) -> PickWrites {
        switch (t) {
        case PickTarget::Song3Prt:
        case PickTarget::ScheduleRow:
            return {{QStringLiteral("SCODE"), code}, {QStringLiteral("SAHO"), name}, {QStringLiteral("S_TEL"), tel},
                    {QStringLiteral("S_GER"), remk}};
        // The slip dialog takes code and name only; telephone and remark go to the records and the
        // panel.
        case PickTarget::SlipBoxes: return {{QStringLiteral("Text2"), code}, {QStringLiteral("Text3"), name}};
        case PickTarget::PanelBoxes:
            return {{QStringLiteral("Text18"), code}, {QStringLiteral("Text19"), name}, {QStringLiteral("Text33"), tel},
                    {QStringLiteral("Text34"), remk}};
        default: return {};
        }
    });
}

} // namespace st
