#pragma once
// Puts parsed settings on a serial port (speed, parity, data and stop bits,
// no flow control): one place for the control library and the station's own
// serial controls.
#include "port_settings.h"

class QSerialPort;

namespace quillon {

// False when the port refused one of them (its errorString() says why).
bool applyPortSettings(QSerialPort &port, const PortSettings &s);

} // namespace quillon
