// The truck server's statements and the counts panel's save on the stand-in
// tables, on SQLite and (TAVO_TEST_PG) on PostgreSQL, where the stand-in
// lives in the harness's sales database (its tables do not meet the truck
// server's names). The rotation renumbers Car and the plan date's CarWork
// rows below 900 and stamps DataUpdated in one transaction; a failing
// CarWork step leaves Car and Conf_Config as they were. The counts save
// carries the day total's change into the later days of the month only and
// refuses a truck number that already has a row that day.
#include "engine/clock.h"
#include "engine/viewcursor.h"
#include "server/serverfixture.h"
#include "status/standby_tally.h"
#include "status/truck_standby.h"

#include <QTest>

using namespace st;

namespace {

// The fixture's plan date, held as text with dashes and equal to the date of the test clock below.
// The shipping tables in rangeCounts() hold their dates with dots instead.
const QString kDay = QStringLiteral("2024-03-07");

} // namespace

// The tests share one connection and one clock. Qt Test calls init() before each test function, so
// a test may change the rows of the four sales tables without harming the next one. Whatever
// init() does not reset, such as the clock's time or a renamed table, a test has to put back
// itself.
class TstTruckServer : public QObject {
    Q_OBJECT
    tst::Backend m_backend{kPg};
    // Empty until initTestCase() has opened the sales database; the helpers below use it without a
    // check.
    std::unique_ptr<eng::Connection> m_c;
    // Stands still at 10:11:12 until a test sets it, which lets the UpdateTime stamps be compared
    // exactly.
    eng::TestClock m_clock{QDateTime(QDate(2024, 3, 7), QTime(10, 11, 12))};

    // Trimmed, so that padding blanks in a stored column make no difference to a comparison.
    QString text(const QString &sql, const eng::SqlParams &p = {}) { return m_c->scalar(sql, p).toString().trimmed(); }
    int number(const QString &sql, const eng::SqlParams &p = {}) { return m_c->scalar(sql, p).toInt(); }

    // CarNo:PriorOrder of every truck, by CarIndex.
    QStringList priorOrders()
    {
        // The sort by CarIndex fixes the places in the list: with the rows of init(), first() is
        // truck 1001 and last() is 1010, whatever their PriorOrder has become.
        QStringList out;
        for (const auto &r : m_c->query(QStringLiteral("SELECT CarNo, PriorOrder FROM Car ORDER BY CarIndex")).rows)
            out << r[0].toString().trimmed() + QLatin1Char(':') + r[1].toString();
        return out;
    }
    // PlanDate/CarNo:StandbyOrder of every CarWork row.
    QStringList standbyOrders()
    {
        // Sorted by date and then number, so the fixture's row of 2024-03-06 comes first and truck
        // 1002 of kDay is at index 2.
        QStringList out;
        for (const auto &r : m_c->query(QStringLiteral("SELECT PlanDate, CarNo, StandbyOrder FROM CarWork ORDER BY PlanDate, CarNo")).rows)
            out << r[0].toString().trimmed() + QLatin1Char('/') + r[1].toString().trimmed() + QLatin1Char(':') + r[2].toString();
        return out;
    }

    // Adds one CarWork row. DayTotal is worked out here as real + adjust, while the month and year
    // totals are stored as given, so a caller chooses them to fit its case.
    void work(const QString &plan, const QString &car, const QString &status, int order, int real = 0, int adjust = 0,
              int month = 0, int year = 0)
    {
        m_c->exec(QStringLiteral("INSERT INTO CarWork (PlanDate, CarNo, DriverName, CarStatus, StandbyOrder, TagTime, DayReal, "
                                 "DayAdjust, DayTotal, MonthTotal, YearTotal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {plan, car, QStringLiteral("기사") + car, status, order, QStringLiteral("08:00:00"), real, adjust, real + adjust,
                   month, year});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The engine gets the address of a member, so cleanupTestCase() has to take it out again
        // before this object goes.
        eng::Clock::install(&m_clock);
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured");
        m_c = m_backend.open(QStringLiteral("sales"));
        tst::schema().create(*m_c, eng::kTruckRole);
    }
    void cleanupTestCase()
    {
        eng::Clock::install(nullptr);
    }

