#pragma once
// The archive utilities of the program arkiv: zipfiles packs every file of
// a folder (files only, no subfolders) into a zip archive, replacing an
// archive of that name; unzipfiles unpacks an archive into a folder,
// keeping its folder structure. Both return the number of files packed or
// unpacked, or -1 with a message box saying why.
//
// Unpacking checks every entry first: an entry that would land outside the
// target folder (a "..", an absolute path or a drive, a link, a device, a
// path through a link already in the folder) refuses the whole archive, and
// nothing is written. The files go to a scratch folder inside the target
// and are moved into place only when every entry has been read, so a
// damaged archive leaves the folder as it was.
//
// Encryption: an archive is encrypted (AES-256) only with the archive key
// of the installation's credentials file (the line "archive=..." of the
// file the setting credentials names); without one it is a plain archive.
// The log says which; the key is never shown or logged.
#include "engine/credentials.h"

#include <QString>

namespace st {

struct ArchiveResult {
    int result = -1;  // files packed or unpacked; -1 failed
    QString message;  // why it failed (empty otherwise)
};

// The work on real folder paths with a given key (empty: no encryption).
ArchiveResult packFolder(const QString &zipPath, const QString &sourceDir, const eng::Secret &key);
ArchiveResult unpackArchive(const QString &zipPath, const QString &targetDir, const eng::Secret &key);

// The archive key of the running station's credentials file; empty when no
// credentials file or no key is configured. Throws EngineError(ErrSettings)
// for a credentials file that cannot be read or is readable by others.
eng::Secret archiveKey();

// The procedures of arkiv. Paths as the stations write them ("SODBF",
// "G:\backup\day.zip"): below the program folder, drive letters mapped by
// the installation settings.
int zipfiles(const QString &zipfilename, const QString &sourcedir);
int unzipfiles(const QString &zipfilename, const QString &targetdir);

} // namespace st
