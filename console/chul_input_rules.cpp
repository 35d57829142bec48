/*
 * Turns a schedule's remainder and the panel's typed values into a proposed load, a plant number
 * and finished queue rows, with no window involved. The small functions are pure conversions; only
 * writePanelOrder changes data, through the cursor it is given. It relies on hasMortar to decide
 * between one row and two.
 */
#include "console/chul_input_rules.h"

#include "data/local_layouts.h"
#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/numbers.h"

namespace st {

PanelProposal panelProposal(double jan)
{
    // Rounding comes before the stop test, so a remainder of 0.004 becomes 0 and stops, while
    // 5.996 becomes 6.
    const double t = jan < 0 ? 0.0 : (jan >= 6 ? 6.0 : eng::roundHalfAway(jan, 2));
    return {t, t == 0};
}

QString remainderQuestion(double jan)
{
    return QStringLiteral("잔량을 확인해주세요 (") + eng::STR(jan, 6, 2) + QStringLiteral(" )");
}

int panelPlant(const QString &digit)
{
    // Only the first character counts: "3" gives plant 1, "4" gives plant 2.
    const int d = int(eng::VAL(digit.left(1)));
    return d % 2 == 1 ? 1 : 2;
}

QString scheduleLine(double code, const QString &saho, const QString &hyun, const QString &bhap)
{
    // Widths are CP949 bytes, not characters: a Hangul syllable takes two, so 20 bytes hold ten.
    auto part = [](const QString &t, int bytes) { return eng::cp949::decode(eng::cp949::fit(t, bytes)); };
    return eng::STR(code, 2) + QLatin1Char(' ') + part(saho, 20) + QLatin1Char(' ') + part(hyun, 20) + QLatin1Char(' ')
        + part(bhap, 12);
}

int scheduleNumberOf(const QString &line)
{
    return int(eng::VAL(line));
}

bool hasMortar(const PanelOrder &o)
{
    return eng::VAL(o.moltal) >= 1;
}

QString writePanelOrder(eng::Cursor &queue, int row, const PanelOrder &o)
{
    const bool mortar = hasMortar(o);
    // Tested before anything is written, so a refusal leaves the queue untouched. With ten slots,
    // row 9 can still take mortar in row 10.
    if (mortar && row + 1 > kQueueSlots)
        return kPanelMortarRow10;
    // Leaves the cursor on r, and the put calls that follow depend on that.
    auto blankRow = [&](int r) {
        queue.go(r);
        for (const eng::FieldDef &f : queue.fields())
            queue.replace(f.name, f.blank());
    };
    auto put = [&](const char *field, const eng::Value &v) { queue.replace(QString::fromLatin1(field), v); };
    blankRow(row);
    put("cno", eng::Value(o.cno));
    put("name", eng::Value(o.name));
    put("code", eng::Value(o.code));
    put("saho", eng::Value(o.saho));
    put("hyun", eng::Value(o.hyun));
    put("bcode", eng::Value(o.bcode));
    put("bhap", eng::Value(o.bhap));
    put("type", eng::Value(o.bhap));
    put("lube", eng::Value(o.lube));
    put("s_lube", eng::Value(o.s_lube));
    put("sotime", eng::Value(o.time));
    put("time", eng::Value(o.time));
    put("bno", eng::Value(o.bno));
    put("t_bcode", eng::Value(o.t_bcode));
    put("t_bhap", eng::Value(o.t_bhap));
    put("t_type", eng::Value(o.t_bhap));
    put("moltal", eng::Value(o.moltal));
    put("m_bcode", eng::Value(o.m_bcode));
    put("m_bhap", eng::Value(o.m_bhap));
    put("m_lube", eng::Value(o.m_lube));
    put("hon", eng::Value(o.hon));
    put("bincar", eng::Value(o.bincar));
    if (mortar) {
        // The mortar load behind the order: its own mix and quantity, no
        // truck and nothing on the slip.
        blankRow(row + 1);
        // Fields not set here, such as cno, name, moltal and bincar, keep the blanks from
        // blankRow.
        put("code", eng::Value(o.code));
        put("saho", eng::Value(o.saho));
        put("hyun", eng::Value(o.hyun));
        put("sotime", eng::Value(o.time));
        put("time", eng::Value(o.time));
        put("bno", eng::Value(o.bno));
        put("hon", eng::Value(o.hon));
        put("t_bcode", eng::Value(o.m_bcode));
        put("t_bhap", eng::Value(o.m_bhap));
        put("t_type", eng::Value(o.m_bhap));
        put("lube", eng::Value(o.m_lube));
        put("s_lube", eng::Value(0.0));
    }
    // The mortar branch moved the cursor to row + 1; this brings it back to the order itself.
    queue.go(row);
    return {};
}

} // namespace st
