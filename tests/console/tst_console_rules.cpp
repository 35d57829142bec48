// What the console decides without a window: the load proposal and product
// kind of a schedule, the grid's colours, remark and stored texts, which
// controls the configuration shows, the work-day box, and the queue list's
// lines byte for byte.
#include "common/work_day.h"
#include "console/grid_rules.h"
#include "console/load_proposal.h"
#include "console/queue_list.h"
#include "console/screen_rules.h"
#include "data/local_layouts.h"
#include "engine/cp949.h"
#include "engine/cursor.h"

#include <QTest>

using namespace st;

// Checks the console's rule functions by calling them directly and comparing their results with
// literal values, so a failure points at a rule and not at a screen. Qt Test runs the private
// slots one by one; a slot with a "_data" partner runs once for each row of that table and fetches
// its columns by name, so the names and types in both must agree. The slots share no state: the
// queue test builds its own cursor in memory.
class TstConsoleRules : public QObject {
    Q_OBJECT
private slots:
    void loadProposal_data();
    void loadProposal();
    void productKinds();
    void gridTexts();
    void visibility_data();
    void visibility();
    void workDay_data();
    void workDay();
    void queueLines();
};

// What is left is proposed as it stands, here 20 or 19.5. With nothing left or a negative rest,
// the first digit of the customer code decides: 1 still proposes 20, 2 proposes 0.
void TstConsoleRules::loadProposal_data()
{
    QTest::addColumn<double>("jan");
    QTest::addColumn<QString>("scode");
    QTest::addColumn<double>("print");
    struct Case {
        double jan;
        const char *scode;
        double print;
    };
    const Case cases[] = {{20, "100001", 20},  {20, "200001", 20},  {19.5, "100001", 19.5}, {19.5, "200001", 19.5},
                          {0, "100001", 20},   {0, "200001", 0},    {-3, "100001", 20},     {-3, "200001", 0}};
    // The first digit goes into the row name because the same JAN occurs with both customers;
    // without it two rows would share a name.
    for (const Case &c : cases)
        QTest::addRow("JAN %g, customer %c", c.jan, c.scode[0]) << c.jan << QString::fromLatin1(c.scode) << c.print;
}

// Every kind gets the same slip quantity; waste and material no production.
void TstConsoleRules::loadProposal()
{
    QFETCH(double, jan);
    QFETCH(QString, scode);
    QFETCH(double, print);
    for (int hon = 0; hon <= 3; ++hon) {
        const LoadProposal p = proposeLoad(jan, scode, hon);
        QCOMPARE(p.print, print);
        QCOMPARE(p.production, hon >= 2 ? 0.0 : print);
    }
    // A waste schedule with 50 t left: 20.00 on the slip, nothing produced.
    QCOMPARE(proposeLoad(50, scode, 2).print, 20.0);
    QCOMPARE(proposeLoad(50, scode, 2).production, 0.0);
}

void TstConsoleRules::productKinds()
{
    QStringList seen;
    // 4 and 9 lie outside the known kinds 0 to 3; both must come out as number 9 with an empty
    // word, which leaves two spaces in the expected text.
    for (double hon : {0.0, 1.0, 2.0, 3.0, 4.0, 9.0}) {
        const ProductKind k = productKind(hon);
        seen << QStringLiteral("%1 %2 %3").arg(k.number).arg(k.word, k.truckButton);
    }
    QCOMPARE(seen, (QStringList{"0 아스콘 출차(F5)", "1 재생 출차(F5)", "2 폐기물 입차(F5)", "3 자재 입차(F5)", "9  입차(F5)",
                                "9  입차(F5)"}));
}

