/*
 * Drives the in-memory cursor through moving, ordering, seeking, filtering, deleting and
 * replacing, and checks the pointer as well as the values after each step. Most tests load the
 * same four rows with fill() and read the visible rows back through codes(), which gives their
 * CODE values in the current order. Record numbers are fixed by the order of appending, so an
 * order or filter changes what codes() lists but not what go() reaches. The hiding of deleted rows
 * is one setting shared by all cursors, which cleanup() restores after each test.
 */
#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/select_into.h"

#include <QTest>

using namespace eng;

namespace {

FieldList scheduleFields()
{
    return {{QStringLiteral("CODE"), 'N', 2, 0},
            {QStringLiteral("STA_TIME"), 'C', 1, 0},
            {QStringLiteral("HYUN"), 'C', 10, 0},
            {QStringLiteral("YE"), 'N', 7, 2}};
}

// Schedules 10, 2, 7 (7 completed) and 3: in record order.
void fill(MemCursor &c)
{
    // These become records 1 to 4. The expected lists and record numbers in the tests rest on this
    // order, and only CODE 7 has a non-blank STA_TIME.
    c.appendRow({10, QStringLiteral(""), QStringLiteral("현장가"), 100.0});
    c.appendRow({2, QStringLiteral(""), QStringLiteral("현장나"), 50.0});
    c.appendRow({7, QStringLiteral("2"), QStringLiteral("현장다"), 20.0});
    c.appendRow({3, QStringLiteral(""), QStringLiteral("똠"), 0.0});
    c.goTop();
}

// The scan starts at the first visible row wherever the pointer was, and leaves the cursor at end
// of file. Tests that need a position afterwards must move again.
QList<int> codes(Cursor &c)
{
    QList<int> out;
    c.scan([&](Cursor &cur) { out << int(cur.value(u"CODE").toNumber()); });
    return out;
}

// STR() pads the number with blanks on the left, so the joined text sorts by value: 2 comes before
// 10. The blank STA_TIME of open rows sorts before "2".
Cursor::KeyFn staTimeThenCode()
{
    return [](const Record &r) { return Value(r.value(u"STA_TIME").toText() + STR(r.value(u"CODE").toNumber())); };
}

// A cursor whose storage refuses every change, as a full disk would.
class RefusingCursor : public MemCursor {
public:
    using MemCursor::MemCursor;
    // Off at first so that fill() can store its rows; a test turns it on afterwards.
    bool refuse = false;
protected:
    // Throws before the base class stores anything, so the cursor has to take back whatever it had
    // already changed for this replace.
    void storeValue(int row, int field, const Value &v) override
    {
        if (refuse)
            throw EngineError(ErrFileAccess, QStringLiteral("disk full"));
        MemCursor::storeValue(row, field, v);
    }
};

} // namespace

class TstCursor : public QObject {
    Q_OBJECT
private slots:
    // The setting is static. Qt Test runs this after a failed test too, so a test that stops
    // halfway does not pass its setting on.
    void cleanup() { Cursor::setDeletedHidden(true); }
    void emptySet();
    void navigation();
    void orderAndSeek();
    void filterStaysThroughRequery();
    void locateContinue();
    void deletedRows();
    void replaceCoerces();
    void refusedStoreIsUndone();
    void packAndZap();
};

void TstCursor::emptySet()
{
    MemCursor c(QStringLiteral("empty"), scheduleFields());
    c.goTop();
    // End of file stands at the record count plus one, which is 1 for an empty set. Beginning and
    // end of file are then both true.
    QCOMPARE(c.recno(), 1);
    QVERIFY(c.eof());
    QVERIFY(c.bof());
    QCOMPARE(c.count(), 0);
    // Reading without a row gives a blank of the field's full width, not an error; writing and
    // go() are refused below.
    QCOMPARE(c.value(u"HYUN").toText(), QString(10, QLatin1Char(' ')));
    QCOMPARE(c.value(u"CODE").toNumber(), 0.0);
    QVERIFY_THROWS_EXCEPTION(EngineError, c.replace(u"CODE", 1));
    QVERIFY_THROWS_EXCEPTION(EngineError, c.go(1));
}

