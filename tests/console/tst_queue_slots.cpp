// The queue-slot actions over both production queues: moves within and
// between the queues with their printed flags, the full-queue refusal, and
// the remove and edit questions.
#include "console/production_queue.h"
#include "console/queue_slots.h"
#include "data/globals.h"
#include "engine/cursor.h"
#include "engine/work_areas.h"
#include "ui/messagebox.h"

#include <QTest>

using namespace st;

namespace {

// Plant n's queue in work area n: rows 1..count hold schedules 11.. (plant
// 1) or 31.. (plant 2); row 2 is issued (s_prt 1 and flag).
eng::Cursor &addQueue(eng::WorkAreas &areas, int plant, Arr &flags, int count)
{
    auto q = std::make_unique<eng::MemCursor>(QStringLiteral("ch_ip%1").arg(plant), queueFields());
    for (int r = 1; r <= kQueueRows; ++r)
        q->appendBlank();
    for (int r = 1; r <= count; ++r) {
        q->go(r);
        // Plant 1 counts from 11 and plant 2 from 31. Ten rows reach 20 and 40, so the numbers
        // never overlap and show which queue a moved row came from.
        q->replace(u"code", plant * 20 - 10 + r);
        q->replace(u"s_prt", r == 2 ? 1 : 0);
    }
    // Taken before the move: ownership passes to the work area, but the cursor object stays where
    // it is. The reference is good while that area holds the cursor.
    eng::Cursor &ref = *q;
    areas.open(plant, std::move(q), QStringLiteral("ch_ip%1").arg(plant));
    // Derives the flags from s_prt, so row 2 starts with both marks in agreement.
    loadPrintedFlags(ref, flags);
    return ref;
}

// Rows 1..11 as schedule numbers; checks each flag still belongs to its row.
QList<int> rows(eng::Cursor &q, const Arr &flags)
{
    QList<int> out;
    // Goes one row past the ten slots, so a schedule pushed out of the last slot would show.
    for (int r = 1; r <= 11; ++r) {
        q.go(r);
        out << int(q.value(u"code").toNumber());
        // A mismatch in row 3, say, returns {-3}. No expected list looks like that, so the
        // comparison fails and names the row.
        if (flags[r - 1].toBool() != (q.value(u"s_prt").toNumber() == 1))
            return {-r}; // the flag left its row
    }
    return out;
}

using Codes = QList<int>;

} // namespace

