// The status commands and the past-period review without a window: the
// menu's entries, the work day typed and stepped, the batch-record day, the
// delete question, the review's range, rate and row count.
#include "common/work_day.h"
#include "masters/schedule_delete.h"
#include "status/past_review.h"
#include "status/status_menu.h"

#include <QTest>

using namespace st;

// Lets a ReviewRange travel in a QVariant, which addColumn and QFETCH use to carry the range
// column. The macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(st::ReviewRange)

class TstStatusMenu : public QObject {
    Q_OBJECT
private slots:
    void menuEntries_data();
    void menuEntries();
    void workDay_data();
    void workDay();
    void typedDay_data();
    void typedDay();
    void batchRecordDayIsYesterday();
    void deleteQuestion();
    void reviewRange_data();
    void reviewRange();
    void rate_data();
    void rate();
    void rowCount();
};

// Four entries depend on nothing or on one setting: the first three and the last appear even when
// all settings are empty, and " 송장관리" comes with eedit1 "Y". The two batch-record entries need
// ddong "Y", and the second of them also bpan "2", so "Y", "N", "2" shows neither.
void TstStatusMenu::menuEntries_data()
{
    QTest::addColumn<QString>("eedit1");
    QTest::addColumn<QString>("ddong");
    QTest::addColumn<QString>("bpan");
    QTest::addColumn<QStringList>("entries");
    const QString a = QStringLiteral(" 자료보기"), b = QStringLiteral(" 일보출력"), c = QStringLiteral(" 송장발행"),
                  d = QStringLiteral(" 송장관리"), e1 = QStringLiteral(" 동하중(1)"), e2 = QStringLiteral(" 동하중(2)"),
                  z = QStringLiteral(" 돌아가기");
    QTest::newRow("N Y 1: five") << "N" << "Y" << "1" << QStringList{a, b, c, e1, z};
    QTest::newRow("Y Y 2: all") << "Y" << "Y" << "2" << QStringList{a, b, c, d, e1, e2, z};
    QTest::newRow("Y N 2: no batch records") << "Y" << "N" << "2" << QStringList{a, b, c, d, z};
    QTest::newRow("unset") << "" << "" << "" << QStringList{a, b, c, z};
    // Blanks on either side of a setting must not count, so this row expects the same list as "Y",
    // "Y", "2".
    QTest::newRow("padded") << "Y " << " Y" << "2 " << QStringList{a, b, c, d, e1, e2, z};
}

void TstStatusMenu::menuEntries()
{
    QFETCH(QString, eedit1);
    QFETCH(QString, ddong);
    QFETCH(QString, bpan);
    QFETCH(QStringList, entries);
    // The qualifier is needed: inside the class the plain name finds the test slot, which hides
    // the function under test. Comparing whole lists also fixes the order of the entries.
    QCOMPARE(st::menuEntries(eedit1, ddong, bpan), entries);
}

// The step is a signed number of days, and the day goes in and comes out as year.month.day text
// with two-digit month and day.
void TstStatusMenu::workDay_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("result");
    QTest::newRow("next over 31 December") << "2024.12.31" << 1 << "2025.01.01";
    QTest::newRow("previous from 1 March, leap year") << "2024.03.01" << -1 << "2024.02.29";
    QTest::newRow("previous from 1 March") << "2023.03.01" << -1 << "2023.02.28";
    QTest::newRow("previous over 1 January") << "2024.01.01" << -1 << "2023.12.31";
}

void TstStatusMenu::workDay()
{
    QFETCH(QString, day);
    QFETCH(int, step);
    QFETCH(QString, result);
    QCOMPARE(stepWorkDay(day, step), result);
}

void TstStatusMenu::typedDay_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("day"); // empty: refused
    QTest::newRow("with the mode word") << "2024.03.07 자료보기" << "2024.03.07";
    QTest::newRow("typed over") << "2024.02.29 자료 보기" << "2024.02.29";
    QTest::newRow("no 30 February") << "2024.02.30 자료보기" << "";
    QTest::newRow("month 13") << "2024.13.01" << "";
    // What an input mask leaves when no digit was typed: the dots are there, the digits are
    // blanks.
    QTest::newRow("empty date") << "    .  .   자료보기" << "";
    QTest::newRow("blank") << "" << "";
    QTest::newRow("words") << "어제" << "";
}

