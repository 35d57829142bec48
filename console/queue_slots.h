#pragma once
// The queue-slot actions a host of the queue-slot popup calls (_exe of its
// buttons): move, remove and edit a slot of either production queue. The
// popup numbers the slots 1 to 20: 1-10 rows 1-10 of ch_ip1 (work area 1),
// 11-20 rows 1-10 of ch_ip2 (work area 2). Nothing is sent to a panel.
#include "data/globals.h"

#include <QString>
#include <optional>

namespace eng {
class WorkAreas;
}

namespace st {

struct PopupSlot {
    int plant = 0; // 1 or 2; 0 for no slot
    int row = 0;   // 1..kQueueSlots
    explicit operator bool() const { return plant != 0; }
};

// Slot 1..20 as plant and row; anything else is no slot.
PopupSlot popupSlot(int slot);

// The slots as the host reads the popup b_change1: the source is the number
// at the start of its Text2 ("12번을" is 12, "0번을" 0), the target the number
// in the first two characters of Combo1's displayed text (" 5" is 5; "00",
// blanks and letters 0). A number outside 1-20 is no slot.
int popupSourceSlot(const QString &text2);
int popupTargetSlot(const QString &combo);

// plant + "호기" + row (2 characters) + what, e.g. "2호기 3 번 생산 자료를 삭제합니까?".
QString slotQuestion(int plant, int row, const QString &what);

inline const QString kSlotTargetFull = QStringLiteral("%1호기 생산 대기열에 빈 자리가 없습니다. 이동하지 않았습니다.");

// _command1: moves slot chosen to slot target, the row with its printed
// flag. Within a queue the rows between move by one toward the chosen row;
// into the other queue the row leaves its own by the removal shift and
// takes the target row there, the rows in the way making room in a free
// slot. Refused, with nothing changed, when the target queue has no free
// slot: the refusal text is returned (empty when moved or nothing to do).
// Nothing to do unless both are slots, they differ and the chosen row holds
// an order (a schedule number other than 0).
QString moveSlot(Globals &g, eng::WorkAreas &areas, int chosen, int target);

// _command2: asks slotQuestion(" 번 생산 자료를 삭제합니까?") and on Yes
// removes the row by the removal shift of its queue. True when removed;
// a chosen number that is no slot, or a row without an order, asks nothing.
bool removeSlot(Globals &g, eng::WorkAreas &areas, int chosen);

// What the edit puts into the production-entry panel.
struct SlotEdit {
    QString title; // its Text22: "1호기 수정지시" / "2호기 수정지시"
    int slot = 0;  // its Text24: the row, plus 10 for plant 2
};
// _command4: asks slotQuestion(" 번 생산 자료를 수정합니까?") and on Yes sets
// ip_pos (plant 1) or ip_pos2 (plant 2) to the row and positions the queue
// on it; the host then shows its panel with these texts.
std::optional<SlotEdit> editSlot(Globals &g, eng::WorkAreas &areas, int chosen);

} // namespace st