void TstConsoleRules::gridTexts()
{
    // The flag wins over the kind: kind 2 alone is yellow, as checked below, but with the flag set
    // it is cyan.
    QCOMPARE(consoleRowColour(true, 2), QColor(0, 255, 255));
    QCOMPARE(consoleRowColour(false, 0), QColor(0, 255, 0));
    QCOMPARE(consoleRowColour(false, 1), QColor(0, 255, 0));
    QCOMPARE(consoleRowColour(false, 2), QColor(255, 255, 0));
    QCOMPARE(consoleRowColour(false, 3), QColor(255, 255, 255));
    QCOMPARE(consoleRowColour(false, 7), QColor(255, 255, 255));

    // A comma joins the two parts only when both hold text; a part of spaces counts as empty, and
    // the spaces after the telephone number go before the comma.
    QCOMPARE(consoleRemark(QStringLiteral("  "), QStringLiteral("8시 전 도착")), QStringLiteral("8시 전 도착"));
    QCOMPARE(consoleRemark(QStringLiteral("010-4432-1187  "), QStringLiteral("감독 입회")),
             QStringLiteral("010-4432-1187,감독 입회"));
    QCOMPARE(consoleRemark(QStringLiteral("010-4432-1187"), QStringLiteral("   ")), QStringLiteral("010-4432-1187"));
    QCOMPARE(consoleRemark(QString(), QString()), QString());

    // Blank stays blank instead of turning into 0, a fraction is rounded (7.6 gives 8), and text
    // that is no number gives 0.
    const QStringList intervals{"05", " 15 ", "", "   ", "7.6", "x"};
    QStringList stored;
    for (const QString &t : intervals)
        stored << intervalText(t);
    QCOMPARE(stored, (QStringList{"5", "15", "", "", "8", "0"}));
    // Only what reads as 2 gives "2", with spaces or a leading zero too; blank stays blank, and
    // the other samples, even "-1" and "a", fall back to "1".
    const QStringList marks{"2", " 2  ", "02", "", "  ", "a", "-1", "+", "1x"};
    stored.clear();
    for (const QString &t : marks)
        stored << completionMark(t);
    QCOMPARE(stored, (QStringList{"2", "2", "2", "", "", "1", "1", "1", "1"}));
}

void TstConsoleRules::visibility_data()
{
    QTest::addColumn<QStringList>("config"); // bpan com1_use com2_use eedit1 yyejung
    // Label1+Text2, Label2+Optiongroup1, Label3+Optiongroup2, Text17, Command8, OPT+Check4
    QTest::addColumn<QList<bool>>("shown");
    QTest::newRow("the demo: one panel, no port") << QStringList{"1", "0", "0", "Y", "Y"}
                                                  << QList<bool>{true, false, false, false, true, true};
    QTest::newRow("no panel, port 1 in use: the link's configuration wins")
        << QStringList{"0", "1", "0", "N", "N"} << QList<bool>{false, true, false, false, false, false};
    QTest::newRow("two panels, port 2 not in use") << QStringList{"2", "1", "0", "Y", "N"}
                                                   << QList<bool>{true, true, false, false, true, false};
    // The number box follows the port alone, while the plant 2 switch needs two panels as well;
    // the next row, with bpan 2, shows both.
    QTest::newRow("one panel, port 2 in use: its number box, no switch")
        << QStringList{"1", "0", "1", "Y", "Y"} << QList<bool>{true, false, false, true, true, true};
    QTest::newRow("two panels, both ports") << QStringList{"2", "1", "1", "Y", "Y"}
                                            << QList<bool>{true, true, true, true, true, true};
    QTest::newRow("no configuration file: every device control hidden")
        << QStringList{"", "", "", "", ""} << QList<bool>{false, false, false, false, false, false};
}

void TstConsoleRules::visibility()
{
    QFETCH(QStringList, config);
    QFETCH(QList<bool>, shown);
    // The five settings go in by position, in the order noted at the config column, and the six
    // results below must keep the order of the shown column.
    const ConsoleVisibility v = consoleVisibility(config[0], config[1], config[2], config[3], config[4]);
    QCOMPARE((QList<bool>{v.plant1Shipped, v.plant1Switch, v.plant2Switch, v.plant2Number, v.handMadeSlip, v.scheduleEntry}),
             shown);
}

void TstConsoleRules::workDay_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // empty: refused
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("previous");
    QTest::newRow("a year's end") << "2024.12.31 자료보기" << "2024.12.31" << "2025.01.01" << "2024.12.30";
    QTest::newRow("the first of March of a leap year") << "2024.03.01 자료보기" << "2024.03.01" << "2024.03.02" << "2024.02.29";
    QTest::newRow("a year's first day") << "2025.01.01 자료보기" << "2025.01.01" << "2025.01.02" << "2024.12.31";
    // Filled in completely and still refused: the day must exist in the calendar, not just fit the
    // mask.
    QTest::newRow("the 30th of February") << "2024.02.30 자료보기" << "" << "" << "";
    QTest::newRow("the 29th of February of a common year") << "2023.02.29 자료보기" << "" << "" << "";
    QTest::newRow("a half-typed day") << "2024.03.  자료보기" << "" << "" << "";
    QTest::newRow("blank") << "    .  .   자료보기" << "" << "" << "";
}

