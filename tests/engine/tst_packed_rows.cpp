// The packed form views keep the server's rows in: every kind of value comes
// back exactly as it went in, whatever its encoding, in any reading order.
#include "engine/packed_rows.h"

#include <QtTest>
#include <cmath>

using namespace eng;

class TstPackedRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesComeBackExactly_data();
    void valuesComeBackExactly();
    void utf8FromTheDrivers_data();
    void utf8FromTheDrivers();
};

void TstPackedRows::valuesComeBackExactly_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("NULL") << QVariant();
    // -0.0 equals 0.0 under ==, so its sign needs the signbit check in same; 17 digits in the row
    // name keep close doubles apart.
    for (double d : {0.0, -0.0, 127.0, 128.0, -128.0, -129.0, 0.25, -5.0, 1e300, 60.3, 99999999.99})
        QTest::newRow(qPrintable(QStringLiteral("number %1").arg(d, 0, 'g', 17))) << QVariant(d);
    QTest::newRow("empty text") << QVariant(QString(""));
    QTest::newRow("blanks only") << QVariant(QString(30, QLatin1Char(' ')));
    QTest::newRow("ASCII padded") << QVariant(QStringLiteral("AAAA") + QString(26, QLatin1Char(' ')));
    QTest::newRow("Latin-1") << QVariant(QStringLiteral("caf\u00e9 "));
    QTest::newRow("Hangul padded") << QVariant(QStringLiteral("거래처 12 현장") + QString(9, QLatin1Char(' ')));
    QTest::newRow("blanks inside") << QVariant(QStringLiteral(" a  b "));
    // 300 Hangul syllables and 200 blanks: the text is longer than a one-byte length could count.
    QTest::newRow("long, long padding") << QVariant(QString(300, QChar(0xAC00)) + QString(200, QLatin1Char(' ')));
    // The literals are split because a hex escape runs on through following hex digits: unsplit,
    // \x1f would swallow the b and \x1e the c.
    QTest::newRow("separator and NUL-free controls") << QVariant(QStringLiteral("a\x1f" "b\x1e" "c\t"));
    QTest::newRow("outside the BMP") << QVariant(QStringLiteral("\U0001F600 끝"));
}

// Each value stands between two others, so a wrong length or tag shows in
// the neighbours too.
void TstPackedRows::valuesComeBackExactly()
{
    QFETCH(QVariant, value);
    PackedRows rows;
    for (int r = 0; r < 3; ++r) {
        rows.addText(QStringLiteral("before %1").arg(r));
        rows.addVariant(value);
        rows.addNumber(r + 0.5);
        // endRow returns the zero-based index of the row it closes.
        QCOMPARE(rows.endRow(), r);
    }
    // Built and dropped: leaves nothing behind.
    rows.addText(QStringLiteral("dropped"));
    rows.discardRow();
    // Rows cross between the two stores in both directions: other gets a NULL-only row 0, the copy
    // of row 1 of rows becomes its row 1, and then row 0 of rows, three cells long, is replaced by
    // the one-cell NULL row. The rows behind it must still be found, which the loop below checks.
    PackedRows other;
    other.addNull();
    other.endRow();
    other.copyRow(rows, 1);
    rows.setRow(0, other, 0);

    // Compares type as well as value, so a number that came back as text fails; a NULL matches
    // only an invalid variant.
    auto same = [](const QVariant &got, const QVariant &want) {
        if (!want.isValid())
            return !got.isValid();
        if (want.typeId() == QMetaType::Double)
            return got.typeId() == QMetaType::Double && std::signbit(got.toDouble()) == std::signbit(want.toDouble())
                && got.toDouble() == want.toDouble();
        return got.typeId() == QMetaType::QString && got.toString() == want.toString();
    };
    // Backwards first: every read walks the row afresh.
    for (int r = 2; r >= 1; --r) {
        QVERIFY(same(rows.variant(r, 2), QVariant(r + 0.5)));
        QVERIFY(same(rows.variant(r, 1), value));
        QCOMPARE(rows.variant(r, 0).toString(), QStringLiteral("before %1").arg(r));
    }
    // Row 0 is left out of the loop because setRow replaced it.
    QVERIFY(!rows.variant(0, 0).isValid());
    QVERIFY(same(other.variant(1, 1), value));
    QCOMPARE(other.variant(1, 0).toString(), QStringLiteral("before 1"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(other.size(), 2);
}

void TstPackedRows::utf8FromTheDrivers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ASCII, padded past eight blanks") << QByteArray("AB") + QByteArray(19, ' ') << QStringLiteral("AB") + QString(19, QLatin1Char(' '))
                                                    << true;
    QTest::newRow("Hangul") << QStringLiteral("곰달건설 ").toUtf8() << QStringLiteral("곰달건설 ") << true;
    QTest::newRow("empty") << QByteArray() << QString() << true;
    // Invalid bytes are kept visible as U+FFFD (and reported).
    QTest::newRow("invalid byte") << QByteArray("a\xff" "b") << QString() << false;
    // The first two bytes of a three-byte Hangul sequence, with the last one missing.
    QTest::newRow("cut sequence") << QByteArray("\xea\xb0") << QString() << false;
}

void TstPackedRows::utf8FromTheDrivers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    PackedRows rows;
    // addUtf8 must add the cell even when it reports bad bytes, so the row can be closed and read
    // in both cases. The kind has to be Text for the empty input too, not NULL.
    QCOMPARE(rows.addUtf8(bytes.constData(), bytes.size()), valid);
    rows.endRow();
    const PackedRows::Cell c = rows.cell(0, 0);
    QCOMPARE(int(c.kind), int(PackedRows::Kind::Text));
    if (valid)
        QCOMPARE(c.text, text);
    else
        QVERIFY(c.text.contains(QChar(0xFFFD)));
}

QTEST_GUILESS_MAIN(TstPackedRows)
#include "tst_packed_rows.moc"