void TstCursor::navigation()
{
    MemCursor c(QStringLiteral("yejung"), scheduleFields());
    fill(c);
    QCOMPARE(c.recno(), 1);
    c.skip(2);
    QCOMPARE(c.recno(), 3);
    c.skip(5);
    QVERIFY(c.eof());
    // Skipping past the end stops one behind the last record, 4 + 1 = 5, however far the skip
    // would go. One step back is then record 4 again.
    QCOMPARE(c.recno(), 5);
    QCOMPARE(c.value(u"YE").toNumber(), 0.0);
    c.skip(-1);
    QCOMPARE(c.recno(), 4);
    c.skip(-10);
    QVERIFY(c.bof());
    QCOMPARE(c.recno(), 1);
    c.goBottom();
    QCOMPARE(c.recno(), 4);
    c.go(2);
    QCOMPARE(c.value(u"CODE").toNumber(), 2.0);
    QCOMPARE(codes(c), (QList<int>{10, 2, 7, 3}));
    QVERIFY(c.eof());
}

void TstCursor::orderAndSeek()
{
    MemCursor c(QStringLiteral("yejung"), scheduleFields());
    fill(c);
    c.go(2);
    c.setOrder(staTimeThenCode(), QStringLiteral("STA_TIME + STR(CODE)"));
    QCOMPARE(c.recno(), 2); // the pointer stays on its row
    // Open schedules first, 2 before 10; the completed one last.
    QCOMPARE(codes(c), (QList<int>{2, 3, 10, 7}));
    // The key needs the leading blank because an empty STA_TIME is stored as one blank in its
    // one-character field.
    QVERIFY(c.seek(Value(QStringLiteral(" ") + STR(3))));
    QCOMPARE(c.recno(), 4);
    QVERIFY(c.seek(Value(QStringLiteral("2")))); // text keys match by prefix
    QCOMPARE(c.value(u"CODE").toNumber(), 7.0);
    QVERIFY(!c.seek(Value(QStringLiteral("9"))));
    QVERIFY(c.eof());
    // A change of the key moves the row within the order.
    c.go(1);
    // Record 1 holds CODE 10. Its key changes from a blank and 10 to "2" and 10, which puts it
    // behind CODE 7.
    c.replace(u"STA_TIME", QStringLiteral("2"));
    QCOMPARE(codes(c), (QList<int>{2, 3, 7, 10}));
    c.appendRow({1, QStringLiteral(""), QStringLiteral("new"), 1.0});
    QCOMPARE(codes(c), (QList<int>{1, 2, 3, 7, 10}));
    // Names sort in CP949 byte order.
    c.setOrder([](const Record &r) { return r.value(u"HYUN"); });
    QCOMPARE(codes(c).first(), 1); // "new" (ASCII) first
    c.goTop();
    c.skip(1);
    QCOMPARE(c.value(u"CODE").toNumber(), 3.0); // "똠" before "현장가"
    c.clearOrder();
    QCOMPARE(codes(c), (QList<int>{10, 2, 7, 3, 1}));
    // Seeking needs an order; without one it is an error, not a plain "not found".
    QVERIFY_THROWS_EXCEPTION(EngineError, c.seek(Value(1)));
}

void TstCursor::filterStaysThroughRequery()
{
    MemCursor c(QStringLiteral("yejung"), scheduleFields());
    fill(c);
    c.setFilter([](const Record &r) { return r.value(u"YE").toNumber() >= 20; }, QStringLiteral("YE >= 20"));
    c.requery();
    // YE is 100, 50, 20 and 0, so three rows pass, 20 being just on the limit. recordCount() below
    // ignores the filter.
    QCOMPARE(c.count(), 3);
    QCOMPARE(codes(c), (QList<int>{10, 2, 7}));
    c.goTop();
    QCOMPARE(c.recno(), 1);
    QCOMPARE(c.filterText(), QStringLiteral("YE >= 20"));
    QCOMPARE(c.recordCount(), 4);
    c.clearFilter();
    QCOMPARE(c.count(), 4);
}

void TstCursor::locateContinue()
{
    MemCursor c(QStringLiteral("yejung"), scheduleFields());
    fill(c);
    QVERIFY(c.locate([](const Record &r) { return r.value(u"STA_TIME").toText().trimmed().isEmpty(); }));
    QCOMPARE(c.recno(), 1);
    // Goes on behind the current match with the same condition. Record 3 has STA_TIME "2", so the
    // matches are 1, 2 and 4.
    QVERIFY(c.continueLocate());
    QCOMPARE(c.recno(), 2);
    QVERIFY(c.continueLocate());
    QCOMPARE(c.recno(), 4);
    QVERIFY(!c.continueLocate());
    QVERIFY(c.eof());
    QVERIFY(!c.locate([](const Record &) { return false; }));
    QVERIFY(c.eof());
}

