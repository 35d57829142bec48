#pragma once
// Windows-style paths of the old stations ("MADBF\etc.dbf", "print\SONG10",
// "G:\share\x.dbf") resolved below the program folder: backslashes and
// slashes both separate, every existing component is matched without regard
// to case, and a component that does not exist yet keeps the given spelling
// (so creating a new file keeps its name as written). Drive letters map to
// folders through the installation settings.
#include <QHash>
#include <QString>

namespace eng {

using DriveMap = QHash<QChar, QString>; // upper-case letter -> folder

// Resolves path below root. Throws EngineError(ErrSettings) for a drive
// letter that the map does not name. An absolute POSIX path is matched
// component by component from "/" the same way.
QString resolvePath(const QString &root, const QString &path, const DriveMap &drives = {});

// The same, reporting an unmapped drive as an empty result instead.
QString tryResolvePath(const QString &root, const QString &path, const DriveMap &drives = {});

// Finds name in dir without regard to case; the exact spelling wins. Empty
// when there is no such entry.
QString findEntryNoCase(const QString &dir, const QString &name);

} // namespace eng
