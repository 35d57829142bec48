/*
 * Wraps a QSerialPort so that a numbered port can be opened, written to with a result, and read
 * when bytes arrive. The port number and settings text are only stored by their setters; open()
 * turns them into a device and line settings, so changes take effect at the next opening. The
 * error handler may close the port at any time, even during a write, which is why the methods ask
 * isOpen() again instead of remembering it.
 */
#include "devices/serial_link.h"

#include "comport/core/port_apply.h"
#include "engine/error.h"

#include <QSerialPort>

namespace dev {

SerialLink::SerialLink(const QString &name, PortPath portPath, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_portPath(std::move(portPath))
    , m_port(new QSerialPort(this))
{
    setObjectName(name);
    // onReceive is looked up at each event, so it may be set or replaced after construction.
    connect(m_port, &QSerialPort::readyRead, this, [this] {
        if (onReceive)
            onReceive();
    });
    // A device that went away (unplugged, the other end closed) closes the
    // port: the senders see a closed link instead of writing into nothing.
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ResourceError && m_port->isOpen())
            m_port->close();
    });
}

SerialLink::~SerialLink()
{
    if (m_port->isOpen())
        m_port->close();
}

QString SerialLink::describe() const
{
    // Without a usable number or device the text is just "COM0" or "COM7", so it can go into the
    // errors about a missing port.
    const QString path = m_portPath && m_portNumber > 0 ? m_portPath(m_portNumber) : QString();
    return path.isEmpty() ? QStringLiteral("COM%1").arg(m_portNumber)
                          : QStringLiteral("COM%1 (%2)").arg(m_portNumber).arg(path);
}

void SerialLink::open()
{
    if (m_port->isOpen())
        return;
    const QString op = QStringLiteral("%1 열기 %2").arg(m_name, describe());
    const QString path = m_portPath && m_portNumber > 0 ? m_portPath(m_portNumber) : QString();
    if (path.isEmpty())
        throw eng::EngineError(eng::ErrDevice, QStringLiteral("포트 번호 %1 에 해당하는 장치가 없습니다.").arg(m_portNumber), op);
    QString why;
    // Parsed before the device is touched, so a bad text never opens it.
    const std::optional<quillon::PortSettings> s = quillon::parsePortSettings(m_settings, &why);
    if (!s)
        throw eng::EngineError(eng::ErrDevice, QStringLiteral("%1: 통신 설정을 쓸 수 없습니다: %2").arg(describe(), why), op);
    m_port->setPortName(path);
    m_port->clearError();
    if (!m_port->open(QIODevice::ReadWrite))
        throw eng::EngineError(eng::ErrDevice, QStringLiteral("%1 을(를) 열 수 없습니다: %2").arg(describe(), m_port->errorString()),
                               op);
    const bool applied = quillon::applyPortSettings(*m_port, *s);
    if (!applied) {
        // Taken before close(), which may reset the port's error text.
        const QString err = m_port->errorString();
        m_port->close();
        throw eng::EngineError(eng::ErrDevice, QStringLiteral("%1: 통신 설정 \"%2\" 이(가) 거부되었습니다: %3").arg(describe(), m_settings, err),
                               op);
    }
}

void SerialLink::close()
{
    if (m_port->isOpen())
        m_port->close();
}

bool SerialLink::isOpen() const
{
    return m_port->isOpen();
}

WriteOutcome SerialLink::write(const QByteArray &bytes, int timeoutMs)
{
    WriteOutcome out;
    if (!m_port->isOpen()) {
        out.why = QStringLiteral("%1 이(가) 닫혀 있습니다").arg(describe());
        return out;
    }
    m_port->clearError();
    // write() only fills the port's output buffer. If it did not take everything, the buffer is
    // emptied so that no part goes out.
    if (m_port->write(bytes) != bytes.size()) {
        out.why = QStringLiteral("%1: %2").arg(describe(), m_port->errorString());
        m_port->clear(QSerialPort::Output);
        return out;
    }
    // timeoutMs limits each wait for progress, not the whole loop. The loop also ends when the
    // error handler closes the port.
    while (m_port->isOpen() && m_port->bytesToWrite() > 0)
        if (!m_port->waitForBytesWritten(timeoutMs))
            break;
    // With 10 bytes given and 4 still buffered, written is 6 and ok stays false. After a close the
    // buffer tells nothing, so all bytes count as not taken and written is 0.
    const qint64 left = m_port->isOpen() ? m_port->bytesToWrite() : bytes.size();
    out.written = bytes.size() - left;
    if (left == 0) {
        out.ok = true;
        return out;
    }
    out.why = m_port->isOpen() ? QStringLiteral("%1: %2 바이트 중 %3 바이트만 보냄 (%4)")
                                     .arg(describe())
                                     .arg(bytes.size())
                                     .arg(out.written)
                                     .arg(m_port->error() == QSerialPort::NoError ? QStringLiteral("시간 초과")
                                                                                  : m_port->errorString())
                               : QStringLiteral("%1 이(가) 쓰는 중에 닫혔습니다").arg(describe());
    // No half frame may follow later: what was not taken is dropped.
    if (m_port->isOpen())
        m_port->clear(QSerialPort::Output);
    return out;
}

QByteArray SerialLink::input()
{
    return m_port->isOpen() ? m_port->readAll() : QByteArray();
}

qint64 SerialLink::waiting() const
{
    return m_port->isOpen() ? m_port->bytesAvailable() : 0;
}

} // namespace dev
