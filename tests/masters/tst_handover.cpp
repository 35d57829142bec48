// The hand-over of a pick as one table: station, picker, HEAD and the
// slip-edit, plant and HEAD1 flags give the targets written and HEAD after.
#include "masters/handover.h"

#include <QTest>

using namespace st;

namespace {

// The names are joined with one space in plan(), so a name must not hold a blank itself. The
// switch has no default, which lets the compiler warn about a new PickTarget that has no name
// here.
QString targetName(PickTarget t)
{
    switch (t) {
    case PickTarget::ScheduleRow: return QStringLiteral("schedule");
    case PickTarget::Song3Prt: return QStringLiteral("song3");
    case PickTarget::SlipBoxes: return QStringLiteral("slipboxes");
    case PickTarget::PanelBoxes: return QStringLiteral("panel");
    case PickTarget::ConsoleBoxes1: return QStringLiteral("console1");
    case PickTarget::ConsoleBoxes2: return QStringLiteral("console2");
    case PickTarget::Queue1: return QStringLiteral("queue1");
    case PickTarget::Queue2: return QStringLiteral("queue2");
    case PickTarget::StatusBoxes: return QStringLiteral("statusboxes");
    }
    return {};
}

} // namespace

class TstHandover : public QObject {
    Q_OBJECT
private slots:
    void plan_data();
    void plan();
    void flagsFromGlobals();
};