    void init()
    {
        // Clearing before the test instead of after it gives the same start even when the previous
        // test stopped at a failed check. Conf_Config stays empty here; tests that need a stored
        // start truck insert it themselves.
        tst::Backend::clear(*m_c, {QStringLiteral("CARWORK"), QStringLiteral("CAR"), QStringLiteral("CONF_CONFIG"),
                                   QStringLiteral("DATAUPDATED")});
        // Trucks 1001 to 1010, with PriorOrder equal to CarIndex. An order that differs from the
        // index later on can only come from a rotation.
        for (int i = 1; i <= 10; ++i)
            m_c->exec(QStringLiteral("INSERT INTO Car (CarNo, GroupID, CarIndex, PriorOrder) VALUES (?, 'A', ?, ?)"),
                      {QString::number(1000 + i), i, i});
        // A time unlike the clock's 10:11:12, so a written stamp can be told from an untouched
        // one.
        m_c->exec(QStringLiteral("INSERT INTO DataUpdated (TableName, UpdateTime) VALUES ('CarWork', '07:00:00')"));
        work(kDay, QStringLiteral("1001"), QStringLiteral("10"), 1);
        work(kDay, QStringLiteral("1002"), QStringLiteral("10"), 2);
        work(kDay, QStringLiteral("1003"), QStringLiteral("10"), 905); // on a trip
        work(kDay, QStringLiteral("1004"), QStringLiteral("20"), 3);
        // The day before the plan date: its order 55 shows whether a rotation strays to other
        // dates.
        work(QStringLiteral("2024-03-06"), QStringLiteral("1001"), QStringLiteral("10"), 55);
    }

    void rotation()
    {
        // Start truck 1009: in Car, no CarWork row that day; no Conf_Config row yet.
        RotationOutcome out = rotateStandby(*m_c, kDay, QStringLiteral("1009"));
        QCOMPARE(out.result, RotationOutcome::Result::Rotated);
        // The base is the start truck's index and last the highest one. From the base on, a
        // truck's order is index - base + 1, so 1010 gets 10 - 9 + 1 = 2. The trucks before it
        // follow on: 1001 gets 1 + (10 - 9) + 1 = 3, and 1008 ends the round with 10.
        QCOMPARE(out.base, 9);
        QCOMPARE(out.last, 10);
        QCOMPARE(text(QStringLiteral("SELECT ItemValue FROM Conf_Config WHERE SectionKey = 'CarStandby' AND ItemKey = 'StartCarNo'")),
                 QStringLiteral("1009"));
        QVERIFY(!text(QStringLiteral("SELECT EditDate FROM Conf_Config")).isEmpty());
        QCOMPARE(priorOrders(), (QStringList{QStringLiteral("1001:3"), QStringLiteral("1002:4"), QStringLiteral("1003:5"),
                                             QStringLiteral("1004:6"), QStringLiteral("1005:7"), QStringLiteral("1006:8"),
                                             QStringLiteral("1007:9"), QStringLiteral("1008:10"), QStringLiteral("1009:1"),
                                             QStringLiteral("1010:2")}));
        // Orders of 900 and more and other dates are left alone; every
        // status below 900 takes its truck's order.
        QCOMPARE(standbyOrders(), (QStringList{QStringLiteral("2024-03-06/1001:55"), QStringLiteral("2024-03-07/1001:3"),
                                               QStringLiteral("2024-03-07/1002:4"), QStringLiteral("2024-03-07/1003:905"),
                                               QStringLiteral("2024-03-07/1004:6")}));
        QCOMPARE(text(QStringLiteral("SELECT UpdateTime FROM DataUpdated WHERE TableName = 'CarWork'")), QStringLiteral("10:11:12"));
        QVERIFY(!m_c->inTransaction());

        // Again from the lowest index: the stored row is updated, not doubled.
        out = rotateStandby(*m_c, kDay, QStringLiteral("1001"));
        // With base 1 each truck's order is its index again. Truck 1001 goes from 3 back to 1, so
        // the orders follow from the index and do not pile up on those of the first rotation.
        QCOMPARE(out.base, 1);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM Conf_Config")), 1);
        QCOMPARE(text(QStringLiteral("SELECT ItemValue FROM Conf_Config")), QStringLiteral("1001"));
        QCOMPARE(priorOrders().first(), QStringLiteral("1001:1"));
        QCOMPARE(priorOrders().last(), QStringLiteral("1010:10"));
        QCOMPARE(standbyOrders().at(2), QStringLiteral("2024-03-07/1002:2"));
    }

