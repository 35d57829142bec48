/*
 * Checks how numbers are rounded, written as fixed-width text, read from text and laid out by a
 * picture. Each check is a pair of slots: the _data slot fills a table of inputs and wanted
 * results, and its partner runs once per row, fetches the columns by name and compares. Names and
 * types in addColumn and QFETCH must therefore agree. The rows share no state, so their order does
 * not matter.
 */
#include "engine/numbers.h"

#include <QTest>

using namespace eng;

class TstNumbers : public QObject {
    Q_OBJECT
private slots:
    void rounding_data();
    void rounding();
    void str_data();
    void str();
    void val_data();
    void val();
    void pictures_data();
    void pictures();
};

void TstNumbers::rounding_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("d");
    QTest::addColumn<double>("want");
    QTest::newRow("2.345 -> 2.35") << 2.345 << 2 << 2.35;
    QTest::newRow("-2.345 -> -2.35") << -2.345 << 2 << -2.35;
    QTest::newRow("0.57 stays") << 0.57 << 2 << 0.57;
    // The double nearest 1.005 lies slightly below it, so rounding the exact binary value would
    // give 1.00; the row wants the decimal reading, 1.01.
    QTest::newRow("1.005 -> 1.01") << 1.005 << 2 << 1.01;
    QTest::newRow("2.5 -> 3") << 2.5 << 0 << 3.0;
    // Halves go away from zero on both sides; adding 0.5 and rounding down would give -2 here.
    QTest::newRow("-2.5 -> -3") << -2.5 << 0 << -3.0;
    QTest::newRow("2.346 -> 2.35") << 2.346 << 2 << 2.35;
    QTest::newRow("2.344 -> 2.34") << 2.344 << 2 << 2.34;
    QTest::newRow("0.1+0.2 at 2") << (0.1 + 0.2) << 2 << 0.3;
    QTest::newRow("tens") << 1250.0 << -1 << 1250.0;
    // A negative d rounds left of the point: with -1 the unit is ten, so 1255 is a half and goes
    // up to 1260, while 1250 above stays.
    QTest::newRow("tens up") << 1255.0 << -1 << 1260.0;
    QTest::newRow("small to 0") << 0.004 << 2 << 0.0;
    QTest::newRow("0.005 -> 0.01") << 0.005 << 2 << 0.01;
    QTest::newRow("big") << 123456789.125 << 2 << 123456789.13;
}

void TstNumbers::rounding()
{
    QFETCH(double, v);
    QFETCH(int, d);
    QFETCH(double, want);
    // Doubles compare with a relative tolerance of about one part in 10^12, so last-bit noise
    // passes; a wanted 0.0 must be met exactly.
    QCOMPARE(roundHalfAway(v, d), want);
}

// STR beside the text a numeric field stores: STR drops decimals to make
// room, a field never drops a digit (it refuses the value instead).
void TstNumbers::str_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("d");
    QTest::addColumn<QString>("want");
    QTest::addColumn<bool>("overflow");
    QTest::addColumn<QString>("field");
    QTest::newRow("STR(2)") << 2.0 << 10 << 0 << QStringLiteral("         2") << false << QStringLiteral("         2");
    // Two decimals need seven columns (1234.57), so STR gives up one and fits 1234.6 into six; the
    // field would lose a digit and is starred.
    QTest::newRow("fewer decimals") << 1234.567 << 6 << 2 << QStringLiteral("1234.6") << false << QStringLiteral("******");
    QTest::newRow("no room for point") << 1234.567 << 5 << 2 << QStringLiteral(" 1235") << false << QStringLiteral("*****");
    QTest::newRow("exact fit") << 20.0 << 5 << 2 << QStringLiteral("20.00") << false << QStringLiteral("20.00");
    QTest::newRow("padded") << 6.0 << 7 << 2 << QStringLiteral("   6.00") << false << QStringLiteral("   6.00");
    QTest::newRow("rounded half away") << 2.345 << 6 << 2 << QStringLiteral("  2.35") << false << QStringLiteral("  2.35");
    QTest::newRow("negative") << -12.5 << 6 << 1 << QStringLiteral(" -12.5") << false << QStringLiteral(" -12.5");
    QTest::newRow("sign counts") << -1234.0 << 4 << 0 << QStringLiteral("****") << true << QStringLiteral("****");
    QTest::newRow("overflow") << 1000.0 << 3 << 0 << QStringLiteral("***") << true << QStringLiteral("***");
    QTest::newRow("no minus zero") << -0.004 << 5 << 2 << QStringLiteral(" 0.00") << false << QStringLiteral(" 0.00");
    QTest::newRow("round 2.5") << 2.5 << 3 << 0 << QStringLiteral("  3") << false << QStringLiteral("  3");
    QTest::newRow("schedule no") << 7.0 << 2 << 0 << QStringLiteral(" 7") << false << QStringLiteral(" 7");
    // 12345.60 is one column too wide, but the digit given up is a zero, so the field accepts the
    // shorter text too.
    QTest::newRow("zero decimals dropped") << 12345.6 << 7 << 2 << QStringLiteral("12345.6") << false << QStringLiteral("12345.6");
    // Rounding can lengthen the whole part: one decimal gives -10000000.0, still eleven columns,
    // so STR drops the point too and pads nine characters to ten.
    QTest::newRow("whole part cut") << -9999999.99 << 10 << 2 << QStringLiteral(" -10000000") << false << QStringLiteral("**********");
    QTest::newRow("half with one decimal") << 0.5 << 3 << 2 << QStringLiteral("0.5") << false << QStringLiteral("0.5");
}