// Each row streams its values in column order, and the types must match the columns: HEAD is
// written 10.0, not 10, since that column is a double. A new flag needs a column here, a value in
// every row and a fetch in plan().
void TstHandover::plan_data()
{
    QTest::addColumn<bool>("shipping");
    QTest::addColumn<int>("picker");
    QTest::addColumn<double>("head"); // -1: unset
    // One column drives two flags, so no row has both set at once.
    QTest::addColumn<int>("slip");    // 0 none, 1 임의발행, 2 수정발행
    QTest::addColumn<int>("plant");   // BP1_SELE 1 or BP2_SELE 1 (0: neither)
    QTest::addColumn<double>("head1"); // -1: unset
    QTest::addColumn<QString>("targets");
    QTest::addColumn<double>("headAfter"); // -1: unchanged

    // The kinds travel as plain int, which needs no metatype registration; plan() casts them back
    // to PickerKind.
    const int car = int(PickerKind::Car), ger = int(PickerKind::Ger), hyun = int(PickerKind::Hyun),
              bhap = int(PickerKind::Bhap), mat = int(PickerKind::Material);
    // Truck picker.
    QTest::newRow("car ship 10") << true << car << 10.0 << 0 << 1 << -1.0 << "" << 0.0;
    // HEAD 10 is decided before the slip edit: the correction flag is set, yet nothing is written
    // and HEAD goes to 0.
    QTest::newRow("car ship 10 slip") << true << car << 10.0 << 2 << 1 << -1.0 << "" << 0.0;
    // The plant flag chooses console and queue as a pair. The order in the text counts too, as
    // plan() compares the joined list.
    QTest::newRow("car ship 0 plant1") << true << car << 0.0 << 0 << 1 << -1.0 << "console1 queue1" << -1.0;
    QTest::newRow("car ship 0 plant2") << true << car << 0.0 << 0 << 2 << -1.0 << "console2 queue2" << -1.0;
    QTest::newRow("car ship 0 no plant") << true << car << 0.0 << 0 << 0 << -1.0 << "" << -1.0;
    // The truck picker leaves HEAD at 5 and still fills console and queue, where the customer
    // picker turns the same HEAD into "panel" and 0.
    QTest::newRow("car ship 5 keeps 5") << true << car << 5.0 << 0 << 1 << -1.0 << "console1 queue1" << -1.0;
    // HEAD1 of 0 acts like an unset one: the queue is still written.
    QTest::newRow("car ship 1") << true << car << 1.0 << 0 << 1 << 0.0 << "console1 queue1" << -1.0;
    QTest::newRow("car ship unset") << true << car << -1.0 << 0 << 1 << -1.0 << "console1 queue1" << -1.0;
    // HEAD1 of 1 drops only the queue; the console boxes are filled all the same.
    QTest::newRow("car ship head1 1: no queue") << true << car << 0.0 << 0 << 1 << 1.0 << "console1" << -1.0;
    QTest::newRow("car ship 1 hand-made") << true << car << 1.0 << 1 << 1 << -1.0 << "song3 slipboxes" << -1.0;
    // A slip edit replaces the console and queue targets, so plant 2 has no effect here.
    QTest::newRow("car ship 0 corrected") << true << car << 0.0 << 2 << 2 << -1.0 << "song3 slipboxes" << -1.0;
    QTest::newRow("car status 0") << false << car << 0.0 << 0 << 0 << -1.0 << "statusboxes" << -1.0;
    // In the status station the truck picker ignores the slip edit, unlike the customer picker in
    // "ger status 1 corrected".
    QTest::newRow("car status 1 corrected") << false << car << 1.0 << 2 << 0 << -1.0 << "statusboxes" << -1.0;
    QTest::newRow("car status unset") << false << car << -1.0 << 0 << 0 << -1.0 << "statusboxes" << -1.0;
    QTest::newRow("car status 10") << false << car << 10.0 << 0 << 0 << -1.0 << "" << 0.0;
    // Customer and site pickers (the frame's own hand-over).
    QTest::newRow("ger ship 0") << true << ger << 0.0 << 0 << 1 << -1.0 << "schedule" << -1.0;
    // Unset HEAD takes the path of 0 and reaches the schedule, but it is not written back as 0.
    QTest::newRow("ger ship unset as 0") << true << ger << -1.0 << 0 << 1 << -1.0 << "schedule" << -1.0;
    QTest::newRow("ger ship 5") << true << ger << 5.0 << 0 << 1 << -1.0 << "panel" << 0.0;
    QTest::newRow("ger ship 1") << true << ger << 1.0 << 0 << 1 << -1.0 << "" << -1.0;
    QTest::newRow("ger ship 0 hand-made") << true << ger << 0.0 << 1 << 1 << -1.0 << "song3 slipboxes" << -1.0;
    // The slip edit comes before HEAD 5: the panel is not filled, and HEAD keeps its 5 instead of
    // going to 0.
    QTest::newRow("ger ship 5 corrected") << true << ger << 5.0 << 2 << 1 << -1.0 << "song3 slipboxes" << -1.0;
    // HEAD 10 comes before the slip edit here as well, so the order is 10, then slip edit, then
    // the other HEAD values.
    QTest::newRow("ger ship 10 hand-made") << true << ger << 10.0 << 1 << 1 << -1.0 << "" << 0.0;
    // The schedule is a target of the shipping station only; the same pick with HEAD 0 writes
    // nothing here.
    QTest::newRow("ger status 0") << false << ger << 0.0 << 0 << 0 << -1.0 << "" << -1.0;
    QTest::newRow("ger status 5") << false << ger << 5.0 << 0 << 0 << -1.0 << "panel" << 0.0;
    QTest::newRow("ger status 1 corrected") << false << ger << 1.0 << 2 << 0 << -1.0 << "song3 slipboxes" << -1.0;
    QTest::newRow("hyun ship 0") << true << hyun << 0.0 << 0 << 1 << -1.0 << "schedule" << -1.0;
    QTest::newRow("hyun status 5") << false << hyun << 5.0 << 0 << 0 << -1.0 << "panel" << 0.0;
    QTest::newRow("hyun status 1 hand-made") << false << hyun << 1.0 << 1 << 0 << -1.0 << "song3 slipboxes" << -1.0;
    // The mix picker writes nowhere; only HEAD 10 becomes 0.
    QTest::newRow("bhap ship 0") << true << bhap << 0.0 << 0 << 1 << -1.0 << "" << -1.0;
    // Neither HEAD 5 nor the hand-made flag moves this picker, and HEAD stays 5.
    QTest::newRow("bhap ship 5") << true << bhap << 5.0 << 1 << 1 << -1.0 << "" << -1.0;
    QTest::newRow("bhap ship 10") << true << bhap << 10.0 << 0 << 1 << -1.0 << "" << 0.0;
    // Material pickers: no slip edit.
    QTest::newRow("material ship 0") << true << mat << 0.0 << 0 << 1 << -1.0 << "schedule" << -1.0;
    // The correction flag is set to show that it changes nothing: the target is the same as in the
    // row above.
    QTest::newRow("material ship 0 corrected") << true << mat << 0.0 << 2 << 1 << -1.0 << "schedule" << -1.0;
    QTest::newRow("material ship 5") << true << mat << 5.0 << 0 << 1 << -1.0 << "panel" << 0.0;
    QTest::newRow("material ship 1") << true << mat << 1.0 << 0 << 1 << -1.0 << "" << -1.0;
    QTest::newRow("material status 0") << false << mat << 0.0 << 0 << 0 << -1.0 << "" << -1.0;
    QTest::newRow("material status 5 corrected") << false << mat << 5.0 << 2 << 0 << -1.0 << "panel" << 0.0;
    QTest::newRow("material status 10") << false << mat << 10.0 << 0 << 0 << -1.0 << "" << 0.0;
}

