/*
 * Runs the three material lists through one picker, with materialSpec supplying the table, field
 * and text differences. Init loads and orders the list and moves to the code being looked for.
 * Leaving the code box runs codeBox, which checks or proposes a code and leaves the outcome in
 * input_chk; addRow then leads through 신규입력 to insertMaterial, after which the list is read again.
 * A pick goes through handOver, which copies the current row into the globals and supplies the
 * values for the schedule row or the panel. The code order is set again after every requery.
 */
#include "masters/material_picker.h"

#include "data/station.h"
#include "engine/connection.h"
#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/schema.h"
#include "masters/master_codes.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

namespace st {

namespace {

const QString kInUse = QStringLiteral("이미 등록된 코드입니다");

} // namespace

const MaterialSpec &materialSpec(Material m)
{
    // The specs are static, so the references returned here stay valid for the whole run;
    // MaterialPicker keeps one in m_m.
    static const MaterialSpec aggregate{
        .form = QStringLiteral("gol"), .caption = QStringLiteral("골재관리"), .subject = QStringLiteral("골재"),
        .codeLabel = QStringLiteral("골재코드"), .refusal = QStringLiteral("추가할 골재 입력해주세요!!!"),
        .table = QStringLiteral("GOLJAE"), .codeField = QStringLiteral("GNO"), .nameField = QStringLiteral("GOL"),
        .scheduleName = QStringLiteral("GOL"), .panelBox = QStringLiteral("TEXT22"), .proposeAfterAdd = true,
        .deferredPrint = false};
    static const MaterialSpec binder{
        .form = QStringLiteral("siment"), .caption = QStringLiteral("시멘트관리"), .subject = QStringLiteral("시멘트"),
        .codeLabel = QStringLiteral("시멘트코드"), .refusal = QStringLiteral("추가할 시멘트 입력해주세요!!!"),
        .table = QStringLiteral("SIMENT"), .codeField = QStringLiteral("SNO"), .nameField = QStringLiteral("SIMENT"),
        .scheduleName = QStringLiteral("SIMEN"), .panelBox = QStringLiteral("TEXT23"), .proposeAfterAdd = true,
        .deferredPrint = true};
    // proposeAfterAdd is false here, so after an add the code box stays empty until it is left
    // again, while the other two lists get their next code at once.
    static const MaterialSpec admixture{
        .form = QStringLiteral("honhwa"), .caption = QStringLiteral("시멘트관리"), .subject = QStringLiteral("혼화제"),
        .codeLabel = QStringLiteral("혼화제코드"), .refusal = QStringLiteral("추가할 혼화제를 입력해주세요!!!"),
        .table = QStringLiteral("HONHWA"), .codeField = QStringLiteral("HNO"), .nameField = QStringLiteral("HONHWA"),
        .scheduleName = QStringLiteral("HONHWA"), .panelBox = QStringLiteral("txtHonhwa"), .proposeAfterAdd = false,
        .deferredPrint = true};
    switch (m) {
    case Material::Aggregate: return aggregate;
    case Material::Binder: return binder;
    case Material::Admixture: return admixture;
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return aggregate;
}

std::optional<Material> materialOf(const QString &form)
{
    // Case is ignored, so "GOL" and "gol" both give Aggregate.
    for (Material m : {Material::Aggregate, Material::Binder, Material::Admixture})
        if (materialSpec(m).form.compare(form, Qt::CaseInsensitive) == 0)
            return m;
    return std::nullopt;
}

QString insertMaterial(eng::Connection *c, Material m, const QString &code, const QString &name)
{
    // A null connection is an expected input: 신규입력 passes one when the shipping handle is unset or
    // not above 0.
    if (!c || !c->isOpen())
        return QStringLiteral("출하 서버에 연결되어 있지 않습니다.");
    const MaterialSpec &s = materialSpec(m);
    // Columns and values are matched by position alone. A column added to one list needs its value
    // at the same place in the other, because the marks are counted from the columns.
    QStringList columns{s.codeField, s.nameField};
    eng::SqlParams values{code, name};
    if (m == Material::Binder) {
        columns << QStringLiteral("FLY") << QStringLiteral("SLAG") << QStringLiteral("SC") << QStringLiteral("SILC");
        values << QStringLiteral("  0") << QStringLiteral("  0") << 0.0 << 0.0;
    }
    QStringList names, marks;
    for (const QString &col : columns) {
        names << eng::sqlName(col);
        marks << QStringLiteral("?");
    }
    try {
        // begin stands inside the try, so a failure to open the transaction also comes back as a
        // message instead of leaving as an exception.
        c->begin();
        c->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(eng::sqlName(s.table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
        c->commit();
    } catch (const eng::EngineError &e) {
        // The error may have come from begin itself, so a rollback is tried only inside a
        // transaction. A failure of the rollback is swallowed, so the caller still gets the
        // message of the first error.
        if (c->inTransaction()) {
            try {
                c->rollback();
            } catch (const eng::EngineError &) {
                // A lost server rolls back by itself.
            }
        }
        return e.message();
    }
    return {};
}

// The base class is built before m_m is set, so its arguments call materialSpec(m) directly. Using
// m_m there would read a reference not yet bound.
MaterialPicker::MaterialPicker(Station &s, Material m, QWidget *parent)
    : PickerFrame(s,
                  {.form = materialSpec(m).form,
                   .caption = materialSpec(m).caption,
                   .keyName = materialSpec(m).form,
                   .subject = materialSpec(m).subject,
                   .alias = materialSpec(m).form,
                   .codeField = materialSpec(m).codeField,
                   .remembered = &Globals::now_recno,
                   .deferredPrint = materialSpec(m).deferredPrint,
                   .stayOnTop = true},
                  parent)
    , m_material(m)
    , m_m(materialSpec(m))
{
    setPickerSize(640, 520);
    QFont f = Grid1->font();
    f.setPointSize(11);
    Grid1->setFont(f);
    const int y = bandTop();
    addLabel(QStringLiteral("Label2"), m_m.codeLabel, 12, y, 80);
    Text3 = addBox(QStringLiteral("Text3"), 94, y, 50, QStringLiteral("99"));
    Text3->setImeMode(2);
    Text4 = addBox(QStringLiteral("Text4"), 150, y, 200);
    Text4->setImeMode(1);
    addLabel(QStringLiteral("Label3"), QStringLiteral("으로 바꾸기"), 150, y + 34, 80);

    // Returns true even for a code in use; the verdict travels in input_chk, not in the return
    // value.
    Text3->valid = [this] {
        codeBox();
        return true;
    };
    Grid1->headerClick = [this](int n) {
        if (n <= 2)
            sortByColumn(n);
    };
    // Enter presses quit only in pick mode. Otherwise it returns false, like other keys except F2,
    // whose result comes from gkey_chk.
    Grid1->keyPress = [this](const ui::EngineKey &k, int column) {
        if (k.is(ui::Key::Enter) && pickMode()) {
            pressQuit();
            return true;
        }
        if (k.is(ui::Key::F2))
            return gkey_chk(ui::Key::F2, k.shift, spec().keyName, column);
        return false;
    };
}

// The field position is looked up on each call and captured by value, so the key function does not
// depend on a local variable after this method returns.
void MaterialPicker::orderByCode()
{
    eng::Cursor &list = view();
    const int code = list.requireField(m_m.codeField);
    list.setOrder([code](const eng::Record &r) { return r.value(code); }, m_m.codeField);
}

void MaterialPicker::Init()
{
    gridSetUp();
    eng::Cursor &list = view();
    station().areas().select(spec().alias);
    orderByCode();
    list.goTop();
    // LOOK_CODE is searched inside the codes; an empty one finds nothing.
    const QString look = g().look_code.get().trimmed();
    const int code = list.requireField(m_m.codeField);
    // The list is in code order and stands at its top, so with the codes 01, 10 and 11 a LOOK_CODE
    // of 1 stops at 01.
    list.locate([&](const eng::Record &r) { return !look.isEmpty() && r.value(code).toText().contains(look); });
    refresh();
}

void MaterialPicker::gridSetUp()
{
    station().areas().select(spec().alias);
    eng::Cursor &list = view();
    list.requery();
    orderByCode();
    list.goTop();
    // Taken directly after goTop, so the row remembered here is the first in code order, before
    // Init searches for LOOK_CODE.
    rememberCurrentRow();
    auto col = pickerColumn;
    QList<ui::GridColumn> columns;
    switch (m_material) {
    case Material::Aggregate:
        columns = {col(1, QStringLiteral("GNO"), QStringLiteral("코드"), 40),
                   col(2, QStringLiteral("GOL"), QStringLiteral("골 재 종 류"), 270),
                   {.name = QStringLiteral("Column3"), .width = 0},
                   {.name = QStringLiteral("Column4"), .width = 0}};
        break;
    case Material::Binder:
        columns = {col(1, QStringLiteral("SNO"), QStringLiteral("코드"), 40),
                   col(2, QStringLiteral("SIMENT"), QStringLiteral("시멘트종류"), 210),
                   col(3, QStringLiteral("FLY"), QStringLiteral("fly(%)"), 55),
                   col(4, QStringLiteral("SLAG"), QStringLiteral("slag(%)"), 55),
                   col(5, QStringLiteral("SC"), QStringLiteral("S/C(%)"), 55),
                   col(6, QStringLiteral("SILC"), QStringLiteral("실리카흄(%)"), 90)};
        break;
    case Material::Admixture:
        columns = {col(1, QStringLiteral("HNO"), QStringLiteral("코드"), 40),
                   col(2, QStringLiteral("HONHWA"), QStringLiteral("혼화제종류"), 210),
                   col(3, QStringLiteral("REMK"), QStringLiteral("비고"), 200)};
        break;
    }
    setPickerColumns(columns);
    // setColumnHidden counts from 0, so 2 and 3 below are Column3 and Column4.
    if (m_material == Material::Aggregate) {
        // Two columns without width: hidden, out of the tab order.
        Grid1->setColumnHidden(2, true);
        Grid1->setColumnHidden(3, true);
    }
    showModeLook(0);
    if (pickMode()) {
        // The function asks for rememberedRow each time it is called, so the highlight follows a
        // later change of the remembered row.
        setRowBack([this](int recno) { return recno == rememberedRow() ? pick::kHighlight : pick::kWhite; });
        Grid1->setFocus();
    } else {
        // An empty function replaces any colouring set earlier in pick mode.
        setRowBack({});
    }
    Grid1->refresh();
}

void MaterialPicker::codeBox()
{
    eng::Cursor &list = view();
    station().areas().select(spec().alias);
    // Reads the list again first, so the check and the proposal both work from the codes now on
    // the server.
    list.requery();
    orderByCode();
    refresh();
    const QStringList codes = codesOf(list, m_m.codeField);
    const QString typed = Text3->value().trimmed();
    if (!typed.isEmpty()) {
        // Both forms are compared: a typed 5 is in use if the list holds 05 or a plain 5. The box
        // keeps the text as typed; padding happens in 신규입력.
        const bool inUse = codes.contains(materialCode(typed)) || codes.contains(typed);
        g().input_chk = inUse ? 0.0 : 1.0;
        if (inUse)
            ui::messagebox(kInUse);
        return;
    }
    // An empty box gets the highest code plus 1, and gaps are not filled: 01 and 07 give 08. After
    // 99 the box stays empty and input_chk is 0.
    const CodeProposal p = nextMaterialCode(codes);
    if (!p.ok()) {
        g().input_chk = 0.0;
        ui::messagebox(p.refusal);
        return;
    }
    Text3->setValue(p.code);
    g().input_chk = 1.0;
}

void MaterialPicker::addRow()
{
    // 신규입력 does not test the code or the name itself, so this condition has to come before it.
    if (addAllowed(Text3, m_m.refusal))
        신규입력();
}

void MaterialPicker::신규입력()
{
    // New codes are two digits ("5" is "05"), so they sort with the others.
    const QString code = materialCode(Text3->value());
    // The limit of 25 counts CP949 bytes, not characters. A Korean character takes two, so twelve
    // of them use 24 bytes.
    const QString name = eng::cp949::decode(eng::cp949::cut(eng::cp949::encode(Text4->value().trimmed()), 25));
    // The four binder globals are cleared before the insert, so they are 0 even when the add
    // fails.
    if (m_material == Material::Binder) {
        g().ffly = eng::Value(0.0);
        g().sslag = eng::Value(0.0);
        g().ssc = eng::Value(0.0);
        g().ssilc = eng::Value(0.0);
    }
    Station &s = station();
    const bool connected = s.g().nhnd.isSet() && s.g().nhnd.get() > 0;
    const QString failed = insertMaterial(connected ? s.nhnd() : nullptr, m_material, code, name);
    if (!failed.isEmpty()) {
        // The boxes keep what was typed.
        ui::messagebox(QStringLiteral("추가하지 못했습니다.\r%1").arg(failed), ui::MB::OK | ui::MB::Exclamation,
                       QStringLiteral("확인"));
        return;
    }
    eng::Cursor &list = view();
    // The insert went straight to the server table, so the list must be read again before
    // locateCode can find the new row.
    list.requery();
    orderByCode();
    locateCode(code);
    Text3->setValue(QString());
    Text4->setValue(QString());
    // Needs Text3 emptied first: with the old text still there, codeBox would find the code just
    // added and report it as in use.
    if (m_m.proposeAfterAdd)
        codeBox();
    Grid1->setFocus();
    Grid1->refresh();
}

void MaterialPicker::handOver()
{
    const std::optional<HandOverPlan> plan = beginHandOver(PickerKind::Material);
    // Without a plan nothing has been written yet, neither the pick globals nor a target.
    if (!plan)
        return;
    eng::Cursor &list = view();
    // Past the end of the list each field reads as an empty text, so the hand-over then carries
    // empty values.
    auto text = [&](const QString &f) { return list.eof() ? QString() : list.value(f).toText(); };
    const QString code = text(m_m.codeField), name = text(m_m.nameField);
    Globals &g = this->g();
    g.GGERAE = name;
    // The code keeps its field name, but the name goes under the schedule's own: a binder's SIMENT
    // value is written as SIMEN.
    PickWrites row{{m_m.codeField, code}, {m_m.scheduleName, name}};
    switch (m_material) {
    case Material::Aggregate:
        g.ggno = eng::Value(code);
        break;
    case Material::Binder:
        g.ssno = eng::Value(code);
        // Of the binder's percentages only FLY and SLAG are handed over, to the globals and the
        // schedule row alike; SC and SILC are not.
        g.ffly = eng::Value(text(QStringLiteral("FLY")));
        g.sslag = eng::Value(text(QStringLiteral("SLAG")));
        row << PickWrite{QStringLiteral("FLY"), text(QStringLiteral("FLY"))}
            << PickWrite{QStringLiteral("SLAG"), text(QStringLiteral("SLAG"))};
        break;
    case Material::Admixture:
        g.hhno = code;
        g.rRemk = text(QStringLiteral("REMK"));
        break;
    }
    // The function is asked for the values of one target at a time. The schedule row gets all the
    // fields gathered above, the panel only the name in its one box, and other targets an empty
    // list.
    finishHandOver(*plan, [&](PickTarget t) -> PickWrites {
        switch (t) {
        case PickTarget::ScheduleRow: return row;
        case PickTarget::PanelBoxes: return {{m_m.panelBox, name}};
        default: return {};
        }
    });
}

} // namespace st
