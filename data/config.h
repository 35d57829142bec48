#pragma once
// The station configuration: the fixed-width files config.chu (shipping,
// 126 bytes) and config.vom (status, 100 bytes) cut by bytes into the
// globals, and the first row of the settings table MADBF\etc.dbf.
#include "data/globals.h"

#include <QByteArray>

namespace eng {
class Cursor;
}

namespace st {

// Name of the station's configuration file in the program folder.
QString configFileName(StationKind station);

// Cuts the file's bytes into the globals. Bytes past the end of a short
// file give empty texts and zeros. A missing file is read as empty bytes.
void cutConfig(StationKind station, const QByteArray &bytes, Globals &g);

// sha_d and def_dir as both stations derive them after reading the file.
void deriveConfig(Globals &g);

// The serial settings text of block n (1..4): speed, parity, data bits and
// stop bits joined by commas, each exactly as stored, blanks included.
QString serialSettings(const Globals &g, int block);

// Copies the first row of etc.dbf (the cursor stands on it) into the globals.
void applySettingsRow(StationKind station, const eng::Cursor &etc, Globals &g);
// What the status form's hidden maintenance reloads from the current row:
// nname_tel (trimmed name_tel), eedit1 (edit1), yyejung (yejung), ddong (dong).
void applyMaintainedSettings(const eng::Cursor &etc, Globals &g);

} // namespace st
