// The standby panels' rules without a server: status codes and options
// both ways, the plan-date key, the start-truck match and the rotation's
// orders, and where an arrow key leaves the queue-slot popup.
#include "status/queue_popup.h"
#include "status/truck_standby.h"
#include "ui/keys.h"

#include <QTest>

using namespace st;

using Trucks = QVector<RotationTruck>;
using Orders = QList<int>;

// Runs the standby rules through tables of cases, with no window, station or database. A method
// whose name ends in _data fills a table, and Qt Test then calls the method without that ending
// once per row. QTEST compares a result with the row's column of the given name, so a new case
// usually needs just a new row. The tests without a table check fixed values, and no state passes
// between the tests.
class TstStandbyRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Codes map by tens: 10 and 15 both give option 2, and 49 still gives 5. Blank counts as 00,
    // and 0 means that no option fits.
    void codeToOption_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("option");
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("blanks") << QStringLiteral("  ") << 1;
        QTest::newRow("00") << QStringLiteral("00") << 1;
        QTest::newRow("10") << QStringLiteral("10") << 2;
        QTest::newRow("15") << QStringLiteral("15") << 2;
        QTest::newRow("20") << QStringLiteral("20") << 3;
        QTest::newRow("30") << QStringLiteral("30") << 4;
        QTest::newRow("40") << QStringLiteral("40") << 5;
        QTest::newRow("49") << QStringLiteral("49") << 5;
        // The first code past the last group: 49 gives option 5, 50 gives none.
        QTest::newRow("50: none") << QStringLiteral("50") << 0;
        QTest::newRow("99: none") << QStringLiteral("99") << 0;
        QTest::newRow("letters: none") << QStringLiteral("AB") << 0;
        QTest::newRow("negative: none") << QStringLiteral("-1") << 0;
    }
    void codeToOption()
    {
        QFETCH(QString, code);
        QTEST(statusOption(code), "option");
    }

    // The way back yields the first code of each group, so 15 read as option 2 is written as 10.
    void optionToCode_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("code");
        QTest::newRow("1") << 1 << QStringLiteral("00");
        QTest::newRow("2") << 2 << QStringLiteral("10");
        QTest::newRow("3") << 3 << QStringLiteral("20");
        QTest::newRow("4") << 4 << QStringLiteral("30");
        QTest::newRow("5") << 5 << QStringLiteral("40");
        // Option 0 hands back the second argument of statusCode, which optionToCode() passes as
        // 50.
        QTest::newRow("none keeps the code") << 0 << QStringLiteral("50");
    }
    void optionToCode()
    {
        QFETCH(int, option);
        QTEST(statusCode(option, QStringLiteral("50")), "code");
    }

    // Blanks around a code are ignored, but a lone 1 is not completed to 10. The count is padded
    // to four characters before its unit.
    void standbyStatusAndKey()
    {
        QVERIFY(isStandbyStatus(QStringLiteral("10")));
        QVERIFY(isStandbyStatus(QStringLiteral(" 10 ")));
        QVERIFY(!isStandbyStatus(QStringLiteral("1")));
        QVERIFY(!isStandbyStatus(QStringLiteral("20")));
        QCOMPARE(planDateKey(QStringLiteral("2001.12.01")), QStringLiteral("2001-12-01"));
        QCOMPARE(standbyCountText(7), QStringLiteral("   7 대"));
    }

    // Orders run from the base upward and wrap at the highest index. From the base on, the order
    // is index - base + 1; below it, last is added.
    void rotation_data()
    {
        QTest::addColumn<Trucks>("trucks");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("base");   // 0: no match
        QTest::addColumn<Orders>("orders"); // PriorOrder by truck, in the list's order
        Trucks ten;
        for (int i = 1; i <= 10; ++i)
            ten.append({QStringLiteral("%1").arg(1000 + i), i});
        // Base 4, last 10: truck 4 gets 1, truck 10 gets 7, and truck 1 gets 1 + 10 - 4 + 1 = 8.
        QTest::newRow("base 4 of 1-10") << ten << QStringLiteral("1004") << 4 << Orders{8, 9, 10, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("base the lowest") << ten << QStringLiteral("1001") << 1 << Orders{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("base the last") << ten << QStringLiteral("1010") << 10 << Orders{2, 3, 4, 5, 6, 7, 8, 9, 10, 1};
        const Trucks mixed{{QStringLiteral("3521"), 1}, {QStringLiteral("4087"), 2}, {QStringLiteral("3502"), 3},
                           {QStringLiteral("1135"), 4}, {QStringLiteral("%35 "), 5}};
        // 3521 and 3502 start with 35, and 1135 only ends with it. Index 3 wins over 1, so truck 1
        // gets 1 + 5 - 3 + 1 = 4.
        QTest::newRow("35 matches two: the higher index") << mixed << QStringLiteral("35") << 3 << Orders{4, 5, 1, 2, 3};
        QTest::newRow("four digits match one") << mixed << QStringLiteral("3521") << 1 << Orders{1, 2, 3, 4, 5};
        QTest::newRow("trailing blanks of the box") << mixed << QStringLiteral("4087 ") << 2 << Orders{5, 1, 2, 3, 4};
        QTest::newRow("a suffix is no match") << mixed << QStringLiteral("21") << 0 << Orders{};
        QTest::newRow("no match") << mixed << QStringLiteral("9") << 0 << Orders{};
        QTest::newRow("% is a plain character") << mixed << QStringLiteral("%") << 5 << Orders{2, 3, 4, 5, 1};
        // Read as a one-character wildcard, it would match a truck here; the expected 0 shows that
        // it is compared literally.
        QTest::newRow("_ is a plain character") << mixed << QStringLiteral("_") << 0 << Orders{};
        // An empty text begins every string, so a prefix match needs this case ruled out
        // separately.
        QTest::newRow("empty matches none") << mixed << QString() << 0 << Orders{};
    }
    void rotation()
    {
        QFETCH(Trucks, trucks);
        QFETCH(QString, typed);
        QFETCH(int, base);
        const std::optional<int> b = rotationBase(trucks, typed);
        // The trucks here count from 1, so 0 is free to stand for no match; the return below then
        // keeps *b from being read without a value.
        QCOMPARE(b.value_or(0), base);
        if (!b)
            return;
        // The wrap needs the highest index, which is searched for and so does not depend on the
        // list's order.
        int last = 0;
        for (const RotationTruck &t : trucks)
            last = std::max(last, t.carIndex);
        Orders orders;
        for (const RotationTruck &t : trucks)
            orders << priorOrder(t.carIndex, *b, last);
        QTEST(orders, "orders");
    }

    // The focus runs in a ring: Combo1, _command1, _command2 and back. Right and Down go forward,
    // Up and Left go back; an empty result means that this rule moves nothing.
    void popupArrows_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("next");
        using K = QString;
        const QString target = QStringLiteral("Combo1"), del = QStringLiteral("_command2");
        QTest::newRow("target, right") << target << int(ui::Key::Right) << true << K(QStringLiteral("_command1"));
        QTest::newRow("target, down") << target << int(ui::Key::Down) << true << K(QStringLiteral("_command1"));
        QTest::newRow("target, up") << target << int(ui::Key::Up) << true << K(QStringLiteral("_command2"));
        QTest::newRow("target, left") << target << int(ui::Key::Left) << true << K(QStringLiteral("_command2"));
        QTest::newRow("delete, right") << del << int(ui::Key::Right) << true << K(QStringLiteral("Combo1"));
        QTest::newRow("delete, down") << del << int(ui::Key::Down) << true << K(QStringLiteral("Combo1"));
        QTest::newRow("delete, up") << del << int(ui::Key::Up) << true << K(QStringLiteral("_command1"));
        QTest::newRow("delete, left") << del << int(ui::Key::Left) << true << K(QStringLiteral("_command1"));
        QTest::newRow("delete, flag off") << del << int(ui::Key::Right) << false << K();
        QTest::newRow("target, Tab with a stale flag") << target << int(ui::Key::Tab) << true << K();
        QTest::newRow("delete, Tab with a stale flag") << del << int(ui::Key::Tab) << true << K();
        QTest::newRow("move button: no rule") << QStringLiteral("_command1") << int(ui::Key::Right) << true << K();
    }
    void popupArrows()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(bool, flag);
        QTEST(popupFocusAfter(control, key, flag), "next");
    }

    // Numbers are right-aligned to two characters, so 9 has a leading blank and 20 has none.
    void popupItems()
    {
        const QStringList items = popupTargetItems();
        QCOMPARE(items.size(), 20);
        QCOMPARE(items.first(), QStringLiteral(" 1"));
        QCOMPARE(items.at(8), QStringLiteral(" 9"));
        QCOMPARE(items.last(), QStringLiteral("20"));
    }
};

// No GUI application is created, so a test that needs a widget does not belong here.
QTEST_GUILESS_MAIN(TstStandbyRules)
#include "tst_standby_rules.moc"
