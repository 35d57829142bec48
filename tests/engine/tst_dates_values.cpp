/*
 * Checks the date and time texts, the rules for empty and unset values, and the clock that tests
 * can move by hand. Dates travel as ten-character texts that sort by day, with a blank form for no
 * date that passes through the day arithmetic unchanged. The clock test installs its own clock for
 * the whole process and takes it out again at the end.
 */
#include "engine/clock.h"
#include "engine/dates.h"
#include "engine/value.h"

#include <QTest>

using namespace eng;

class TstDatesValues : public QObject {
    Q_OBJECT
private slots:
    void dateTexts();
    void dayArithmetic_data();
    void dayArithmetic();
    void times();
    void emptyValues_data();
    void emptyValues();
    void newGlobalIsFalseUntilSet();
    void testClockDrivesListeners();
};

void TstDatesValues::dateTexts()
{
    QCOMPARE(dateText(QDate(2024, 3, 7)), QStringLiteral("2024.03.07"));
    QCOMPARE(parseDateText(QStringLiteral("2024.03.07")), QDate(2024, 3, 7));
    // No date still fills ten places, with the dots where a real date has them.
    QCOMPARE(dateText(QDate()), QStringLiteral("    .  .  "));
    QCOMPARE(kEmptyDateText.size(), 10);
    QVERIFY(!parseDateText(kEmptyDateText).isValid());
    QVERIFY(isEmptyDateText(kEmptyDateText));
    // The blank form counts as a date text although it parses to an invalid date. A caller that
    // needs a real day must also ask isEmptyDateText().
    QVERIFY(isDateText(kEmptyDateText));
    // The right shape is not enough: the day must exist in the calendar.
    QVERIFY(!isDateText(QStringLiteral("2024.02.30")));
    QVERIFY(!isDateText(QStringLiteral("junk")));
    QCOMPARE(yymmdd(QDate(2024, 3, 7)), QStringLiteral("240307"));
}

void TstDatesValues::dayArithmetic_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("want");
    QTest::newRow("leap day") << QStringLiteral("2024.02.28") << 1 << QStringLiteral("2024.02.29");
    QTest::newRow("over month") << QStringLiteral("2024.02.28") << 2 << QStringLiteral("2024.03.01");
    QTest::newRow("back over year") << QStringLiteral("2025.01.01") << -1 << QStringLiteral("2024.12.31");
    QTest::newRow("empty stays") << kEmptyDateText << 3 << kEmptyDateText;
}

void TstDatesValues::dayArithmetic()
{
    QFETCH(QString, from);
    QFETCH(int, days);
    QFETCH(QString, want);
    QCOMPARE(addDays(from, days), want);
    // The blank date has no distance to measure, so only real dates are checked the other way
    // round.
    if (want != kEmptyDateText)
        QCOMPARE(daysBetween(from, want), days);
}

void TstDatesValues::times()
{
    QCOMPARE(hhmm(QTime(7, 5)), QStringLiteral("0705"));
    QCOMPARE(hhmmss(QTime(23, 59, 8)), QStringLiteral("23:59:08"));
    QCOMPARE(parseHhmm(QStringLiteral("1430")), QTime(14, 30));
    QVERIFY(!parseHhmm(QStringLiteral("-")).isValid());
    // Hour 24 and minute 60 are both out of range.
    QVERIFY(!parseHhmm(QStringLiteral("2460")).isValid());
}

void TstDatesValues::emptyValues_data()
{
    QTest::addColumn<Value>("v");
    QTest::addColumn<bool>("empty");
    QTest::newRow(".F.") << Value(false) << true;
    QTest::newRow(".T.") << Value(true) << false;
    QTest::newRow("0") << Value(0.0) << true;
    QTest::newRow("0.01") << Value(0.01) << false;
    QTest::newRow("\"\"") << Value(QString()) << true;
    QTest::newRow("blanks") << Value(QStringLiteral("   ")) << true;
    QTest::newRow("001") << Value(QStringLiteral("001")) << false;
    QTest::newRow("empty date") << Value(QDate()) << true;
    QTest::newRow("date") << Value(QDate(2024, 3, 7)) << false;
    // Null is not empty: a test for emptiness alone does not find it.
    QTest::newRow("null text") << Value::nullOf(Value::Type::Text) << false;
    QTest::newRow("emptyOf number") << Value::emptyOf(Value::Type::Number) << true;
}

void TstDatesValues::emptyValues()
{
    QFETCH(Value, v);
    QFETCH(bool, empty);
    QCOMPARE(v.isEmpty(), empty);
}

void TstDatesValues::newGlobalIsFalseUntilSet()
{
    Value g;
    // A fresh value acts as a logical false, and only isUnset() tells it from one that was set to
    // false.
    QVERIFY(g.isUnset());
    QVERIFY(g.isLogical());
    QCOMPARE(g.toBool(), false);
    g = Value(QStringLiteral("2024.03.07"));
    QVERIFY(!g.isUnset());
    QVERIFY(g.isText());
    QCOMPARE(Value(QDate(2024, 3, 7)).toDisplay(), QStringLiteral("2024.03.07"));
    QVERIFY(Value(1.5).sameAs(Value(1.5)));
    // Values of different types are never the same here; 1 and "1" are not converted to meet.
    QVERIFY(!Value(1.0).sameAs(Value(QStringLiteral("1"))));
}

void TstDatesValues::testClockDrivesListeners()
{
    // One second before midnight, so advancing by 2000 ms ends at 00:00:01 on March 8 and the date
    // must change too.
    TestClock clock(QDateTime(QDate(2024, 3, 7), QTime(23, 59, 59)));
    Clock::install(&clock);
    int calls = 0;
    const int id = clock.addListener([&] { ++calls; });
    const qint64 m0 = Clock::instance().monotonicMs();
    clock.advance(2000);
    QCOMPARE(Clock::instance().today(), QDate(2024, 3, 8));
    // The monotonic time moves with the same advance, so code that measures spans can be tested
    // without waiting.
    QCOMPARE(Clock::instance().monotonicMs() - m0, 2000);
    // One advance makes one call, whatever its length.
    QCOMPARE(calls, 1);
    clock.removeListener(id);
    clock.advance(1);
    QCOMPARE(calls, 1);
    // Null takes the test clock out before it goes out of scope. The instance must still give a
    // valid time afterwards.
    Clock::install(nullptr);
    QVERIFY(Clock::instance().now().isValid());
}

QTEST_APPLESS_MAIN(TstDatesValues)
#include "tst_dates_values.moc"