void TstCursor::deletedRows()
{
    MemCursor c(QStringLiteral("yejung"), scheduleFields());
    fill(c);
    c.go(2);
    c.deleteRecord();
    QVERIFY(c.isDeleted());
    QCOMPARE(c.recno(), 2); // the pointer stays until it moves
    QCOMPARE(c.count(), 3);
    QCOMPARE(c.recordCount(), 4);
    QCOMPARE(codes(c), (QList<int>{10, 7, 3}));
    Cursor::setDeletedHidden(false);
    QCOMPARE(c.count(), 4);
    QCOMPARE(codes(c), (QList<int>{10, 2, 7, 3}));
    c.go(2);
    c.recall();
    Cursor::setDeletedHidden(true);
    QCOMPARE(c.count(), 4);

    // One cursor's own switch shows its deleted rows; every other cursor,
    // and the station's setting, still hide theirs.
    MemCursor other(QStringLiteral("ch_ip1"), scheduleFields());
    fill(other);
    other.go(1);
    other.deleteRecord();
    c.go(3);
    c.deleteRecord();
    c.setShowsDeleted(true);
    QVERIFY(Cursor::deletedHidden());
    QVERIFY(!c.hidesDeleted());
    QCOMPARE(c.count(), 4);
    QCOMPARE(codes(c), (QList<int>{10, 2, 7, 3}));
    QCOMPARE(other.count(), 3);
    // The copy follows the source's own switch: all four rows of c go in, while the deleted row of
    // the other cursor stays out.
    QCOMPARE(eng::selectInto(QStringLiteral("a"), c, QStringList{})->recordCount(), 4);
    QCOMPARE(eng::selectInto(QStringLiteral("b"), other, QStringList{})->recordCount(), 3);
    c.setShowsDeleted(false);
    QCOMPARE(c.count(), 3);
    QCOMPARE(eng::selectInto(QStringLiteral("a"), c, QStringList{})->recordCount(), 3);
}

void TstCursor::replaceCoerces()
{
    MemCursor c(QStringLiteral("yejung"), scheduleFields());
    fill(c);
    c.replace(u"YE", 2.345);
    QCOMPARE(c.value(u"YE").toNumber(), 2.35);
    c.replace(u"HYUN", QStringLiteral("가나다라마바")); // 12 bytes into 10
    QCOMPARE(c.value(u"HYUN").toText(), QStringLiteral("가나다라마"));
    c.replace(u"HYUN", QStringLiteral("A가나다라마")); // 11 bytes: the last character goes whole
    QCOMPARE(c.value(u"HYUN").toText(), QStringLiteral("A가나다라 "));
    c.replace(u"HYUN", QStringLiteral("ab"));
    QCOMPARE(c.value(u"HYUN").toText(), QStringLiteral("ab        "));
    QVERIFY_THROWS_EXCEPTION(EngineError, c.replace(u"CODE", 100)); // two digits
    // The refused value left the old one in place.
    QCOMPARE(c.value(u"CODE").toNumber(), 10.0);
    // Text is not converted to a number, even when it holds only digits.
    QVERIFY_THROWS_EXCEPTION(EngineError, c.replace(u"CODE", QStringLiteral("7")));
    QVERIFY_THROWS_EXCEPTION(EngineError, c.replace(u"NOPE", 1));
}

void TstCursor::refusedStoreIsUndone()
{
    RefusingCursor c(QStringLiteral("queue"), scheduleFields());
    fill(c);
    c.setOrder(staTimeThenCode());
    c.go(1);
    c.refuse = true;
    QVERIFY_THROWS_EXCEPTION(EngineError, c.replace(u"STA_TIME", QStringLiteral("2")));
    QCOMPARE(c.value(u"STA_TIME").toText(), QStringLiteral(" "));
    // CODE 10 is still ahead of 7, so the order was put back along with the value.
    QCOMPARE(codes(c), (QList<int>{2, 3, 10, 7}));
}

void TstCursor::packAndZap()
{
    MemCursor c(QStringLiteral("yejung"), scheduleFields());
    fill(c);
    c.go(1);
    c.deleteRecord();
    // Deleting only marks a row, so record 3 is still CODE 7 here. The numbers close up at pack().
    c.go(3);
    c.deleteRecord();
    c.pack();
    QCOMPARE(c.recordCount(), 2);
    QCOMPARE(codes(c), (QList<int>{2, 3}));
    c.zap();
    QCOMPARE(c.recordCount(), 0);
    QVERIFY(c.eof());
}

QTEST_APPLESS_MAIN(TstCursor)
#include "tst_cursor.moc"
