// The 85-byte mix text and the mix picker's 91-byte result.
#include "masters/mix_text.h"

#include "engine/cp949.h"

#include <QTest>

using namespace st;

class TstMixText : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void result();
};

void TstMixText::text_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("mate");
    QTest::addColumn<QString>("filler");
    QTest::addColumn<QStringList>("parts"); // as fitted, trimmed
    // A Korean character takes two bytes in CP949. These runs of 19 and 29 letters leave one byte
    // free in the 20-byte name and the 30-byte material, so a Korean character after them has to
    // straddle the edge.
    const QString a19(19, QLatin1Char('A')), a29(29, QLatin1Char('B'));
    QTest::newRow("short parts padded") << "WC-1 밀입도 표층" << "13mm" << "AP-3" << "석회석분"
                                        << QStringList{"WC-1 밀입도 표층", "13mm", "AP-3", "석회석분"};
    QTest::newRow("empty parts") << "" << "" << "" << "" << QStringList{"", "", "", ""};
    QTest::newRow("Korean across bytes 20/21") << a19 + "가나" << "13mm" << "AP" << "석"
                                               << QStringList{a19, "13mm", "AP", "석"};
    // Four letters and one Korean character need 6 bytes, but the size has 5. The character is
    // dropped and a blank takes the free byte.
    QTest::newRow("Korean across bytes 25/26") << "WC" << "ABCD가" << "AP" << "석" << QStringList{"WC", "ABCD", "AP", "석"};
    QTest::newRow("Korean across bytes 55/56") << "WC" << "13" << a29 + "가" << "석회석분"
                                               << QStringList{"WC", "13", a29, "석회석분"};
    // 16 characters make 32 bytes against 30 for the filler, so 15 remain.
    QTest::newRow("long filler cut at 85") << "WC" << "13" << "AP" << QString(16, QChar(u'석'))
                                           << QStringList{"WC", "13", "AP", QString(15, QChar(u'석'))};
    QTest::newRow("parts longer than their bytes")
        << "개질아스팔트 혼합물 표층용 (고내구성)" << "13mm이하" << "개질 아스팔트 PG76-22 고분자 첨가" << "석회석분 및 소석회 혼합 채움재 사용"
        << QStringList{"개질아스팔트 혼합물", "13mm", "개질 아스팔트 PG76-22 고분자", "석회석분 및 소석회 혼합 채움재"};
}

// Every part in its bytes, a character that does not fit dropped whole:
// always 85 bytes of whole CP949.
void TstMixText::text()
{
    QFETCH(QString, name);
    QFETCH(QString, size);
    QFETCH(QString, mate);
    QFETCH(QString, filler);
    QFETCH(QStringList, parts);
    const QByteArray b = mixTextBytes(name, size, mate, filler);
    QCOMPARE(b.size(), kMixTextBytes);
    bool ok = false;
    // Strict decoding shows that no half character was left in the whole text; mixText() must then
    // equal the decoded bytes.
    const QString t = eng::cp949::decode(b, &ok);
    QVERIFY(ok);
    QCOMPARE(mixText(name, size, mate, filler), t);
    QCOMPARE(eng::cp949::width(t), 85);
    // Byte offsets of the parts, with the total as the last entry: widths 20, 5, 30 and 30. They
    // count bytes, not characters, so the parts are cut from the encoded array.
    const int at[] = {0, 20, 25, 55, 85};
    for (int i = 0; i < 4; ++i) {
        const QByteArray part = b.mid(at[i], at[i + 1] - at[i]);
        bool whole = false;
        QCOMPARE(eng::cp949::decode(part, &whole).trimmed(), parts[i]);
        // Each part must decode by itself. A character split across two parts could pass in the
        // whole text but fails here.
        QVERIFY2(whole, qPrintable(QStringLiteral("part %1").arg(i + 1)));
    }
}

void TstMixText::result()
{
    const QString text = mixText(QStringLiteral("WC-1 밀입도 표층"), QStringLiteral("13mm"), QStringLiteral("AP-3"),
                                 QStringLiteral("석회석분"));
    const QString r = mixResult(QStringLiteral("0001"), text);
    // 91 bytes are 6 for the code and 85 for the mix text.
    QCOMPARE(eng::cp949::width(r), kMixResultBytes);
    QCOMPARE(r.left(6), QStringLiteral("0001  "));
    // The position counts from 1, so byte 7 is the first after the six-byte code field. The text
    // must follow unchanged, padding included.
    QCOMPARE(eng::cp949::substr(eng::cp949::encode(r), 7), eng::cp949::encode(text));
    // The blank result keeps the full width, so cutting it by position still works.
    QCOMPARE(blankMixResult(), QString(91, QLatin1Char(' ')));
}

QTEST_GUILESS_MAIN(TstMixText)
#include "tst_mix_text.moc"
