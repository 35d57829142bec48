// The rules of the console's input row without a window: the truck search,
// the weight panel, the carrier check, the sensor and indicator texts, the
// refusals of the time box's Enter, and the registration into a queue of
// twelve rows with its slot, correction guard, road and take-back.
#include "console/input_rules.h"
#include "console/production_queue.h"
#include "console/registration.h"
#include "data/local_layouts.h"
#include "engine/cursor.h"

#include <QTest>
#include <memory>

using namespace st;
using eng::Value;

namespace {

// The caller owns the returned table. Record numbers follow the order of the list from 1 up, so
// the record numbers a test expects are positions in its own list.
std::unique_ptr<eng::MemCursor> trucks(const QStringList &numbers)
{
    auto c = std::make_unique<eng::MemCursor>(QStringLiteral("im_car"), eng::FieldList{{QStringLiteral("CNO"), 'C', 4, 0},
                                                {QStringLiteral("NAME"), 'C', 20, 0},
                                                {QStringLiteral("BINCAR"), 'N', 6, 2},
                                                {QStringLiteral("CARNO"), 'N', 4, 0},
                                                {QStringLiteral("MAXNO"), 'N', 2, 0}});
    int n = 0;
    // The counter is raised inside the braces, which are evaluated from left to right, so the
    // driver name, tare and numbers of one row share the same value. The first truck gets a tare
    // of 11.00 and number 1, the second 12.00 and 2.
    for (const QString &cno : numbers)
        c->appendRow({cno, QStringLiteral("기사%1").arg(++n), Value(10.0 + n), Value(double(n)), Value(double(n))});
    c->goTop();
    return c;
}

// Builds the full set of queue rows and fills only the first ones. Row r gets code 10 + r and
// truck 1000 + r, so row 3 holds code 13 and truck "1003". The correction test relies on these
// numbers.
std::unique_ptr<eng::MemCursor> queue(int occupied)
{
    auto q = std::make_unique<eng::MemCursor>(QStringLiteral("ch_ip1"), queueFields());
    for (int r = 1; r <= kQueueRows; ++r)
        q->appendBlank();
    // Rows after the occupied ones stay blank, and a blank code is what makes a row free in the
    // tests below. The cursor is left on the last filled row, so callers go to a row themselves
    // before reading or writing.
    for (int r = 1; r <= occupied; ++r) {
        q->go(r);
        q->replace(u"code", Value(double(10 + r)));
        q->replace(u"cno", QStringLiteral("%1").arg(1000 + r));
    }
    return q;
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row made
// there. Slots without such a partner run once. Tests that need a table build a fresh one on each
// run, so no row depends on what an earlier one left behind.
class TstInputRules : public QObject {
    Q_OBJECT
private slots:
    void truckSearch_data();
    void truckSearch();
    void truckSearchStarts_data();
    void truckSearchStarts();
    void truckResults();
    void weights_data();
    void weights();
    void carrier_data();
    void carrier();
    void sensor_data();
    void sensor();
    void averages();
    void scale_data();
    void scale();
    void enterRefusals_data();
    void enterRefusals();
    void roads_data();
    void roads();
    void eleventhRefusedThenRowTen();
    void correctionGuarded();
    void writtenRow();
    void takeBack_data();
    void takeBack();
};

// The search kind travels as an int, so the column and a failed comparison both deal in plain
// numbers. The last column lists the matching record numbers in the order the search must return
// them.
void TstInputRules::truckSearch_data()
{
    QTest::addColumn<QStringList>("master");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("recnos");
    const QStringList master{QStringLiteral("5634"), QStringLiteral("1234"), QStringLiteral("  77"), QStringLiteral("9012")};
    using K = TruckSearchCase;
    // "34" ends both 5634, record 1, and 1234, record 2. The result is ordered by truck number and
    // not by record, so 1234 comes first and the list is 2, 1.
    QTest::newRow("two end in 34, number order") << master << "34" << int(K::Choice) << QList<int>{2, 1};
    QTest::newRow("one ends in 7") << master << "7" << int(K::One) << QList<int>{3};
    QTest::newRow("blanks around the typed text") << master << " 012 " << int(K::One) << QList<int>{4};
    // The length of the typed text decides what a miss means: four digits are a complete number
    // and give an unregistered truck, while three digits can only be part of one and lead to the
    // picker.
    QTest::newRow("four digits, none: unregistered") << master << "4321" << int(K::Unregistered) << QList<int>{};
    QTest::newRow("three digits, none: picker") << master << "321" << int(K::Picker) << QList<int>{};
    QTest::newRow("empty: picker") << master << "" << int(K::Picker) << QList<int>{};
    // The truck number must end with the typed text, not the other way round. "11234" ends with
    // 1234 and still finds nothing, and with five characters it is no unregistered number either.
    QTest::newRow("longer than any number") << master << "11234" << int(K::Picker) << QList<int>{};
    QTest::newRow("whole number") << master << "1234" << int(K::One) << QList<int>{2};
    // A condition text built from the typed digits would take them as code.
    QTest::newRow("quote in the text") << master << "3'4" << int(K::Picker) << QList<int>{};
}

void TstInputRules::truckSearch()
{
    QFETCH(QStringList, master);
    QFETCH(QString, typed);
    QFETCH(int, kind);
    QFETCH(QList<int>, recnos);
    auto owned = trucks(master);
    eng::MemCursor &cars = *owned;
    // Record 3 is neither the top, where trucks() leaves the cursor, nor the last row, so a search
    // that ends on either without going back fails the last check.
    cars.go(3);
    const TruckMatches m = searchTrucks(cars, typed);
    QCOMPARE(int(m.kind), kind);
    QCOMPARE(m.recnos, recnos);
    QCOMPARE(cars.recno(), 3); // the shared area stays where it was
}

// The number at the start of the text decides: "12AB" begins with 12 and starts a search, while
// "AB12" and blanks give no number there, and "0000" gives zero.
void TstInputRules::truckSearchStarts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("starts");
    QTest::newRow("digits") << "12" << true;
    QTest::newRow("four zeros") << "0000" << false;
    QTest::newRow("letters") << "AB12" << false;
    QTest::newRow("blank") << "   " << false;
    QTest::newRow("digits then letters") << "12AB" << true;
}

void TstInputRules::truckSearchStarts()
{
    QFETCH(QString, typed);
    QFETCH(bool, starts);
    QCOMPARE(startsTruckSearch(typed), starts);
}

void TstInputRules::truckResults()
{
    // The text has fixed columns: the number takes the first four characters, the tare is
    // right-aligned to end at the eleventh, and the driver follows after one blank. The registered
    // truck below has the same layout, so one reader serves both.
    QCOMPARE(unregisteredTruck(QStringLiteral("1234")), QStringLiteral("1234   0.00             "));
    const TruckPick p = readTruckResult(QStringLiteral("5634  12.10 홍길동"));
    QCOMPARE(p.cno, QStringLiteral("5634"));
    QCOMPARE(p.tare, 12.10);
    QCOMPARE(p.driver, QStringLiteral("홍길동"));
    // The unregistered text goes back through the reader, which must give a zero tare and a driver
    // that is blank once trimmed, not a failure.
    const TruckPick none = readTruckResult(unregisteredTruck(QStringLiteral("1234")));
    QCOMPARE(none.tare, 0.0);
    QCOMPARE(none.driver.trimmed(), QString());
}

void TstInputRules::weights_data()
{
    QTest::addColumn<double>("gross");
    QTest::addColumn<double>("tare");
    QTest::addColumn<double>("net");
    QTest::newRow("25.40 - 12.10") << 25.40 << 12.10 << 13.30;
    // 10.00 - 12.10 would be -2.10, but a net weight stops at zero. The comparison of doubles is
    // relative, so an expected 0.0 leaves no room for even a tiny remainder.
    QTest::newRow("tare above gross") << 10.00 << 12.10 << 0.0;
    QTest::newRow("nothing on the scale") << 0.0 << 12.10 << 0.0;
    QTest::newRow("no tare") << 8.5 << 0.0 << 8.5;
}

void TstInputRules::weights()
{
    QFETCH(double, gross);
    QFETCH(double, tare);
    QFETCH(double, net);
    QCOMPARE(netWeight(gross, tare), net);
    // The way back to the gross weight works only while the net was not cut to zero. With 10.00
    // and 12.10 the net is 0, and adding the tare would give 12.10 instead of 10.00.
    if (net > 0)
        QCOMPARE(grossWeight(net, tare), gross);
}

void TstInputRules::carrier_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    QTest::newRow("code and name") << "600001" << QStringLiteral("대한운수") << true;
    // The typed name may run on after the stored one: it begins with the whole stored name and so
    // passes. The next row has a known code but the beginning of another carrier's name, and
    // fails.
    QTest::newRow("name typed longer") << "600001" << QStringLiteral("대한운수(주)") << true;
    QTest::newRow("name of another") << "600001" << QStringLiteral("한빛") << false;
    QTest::newRow("empty name") << "600001" << "" << false;
    // The table in the test also holds a row with an empty code, so an empty typed code has
    // something to match by mistake and must still be refused.
    QTest::newRow("empty code") << "" << QStringLiteral("대한운수") << false;
    QTest::newRow("code not there") << "600009" << QStringLiteral("대한운수") << false;
    QTest::newRow("second carrier") << "600002" << QStringLiteral("한빛운송") << true;
}

