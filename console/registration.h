#pragma once
// The registration of one load into a plant's production queue, decided
// and written without a window: which row takes it, the row's fields, the
// road the panel link gives afterwards, and the take-back of a queue row
// into the input row.
#include <QString>

namespace eng {
class Cursor;
}

namespace st {

// One load as the input row holds it (the boxes named in 송장1).
struct QueueEntry {
    QString cno, name;   // 1, 2
    double code = 0;     // 3
    QString bcode, type; // 4, 5 (also T_BCODE, T_TYPE)
    double lube = 0;     // 6 production quantity
    double s_lube = 0;   // 7 slip quantity
    QString time;        // 8 (the row keeps four characters)
    QString hyun, saho;  // 13: the site box and its tag
    double bincar = 0;   // 14 tare
    double hon = 0;      // 15 product kind number
    QString u_code, u_name; // 16, 17 carrier
};

// A queue row taken back for correction, as it held then.
struct TakenBack {
    int row = 0;
    double code = 0;
    QString cno;
};

// The row a registration writes into, or 0 with the refusal for Text27.
struct QueueSlot {
    int row = 0;
    QString refusal;
};
// Without a correction: the first free row, when it lies among the usable
// slots. With one: the row taken back, while it still holds the same
// schedule and truck (a removal or a resend in between moved the rows).
QueueSlot registrationSlot(eng::Cursor &queue, const QString &plant, const TakenBack *correcting);

// Writes the entry and BNO = plant into the row; TEMP, S_PRT, CONO and the
// mortar fields keep what they held. The pointer ends on the row.
void writeQueueEntry(eng::Cursor &queue, int row, const QueueEntry &e, const QString &plant);

// The road after the row is written.
enum class RegistrationRoad {
    Immediate, // no panel port in use: the immediate issue (Label137)
    Waits,     // link switched on: the row waits for the panel
    AskPrint,  // link switched off: "송장을 인쇄 합니까?"
};
RegistrationRoad registrationRoad(const QString &com1Use, const QString &com2Use, double bp1On);

// Whether a queue row may be taken back: a row among the usable slots
// that holds an order. Empty when it may; else the refusal for Text27.
QString takeBackRefusal(eng::Cursor &queue, int row);

} // namespace st
