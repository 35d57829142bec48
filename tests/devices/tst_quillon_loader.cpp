// The host's loader of libQuillon.so: a missing, foreign or incompatible
// file gives a clear message and no control; never a crash.
#include "devices/quillon_library.h"
#include "engine/error.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// Checks how dev::QuillonLibrary turns a path into either a usable control or an error text. One
// table of bad paths feeds a single test body, which expects the refusal to show the same way in
// load(), errorText() and the exception from createComPort(). The other tests cover path
// resolution, a real load with a control on a form, and a second load on an object whose first one
// failed.
class TestQuillonLoader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusals_data();
    void refusals();
    void defaultAndRelativePathsAreTheProgramFolder();
    void realLibraryLoadsAndCreates();
    void failedLoadThenGoodOne();
};

void TestQuillonLoader::refusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expect"); // part of the message

    QTest::newRow("missing") << QStringLiteral("/nonexistent/libQuillon.so") << QStringLiteral("없습니다");
    QTest::newRow("empty path") << QString() << QStringLiteral("없습니다");
    // A folder exists on disk but is reported with the same text as a missing file.
    QTest::newRow("a folder") << QStringLiteral("/tmp") << QStringLiteral("없습니다");
    QTest::newRow("not a library") << QStringLiteral("@text") << QStringLiteral("읽을 수 없습니다");
    QTest::newRow("other library") << QStringLiteral(FAKE_NOENTRY_PATH) << QStringLiteral("진입점");
    QTest::newRow("other interface version") << QStringLiteral(FAKE_VERSION_PATH)
                                             << QStringLiteral("버전이 맞지 않습니다");
}

void TestQuillonLoader::refusals()
{
    QFETCH(QString, path);
    QFETCH(QString, expect);
    QTemporaryDir dir;
    // "@text" is a marker, since the temporary folder does not exist yet when the rows are built.
    // The QFile closes at the end of this block, so the text is on disk before load() reads it.
    if (path == QLatin1String("@text")) {
        path = dir.filePath(QStringLiteral("libQuillon.so"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a shared library\n");
    }

    dev::QuillonLibrary lib;
    const QString msg = lib.load(path);
    QVERIFY2(msg.contains(expect), qPrintable(msg));
    if (!path.isEmpty())
        QVERIFY2(msg.contains(QDir::cleanPath(path)), qPrintable(msg)); // says which file
    QVERIFY(!lib.isLoaded());
    QCOMPARE(lib.errorText(), msg);
    QCOMPARE(lib.canUnloadNow(), quillon::kClassNotAvailable);

    QWidget form;
    try {
        lib.createComPort(&form);
        QFAIL("a control from a library that did not load");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrDevice));
        QCOMPARE(e.message(), msg);
    }
    // A refused create must leave no child behind on the parent it was given.
    QVERIFY(form.children().isEmpty());
}

void TestQuillonLoader::defaultAndRelativePathsAreTheProgramFolder()
{
    const QString folder = QCoreApplication::applicationDirPath();
    QCOMPARE(dev::QuillonLibrary::defaultPath(), folder + QStringLiteral("/libQuillon.so"));
    dev::QuillonLibrary lib;
    // No search path is consulted: the name counts from the program folder,
    // where this test has no library.
    const QString msg = lib.load(QStringLiteral("libQuillon.so"));
    QVERIFY2(msg.contains(folder + QStringLiteral("/libQuillon.so")), qPrintable(msg));
    QCOMPARE(lib.path(), folder + QStringLiteral("/libQuillon.so"));
}

void TestQuillonLoader::realLibraryLoadsAndCreates()
{
    dev::QuillonLibrary lib;
    QCOMPARE(lib.load(QStringLiteral(QUILLON_PATH)), QString());
    QVERIFY(lib.isLoaded());
    QCOMPARE(lib.libraryInterfaceVersion(), quillon::kInterfaceVersion);
    QCOMPARE(lib.registerServer(), quillon::kOk);
    // Declared after lib, so it is destroyed first: the port's widget is its child and goes while
    // lib still exists.
    QWidget form;
    quillon::ComPort *port = lib.createComPort(&form);
    QVERIFY(port);
    QCOMPARE(port->widget()->parent(), &form);
    QVERIFY(port->widget()->isHidden());
    QVERIFY(!port->IsPortOpen());
    QCOMPARE(port->FindString({}), QString());
}

void TestQuillonLoader::failedLoadThenGoodOne()
{
    dev::QuillonLibrary lib;
    QVERIFY(!lib.load(QStringLiteral(FAKE_VERSION_PATH)).isEmpty());
    // The version stays readable after the refusal; 99 must match the FAKE_QUILLON_VERSION that
    // the fake is built with.
    QCOMPARE(lib.libraryInterfaceVersion(), 99);
    QCOMPARE(lib.load(QStringLiteral(QUILLON_PATH)), QString());
    QWidget form;
    QVERIFY(lib.createComPort(&form));
}

// The tests create QWidgets, which need the QApplication that this macro sets up.
QTEST_MAIN(TestQuillonLoader)
#include "tst_quillon_loader.moc"
