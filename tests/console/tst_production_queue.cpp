/*
 * Checks how a row is taken out of a twelve-row production queue held in a memory cursor, together
 * with the separate array of printed flags. The Queue fixture fills the rows and flags, a test
 * removes rows, and the helpers read back schedule numbers and flags. After a removal the later
 * rows must have moved up with their flags, and a freed row must be entirely blank. Fixed cases
 * cover the edges, and seeded random removals look for combinations the fixed cases leave out. The
 * helpers move the cursor, so its position has to be checked before they run.
 */
#include "console/production_queue.h"
#include "engine/cursor.h"

#include <QRandomGenerator>
#include <QTest>

using namespace st;
using eng::Value;

namespace {

// A queue of twelve blank rows with rows 1..occupied registered as schedules
// 11, 12, ...; rows listed in issued carry s_prt 1 and their flag.
struct Queue {
    eng::MemCursor q{QStringLiteral("ch_ip1"), queueFields()};
    // Zero-based: flags[r - 1] belongs to row r. Entry 13 has no row behind it.
    Arr flags = Arr(13, Value(false));

    explicit Queue(int occupied, QList<int> issued = {})
    {
        for (int r = 1; r <= kQueueRows; ++r)
            q.appendBlank();
        for (int r = 1; r <= occupied; ++r) {
            q.go(r);
            q.replace(u"code", 10 + r);
            q.replace(u"cno", QStringLiteral("%1").arg(1000 + r));
            q.replace(u"hyun", QStringLiteral("현장%1").arg(r));
            q.replace(u"lube", 20.0);
        }
        // An issued row must lie within 1..occupied. Marking a free row would leave code 0 with
        // other fields filled, which checkInvariant() rejects.
        for (int r : issued) {
            q.go(r);
            q.replace(u"s_prt", 1);
            q.replace(u"cono", 100 + r);
            flags[r - 1] = Value(true);
        }
    }
    // Schedule numbers of rows 1..12 (0 = free).
    QList<int> codes()
    {
        QList<int> out;
        // Walking the rows leaves the cursor on row 12.
        for (int r = 1; r <= kQueueRows; ++r) {
            q.go(r);
            out << int(q.value(u"code").toNumber());
        }
        return out;
    }
    QList<int> issuedRows() const
    {
        QList<int> out;
        for (int i = 0; i < kQueueRows; ++i)
            if (flags[i].toBool())
                out << i + 1;
        return out;
    }
    // Free rows equal the blank row, flags equal s_prt.
    void checkInvariant()
    {
        for (int r = 1; r <= kQueueRows; ++r) {
            q.go(r);
            QCOMPARE(flags[r - 1].toBool(), q.value(u"s_prt").toNumber() == 1);
            // Compares every field with its blank value, so a truck number or site name left
            // behind by the shift is found even when the code is already 0.
            if (q.value(u"code").toNumber() == 0)
                for (int f = 0; f < q.fieldCount(); ++f)
                    QVERIFY2(q.value(f).sameAs(q.fields()[f].blank()), qPrintable(q.fields()[f].name));
        }
    }
};

} // namespace

class TstProductionQueue : public QObject {
    Q_OBJECT
private slots:
    void removal_data();
    void removal();
    void freeRowAfterFullQueue();
    void printedFlagsFromTable();
    void randomRemovalsKeepInvariant();
    void shortTableRefused();
};

void TstProductionQueue::removal_data()
{
    QTest::addColumn<int>("occupied");
    QTest::addColumn<QList<int>>("issued");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QList<int>>("issuedAfter");
    // Schedules 11, 12, 13 lose 11, so 12 and 13 move to rows 1 and 2. The issued mark of 12 goes
    // from row 2 to row 1.
    QTest::newRow("remove 1 of 3") << 3 << QList<int>{2} << 1 << (QList<int>{12, 13} + QList<int>(10, 0)) << QList<int>{1};
    QTest::newRow("remove 10 of 10") << 10 << QList<int>{} << 10
                                     << QList<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0} << QList<int>{};
    // Row 11 is already blank and nothing below it holds a schedule, so the codes and the flag of
    // row 10 stay.
    QTest::newRow("remove 11") << 10 << QList<int>{10} << 11
                               << QList<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0, 0} << QList<int>{10};
    QTest::newRow("remove 12") << 10 << QList<int>{} << 12
                               << QList<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0, 0} << QList<int>{};
    QTest::newRow("row 0 does nothing") << 2 << QList<int>{1} << 0 << (QList<int>{11, 12} + QList<int>(10, 0)) << QList<int>{1};
    QTest::newRow("issued row moves with its flag") << 4 << QList<int>{3, 4} << 2
                                                    << (QList<int>{11, 13, 14} + QList<int>(9, 0)) << QList<int>{2, 3};
}

void TstProductionQueue::removal()
{
    QFETCH(int, occupied);
    QFETCH(QList<int>, issued);
    QFETCH(int, pos);
    Queue t(occupied, issued);
    removeQueueRow(t.q, t.flags, pos);
    // Read before codes() moves the cursor. Position 0 is left out because it removes nothing and
    // so promises no cursor position.
    if (pos)
        QCOMPARE(t.q.recno(), pos);
    QTEST(t.codes(), "codes");
    QTEST(t.issuedRows(), "issuedAfter");
    t.checkInvariant();
}

void TstProductionQueue::freeRowAfterFullQueue()
{
    Queue t(10);
    QCOMPARE(firstFreeRow(t.q), 11); // beyond the ten slots: registration refuses
    // Nine schedules remain and close up into rows 1..9, which makes row 10 free.
    removeQueueRow(t.q, t.flags, 4);
    QCOMPARE(firstFreeRow(t.q), 10);
    // A row registered with schedule number 0 still counts as free.
    Queue e(0);
    QCOMPARE(firstFreeRow(e.q), 1);
}

void TstProductionQueue::printedFlagsFromTable()
{
    Queue t(5, {2, 5});
    Arr flags(13, Value(false));
    // Starts from flags that are all false, so the marks for rows 2 and 5 can only come from s_prt
    // in the table.
    loadPrintedFlags(t.q, flags);
    QCOMPARE(flags, t.flags);
}

void TstProductionQueue::randomRemovalsKeepInvariant()
{
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    QRandomGenerator rng(20240307);
    for (int round = 0; round < 50; ++round) {
        Queue t(int(rng.bounded(11)), {});
        for (int r = 1; r <= 10; ++r)
            if (rng.bounded(3) == 0) {
                t.q.go(r);
                // Free rows are skipped because an issued mark on one would break the invariant
                // before any removal.
                if (t.q.value(u"code").toNumber() != 0) {
                    t.q.replace(u"s_prt", 1);
                    t.flags[r - 1] = Value(true);
                }
            }
        for (int step = 0; step < 8; ++step) {
            // Draws 0..12, which includes the position that does nothing and rows beyond the
            // occupied ones.
            removeQueueRow(t.q, t.flags, int(rng.bounded(13)));
            t.checkInvariant();
        }
    }
}

void TstProductionQueue::shortTableRefused()
{
    eng::MemCursor q(QStringLiteral("ch_ip1"), queueFields());
    // Only five rows instead of kQueueRows: the removal must throw rather than shift an incomplete
    // table.
    for (int r = 1; r <= 5; ++r)
        q.appendBlank();
    Arr flags(13, Value(false));
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, removeQueueRow(q, flags, 1));
}

QTEST_APPLESS_MAIN(TstProductionQueue)
#include "tst_production_queue.moc"
