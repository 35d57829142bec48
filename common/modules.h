#pragma once
// The modules the maintenance launcher edit0 can run: forms and programs
// compiled into the station. Each registers once, at start-up, by its form
// or program name (app/ makes the calls, so that common/ never includes a
// subsystem folder). The installation ships one small stub file per module,
// FORM\<name>.FRM for a form and PRG\<name>.PRG for a program, so that the
// launcher's file dialog can offer it; running a file only looks its name
// up here. No file content is ever loaded or executed.
#include <QString>
#include <QStringList>
#include <functional>

namespace st {

class Station;

enum class ModuleKind { Form, Program };

// The extensions of form files and programs (the launcher's kinds), and of
// class libraries, which are part of the program and have no stub.
inline const QString kFormExtension = QStringLiteral("FRM");
inline const QString kProgramExtension = QStringLiteral("PRG");
inline const QString kClassLibraryExtension = QStringLiteral("CLS");

using ModuleOpener = std::function<void(Station &)>;

// Registers (or replaces) a module. name: the form or program name as the
// station knows it ("송장파일정리_1호기", "drive_연결", "SQL\\거래처").
void registerModule(ModuleKind kind, const QString &name, ModuleOpener opener);

struct ModuleEntry {
    ModuleKind kind = ModuleKind::Program;
    QString name;
    ModuleOpener opener;
};
// Every registered module, in registration order.
QList<ModuleEntry> registeredModules();

// The module a file stands for: the file's base name, or its folder and
// base name ("PRG\SQL\거래처.PRG" is "SQL\거래처"), without regard to case.
// nullptr when none is registered.
const ModuleEntry *moduleForFile(const QString &path);

// Runs the module of a file: a form opens as a form of the running station,
// a program runs. Throws EngineError(ErrFileNotFound) naming the file when
// no module of that name is compiled into the station.
void runModuleFile(Station &s, const QString &path);

// The stub path of a module below the program folder ("FORM/x.FRM",
// "PRG/SQL/x.PRG"), and the stub files of every registered module written
// into a program folder (the installation and the demo folder).
QString moduleStubPath(const ModuleEntry &m);
void writeModuleStubs(const QString &programFolder);

} // namespace st