void TstInputRules::carrier()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, known);
    eng::MemCursor ger(QStringLiteral("im_ger"), {{QStringLiteral("D11_CODE"), 'C', 6, 0}, {QStringLiteral("D11_CNAME"), 'C', 30, 0}});
    ger.appendRow({QStringLiteral("600001"), QStringLiteral("대한운수")});
    ger.appendRow({QStringLiteral("600002"), QStringLiteral("한빛운송")});
    ger.appendRow({QString(), QString()}); // a row without code matches nothing
    QCOMPARE(carrierKnown(ger, code, name), known);
}

void TstInputRules::sensor_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("reading"); // -1: none
    // The reading is taken from the two bytes after the marker 13, the first counting sixteen
    // times: 0A 05 gives 10 * 16 + 5 = 165.
    QTest::newRow("13 0A 05") << "13 0A 05" << 165;
    QTest::newRow("marker not first") << "01 13 09 06" << 150;
    // A missing byte counts as zero, so 0A alone gives 160. By the same rule a marker with nothing
    // after it gives a reading of 0, not "none".
    QTest::newRow("second byte missing") << "13 0A" << 160;
    QTest::newRow("no marker") << "0A 05" << -1;
    QTest::newRow("empty") << "" << -1;
    // Blanks do not separate the bytes, the digits are taken two by two: "130A 05" reads as 13,
    // 0A, 05.
    QTest::newRow("lone byte glued") << "130A 05" << 165;
    // Joined, the digits are 313005 and contain "13" from the second digit on, across two pairs.
    // The marker counts only when it is a pair of its own.
    QTest::newRow("13 only inside a pair's digits") << "31 30 05" << -1;
    QTest::newRow("marker last") << "05 13" << 0;
}

