/*
 * Translates popup slot numbers into a plant and a row and applies moves, removals and edits to
 * that plant's queue. A number that is no slot ends the action before a table is touched. A move
 * within one queue is a single shift, while a move across queues inserts into the target and then
 * removes from the source, carrying the printed flag along.
 */
#include "console/queue_slots.h"

#include "console/production_queue.h"
#include "engine/cursor.h"
#include "engine/work_areas.h"
#include "ui/messagebox.h"

namespace st {

namespace {

// Plant numbers other than 1 fall through to plant 2, so the slot must have been checked first.
Global<Arr> &flagsOf(Globals &g, int plant) { return plant == 1 ? g.sj1_prt : g.sj2_prt; }

bool confirmed(const PopupSlot &s, const QString &what, const QString &title)
{
    return ui::messagebox(slotQuestion(s.plant, s.row, what), ui::MB::YesNo | ui::MB::Stop, title) == ui::ID::Yes;
}

// A free row has schedule number 0: nothing to move or delete.
bool holdsOrder(eng::Cursor &queue, int row)
{
    if (row < 1 || row > queue.recordCount())
        return false;
    queue.go(row);
    return queue.value(u"code").toNumber() != 0;
}

// The whole number at the start of a text, blanks before it skipped; 0 when
// there is none.
int leadingNumber(QStringView text)
{
    text = text.trimmed();
    int n = 0, digits = 0;
    for (QChar c : text) {
        // isDigit also accepts digits of other scripts; the second test keeps to 0 to 9, for which
        // subtracting '0' gives the digit's value.
        if (!c.isDigit() || c.unicode() > '9')
            break;
        // A fifth digit makes the whole number 0, which keeps n below 10000: "12345" is no number
        // here, not 1234. Leading zeros count as digits too.
        if (++digits > 4)
            return 0;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

} // namespace

int popupSourceSlot(const QString &text2)
{
    return leadingNumber(text2);
}

int popupTargetSlot(const QString &combo)
{
    return leadingNumber(QStringView(combo).left(2));
}

PopupSlot popupSlot(int slot)
{
    if (slot >= 1 && slot <= kQueueSlots)
        return {1, slot};
    // Slot 13 becomes plant 2, row 3.
    if (slot > kQueueSlots && slot <= 2 * kQueueSlots)
        return {2, slot - kQueueSlots};
    return {};
}

QString slotQuestion(int plant, int row, const QString &what)
{
    return QString::number(plant) + QStringLiteral("호기") + QString::number(row).rightJustified(2) + what;
}

QString moveSlot(Globals &g, eng::WorkAreas &areas, int chosen, int target)
{
    const PopupSlot from = popupSlot(chosen), to = popupSlot(target);
    if (!from || !to || chosen == target)
        return {};
    eng::Cursor &source = areas.area(from.plant);
    if (!holdsOrder(source, from.row))
        return {};
    Arr &sourceFlags = flagsOf(g, from.plant).ref();
    if (from.plant == to.plant) {
        areas.select(from.plant);
        moveQueueRow(source, sourceFlags, from.row, to.row);
        return {};
    }
    // The values and the flag are copied out before either queue changes, as both are needed for
    // the insert.
    source.go(from.row);
    const QVector<eng::Value> row = source.rowValues(source.currentRow());
    const eng::Value flag = sourceFlags[from.row - 1];
    areas.select(to.plant);
    // The target first: a full queue refuses before the row leaves its own.
    if (!insertQueueRow(areas.area(to.plant), flagsOf(g, to.plant).ref(), to.row, row, flag))
        return kSlotTargetFull.arg(to.plant);
    areas.select(from.plant);
    // Moving slot 3 to slot 15 has by now written row 5 of plant 2, and here rows 4 to 12 of plant
    // 1 close the gap at row 3.
    removeQueueRow(source, sourceFlags, from.row);
    return {};
}

bool removeSlot(Globals &g, eng::WorkAreas &areas, int chosen)
{
    const PopupSlot s = popupSlot(chosen);
    // The tests run left to right, so the question appears just for a slot that holds an order.
    if (!s || !holdsOrder(areas.area(s.plant), s.row)
        || !confirmed(s, QStringLiteral(" 번 생산 자료를 삭제합니까?"), QStringLiteral("생산입력 자료 삭제")))
        return false;
    areas.select(s.plant);
    removeQueueRow(areas.area(s.plant), flagsOf(g, s.plant).ref(), s.row);
    return true;
}

std::optional<SlotEdit> editSlot(Globals &g, eng::WorkAreas &areas, int chosen)
{
    const PopupSlot s = popupSlot(chosen);
    if (!s || !confirmed(s, QStringLiteral(" 번 생산 자료를 수정합니까?"), QStringLiteral("생산입력 자료 수정")))
        return std::nullopt;
    (s.plant == 1 ? g.ip_pos : g.ip_pos2) = double(s.row);
    areas.select(s.plant);
    areas.area(s.plant).go(s.row);
    // Adding the ten slots back undoes popupSlot: plant 2, row 3 is slot 13 again.
    return SlotEdit{QString::number(s.plant) + QStringLiteral("호기 수정지시"), s.row + (s.plant == 2 ? kQueueSlots : 0)};
}

} // namespace st
