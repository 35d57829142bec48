#pragma once
// The day list of the start-date box: the days for which a slip day file
// ("SO" + yymmdd + ".DBF") lies in the slip folder, as the local table
// DAT\FNAME (field FNAME, "20yy/mm/dd"), ordered by day with the latest
// current. The old index file IDX\F_NAME is the cursor's order here.
#include "engine/paths.h"

#include <QString>
#include <QStringList>

namespace eng {
class Cursor;
}

namespace st {

class Globals;
class Station;

// The folder prefix of the day files: "SODBF\SO" (below the program
// folder) when sha_d is not "C:" and p_dir holds "F:", otherwise
// sha_d + "\DEXRUN\vanop\SODBF\SO" (the shipping PC's program folder).
QString dayListPrefix(const QString &sha_d, const QString &p_dir);
// The same from the station's globals. The shipping station creates no
// p_dir: it counts as empty there.
QString dayListPrefix(const Globals &g);

// The names of the files and directories whose name is prefix's last part
// followed by "*.dbf", without regard to case, in name order. Empty when
// the folder does not exist or lies on a drive the settings do not map.
QStringList dayFileNames(const QString &programFolder, const QString &prefix, const eng::DriveMap &drives);

// The day of a listed name: "20" + characters 3-4 + "/" + 5-6 + "/" + 7-8
// of the trimmed name (SO240307.DBF gives 2024/03/07); empty when its third
// character is no digit (SOMMARY.DBF).
QString dayOfFileName(const QString &name);

// Fills the list (a table opened exclusive): emptied, one row per name, the
// rows of names without a day removed, the others holding their day;
// ordered by FNAME and standing on the last row.
void fillDayList(eng::Cursor &list, const QStringList &names);

// Orders the list by FNAME and goes to its last (latest) day.
void orderDayList(eng::Cursor &list);

// Opens DAT\FNAME exclusive in the next free work area (the fixed areas of
// the station stay as they are), fills it from the slip folder the
// station's globals name and returns the area's number.
int openDayList(Station &s);

} // namespace st
