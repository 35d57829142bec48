// The ComPort tick driven tick by tick: what the host observes (the
// FindString value at each EndMessage, the text left afterwards, IdleTicks),
// and the settings text parser.
#include "comport/core/comport_tick.h"
#include "comport/core/port_settings.h"

#include <QtTest>

using quillon::ComPortTick;

namespace {

// "41 42 43" -> bytes; "" -> nothing (a quiet tick or a failed read).
QByteArray bytesOf(const QString &hex)
{
    // fromHex() skips characters that are no hex digits, so the blanks between the bytes do no
    // harm.
    return QByteArray::fromHex(hex.toLatin1());
}

// An event with an empty FindString is still recorded, as "1:" for example, which keeps it apart
// from no event at all.
struct Run {
    QStringList events; // "tick:FindString during the event"
    QStringList idle;   // IdleTicks after each tick
};

// Feeds one entry per tick and counts ticks from 1. FindString has to be read inside the callback
// because the text is cleared or replaced once the event is over; returning true tells tick() that
// the control still exists.
Run drive(ComPortTick &t, const QStringList &ticks)
{
    Run r;
    for (int i = 0; i < ticks.size(); ++i) {
        t.tick(bytesOf(ticks[i]), [&] {
            r.events << QStringLiteral("%1:%2").arg(i + 1).arg(t.findString());
            return true;
        });
        r.idle << QString::number(t.state().IdleTicks);
    }
    return r;
}

} // namespace

class TestComPortTick : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sequences_data();
    void sequences();
    void buffersAndTexts();
    void initHexLeavesCounterAndBuffers();
    void stopsWhenControlGoneInHandler();
    void settings_data();
    void settings();
};

// Two or more bytes are data: they are gathered and set IdleTicks to 1. Anything less counts as
// quiet and raises it; a quiet tick that finds it at 2 ends the message and puts it back to 1. A
// lone byte other than zero also raises an event of its own, with the text gathered so far, and
// then its digits replace that text.
void TestComPortTick::sequences_data()
{
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("after");  // FindString after the last tick
    QTest::addColumn<QString>("idle");   // IdleTicks after each tick ("" = not checked)

    QTest::newRow("seven bytes, two quiet ticks: one message")
        << QStringList{"01 02 03 04 05 06 07", "", ""}
        << QStringList{"3:01 02 03 04 05 06 07"} << "" << "1 2 1";
    QTest::newRow("message over two data ticks")
        << QStringList{"41 42", "43 44 45", "", ""}
        << QStringList{"4:41 42 43 44 45"} << "" << "1 1 2 1";
    // The quiet tick brings IdleTicks to 2, but the next data sets it back to 1 before the end is
    // reached.
    QTest::newRow("one quiet tick joins two bursts")
        << QStringList{"41 42", "", "43 44", "", ""}
        << QStringList{"5:41 42 43 44"} << "" << "1 2 1 2 1";
    // The counter starts at 0 and keeps cycling on an idle line; with no text gathered its end
    // raises nothing.
    QTest::newRow("quiet ticks with nothing gathered: no event")
        << QStringList{"", "", "", "", ""} << QStringList{} << "" << "1 2 1 2 1";
    QTest::newRow("leading zeros and upper case")
        << QStringList{"00 0A 0F 10 2C FF", "", ""}
        << QStringList{"3:00 0A 0F 10 2C FF"} << "" << "1 2 1";
    // The event comes before the digits are stored, so it shows an empty text. The byte itself is
    // reported two quiet ticks later.
    QTest::newRow("lone byte on a fresh line: empty event, then its digits")
        << QStringList{"0A", "", ""}
        << QStringList{"1:", "3:0A"} << "" << "1 2 1";
    // The end in tick 3 left IdleTicks at 1 and the byte makes it 2, so the next quiet tick
    // already ends the message.
    QTest::newRow("lone byte on an idle line after an end: one quiet tick later")
        << QStringList{"41 42", "", "", "0A", ""}
        << QStringList{"3:41 42", "4:", "5:0A"} << "" << "1 2 1 2 1";
    // Gathered data ends in a blank but the digits of a lone byte do not, hence "0A44 45".
    QTest::newRow("lone byte after data, data follows: digits run into the next byte")
        << QStringList{"41 42 43", "0A", "44 45", "", ""}
        << QStringList{"2:41 42 43", "5:0A44 45"} << "" << "1 2 1 2 1";
    QTest::newRow("lone byte after data, line stays quiet")
        << QStringList{"41 42 43", "0A", ""}
        << QStringList{"2:41 42 43", "3:0A"} << "" << "1 2 1";
    // The end of the message comes first and clears the text, so the lone byte's own event in the
    // same tick shows nothing.
    QTest::newRow("lone byte at the second quiet tick: two events in that tick")
        << QStringList{"41 42", "", "0A", "", ""}
        << QStringList{"3:41 42", "3:", "5:0A"} << "" << "1 2 1 2 1";
    QTest::newRow("lone byte at the second quiet tick: digits wait")
        << QStringList{"41 42", "", "0A"}
        << QStringList{"3:41 42", "3:"} << "0A" << "1 2 1";
    // Each byte is reported by the event of the next one. The third tick is also the end of a
    // message: it reports 32, clears the text and then raises the empty event for 33.
    QTest::newRow("lone bytes in a row")
        << QStringList{"31", "32", "33"}
        << QStringList{"1:", "2:31", "3:32", "3:"} << "33" << "1 2 1";
    // A single zero byte leaves no digits and raises no event of its own, yet it moves the counter
    // on.
    QTest::newRow("lone 0x00 is only a quiet tick")
        << QStringList{"41 42", "00", "00"}
        << QStringList{"3:41 42"} << "" << "1 2 1";
    QTest::newRow("lone 0x00 on a fresh line raises nothing")
        << QStringList{"00", "00", "00"} << QStringList{} << "" << "1 2 1";
    QTest::newRow("lone 0x00 between bursts joins them")
        << QStringList{"41 42", "00", "43 44", "", ""}
        << QStringList{"5:41 42 43 44"} << "" << "1 2 1 2 1";
    // IdleTicks swings between 1 and 2 and the text goes on growing.
    QTest::newRow("never two quiet ticks in a row: never ends")
        << QStringList{"41 42", "", "43 44", "", "45 46", ""}
        << QStringList{} << "41 42 43 44 45 46" << "1 2 1 2 1 2";
    // The special case is a tick with one zero byte and nothing else; two zeros are data like
    // other bytes.
    QTest::newRow("zero bytes inside data are data")
        << QStringList{"00 00", "", ""} << QStringList{"3:00 00"} << "" << "1 2 1";
}

