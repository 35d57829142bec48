// ComPort through the real libQuillon.so, loaded by path as the station
// loads it, against a simulated sensor or panel on a pseudo-terminal.
// Only a few cases wait for real ticks; the tick rules themselves are
// covered tick by tick in tst_comport_tick.
#include "demo/devsim/devices.h"
#include "devices/quillon_library.h"

#include <QElapsedTimer>
#include <QLibrary>
#include <QPointer>
#include <QWidget>
#include <QtTest>
#include <memory>
#include <termios.h>

using quillon::ComPort;
using quillon::Status;

namespace {

constexpr int kPort = 1;     // the simulated device
constexpr int kDeadPort = 2; // a path nobody can open

struct Box {
    QString title, text;
    int style;
};

// One control on one simulated device, with the host's hooks recording.
struct Rig {
    dev::QuillonLibrary &lib;
    devsim::TemperatureSensor sensor;
    QString sensorPath;  // what port 1 maps to; a test may change it
    QList<Box> boxes;
    std::function<void()> duringBox; // runs inside a box, as its event loop would
    QStringList events;  // FindString at each EndMessage
    QList<qint64> eventAt;
    QElapsedTimer clock;
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QPointer<QWidget> controlWidget;
    ComPort *port = nullptr;

    explicit Rig(dev::QuillonLibrary &l) : lib(l)
    {
        clock.start();
        QString error;
        if (!sensor.open(&error))
            qFatal("openpty: %s", qPrintable(error));
        sensorPath = sensor.portPath();
        quillon::Host host;
        host.portPath = [this](int n) -> QString {
            if (n == kPort)
                return sensorPath;
            if (n == kDeadPort)
                return QStringLiteral("/nonexistent/ttyQuillon");
            return {};
        };
        host.messageBox = [this](QWidget *, const QString &text, int style, const QString &title) {
            boxes.append({title, text, style});
            if (duringBox)
                duringBox();
        };
        port = lib.createComPort(form.get(), host);
        controlWidget = port->widget();
        port->setEndMessage([this] {
            events << port->FindString(QStringLiteral("ignored"));
            eventAt << clock.elapsed();
        });
    }

    // The console's start: number, settings, texts emptied, open.
    void start(const QString &settings = QStringLiteral("9600 ,N,8,1"))
    {
        QCOMPARE(port->SetPortNum(kPort), Status::Ok);
        QCOMPARE(port->setPortSettings(settings), Status::Ok);
        port->InitHex();
        if (!port->IsPortOpen())
            port->PortOpen();
        QVERIFY2(port->IsPortOpen(), qPrintable(port->lastErrorText()));
    }

    bool waitEvents(int n, int timeoutMs = 2000)
    {
        QElapsedTimer t;
        t.start();
        while (events.size() < n && t.elapsed() < timeoutMs)
            QTest::qWait(10);
        return events.size() >= n;
    }
};

termios termiosOf(int fd)
{
    termios t{};
    tcgetattr(fd, &t);
    return t;
}

} // namespace

class TestQuillonPort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sevenBytesEndOneMessageLater();
    void burstsThreeHundredMsApartJoin();
    void unopenablePortShowsBoxAndNeverTicks();
    void portOpenOnOpenPortReopensWithoutBox();
    void handlerLoopDoesNotReenterTick();
    void handlerMayDestroyControl();
    void portGoneAwayEndsMessageQuietly();
    void settingsReachThePort();
    void emptyTextsShowTheirBoxes();
    void callErrorsComeBackAsStatus();
    void entryPoints();

private:
    dev::QuillonLibrary m_lib;
};

