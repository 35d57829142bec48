#pragma once
// The day files of the shipping PC ("SO" + yymmdd + ".DBF" and its kin):
// tables that other programs write and this system only reads. A day file is
// opened shared and read-only through the engine's one table reader, and
// every field of every row is read once at opening, so a file that opens is
// known to read to its end; whatever stops it (no such file, a damaged
// header or record, text that is not CP949, a drive letter the installation
// does not map) becomes one message that names the file, and no table.
#include "engine/local_table.h"
#include "engine/paths.h"

#include <QString>
#include <memory>

namespace st {

class Globals;
class Station;

// The shipping PC's program folder on the shared drive, as a Windows path:
// sha_d + "\" + def_dir + "vanop\" (def_dir is empty or ends in "\").
QString vanopFolder(const QString &sha_d, const QString &def_dir);
// The slip day file of a day (yymmdd) there:
// sha_d + "\" + def_dir + "vanop\SODBF\SO" + yymmdd + ".DBF".
QString slipDayFileName(const QString &sha_d, const QString &def_dir, const QString &yymmdd);
// The same for the station's start-up day lcymd, with its sha_d and def_dir.
QString slipDayFileName(const Globals &g);

struct DayFile {
    QString name;    // the Windows path as given
    QString path;    // where it lies on this machine (empty: drive not mapped)
    std::unique_ptr<eng::LocalTable> table; // open, shared and read-only; null when unreadable
    QString message; // why it could not be read, naming the file; empty when it could

    bool ok() const { return table != nullptr; }
};

// Opens the day file name (a Windows path below programFolder, or on a
// drive of drives) and reads it through once. Never throws for the file's
// sake: a failure is in message.
DayFile readDayFile(const QString &programFolder, const QString &name, const eng::DriveMap &drives);
// The same with the station's program folder and drive settings.
DayFile readDayFile(const Station &s, const QString &name);

} // namespace st
