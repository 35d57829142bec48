/*
 * Finds, opens and checks one table file: the Windows path is resolved, a plain file must lie
 * there, and the rows are read through before the table is handed out. A step that fails with an
 * EngineError ends in a message and leaves table null, so callers test ok() and need no handler
 * for that error. The path builders only join strings and never look at the disk.
 */
#include "common/day_file.h"

#include "data/globals.h"
#include "data/station.h"
#include "engine/error.h"
#include "engine/settings.h"

#include <QFileInfo>

namespace st {

namespace {

QString textOrEmpty(const Global<Txt> &g)
{
    // A global this station neither creates nor sets counts as empty, so the path is still built
    // from the other parts.
    return g.exists() || g.isSet() ? g.get() : QString();
}

QString unreadable(const QString &name, const QString &why)
{
    return QStringLiteral("일자 화일 %1 을(를) 읽을 수 없습니다.\n%2").arg(name, why);
}

// Reads every field of every visible row: damage and text that is not
// CP949 show here, before anyone copies a row.
void readThrough(const eng::LocalTable &t)
{
    const int fields = t.fieldCount();
    for (int row : t.visibleRows())
        for (int f = 0; f < fields; ++f)
            (void)t.valueAt(row, f);
}

} // namespace

QString vanopFolder(const QString &sha_d, const QString &def_dir)
{
    return sha_d + QLatin1Char('\\') + def_dir + QStringLiteral("vanop\\");
}

QString slipDayFileName(const QString &sha_d, const QString &def_dir, const QString &yymmdd)
{
    return vanopFolder(sha_d, def_dir) + QStringLiteral("SODBF\\SO") + yymmdd + QStringLiteral(".DBF");
}

QString slipDayFileName(const Globals &g)
{
    return slipDayFileName(textOrEmpty(g.sha_d), textOrEmpty(g.def_dir), textOrEmpty(g.lcymd));
}

DayFile readDayFile(const QString &programFolder, const QString &name, const eng::DriveMap &drives)
{
    DayFile d;
    d.name = name;
    try {
        d.path = eng::resolvePath(programFolder, name, drives);
    } catch (const eng::EngineError &e) {
        d.message = unreadable(name, e.message());
        return d;
    }
    // The resolved path is added in brackets only when it differs from the name as given.
    const QString where = d.path == name ? QString() : QStringLiteral(" (%1)").arg(d.path);
    // A directory of that name also fails here.
    if (!QFileInfo(d.path).isFile()) {
        d.message = unreadable(name, QStringLiteral("화일이 없습니다%1.").arg(where));
        return d;
    }
    try {
        eng::LocalTable::Options opt;
        opt.readOnly = true;
        opt.strictText = true;
        auto t = std::make_unique<eng::LocalTable>(d.path, eng::LocalTable::Mode::Shared, opt);
        readThrough(*t);
        t->goTop();
        // Handed over last: if opening or reading throws, table stays null and t is freed on the
        // way out.
        d.table = std::move(t);
    } catch (const eng::EngineError &e) {
        d.message = unreadable(name, e.message()); // the engine names the file it read
    }
    return d;
}

DayFile readDayFile(const Station &s, const QString &name)
{
    return readDayFile(s.folder(), name, s.settings() ? s.settings()->drives() : eng::DriveMap{});
}

} // namespace st
