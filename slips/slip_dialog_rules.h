#pragma once
// What the slip dialog vomu_song decides without a window: the kind and
// company words, the layout and the way a slip goes out, the lookups over
// the master views, and the corrected issue's write-back.
//
// The write-back of a corrected slip is one unit of work on the shipping
// connection: the slip row of chul_song takes only the buffer fields that
// differ from the row as the view read it (the view's optimistic update
// refuses a field another station changed since), and both schedules the
// slip named, before and after, are recounted on the server. Refusals come
// before anything is written.
#include "engine/value.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace eng {
class Cursor;
}

namespace st {

class Station;

inline const QString kBadKind = QStringLiteral("잘못된 양식 지정 입니다.");
inline const QString kNoSuchSchedule = QStringLiteral("예정작업후 다시 작업해주세요!!!");

// The kinds 0 to 3 (their words: kindWord of masters/schedule.h).
bool validKind(double hon);
// 0 "자사송장", anything else "타사송장".
QString companyWord(double prt);
// The company a box value stands for: 0, or 1 for anything else.
double companyOf(double prt);

// print\SONG3 + kind digit + company digit.
QString slipDialogLayout(double hon, double prt);

// With prt_use "DOS" the text slip whatever 송장인쇄 says; otherwise the
// layout, to the printer for 송장인쇄 1, as a preview else.
enum class SlipDialogPrint { TextSlip, Printer, Preview };
SlipDialogPrint slipDialogPrint(double 송장인쇄, const QString &prtUse);

// "자사송장 인쇄완료" or "타사송장 인쇄완료".
QString printedNotice(double prt);

// Truck lookup of the typed number (Text7) over the truck view: none
// ending so and 4 characters typed keeps the number without a driver; one
// truck (and something typed) takes it; anything else opens the picker.
struct TruckLookup {
    enum Way { Keep, Take, Picker } way = Picker;
    int row = -1; // Take: the truck's stored row
};
TruckLookup truckLookup(const eng::Cursor &cars, const QString &typed);

// The one visible row whose trimmed field begins with prefix (and, with
// alsoField, whose alsoField equals alsoValue trimmed); nullopt for none
// or several. Codes are compared here, never spliced into a condition.
std::optional<int> singlePrefixMatch(const eng::Cursor &c, QStringView field, const QString &prefix,
                                     QStringView alsoField = {}, const QString &alsoValue = {});
// The first visible row, in the cursor's order, whose trimmed field begins
// with prefix (an empty prefix finds none).
std::optional<int> firstPrefixMatch(const eng::Cursor &c, QStringView field, const QString &prefix);

// Whether two values of one field hold the same (texts without trailing
// blanks, numbers as numbers).
bool sameFieldValue(const eng::Value &a, const eng::Value &b);

// The fields of the buffer record that differ from the slip row of the
// view (fields both have, the view's updatable ones).
QStringList changedSlipFields(const eng::Cursor &buffer, const eng::Cursor &slips, int slipRow);

struct CorrectedWrite {
    bool stored = false;
    QString refusal; // shown by the dialog; nothing was written
    QStringList written;
};

// The corrected issue's checks and write-back for the slip slipId of
// chul_song from record 1 of song3_prt. Refused: a kind outside 0 to 3; no
// slip of the work day with the buffer's customer, site, mix and schedule
// (kNoSuchSchedule); a number another slip holds in the scope of the slip
// number's unique index (day, kind, entity); a slip that is gone; a field
// another station changed since the list read it. Stored: chul_song is
// re-read and stands on the slip, both schedules' rows are re-read, recpos
// and ccode name the slip's schedule, and the buffer's F_CARNO is the
// previous truck.
CorrectedWrite writeCorrectedSlip(Station &s, qint64 slipId);

} // namespace st