void TstInputRules::sensor()
{
    QFETCH(QString, hex);
    QFETCH(int, reading);
    const std::optional<int> r = sensorReading(hex);
    // The -1 stands only for an absent value. A reading of 0 stays 0, which keeps "marker last"
    // apart from "no marker".
    QCOMPARE(r.value_or(-1), reading);
}

void TstInputRules::averages()
{
    double sum = 0;
    QList<int> got;
    int n = 0;
    for (int reading : {160, 161, 163}) {
        // The caller keeps the sum and the count, and both must include the new reading when the
        // average is asked for. The results are rounded to whole numbers: 160, then 321 / 2 =
        // 160.5 up to 161, then 484 / 3 = 161.33 down to 161.
        sum += reading;
        got << runningAverage(sum, ++n);
    }
    QCOMPARE(got, (QList<int>{160, 161, 161}));
}

void TstInputRules::scale_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<double>("tons"); // -1: none
    // The frame carries kilograms and the result is in tons: 24500 becomes 24.5. The sign and
    // leading zeros are optional, as the next row shows with 12345.6, where text before the header
    // is skipped too.
    QTest::newRow("gross") << "ST,GS,+0024500Kg" << 24.5;
    QTest::newRow("after noise") << "xxST,GS,12345.6Kg" << 12.3456;
    QTest::newRow("no header") << "US,GS,+0024500Kg" << -1.0;
}

void TstInputRules::scale()
{
    QFETCH(QString, frame);
    QFETCH(double, tons);
    QCOMPARE(scaleWeight(frame).value_or(-1.0), tons);
}

// A refusal comes back in one of two texts: the missing truck, the missing carrier and the
// quantity limit fill the notice, the missing schedule number fills the message. Both empty means
// the entry is accepted.
void TstInputRules::enterRefusals_data()
{
    QTest::addColumn<QString>("truck");
    QTest::addColumn<QString>("carrier");
    QTest::addColumn<double>("code");
    QTest::addColumn<double>("production");
    QTest::addColumn<bool>("linkOn");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("message");
    const QString car = QStringLiteral("대한운수");
    // 9.99 is the largest quantity that passes with the link on, so the limit itself is still
    // allowed. 10.0 in a later row is refused, and 20.0 passes with the link off.
    QTest::newRow("all there") << "1234" << car << 3.0 << 9.99 << true << "" << "";
    QTest::newRow("blank truck") << "   " << car << 3.0 << 5.0 << false << QStringLiteral("차량번호를 입력하시기 바랍니다.") << "";
    QTest::newRow("no carrier") << "1234" << "" << 3.0 << 5.0 << false << QStringLiteral("운반회사명을 입력 하세요!!") << "";
    QTest::newRow("schedule 0") << "1234" << car << 0.0 << 5.0 << false << ""
                                << QStringLiteral("예정 번호가 없습니다. 예정을 선택하세요.");
    QTest::newRow("above 9.99, link on") << "1234" << car << 3.0 << 10.0 << true
                                         << QStringLiteral("1호기 판넬로는 9.99 톤까지 지시할 수 있습니다.") << "";
    QTest::newRow("above 9.99, link off") << "1234" << car << 3.0 << 20.0 << false << "" << "";
}