void TestComPortTick::sequences()
{
    QFETCH(QStringList, ticks);
    QFETCH(QStringList, events);
    QFETCH(QString, after);
    QFETCH(QString, idle);

    ComPortTick t;
    const Run r = drive(t, ticks);
    QCOMPARE(r.events, events);
    QCOMPARE(t.findString(), after);
    if (!idle.isEmpty())
        QCOMPARE(r.idle.join(' '), idle);
}

void TestComPortTick::buffersAndTexts()
{
    ComPortTick t;
    auto none = [] { return true; };
    t.resetRxBuf(); // as PortOpen leaves it
    // After a reset the buffer holds one zero byte and is not empty. A buffer of one element is
    // replaced by new data, not added to.
    QCOMPARE(t.state().RxBuf, QByteArray(1, '\0'));

    t.tick(bytesOf("2C 41"), none);
    QCOMPARE(t.state().RxBuf, bytesOf("2C 41"));
    QCOMPARE(t.state().RawText, QByteArray(",A"));
    // Three decimal digits per byte and no separator: 2C is 44 and 41 is 65. HexText has two
    // digits and a blank per byte.
    QCOMPARE(t.state().DecText, QString("044065"));
    QCOMPARE(t.state().HexText, QString("2C 41 "));

    t.tick(bytesOf("FF 00"), none); // appended behind two or more elements
    QCOMPARE(t.state().RxBuf, bytesOf("2C 41 FF 00"));
    QCOMPARE(t.state().DecText, QString("044065255000"));

    // The lone byte replaces HexText only; the other texts and RxBuf's copy stay.
    t.tick(bytesOf("0A"), none);
    // The lone byte counts as quiet, so RxBuf is copied to LastBuf and falls back to its single
    // zero; the byte itself goes into neither.
    QCOMPARE(t.state().LastBuf, bytesOf("2C 41 FF 00"));
    QCOMPARE(t.state().RxBuf, QByteArray(1, '\0'));
    QCOMPARE(t.state().HexText, QString("0A"));
    QCOMPARE(t.state().RawText, bytesOf("2C 41 FF 00"));
    QCOMPARE(t.state().DecText, QString("044065255000"));

    // After a quiet tick RxBuf starts over with the new bytes.
    t.tick(bytesOf("31 32"), none);
    QCOMPARE(t.state().RxBuf, bytesOf("31 32"));
    QCOMPARE(t.state().HexText, QString("0A31 32 "));
    t.tick({}, none); // LastBuf follows only a RxBuf of two or more
    t.tick({}, none);
    QCOMPARE(t.state().LastBuf, bytesOf("31 32"));
    // The second quiet tick ends the message and clears the texts, while LastBuf keeps the last
    // bytes.
    QVERIFY(t.state().RawText.isEmpty());
    QVERIFY(t.state().DecText.isEmpty());
}

