#pragma once
// The hand-over of a pick, shared by every picker: which targets a pick is
// written into, decided from the station, the picker and the hand-over
// globals without a window (handOverPlan), and the writer of one target
// (writePick).
//
// Targets are rows of the station's record sets (the schedule row recpos of
// chul_yejung, the slip print buffer SONG3_PRT, the current row of a plant's
// production queue) and boxes of the form in FORM_chk (the console's truck
// and driver boxes, the slip dialog's boxes, the status form's truck boxes,
// the schedule-entry panel yej_input1). A form takes its boxes through
// PickReceiver when it implements it, else by its text boxes' names.
#include "data/globals.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace st {

class Station;

enum class PickerKind { Car, Ger, Hyun, Bhap, Material };

enum class PickTarget {
    ScheduleRow,   // chul_yejung, record recpos (lowered to the row count; 0: where it stands)
    Song3Prt,      // the current record of SONG3_PRT
    SlipBoxes,     // the slip dialog's boxes on FORM_chk
    PanelBoxes,    // the schedule-entry panel FORM_chk.yej_input1
    ConsoleBoxes1, // the console's plant-1 truck and driver boxes (Text22, Text35)
    ConsoleBoxes2, // the plant-2 ones (Text30, Text36)
    Queue1,        // the current row of ch_ip1
    Queue2,        // the current row of ch_ip2
    StatusBoxes,   // the status station's FORM_chk.Text7 and Text8
};

// The hand-over globals as the opener left them. An unset HEAD or HEAD1
// counts as 0.
struct HandOverFlags {
    std::optional<double> head;
    double 임의발행 = 0;
    double 수정발행 = 0;
    double bp1Sele = 0;
    double bp2Sele = 0;
    std::optional<double> head1;
};

struct HandOverPlan {
    // HEAD 10: maintenance or the result value only; nothing is written.
    bool maintenance = false;
    // In writing order.
    QList<PickTarget> targets;
    // HEAD afterwards; nullopt: left as it was.
    std::optional<double> headAfter;
};

// Where a pick goes. shipping: the station as ch_vomu tells it.
HandOverPlan handOverPlan(bool shipping, PickerKind picker, const HandOverFlags &flags);

// The flags as the station's globals hold them (a global the station does
// not create, or one still false, as unset or 0).
HandOverFlags handOverFlags(const Globals &g);

// The shipping station as the pickers tell it: ch_vomu "CHUL" (the station's
// kind while the configuration has not been read).
bool shippingStation(const Station &s);

// One value for a box or field of a target.
struct PickWrite {
    QString name;
    eng::Value value;
};
using PickWrites = QList<PickWrite>;

// Writes the values into the target. A target that is gone (FORM_chk holds
// no form, no panel, no row to write) or lacks a box or field is skipped;
// the result names what was missed ("FORM_chk.Text22"), empty when all was
// written.
QStringList writePick(Station &s, PickTarget target, const PickWrites &writes);

// A form, or a panel on one, that takes picks into its boxes itself.
class PickReceiver {
public:
    virtual ~PickReceiver() = default;
    // Puts the value into the box; false when it has no box of that name.
    virtual bool receivePick(const QString &box, const eng::Value &value) = 0;
};

// Puts a value into a box of host: through its PickReceiver when it is
// one, else into its text box of that name (names ignore case). False when
// it has none.
bool putPickBox(QWidget *host, const QString &box, const eng::Value &value);

// The error a hand-over reports after the picker closed, naming what it
// could not write.
eng::EngineError missedTargets(const QStringList &missed);

} // namespace st