    void nothingOrUnknown()
    {
        // Both order lists are taken before the calls, since none of the three may move a truck,
        // store a start number or touch the 07:00:00 stamp.
        const QStringList before = priorOrders(), orders = standbyOrders();
        // A number of blanks only counts as no input, a result apart from that of a number not
        // found in Car.
        QCOMPARE(rotateStandby(*m_c, kDay, QStringLiteral("   ")).result, RotationOutcome::Result::Nothing);
        const RotationOutcome out = rotateStandby(*m_c, kDay, QStringLiteral("7"));
        QCOMPARE(out.result, RotationOutcome::Result::Unknown);
        QCOMPARE(out.message, QStringLiteral("등록되지 않은 차량번호 입니다."));
        // "%" is a character of a number, no pattern.
        QCOMPARE(rotateStandby(*m_c, kDay, QStringLiteral("%")).result, RotationOutcome::Result::Unknown);
        QCOMPARE(priorOrders(), before);
        QCOMPARE(standbyOrders(), orders);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM Conf_Config")), 0);
        QCOMPARE(text(QStringLiteral("SELECT UpdateTime FROM DataUpdated")), QStringLiteral("07:00:00"));
    }

    // The CarWork step fails (its table is away): nothing of the rotation stays.
    void failedRotationRollsBack()
    {
        // Start truck 1002 and the edit date 'x' are values a rotation to 1005 would overwrite, so
        // a partial write would show in either column.
        m_c->exec(QStringLiteral("INSERT INTO Conf_Config (SectionKey, ItemKey, ItemValue, EditDate) VALUES ('CarStandby', 'StartCarNo', '1002', 'x')"));
        const QStringList before = priorOrders();
        m_c->exec(QStringLiteral("ALTER TABLE CarWork RENAME TO CarWork_away"));
        // The exception is only noted here and checked after the table has its name back. A failed
        // QVERIFY returns from the function at once, which would leave CarWork renamed for the
        // tests that follow.
        bool thrown = false;
        try {
            rotateStandby(*m_c, kDay, QStringLiteral("1005"));
        } catch (const eng::EngineError &) {
            thrown = true;
        }
        // This also needs the rotation to have ended its transaction: after a failed statement
        // PostgreSQL refuses further ones until the rollback.
        m_c->exec(QStringLiteral("ALTER TABLE CarWork_away RENAME TO CarWork"));
        QVERIFY(thrown);
        QVERIFY(!m_c->inTransaction());
        QCOMPARE(priorOrders(), before);
        QCOMPARE(text(QStringLiteral("SELECT ItemValue FROM Conf_Config")), QStringLiteral("1002"));
        QCOMPARE(text(QStringLiteral("SELECT EditDate FROM Conf_Config")), QStringLiteral("x"));
        QCOMPARE(text(QStringLiteral("SELECT UpdateTime FROM DataUpdated")), QStringLiteral("07:00:00"));
    }

