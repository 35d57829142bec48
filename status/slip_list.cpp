/*
 * Collects the slips of one schedule code into a cursor with its own work area. buildSlipList sets
 * up the filter in the globals, then has selectInto apply the row test, the columns and the sort
 * key. Columns and key look up field indexes in song once, so they fit records of that cursor.
 */
#include "status/slip_list.h"

#include "common/entity_filter.h"
#include "engine/cursor.h"
#include "engine/work_areas.h"

namespace st {

bool slipListMatches(const Globals &g, int code, const eng::Record &slip)
{
    if (slip.value(u"CODE").toNumber() != code)
        return false;
    const double chek = slip.value(u"CHEK").toNumber();
    return chek != 1 && chek != 5 && swhereMatches(g, 2, slip);
}

std::vector<eng::SelectColumn> slipListColumns(const eng::Cursor &song)
{
    auto col = [&](const char16_t *field, const char16_t *as) {
        const int i = song.requireField(field);
        eng::FieldDef f = song.fields().at(i);
        f.name = QString::fromUtf16(as);
        return eng::SelectColumn{f, [i](const eng::Record &r) { return r.value(i); }};
    };
    const int cno = song.requireField(u"CNO"), name = song.requireField(u"NAME");
    // The 2 is for the parentheses: widths 4 and 10 give 16, enough even for a name that fills its
    // field.
    const int truckWidth = song.fields().at(cno).width + song.fields().at(name).width + 2;
    eng::SelectColumn truck{{.name = QStringLiteral("차번호"), .type = 'C', .width = truckWidth},
                            [cno, name](const eng::Record &r) {
                                return eng::Value(r.value(cno).toText() + QLatin1Char('(')
                                                  + r.value(name).toText().trimmed() + QLatin1Char(')'));
                            }};
    return {col(u"CODE", u"예정"),  col(u"SAHO", u"거래처"), col(u"HYUN", u"현장명"), col(u"BHAP", u"규격명"),
            col(u"LUBE", u"출하량"), col(u"TIME", u"시간"),   truck,                   col(u"NUGE1", u"대수"),
            col(u"NUGE2", u"누적량"), col(u"CHEK_CONT", u"수정"), col(u"BNO", u"호기")};
}

eng::Cursor::KeyFn slipListOrder(const eng::Cursor &song)
{
    const int saho = song.requireField(u"SAHO"), hyun = song.requireField(u"HYUN"), time = song.requireField(u"TIME");
    // The texts hold their fields' widths: one key sorts by all three.
    return [saho, hyun, time](const eng::Record &r) {
        return eng::Value(r.value(saho).toText() + r.value(hyun).toText() + r.value(time).toText());
    };
}

eng::MemCursor &buildSlipList(eng::WorkAreas &areas, const eng::Cursor &song, Globals &g, int code)
{
    // Must run before the select, since slipListMatches tests each row against the filter under
    // the same number 2.
    법인구분_swhere(g, 2);
    const int selected = areas.selected();
    auto list = eng::selectInto(kSlipListName, song, slipListColumns(song),
                                [&g, code](const eng::Record &r) { return slipListMatches(g, code, r); },
                                slipListOrder(song));
    // The reference is taken before the pointer moves into the work area; the cursor itself stays
    // in place, so it is valid while that area keeps it open.
    eng::MemCursor &out = *list;
    const int area = areas.number(kSlipListName);
    areas.open(area, std::move(list), kSlipListName);
    out.goBottom();
    // Puts back the area the caller had selected, in case opening the list changed it.
    areas.select(selected);
    return out;
}

} // namespace st
