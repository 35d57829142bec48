#pragma once
// The day files of the day before the demo's work day, as the shipping
// station's own program would have left them: "YEDBF\YE<yymmdd>.DBF" and
// "SODBF\SO<yymmdd>.DBF" in the program folder (the past-day review
// o_chul1 reads them) and again below the shared folder that drive G: maps
// to (share\VANOP\..., which 배차현황 reads through sha_d "G:").
#include <QString>

namespace st::demo {

struct DemoFolder;

// Writes both pairs from the shipping database's schedules and slips of
// made.batchDay (nothing on an empty day) and maps drive G: to "share" in
// the folder's stations.ini.
void writeDayFiles(const QString &folder, const DemoFolder &made);

} // namespace st::demo