void TestQuillonPort::initTestCase()
{
    const QString error = m_lib.load(QStringLiteral(QUILLON_PATH));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestQuillonPort::sevenBytesEndOneMessageLater()
{
    Rig r(m_lib);
    r.start();
    QVERIFY(r.sensor.sendBytes(QByteArray::fromHex("01020304050607")));
    const qint64 sent = r.clock.elapsed();
    QVERIFY(r.waitEvents(1));
    const qint64 after = r.eventAt[0] - sent;
    QVERIFY2(after >= 550 && after <= 950, qPrintable(QString::number(after)));
    QCOMPARE(r.events, QStringList{"01 02 03 04 05 06 07"});
    QCOMPARE(r.port->FindString({}), QString());
    QTest::qWait(350); // one more tick: still one message
    QCOMPARE(r.events.size(), 1);
    QVERIFY(r.boxes.isEmpty());
}

void TestQuillonPort::burstsThreeHundredMsApartJoin()
{
    Rig r(m_lib);
    r.start();
    QVERIFY(r.sensor.sendBytes(QByteArray::fromHex("414243")));
    QTest::qWait(300);
    QVERIFY(r.sensor.sendBytes(QByteArray::fromHex("444546")));
    const qint64 sent = r.clock.elapsed();
    QVERIFY(r.waitEvents(1));
    QCOMPARE(r.events, QStringList{"41 42 43 44 45 46"});
    const qint64 after = r.eventAt[0] - sent;
    QVERIFY2(after >= 550 && after <= 950, qPrintable(QString::number(after)));
}

void TestQuillonPort::unopenablePortShowsBoxAndNeverTicks()
{
    Rig r(m_lib);
    // A port that does not exist: the box, closed, no tick.
    QCOMPARE(r.port->SetPortNum(kDeadPort), Status::Ok);
    r.port->PortOpen();
    QCOMPARE(r.boxes.size(), 1);
    QCOMPARE(r.boxes[0].title, QString("Port Error"));
    QCOMPARE(r.boxes[0].text, QString("오류가 발생했습니다. 포트를 확인하십시오"));
    QCOMPARE(r.boxes[0].style, 16);
    QVERIFY(!r.port->IsPortOpen());
    QVERIFY(!r.port->lastErrorText().isEmpty());

    // A port that was ticking and has gathered bytes, reopened when its
    // device has gone: the box runs its own event loop (as a real one does)
    // and no tick may run meanwhile or after, so the gathered text is never
    // reported.
    r.boxes.clear();
    r.start();
    QVERIFY(r.sensor.sendBytes(QByteArray::fromHex("414243")));
    QTRY_COMPARE_WITH_TIMEOUT(r.port->FindString({}), QString("41 42 43"), 1000);
    r.sensorPath = QStringLiteral("/nonexistent/ttyGone");
    r.duringBox = [] { QTest::qWait(700); };
    r.port->PortOpen();
    QCOMPARE(r.boxes.size(), 1);
    QVERIFY(!r.port->IsPortOpen());
    r.duringBox = nullptr;
    QTest::qWait(700);
    QVERIFY(r.events.isEmpty());
    QCOMPARE(r.port->FindString({}), QString("41 42 43")); // the texts keep what they held
}

void TestQuillonPort::portOpenOnOpenPortReopensWithoutBox()
{
    Rig r(m_lib);
    r.start();
    r.port->PortOpen();
    QVERIFY(r.port->IsPortOpen());
    QVERIFY(r.boxes.isEmpty());
    // Still ticking on the reopened port. A lone byte ends at the next tick.
    QVERIFY(r.sensor.sendBytes(QByteArray::fromHex("13")));
    QVERIFY(r.waitEvents(1, 1000));
    QCOMPARE(r.events, QStringList{""});
    QCOMPARE(r.port->FindString({}), QString("13"));
}

void TestQuillonPort::handlerLoopDoesNotReenterTick()
{
    Rig r(m_lib);
    int depth = 0, maxDepth = 0, calls = 0;
    r.port->setEndMessage([&] {
        ++calls;
        maxDepth = std::max(maxDepth, ++depth);
        r.events << r.port->FindString({});
        if (calls == 1) {
            // The handler opens a box of its own (a nested event loop) while
            // the sensor goes on sending: no tick may run inside it.
            r.sensor.sendBytes(QByteArray::fromHex("3132"));
            QTest::qWait(800);
            r.events << r.port->FindString({}); // unchanged during the handler
        }
        --depth;
    });
    r.start();
    QVERIFY(r.sensor.sendBytes(QByteArray::fromHex("0A")));
    QVERIFY(r.waitEvents(2, 1000));
    QCOMPARE(maxDepth, 1);
    QCOMPARE(r.events, (QStringList{"", ""}));
    // The bytes that waited in the buffer come in at the next tick, behind
    // the lone byte's digits.
    QTRY_COMPARE_WITH_TIMEOUT(r.port->FindString({}), QString("0A31 32"), 1000);
}

void TestQuillonPort::handlerMayDestroyControl()
{
    Rig r(m_lib);
    r.port->setEndMessage([&] { delete r.port->widget(); });
    r.start();
    QVERIFY(r.sensor.sendBytes(QByteArray::fromHex("0A")));
    QTRY_VERIFY_WITH_TIMEOUT(r.controlWidget.isNull(), 1000);
    QTest::qWait(350); // no tick of a dead control
}

void TestQuillonPort::portGoneAwayEndsMessageQuietly()
{
    Rig r(m_lib);
    r.start();
    QVERIFY(r.sensor.sendBytes(QByteArray::fromHex("414243")));
    QTRY_COMPARE_WITH_TIMEOUT(r.port->FindString({}), QString("41 42 43"), 1000);
    r.sensor.pty().close();
    // Failed reads count as quiet ticks: the message ends, nothing is shown.
    QVERIFY(r.waitEvents(1, 1500));
    QCOMPARE(r.events, QStringList{"41 42 43"});
    QVERIFY(r.boxes.isEmpty());
}

void TestQuillonPort::settingsReachThePort()
{
    Rig r(m_lib);
    r.start(QStringLiteral("19200 ,E,7,2"));
    const int fd = r.sensor.pty().slaveFd();
    // A Linux pty keeps speed and stop bits but always reports 8 data bits
    // without parity, so those two items are seen only by the parser test.
    termios t = termiosOf(fd);
    QCOMPARE(cfgetospeed(&t), speed_t(B19200));
    QVERIFY(t.c_cflag & CSTOPB);

    // Unusable text: that call's error; the open port keeps its settings.
    QCOMPARE(r.port->setPortSettings(QStringLiteral("9600,N,8")), Status::InvalidSettings);
    QVERIFY(r.port->lastErrorText().contains("9600,N,8"));
    t = termiosOf(fd);
    QCOMPARE(cfgetospeed(&t), speed_t(B19200));

    // A good text on an open port applies at once.
    QCOMPARE(r.port->setPortSettings(QStringLiteral(" 9600, n ,8 ,1 ")), Status::Ok);
    t = termiosOf(fd);
    QCOMPARE(cfgetospeed(&t), speed_t(B9600));
    QVERIFY(!(t.c_cflag & CSTOPB));
    QVERIFY(r.boxes.isEmpty());
}

void TestQuillonPort::emptyTextsShowTheirBoxes()
{
    devsim::PlantPanel panel;
    QVERIFY(panel.open());
    Rig r(m_lib);
    r.sensorPath = panel.portPath();
    r.start(QStringLiteral("19200,N,8,1"));

    QCOMPARE(r.port->SendData(QString()), Status::Ok);
    QCOMPARE(r.boxes.size(), 1);
    QCOMPARE(r.boxes[0].text, QString("\r\n전송실패 ( 빈문자열 )"));
    QCOMPARE(r.boxes[0].title, QString());
    QCOMPARE(r.boxes[0].style, 0);

    QCOMPARE(r.port->setPortSettings(QString()), Status::Ok);
    QCOMPARE(r.boxes.size(), 2);
    QCOMPARE(r.boxes[1].text, QString("빈문자열이 들어왔습니다.\r\n다시 설정하십시오."));
    QCOMPARE(r.boxes[1].title, QString());
    QCOMPARE(r.boxes[1].style, 0);
    // The settings stay as they were, also across a reopen.
    r.port->PortOpen();
    termios t = termiosOf(panel.pty().slaveFd());
    QCOMPARE(cfgetospeed(&t), speed_t(B19200));

    // Nothing was sent by the empty text; a real one goes out unchanged.
    const QByteArray frame = QByteArray("\x02" "81" "\x03");
    QCOMPARE(r.port->SendData(QString::fromLatin1(frame)), Status::Ok);
    QVERIFY(panel.waitForFrames(1, 1000));
    QCOMPARE(panel.received(), frame);
}

void TestQuillonPort::callErrorsComeBackAsStatus()
{
    Rig r(m_lib);
    QCOMPARE(r.port->SetPortNum(0), Status::InvalidPortNumber);
    QCOMPARE(r.port->SetPortNum(-3), Status::InvalidPortNumber);
    QCOMPARE(r.port->SetPortNum(9), Status::InvalidPortNumber); // the host maps it to no device
    QCOMPARE(r.port->SendData(QStringLiteral("A")), Status::PortNotOpen);
    QCOMPARE(r.port->setPortSettings(QStringLiteral("fast,N,8,1")), Status::InvalidSettings);
    r.start();
    QCOMPARE(r.port->SetPortNum(kDeadPort), Status::PortAlreadyOpen);
    QCOMPARE(r.port->SetPortNum(kPort), Status::Ok); // the same number is no change
    r.port->PortClose();
    QVERIFY(!r.port->IsPortOpen());
    QCOMPARE(r.port->SendData(QStringLiteral("A")), Status::PortNotOpen);
    QVERIFY(r.boxes.isEmpty());
}

void TestQuillonPort::entryPoints()
{
    QCOMPARE(m_lib.registerServer(), quillon::kOk);
    QCOMPARE(m_lib.unregisterServer(), quillon::kOk);
    QCOMPARE(m_lib.canUnloadNow(), quillon::kOk);
    {
        auto form = std::make_unique<QWidget>();
        m_lib.createComPort(form.get());
        QCOMPARE(m_lib.canUnloadNow(), quillon::kFalse);
    } // the form destroys its control with itself
    QCOMPARE(m_lib.canUnloadNow(), quillon::kOk);

    QLibrary lib(QStringLiteral(QUILLON_PATH));
    QVERIFY(lib.load());
    auto getClass = reinterpret_cast<quillon::GetClassObjectFn>(lib.resolve("DllGetClassObject"));
    QVERIFY(getClass);
    void *factory = nullptr;
    QCOMPARE(getClass(quillon::kComPortClassId, quillon::kInterfaceVersion, &factory), quillon::kOk);
    QCOMPARE(factory, reinterpret_cast<void *>(lib.resolve(quillon::kCreateSymbol)));
    QCOMPARE(getClass("Quillon.Other", quillon::kInterfaceVersion, &factory), quillon::kClassNotAvailable);
    QVERIFY(!factory);
    QCOMPARE(getClass(quillon::kComPortClassId, quillon::kInterfaceVersion + 1, &factory),
             quillon::kVersionMismatchResult);

    // The factory refuses a host of another interface version.
    auto create = reinterpret_cast<quillon::CreateFn>(lib.resolve(quillon::kCreateSymbol));
    ComPort *port = reinterpret_cast<ComPort *>(0x1);
    QCOMPARE(create(quillon::kInterfaceVersion + 1, nullptr, nullptr, &port), int(Status::VersionMismatch));
    QVERIFY(!port);
    // Without parent the caller owns it.
    QCOMPARE(create(quillon::kInterfaceVersion, nullptr, nullptr, &port), int(Status::Ok));
    QVERIFY(port && !port->IsPortOpen());
    delete port;
    QCOMPARE(m_lib.canUnloadNow(), quillon::kOk);
}

QTEST_MAIN(TestQuillonPort)
#include "tst_quillon_port.moc"