// Clearing the texts in the middle of a message leaves the end detection running: IdleTicks stays
// at 2, so the next quiet tick still completes the cycle, but without an event.
void TestComPortTick::initHexLeavesCounterAndBuffers()
{
    ComPortTick t;
    int events = 0;
    auto count = [&] { ++events; return true; };
    t.tick(bytesOf("41 42"), count);
    t.tick({}, count);
    t.clearTexts(); // InitHex
    QCOMPARE(t.findString(), QString());
    QCOMPARE(t.state().IdleTicks, qint16(2));
    QCOMPARE(t.state().LastBuf, bytesOf("41 42"));
    t.tick({}, count); // the end comes, but with nothing to report
    QCOMPARE(events, 0);
    QCOMPARE(t.state().IdleTicks, qint16(1));
}

void TestComPortTick::stopsWhenControlGoneInHandler()
{
    ComPortTick t;
    // Data and one quiet tick bring IdleTicks to 2, so the lone byte below is due to raise two
    // events in one tick.
    t.tick(bytesOf("41 42"), [] { return true; });
    t.tick({}, [] { return true; });
    int calls = 0;
    // The first event's handler destroyed the control: no second event, and
    // the state is no longer touched.
    QVERIFY(!t.tick(bytesOf("0A"), [&] { ++calls; return false; }));
    QCOMPARE(calls, 1);
    // The text is normally cleared after the event; here it remains, since tick() returns false at
    // once when the handler does.
    QCOMPARE(t.state().HexText, QString("41 42 "));
}

// Four items separated by commas, with outer blanks dropped from each and the parity letter
// accepted in either case. For refused texts the last four columns are mere fillers that are not
// compared.
void TestComPortTick::settings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("stop");

    QTest::newRow("plain") << "9600,N,8,1" << true << 9600 << "N" << 8 << 1;
    QTest::newRow("blank left by the fixed-width file") << "9600 ,N,8,1" << true << 9600 << "N" << 8 << 1;
    QTest::newRow("blanks everywhere") << " 19200 , e , 7 , 2 " << true << 19200 << "E" << 7 << 2;
    QTest::newRow("odd, mark, space") << "2400,O,8,1" << true << 2400 << "O" << 8 << 1;
    QTest::newRow("mark") << "2400,m,5,2" << true << 2400 << "M" << 5 << 2;
    QTest::newRow("three items") << "9600,N,8" << false << 0 << "" << 0 << 0;
    QTest::newRow("five items") << "9600,N,8,1,1" << false << 0 << "" << 0 << 0;
    // Three commas do make four items, but a blank speed is no number.
    QTest::newRow("blanks only") << "    ,  , , " << false << 0 << "" << 0 << 0;
    QTest::newRow("speed not a number") << "96OO,N,8,1" << false << 0 << "" << 0 << 0;
    QTest::newRow("speed zero") << "0,N,8,1" << false << 0 << "" << 0 << 0;
    QTest::newRow("negative speed") << "-9600,N,8,1" << false << 0 << "" << 0 << 0;
    // Blanks are dropped at the ends of an item, not inside it.
    QTest::newRow("blank inside the speed") << "96 00,N,8,1" << false << 0 << "" << 0 << 0;
    QTest::newRow("parity X") << "9600,X,8,1" << false << 0 << "" << 0 << 0;
    QTest::newRow("parity word") << "9600,NONE,8,1" << false << 0 << "" << 0 << 0;
    QTest::newRow("data 9") << "9600,N,9,1" << false << 0 << "" << 0 << 0;
    QTest::newRow("data 4") << "9600,N,4,1" << false << 0 << "" << 0 << 0;
    QTest::newRow("stop 1.5 unsupported") << "9600,N,8,1.5" << false << 0 << "" << 0 << 0;
    QTest::newRow("stop 3") << "9600,N,8,3" << false << 0 << "" << 0 << 0;
}

void TestComPortTick::settings()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QString why;
    const auto s = quillon::parsePortSettings(text, &why);
    QCOMPARE(s.has_value(), ok);
    if (!ok) {
        // The message must quote the refused text. The return then keeps the empty result from
        // being read below.
        QVERIFY2(why.contains(text), qPrintable(why));
        return;
    }
    QFETCH(int, baud);
    QFETCH(QString, parity);
    QFETCH(int, data);
    QFETCH(int, stop);
    QCOMPARE(s->baudRate, baud);
    QCOMPARE(QString(QChar(s->parity)), parity);
    QCOMPARE(s->dataBits, data);
    QCOMPARE(s->stopBits, stop);
}

QTEST_GUILESS_MAIN(TestComPortTick)
#include "tst_comport_tick.moc"
