#pragma once
// What the day-slip list (sup_song1/sup_song2) computes without a window:
// the band of a delivery time in PP, the band fills of a delivery row, the
// mix code typed into a row, the texts a found design gives it, the day's
// load, and the day file's opening from the imported rows.
#include <QString>
#include <functional>
#include <optional>

namespace eng {
class Cursor;
}

namespace st {
class Station;
}

namespace st::batchrec {

struct PlantPaths;

// The PP row (physical) whose band holds time: from its time, included, to
// the next row's time, excluded (times and HHMM read as numbers, blank 0);
// the last row only ends the band before it. -1 for no band.
int bandOf(const eng::Cursor &pp, double time);

// Row dayRow of the day file takes the band values of PP's row ppRow: sand
// and coarse moisture, JANS<s>G<g> from ejs<s>g<g> and GULG<g>S<s> from
// ejg<g>s<s> (the shares as the computation reads them), HOY1 and HOY2 only
// with water. Plant 1 fills sands S1-S3, plant 2 S1-S2; both G1-G4.
void fillFromBand(eng::Cursor &day, int dayRow, const eng::Cursor &pp, int ppRow, int plant, bool water);

// The opening fill: every row not marked deleted, in stored order, takes
// its band; a row in no band what the row before it took (the first PP's
// first row), HOY1 and HOY2 included.
void openingFill(eng::Cursor &day, const eng::Cursor &pp, int plant);

// Leaving a row's time cell: the band of its time, or PP's first row; the
// reclaimed-water allowances stay.
void timeCellFill(eng::Cursor &day, int dayRow, const eng::Cursor &pp, int plant);

// The mix code typed into "배합코드": the series (its first character when
// that reads 1 to 9, else "1") and the code number (plant 1 the whole text
// read as a number, plant 2 the text from its third character).
struct TypedMix {
    QString series;
    int code = 0;
};
TypedMix typedMix(int plant, const QString &typed);

// The code text and mix name a design gives a row: plant 1 "1101" and
// "25-24-150"; plant 2 "1-1101" and "25- 24-15" (strength in three, slump
// in two, code in four; a number too wide is asterisks).
struct MixTexts {
    QString code, name;
};
MixTexts mixTexts(int plant, const QString &series, double code, const QString &gmax, double hcgd, double slmp);

// LUBE over the rows not marked deleted.
double dayLoad(const eng::Cursor &day);

// The day file at the list's opening, open for sole use as SONG_DATA in
// area 54 on its first row. Missing: made from the template and given
// SUPPAN's rows (fields by name, deleted rows left out), SUPPAN emptied.
// Existing: replaced by SUPPAN's rows only when SUPPAN holds rows and
// replace() answers yes; with SUPPAN empty it is kept without a question.
// SUPPAN's rows of another day than the file's are refused (the text
// names both days) and nothing changes. A file left without rows gets one
// blank row of series sx; else the opening fill runs.
std::optional<QString> openDayFile(Station &st, const PlantPaths &paths, const QString &sx, int plant,
                                   const std::function<bool()> &replace);

} // namespace st::batchrec
