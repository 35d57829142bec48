/*
 * Checks that paths with backslashes, drive letters and differing letter case resolve to the real
 * names below a program folder. init builds a small tree in a temporary folder; resolve runs a
 * table of paths against it with drive G mapped to the share folder, and unmappedDrive asks for a
 * drive that has no mapping.
 */
#include "engine/error.h"
#include "engine/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace eng;

class TstPaths : public QObject {
    Q_OBJECT
private slots:
    void init();
    void resolve_data();
    void resolve();
    void unmappedDrive();

private:
    QTemporaryDir m_dir;
};

// Runs before each test and each data row on the one shared folder; repeating it works because
// mkpath accepts existing folders and the files are merely emptied again.
void TstPaths::init()
{
    QVERIFY(m_dir.isValid());
    QDir d(m_dir.path());
    d.mkpath(QStringLiteral("MADBF"));
    d.mkpath(QStringLiteral("print"));
    d.mkpath(QStringLiteral("share/Sub"));
    QFile f(d.filePath(QStringLiteral("MADBF/ETC.DBF")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QFile g(d.filePath(QStringLiteral("print/song10.frx")));
    QVERIFY(g.open(QIODevice::WriteOnly));
}

void TstPaths::resolve_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("want"); // relative to the program folder, "@" = share
    QTest::newRow("case-insensitive file") << QStringLiteral("MADBF\\etc.dbf") << QStringLiteral("MADBF/ETC.DBF");
    QTest::newRow("case-insensitive folder") << QStringLiteral("PRINT\\SONG10.FRX") << QStringLiteral("print/song10.frx");
    QTest::newRow("new file keeps spelling") << QStringLiteral("print\\SONG20.frx") << QStringLiteral("print/SONG20.frx");
    QTest::newRow("new folder keeps spelling") << QStringLiteral("TEMP\\x.dbf") << QStringLiteral("TEMP/x.dbf");
    QTest::newRow("slashes too") << QStringLiteral("madbf/etc.dbf") << QStringLiteral("MADBF/ETC.DBF");
    // Lower-case g finds the key G, then sub is matched to Sub on disk; a.dbf does not exist and
    // keeps its spelling.
    QTest::newRow("drive letter") << QStringLiteral("g:\\sub\\a.dbf") << QStringLiteral("@/Sub/a.dbf");
}

void TstPaths::resolve()
{
    QFETCH(QString, path);
    QFETCH(QString, want);
    const QString root = m_dir.path();
    DriveMap drives;
    drives.insert(QLatin1Char('G'), root + QStringLiteral("/share"));
    QString expect = want.startsWith(QLatin1Char('@')) ? root + QStringLiteral("/share") + want.mid(1)
                                                        : root + QLatin1Char('/') + want;
    QCOMPARE(resolvePath(root, path, drives), expect);
}

void TstPaths::unmappedDrive()
{
    // No map is passed, so H is unknown: resolvePath throws, while tryResolvePath reports the same
    // case with an empty path.
    QVERIFY_THROWS_EXCEPTION(EngineError, resolvePath(m_dir.path(), QStringLiteral("H:\\x.dbf")));
    QVERIFY(tryResolvePath(m_dir.path(), QStringLiteral("H:\\x.dbf")).isEmpty());
}

QTEST_APPLESS_MAIN(TstPaths)
#include "tst_paths.moc"
