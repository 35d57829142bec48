/*
 * Translates parsed settings into QSerialPort calls, stopping at the first one refused; those made
 * before it stay in effect.
 */
#include "port_apply.h"

#include <QSerialPort>

namespace quillon {

namespace {

QSerialPort::Parity parityOf(char p)
{
    switch (p) {
    case 'E': return QSerialPort::EvenParity;
    case 'O': return QSerialPort::OddParity;
    case 'M': return QSerialPort::MarkParity;
    case 'S': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

} // namespace

bool applyPortSettings(QSerialPort &port, const PortSettings &s)
{
    // The data bits cast works because the enum values equal the bit counts, 5 to 8.
    return port.setBaudRate(s.baudRate) && port.setParity(parityOf(s.parity))
        && port.setDataBits(QSerialPort::DataBits(s.dataBits))
        && port.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop)
        && port.setFlowControl(QSerialPort::NoFlowControl);
}

} // namespace quillon
