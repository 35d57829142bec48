// The order of the folders, read from the #include lines of the tree: the
// platform layers include no system folder (engine/ only itself); among the
// system folders app/ is on top, then the subsystem folders console/,
// slips/, status/, batchrec/, then masters/, then common/, and data/ at the
// bottom; a folder includes only folders below it and the platform layers;
// the subsystem folders include each other only through the callee's entry
// header open.h; the serial-port library comport/ includes nothing of the
// system but the interface header it shares with its host, and of it only
// devices/ includes the plain core comport/core/.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList kPlatform = {QStringLiteral("engine"), QStringLiteral("ui"), QStringLiteral("report"),
                               QStringLiteral("devices")};
const QStringList kSubsystems = {QStringLiteral("console"), QStringLiteral("slips"), QStringLiteral("status"),
                                 QStringLiteral("batchrec")};
// Outside the product: they may use everything, nothing of the product uses them.
const QStringList kOutside = {QStringLiteral("demo"), QStringLiteral("tools"), QStringLiteral("bench"),
                              QStringLiteral("tests")};
const QString kComport = QStringLiteral("comport");
const QString kComportInterface = QStringLiteral("devices/quillon.h");
const QString kComportCore = QStringLiteral("comport/core/");

// Height of a system folder; 0 for any other.
int rank(const QString &folder)
{
    if (folder == QLatin1String("data"))
        return 1;
    if (folder == QLatin1String("common"))
        return 2;
    if (folder == QLatin1String("masters"))
        return 3;
    if (kSubsystems.contains(folder))
        return 4;
    if (folder == QLatin1String("app"))
        return 5;
    return 0;
}

bool known(const QString &folder)
{
    return rank(folder) > 0 || kPlatform.contains(folder) || kOutside.contains(folder) || folder == kComport;
}

// Why a file of folder from may not include path; empty when it may.
QString forbidden(const QString &from, const QString &path)
{
    const QString to = path.section(QLatin1Char('/'), 0, 0);
    if (!path.contains(QLatin1Char('/')) || !known(to) || to == from)
        return {}; // the folder's own files, or a path relative to it
    if (from == QLatin1String("engine"))
        return QStringLiteral("engine/ includes only itself");
    // The serial layer compiles the library's plain core (its settings
    // text) into the station as well, so both read settings alike.
    if (from == QLatin1String("devices") && path.startsWith(kComportCore))
        return {};
    if (kPlatform.contains(from))
        return kPlatform.contains(to) ? QString() : QStringLiteral("a platform layer includes no system folder");
    if (from == kComport)
        return path == kComportInterface ? QString()
                                         : QStringLiteral("comport/ links no other deliverable: only %1").arg(kComportInterface);
    if (rank(from) == 0)
        return {};
    if (kPlatform.contains(to))
        return {};
    if (to == kComport || kOutside.contains(to))
        return QStringLiteral("the system includes no %1/").arg(to);
    if (kSubsystems.contains(from) && kSubsystems.contains(to))
        return path == to + QStringLiteral("/open.h") ? QString()
                                                       : QStringLiteral("subsystems meet only through %1/open.h").arg(to);
    if (rank(to) >= rank(from))
        return QStringLiteral("%1/ is not below %2/").arg(to, from);
    return {};
}

// Every forbidden include below root, as "file:line: include (reason)".
QStringList violations(const QString &root)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    QStringList out;
    const QDir base(root);
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = base.relativeFilePath(it.next());
        const QString from = file.section(QLatin1Char('/'), 0, 0);
        if (!file.contains(QLatin1Char('/')) || !known(from) || kOutside.contains(from))
            continue;
        QFile f(it.filePath());
        if (!f.open(QIODevice::ReadOnly)) {
            out << file + QStringLiteral(": cannot be read");
            continue;
        }
        int line = 0;
        while (!f.atEnd()) {
            ++line;
            const auto m = include.match(QString::fromUtf8(f.readLine()));
            if (!m.hasMatch())
                continue;
            const QString why = forbidden(from, m.captured(1));
            if (!why.isEmpty())
                out << QStringLiteral("%1:%2: \"%3\" (%4)").arg(file).arg(line).arg(m.captured(1), why);
        }
    }
    return out;
}