void TstHandover::plan()
{
    QFETCH(bool, shipping);
    QFETCH(int, picker);
    QFETCH(double, head);
    QFETCH(int, slip);
    QFETCH(int, plant);
    QFETCH(double, head1);
    QFETCH(QString, targets);
    QFETCH(double, headAfter);

    // HEAD and HEAD1 are assigned only for values from 0 up, so a -1 in the table leaves the
    // optional empty and tests "unset" apart from 0.
    HandOverFlags f;
    if (head >= 0)
        f.head = head;
    f.임의발행 = slip == 1 ? 1 : 0;
    f.수정발행 = slip == 2 ? 1 : 0;
    f.bp1Sele = plant == 1 ? 1 : 0;
    f.bp2Sele = plant == 2 ? 1 : 0;
    if (head1 >= 0)
        f.head1 = head1;
    const HandOverPlan p = handOverPlan(shipping, PickerKind(picker), f);
    QStringList got;
    for (PickTarget t : p.targets)
        got << targetName(t);
    // Comparing the joined text checks targets, order and count in one step. A plan without
    // targets joins to an empty string and matches "".
    QCOMPARE(got.join(QLatin1Char(' ')), targets);
    // The expected value comes from HEAD alone: whatever the station, picker or slip edit, 10 and
    // nothing else marks maintenance.
    QCOMPARE(p.maintenance, head == 10.0);
    // An empty headAfter means HEAD is left as it is, which differs from writing 0. In the other
    // branch a missing value turns into -1.0 and fails against the expected 0.0.
    if (headAfter < 0)
        QVERIFY(!p.headAfter);
    else
        QCOMPARE(p.headAfter.value_or(-1.0), headAfter);
}

// HEAD and INPUT_CHK start at 0 in both stations; HEAD1 exists only in the
// shipping station and counts as 0 while unset.
void TstHandover::flagsFromGlobals()
{
    Globals ship(StationKind::Shipping, QDate(2024, 3, 7));
    Globals stat(StationKind::Status, QDate(2024, 3, 7));
    QCOMPARE(ship.head.get(), 0.0);
    QCOMPARE(stat.head.get(), 0.0);
    QCOMPARE(ship.input_chk.get(), 0.0);
    QCOMPARE(stat.input_chk.get(), 0.0);
    const HandOverFlags a = handOverFlags(ship);
    QCOMPARE(a.head.value_or(-1), 0.0);
    // Even in the shipping station HEAD1 stays empty until something assigns it.
    QVERIFY(!a.head1);
    const HandOverFlags b = handOverFlags(stat);
    QVERIFY(!b.head1);
    QCOMPARE(b.bp1Sele, 0.0);
    // The flags are read again after these assignments, so the new values must show up in c. HEAD1
    // now arrives as a set 1, the value that drops the queue in plan_data().
    ship.head1 = 1;
    ship.bp2_sele = 1;
    ship.수정발행 = 1;
    const HandOverFlags c = handOverFlags(ship);
    QCOMPARE(c.head1.value_or(-1), 1.0);
    QCOMPARE(c.bp2Sele, 1.0);
    QCOMPARE(c.수정발행, 1.0);
}

// Runs without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class lives in this .cpp.
QTEST_GUILESS_MAIN(TstHandover)
#include "tst_handover.moc"
