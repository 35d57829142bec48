#pragma once
// Simulated devices for tests and the demo, each on its own pseudo-terminal:
// the temperature sensor, the plant panel and the weighing indicator.
#include "pty.h"

#include <QList>
#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace devsim {

// The temperature sensor: sends each reading as one burst of bytes. The
// reading follows the byte 0x13 as two bytes hi, lo with reading = hi * 16 + lo
// (165 = 13 0A 05), as the console's parser reads it.
class TemperatureSensor : public QObject {
    Q_OBJECT
public:
    explicit TemperatureSensor(QObject *parent = nullptr);
    bool open(QString *error = nullptr);
    QString portPath() const { return m_pty.slavePath(); }
    Pty &pty() { return m_pty; }

    // The burst of one reading: lead bytes, 0x13, hi, lo.
    static QByteArray burst(int reading, const QByteArray &lead = {});
    bool sendReading(int reading, const QByteArray &lead = {});
    bool sendBytes(const QByteArray &bytes) { return m_pty.write(bytes); }

    // Sends the readings one after another, every intervalMs, round and round.
    void startPeriodic(int intervalMs, const QList<int> &readings);
    void stop() { m_timer.stop(); }

private:
    Pty m_pty;
    QTimer m_timer;
    QList<int> m_readings;
    int m_next = 0;
};

// The plant panel: records every byte and every frame (STX .. ETX) the
// station sends, and can reply.
class PlantPanel : public QObject {
    Q_OBJECT
public:
    static constexpr char STX = 0x02;
    static constexpr char ETX = 0x03;

    explicit PlantPanel(QObject *parent = nullptr);
    bool open(QString *error = nullptr);
    QString portPath() const { return m_pty.slavePath(); }
    Pty &pty() { return m_pty; }

    // Reads what is waiting now (also done by the event loop).
    void pump();
    const QByteArray &received() const { return m_received; }
    const QList<QByteArray> &frames() const { return m_frames; }
    void clear();

    bool reply(const QByteArray &bytes) { return m_pty.write(bytes); }
    // Sent back after every complete frame; empty: no reply.
    void setAutoReply(const QByteArray &bytes) { m_autoReply = bytes; }

    // Runs the event loop until count frames are recorded or timeoutMs passed.
    bool waitForFrames(int count, int timeoutMs);

Q_SIGNALS:
    void frameReceived(const QByteArray &frame);

private:
    void take(const QByteArray &bytes);

    Pty m_pty;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_received;
    QByteArray m_partial; // a frame begun but not yet ended
    bool m_inFrame = false;
    QList<QByteArray> m_frames;
    QByteArray m_autoReply;
};

// The weighing indicator: sends weight lines "ST,GS,+0024500Kg" CR LF
// (gross weight in kilograms).
class WeighingIndicator : public QObject {
    Q_OBJECT
public:
    explicit WeighingIndicator(QObject *parent = nullptr);
    bool open(QString *error = nullptr);
    QString portPath() const { return m_pty.slavePath(); }
    Pty &pty() { return m_pty; }

    static QByteArray line(int kilograms);
    void setWeight(int kilograms) { m_weight = kilograms; }
    int weight() const { return m_weight; }
    bool sendLine() { return m_pty.write(line(m_weight)); }
    void startPeriodic(int intervalMs);
    void stop() { m_timer.stop(); }

private:
    Pty m_pty;
    QTimer m_timer;
    int m_weight = 0;
};

} // namespace devsim