    void startTruckAndMarker()
    {
        // With no row in Conf_Config the start truck reads as an empty string, not as an error.
        QCOMPARE(readStartTruck(*m_c), QString());
        m_c->exec(QStringLiteral("INSERT INTO Conf_Config (SectionKey, ItemKey, ItemValue, EditDate) VALUES ('CarStandby', 'StartCarNo', '1004', '')"));
        QCOMPARE(readStartTruck(*m_c).trimmed(), QStringLiteral("1004"));
        // Moved on from the usual time, so that the stamp must come from the clock at the moment
        // of the call.
        m_clock.set(QDateTime(QDate(2024, 3, 7), QTime(13, 5, 9)));
        stampStandbyChange(*m_c);
        QCOMPARE(text(QStringLiteral("SELECT UpdateTime FROM DataUpdated")), QStringLiteral("13:05:09"));
        // init() does not reset the clock, and rotation() expects 10:11:12.
        m_clock.set(QDateTime(QDate(2024, 3, 7), QTime(10, 11, 12)));
    }

    // The counts panel's save through the standby view.
    void countsSave()
    {
        // The rows of init() carry no totals, so this test lays down its own.
        tst::Backend::clear(*m_c, {QStringLiteral("CARWORK")});
        // Order 1, real 3, adjusted 1, month 40, year 400; the day total becomes 4. The other rows
        // mark the limits of the carry: an earlier day, the next day and the last day of the
        // month, the first of the next month, and another truck on a later day.
        work(kDay, QStringLiteral("1001"), QStringLiteral("10"), 1, 3, 1, 40, 400);
        work(kDay, QStringLiteral("1002"), QStringLiteral("10"), 2, 1, 0, 10, 100);
        work(QStringLiteral("2024-03-05"), QStringLiteral("1001"), QStringLiteral("10"), 1, 2, 0, 30, 390);
        work(QStringLiteral("2024-03-08"), QStringLiteral("1001"), QStringLiteral("10"), 1, 2, 0, 44, 404);
        work(QStringLiteral("2024-03-31"), QStringLiteral("1001"), QStringLiteral("10"), 1, 2, 0, 60, 420);
        work(QStringLiteral("2024-04-01"), QStringLiteral("1001"), QStringLiteral("10"), 1, 2, 0, 0, 430);
        work(QStringLiteral("2024-03-08"), QStringLiteral("1002"), QStringLiteral("10"), 1, 2, 0, 11, 101);
        eng::ViewCursor view(tst::container().requireView(kStandbyView), *m_c);
        view.open();
        keepStandbyRows(view, kDay);
        QCOMPARE(view.count(), 2);

        // The blanks around the number must not keep the row from being found; a negative result
        // would mean no such row.
        const int row = findPlanDateRow(view, kDay, QStringLiteral(" 1001 "));
        QVERIFY(row >= 0);
        TruckRowEntry e = entryOfRow(view, row);
        QCOMPARE(e.dayTotal, 4.0);
        // A number another truck has that day: refused, nothing written.
        e.carNo = QStringLiteral("1002");
        SaveOutcome out = saveTruckCounts(view, kDay, QStringLiteral("1001"), e);
        QCOMPARE(out.result, SaveOutcome::Result::Refused);
        QVERIFY(out.message.contains(QStringLiteral("1002")));
        // An edit left pending after the refusal would be written by the next send().
        QVERIFY(!view.hasPendingChanges());

        // Real +2, adjusted -1: the day total grows by 1, and so do the
        // truck's later days of the month.
        e.carNo = QStringLiteral("1001");
        e.dayReal = 5;
        e.dayAdjust = 0;
        e.option = 3;
        out = saveTruckCounts(view, kDay, QStringLiteral("1001"), e);
        QCOMPARE(out.result, SaveOutcome::Result::Saved);
        QCOMPARE(out.message, QStringLiteral("수정 저장되었습니다."));
        // The checks below read the table by SQL, past the view, so its pending changes have to be
        // sent first.
        view.send();
        const QString totals = QStringLiteral("SELECT MonthTotal, YearTotal, DayTotal, CarStatus FROM CarWork WHERE PlanDate = ? AND CarNo = ?");
        // Gives month/year/day total and status as one text, for example "40/400/5/20". It takes
        // the first row without a check, so the row has to exist.
        auto row3 = [&](const QString &day, const QString &car) {
            const auto r = m_c->query(totals, {day, car}).rows.at(0);
            return QStringLiteral("%1/%2/%3/%4").arg(r[0].toInt()).arg(r[1].toInt()).arg(r[2].toInt()).arg(r[3].toString().trimmed());
        };
        // The day total goes from 4 to 5, yet the row's own month and year totals stay at 40 and
        // 400; only later days carry the change. Option 3 is stored as status 20.
        QCOMPARE(row3(kDay, QStringLiteral("1001")), QStringLiteral("40/400/5/20"));
        QCOMPARE(row3(QStringLiteral("2024-03-05"), QStringLiteral("1001")), QStringLiteral("30/390/2/10"));
        // The change of +1 reaches both totals: 44 to 45 and 404 to 405. The 31st gets the same,
        // while 1 April, 5 March and truck 1002 keep their figures.
        QCOMPARE(row3(QStringLiteral("2024-03-08"), QStringLiteral("1001")), QStringLiteral("45/405/2/10"));
        QCOMPARE(row3(QStringLiteral("2024-03-31"), QStringLiteral("1001")), QStringLiteral("61/421/2/10"));
        QCOMPARE(row3(QStringLiteral("2024-04-01"), QStringLiteral("1001")), QStringLiteral("0/430/2/10"));
        QCOMPARE(row3(QStringLiteral("2024-03-08"), QStringLiteral("1002")), QStringLiteral("11/101/2/10"));

        // A new number nobody has that day: the day's row takes it, the
        // later days under the old number get the change (here -2).
        e.carNo = QStringLiteral("1009");
        // The adjustment is still 0 from the save before, so the day total falls from 5 to 3. On 8
        // March that takes 45 to 43 and 405 to 403, under the old number 1001.
        e.dayReal = 3;
        out = saveTruckCounts(view, kDay, QStringLiteral("1001"), e);
        QCOMPARE(out.result, SaveOutcome::Result::Saved);
        view.send();
        QCOMPARE(row3(kDay, QStringLiteral("1009")), QStringLiteral("40/400/3/20"));
        QCOMPARE(row3(QStringLiteral("2024-03-08"), QStringLiteral("1001")), QStringLiteral("43/403/2/10"));
        // The old number has no row that day any more.
        QCOMPARE(saveTruckCounts(view, kDay, QStringLiteral("1001"), e).result, SaveOutcome::Result::NotToday);
    }

