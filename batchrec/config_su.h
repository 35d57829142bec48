#pragma once
// The batch-record configuration files config.su1 (plant 1) and config.su2
// (plant 2) in the program folder: fixed-width text of which the first 60
// bytes are read. Byte 37 is the drive letter of the shipping PC's share
// (blank: "I:"), bytes 40-59 its folder (blank: none); the rest is not read.
#include <QByteArray>
#include <QString>

namespace st::batchrec {

struct ShareConfig {
    bool found = false;  // the file could be read
    QString drive;       // PSHA_D: "G:", or "I:" when blank or missing
    QString folder;      // PDef_dir: "WORK\", or empty when blank or missing
};

ShareConfig parseShareConfig(const QByteArray &bytes);
// Reads config.su<plant>; a missing or unreadable file gives found false
// with the defaults (the main screen says so).
ShareConfig readShareConfig(const QString &programFolder, int plant);

} // namespace st::batchrec
