// The simulated devices on their pseudo-terminals, seen from the station's
// end of the line (the slave side), as later console tests will use them.
#include "demo/devsim/devices.h"

#include <QtTest>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The station's end: the pty's slave path opened as a serial port would be.
struct StationEnd {
    int fd = -1;
    // O_NONBLOCK lets readFor() poll with a time limit instead of hanging on a silent device, and
    // O_NOCTTY keeps the pty from becoming the controlling terminal of the test run. A failed open
    // leaves fd at -1, so callers check it first.
    explicit StationEnd(const QString &path) { fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK); }
    ~StationEnd() { if (fd >= 0) ::close(fd); }
    void write(const QByteArray &b) { QCOMPARE(::write(fd, b.constData(), size_t(b.size())), ssize_t(b.size())); }
    // Collects for the whole time given, even when bytes have already come, so an exact comparison
    // also catches bytes too many.
    QByteArray readFor(int ms)
    {
        QByteArray out;
        QElapsedTimer t;
        t.start();
        char buf[512];
        while (t.elapsed() < ms) {
            // With nothing to read, read() returns -1 at once. The wait then runs the event loop,
            // in which the simulated device of this same process does its work.
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                out.append(buf, n);
            else
                QTest::qWait(5);
        }
        return out;
    }
};

} // namespace

class TestDevsim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sensorBursts_data();
    void sensorBursts();
    void panelRecordsFramesAndReplies();
    void indicatorSendsWeightLines();
};

void TestDevsim::sensorBursts_data()
{
    QTest::addColumn<int>("reading");
    QTest::addColumn<QByteArray>("lead");
    QTest::addColumn<QByteArray>("bytes");
    // The reading is split into its high and low four bits, each in a byte of its own: 165 = 10 *
    // 16 + 5 gives 0A 05, and 150 = 9 * 16 + 6 gives 09 06 below.
    QTest::newRow("165") << 165 << QByteArray() << QByteArray::fromHex("130A05");
    QTest::newRow("150 behind a lead byte") << 150 << QByteArray::fromHex("01") << QByteArray::fromHex("011309 06");
    QTest::newRow("0") << 0 << QByteArray() << QByteArray::fromHex("130000");
}

void TestDevsim::sensorBursts()
{
    QFETCH(int, reading);
    QFETCH(QByteArray, lead);
    QFETCH(QByteArray, bytes);
    QCOMPARE(devsim::TemperatureSensor::burst(reading, lead), bytes);

    devsim::TemperatureSensor sensor;
    QVERIFY(sensor.open());
    StationEnd station(sensor.portPath());
    QVERIFY(station.fd >= 0);
    QVERIFY(sensor.sendReading(reading, lead));
    QCOMPARE(station.readFor(50), bytes); // raw: no byte changed on the way
}

void TestDevsim::panelRecordsFramesAndReplies()
{
    devsim::PlantPanel panel;
    QVERIFY(panel.open());
    panel.setAutoReply(QByteArray("\x06"));
    StationEnd station(panel.portPath());
    QVERIFY(station.fd >= 0);

    // Noise, a frame in two writes, a frame cut short by a new STX, a whole one.
    station.write(QByteArray("xx\x02" "8"));
    // Lets events run between the two writes, so the panel can meet half a frame first.
    QTest::qWait(20);
    // The literals are split because a hex escape takes in every hex digit after it: "\x0212"
    // would be one escape.
    station.write(QByteArray("1\x03" "\x02" "12" "\x02" "82\x03"));
    QVERIFY(panel.waitForFrames(2, 1000));
    QCOMPARE(panel.frames(), (QList<QByteArray>{QByteArray("\x02" "81\x03"), QByteArray("\x02" "82\x03")}));
    // The raw record keeps the noise and the cut frame, which frames() leaves out.
    QCOMPARE(panel.received(), QByteArray("xx\x02" "81\x03\x02" "12\x02" "82\x03"));
    // One automatic reply for each whole frame, none for the frame cut short.
    QCOMPARE(station.readFor(50), QByteArray("\x06\x06"));

    QVERIFY(panel.reply("OK"));
    QCOMPARE(station.readFor(50), QByteArray("OK"));
    panel.clear();
    QVERIFY(panel.frames().isEmpty());
}

void TestDevsim::indicatorSendsWeightLines()
{
    QCOMPARE(devsim::WeighingIndicator::line(24500), QByteArray("ST,GS,+0024500Kg\r\n"));
    QCOMPARE(devsim::WeighingIndicator::line(-20), QByteArray("ST,GS,-0000020Kg\r\n"));

    devsim::WeighingIndicator indicator;
    QVERIFY(indicator.open());
    StationEnd station(indicator.portPath());
    indicator.setWeight(12340);
    indicator.startPeriodic(20);
    const QByteArray got = station.readFor(120);
    indicator.stop();
    // At one line every 20 ms, 120 ms has room for about six. Asking for two leaves slack for a
    // slow machine.
    QVERIFY2(got.count("ST,GS,+0012340Kg\r\n") >= 2, got.constData());
}

QTEST_GUILESS_MAIN(TestDevsim)
#include "tst_devsim.moc"
