#include "engine/cp949.h"

#include <QTest>
#include <algorithm>

using namespace eng;

class TstCp949 : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void invalidBytesReported();
    void errorsDoNotCarryOver();
    void keptBytes_data();
    void keptBytes();
    void rejoinedBytes();
    void cut_data();
    void cut();
    void frameCut_data();
    void frameCut();
    void padAndSubstr();
    void byteOrder();
};

void TstCp949::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("ABC 12") << QByteArray("ABC 12");
    QTest::newRow("ga") << QStringLiteral("가") << QByteArray("\xB0\xA1");
    // An extended syllable: its trail byte is below 0x80.
    QTest::newRow("ttom") << QStringLiteral("똠") << QByteArray("\x8C\x63");
    QTest::newRow("mixed") << QStringLiteral("곰달 1호기") << QByteArray("\xB0\xF5\xB4\xDE\x20\x31\xC8\xA3\xB1\xE2");
}

void TstCp949::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    bool ok = false;
    QCOMPARE(cp949::encode(text, &ok), bytes);
    QVERIFY(ok);
    QCOMPARE(cp949::decode(bytes, &ok), text);
    QVERIFY(ok);
    QCOMPARE(cp949::width(text), bytes.size());
}

void TstCp949::invalidBytesReported()
{
    bool ok = true;
    cp949::decode(QByteArray("\xB0", 1), &ok); // lone lead byte
    QVERIFY(!ok);
    ok = true;
    cp949::decode(QByteArray("A\xFF" "B"), &ok);
    QVERIFY(!ok);
    ok = true;
    cp949::encode(QStringLiteral("\U0001F600"), &ok); // not in CP949
    QVERIFY(!ok);
}

// The converters are kept between calls: an error belongs to its own call
// only, and a later error is still seen.
void TstCp949::errorsDoNotCarryOver()
{
    for (int round = 0; round < 2; ++round) {
        bool ok = true;
        cp949::encode(QStringLiteral("가😀"), &ok);
        QVERIFY(!ok);
        QCOMPARE(cp949::encode(QStringLiteral("가"), &ok), QByteArray("\xb0\xa1"));
        QVERIFY(ok);
        cp949::decode(QByteArray("\xb0\x20"), &ok);
        QVERIFY(!ok);
        QCOMPARE(cp949::decode(QByteArray("\xb0\xa1"), &ok), QStringLiteral("가"));
        QVERIFY(ok);
    }
}

// Bytes that make no character where they stand survive as byte escapes:
// the bytes come back exactly, and encode() reports them as no CP949 text.
void TstCp949::keptBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("escapes");
    QTest::newRow("pairs") << QByteArray("\xB0\xA1\xB3\xAA") << 0;
    QTest::newRow("lead before an ASCII trail") << QByteArray("\xB0\x41") << 0;
    QTest::newRow("lone lead at the end") << QByteArray("A\xB0") << 1;
    QTest::newRow("lead before a blank") << QByteArray("\xB0 ") << 1;
    QTest::newRow("0x80 and 0xFF") << QByteArray("\x80\xFF") << 2;
    QTest::newRow("unmapped pair") << QByteArray("\xA2\xE8") << 2;
    QTest::newRow("pairs shifted by one") << QByteArray("\xB0\xB0\xA1\xB3\xAA") << 1;
}

void TstCp949::keptBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, escapes);
    const QString kept = cp949::decodeKeepingBytes(bytes);
    QCOMPARE(int(std::count_if(kept.begin(), kept.end(), [](QChar c) { return cp949::isByteEscape(c); })), escapes);
    QCOMPARE(cp949::hasByteEscape(kept), escapes > 0);
    bool ok = true;
    QCOMPARE(cp949::encode(kept, &ok), bytes);
    QCOMPARE(ok, escapes == 0);
    QCOMPARE(cp949::width(kept), int(bytes.size()));
}

void TstCp949::rejoinedBytes()
{
    const QChar b0 = cp949::byteEscape(0xB0), a1 = cp949::byteEscape(0xA1);
    QCOMPARE(cp949::rejoin(QString(b0) + a1), QStringLiteral("가"));
    QCOMPARE(cp949::rejoin(QStringLiteral("가나")), QStringLiteral("가나"));
    // A character CP949 cannot hold stays, and parts no run across it.
    const QString apart = QString(b0) + QStringLiteral("😀") + a1;
    QCOMPARE(cp949::rejoin(apart), apart);
    // A surrogate pair whose low half lies in the escape range is no escape.
    QVERIFY(!cp949::hasByteEscape(QStringLiteral("\U00010080")));
}

