/*
 * Runs a serial port from a timer: opening the port starts the tick, and a tick reads the waiting
 * bytes and passes them to m_tick, which builds the message text and calls back for the host's
 * end-of-message handler. The port number and settings are kept here and put on the port when it
 * opens. Failures leave their reason in m_lastError. m_busy joins ticks and boxes: while one runs,
 * a tick from a nested event loop is dropped.
 */
#include "comport_control.h"

#include "core/port_apply.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringEncoder>
#include <atomic>

namespace quillon {

namespace {

std::atomic<int> g_live{0};

// A data tick leaves IdleTicks at 1 and the message ends when it reaches 3, so the end comes at
// the second quiet tick, about 600 ms after the last data tick.
constexpr int kTickMs = 300;
constexpr int kStyleOk = 0;
constexpr int kStyleStop = 16;

// Keeps m_busy raised for a scope; told when the control died inside it.
class BusyScope {
public:
    explicit BusyScope(int &busy) : m_busy(&busy) { ++*m_busy; }
    ~BusyScope() { if (m_busy) --*m_busy; }
    void release() { m_busy = nullptr; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    int *m_busy;
};

void defaultBox(QWidget *parent, const QString &text, int style, const QString &title)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The mask keeps the icon bits and drops the button bits below them: 16 gives Critical, and 48
    // needs its own case because it is 16 and 32 together.
    switch (style & 0x70) {
    case 16: icon = QMessageBox::Critical; break;
    case 32: icon = QMessageBox::Question; break;
    case 48: icon = QMessageBox::Warning; break;
    case 64: icon = QMessageBox::Information; break;
    default: break;
    }
    QMessageBox box(icon, title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

ComPortControl::ComPortControl(const Host &host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , Timer1(new QTimer(this))
    , MSComm1(new QSerialPort(this))
{
    setObjectName(QStringLiteral("ComPort"));
    // A control without a face: it only polls the port.
    setFixedSize(0, 0);
    hide();
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTickMs);
    Timer1->setTimerType(Qt::PreciseTimer);
    MSComm1->setObjectName(QStringLiteral("MSComm1"));
    connect(Timer1, &QTimer::timeout, this, [this] { onTimer1(); });
    ++g_live;
}

ComPortControl::~ComPortControl()
{
    Timer1->stop();
    if (MSComm1->isOpen())
        MSComm1->close();
    --g_live;
}

int ComPortControl::liveCount()
{
    return g_live.load();
}

Status ComPortControl::fail(Status s, const QString &why)
{
    m_lastError = why;
    return s;
}

QString ComPortControl::pathOf(int n) const
{
    // Numbers start at 1, so without a host mapping port 1 becomes /dev/ttyS0. An empty path, also
    // the result of a throwing host function, tells the callers that no such port exists.
    if (n < 1)
        return {};
    if (m_host.portPath) {
        try {
            return m_host.portPath(n);
        } catch (...) {
            return {};
        }
    }
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

void ComPortControl::showBox(const QString &text, int style, const QString &title)
{
    // No tick runs while the box is open (its event loop would start one).
    BusyScope busy(m_busy);
    QPointer<QWidget> parent = parentWidget();
    try {
        if (m_host.messageBox)
            m_host.messageBox(parent, text, style, title);
        else
            defaultBox(parent, text, style, title);
    } catch (...) {
        // A box that could not be shown is not the caller's error.
    }
}

// ---- dispatch methods ----

QString ComPortControl::FindString(const QString &) const noexcept
{
    try {
        return m_tick.findString();
    } catch (...) {
        return {};
    }
}

Status ComPortControl::SetPortNum(qint16 nPortNum) noexcept
{
    try {
        m_lastError.clear();
        // Setting the open port's own number again is accepted; with port 2 open, 3 is refused.
        // m_portNum changes after both checks, so a refusal keeps the old number.
        if (MSComm1->isOpen() && nPortNum != m_portNum)
            return fail(Status::PortAlreadyOpen,
                        QStringLiteral("port number %1 set while port %2 is open").arg(nPortNum).arg(m_portNum));
        if (pathOf(nPortNum).isEmpty())
            return fail(Status::InvalidPortNumber, QStringLiteral("no port has the number %1").arg(nPortNum));
        m_portNum = nPortNum;
        return Status::Ok;
    } catch (...) {
        return Status::Failed;
    }
}

bool ComPortControl::applySettings(const PortSettings &s)
{
    return applyPortSettings(*MSComm1, s);
}

bool ComPortControl::openPort()
{
    const QString path = pathOf(m_portNum);
    if (path.isEmpty()) {
        m_lastError = QStringLiteral("no port has the number %1").arg(m_portNum);
        return false;
    }
    // Name and settings go on while the port is closed; QSerialPort keeps them and applies them in
    // open().
    MSComm1->setPortName(path);
    if (!applySettings(m_settings)) {
        m_lastError = QStringLiteral("%1: settings refused: %2").arg(path, MSComm1->errorString());
        return false;
    }
    if (!MSComm1->open(QIODevice::ReadWrite)) {
        m_lastError = QStringLiteral("%1: %2").arg(path, MSComm1->errorString());
        return false;
    }
    return true;
}

void ComPortControl::PortOpen() noexcept
{
    try {
        m_lastError.clear();
        MSComm1->clearError();
        if (MSComm1->isOpen())
            MSComm1->close();
        // The component reads binary and takes every waiting byte: that is
        // what QSerialPort::readAll() does; nothing to set.
        if (openPort()) {
            // Received bytes of an earlier session must not join the new ones. The message texts
            // are left as they are; InitHex empties them.
            m_tick.resetRxBuf();
            Timer1->start();
            return;
        }
    } catch (...) {
        if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("opening the port failed");
    }
    try {
        showBox(QStringLiteral("오류가 발생했습니다. 포트를 확인하십시오"), kStyleStop,
                QStringLiteral("Port Error"));
        // Reached when opening failed or threw. An earlier session may have left the timer
        // running, so it is stopped along with the port.
        if (Timer1->isActive())
            Timer1->stop();
        if (MSComm1->isOpen())
            MSComm1->close();
    } catch (...) {
    }
}

void ComPortControl::PortClose() noexcept
{
    try {
        if (MSComm1->isOpen())
            MSComm1->close();
        Timer1->stop();
    } catch (...) {
    }
}

bool ComPortControl::IsPortOpen() const noexcept
{
    return MSComm1->isOpen();
}

Status ComPortControl::SendData(const QString &strData) noexcept
{
    try {
        m_lastError.clear();
        if (strData.isEmpty()) {
            showBox(strData + QStringLiteral("\r\n전송실패 ( 빈문자열 )"), kStyleOk, QString());
            return Status::Ok;
        }
        if (!MSComm1->isOpen())
            return fail(Status::PortNotOpen, QStringLiteral("output on a closed port"));
        // The output text goes out in the station's code page.
        QStringEncoder enc("windows-949");
        // Without that codec the text falls back to Latin-1, which cannot hold Hangul. The size
        // check below compares encoded bytes, not characters, since a Hangul syllable takes two
        // bytes in this code page.
        const QByteArray bytes = enc.isValid() ? QByteArray(enc.encode(strData)) : strData.toLatin1();
        const qint64 n = MSComm1->write(bytes);
        if (n != bytes.size())
            return fail(Status::WriteFailed, QStringLiteral("write: %1").arg(MSComm1->errorString()));
        // Hand the bytes to the driver now: the host may not return to the
        // event loop for a while.
        MSComm1->flush();
        return Status::Ok;
    } catch (...) {
        return Status::Failed;
    }
}

void ComPortControl::InitHex() noexcept
{
    m_tick.clearTexts();
}

Status ComPortControl::setPortSettings(const QString &strSetting) noexcept
{
    try {
        m_lastError.clear();
        // An empty text is answered with a box and Ok, and the settings in force stay.
        if (strSetting.isEmpty()) {
            showBox(QStringLiteral("빈문자열이 들어왔습니다.\r\n다시 설정하십시오."), kStyleOk, QString());
            return Status::Ok;
        }
        QString why;
        const auto s = parsePortSettings(strSetting, &why);
        if (!s)
            return fail(Status::InvalidSettings, why);
        // On a closed port the settings are just stored for openPort(). An open one may refuse
        // them halfway, say after the speed was taken, so the old set is put back; the error text
        // is read first because that second call can replace it.
        if (MSComm1->isOpen() && !applySettings(*s)) {
            const QString err = MSComm1->errorString();
            applySettings(m_settings);
            return fail(Status::InvalidSettings,
                        QStringLiteral("settings \"%1\" refused by the port: %2").arg(strSetting, err));
        }
        m_settings = *s;
        return Status::Ok;
    } catch (...) {
        return Status::Failed;
    }
}

void ComPortControl::setEndMessage(std::function<void()> handler) noexcept
{
    m_endMessage = std::move(handler);
}

QString ComPortControl::lastErrorText() const noexcept
{
    try {
        return m_lastError;
    } catch (...) {
        return {};
    }
}

// ---- the tick ----

QByteArray ComPortControl::readWaiting()
{
    if (!MSComm1->isOpen())
        return {};
    // Take what the driver holds now, not only what the event loop has
    // already fetched; a read that fails brings nothing.
    MSComm1->waitForReadyRead(0);
    QByteArray bytes = MSComm1->readAll();
    // The zero wait above leaves a timeout error when nothing came; it must not linger on the
    // port.
    MSComm1->clearError();
    return bytes;
}

bool ComPortControl::raiseEndMessage()
{
    // The handler may delete this control, so the pointer is checked afterwards and no member is
    // touched in between.
    QPointer<ComPortControl> self(this);
    if (m_endMessage) {
        // A copy: the handler may replace itself.
        auto handler = m_endMessage;
        try {
            handler();
        } catch (...) {
            // The tick reports nothing.
        }
    }
    return !self.isNull();
}

void ComPortControl::onTimer1()
{
    // Bytes of a dropped tick stay in the port and are read by the next one that runs.
    if (m_busy > 0)
        return;
    BusyScope busy(m_busy);
    QByteArray bytes;
    try {
        bytes = readWaiting();
    } catch (...) {
        bytes.clear();
    }
    bool alive = true;
    try {
        alive = m_tick.tick(bytes, [this] { return raiseEndMessage(); });
    } catch (...) {
    }
    // BusyScope would otherwise lower m_busy in freed memory on leaving.
    if (!alive)
        busy.release(); // the control was destroyed inside the handler
}

} // namespace quillon
