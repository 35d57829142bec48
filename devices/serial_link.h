#pragma once
// The serial communications control behind the console's panel and
// indicator links (Ocomm1 to Ocomm3): a port number that the installation
// settings turn into a device (serial.N), the settings text
// "speed,parity,data,stop" (blanks around the items ignored: "9600 ,N,8,1"),
// open and close, the open state, one write per frame that says what it
// wrote or why not, and a receive event whenever bytes arrive. The input is
// read by the handler, once per event.
//
// Errors of the port are never silent: opening throws, a write reports,
// and a device that goes away closes the port (the senders then skip it).
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QSerialPort;

namespace dev {

// What one write did: ok when every byte was handed to the device.
struct WriteOutcome {
    bool ok = false;
    qint64 written = 0; // bytes the device took
    QString why;        // empty when ok
};

class SerialLink : public QObject {
    Q_OBJECT
public:
    // portPath(n): the device of port n (the station's settings); an empty
    // text: no such port.
    using PortPath = std::function<QString(int n)>;

    SerialLink(const QString &name, PortPath portPath, QObject *parent = nullptr);
    ~SerialLink() override;

    void setPortNumber(int n) { m_portNumber = n; }
    int portNumber() const { return m_portNumber; }
    void setSettings(const QString &text) { m_settings = text; }
    const QString &settings() const { return m_settings; }
    // "COM1 (/dev/pts/4)", for messages.
    QString describe() const;

    // Opens the port with the settings; a port already open stays as it
    // is. Throws EngineError(ErrDevice) naming the port and the reason
    // (no such port, settings the component cannot use, device refused).
    void open();
    void close();
    bool isOpen() const;

    // Writes the bytes in one output and waits until the device took them
    // (at most timeoutMs). On failure nothing of the rest is sent later.
    WriteOutcome write(const QByteArray &bytes, int timeoutMs = 1000);

    // The bytes waiting now, taken out of the receive buffer.
    QByteArray input();
    qint64 waiting() const;

    // Raised whenever bytes arrive (any count), on the thread of the link.
    std::function<void()> onReceive;

private:
    QString m_name;
    PortPath m_portPath;
    int m_portNumber = 0;
    QString m_settings;
    QSerialPort *m_port;
};

} // namespace dev
