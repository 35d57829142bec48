// The serial communications control of the panel links on a real
// pseudo-terminal, with the simulated plant panel at the other end: the
// settings text as the configuration gives it, one write per frame that says
// what it did, the receive event on any arrival, and the refusals that reach
// Err_chk as device errors.
#include "demo/devsim/devices.h"
#include "devices/serial_link.h"
#include "engine/error.h"

#include <QtTest>

namespace {

struct Rig {
    devsim::PlantPanel panel;
    QString path;
    dev::SerialLink link;
    Rig()
        : link(QStringLiteral("Ocomm1"), [this](int n) { return n == 1 ? path : QString(); })
    {
        if (!panel.open())
            qFatal("openpty failed");
        path = panel.portPath();
        link.setPortNumber(1);
        link.setSettings(QStringLiteral("9600 ,N,8,1"));
    }
};

} // namespace

class TstSerialLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesAFrameAndReportsIt();
    void receiveEventOnAnyArrival();
    void refusedOpenings_data();
    void refusedOpenings();
    void closedPortWritesNothing();
    void deviceGoneClosesThePort();
};

void TstSerialLink::writesAFrameAndReportsIt()
{
    Rig r;
    r.link.open();
    QVERIFY(r.link.isOpen());
    r.link.open(); // already open: stays as it is
    const QByteArray frame("\x02" "81" "\x03", 4);
    const dev::WriteOutcome out = r.link.write(frame);
    QVERIFY2(out.ok, qPrintable(out.why));
    QCOMPARE(out.written, qint64(4));
    QVERIFY(r.panel.waitForFrames(1, 2000));
    QCOMPARE(r.panel.frames().first(), frame);
    QCOMPARE(r.panel.received(), frame); // nothing added or changed on the way
}

void TstSerialLink::receiveEventOnAnyArrival()
{
    Rig r;
    QList<QByteArray> events;
    r.link.onReceive = [&] { events << r.link.input(); };
    r.link.open();
    QVERIFY(r.panel.reply(QByteArray("\x06")));
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, 2000);
    QCOMPARE(events.first(), QByteArray("\x06"));
    QCOMPARE(r.link.waiting(), qint64(0));
    QVERIFY(r.panel.reply(QByteArray("OK\r\n")));
    QTRY_COMPARE_WITH_TIMEOUT(events.join(), QByteArray("\x06OK\r\n"), 2000);
}

void TstSerialLink::refusedOpenings_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("says");
    QTest::newRow("no such port") << 7 << QStringLiteral("9600,N,8,1") << QStringLiteral("포트 번호 7");
    QTest::newRow("parity") << 1 << QStringLiteral("9600,X,8,1") << QStringLiteral("parity");
    QTest::newRow("three items") << 1 << QStringLiteral("9600,N,8") << QStringLiteral("four items");
    QTest::newRow("stop bits") << 1 << QStringLiteral("9600,N,8,3") << QStringLiteral("stop bits");
}

void TstSerialLink::refusedOpenings()
{
    QFETCH(int, port);
    QFETCH(QString, settings);
    QFETCH(QString, says);
    Rig r;
    r.link.setPortNumber(port);
    r.link.setSettings(settings);
    try {
        r.link.open();
        QFAIL("opened");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrDevice));
        QVERIFY2(e.message().contains(says), qPrintable(e.message()));
    }
    QVERIFY(!r.link.isOpen());

    // A device path that cannot be opened.
    dev::SerialLink dead(QStringLiteral("Ocomm3"), [](int) { return QStringLiteral("/nonexistent/ttyPanel"); });
    dead.setPortNumber(3);
    dead.setSettings(QStringLiteral("9600,N,8,1"));
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, dead.open());
}

void TstSerialLink::closedPortWritesNothing()
{
    Rig r;
    const dev::WriteOutcome out = r.link.write(QByteArray("\x02" "82" "\x03"));
    QVERIFY(!out.ok);
    QCOMPARE(out.written, qint64(0));
    QVERIFY(out.why.contains(QStringLiteral("닫혀")));
    QTest::qWait(50);
    r.panel.pump();
    QVERIFY(r.panel.received().isEmpty());
    QCOMPARE(r.link.input(), QByteArray());
}

void TstSerialLink::deviceGoneClosesThePort()
{
    Rig r;
    r.link.open();
    r.panel.pty().close(); // both ends gone: to the station the device vanished
    const dev::WriteOutcome out = r.link.write(QByteArray(109, 'x'));
    QVERIFY(!out.ok);
    QVERIFY(!out.why.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!r.link.isOpen(), 2000);
}

QTEST_GUILESS_MAIN(TstSerialLink)
#include "tst_serial_link.moc"
