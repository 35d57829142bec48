/*
 * Turns a Windows-style path into one with the spelling found on disk. resolveInto picks a
 * starting folder (root, a drive's folder or "/") and walks the components, asking findEntryNoCase
 * for the real name of each while the folders exist. resolvePath and tryResolvePath wrap it and
 * differ only in how they report an unmapped drive. Nothing is created on disk.
 */
#include "engine/paths.h"

#include "engine/error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace eng {

QString findEntryNoCase(const QString &dir, const QString &name)
{
    QDir d(dir);
    if (!d.exists())
        return {};
    // Besides saving the directory listing, this decides between two entries that differ only in
    // case.
    if (QFileInfo::exists(d.filePath(name)))
        return name;
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

namespace {

bool resolveInto(const QString &root, const QString &path, const DriveMap &drives, QString *out, QString *err)
{
    QString rest = path;
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString base = root;
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]):/?"));
    const auto m = drive.match(rest);
    if (m.hasMatch()) {
        const QChar letter = m.captured(1).at(0).toUpper();
        if (!drives.contains(letter)) {
            *err = QStringLiteral("드라이브 %1: 가 설정에 없습니다 (drive %1: is not mapped)").arg(letter);
            return false;
        }
        base = drives.value(letter);
        // "G:\share\x.dbf" leaves "share/x.dbf" here. The slash after the colon is optional, so
        // "G:share" is also taken from the drive's folder.
        rest = rest.mid(m.capturedLength());
    } else if (rest.startsWith(QLatin1Char('/'))) {
        base = QStringLiteral("/");
    }
    QString cur = QDir::cleanPath(base);
    bool exists = QFileInfo(cur).isDir();
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &p : parts) {
        if (p == QLatin1String("."))
            continue;
        if (p == QLatin1String("..")) {
            // Cuts the last component from the text alone, without following links.
            cur = QFileInfo(cur).path();
            continue;
        }
        // Once a component is missing, nothing below it can be matched, so the later names keep
        // their given spelling and the disk is not asked again.
        QString actual = exists ? findEntryNoCase(cur, p) : QString();
        if (actual.isEmpty()) {
            actual = p;
            exists = false;
        }
        // "/" already ends in a separator; adding another would give "//name".
        cur = cur == QLatin1String("/") ? cur + actual : cur + QLatin1Char('/') + actual;
    }
    *out = cur;
    return true;
}

} // namespace

QString resolvePath(const QString &root, const QString &path, const DriveMap &drives)
{
    QString out, err;
    if (!resolveInto(root, path, drives, &out, &err))
        throw EngineError(ErrSettings, err, path);
    return out;
}

QString tryResolvePath(const QString &root, const QString &path, const DriveMap &drives)
{
    QString out, err;
    return resolveInto(root, path, drives, &out, &err) ? out : QString();
}

} // namespace eng
