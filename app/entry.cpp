#include "app/entry.h"

#include "app/startup.h"
#include "data/station.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace st {

int runEntryProgram(int argc, char **argv, StationKind kind)
{
    QApplication app(argc, argv);
    app.setApplicationName(kind == StationKind::Shipping ? QStringLiteral("mirox") : QStringLiteral("avomu"));
    // Korean glyphs: the Nanum fonts when installed.
    for (const QString &family : {QStringLiteral("NanumGothic"), QStringLiteral("NanumBarunGothic")})
        if (QFontDatabase::families().contains(family)) {
            app.setFont(QFont(family, 10));
            break;
        }
    Station station(kind, QDir::currentPath());
    return runStation(station);
}

} // namespace st
