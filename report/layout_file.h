#pragma once
// Layout files: the layout NAME of an installation is the dBase table
// print\NAME.frx below the program folder, with its memo file print\NAME.frt;
// names match without regard to case.
#include "report/layout.h"

namespace rpt {

// The table path of a layout name ("SONG100", "print\SONG100",
// "print\song100.frx"): below programDir, in the folder print unless the
// name has a folder, ".frx" added, matched without regard to case.
QString layoutPath(const QString &programDir, const QString &name);

// Reads a layout (shared, read only). Throws EngineError(ErrReport) naming
// the layout when it does not exist, and the table's error when it cannot
// be read.
Layout loadLayout(const QString &programDir, const QString &name);

// Reads a layout table at a file path.
Layout loadLayoutFile(const QString &frxPath, const QString &name);

// Writes (replaces) the layout table and its memo file. Returns the path.
QString saveLayoutFile(const Layout &layout, const QString &frxPath);

// Copies a layout's table and memo file over another layout path, replacing
// it without asking (the copy forms and the report tool's copy). Throws
// EngineError: ErrReport when the source does not exist, ErrFileInUse when
// the target is open elsewhere, ErrFileAccess when it cannot be written.
void copyLayoutFiles(const QString &fromFrx, const QString &toFrx);

} // namespace rpt
