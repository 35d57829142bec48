/*
 * Lists the carriers of the customer view in a browse window and puts the row it is left on into
 * two boxes of a form. pickCarrier re-reads and orders the view, runs the window and then reads
 * the pick off the cursor; 운반회사 wraps that for a form, and app_bl adds rows from inside the
 * window. They all share the one im_ger cursor, so whatever moves it last decides the pick.
 */
#include "masters/carrier_popup.h"

#include "data/station.h"
#include "engine/cursor.h"
#include "masters/handover.h"
#include "masters/master_codes.h"
#include "masters/picker_frame.h"
#include "ui/browse.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

namespace st {

namespace {

bool isCarrier(const eng::Record &r, int code)
{
    return r.value(code).toText().startsWith(QLatin1Char('6'));
}

} // namespace

void app_bl(eng::Cursor &customers, ui::BrowseWindow *list)
{
    const int code = customers.requireField(u"D11_CODE");
    // The next carrier follows the codes of class 6 among all customers.
    const CodeProposal p = nextCarrierCode(codesOf(customers, QStringLiteral("D11_CODE")));
    if (!p.ok()) {
        ui::messagebox(p.refusal);
        return;
    }
    customers.appendBlank();
    // Until the code is written the new row is blank and fails the list's row condition, so the
    // refresh has to come after it.
    customers.replace(code, p.code);
    if (list)
        list->grid()->refresh();
}

CarrierPick pickCarrier(Station &s, bool enterPicks)
{
    eng::Cursor &ger = s.areas().area(QStringLiteral("im_ger"));
    ger.requery();
    const int code = ger.requireField(u"D11_CODE");
    ger.setOrder([code](const eng::Record &r) { return r.value(code); }, QStringLiteral("D11_CODE"));
    ui::BrowseWindow list(ger, QStringLiteral("> 운 반 회 사  <"),
                          {{.field = QStringLiteral("D11_CODE"), .chars = 10, .heading = QStringLiteral(" 거래처코드  ")},
                           {.field = QStringLiteral("D11_CNAME"), .chars = 30, .heading = QStringLiteral(" 거래처명 ")}},
                          ui::CellRect{5, 40, 35, 90});
    list.setRowCondition([code](const eng::Record &r) { return isCarrier(r, code); });
    list.setEditable(true);
    // F1 is app_bl only while the list shows.
    list.keyPress = [&](const ui::EngineKey &k) {
        // Enter in a cell being edited belongs to the editor and must not close the list.
        if (enterPicks && k.is(ui::Key::Enter) && !list.grid()->editing()) {
            list.accept();
            return true;
        }
        if (!k.is(ui::Key::F1))
            return false;
        app_bl(ger, &list);
        return true;
    };
    list.browse();
    CarrierPick p;
    p.escaped = list.escaped();
    // The row under the cursor is the pick; an empty list picks nothing.
    p.carrier = !ger.eof() && isCarrier(ger.record(), code);
    // Codes are edited in place, so the row can stop being a carrier while the list shows: 600001
    // changed to 100001 gives no pick.
    if (p.carrier) {
        p.code = ger.value(code).toText();
        p.name = ger.value(u"D11_CNAME").toText();
    }
    return p;
}

void 운반회사(Station &s, ui::Form *form)
{
    // However the list was closed, its row is the pick.
    const CarrierPick p = pickCarrier(s);
    // Without a carrier both boxes are overwritten with an empty text. Both are tried before the
    // throw, so a form lacking Text10 still gets the name.
    const eng::Value none{QString()};
    QStringList missed;
    if (!form || !putPickBox(form, QStringLiteral("Text10"), p.carrier ? eng::Value(p.code) : none))
        missed << QStringLiteral("Text10");
    if (!form || !putPickBox(form, QStringLiteral("Text9"), p.carrier ? eng::Value(p.name) : none))
        missed << QStringLiteral("Text9");
    if (!missed.isEmpty())
        throw missedTargets(missed);
}

} // namespace st