bool plant(const QString &root, const QString &file, const QString &includes)
{
    const QString path = QDir(root).filePath(file);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(("#pragma once\n" + includes + "\n").toUtf8()) > 0;
}

} // namespace

class TstFolderOrder : public QObject {
    Q_OBJECT
private slots:
    void treeKeepsTheOrder();
    void plantedIncludes_data();
    void plantedIncludes();
};

void TstFolderOrder::treeKeepsTheOrder()
{
    const QStringList v = violations(QStringLiteral(TAVO_SOURCE_DIR));
    QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
    // The scan saw the tree (a wrong root would pass on nothing).
    QVERIFY(QFile::exists(QStringLiteral(TAVO_SOURCE_DIR "/data/station.h")));
}

void TstFolderOrder::plantedIncludes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("include");
    QTest::addColumn<bool>("allowed");
    auto row = [](const char *name, const char *file, const char *inc, bool ok) {
        const QString i = QString::fromLatin1(inc);
        QTest::newRow(name) << QString::fromLatin1(file)
                            << QStringLiteral("#include ") + (i.startsWith(QLatin1Char('<')) ? i : QLatin1Char('"') + i + QLatin1Char('"'))
                            << ok;
    };
    row("data includes a screen", "data/x.cpp", "console/mirox_form.h", false);
    row("data includes the entry program", "data/x.cpp", "app/startup.h", false);
    row("data includes the demo", "data/x.cpp", "demo/demo_folder.h", false);
    row("common includes masters", "common/x.h", "masters/schedule.h", false);
    row("common includes a subsystem", "common/x.h", "status/vomu_form.h", false);
    row("masters includes common", "masters/x.cpp", "common/lookup.h", true);
    row("masters includes data", "masters/x.cpp", "data/station.h", true);
    row("subsystem through its entry header", "console/x.cpp", "slips/open.h", true);
    row("subsystem past its entry header", "console/x.cpp", "status/vomu_form.h", false);
    row("subsystem includes masters", "slips/x.cpp", "masters/schedule.h", true);
    row("masters includes a subsystem entry header", "masters/x.cpp", "console/open.h", false);
    row("app includes a screen", "app/x.cpp", "console/mirox_form.h", true);
    row("engine includes the toolkit", "engine/x.cpp", "ui/form.h", false);
    row("toolkit includes the station", "ui/x.cpp", "data/station.h", false);
    row("report includes the toolkit", "report/x.cpp", "ui/form.h", true);
    row("devices includes the library", "devices/x.h", "comport/comport_control.h", false);
    row("devices includes the library's core", "devices/x.cpp", "comport/core/port_apply.h", true);
    row("the system includes the library's core", "console/x.cpp", "comport/core/port_settings.h", false);
    row("library includes the engine", "comport/x.cpp", "engine/value.h", false);
    row("library includes its interface", "comport/x.cpp", "devices/quillon.h", true);
    row("own folder, relative", "comport/x.cpp", "core/comport_tick.h", true);
    row("angle brackets are not the tree's", "data/x.cpp", "<QString>", true);
}

// A forbidden include planted in a tree of the test's own is found, with
// its file and line; an allowed one is not.
void TstFolderOrder::plantedIncludes()
{
    QFETCH(QString, file);
    QFETCH(QString, include);
    QFETCH(bool, allowed);
    QTemporaryDir root;
    QVERIFY(plant(root.path(), QStringLiteral("data/station.h"), QStringLiteral("#include \"engine/value.h\"")));
    QVERIFY(plant(root.path(), file, include));
    const QStringList v = violations(root.path());
    if (allowed) {
        QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(v.size(), 1);
        QVERIFY2(v.first().startsWith(file + QStringLiteral(":2: ")), qPrintable(v.first()));
    }
}

QTEST_MAIN(TstFolderOrder)
#include "tst_folder_order.moc"
