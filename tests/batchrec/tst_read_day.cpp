// The day import screen read_day1/read_day2 over the running status
// station on the demo folder: opened from the main screen's "자료읽기",
// SUPPAN emptied as it opens and filled from the demo's batch day, rows
// added, the orders, a day that is no date, and the dispatcher's path by
// keys from the status menu with SONGJANG unchanged.
#include "screen_fixture.h"
#include "batchrec/batch_tables.h"
#include "batchrec/open.h"
#include "batchrec/read_day_form.h"
#include "batchrec/super_form.h"
#include "engine/connection.h"
#include "engine/local_table.h"
#include "status/vomu_form.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

using namespace st;
using namespace st::batchrec;
namespace ID = ui::ID;

namespace {

// The main screen of the plant and its "자료읽기".
ReadDayForm *openReadDay(Station &st, int plant)
{
    // Opens the main screen first and presses its button, because the import form is reached only
    // through SuperForm here. Both casts give null when the global holds nothing or an object of
    // another class, so callers check the result with QVERIFY before using it.
    openBatchRecord(st, plant);
    auto *s = qobject_cast<SuperForm *>(st.g().super_name.get().data());
    if (!s)
        return nullptr;
    // read_day is read straight after the key press with no event processing between, so the press
    // itself has to create the form.
    tst::pressByKey(s, QStringLiteral("Command5"));
    return qobject_cast<ReadDayForm *>(st.g().read_day.get().data());
}

// Starts the import as a user would, with Space on the first option button. The focus moves there
// first, so Text1 has been left, and the day typed in it settled, before the key arrives. A test
// that awaits a message box has to register it before this call.
void runImport(ReadDayForm *r)
{
    QRadioButton *b = r->control<ui::OptionGroup>(QStringLiteral("Optiongroup1"))->button(1);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

// Types the digits of a day over the one shown, from the first position. The dots are not typed:
// "20241301" turns up as 2024.13.01 in the message that notADayAndNoSlips awaits.
void typeDay(ui::TextBox *t, const QString &day)
{
    t->setFocus();
    t->setCursorPosition(0);
    tst::typeText(t, day);
}

// SUPPAN as the screen holds it in its area (the file is held alone there,
// also after the screen closed).
eng::Cursor &suppanOf(Station &st, int plant)
{
    // The cast is unchecked and relies on this area holding a LocalTable. The assertion catches an
    // area left over from the other plant: for plant 1 the path must contain SUPER1. It is
    // compiled out where Qt's assertions are disabled.
    eng::Cursor &c = st.areas().area(area::SUPPAN);
    Q_ASSERT(static_cast<eng::LocalTable &>(c).path().contains(QStringLiteral("SUPER%1").arg(plant)));
    return c;
}

// What a hand-written query finds for the plant's day: the slips taken and
// their whole load.
std::pair<int, double> expectedOf(tst::StationFixture &f, const QString &day, int plant)
{
    // Works out the expected result without the import's own code, from the shipping database
    // through a separate connection.
    auto c = eng::Connection::openSqlite(f.file(QStringLiteral("data/shipping.sqlite")));
    // A plant takes two numbers: plant 1 the slips with bno 1 and 3, plant 2 those with 2 and 4.
    // Slips with chek 1 or 5 are left out, and so is a NULL chek, for which NOT IN does not yield
    // true.
    const QString where = QStringLiteral(" FROM \"songjang\" WHERE \"date\" = ? AND \"chek\" NOT IN (1, 5) AND \"bno\" IN (?, ?)");
    const eng::SqlParams p{day, QString::number(plant), QString::number(plant + 2)};
    const int slips = c->scalar(QStringLiteral("SELECT COUNT(*)") + where, p).toInt();
    const int mortar = c->scalar(QStringLiteral("SELECT COUNT(*)") + where + QStringLiteral(" AND \"mollube\" > 0"), p).toInt();
    // A slip with mollube above 0 counts twice, since it gives a second row: three slips, one of
    // them with mollube, make four rows. The total sums lube alone, so the extra row adds nothing
    // to it.
    return {slips + mortar, c->scalar(QStringLiteral("SELECT SUM(\"lube\")") + where, p).toDouble()};
}

std::vector<QVector<QVariant>> allSlips(tst::StationFixture &f)
{
    // A snapshot of the whole table, read over a new connection each time. The order by id makes
    // two snapshots comparable row by row, so an added, deleted or altered slip makes them differ.
    auto c = eng::Connection::openSqlite(f.file(QStringLiteral("data/shipping.sqlite")));
    return c->query(QStringLiteral("SELECT * FROM \"songjang\" ORDER BY \"id\"")).rows;
}

} // namespace

class TstReadDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so the class-wide retry
    // setting is in place whatever ran before.
    void init() { eng::LocalTable::setLockRetries(3, 0); }
    void openAndCloseWithoutImport();
    void importsThePlantsDay_data();
    void importsThePlantsDay();
    void notADayAndNoSlips();
    void addingRowsAndOrders_data();
    void addingRowsAndOrders();
    void fromTheStatusMenu();
};

