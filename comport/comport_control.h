#pragma once
// ComPort: the control class of libQuillon.so. A hidden widget holding the
// serial component MSComm1 (QSerialPort) and the 300 ms timer Timer1; each
// timer tick reads every waiting byte and hands it to ComPortTick.
#include "core/comport_tick.h"
#include "core/port_settings.h"
#include "devices/quillon.h"

#include <QSerialPort>
#include <QTimer>
#include <QWidget>

namespace quillon {

class ComPortControl final : public QWidget, public ComPort {
    Q_OBJECT
public:
    ComPortControl(const Host &host, QWidget *parent);
    ~ComPortControl() override;

    QString FindString(const QString &strChar) const noexcept override;
    Status SetPortNum(qint16 nPortNum) noexcept override;
    void PortOpen() noexcept override;
    void PortClose() noexcept override;
    bool IsPortOpen() const noexcept override;
    Status SendData(const QString &strData) noexcept override;
    void InitHex() noexcept override;
    Status setPortSettings(const QString &strSetting) noexcept override;

    void setEndMessage(std::function<void()> handler) noexcept override;
    QString lastErrorText() const noexcept override;
    QWidget *widget() noexcept override { return this; }

    // Number of controls alive in this process (DllCanUnloadNow).
    static int liveCount();

private:
    void onTimer1();
    bool raiseEndMessage();
    QByteArray readWaiting();
    bool openPort();
    bool applySettings(const PortSettings &s);
    void showBox(const QString &text, int style, const QString &title);
    QString pathOf(int n) const;
    Status fail(Status s, const QString &why);

    Host m_host;
    QTimer *Timer1;
    QSerialPort *MSComm1;
    ComPortTick m_tick;
    std::function<void()> m_endMessage;
    qint16 m_portNum = 1;          // the component's defaults
    PortSettings m_settings;       // "9600,N,8,1"
    QString m_lastError;
    // Above 0 while a tick or a box of the control runs: a timer tick that
    // comes meanwhile (from a nested event loop) is dropped, so ticks never
    // overlap each other, a handler or a box.
    int m_busy = 0;
};

} // namespace quillon