void TstStatusMenu::typedDay()
{
    QFETCH(QString, box);
    QFETCH(QString, day);
    const std::optional<QString> read = typedWorkDay(box);
    // A refusal comes back as an empty optional. It becomes a null QString here, which Qt compares
    // as equal to the "" of the refused rows.
    QCOMPARE(read.value_or(QString()), day);
}

void TstStatusMenu::batchRecordDayIsYesterday()
{
    QCOMPARE(batchRecordDay(QDate(2024, 3, 1)), QStringLiteral("2024.02.29"));
    QCOMPARE(batchRecordDay(QDate(2025, 1, 1)), QStringLiteral("2024.12.31"));
}

void TstStatusMenu::deleteQuestion()
{
    // The number is padded to two places, so 7 gives "( 7)" and 12 gives "(12)". The two carriage
    // returns are part of the compared text.
    QCOMPARE(scheduleDeleteQuestion(7), QStringLiteral("예정( 7)을 삭제합니까?\r\r예정 번호를 필히 확인하세요."));
    QCOMPARE(scheduleDeleteQuestion(12), QStringLiteral("예정(12)을 삭제합니까?\r\r예정 번호를 필히 확인하세요."));
}

// The six parts are year, month and day of the start, then of the end. They can hold fractions, so
// a value such as 1.5 reaches the check instead of being cut to 1.
void TstStatusMenu::reviewRange_data()
{
    QTest::addColumn<ReviewRange>("range");
    QTest::addColumn<bool>("readable");
    QTest::newRow("a week") << ReviewRange{2024, 2, 26, 2024, 3, 3} << true;
    QTest::newRow("start after end: readable, no rows") << ReviewRange{2024, 3, 7, 2024, 3, 1} << true;
    QTest::newRow("month 13") << ReviewRange{2024, 13, 1, 2024, 13, 5} << false;
    QTest::newRow("31 April") << ReviewRange{2024, 4, 1, 2024, 4, 31} << false;
    // QDate has no year 0, so such a date is invalid.
    QTest::newRow("year 0") << ReviewRange{0, 3, 1, 2024, 3, 5} << false;
    QTest::newRow("a part no whole number") << ReviewRange{2024, 3, 1.5, 2024, 3, 5} << false;
}

void TstStatusMenu::reviewRange()
{
    QFETCH(ReviewRange, range);
    QFETCH(bool, readable);
    QCOMPARE(reviewDays(range).has_value(), readable);
}

// The rate is shipped over planned in percent, with one decimal and padded to five places: 111 of
// 200 gives " 55.5". A plan of 0 gives "  0.0" rather than a division by zero, and a rate above
// 100 is not capped.
void TstStatusMenu::rate_data()
{
    QTest::addColumn<double>("planned");
    QTest::addColumn<double>("shipped");
    QTest::addColumn<QString>("rate");
    QTest::newRow("nothing shipped") << 200.0 << 0.0 << "  0.0";
    QTest::newRow("55.5") << 200.0 << 111.0 << " 55.5";
    QTest::newRow("nothing planned") << 0.0 << 30.0 << "  0.0";
    QTest::newRow("over") << 200.0 << 210.0 << "105.0";
}

void TstStatusMenu::rate()
{
    QFETCH(double, planned);
    QFETCH(double, shipped);
    QFETCH(QString, rate);
    QCOMPARE(shippingRateText(planned, shipped), rate);
}

void TstStatusMenu::rowCount()
{
    QCOMPARE(rowCountText(1234), QStringLiteral("총 1,234 건"));
    QCOMPARE(rowCountText(7), QStringLiteral("총 7 건"));
}

// Runs on a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstStatusMenu)
#include "tst_status_menu.moc"