void TstInputRules::enterRefusals()
{
    QFETCH(QString, truck);
    QFETCH(QString, carrier);
    QFETCH(double, code);
    QFETCH(double, production);
    QFETCH(bool, linkOn);
    QFETCH(QString, notice);
    QFETCH(QString, message);
    // The fifth argument, whether a link is configured, stays true for the table, so only linkOn
    // varies there. The closing check turns it off and asks for 50 tons. It puts "x" in place of
    // an empty carrier, since otherwise the carrier notice would appear and hide what is being
    // checked.
    const EnterRefusal r = enterRefusal(truck, carrier, code, production, true, linkOn);
    QCOMPARE(r.notice, notice);
    QCOMPARE(r.message, message);
    // Without a configured link nothing limits the quantity.
    QVERIFY(enterRefusal(QStringLiteral("1"), carrier.isEmpty() ? QStringLiteral("x") : carrier, 1, 50, false, true).notice.isEmpty());
}

void TstInputRules::roads_data()
{
    QTest::addColumn<QString>("com1");
    QTest::addColumn<QString>("com2");
    QTest::addColumn<double>("on");
    QTest::addColumn<int>("road");
    using R = RegistrationRoad;
    QTest::newRow("no port") << "0" << "0" << 0.0 << int(R::Immediate);
    // Empty and blank port texts count as no port, just like "0". Without a port the on value has
    // no say: 1.0 here and 0.0 above both register immediately.
    QTest::newRow("unset ports") << "" << " " << 1.0 << int(R::Immediate);
    QTest::newRow("plant 1, on") << "1" << "0" << 1.0 << int(R::Waits);
    QTest::newRow("plant 1, off") << "1" << "0" << 0.0 << int(R::AskPrint);
    // One configured port of the two is enough to leave the immediate road, whichever plant it
    // belongs to.
    QTest::newRow("plant 2 only, off") << "0" << "1" << 0.0 << int(R::AskPrint);
}

void TstInputRules::roads()
{
    QFETCH(QString, com1);
    QFETCH(QString, com2);
    QFETCH(double, on);
    QFETCH(int, road);
    QCOMPARE(int(registrationRoad(com1, com2, on)), road);
}

// Ten rows taken: the eleventh is refused; after a removal row 10 is free.
void TstInputRules::eleventhRefusedThenRowTen()
{
    auto qOwned = queue(10);
    eng::MemCursor &q = *qOwned;
    // The null pointer marks a new order, not a correction. Rows 11 and 12 are blank here, yet the
    // answer is row 0 with a refusal, because new orders stop at row 10.
    const QueueSlot full = registrationSlot(q, QStringLiteral("1"), nullptr);
    QCOMPARE(full.row, 0);
    QCOMPARE(full.refusal, QStringLiteral("1호기 더이상 입력이 안됨니다. 생산이 끝날때까지 기다리세요."));
    Arr flags(13, Value(false));
    // The rows below the removed one move up, so the order of row 10 lands in row 9. The gap
    // appears at the end and not at row 4, which is why the next slot is 10.
    removeQueueRow(q, flags, 4);
    QCOMPARE(registrationSlot(q, QStringLiteral("1"), nullptr).row, 10);
    // Rows 11 and 12 never take an order, even when free.
    auto q9Owned = queue(9);
    eng::MemCursor &q9 = *q9Owned;
    QCOMPARE(registrationSlot(q9, QStringLiteral("1"), nullptr).row, 10);
}

