#pragma once
// The load diversion (hoycar) without a window: the current slip of
// chul_song becomes a return trip ("회차") and a new slip for the same
// truck and load is issued under another schedule of the work day.
//
// Validated before anything is written: the slip counts (CHEK not 1), the
// target number names another schedule of the work day (on the server)
// with the slip's entity and kind. Then one unit of work, under the lock
// of slip numbering: the diverted slip's optimistic update, the booking of
// the load on the target as the plant-1 issue books it (NUGE1, NUGE2,
// F_TIME, F_CARNO), the new slip numbered 1 + the highest CONO of the
// entity's work-day slips of every kind (retried on the unique index), the
// old schedule's later slips shifted by one statement, and the recount of
// both schedules. Then the print buffer SONG3_PRT (with the new slip's
// previous truck), the print and a reload of an open car_disp.
#include <QString>

namespace st {

class Station;

inline const QString kDivertNoNumber = QStringLiteral("회차할 예정 번호를 숫자로 입력하세요.");
inline const QString kDivertNotCounted = QStringLiteral("삭제 또는 회차된 송장은 회차할 수 없습니다.");
inline const QString kDivertNoSchedule = QStringLiteral("예정 %1 번은 작업일의 예정에 없습니다.");
inline const QString kDivertRefused = QStringLiteral("같은 법인, 같은 제품의 다른 예정으로만 회차할 수 있습니다.");

struct Diversion {
    int cono = 0;     // the new slip's number when diverted
    QString refusal;  // why nothing was written
    QString fCarno;   // the new slip's previous truck
    explicit operator bool() const { return cono > 0; }
};

// Diverts the current slip of chul_song to schedule targetText at the time
// timeText (empty or "-": the clock's HHMM). A refusal writes nothing; a
// refused optimistic update (another station changed the slip) throws
// EngineError(ErrUpdateConflict) after the slip list was re-read; a
// print error is thrown after the diversion was stored.
Diversion divertLoad(Station &s, const QString &targetText, const QString &timeText);

} // namespace st
