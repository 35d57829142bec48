// up_data / up2_data: the removal acting on the station's work areas and
// globals (the shift itself is tested in tst_production_queue).
#include "console/production_queue.h"
#include "console/queue_actions.h"
#include "data/globals.h"
#include "engine/cursor.h"
#include "engine/work_areas.h"

#include <QTest>

using namespace st;
using eng::Value;

namespace {

// Plant n's queue in work area n: rows 1..3 hold schedules n*10+1.., row 2 issued.
eng::Cursor &addQueue(eng::WorkAreas &areas, int plant, Arr &flags)
{
    auto q = std::make_unique<eng::MemCursor>(QStringLiteral("ch_ip%1").arg(plant), queueFields());
    for (int r = 1; r <= kQueueRows; ++r)
        q->appendBlank();
    for (int r = 1; r <= 3; ++r) {
        q->go(r);
        q->replace(u"code", plant * 10 + r);
    }
    q->go(2);
    q->replace(u"s_prt", 1);
    eng::Cursor &ref = *q;
    areas.open(plant, std::move(q), QStringLiteral("ch_ip%1").arg(plant));
    loadPrintedFlags(ref, flags);
    return ref;
}

QList<int> codes(eng::Cursor &q)
{
    QList<int> out;
    for (int r = 1; r <= 4; ++r) {
        q.go(r);
        out << int(q.value(u"code").toNumber());
    }
    return out;
}

} // namespace

class TstQueueActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plantOneRemovesIpPosAndRefreshes()
    {
        Globals g(StationKind::Shipping, QDate(2024, 5, 20));
        eng::WorkAreas areas;
        eng::Cursor &q1 = addQueue(areas, 1, g.sj1_prt.ref());
        eng::Cursor &q2 = addQueue(areas, 2, g.sj2_prt.ref());
        areas.select(10);
        int refreshed = 0;

        // ip_pos unset or 0: nothing at all, not even a selection.
        up_data(g, areas, [&] { ++refreshed; });
        g.ip_pos = 0;
        up_data(g, areas, [&] { ++refreshed; });
        QCOMPARE(areas.selected(), 10);
        QCOMPARE(refreshed, 0);
        QCOMPARE(codes(q1), (QList<int>{11, 12, 13, 0}));

        g.ip_pos = 1;
        q1.go(3);
        up_data(g, areas, [&] {
            ++refreshed;
            QCOMPARE(areas.selected(), 1); // the form redisplays the queue it left selected
        });
        QCOMPARE(refreshed, 1);
        QCOMPARE(areas.selected(), 1);
        QCOMPARE(q1.recno(), 1);
        QCOMPARE(codes(q1), (QList<int>{12, 13, 0, 0}));
        // The issued row moved up with its flag.
        QCOMPARE(g.sj1_prt()[0].toBool(), true);
        QCOMPARE(g.sj1_prt()[1].toBool(), false);
        // Plant 2 untouched.
        QCOMPARE(codes(q2), (QList<int>{21, 22, 23, 0}));
        QCOMPARE(g.sj2_prt()[1].toBool(), true);
    }

    void plantTwoUsesItsOwnPointerAreaAndFlags()
    {
        Globals g(StationKind::Shipping, QDate(2024, 5, 20));
        eng::WorkAreas areas;
        eng::Cursor &q1 = addQueue(areas, 1, g.sj1_prt.ref());
        eng::Cursor &q2 = addQueue(areas, 2, g.sj2_prt.ref());
        g.ip_pos = 1;
        g.ip_pos2 = 2;
        up2_data(g, areas);
        QCOMPARE(areas.selected(), 2);
        QCOMPARE(q2.recno(), 2);
        QCOMPARE(codes(q2), (QList<int>{21, 23, 0, 0}));
        QCOMPARE(g.sj2_prt()[1].toBool(), false); // the issued row 2 was the one removed
        QCOMPARE(codes(q1), (QList<int>{11, 12, 13, 0}));
        QCOMPARE(g.sj1_prt()[1].toBool(), true);

        // Row 12: nothing moves, the row is written blank.
        g.ip_pos2 = 12;
        up2_data(g, areas);
        QCOMPARE(q2.recno(), 12);
        QCOMPARE(codes(q2), (QList<int>{21, 23, 0, 0}));
    }
};

QTEST_GUILESS_MAIN(TstQueueActions)
#include "tst_queue_actions.moc"
