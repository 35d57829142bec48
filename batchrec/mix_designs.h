#pragma once
// The mix designs as the main screen keeps them (SUPER1/SUPER2): the series
// in effect, gridchk's restriction and order, the 21 columns bound by
// position, and the code of a new design.
#include "engine/field.h"

#include <QString>
#include <QStringList>
#include <array>

namespace eng {
class Cursor;
}

namespace st::batchrec {

// The series as the screens hold it: the stored digit; blank (or anything
// but a digit) is "0", the series a blank MSX counts in.
QString seriesOf(const QString &sx);

// gridchk: MDESIGN restricted to the designs whose MSX reads as the
// series' number, in code order (CODE) or grade order (GMAX as
// text, then HCGD, then SLMP, numbers by value); the pointer on the first
// (toFirst false: left for the caller, who finds the first row anyway).
void showMixSeries(eng::Cursor &mdesign, const QString &series, bool byGrade, bool toFirst = true);

// The fields of the mix-design grid's 21 columns: CODE, GMAX, HCGD, SLMP,
// the fields at the positions g (PP.g1 to g5, counted from 1), SAND, SAND2,
// SAND3, CEMENT, CEMENT2, CEMENT3, WATER, WATER2, ADM, ADM1, ADM2, ADM3. A
// position that names no field, or a field the table lacks, is empty.
QStringList mixGridFields(const eng::FieldList &fields, const std::array<int, 5> &g);

// The code of a new design of a series: the highest CODE among the designs
// not marked deleted whose MSX reads as the series' number, plus 1. With
// none (or 0 the highest), plant 1 starts from digit * 1100 (100 for "0"),
// plant 2 at the digit followed by "001" itself (1001, 2001; 1 for "0").
// A code above 9999 is refused: CODE holds four digits, and a wider code
// cannot be read back.
struct NextMixCode {
    int code = 0;
    QString refusal; // the message; empty when the code may be taken
    bool ok() const { return refusal.isEmpty(); }
};
NextMixCode nextMixCode(const eng::Cursor &mdesign, const QString &series, int plant);

// A new design at the end: MSX the series, CODE, GMAX "00", 0 in WATER,
// WATER2, ADM, ADM1, ADM2 and ADM3; the pointer on it.
void appendMixDesign(eng::Cursor &mdesign, const QString &series, int code);

} // namespace st::batchrec
