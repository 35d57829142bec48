// The truck lookup of the older slip managers' truck cell (console/open.h).
#include "console/input_rules.h"
#include "console/open.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "engine/work_areas.h"
#include "masters/picker_call.h"
#include "ui/form.h"

namespace st {

SlipTruck slipTruck(Station &s, const QString &typed, ui::Form *owner)
{
    Globals &g = s.g();
    eng::Cursor &car = s.areas().area(QStringLiteral("im_car"));
    const QString text = typed.trimmed();
    const TruckMatches m = searchTrucks(car, text);
    if (m.kind == TruckSearchCase::Unregistered)
        return {true, text, QString()};
    if (m.kind == TruckSearchCase::One) {
        const eng::Record r(car, m.recnos.first() - 1);
        return {true, r.value(u"CNO").toText(), r.value(u"NAME").toText()};
    }
    // A bare pick: HEAD 10 writes the pick nowhere (no console box, no
    // queue row), FORM_chk is the form that asked, enabled again when the
    // picker closes.
    if (g.car_RECNO.exists())
        g.car_RECNO = double(m.recnos.isEmpty() ? 1 : m.recnos.first());
    g.look_code = text;
    g.head = 10.0;
    g.form_chk = owner;
    g.isediting = false;
    const QString result = callPicker(s, QStringLiteral("car"), text);
    if (result.trimmed().isEmpty())
        return {};
    const TruckPick pick = readTruckResult(result);
    return {true, pick.cno, pick.driver};
}

} // namespace st
