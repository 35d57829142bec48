#pragma once
// The key actions on one issued slip of the work day (del_input): void,
// restore, return trip, reissue, corrected issue, plant swap and trip-only
// on the current row of chul_song.
//
// Each change is one unit of work on the shipping connection: the slip
// view's optimistic update (refused when another station changed the same
// columns since the list read them) and the server-side recount of the
// schedule the slip names as read and of the one it names on the server at
// commit. Then the slip row is re-read and the pointer put back on it by
// id. The older program form (SlipActionForm::Program) differs only in its
// table of differences: the return trip's remark is always "임의 회차", a
// restore only from 1, no StandbyUpdate, and the main form's day totals and
// schedule grid are refreshed afterwards.
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

namespace eng {
class Cursor;
class ViewCursor;
} // namespace eng

namespace st {

class Station;

enum class SlipActionForm { Method, Program };

inline constexpr int kActVoid = 7, kActRestore = 22, kActReturn = -1, kActReissue = -2, kActCorrected = -3,
                     kActPlantSwap = -4, kActTripOnly = -5, kActWaterTrucks = 77;

struct SlipAction {
    int code;
    QString question; // empty: no question
    int status;       // -1: none
    QString word;
};
const QList<SlipAction> &slipActions();
const SlipAction *slipAction(int code);

inline const QString kReissueOfVoidRefused =
    QStringLiteral("삭제 또는 회차된 송장은 재발행할 수 없습니다. 먼저 복구하십시오.");

// What an action writes on a slip as read (CHEK, CHEK_CONT, BNO): nothing
// (write false) when it does not apply; a refusal text when it must not be
// done.
struct SlipChange {
    bool write = false;
    double chek = 0;
    QString word;
    std::optional<QString> remk;
    std::optional<QString> bno;
    bool standby = false; // StandbyUpdate after the change
    bool print = false;   // the reissue's printout
    bool buffer = false;  // the slip goes into SONG3_PRT
    QString refusal;
};
SlipChange slipChange(int code, double chek, const QString &word, const QString &bno, const QString &reason,
                      SlipActionForm form);

// The slip view on the row with this server id (the first row when it
// shows none), and the schedule view's rows of these numbers re-read.
void goToSlipId(eng::ViewCursor &slips, qint64 id);
void refreshScheduleRows(Station &s, std::initializer_list<double> codes);

// The plant number after a swap: "1" <-> "2", "3" <-> "4"; nothing for any other.
std::optional<QString> swappedPlant(const QString &bno);

// The previous truck of a slip: among the slips of slips with that CODE,
// CHEK not 1 and NUGE1 below nuge1, the CNO of the one with the highest
// NUGE1; blank when there is none.
QString previousTruckOf(const eng::Cursor &slips, double code, double nuge1);

// Record 1 of the buffer takes every field of the current row of slip
// under the same name; fields the slip has not (CARNUM, F_CARNO) keep
// their contents.
void copySlipToBuffer(const eng::Cursor &slip, eng::Cursor &buffer);

// How a reissue goes out: 송장인쇄 1 and prt_use "DOS" the text slip
// (print_data "3"); 송장인쇄 1 otherwise the layout "SONG3" + PRT to the
// printer; else nothing.
enum class ReissuePrint { Nothing, TextSlip, Layout };
ReissuePrint reissuePrint(double 송장인쇄, const QString &prtUse);
QString reissueLayout(double prt);

// Record 1 of SONG3_PRT out the way given: the text slip, or the layout
// (below the program folder) to the installation's printer or, preview,
// in a preview window.
void printSlipBuffer3(Station &s, ReissuePrint way, const QString &layout, bool preview = false);

struct SlipActionOutcome {
    bool answered = false; // Yes to the question (or no question)
    bool written = false;  // the slip's change was stored
    QString refusal;
    ReissuePrint printed = ReissuePrint::Nothing;
};

// What a caller other than the day's slip list changes in an action (the
// slips of one schedule): no question of the action's own (it asked
// already, or asks none), a refusal returned without a box (a range
// reprint skips such slips), and the reissue's own layout and way out.
struct SlipActionOptions {
    bool ask = true;
    bool refusalBox = true;
    QString layout;       // the reissue's layout; empty: reissueLayout(PRT)
    bool preview = false; // the reissue's layout in a preview window
};

// del_input(nKey, pRemark) on the current row of chul_song. An empty list
// does nothing. Refusals are shown (OK, stop icon); a refused update is
// thrown as EngineError(ErrUpdateConflict) naming the slip's number after
// the list was re-read; a printing error is thrown after the change was
// stored.
SlipActionOutcome del_input(Station &s, int nKey, const QString &pRemark, SlipActionForm form,
                            const SlipActionOptions &options = {});

} // namespace st