// A correction writes into the row taken back while it still holds that
// order; a removal in between moved another order there.
void TstInputRules::correctionGuarded()
{
    auto qOwned = queue(10);
    eng::MemCursor &q = *qOwned;
    // Row, code and truck are those queue() wrote into row 3, so the correction finds its own
    // order there.
    TakenBack three{3, 13, QStringLiteral("1003")};
    QCOMPARE(registrationSlot(q, QStringLiteral("1"), &three).row, 3); // all ten taken: no limit
    Arr flags(13, Value(false));
    // Removing row 2 moves the order with code 14 and truck "1004" into row 3, and the one being
    // corrected into row 2. The correction is refused and does not fall back to row 10, although
    // that row is now free.
    removeQueueRow(q, flags, 2);
    const QueueSlot moved = registrationSlot(q, QStringLiteral("1"), &three);
    QCOMPARE(moved.row, 0);
    QVERIFY(!moved.refusal.isEmpty());
    // queue(10) never wrote such an order, and row 12 is blank, so there is nothing the correction
    // could go back to.
    TakenBack gone{12, 22, QStringLiteral("1012")};
    QCOMPARE(registrationSlot(q, QStringLiteral("1"), &gone).row, 0);
}

void TstInputRules::writtenRow()
{
    auto qOwned = queue(0);
    eng::MemCursor &q = *qOwned;
    // Two fields outside the entry get values first. If the write cleared the row before filling
    // it, the last two checks would find them gone.
    q.go(4);
    q.replace(u"temp", Value(158.0));
    q.replace(u"s_prt", Value(1.0));
    QueueEntry e{.cno = QStringLiteral("1234"), .name = QStringLiteral("홍길동"), .code = 7, .bcode = QStringLiteral("1101"),
                 .type = QStringLiteral("밀입도 13mm"), .lube = 9.5, .s_lube = 12.25, .time = QStringLiteral("0930X"),
                 .hyun = QStringLiteral("서울 현장"), .saho = QStringLiteral("곰달건설"), .bincar = 12.1, .hon = 1,
                 .u_code = QStringLiteral("600001"), .u_name = QStringLiteral("대한운수")};
    writeQueueEntry(q, 4, e, QStringLiteral("1"));
    // The reads below take the current record, so the cursor has to stand on the written row. Text
    // fields are trimmed before comparing because they may come back padded to their width.
    QCOMPARE(q.recno(), 4);
    QCOMPARE(q.value(u"cno").toText().trimmed(), e.cno);
    QCOMPARE(q.value(u"code").toNumber(), 7.0);
    QCOMPARE(q.value(u"t_bcode").toText().trimmed(), e.bcode);
    QCOMPARE(q.value(u"t_type").toText().trimmed(), e.type);
    QCOMPARE(q.value(u"lube").toNumber(), 9.5);
    QCOMPARE(q.value(u"s_lube").toNumber(), 12.25);
    // The time keeps four characters: "0930X" loses its last one. It is compared without trimming,
    // so the stored text must match exactly.
    QCOMPARE(q.value(u"time").toText(), QStringLiteral("0930"));
    QCOMPARE(q.value(u"saho").toText().trimmed(), e.saho);
    QCOMPARE(q.value(u"bincar").toNumber(), 12.1);
    QCOMPARE(q.value(u"hon").toNumber(), 1.0);
    QCOMPARE(q.value(u"bno").toText(), QStringLiteral("1"));
    QCOMPARE(q.value(u"u_name").toText().trimmed(), e.u_name);
    // What the registration does not write stays.
    QCOMPARE(q.value(u"temp").toNumber(), 158.0);
    QCOMPARE(q.value(u"s_prt").toNumber(), 1.0);
}

void TstInputRules::takeBack_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("an order") << 3 << true;
    QTest::newRow("row 10") << 10 << true;
    QTest::newRow("a free row") << 6 << false;
    QTest::newRow("row 11") << 11 << false;
    QTest::newRow("row 12") << 12 << false;
}

void TstInputRules::takeBack()
{
    QFETCH(int, row);
    QFETCH(bool, allowed);
    auto qOwned = queue(5);
    eng::MemCursor &q = *qOwned;
    // Rows 10 to 12 get codes 40 to 42 but no truck number, so the code alone marks a row as
    // holding an order. Row 10 may be taken back, while 11 and 12 are refused although they are
    // filled. Row 6 is refused because it is blank.
    for (int r : {10, 11, 12}) { // a removal copies row 12 upwards
        q.go(r);
        q.replace(u"code", Value(double(30 + r)));
    }
    // An empty text means the row may be taken back. The wording of a refusal is not checked, only
    // that there is one.
    QCOMPARE(takeBackRefusal(q, row).isEmpty(), allowed);
}

// This main creates a core application without a GUI, so the tests run where no display exists.
// The moc file is included after it because the class with Q_OBJECT is defined in this source and
// not in a header.
QTEST_GUILESS_MAIN(TstInputRules)
#include "tst_input_rules.moc"
