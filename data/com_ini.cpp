/*
 * Fills the configuration globals in a fixed order: the bytes of the station file, the values
 * derived from them, then the settings row.
 */
#include "data/com_ini.h"

#include "data/config.h"
#include "data/station.h"
#include "engine/local_table.h"
#include "engine/paths.h"
#include "ui/messagebox.h"

#include <QFile>

namespace st {

void Com_Ini(Station &s)
{
    Globals &g = s.g();
    QByteArray bytes;
    QFile f(s.path(configFileName(s.kind())));
    if (f.open(QIODevice::ReadOnly)) {
        bytes = f.read(s.isShipping() ? 126 : 100);
        f.close();
    } else {
        ui::messagebox(QStringLiteral(" 환경 화일 열기 실패 "), ui::MB::OK);
    }
    // A missing file reads as an empty one: empty texts, zeros.
    cutConfig(s.kind(), bytes, g);
    // Must follow cutConfig, since it rewrites sha_d and def_dir from the raw text just cut.
    deriveConfig(g);

    eng::LocalTable etc(s.path(QStringLiteral("MADBF\\etc.dbf")), eng::LocalTable::Mode::Exclusive);
    etc.goTop();
    applySettingsRow(s.kind(), etc, g);
    etc.close();
}

} // namespace st
