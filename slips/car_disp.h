#pragma once
// The slips of one schedule (car_disp) without a window: the list
// myResult, the in-grid correction, the actions on one slip and on a range,
// the move of every slip to another schedule, the renumbering and the
// recount on leaving.
//
// The list holds the work day's slips of the schedule number whose CHEK is
// not 1, whatever the entity and product selectors say: schedule numbers
// are unique on a work day, and these are exactly the slips the recount
// counts. A list row names its slip by (CODE, CONO).
//
// Every write is one unit of work on the shipping connection: a changed
// cell is sent at once (optimistically; a load with the schedule's
// recount); the move and the renumbering are server statements under the
// schedule rows' locks, with both schedules recounted; nothing the screen
// shows is ever sent back as a total.
#include "engine/value.h"

#include <QString>
#include <memory>

namespace eng {
class Connection;
class Cursor;
class MemCursor;
class ViewCursor;
} // namespace eng

namespace st {

class Station;

inline const QString kCarDispMarker = QStringLiteral("CARDISP.$$$");
inline const QString kMoveNoTarget = QStringLiteral("새로운 예정 번호를 선택해야합니다.");
inline const QString kMoveRefused = QStringLiteral("같은 법인, 같은 제품의 예정으로만 이동할 수 있습니다.");
inline const QString kMoveCheck = QStringLiteral("예정의 출하량, 잔량 및 차대수를 확인 하시기 바랍니다.");
inline const QString kRangeAgain = QStringLiteral("입력을 다시해주십시요.");
inline const QString kRenumberRefused =
    QStringLiteral("다른 곳에서 이 예정의 송장을 바꾸었습니다 (발행, 삭제 또는 출하량). 목록을 다시 읽었고 아무것도 바꾸지 "
                   "않았습니다. 다시 하십시오.");

// A schedule of the work day as the server holds it now.
struct ServerSchedule {
    bool found = false;
    qint64 id = 0;
    double code = 0, hon = 0, ye = 0, ch = 0, nuge = 0;
    QString entity; // empty counts as "001"
};
ServerSchedule scheduleOnServer(eng::Connection &c, const QString &workDay, double code);

// Whether a load of that entity and kind, now under schedule fromCode, may
// go to target: another schedule of the work day with the same entity
// (empty counts as "001") and kind. Empty: it may; else the refusal.
QString targetRefusal(const QString &entity, double hon, double fromCode, const ServerSchedule &target);

// The schedule number a Combo1 text chooses: the numeric value of its
// first two characters; 0 when none.
int chosenSchedule(const QString &comboText);

// The slip field a grid column writes (the fixed table of the screen):
// Column2 CNO, Column4 TIME, Column5 LUBE, Column6 NUGE2, Column7 TEMP,
// Column8 NUGE1, Column9 M_BCODE, Column14 REMK; empty for any other.
QString carDispField(const QString &columnName);

// The time of a new slip: the typed text, or for an empty one or one
// holding "-" the clock's HHMM.
QString newSlipTime(const QString &typed);

class CarDisp {
public:
    CarDisp(Station &s, double code);
    ~CarDisp();

    double code() const { return m_code; }
    Station &station() { return m_s; }
    // myResult (in its own work area).
    eng::MemCursor &list();

    // Re-reads chul_song (pending rows sent first) and the list; the row of
    // slip keepCono becomes current, else list position keepPos (lowered
    // to the last row), else the first.
    void reread(double keepCono = -1, int keepPos = 0);

    // Header and totals of the list.
    struct Header {
        QString scode, saho, hcode, hyun, bcode, bhap;
    };
    Header header();
    double totalLoad();
    int totalCount();

    // The slip of the current list row made current in chul_song (looked
    // up by CODE and CONO among the work day's slips); false when gone.
    bool findSlip();
    bool findSlip(double cono);

    // columnclick: the cell of the column (by name) of the current list row
    // changed to value. Written at once into the slip (a load with the
    // recount of its schedule); the carrier column takes code and name
    // (carrierName) and re-reads the list. Throws EngineError
    // (ErrUpdateConflict) after re-reading when another station changed
    // the slip meanwhile; false when the slip is gone (the list re-read).
    bool columnclick(const QString &columnName, const eng::Value &value, const QString &carrierName = {});

    // The carrier column: the pop-up; Esc keeps the old carrier.
    void pickCarrier();

    // Command2: reissue of the current slip (layout SONG3 + HON + PRT).
    void reissue();
    // Command3: void of the current slip.
    void voidSlip();
    // Command4: corrected issue (CHEK 3, the buffer), then the dialog.
    void corrected();
    // Command9: reissue of list rows from to to; returns how many slips
    // were reissued (-1: refused or cancelled).
    int reprintRange(double from, double to);
    // Command6: the move of every slip to the schedule Combo1 chooses.
    // Returns true when the slips moved.
    bool move(const QString &comboText);
    // Command7: the renumbering. Returns true when it was written.
    bool renumber();
    // Quit and Esc: the recount, the day totals and the truck list.
    void leave();

private:
    eng::ViewCursor &song();
    QString slipLayoutOf() const;

    Station &m_s;
    double m_code;
    bool m_read = false; // myResult holds this schedule's list
};

} // namespace st
