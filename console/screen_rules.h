#pragma once
// What the console shows under its configuration, and how its three
// switches look, decided without a window.
//
// The configuration's texts are one character each; a missing
// configuration file leaves them empty, which reads as no panel and no
// port in use: the device controls stay hidden.
#include <QColor>
#include <QString>

namespace st {

struct ConsoleVisibility {
    bool plant1Shipped = false; // Label1, Text2: bpan "1" or more
    bool plant1Switch = false;  // Label2, Optiongroup1: com1_use "1"
    bool plant2Switch = false;  // Label3, Optiongroup2: bpan "2" and com2_use "1"
    bool plant2Number = false;  // Text17: com2_use "1"
    bool handMadeSlip = false;  // Command8 enabled: eedit1 "Y"
    bool scheduleEntry = false; // OPT, Check4: yyejung "Y"
};
ConsoleVisibility consoleVisibility(const QString &bpan, const QString &com1Use, const QString &com2Use,
                                    const QString &eedit1, const QString &yyejung);

struct SwitchLook {
    QString caption;
    QColor colour;
};
// A panel link switch: "연결안함" in blue while off, "판넬연결" in red while on.
SwitchLook linkSwitchLook(bool on);
// The slip printing switch: "인쇄 함" at the start; after a click "인쇄  함"
// (two blanks) in red while printing, "인쇄안함" in blue while not.
SwitchLook printSwitchLook(bool printing, bool clicked);

} // namespace st