void TstNumbers::str()
{
    QFETCH(double, v);
    QFETCH(int, w);
    QFETCH(int, d);
    QFETCH(QString, want);
    QFETCH(bool, overflow);
    QFETCH(QString, field);
    const StrResult r = strEx(v, w, d);
    QCOMPARE(r.text, want);
    QCOMPARE(r.overflow, overflow);
    QVERIFY(r.text.size() <= w);
    const StrResult f = fieldStr(v, w, d);
    QCOMPARE(f.text, field);
    // The overflow column speaks for strEx alone; the field's flag is derived from its wanted
    // text, where a leading star marks a refused value.
    QCOMPARE(f.overflow, field.startsWith(QLatin1Char('*')));
}

void TstNumbers::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("want");
    QTest::newRow("trailing text") << QStringLiteral(" -12.5t") << -12.5;
    QTest::newRow("comma stops") << QStringLiteral("1,234") << 1.0;
    QTest::newRow("blank") << QStringLiteral("   ") << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("leading point") << QStringLiteral(".5") << 0.5;
    QTest::newRow("second point stops") << QStringLiteral("1.2.3") << 1.2;
    QTest::newRow("plus") << QStringLiteral("+7") << 7.0;
    QTest::newRow("sign only") << QStringLiteral("-") << 0.0;
    // Blanks may stand before the sign but end the number after it, leaving a lone sign, which
    // reads as 0.
    QTest::newRow("blank after sign stops") << QStringLiteral("- 5") << 0.0;
    QTest::newRow("zero filled") << QStringLiteral("0012") << 12.0;
}

void TstNumbers::val()
{
    QFETCH(QString, text);
    QFETCH(double, want);
    QCOMPARE(VAL(text), want);
}

void TstNumbers::pictures_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("pic");
    QTest::addColumn<QString>("want");
    QTest::addColumn<bool>("overflow");
    QTest::newRow("9.99") << 6.0 << QStringLiteral("9.99") << QStringLiteral("6.00") << false;
    QTest::newRow("9.99 rounds") << 2.345 << QStringLiteral("9.99") << QStringLiteral("2.35") << false;
    QTest::newRow("9.99 below 1") << 0.5 << QStringLiteral("9.99") << QStringLiteral("0.50") << false;
    // On overflow stars take the digit places while point and commas stay, so the width still
    // matches the picture.
    QTest::newRow("9.99 overflow") << 20.0 << QStringLiteral("9.99") << QStringLiteral("*.**") << true;
    QTest::newRow("99,999") << 1234.0 << QStringLiteral("99,999") << QStringLiteral(" 1,234") << false;
    QTest::newRow("99,999 small") << 12.0 << QStringLiteral("99,999") << QStringLiteral("    12") << false;
    QTest::newRow("999,999,999") << 1234567.0 << QStringLiteral("999,999,999") << QStringLiteral("  1,234,567") << false;
    QTest::newRow("999,999,999 zero") << 0.0 << QStringLiteral("999,999,999") << QStringLiteral("          0") << false;
    // A comma with no digit to its left is not printed, and its place can hold the minus: -123
    // fills the last four of five columns.
    QTest::newRow("negative") << -123.0 << QStringLiteral("9,999") << QStringLiteral(" -123") << false;
    QTest::newRow("negative with mark") << -1234.0 << QStringLiteral("99,999") << QStringLiteral("-1,234") << false;
    // Four digits use up all four 9s, so the minus has no column left; 99,999 above has one to
    // spare.
    QTest::newRow("negative no room") << -1234.0 << QStringLiteral("9,999") << QStringLiteral("*,***") << true;
    QTest::newRow("decimals rounded") << 1234.565 << QStringLiteral("999,999.99") << QStringLiteral("  1,234.57") << false;
}

void TstNumbers::pictures()
{
    QFETCH(double, v);
    QFETCH(QString, pic);
    QFETCH(QString, want);
    QFETCH(bool, overflow);
    const StrResult r = pictureEx(v, pic);
    QCOMPARE(r.text, want);
    QCOMPARE(r.overflow, overflow);
}

QTEST_APPLESS_MAIN(TstNumbers)
#include "tst_numbers.moc"