void TstCp949::cut_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("out");
    const QByteArray gaTtom = cp949::encode(QStringLiteral("가똠")); // B0 A1 8C 63
    QTest::newRow("whole") << gaTtom << 4 << gaTtom;
    QTest::newRow("mid-char dropped") << gaTtom << 3 << QByteArray("\xB0\xA1");
    QTest::newRow("one byte of first") << gaTtom << 1 << QByteArray();
    QTest::newRow("ascii") << QByteArray("ABCDEF") << 3 << QByteArray("ABC");
    QTest::newRow("a+ga cut 2") << cp949::encode(QStringLiteral("A가")) << 2 << QByteArray("A");
    QTest::newRow("zero") << gaTtom << 0 << QByteArray();
    QTest::newRow("short") << QByteArray("AB") << 5 << QByteArray("AB");
}

void TstCp949::cut()
{
    QFETCH(QByteArray, in);
    QFETCH(int, n);
    QFETCH(QByteArray, out);
    QCOMPARE(cp949::cut(in, n), out);
}

void TstCp949::frameCut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("ga-ttom to 3") << QStringLiteral("가똠") << 3 << QByteArray("\xB0\xA1\x20");
    // Eleven double-byte characters: byte 21 starts the eleventh; cut to 20, one blank.
    const QString eleven = QStringLiteral("가나다라마바사아자차카");
    QTest::newRow("eleven hangul") << eleven << 21 << (cp949::encode(eleven).left(20) + ' ');
    // One single byte then ten double-byte: byte 21 ends the tenth, all stay.
    const QString oneTen = QStringLiteral("A가나다라마바사아자차");
    QTest::newRow("1 single + 10") << oneTen << 21 << cp949::encode(oneTen);
    QTest::newRow("leading blanks trimmed") << QStringLiteral("  현장") << 21
                                            << (cp949::encode(QStringLiteral("현장")) + QByteArray(17, ' '));
    QTest::newRow("blank") << QString() << 21 << QByteArray(21, ' ');
    // Plant 2 cuts to 20 bytes: an even width.
    QTest::newRow("even width, odd split") << QStringLiteral("A가나다라마바사아자차") << 20
                                           << (cp949::encode(QStringLiteral("A가나다라마바사아자")) + ' ');
    QTest::newRow("even width, clean") << eleven << 20 << cp949::encode(eleven).left(20);
    // Byte n is an extended syllable's trail byte (below 0x80): nothing dropped.
    QTest::newRow("trail below 0x80") << QStringLiteral("A똠") << 3 << QByteArray("A\x8C\x63");
}

void TstCp949::frameCut()
{
    QFETCH(QString, name);
    QFETCH(int, n);
    QFETCH(QByteArray, out);
    const QByteArray got = cp949::frameCut(cp949::encode(name), n);
    QCOMPARE(got.size(), n);
    QCOMPARE(got, out);
}

void TstCp949::padAndSubstr()
{
    QCOMPARE(cp949::fit(QStringLiteral("가똠"), 3), QByteArray("\xB0\xA1 "));
    QCOMPARE(cp949::fit(QStringLiteral("AB"), 4), QByteArray("AB  "));
    QCOMPARE(cp949::padLeft("12", 4), QByteArray("  12"));
    QCOMPARE(cp949::trimBlanks("  a b  "), QByteArray("a b"));
    const QByteArray mix = cp949::encode(QStringLiteral("AB가C"));
    QCOMPARE(cp949::substr(mix, 3, 2), QByteArray("\xB0\xA1"));
    QCOMPARE(cp949::substr(mix, 5), QByteArray("C"));
    QCOMPARE(cp949::substr(mix, 9, 2), QByteArray());
}

void TstCp949::byteOrder()
{
    // CP949 byte order puts extended syllables (lead 0x81..0xA0) before the
    // KS X 1001 block, unlike Unicode order: "똠" (8C 63) < "가" (B0 A1).
    QVERIFY(cp949::lessThan(QStringLiteral("똠"), QStringLiteral("가")));
    QVERIFY(QStringLiteral("가") < QStringLiteral("똠"));
    QVERIFY(cp949::lessThan(QStringLiteral("Z"), QStringLiteral("가")));
    QVERIFY(cp949::lessThan(QStringLiteral("가"), QStringLiteral("가나")));
    QCOMPARE(cp949::compare(QStringLiteral("곰달"), QStringLiteral("곰달")), 0);
}

QTEST_APPLESS_MAIN(TstCp949)
#include "tst_cp949.moc"
