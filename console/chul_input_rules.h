#pragma once
// What the production-entry panel chul_input decides without a window: the
// load it proposes, the plant of a typed digit, the mortar split, its
// schedule list's lines, the rows it writes into a production queue.
#include <QString>

namespace eng {
class Cursor;
}

namespace st {

inline const QString kPanelMortarRow10 = QStringLiteral("몰탈 추가는 9번 지시까지 가능합니다.");
inline const QString kPanelLentKind = QStringLiteral("출하 지원구분 체크해주세요");

// The panel's proposal from a schedule's remainder JAN: held between 0 and
// 6 t (below 0 gives 0, 6 or more gives 6). stop: the remainder gives
// nothing (the stop box "잔량을 확인해주세요 (...)" is due).
struct PanelProposal {
    double tons = 0;
    bool stop = false;
};
PanelProposal panelProposal(double jan);
// "잔량을 확인해주세요 (" + JAN six wide with two decimals + " )".
QString remainderQuestion(double jan);

// The plant of a plant digit: 1 for an odd digit, 2 for an even one (0
// included). The digit itself goes into the row's bno.
int panelPlant(const QString &digit);

// A line of the schedule list: the number two wide, a blank, the first 20
// bytes of SAHO, a blank, the first 20 of HYUN, a blank, the first 12 of BHAP.
QString scheduleLine(double code, const QString &saho, const QString &hyun, const QString &bhap);
// The schedule number at the start of a line or typed text (0 for none).
int scheduleNumberOf(const QString &line);

// One order as the panel's boxes hold it.
struct PanelOrder {
    QString cno, name;     // Text60, Text61
    double code = 0;       // Combo1
    QString saho, hyun;    // Text63, Text64
    QString bcode, bhap;   // Text65, Text66 (the mix text and 9 bytes of HONHWA)
    double lube = 0;       // Text67 production
    double s_lube = 0;     // Text68 slip
    QString time;          // Text69 ("-" automatic)
    QString bno;           // Text70 the plant digit
    QString t_bcode, t_bhap; // Text1, Text2 production mix
    QString moltal;        // Combo2 mortar ratio
    QString m_bcode, m_bhap; // Text10, Text8 mortar mix
    double m_lube = 0;     // Text6 mortar quantity
    // What the slip issue reads and the old panel left as the free row had
    // it: the schedule's kind, the mix text, the truck's tare.
    double hon = 0;
    QString type;
    double bincar = 0;
};

// Whether the order carries a mortar load (ratio 1 or more).
bool hasMortar(const PanelOrder &o);

// Writes the order into row row of the queue (every field of the row
// rewritten: what a removed order left goes), and with mortar the mortar
// load into row + 1. The refusal text when that row lies beyond the slots
// (row 10 with mortar), nothing written then; empty when written.
QString writePanelOrder(eng::Cursor &queue, int row, const PanelOrder &o);

} // namespace st
