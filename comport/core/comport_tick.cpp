#include "comport_tick.h"

namespace quillon {

namespace {
const QByteArray kEmptyRxBuf(1, '\0');
}

QString ComPortTick::hexPair(unsigned char b)
{
    static const char digits[] = "0123456789ABCDEF";
    QString s(2, QChar());
    s[0] = QLatin1Char(digits[b >> 4]);
    s[1] = QLatin1Char(digits[b & 0x0F]);
    return s;
}

bool ComPortTick::tick(const QByteArray &bytes, const RaiseFn &raise)
{
    // Two or more bytes make a data tick; none or exactly one a quiet tick.
    if (bytes.size() >= 2) {
        m_s.IdleTicks = 1;
        if (m_s.RxBuf.size() >= 2)
            m_s.RxBuf.append(bytes);
        else
            m_s.RxBuf = bytes;
        for (char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            m_s.RawText.append(c);
            m_s.HexText += hexPair(b);
            m_s.HexText += QLatin1Char(' ');
            m_s.DecText += QString::number(int(b)).rightJustified(3, QLatin1Char('0'));
        }
        return true;
    }

    if (m_s.RxBuf.size() >= 2)
        m_s.LastBuf = m_s.RxBuf;
    m_s.RxBuf = kEmptyRxBuf;
    m_s.IdleTicks = qint16(m_s.IdleTicks + 1);

    // The second quiet tick in a row after data ends the message.
    if (m_s.IdleTicks >= 3) {
        if (!m_s.HexText.isEmpty() && !raise())
            return false;
        clearTexts();
        m_s.IdleTicks = 1;
    }

    // A lone byte other than 0x00 raises the event whatever HexText holds,
    // then stands alone, without its blank, in place of the text. The next
    // data tick therefore continues right behind its two digits.
    if (bytes.size() == 1 && bytes[0] != '\0') {
        if (!raise())
            return false;
        m_s.HexText = hexPair(static_cast<unsigned char>(bytes[0]));
    }
    return true;
}

QString ComPortTick::findString() const
{
    // Only blanks are trimmed: HexText holds nothing else besides digits.
    qsizetype from = 0;
    qsizetype to = m_s.HexText.size();
    while (from < to && m_s.HexText[from] == QLatin1Char(' '))
        ++from;
    while (to > from && m_s.HexText[to - 1] == QLatin1Char(' '))
        --to;
    return m_s.HexText.mid(from, to - from);
}

void ComPortTick::clearTexts()
{
    m_s.RawText.clear();
    m_s.HexText.clear();
    m_s.DecText.clear();
}

void ComPortTick::resetRxBuf()
{
    m_s.RxBuf = kEmptyRxBuf;
}

} // namespace quillon
