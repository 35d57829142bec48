/*
 * Decides which queue row a load is registered in and writes the load there, giving refusals back
 * as texts. A new load takes the first free row, while a correction must find its remembered row
 * unchanged. writeQueueEntry does not check the row, so it needs one that registrationSlot
 * accepted.
 */
#include "console/registration.h"

#include "console/input_rules.h"
#include "console/production_queue.h"
#include "data/local_layouts.h"
#include "engine/cursor.h"

namespace st {

namespace {

QString fullQueue(const QString &plant)
{
    return plant + QStringLiteral("호기 더이상 입력이 안됨니다. 생산이 끝날때까지 기다리세요.");
}

bool inQueue(const eng::Cursor &queue, int row)
{
    return row >= 1 && row <= queue.recordCount();
}

} // namespace

QueueSlot registrationSlot(eng::Cursor &queue, const QString &plant, const TakenBack *correcting)
{
    if (!correcting) {
        const int row = firstFreeRow(queue);
        // The search covers all the records, so with ten orders waiting it can return row 11,
        // which is free but no usable slot and is refused like a full queue.
        if (row == 0 || row > kQueueSlots)
            return {0, fullQueue(plant)};
        return {row, {}};
    }
    const int row = correcting->row;
    bool same = inQueue(queue, row);
    if (same) {
        queue.go(row);
        // Row number alone proves nothing after a shift, so schedule and truck must both match.
        // The truck is compared trimmed, since padding blanks make no difference to it.
        same = queue.value(u"code").toNumber() == correcting->code
            && queue.value(u"cno").toText().trimmed() == correcting->cno.trimmed();
    }
    if (!same)
        return {0, QStringLiteral("%1번 생산지시가 그 사이 바뀌었습니다. 다시 선택하세요.").arg(row)};
    return {row, {}};
}

void writeQueueEntry(eng::Cursor &queue, int row, const QueueEntry &e, const QString &plant)
{
    queue.go(row);
    const auto put = [&queue](const char16_t *field, const eng::Value &v) { queue.replace(field, v); };
    put(u"cno", e.cno);
    put(u"name", e.name);
    put(u"bincar", eng::Value(e.bincar));
    put(u"code", eng::Value(e.code));
    put(u"saho", e.saho);
    put(u"hyun", e.hyun);
    put(u"bcode", e.bcode);
    put(u"t_bcode", e.bcode);
    put(u"type", e.type);
    put(u"t_type", e.type);
    put(u"lube", eng::Value(e.lube));
    put(u"s_lube", eng::Value(e.s_lube));
    put(u"time", e.time.left(4));
    put(u"bno", plant);
    put(u"hon", eng::Value(e.hon));
    put(u"u_code", e.u_code);
    put(u"u_name", e.u_name);
}

RegistrationRoad registrationRoad(const QString &com1Use, const QString &com2Use, double bp1On)
{
    if (!panelConfigured(com1Use, com2Use))
        return RegistrationRoad::Immediate;
    return bp1On == 1 ? RegistrationRoad::Waits : RegistrationRoad::AskPrint;
}

QString takeBackRefusal(eng::Cursor &queue, int row)
{
    // The range is tested before the pointer moves. Rows 11 and 12 are refused even when they hold
    // an order.
    if (row >= 1 && row <= kQueueSlots && inQueue(queue, row)) {
        queue.go(row);
        if (queue.value(u"code").toNumber() != 0)
            return {};
    }
    return QStringLiteral("%1번은 수정할 생산지시가 없습니다.").arg(row);
}

} // namespace st
