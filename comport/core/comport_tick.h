#pragma once
// The tick of ComPort as a plain class: each call is one 300 ms tick given
// the bytes that tick read from the port (none for a quiet line or a failed
// read). It gathers the bytes into the current message and raises
// EndMessage through a callback. Kept free of timers and ports so that every
// sequence of ticks can be tested directly.
#include <QByteArray>
#include <QString>
#include <functional>

namespace quillon {

// The state of one control; every member starts empty or 0.
struct ComPortState {
    QString HexText;       // two upper-case hex digits and a blank per byte
    qint16 IdleTicks = 0;  // ticks since the last data tick; the message ends at 3
    QByteArray RawText;    // the same bytes as they came (one ANSI character each)
    QString DecText;       // three decimal digits per byte, no separator
    QByteArray RxBuf;      // bytes since the last quiet tick; one 0x00 = empty
    QByteArray LastBuf;    // what RxBuf held at the first quiet tick after it
};

class ComPortTick {
public:
    // Raises EndMessage. Returns false when the control no longer exists
    // after the handler (the host destroyed it): the tick must then stop at
    // once without touching its state.
    using RaiseFn = std::function<bool()>;

    // One tick. Returns false when raise() said the control is gone.
    bool tick(const QByteArray &bytes, const RaiseFn &raise);

    // FindString: HexText without leading and trailing blanks.
    QString findString() const;
    // InitHex and the end of a message: the three texts emptied.
    void clearTexts();
    // PortOpen resets RxBuf to its "empty" form.
    void resetRxBuf();

    const ComPortState &state() const { return m_s; }

    // Two upper-case hex digits, leading zero below 0x10.
    static QString hexPair(unsigned char b);

private:
    ComPortState m_s;
};

} // namespace quillon
