/*
 * Creates the Qt application, names it after the station kind, picks its font, then lets
 * runStation drive a Station rooted in the working directory and passes its result back as exit
 * code.
 */
#include "app/entry.h"

#include "app/startup.h"
#include "data/station.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QDir>
#include <QFont>

namespace st {

int runEntryProgram(int argc, char **argv, StationKind kind)
{
    QApplication app(argc, argv);
    app.setApplicationName(kind == StationKind::Shipping ? QStringLiteral("mirox") : QStringLiteral("avomu"));
    // Korean glyphs: the Nanum fonts when installed.
    const QString korean = ui::koreanFontFamily();
    if (korean != QApplication::font().family())
        app.setFont(QFont(korean, 10));
    // Declared after app, so the station and the window it owns are destroyed while QApplication
    // still exists.
    Station station(kind, QDir::currentPath());
    return runStation(station);
}

} // namespace st
