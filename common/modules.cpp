/*
 * Keeps a list of named openers and finds the one a file path stands for. registerModule fills the
 * list, runModuleFile turns a path into an entry and calls its opener, and writeModuleStubs writes
 * a marker file for each entry. Names are compared with backslashes as separators and without
 * regard to case, so registration must come before running or writing stubs.
 */
#include "common/modules.h"

#include "engine/cp949.h"
#include "engine/error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace st {

namespace {

QList<ModuleEntry> &registry()
{
    // Built on the first call, so the list exists however early a module registers.
    static QList<ModuleEntry> modules;
    return modules;
}

// "SQL\거래처" and "SQL/거래처" are one name.
QString normalized(QString name)
{
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return name;
}

// The result points into the list. A later append may move the entries, so do not keep it across a
// registerModule call.
ModuleEntry *findModule(const QString &name)
{
    const QString n = normalized(name);
    for (ModuleEntry &m : registry())
        if (m.name.compare(n, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

} // namespace

void registerModule(ModuleKind kind, const QString &name, ModuleOpener opener)
{
    if (ModuleEntry *m = findModule(name)) {
        // A replaced module keeps its place in the list and the spelling it was first registered
        // with.
        m->kind = kind;
        m->opener = std::move(opener);
        return;
    }
    registry().append({kind, normalized(name), std::move(opener)});
}

QList<ModuleEntry> registeredModules()
{
    return registry();
}

const ModuleEntry *moduleForFile(const QString &path)
{
    // Backslashes become slashes first, since Qt splits paths at slashes on every platform.
    const QFileInfo fi(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString base = fi.completeBaseName();
    if (base.isEmpty())
        return nullptr;
    // A program in a folder of its own (SQL\거래처) first, then the base name.
    const QString folder = fi.dir().dirName();
    // "PRG\SQL\x.PRG" tries "SQL\x" and then "x"; "FORM\x.FRM" tries "FORM\x" and then "x". A
    // module with a folder in its name therefore wins over a plain one of the same base name.
    if (!folder.isEmpty() && folder != QLatin1String("."))
        if (const ModuleEntry *m = findModule(folder + QLatin1Char('\\') + base))
            return m;
    return findModule(base);
}

void runModuleFile(Station &s, const QString &path)
{
    const ModuleEntry *m = moduleForFile(path);
    // An entry registered with an empty opener is reported like an unknown name, because calling
    // an empty std::function would throw.
    if (!m || !m->opener)
        throw eng::EngineError(eng::ErrFileNotFound,
                               QStringLiteral("%1 은(는) 이 프로그램에 들어 있는 폼이나 프로그램이 아닙니다").arg(path),
                               QStringLiteral("DO %1").arg(path));
    // A copy: the opener may register modules itself.
    const ModuleOpener open = m->opener;
    open(s);
}

QString moduleStubPath(const ModuleEntry &m)
{
    const bool form = m.kind == ModuleKind::Form;
    return (form ? QStringLiteral("FORM/") : QStringLiteral("PRG/")) + QString(m.name).replace(QLatin1Char('\\'), QLatin1Char('/'))
           + QLatin1Char('.') + (form ? kFormExtension : kProgramExtension);
}

void writeModuleStubs(const QString &programFolder)
{
    const QDir root(programFolder);
    for (const ModuleEntry &m : registry()) {
        const QString path = root.filePath(moduleStubPath(m));
        // A name such as "SQL\x" needs the folder PRG/SQL, so the folder is made for each stub;
        // one that already exists counts as success.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw eng::EngineError(eng::ErrFileAccess, QStringLiteral("폴더를 만들 수 없습니다: %1").arg(path), path);
        // What the file stands for, for a maintainer who opens it in the
        // text editor; the station never reads it.
        const QString text = QStringLiteral("* %1 %2\r\n* 이 파일은 표시용입니다. %2 은(는) 프로그램에 들어 있으며,\r\n"
                                            "* 실행하면 프로그램 안의 %2 이(가) 실행됩니다. 이 파일의 내용은 읽지 않습니다.\r\n")
                                 .arg(m.kind == ModuleKind::Form ? QStringLiteral("폼") : QStringLiteral("프로그램"), m.name);
        // QSaveFile replaces the target only on commit, so a failed write leaves an earlier stub
        // as it was. The exception ends the loop, and stubs already written stay.
        QSaveFile f(path);
        const QByteArray bytes = eng::cp949::encode(text);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            throw eng::EngineError(eng::ErrFileAccess, QStringLiteral("%1 을(를) 쓸 수 없습니다").arg(path), path);
    }
}

} // namespace st