class TstQueueSlots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void slotNumbers()
    {
        QCOMPARE(popupSlot(1).plant, 1);
        QCOMPARE(popupSlot(10).row, 10);
        // Slots 11-20 are rows 1-10 of plant 2. Both ends of each range are tested, and 0 and 21
        // must give no slot.
        QCOMPARE(popupSlot(11).plant, 2);
        QCOMPARE(popupSlot(11).row, 1);
        QCOMPARE(popupSlot(20).row, 10);
        QVERIFY(!popupSlot(0));
        QVERIFY(!popupSlot(21));
        QCOMPARE(slotQuestion(2, 3, QStringLiteral(" 번 생산 자료를 삭제합니까?")),
                 QStringLiteral("2호기 3 번 생산 자료를 삭제합니까?"));
        // The row number takes two places: row 3 above has a blank before it, row 10 has none.
        QCOMPARE(slotQuestion(1, 10, QStringLiteral(" 번")), QStringLiteral("1호기10 번"));
    }

    void move_data()
    {
        QTest::addColumn<int>("count1");
        QTest::addColumn<int>("count2");
        // Chosen and target are popup slot numbers, not rows; the plant columns list the schedule
        // numbers of rows 1-11 after the move.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("target");
        QTest::addColumn<Codes>("plant1");
        QTest::addColumn<Codes>("plant2");
        QTest::addColumn<QString>("refusal");
        const Codes two{31, 32, 33, 0, 0, 0, 0, 0, 0, 0, 0};
        // Schedule 11 takes row 3, and 12 and 13 move up. The issued schedule 12 must bring its
        // flag to row 1, which rows() checks.
        QTest::newRow("within, down") << 4 << 3 << 1 << 3 << Codes{12, 13, 11, 14, 0, 0, 0, 0, 0, 0, 0} << two
                                      << QString();
        // The opposite direction: 14 takes row 2, and 12 and 13 move down one row.
        QTest::newRow("within, up") << 4 << 3 << 4 << 2 << Codes{11, 14, 12, 13, 0, 0, 0, 0, 0, 0, 0} << two
                                    << QString();
        QTest::newRow("within, onto itself") << 4 << 3 << 2 << 2 << Codes{11, 12, 13, 14, 0, 0, 0, 0, 0, 0, 0}
                                             << two << QString();
        QTest::newRow("within plant 2") << 4 << 3 << 13 << 11 << Codes{11, 12, 13, 14, 0, 0, 0, 0, 0, 0, 0}
                                        << Codes{33, 31, 32, 0, 0, 0, 0, 0, 0, 0, 0} << QString();
        // Slot 12 is row 2 of plant 2. The issued schedule 12 goes in before 32, the rows from
        // there move down, and plant 1 closes the gap.
        QTest::newRow("1 to 2, between rows") << 4 << 3 << 2 << 12 << Codes{11, 13, 14, 0, 0, 0, 0, 0, 0, 0, 0}
                                              << Codes{31, 12, 32, 33, 0, 0, 0, 0, 0, 0, 0} << QString();
        // Slot 19 is row 9 of plant 2. The schedule lands exactly there, and rows 4-8 stay blank
        // instead of being closed up.
        QTest::newRow("1 to 2, below the rows") << 4 << 3 << 1 << 19 << Codes{12, 13, 14, 0, 0, 0, 0, 0, 0, 0, 0}
                                                << Codes{31, 32, 33, 0, 0, 0, 0, 0, 11, 0, 0} << QString();
        QTest::newRow("2 to 1, row 10 of a nine-row queue")
            << 9 << 3 << 12 << 10 << Codes{11, 12, 13, 14, 15, 16, 17, 18, 19, 32, 0}
            << Codes{31, 33, 0, 0, 0, 0, 0, 0, 0, 0, 0} << QString();
        // Inserting at the top pushes nine schedules down to rows 2-10. This just fits, and row 11
        // must stay free.
        QTest::newRow("2 to 1, row 1 of a nine-row queue")
            << 9 << 3 << 11 << 1 << Codes{31, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0}
            << Codes{32, 33, 0, 0, 0, 0, 0, 0, 0, 0, 0} << QString();
        // A refused move must leave both queues as they were: 31 is not taken out of plant 2
        // before the room in plant 1 is known.
        QTest::newRow("into a full queue: refused")
            << 10 << 3 << 11 << 4 << Codes{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0}
            << Codes{31, 32, 33, 0, 0, 0, 0, 0, 0, 0, 0} << QStringLiteral("1호기 생산 대기열에 빈 자리가 없습니다. 이동하지 않았습니다.");
        // A move inside one queue needs no free row, so a full queue doesn't refuse it.
        QTest::newRow("within a full queue") << 10 << 3 << 10 << 1
                                             << Codes{20, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0} << two
                                             << QString();
        // A number that is no slot is ignored without a message, hence the empty refusal.
        QTest::newRow("no slot 21") << 4 << 3 << 21 << 1 << Codes{11, 12, 13, 14, 0, 0, 0, 0, 0, 0, 0} << two
                                    << QString();
        // The popup's texts can give any number: only slots 1-20 that differ
        // and a chosen row with an order move anything.
        QTest::newRow("from slot 0") << 4 << 3 << 0 << 2 << Codes{11, 12, 13, 14, 0, 0, 0, 0, 0, 0, 0} << two << QString();
        QTest::newRow("to slot 0") << 4 << 3 << 2 << 0 << Codes{11, 12, 13, 14, 0, 0, 0, 0, 0, 0, 0} << two << QString();
        QTest::newRow("to slot 99") << 4 << 3 << 2 << 99 << Codes{11, 12, 13, 14, 0, 0, 0, 0, 0, 0, 0} << two << QString();
        QTest::newRow("an empty row within") << 4 << 3 << 6 << 1 << Codes{11, 12, 13, 14, 0, 0, 0, 0, 0, 0, 0} << two
                                             << QString();
        // Slot 15 is row 5 of plant 2, which has only three schedules, so there is nothing to
        // move.
        QTest::newRow("an empty row across") << 4 << 3 << 15 << 1 << Codes{11, 12, 13, 14, 0, 0, 0, 0, 0, 0, 0} << two
                                             << QString();
    }

    // What the console reads of the popup's two boxes.
    void popupTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::newRow("start") << QStringLiteral("0번을") << 0 << 0;
        // The digits at the front count and the Korean ending is ignored.
        QTest::newRow("12") << QStringLiteral("12번을") << 12 << 12;
        QTest::newRow(" 5") << QStringLiteral(" 5") << 5 << 5;
        QTest::newRow("00") << QStringLiteral("00") << 0 << 0;
        QTest::newRow("21") << QStringLiteral("21") << 21 << 21;
        QTest::newRow("99") << QStringLiteral("99") << 99 << 99;
        QTest::newRow("blank") << QString() << 0 << 0;
        QTest::newRow("two blanks") << QStringLiteral("  ") << 0 << 0;
        // The two boxes are read differently: the source takes the whole number 123, the target
        // only its first two characters, 12.
        QTest::newRow("three digits") << QStringLiteral("123") << 123 << 12;
        QTest::newRow("letters") << QStringLiteral("ab") << 0 << 0;
        // A digit outside ASCII must read as 0, which is no slot.
        QTest::newRow("Arabic-Indic digit") << QStringLiteral("٣") << 0 << 0;
    }

    void popupTexts()
    {
        QFETCH(QString, text);
        QTEST(popupSourceSlot(text), "source");
        QTEST(popupTargetSlot(text), "target");
    }

    void move()
    {
        QFETCH(int, count1);
        QFETCH(int, count2);
        QFETCH(int, chosen);
        QFETCH(int, target);
        Globals g(StationKind::Shipping, QDate(2024, 5, 20));
        eng::WorkAreas areas;
        eng::Cursor &q1 = addQueue(areas, 1, g.sj1_prt.ref(), count1);
        eng::Cursor &q2 = addQueue(areas, 2, g.sj2_prt.ref(), count2);
        // The move comes first because the next two lines read the queues it changed; rows() also
        // compares each flag with its row.
        QTEST(moveSlot(g, areas, chosen, target), "refusal");
        QTEST(rows(q1, g.sj1_prt()), "plant1");
        QTEST(rows(q2, g.sj2_prt()), "plant2");
    }

    void removeAndEditAsk()
    {
        Globals g(StationKind::Shipping, QDate(2024, 5, 20));
        eng::WorkAreas areas;
        eng::Cursor &q1 = addQueue(areas, 1, g.sj1_prt.ref(), 3);
        eng::Cursor &q2 = addQueue(areas, 2, g.sj2_prt.ref(), 3);
        QStringList asked;
        // The hook captures this by reference, so assigning to it later changes the reply to the
        // next question.
        int answer = ui::ID::No;
        // Stands in for the message box, so no window opens. Each question is recorded as
        // title|text, and the previous hook is kept to be put back at the end.
        const ui::MessageBoxHook before = ui::setMessageBoxHook([&](const QString &text, int, const QString &title) {
            asked << title + QLatin1Char('|') + text;
            return answer;
        });
        // No slot, or a row without an order: nothing to ask.
        QVERIFY(!removeSlot(g, areas, 0));
        QVERIFY(!removeSlot(g, areas, 21));
        // Slot 15 is plant 2's empty row 5. Like the two invalid slots, it must return false
        // without a question.
        QVERIFY(!removeSlot(g, areas, 15));
        QVERIFY(asked.isEmpty());
        // Asked and answered No: the result is false and the queue keeps all three schedules.
        QVERIFY(!removeSlot(g, areas, 12));
        QCOMPARE(rows(q2, g.sj2_prt()), (Codes{31, 32, 33, 0, 0, 0, 0, 0, 0, 0, 0}));
        answer = ui::ID::Yes;
        QVERIFY(removeSlot(g, areas, 12));
        // Row 2 was the issued one. Its flag must go with it, or rows() would return a negative
        // row number instead of this list.
        QCOMPARE(rows(q2, g.sj2_prt()), (Codes{31, 33, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(rows(q1, g.sj1_prt()), (Codes{11, 12, 13, 0, 0, 0, 0, 0, 0, 0, 0}));

        // A known value, to show that editing a slot of plant 2 leaves plant 1's pointer alone.
        g.ip_pos = 1;
        const auto edit = editSlot(g, areas, 13);
        QVERIFY(edit);
        QCOMPARE(edit->title, QStringLiteral("2호기 수정지시"));
        // The result carries the popup's slot number 13, while ip_pos2 receives the row within the
        // plant, 3.
        QCOMPARE(edit->slot, 13);
        QCOMPARE(g.ip_pos2(), 3.0);
        QCOMPARE(g.ip_pos(), 1.0);
        // A confirmed edit also selects the plant's work area and puts its cursor on the chosen
        // row.
        QCOMPARE(areas.selected(), 2);
        QCOMPARE(q2.recno(), 3);
        const auto edit1 = editSlot(g, areas, 2);
        QCOMPARE(edit1->title, QStringLiteral("1호기 수정지시"));
        QCOMPARE(edit1->slot, 2);
        QCOMPARE(g.ip_pos(), 2.0);
        answer = ui::ID::No;
        // Answering No must not move the pointer: it stays at 2 from the edit before.
        QVERIFY(!editSlot(g, areas, 5));
        QCOMPARE(g.ip_pos(), 2.0);
        ui::setMessageBoxHook(before);
        // Five questions in the order asked. The first two are equal because slot 12 was asked
        // about twice, first answered No and then Yes; the three silent calls add nothing.
        QCOMPARE(asked, (QStringList{QStringLiteral("생산입력 자료 삭제|2호기 2 번 생산 자료를 삭제합니까?"),
                                     QStringLiteral("생산입력 자료 삭제|2호기 2 번 생산 자료를 삭제합니까?"),
                                     QStringLiteral("생산입력 자료 수정|2호기 3 번 생산 자료를 수정합니까?"),
                                     QStringLiteral("생산입력 자료 수정|1호기 2 번 생산 자료를 수정합니까?"),
                                     QStringLiteral("생산입력 자료 수정|1호기 5 번 생산 자료를 수정합니까?")}));
    }
};

QTEST_GUILESS_MAIN(TstQueueSlots)
#include "tst_queue_slots.moc"
