/*
 * Lists the mixes in code order, positions on one by code or name fragment, adds new mixes and
 * hands the picked one back. Text1 links browsing and picking: moving through the grid writes the
 * row's code there, and pick() searches again from that text instead of trusting the cursor's
 * position. Each re-read of the view is followed by a fresh search for the wanted row. The
 * remembered row drives the highlight and is kept apart from the cursor's own position.
 */
#include "masters/bhap_picker.h"

#include "data/station.h"
#include "engine/cursor.h"
#include "masters/master_codes.h"
#include "masters/mix_text.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

namespace st {

BhapPicker::BhapPicker(Station &s, const QString &type, QWidget *parent)
    : PickerFrame(s,
                  {.form = QStringLiteral("bhap"),
                   .caption = QStringLiteral("배합관리"),
                   .keyName = QStringLiteral("BHAP"),
                   .subject = QStringLiteral("배합"),
                   .alias = QStringLiteral("im_baehap"),
                   .codeField = QStringLiteral("D14_CODE"),
                   .marker = QStringLiteral("BAEHAP.$$$"),
                   .remembered = &Globals::b_recno,
                   .maximizeBox = true},
                  parent)
    , sType(type)
{
    setPickerSize(900, 560);
    const int y = bandTop();
    addLabel(QStringLiteral("Label2"), QStringLiteral("찾는번호?"), 12, y, 70);
    Text1 = addBox(QStringLiteral("Text1"), 84, y, 80);
    Text1->setToolTip(QStringLiteral("찾는번호의 일부 또는 전부를 입력 하고 엔터를 치십시오!!!"));
    addLabel(QStringLiteral("Label3"), QStringLiteral("(F3)"), 168, y, 40);
    addLabel(QStringLiteral("Label4"), QStringLiteral("찾는규격?"), 214, y, 70);
    Text2 = addBox(QStringLiteral("Text2"), 286, y, 160);
    addLabel(QStringLiteral("Label5"), QStringLiteral("(F4)"), 450, y, 40);
    addLabel(QStringLiteral("Label6"), QStringLiteral("으로 바꾸기"), 12, y + 34, 80);

    onLeave(Text1, [this] { seekCode(); });
    Grid1->keyPress = [this](const ui::EngineKey &k, int column) {
        if (k.is(ui::Key::Enter) && pickMode()) {
            // pick() searches by Text1, so the row's code has to be there before the form quits.
            Text1->setValue(currentCode());
            pressQuit();
            return true;
        }
        if (k.is(ui::Key::F2))
            return gkey_chk(ui::Key::F2, k.shift, spec().keyName, column);
        return false;
    };
}

void BhapPicker::orderByCode()
{
    eng::Cursor &mix = view();
    const int code = mix.requireField(u"D14_CODE");
    // The field index is captured by value because the cursor keeps the key function after this
    // method returns.
    mix.setOrder([code](const eng::Record &r) { return r.value(code); }, QStringLiteral("D14_CODE"));
}

void BhapPicker::Init()
{
    station().areas().select(spec().alias);
    // Read before gridSetUp() re-reads the view, which uses it to find the same mix again.
    F_CODE = currentCode();
    gridSetUp();
    writeMarker();
    eng::Cursor &mix = view();
    mix.goTop();
    if (!sType.isEmpty()) {
        const int name = mix.requireField(u"D14_NAME");
        mix.locate([&](const eng::Record &r) { return r.value(name).toText().contains(sType); });
    } else {
        const QString look = g().look_code.get().trimmed();
        const int code = mix.requireField(u"D14_CODE");
        // An empty LOOK_CODE is a prefix of every code, so the first row tried matches.
        mix.locate([&](const eng::Record &r) { return r.value(code).toText().trimmed().startsWith(look); });
    }
    Grid1->refresh();
}

void BhapPicker::gridSetUp()
{
    eng::Cursor &mix = view();
    mix.requery();
    orderByCode();
    locateCode(F_CODE);
    // Has to follow locateCode(): the highlight belongs to the mix that was current before the
    // re-read. In pick mode the cursor then goes to the top while the remembered row stays.
    rememberCurrentRow();
    auto col = [](int n, const char *field, const QString &header, int width) {
        return pickerColumn(n, QString::fromLatin1(field), header, width);
    };
    setPickerColumns({
        col(1, "D14_CODE", QStringLiteral("코드"), 51),
        col(2, "D14_NAME", QStringLiteral("종류및규격"), 180),
        col(3, "MISIZE", QStringLiteral("입도"), 51),
        col(4, "MIMATE", QStringLiteral("아스팔트종류"), 190),
        col(5, "HONHWA", QStringLiteral("채움재의종류"), 190),
        col(6, "MINONDO1", QStringLiteral("최저온도값"), 66),
        col(7, "MAXONDO1", QStringLiteral("최고온도값"), 66),
    });
    // rememberedRow() is asked at each call, so the highlight follows later row changes without
    // setting this again.
    setRowBack([this](int recno) { return recno == rememberedRow() ? pick::kHighlight : pick::kWhite; });
    showModeLook(7);
    if (pickMode()) {
        Grid1->setFocus();
        mix.goTop();
    }
    Grid1->refresh();
}

void BhapPicker::rowChanged(int)
{
    rememberCurrentRow();
    applyReadOnly(7);
    if (pickMode())
        Grid1->setActiveColumn(1);
    Text1->setValue(currentCode());
}

void BhapPicker::seekCode()
{
    // The order comes first so that the match is the lowest code: "00" finds "0012" before "0020".
    orderByCode();
    seekCodeBeginning(Text1->value());
}

void BhapPicker::pick()
{
    Station &s = station();
    s.areas().select(spec().alias);
    eng::Cursor &mix = view();
    mix.requery();
    const QString typed = Text1->value().trimmed();
    const int code = mix.requireField(u"D14_CODE");
    // A prefix search, so part of a code is enough, and an empty Text1 accepts the first row
    // tried.
    mix.locate([&](const eng::Record &r) { return r.value(code).toText().trimmed().startsWith(typed); });
    if (mix.eof()) {
        retval = blankMixResult();
        g().HHONHWA = QString();
    } else {
        const QString text = mixText(mix);
        // The same text again would only risk an update conflict with the
        // sales side.
        if (mix.value(u"TYPE").toText() != text)
            mix.replace(u"TYPE", text);
        g().HHONHWA = mix.value(u"HONHWA").toText();
        retval = mixResult(mix.value(code).toText(), text);
    }
    // Empty writes for whatever target the plan names: the result travels in retval and HHONHWA
    // alone.
    finishHandOver(handOverPlan(shippingStation(s), PickerKind::Bhap, handOverFlags(g())),
                   [](PickTarget) { return PickWrites{}; });
}

void BhapPicker::신규입력()
{
    eng::Cursor &mix = view();
    const int code = mix.requireField(spec().codeField);
    // "0001" only for an empty set, wherever the pointer stands.
    const CodeProposal p = nextMixCode(codesOf(mix, spec().codeField));
    // Refused before appendBlank(), so no blank row is left behind.
    if (!p.ok()) {
        ui::messagebox(p.refusal);
        return;
    }
    mix.appendBlank();
    mix.replace(code, p.code);
    mix.requery(); // sends the new mix
    // The re-read may move the cursor, so the new mix is found again by its code.
    locateCode(p.code);
    Grid1->setFocus();
    refresh();
}

} // namespace st
