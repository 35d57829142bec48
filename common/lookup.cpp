/*
 * Builds pop-up searches on one pattern: a source table is filtered and sorted by name into a
 * named result set, a browse window lets the operator move through it, and the row on which the
 * result stands afterwards is the answer. serch hands that row's code back to its caller. look_ger
 * returns nothing and leaves its answer in the positions of two record sets instead, so its
 * closing steps are part of its result. The small predicates hold the decisions, apart from tables
 * and windows.
 */
#include "common/lookup.h"

#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/select_into.h"
#include "engine/work_areas.h"

#include <QWidget>

namespace st {

namespace {

bool sameCode(const eng::Value &field, const QString &code)
{
    // Trailing blanks are ignored, as fixed-width fields are padded: "A01  " equals "A01". Leading
    // blanks still count.
    return eng::trimRight(field.toText()) == eng::trimRight(code);
}

// The control's top left on its form (the form's own coordinates).
QPoint controlPosition(QWidget *form, const QString &name)
{
    if (!form)
        return {};
    QWidget *w = form->findChild<QWidget *>(name);
    if (!w)
        throw eng::EngineError(eng::ErrMemberNotFound,
                               QStringLiteral("%1.%2 이(가) 없습니다.").arg(form->objectName(), name),
                               form->objectName() + QLatin1Char('.') + name);
    // mapTo adds up the offsets of containers in between, so a control nested in a panel is also
    // placed correctly.
    return w->mapTo(form, QPoint(0, 0));
}

} // namespace

bool nameContains(const QString &name, const QString &fragment)
{
    // QString compares UTF-16 units: a Korean syllable is one unit, so the
    // test never matches the tail byte of one character and the lead byte of
    // the next as a CP949 byte search would.
    return name.contains(fragment, Qt::CaseSensitive);
}

ui::CellRect serchCells(QPoint cell)
{
    // The order is top, left, bottom, right. A control at column 30, row 12 gives 5, 50, 27, 120.
    return ui::CellRect{cell.y() - 7, cell.x() + 20, cell.y() + 15, cell.x() + 90};
}

QString serch(eng::WorkAreas &areas, const QString &l_value, const QString &f_item, const QString &file_name,
              QWidget *frm_name, const QString &obj_name)
{
    QString codeField;
    QString nameField;
    // f_item merely selects the family: a text holding "d16" or "d11" in any case will do, and the
    // fields used are fixed below. Anything else throws before a table or window is touched.
    if (f_item.contains(QLatin1String("d16"), Qt::CaseInsensitive)) {
        codeField = QStringLiteral("d16_code");
        nameField = QStringLiteral("d16_cname");
    } else if (f_item.contains(QLatin1String("d11"), Qt::CaseInsensitive)) {
        codeField = QStringLiteral("d11_code");
        nameField = QStringLiteral("d11_cname");
    } else {
        throw eng::EngineError(eng::ErrFieldNotFound, QStringLiteral("검색할 명칭 필드 '%1' 을(를) 알 수 없습니다.").arg(f_item),
                               QStringLiteral("serch ") + f_item);
    }

    const QPoint cell = ui::controlCell(frm_name ? frm_name->size() : QSize(), controlPosition(frm_name, obj_name));

    const eng::Cursor &source = areas.area(file_name);
    const int nameIndex = source.requireField(nameField);
    // Stays unset for an empty fragment, which nameContains would find in any name anyway.
    eng::Cursor::Predicate where;
    if (!l_value.isEmpty())
        where = [nameIndex, l_value](const eng::Record &r) { return nameContains(r.value(nameIndex).toText(), l_value); };
    const eng::Cursor::KeyFn byName = [nameIndex](const eng::Record &r) { return r.value(nameIndex); };
    // The aliases matter: the browse columns and the final read address the result by 코드 and 명칭
    // for both families.
    eng::MemCursor &result = eng::selectInto(
        areas, QStringLiteral("검색"), source,
        {codeField + QStringLiteral(" AS 코드"), nameField + QStringLiteral(" AS 명칭")}, where, byName);

    const QList<ui::BrowseColumn> columns{
        {QStringLiteral("코드"), 10, QStringLiteral("코 드"), {}, {}},
        {QStringLiteral("명칭"), 35, QStringLiteral(" 검색명칭 "), {}, {}},
    };
    ui::BrowseWindow window(result, QStringLiteral(" 검 색  결  과   "), columns, serchCells(cell));
    window.browse();
    // Read after browse has returned, from the row the operator left current.
    return result.value(u"코드").toText();
}

bool lookGerOpensList(int nkeycode, const QString &look_code, const QString &look_name, bool codeFound)
{
    if (codeFound)
        return false;
    // Enter (13) on two empty boxes opens nothing. Enter with an unknown code opens the list, as
    // does another key even with empty boxes.
    return nkeycode != 13 || !look_code.isEmpty() || !look_name.isEmpty();
}

bool lookGerMatches(const eng::Record &r, const QString &mg, const QString &look_name)
{
    // Compares one character, so class "1" accepts "1023"; an mg longer than one character matches
    // no customer.
    if (!mg.isEmpty() && r.value(u"D11_CODE").toText().left(1) != mg)
        return false;
    return look_name.isEmpty() || nameContains(r.value(u"D11_CNAME").toText(), look_name);
}

void look_ger(eng::WorkAreas &areas, const QString &mg, const QString &look_code, const QString &look_name,
              int nkeycode)
{
    eng::Cursor &customers = areas.area(QStringLiteral("im_ger"));
    // Customers added by other stations since start-up must be found too.
    customers.requery();

    // look_code is not part of the condition, so after an unknown code the list still offers the
    // customers of the class and name asked for.
    eng::Cursor::Predicate where;
    if (!mg.isEmpty() || !look_name.isEmpty())
        where = [mg, look_name](const eng::Record &r) { return lookGerMatches(r, mg, look_name); };
    const int nameIndex = customers.requireField(u"d11_cName");
    const eng::Cursor::KeyFn byName = [nameIndex](const eng::Record &r) { return r.value(nameIndex); };
    eng::MemCursor &result = eng::selectInto(areas, QStringLiteral("Ger_Search"), customers,
                                             {QStringLiteral("d11_Code"), QStringLiteral("d11_cName"),
                                              QStringLiteral("d11_여신액")},
                                             where, byName);

    bool found = false;
    // Searched in the filtered result, not in im_ger: an existing code outside the class or name
    // fragment counts as not found.
    if (nkeycode == 13 && !look_code.isEmpty())
        found = result.locate([&](const eng::Record &r) { return sameCode(r.value(0), look_code); });

    if (lookGerOpensList(nkeycode, look_code, look_name, found)) {
        // A search that failed above leaves the result past its last row; the list should start at
        // the first.
        if (result.eof())
            result.goTop();
        const QList<ui::BrowseColumn> columns{
            {QStringLiteral("d11_Code"), 10, QStringLiteral(" 거래처코드 "), {}, {}},
            {QStringLiteral("d11_cName"), 30, QStringLiteral(" 거래처 명 "), {}, {}},
            {QStringLiteral("d11_여신액"), 20, QStringLiteral(" 여신금액 "), QStringLiteral("999,999,999"), {}},
        };
        ui::BrowseWindow window(result, QStringLiteral(" > 거래처 자료  < "), columns, ui::CellRect{5, 40, 45, 130});
        window.browse();
    }

    // Nothing chosen (an empty list): the customer view goes past its end
    // rather than onto a customer with a blank code.
    const bool none = result.eof();
    // Column 0 is d11_Code, the first in the field list given to selectInto. At the end of the
    // result this text is no real code, which is why none is tested as well.
    const QString chosen = result.value(0).toText();
    // With none set the condition fails on each row, and the search runs off the end.
    customers.locate([&](const eng::Record &r) { return !none && sameCode(r.value(u"d11_code"), chosen); });
    // Selected last, so that the caller finds the result set current whatever the steps above
    // selected.
    areas.select(QStringLiteral("Ger_Search"));
}

} // namespace st