    // 대기차량집계's counts on the shipping server: runs by day, month and
    // year of the range; trips leave out voids but count return trips.
    void rangeCounts()
    {
        // A second connection, to another database; init() does not clear its tables, so the test
        // empties them before and after.
        auto ship = m_backend.open(QStringLiteral("shipping"));
        tst::Backend::clear(*ship, {QStringLiteral("SONGJANG"), QStringLiteral("WATOR")});
        struct Slip {
            const char *date, *cno;
            int chek;
            const char *word;
        };
        // Truck 1001 has two trips on the day, as the 삭제 slip is left out and the 회차 slip counts.
        // The 탕수 slip of 2 March makes three for the month and the 재발 slip of February four for
        // the year. The slips of 31 December and 8 March lie outside the range, while that of 1
        // January is on its first day and counts for 1002.
        const Slip slips[] = {{"2024.03.07", "1001", 0, ""},    {"2024.03.07", "1001", 1, "삭제"}, {"2024.03.07", "1001", 1, "회차"},
                              {"2024.03.02", "1001", 5, "탕수"}, {"2024.02.10", "1001", 2, "재발"}, {"2023.12.31", "1001", 0, ""},
                              {"2024.03.08", "1001", 0, ""},    {"2024.01.01", "1002", 0, ""}};
        int no = 0;
        for (const Slip &sl : slips)
            ship->exec(QStringLiteral("INSERT INTO songjang (date, cno, chek, chek_cont, cono) VALUES (?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(sl.date), QString::fromLatin1(sl.cno), sl.chek, QString::fromUtf8(sl.word), ++no});
        // One run on the day, a second in the month and a third in the year; the run of 30
        // December is before the range. The running number goes on from the slips.
        for (const char *d : {"2024.03.07", "2024.03.01", "2024.01.15", "2023.12.30"})
            ship->exec(QStringLiteral("INSERT INTO wator (wdate, cno, cono) VALUES (?, '1001', ?)"), {QString::fromLatin1(d), ++no});
        const QDate first(2024, 1, 1), day(2024, 3, 7);
        // Sorted, so that the comparison does not depend on the order in which the trucks are
        // returned. Inside this test the name hides the member text().
        auto text = [](const QVector<TruckCount> &counts) {
            QStringList out;
            for (const TruckCount &c : counts)
                out << QStringLiteral("%1:%2/%3/%4").arg(c.cno.trimmed()).arg(c.day).arg(c.month).arg(c.year);
            out.sort();
            return out;
        };
        QCOMPARE(text(countTrips(*ship, QStringLiteral("SONGJANG"), first, day)),
                 (QStringList{QStringLiteral("1001:2/3/4"), QStringLiteral("1002:0/0/1")}));
        QCOMPARE(text(countRuns(*ship, QStringLiteral("WATOR"), first, day)), QStringList{QStringLiteral("1001:1/2/3")});
        tst::Backend::clear(*ship, {QStringLiteral("SONGJANG"), QStringLiteral("WATOR")});
    }

    void statusSaveAndMessages()
    {
        tst::Backend::clear(*m_c, {QStringLiteral("CARWORK")});
        // The only CarWork row of this test, which is why the SQL checks below need no WHERE.
        work(kDay, QStringLiteral("1001"), QString(), 7);
        eng::ViewCursor view(tst::container().requireView(kStandbyView), *m_c);
        view.open();
        const int row = findPlanDateRow(view, kDay, QStringLiteral("1001"));
        TruckRowEntry e = entryOfRow(view, row);
        QCOMPARE(e.option, 1); // an empty code opens as 배차불가
        // Option 5 is stored as status 40. The standby order is changed in the same entry, from 7
        // to 12, and both must arrive with one save.
        e.option = 5;
        e.standbyOrder = 12;
        QCOMPARE(saveTruckStatus(view, kDay, e).result, SaveOutcome::Result::Saved);
        view.send();
        QCOMPARE(text(QStringLiteral("SELECT CarStatus FROM CarWork")), QStringLiteral("40"));
        QCOMPARE(number(QStringLiteral("SELECT StandbyOrder FROM CarWork")), 12);
        // Without a number no row of the day can match, which gives the same answer as a truck
        // that is not running.
        e.carNo = QString();
        QCOMPARE(saveTruckStatus(view, kDay, e).result, SaveOutcome::Result::NotToday);
        QCOMPARE(saveTruckStatus(view, kDay, e).message, QStringLiteral("금일 운행 차량이 아님니다."));

        TruckRowEntry blank;
        // The line end belongs to the number's message and is not a separator: it stays when only
        // the number is missing, as the third case shows.
        QCOMPARE(missingEntryText(blank), QStringLiteral("차량번호를 입력 하세요.\r이름을 입력 하세요."));
        blank.carNo = QStringLiteral("1001");
        QCOMPARE(missingEntryText(blank), QStringLiteral("이름을 입력 하세요."));
        blank.carNo.clear();
        blank.driverName = QStringLiteral("김");
        QCOMPARE(missingEntryText(blank), QStringLiteral("차량번호를 입력 하세요.\r"));
        // The entry has a name but no number. It is refused although 1001 has a row that day, and
        // the view is left without an edit.
        QCOMPARE(saveTruckCounts(view, kDay, QStringLiteral("1001"), blank).result, SaveOutcome::Result::Refused);
        QVERIFY(!view.hasPendingChanges());
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstTruckServer)
#include "tst_truck_server.moc"