void TstReadDay::openAndCloseWithoutImport()
{
    auto f = tst::batchStatusStation();
    Station &st = f->station();
    {
        // A leftover row that the opening has to clear away. The block ends the handle before the
        // screen opens, because the screen wants SUPPAN to itself.
        eng::LocalTable suppan(st.path(QStringLiteral("SUPER1\\SDBF\\SUPPAN")));
        suppan.appendBlank();
        suppan.replace(u"TIME", eng::Value(QStringLiteral("0700")));
    }
    ReadDayForm *r = openReadDay(st, 1);
    QVERIFY(r);
    QCOMPARE(r->objectName(), QStringLiteral("read_day1"));
    auto *s = qobject_cast<SuperForm *>(st.g().super_name.get().data());
    QVERIFY(!s->isEnabled());
    QCOMPARE(st.g().SIL.get(), 1.0);
    QCOMPARE(r->control<ui::TextBox>(QStringLiteral("Text1"))->value(), f->demo().batchDay);
    QCOMPARE(r->control<ui::TextBox>(QStringLiteral("Text2"))->value().trimmed(), QStringLiteral("0.00"));
    QCOMPARE(r->Grid1()->columnCount(), 6);
    QVERIFY(!r->control<ui::TextBox>(QStringLiteral("Text3"))->isVisible());
    QVERIFY(!r->control<ui::OptionGroup>(QStringLiteral("Optiongroup1"))->button(2)->isVisible());
    QTest::keyClick(r->control<ui::TextBox>(QStringLiteral("Text1")), Qt::Key_Escape);
    // Lets whatever the closing left to the event loop finish before read_day is looked at.
    QCoreApplication::processEvents();
    QVERIFY(!st.g().read_day.get().isSet());
    QVERIFY(s->isEnabled());
    // The area keeps the table after the form is gone, which is why it can still be counted. Zero
    // rows means the 0700 row was removed although nothing was imported.
    QCOMPARE(st.areas().alias(area::SUPPAN), QStringLiteral("suppan"));
    QCOMPARE(suppanOf(st, 1).count(), 0);
}

void TstReadDay::importsThePlantsDay_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<int>("columns");
    QTest::newRow("plant 1") << 1 << 6;
    QTest::newRow("plant 2") << 2 << 10;
}

