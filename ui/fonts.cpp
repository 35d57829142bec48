/*
 * Picks a usable font family by asking QFontDatabase on each call, caching nothing; the order of
 * the Nanum names decides which one wins when both are installed.
 */
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace ui {

QString koreanFontFamily()
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : {QStringLiteral("NanumGothic"), QStringLiteral("NanumBarunGothic")})
        if (installed.contains(family))
            return family;
    return QGuiApplication::font().family();
}

QFont formFont(const QString &face, int pointSize, bool bold)
{
    QFont f(QFontDatabase::families().contains(face) ? face : koreanFontFamily(), pointSize);
    f.setBold(bold);
    return f;
}

} // namespace ui
