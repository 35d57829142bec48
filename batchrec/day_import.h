#pragma once
// The day import (read_day1/read_day2): the issued slips of one plant and
// day, read from the shipping database, become the rows of SUPPAN, one per
// slip and one more for a slip's mortar share. The slips are only read.
#include "engine/container.h"
#include "engine/value.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace eng {
class Cursor;
}

namespace st {
class Station;
}

namespace st::batchrec {

struct ImportOptions {
    int plant = 1;          // HOGI
    QDate day{};            // the chosen day
    QString sx{};           // PP's series of the first row, as stored
    bool keepMortarCode = false; // mmdes_chk 1: a mortar row keeps M_BCODE
};

// One SUPPAN row as the import writes it (the fields it names; the others
// stay blank).
struct ImportRow {
    int no = 0;
    QString time, msx, sno, bcode;
    double lube = 0;
    QString cno, bhap, scode, saho, hcode, hyun, bno;
};

struct DayImport {
    std::vector<ImportRow> rows;
    double total = 0; // each slip's whole LUBE, mortar included
};

// The slip's TIME with its hour zero-filled: " 930" -> "0930".
QString importTime(const QString &time);
// The series of a slip's BCODE: its first character when it is four
// characters long without blanks, else "0".
QString importSeries(const QString &bcode);
// Plant 2's truck number: the leading digits right-aligned in four ("0123"
// -> " 123", blank -> "   0").
QString plant2TruckNumber(const QString &cno);
// The mortar row's code from the slip's M_BCODE (right-trimmed: the field
// reads blank-padded): kept when keepCode; else plant 1 first character,
// "-", last three; plant 2 sx, "-", first character, last three.
QString mortarCode(int plant, const QString &mBcode, const QString &sx, bool keepCode);
// Plant 2's slip load: LUBE - MOLLUBE, plus 0.01 when BHAP begins with two
// blanks and LUBE written four wide ends in "00" (a whole load below 10).
double plant2SlipLoad(double lube, double mollube, const QString &bhap);

// The import over the view's visible rows in their order: slips of the
// plant (BNO HOGI or HOGI + 2) whose CHEK is neither 1 nor 5. Plant 1's
// mortar row gets no mix: its M_BCODE and M_BHAP hold the carrier.
DayImport importDay(const eng::Cursor &slips, const ImportOptions &o);

// SUPPAN emptied and given the rows (DATE the day, BNO the plant).
void writeImport(eng::Cursor &suppan, const DayImport &d, const ImportOptions &o);

// The view 슈퍼: read-only, every column of SONGJANG where date = ?ddate
// (the day bound as a parameter, never pasted into the text), no order.
eng::ViewDef dayViewDef(const eng::Container &c);

// The view 슈퍼 defined anew (read-only, every column of SONGJANG where
// date = ?ddate) and opened with ddate the day, bound as a parameter.
// Throws EngineError when the database cannot be reached.
std::unique_ptr<eng::Cursor> openDayView(Station &st, const QDate &day);

} // namespace st::batchrec
