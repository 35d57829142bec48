// LPT1 on real files and FIFOs (a raw CUPS queue: tests/print): bytes arrive as they
// are; a missing, unplugged or stuck device is a clear error, and a file
// target keeps nothing of a job that failed.
#include "devices/lpt1.h"
#include "engine/error.h"
#include "engine/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using dev::Lpt1Target;

namespace {

const QByteArray kJob = QByteArray("Print date : 2024-03-06\n") + "\f\r\n" + "line\rwith CR\n" + QByteArray("\xB0\xA1\xFF", 3);

QByteArray readFile(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString deviceError(const Lpt1Target &t, const QByteArray &bytes, const dev::Lpt1Options &o = {})
{
    try {
        dev::writeLpt1(t, bytes, o);
    } catch (const eng::EngineError &e) {
        if (e.number() != eng::ErrDevice)
            return QStringLiteral("wrong error %1").arg(e.number());
        return e.message();
    }
    return {};
}

} // namespace

class TstLpt1 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void targets_data();
    void targets();
    void fileAppendsJobs();
    void fifoWithReader();
    void deadDevices();
};

void TstLpt1::targets_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::newRow("none") << "" << int(Lpt1Target::Kind::None) << "";
    QTest::newRow("device") << "/dev/usb/lp0" << int(Lpt1Target::Kind::Device) << "/dev/usb/lp0";
    QTest::newRow("queue") << "queue:Office" << int(Lpt1Target::Kind::Queue) << "Office";
    QTest::newRow("cups queue") << "cups:LPT1" << int(Lpt1Target::Kind::Queue) << "LPT1";
    QTest::newRow("file below the folder") << "print/LPT1.PRN" << int(Lpt1Target::Kind::File) << "/prog/print/LPT1.PRN";
    QTest::newRow("absolute file") << "/var/spool/lpt1.out" << int(Lpt1Target::Kind::File) << "/var/spool/lpt1.out";
}

void TstLpt1::targets()
{
    QFETCH(QString, setting);
    QFETCH(int, kind);
    QFETCH(QString, path);
    const Lpt1Target t = dev::lpt1Target(setting, QStringLiteral("/prog"));
    QCOMPARE(int(t.kind), kind);
    QCOMPARE(t.path, path);
    // A queue name that lp would read as an option, or with a blank, is refused.
    for (const char *bad : {"queue:-x", "queue:a b", "queue:"})
        QVERIFY_THROWS_EXCEPTION(eng::EngineError, dev::lpt1Target(QString::fromLatin1(bad), {}));
    QVERIFY(deviceError(Lpt1Target{}, kJob).contains(QStringLiteral("설정되어 있지 않습니다")));
}

void TstLpt1::fileAppendsJobs()
{
    QTemporaryDir dir;
    const Lpt1Target t = dev::lpt1Target(QStringLiteral("LPT1.PRN"), dir.path());
    dev::writeLpt1(t, kJob);
    dev::writeLpt1(t, "second\n");
    QCOMPARE(readFile(dir.filePath(QStringLiteral("LPT1.PRN"))), kJob + "second\n");
    // A folder that does not exist: an error naming it, nothing made.
    const Lpt1Target missing = dev::lpt1Target(QStringLiteral("nofolder/LPT1.PRN"), dir.path());
    QVERIFY(deviceError(missing, kJob).contains(QStringLiteral("nofolder/LPT1.PRN")));
    QVERIFY(!QDir(dir.filePath(QStringLiteral("nofolder"))).exists());
    // The settings route: lpt1 below the program folder.
    const eng::Settings s = eng::Settings::parse(QStringLiteral("lpt1 = out.prn\n"), dir.path());
    dev::writeLpt1(s, kJob);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("out.prn"))), kJob);
}

void TstLpt1::fifoWithReader()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("lp0"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const Lpt1Target t = dev::lpt1Target(fifo, {});
    QCOMPARE(t.kind, Lpt1Target::Kind::Device);
    // Larger than a pipe holds: the writer waits for the reader.
    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += kJob;
    QByteArray got;
    std::thread reader([&] {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            got.append(buf, int(n));
        ::close(fd);
    });
    // Until the reader has opened its end the device counts as unplugged.
    QString err;
    for (int i = 0; i < 200; ++i) {
        err = deviceError(t, big);
        if (err.isEmpty())
            break;
        QVERIFY2(err.contains(QStringLiteral("연결되어 있지 않습니다")), qPrintable(err));
        QThread::msleep(5);
    }
    QVERIFY2(err.isEmpty(), qPrintable(err));
    reader.join();
    QCOMPARE(got, big);
}

void TstLpt1::deadDevices()
{
    QTemporaryDir dir;
    // No device of that name.
    QVERIFY(deviceError(dev::lpt1Target(QStringLiteral("/dev/tavo-no-lp0"), {}), kJob).contains(QStringLiteral("장치가 없습니다")));
    // A FIFO nobody reads: unplugged, at once.
    const QString fifo = dir.filePath(QStringLiteral("lp0"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QVERIFY(deviceError(dev::lpt1Target(fifo, {}), kJob).contains(QStringLiteral("연결되어 있지 않습니다")));
    // A reader that stops taking bytes: given up after the timeout, saying
    // how much went.
    const int rd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(rd >= 0);
    dev::Lpt1Options o;
    o.timeoutMs = 200;
    const QString err = deviceError(dev::lpt1Target(fifo, {}), QByteArray(1 << 20, 'x'), o);
    ::close(rd);
    QVERIFY2(err.contains(QStringLiteral("응답하지 않습니다")) && err.contains(QStringLiteral("/ 1048576 바이트")), qPrintable(err));
    // /dev/null is a character device like a printer: it takes everything.
    QCOMPARE(deviceError(dev::lpt1Target(QStringLiteral("/dev/null"), {}), kJob), QString());
}

QTEST_GUILESS_MAIN(TstLpt1)
#include "tst_lpt1.moc"
