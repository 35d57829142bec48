#pragma once
// The batch-record tables in the station's work areas, and the two ends of
// a run on them: reading its input, and writing what a complete run leaves
// (the printout replaced in one step, then the tables). Work areas as the
// module has them: 33 REV, 35 HAB, 38 BATCH, 41 ETC, 43 DAYHAB, 44 MONHAB,
// 51 RAND1, 52 PP, 53 MDESIGN, 54 SONG_DATA (the day file), 60 SUPPAN (the
// imported day).
#include "batchrec/amounts.h"
#include "batchrec/computation.h"
#include "batchrec/names.h"

namespace eng {
class Cursor;
}

namespace st {
class Station;
}

namespace st::batchrec {

namespace area {
constexpr int REV = 33, HAB = 35, BATCH = 38, ETC = 41, DAYHAB = 43, MONHAB = 44, RAND1 = 51, PP = 52,
              MDESIGN = 53, SONG_DATA = 54, SUPPAN = 60;
}

// The mix-design table: setting batchrec.mdesign, QCDBF\MDESIGN.DBF when unset.
QString mixDesignPath(const Station &st);

// Opens winPath in area under alias unless that very file is open there
// under it (what was open in the area is closed first). Throws EngineError.
void openInArea(Station &st, int area, const QString &alias, const QString &winPath, bool exclusive);

// Opens the mix-design table shared in area 53 unless it is open there;
// a missing table gives the message naming it (nothing is opened).
std::optional<QString> openMixDesigns(Station &st);

// Opens the plant's tables that are not open yet in their areas (a table
// already open there on another file, another plant's, is replaced), the
// mix-design table shared in area 53 and the day file of the day for sole
// use in area 54. A missing mix-design table or day file gives a Stop
// naming it (nothing is opened for it); other failures throw EngineError.
std::optional<Stop> openBatchTables(Station &st, const PlantPaths &paths);

// What the run reads from the open tables (first records of ETC, RAND1 and
// PP, every design of MDESIGN in its order past any restriction, BATCH and
// the day file's visible rows in record order). Moves no record pointer.
RunInput readRunInput(Station &st, const PlantPaths &paths, bool wet);
Totals readTotals(Station &st);

// Restricts MDESIGN to one series (VAL(MSX) = series), as the run leaves it.
void restrictMixDesigns(eng::Cursor &mdesign, const QString &series);

// Writes a complete run: the printout is written beside its old copy and
// replaces it in one step; only then the day file's DATE, HAB, DAYHAB,
// MONHAB, ETC's dtot_time and REV. Returns a Stop (and changes nothing) when
// the printout cannot be written, REV cannot be held alone or a total does
// not fit its field.
std::optional<Stop> commitRun(Station &st, const PlantPaths &paths, const RunResult &r);

} // namespace st::batchrec