void TstConsoleRules::workDay()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, next);
    QFETCH(QString, previous);
    const std::optional<QString> day = typedWorkDay(box);
    // A refusal becomes an empty string here, which is how the table marks it.
    QCOMPARE(day.value_or(QString()), typed);
    // A refused day has nothing to step from, so the next and previous columns of those rows are
    // not compared.
    if (!day)
        return;
    QCOMPARE(stepWorkDay(*day, 1), next);
    QCOMPARE(stepWorkDay(*day, -1), previous);
    // The way back: the day alone must give the box text again, with the word after the date.
    QCOMPARE(workDayBoxText(*day), box);
}

// Lines of twelve queue rows: an order, a free row, and a site of 31 bytes
// that ends in a Hangul character, which the cut drops whole.
void TstConsoleRules::queueLines()
{
    eng::MemCursor q(QStringLiteral("ch_ip1"), queueFields());
    // All rows must exist before fill moves to one by number; those it does not touch stay free,
    // with code 0.
    for (int r = 1; r <= kQueueRows; ++r)
        q.appendBlank();
    auto fill = [&](int row, int code, const char *cno, const char *bcode, const QString &type, const QString &hyun, double lube,
                    double sLube) {
        q.go(row);
        q.replace(u"code", code);
        q.replace(u"cno", QString::fromUtf8(cno));
        q.replace(u"bcode", QString::fromUtf8(bcode));
        q.replace(u"type", type);
        q.replace(u"hyun", hyun);
        q.replace(u"lube", lube);
        q.replace(u"s_lube", sLube);
    };
    // The mix text as the picker builds it: the name in its first 20 bytes.
    const QString type = QStringLiteral("WC-1 밀입도 표층    13mm AP-3");
    fill(1, 5, "3521", "0001", type, QStringLiteral("  동탄2신도시 도로포장 "), 20, 19.5);
    // 19 bytes and a Hangul character on bytes 20 and 21: it goes whole.
    fill(3, 12, "  75", "00012", QStringLiteral("ABCDEFGHIJKLMNOPQRS가나"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabc가"),
         9.99, 0.5);
    const QueueList list = queueList(q);
    QCOMPARE(list.lines.size(), kQueueRows);
    // A free row keeps its place with code 0, so the index in the list is still the queue row less
    // one; waiting counts just the two filled rows.
    QCOMPARE(list.codes.mid(0, 4), (QList<int>{5, 0, 12, 0}));
    QCOMPARE(list.waiting, 2);
    for (const QByteArray &line : list.lines)
        QCOMPARE(line.size(), kQueueLineBytes);

    // Widths count in CP949 bytes, where a Hangul character takes two, so the expected lines are
    // built from encoded bytes and not from characters.
    const auto cp = [](const QString &t) { return eng::cp949::encode(t); };
    const QByteArray blanks(30, ' ');
    // The mix text's 20 bytes hold 16 of text; the site's 30 bytes 20.
    QCOMPARE(list.lines[0], " 1 5 19.50 20.00 3521 0001 " + cp(QStringLiteral("WC-1 밀입도 표층")) + blanks.left(4) + ' '
                                + cp(QStringLiteral("동탄2신도시 도로포장")) + blanks.left(10));
    QCOMPARE(list.lines[1], " 2 0  0.00  0.00" + blanks.left(10) + ' ' + blanks.left(20) + ' ' + blanks);
    // Row number and code take two columns each with no space between, so row 3 with code 12 reads
    // " 312". The code "00012" is cut to its first four characters, and each dropped Hangul
    // character leaves one byte to fill with a space.
    QCOMPARE(list.lines[2], QByteArray(" 312  0.50  9.99   75 0001 ABCDEFGHIJKLMNOPQRS  ABCDEFGHIJKLMNOPQRSTUVWXYZabc "));
    QCOMPARE(list.lines[11].left(4), QByteArray("12 0"));
}

// No GUI application is started; QColor is a plain value and works without one.
QTEST_GUILESS_MAIN(TstConsoleRules)
#include "tst_console_rules.moc"
