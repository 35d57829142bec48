/*
 * Finds, reads, writes and copies layout tables on disk. A layout name is first turned into a
 * path, then the table is opened and its records are converted by the layout table functions.
 */
#include "report/layout_file.h"

#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/paths.h"
#include "report/layout_table.h"

#include <QDir>
#include <QFileInfo>

namespace rpt {

using eng::EngineError;

QString layoutPath(const QString &programDir, const QString &name)
{
    QString n = name.trimmed();
    // A bare "SONG100" becomes "print\SONG100.frx"; a name that already has a folder or a suffix
    // keeps it.
    if (!n.contains(u'\\') && !n.contains(u'/'))
        n = QStringLiteral("print\\") + n;
    if (QFileInfo(n).suffix().isEmpty())
        n += QStringLiteral(".frx");
    return eng::resolvePath(programDir.isEmpty() ? QDir::currentPath() : programDir, n);
}

Layout loadLayoutFile(const QString &frxPath, const QString &name)
{
    if (!QFileInfo::exists(frxPath))
        throw EngineError(eng::ErrReport, QStringLiteral("레이아웃 %1 이(가) 없습니다 (%2)").arg(name, frxPath),
                          QStringLiteral("REPORT FORM %1").arg(name));
    eng::LocalTable::Options opt;
    // Loading needs no write access to the layout.
    opt.readOnly = true;
    eng::LocalTable table(frxPath, eng::LocalTable::Mode::Shared, opt);
    return readLayoutRecords(table, name);
}

Layout loadLayout(const QString &programDir, const QString &name)
{
    return loadLayoutFile(layoutPath(programDir, name), name.trimmed());
}

QString saveLayoutFile(const Layout &layout, const QString &frxPath)
{
    const QString path = eng::LocalTable::create(frxPath, layoutTableFields());
    // Opened by the path that create returned, which is also what the caller gets, so both refer
    // to the table just made.
    eng::LocalTable table(path, eng::LocalTable::Mode::Exclusive);
    writeLayoutRecords(layout, table);
    table.close();
    return path;
}

void copyLayoutFiles(const QString &fromFrx, const QString &toFrx)
{
    if (!QFileInfo::exists(fromFrx))
        throw EngineError(eng::ErrReport, QStringLiteral("레이아웃 %1 이(가) 없습니다").arg(fromFrx), QStringLiteral("COPY FILE %1").arg(fromFrx));
    eng::LocalTable::copyFile(fromFrx, toFrx);
}

} // namespace rpt
