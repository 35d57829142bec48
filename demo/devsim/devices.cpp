/*
 * Plays three serial devices, each on its own pseudo-terminal. The sensor and the indicator send
 * on a timer, while the panel listens through a socket notifier and cuts the incoming bytes into
 * frames. Timers and notifier work only while a Qt event loop runs; waitForFrames runs one itself.
 * A port has to be opened before its device can exchange data.
 */
#include "devices.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QCoreApplication>

namespace devsim {

// ---- TemperatureSensor ----

TemperatureSensor::TemperatureSensor(QObject *parent)
    : QObject(parent)
{
    // The empty check also keeps the modulo below from dividing by zero.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_readings.isEmpty())
            return;
        sendReading(m_readings[m_next]);
        m_next = (m_next + 1) % int(m_readings.size());
    });
}

bool TemperatureSensor::open(QString *error)
{
    return m_pty.open(error);
}

QByteArray TemperatureSensor::burst(int reading, const QByteArray &lead)
{
    // Clamps to what the two bytes can carry, 0 to 4095: a reading of 5000 is sent as 13 FF 0F.
    const int r = qBound(0, reading, 0xFF * 16 + 0x0F);
    QByteArray b = lead;
    b.append(char(0x13));
    b.append(char(r / 16));
    b.append(char(r % 16));
    return b;
}

bool TemperatureSensor::sendReading(int reading, const QByteArray &lead)
{
    return m_pty.write(burst(reading, lead));
}

// The first reading goes out after one interval, not at once, and a new call starts again from the
// first reading.
void TemperatureSensor::startPeriodic(int intervalMs, const QList<int> &readings)
{
    m_readings = readings;
    m_next = 0;
    m_timer.start(intervalMs);
}

// ---- PlantPanel ----

PlantPanel::PlantPanel(QObject *parent)
    : QObject(parent)
{
}

bool PlantPanel::open(QString *error)
{
    // The old notifier watches the old descriptor, so it goes before the terminal is reopened;
    // after a failed open there is none.
    delete m_notifier;
    m_notifier = nullptr;
    if (!m_pty.open(error))
        return false;
    m_notifier = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { pump(); });
    return true;
}

void PlantPanel::pump()
{
    const QByteArray bytes = m_pty.readAvailable();
    if (!bytes.isEmpty())
        take(bytes);
}

// The partial frame survives between calls, so a frame split over several reads is joined. Bytes
// outside a frame are kept only in m_received. The input 02 41 02 42 03 yields the single frame 02
// 42 03.
void PlantPanel::take(const QByteArray &bytes)
{
    m_received.append(bytes);
    for (char c : bytes) {
        if (c == STX) {
            // A new STX starts over: a frame cut short is not a frame.
            m_partial = QByteArray(1, STX);
            m_inFrame = true;
            continue;
        }
        if (!m_inFrame)
            continue;
        m_partial.append(c);
        if (c == ETX) {
            m_inFrame = false;
            // The local copy lets a slot call clear() without losing the frame it was given. The
            // frame is recorded and answered before the signal is emitted.
            const QByteArray frame = m_partial;
            m_partial.clear();
            m_frames.append(frame);
            if (!m_autoReply.isEmpty())
                reply(m_autoReply);
            Q_EMIT frameReceived(frame);
        }
    }
}

void PlantPanel::clear()
{
    m_received.clear();
    m_partial.clear();
    m_inFrame = false;
    m_frames.clear();
}

// Counts all frames since the last clear(), earlier ones included. Waiting bytes are read first,
// so even a timeout of 0 can succeed.
bool PlantPanel::waitForFrames(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    pump();
    while (m_frames.size() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        pump();
    }
    return m_frames.size() >= count;
}

// ---- WeighingIndicator ----

WeighingIndicator::WeighingIndicator(QObject *parent)
    : QObject(parent)
{
    // Each tick sends the weight held at that moment, so setWeight takes effect with the next
    // line.
    connect(&m_timer, &QTimer::timeout, this, [this] { sendLine(); });
}

bool WeighingIndicator::open(QString *error)
{
    return m_pty.open(error);
}

// The sign is written apart from the padded digits, so -350 gives "ST,GS,-0000350Kg".
QByteArray WeighingIndicator::line(int kilograms)
{
    const char sign = kilograms < 0 ? '-' : '+';
    return QByteArray("ST,GS,") + sign
         + QByteArray::number(qAbs(kilograms)).rightJustified(7, '0') + "Kg\r\n";
}

void WeighingIndicator::startPeriodic(int intervalMs)
{
    m_timer.start(intervalMs);
}

} // namespace devsim