void TstReadDay::importsThePlantsDay()
{
    QFETCH(int, plant);
    QFETCH(int, columns);
    auto f = tst::batchStatusStation();
    Station &st = f->station();
    // Taken before the screen opens, so that the comparison at the end covers opening and both
    // imports.
    const auto before = allSlips(*f);
    ReadDayForm *r = openReadDay(st, plant);
    QVERIFY(r);
    runImport(r);
    const auto [rows, total] = expectedOf(*f, f->demo().batchDay, plant);
    // Without this a demo day with no slips would pass the comparisons below with zeros on both
    // sides.
    QVERIFY(rows > 0);
    QCOMPARE(suppanOf(st, plant).count(), rows);
    QCOMPARE(r->Grid1()->gridModel()->rowCount(), rows);
    QCOMPARE(r->Grid1()->columnCount(), columns);
    QCOMPARE(r->control<ui::TextBox>(QStringLiteral("Text2"))->value().trimmed().toDouble(), total);
    QCOMPARE(r->control<ui::Label>(QStringLiteral("Label2"))->text(), QStringLiteral("%1호기 읽은총량").arg(plant));
    QCOMPARE(st.g().start_date.get(), f->demo().batchDay);
    // A second import replaces the rows.
    runImport(r);
    // An import that appended to the earlier rows would show twice the number here.
    QCOMPARE(suppanOf(st, plant).count(), rows);
    QVERIFY(allSlips(*f) == before);
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

void TstReadDay::notADayAndNoSlips()
{
    auto f = tst::batchStatusStation();
    Station &st = f->station();
    ReadDayForm *r = openReadDay(st, 1);
    QVERIFY(r);
    auto *day = r->control<ui::TextBox>(QStringLiteral("Text1"));
    typeDay(day, QStringLiteral("20241301"));
    // Month 13 passes the typing but is no date. The refusal must leave start_date on the demo's
    // day and SUPPAN empty, as checked after the import.
    f->boxes().expectContaining(QStringLiteral("2024.13.01"), QStringLiteral("자료 확인"), ID::OK);
    runImport(r);
    QCOMPARE(st.g().start_date.get(), f->demo().batchDay);
    QCOMPARE(suppanOf(st, 1).count(), 0);
    QCOMPARE(r->Grid1()->columnCount(), 6);

    // A real date this time, but one without slips: another message appears, and Label2 keeps its
    // opening caption instead of changing to the plant's "읽은총량" one.
    typeDay(day, QStringLiteral("20200101"));
    f->boxes().expect(QStringLiteral("출하 해당일자(2020.01.01) 데이타가 없습니다!!\r\r"), QStringLiteral("자료 확인"), ID::OK);
    runImport(r);
    QCOMPARE(suppanOf(st, 1).count(), 0);
    QCOMPARE(r->control<ui::Label>(QStringLiteral("Label2"))->text(), QStringLiteral("읽 은 총 량"));
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

void TstReadDay::addingRowsAndOrders_data()
{
    QTest::addColumn<int>("plant");
    QTest::newRow("plant 1 copies the current row") << 1;
    QTest::newRow("plant 2 adds an empty row") << 2;
}

void TstReadDay::addingRowsAndOrders()
{
    QFETCH(int, plant);
    auto f = tst::batchStatusStation();
    Station &st = f->station();
    ReadDayForm *r = openReadDay(st, plant);
    QVERIFY(r);
    runImport(r);
    eng::Cursor &suppan = st.areas().area(area::SUPPAN);
    const int rows = suppan.count();
    // Makes the first row the current one, since that is the row plant 1 copies. Its BHAP is kept
    // to compare with the new row; plant 2 must leave the field blank.
    suppan.goTop();
    const QString firstMix = suppan.value(u"BHAP").toText();
    f->boxes().expect(QStringLiteral(" 자료를 추가하시겠습니까? "), QStringLiteral("자료 추가"), ID::Yes);
    tst::pressByKey(r, QStringLiteral("Command1"));
    QCOMPARE(suppan.count(), rows + 1);
    QCOMPARE(suppan.value(u"TIME").toText(), QStringLiteral("9999"));
    QCOMPARE(suppan.value(u"BHAP").toText().trimmed(), plant == 1 ? firstMix.trimmed() : QString());
    // Grid rows count from 0, so index rows is the last one after the addition: with five imported
    // rows the new one is at index 5. TIME 9999 is what sorts it there.
    QCOMPARE(r->Grid1()->gridModel()->physicalRow(rows), suppan.currentRow()); // last in time order
    QCOMPARE(QApplication::focusWidget(), r->Grid1());
    f->boxes().expect(QStringLiteral(" 자료를 추가하시겠습니까? "), QStringLiteral("자료 추가"), ID::No);
    tst::pressByKey(r, QStringLiteral("Command1"));
    QCOMPARE(suppan.count(), rows + 1);

    // The caption names the order the next press will give, not the one in effect. After the first
    // press it offers the time order while the table is sorted by BHAP+BCODE+TIME.
    auto *order = r->control<ui::CommandButton>(QStringLiteral("Command2"));
    QCOMPARE(order->text(), QStringLiteral(" 규격별로 정리 "));
    tst::pressByKey(r, QStringLiteral("Command2"));
    QCOMPARE(order->text(), QStringLiteral(" 시간대별 정리 "));
    QCOMPARE(suppan.orderText(), QStringLiteral("BHAP+BCODE+TIME"));
    tst::pressByKey(r, QStringLiteral("Command2"));
    QCOMPARE(order->text(), QStringLiteral(" 규격별로 정리 "));
    tst::pressByKey(r, QStringLiteral("Command6"));
    QCoreApplication::processEvents();
    QVERIFY(!st.g().read_day.get().isSet());
    QCOMPARE(suppanOf(st, plant).count(), rows + 1); // kept for the day-slip list
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
}

// The dispatcher's path: " 동하중(1)", "자료읽기", "자료 읽어오기", Esc:
// the list and its total as a hand-written query finds them, the main
// screen enabled again showing the imported day, SONGJANG unchanged.
void TstReadDay::fromTheStatusMenu()
{
    tst::StationFixture f({.kind = StationKind::Status, .open = false});
    const auto before = allSlips(f);
    // The two questions in the order they come up: Esc on the main screen first, then the quit
    // button of the status form.
    f.boxes().expect(QStringLiteral(" 종료하시겠습니까?"), QStringLiteral("종료 확인"), ID::Yes);
    f.boxes().expect(QStringLiteral("곰달아스콘 현황 프로그램 1.0\r종료하시겠습니까?"), QStringLiteral("종료 확인"), ID::Yes);
    QStringList failed;
    // Failures are collected instead of using QVERIFY, which would return from the lambda at once
    // and skip the quit button at its end, leaving the program running.
    auto check = [&](bool ok, const QString &what) {
        if (!ok)
            failed << what;
    };
    QString png;
    const int code = tst::runUntilMain(f.station(), [&](Station &st) {
        auto *vomu = qobject_cast<VomuForm *>(st.g().mirox.get().data());
        check(QTest::qWaitForWindowActive(st.window()), QStringLiteral("the window active"));
        f.clock().advance(2000);
        auto *quit = vomu->control<ui::CommandButton>(QStringLiteral("Command12"));
        ui::ComboBox *menu = vomu->Combo1();
        tst::chooseByKeyboard(menu, QStringLiteral(" 동하중(1)"));
        auto *s = qobject_cast<SuperForm *>(st.g().super_name.get().data());
        check(s != nullptr, QStringLiteral("SUPER1 open"));
        if (s) {
            tst::pressByKey(s, QStringLiteral("Command5"));
            auto *r = qobject_cast<ReadDayForm *>(st.g().read_day.get().data());
            check(r && r->isVisible(), QStringLiteral("read_day1 open"));
            if (r) {
                runImport(r);
                const auto [rows, total] = expectedOf(f, f.demo().batchDay, 1);
                check(r->Grid1()->gridModel()->rowCount() == rows, QStringLiteral("rows %1").arg(rows));
                check(qFuzzyCompare(r->control<ui::TextBox>(QStringLiteral("Text2"))->value().trimmed().toDouble(), total),
                      QStringLiteral("total %1").arg(total));
                r->Grid1()->setFocus();
                png = tst::savePng(st.window(), QStringLiteral("batchrec-read_day1"));
                QTest::keyClick(r->Grid1(), Qt::Key_Escape);
                QCoreApplication::processEvents();
            }
            // Checked after Esc, together with the main screen being enabled again and its Text5
            // showing the imported day.
            check(!st.g().read_day.get().isSet(), QStringLiteral("read_day1 closed"));
            check(s->isEnabled(), QStringLiteral("SUPER1 enabled"));
            check(s->text5Value() == f.demo().batchDay, s->text5Value());
            s->setFocus();
            QTest::keyClick(s, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
        // Outside the block for the main screen, so the program is told to quit even when that
        // screen did not open.
        quit->setFocus();
        QTest::keyClick(quit, Qt::Key_Space);
    });
    // Comes before the exit code so that a failed run reports the collected reasons first.
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QStringLiteral("; "))));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(code, 0);
    QVERIFY(!png.isEmpty());
    QVERIFY(allSlips(f) == before);
}

QTEST_MAIN(TstReadDay)
#include "tst_read_day.moc"
