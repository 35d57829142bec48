// The schedule record without a server: its columns against the schema,
// the grid order and the remainder rule.
#include "server/serverfixture.h"

#include "engine/cursor.h"
#include "engine/error.h"
#include "masters/schedule.h"

using namespace st;
using eng::Value;

// Checks the schedule record's rules in memory, with no database. The first two tests hold the
// real schema and the shared view against scheduleColumns() and then damage a copy to see the
// check fail. The other two build their own cursor from the same columns to test sorting and the
// remainder.
class TstSchedule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void schemaHoldsTheFortyNineColumnsInInsertOrder()
    {
        const eng::TableDef *t = tst::schema().table(QStringLiteral("YEJUNG"));
        QVERIFY(t);
        // The table may have more columns than the record; the loop below needs the first 49 to
        // match by name and position.
        QVERIFY(t->columns.size() >= 49);
        // Reports a mismatch by throwing, so simply returning is the passing result.
        checkScheduleFields(t->columns, QStringLiteral("YEJUNG"));
        for (int i = 0; i < 49; ++i)
            QCOMPARE(t->columns[i].name, scheduleColumns()[i].name);
        // The view every form shares has them too.
        checkScheduleFields(tst::container().requireView(QStringLiteral("예정")).fields(), QStringLiteral("예정"));
        // One work day cannot hold a number twice.
        QVERIFY(t->uniqueIndexes.contains(QStringList{QStringLiteral("DATE"), QStringLiteral("CODE")}));
    }

    void fieldCheckNamesWhatIsWrong_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("replacement"); // "" = drop the column
        QTest::newRow("missing JAN") << "JAN" << "";
        // The text is type, width and decimals.
        QTest::newRow("CH without decimals") << "CH" << "N 7 0";
        QTest::newRow("CODE as text") << "CODE" << "C 2";
        // An order number such as 1240307001 has ten characters and would not fit into eight.
        QTest::newRow("short order number") << "ORDER_NO" << "C 8";
    }
    void fieldCheckNamesWhatIsWrong()
    {
        QFETCH(QString, column);
        QFETCH(QString, replacement);
        // A copy, so the damage done below does not reach the schema the other tests share.
        eng::FieldList f = tst::schema().table(QStringLiteral("YEJUNG"))->columns;
        // The index is used unchecked, so each data row must name a column that exists.
        const int i = eng::findField(f, column);
        if (replacement.isEmpty()) {
            f.removeAt(i);
        } else {
            const QStringList p = replacement.split(QLatin1Char(' '));
            f[i].type = p[0][0].toLatin1();
            f[i].width = p[1].toInt();
            // Decimals become 0 for each replacement; the third part of "N 7 0" is not read.
            f[i].decimals = 0;
        }
        try {
            checkScheduleFields(f, QStringLiteral("테스트"));
            QFAIL("accepted");
        } catch (const eng::EngineError &e) {
            QCOMPARE(e.number(), int(eng::ErrFieldNotFound));
            // The message must name the damaged column, not merely report that something differs.
            QVERIFY2(e.message().contains(column), qPrintable(e.message()));
        }
    }

    void gridOrderOpenWaitingCompletedByNumber()
    {
        eng::MemCursor c(QStringLiteral("chul_yejung"), scheduleColumns());
        struct R {
            const char *sta;
            int code;
        };
        // The codes are out of order within each status, so neither insertion order nor sorting by
        // status alone gives the expected list.
        const R rows[] = {{"2", 1}, {"", 12}, {"1", 3}, {"", 2}, {"3", 4}, {"0", 9}, {"2", 10}, {"", 100 - 1}};
        for (const R &r : rows) {
            c.appendBlank();
            c.replace(u"STA_TIME", Value(QString::fromUtf8(r.sta)));
            c.replace(u"CODE", Value(r.code));
        }
        setScheduleGridOrder(c);
        QCOMPARE(c.orderText(), QStringLiteral("STA_TIME + STR(CODE)"));
        QList<int> order;
        // Starts from the first row in the new order; the cursor was left on the last row
        // appended.
        c.goTop();
        while (!c.eof()) {
            order << int(c.value(u"CODE").toNumber());
            c.skip();
        }
        // Open by number (2 before 12: STR pads), "0", waiting, completed, then "3".
        QCOMPARE(order, (QList<int>{2, 12, 99, 9, 3, 1, 10, 4}));
    }

    void remainderAfterEveryWrite_data()
    {
        QTest::addColumn<double>("ye");
        QTest::addColumn<double>("ch");
        QTest::addColumn<double>("jan");
        QTest::newRow("new") << 120.0 << 0.0 << 120.0;
        QTest::newRow("part shipped") << 100.5 << 30.25 << 70.25;
        // In doubles 0.3 - 0.1 comes to 0.19999999999999998, while the remainder expected is 0.2.
        QTest::newRow("binary noise") << 0.3 << 0.1 << 0.2;
        // A negative remainder is kept as it is, not cut off at 0.
        QTest::newRow("over shipped") << 20.0 << 25.5 << -5.5;
    }
    void remainderAfterEveryWrite()
    {
        QFETCH(double, ye);
        QFETCH(double, ch);
        QFETCH(double, jan);
        eng::MemCursor c(QStringLiteral("chul_yejung"), scheduleColumns());
        c.appendBlank();
        setPlannedQuantity(c, ye);
        // Nothing is shipped on a blank row, so the remainder first equals the plan; the next
        // write has to bring it down.
        QCOMPARE(c.value(u"JAN").toNumber(), ye);
        setShippedQuantity(c, ch);
        QCOMPARE(c.value(u"JAN").toNumber(), jan);
        QCOMPARE(scheduleRemainder(ye, ch), jan);
        // A schedule can be deleted only while nothing has been shipped on it, so of these rows
        // only the new one can.
        QCOMPARE(scheduleDeletable(c), !(ch > 0));
    }
};

QTEST_GUILESS_MAIN(TstSchedule)
#include "tst_schedule.moc"
