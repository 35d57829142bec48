// groupInto, orderRows and appendByName: the grouped temporary results of
// the reports, checked on small tables of rows.
#include "engine/group_by.h"

#include "engine/error.h"

#include <QtTest>

using namespace eng;

namespace {

FieldList slipFields()
{
    return {{QStringLiteral("saho"), 'C', 10, 0}, {QStringLiteral("code"), 'N', 2, 0}, {QStringLiteral("lube"), 'N', 5, 2},
            {QStringLiteral("time"), 'C', 4, 0}};
}

// Six rows with three distinct keys: 나라 twice, once typed with trailing blanks, 가나 three times and
// ABC once. The code column numbers the rows loosely, with 2 before 1, so an expected list of
// codes shows which source row ended up where.
std::unique_ptr<MemCursor> slips()
{
    auto c = std::make_unique<MemCursor>(QStringLiteral("slips"), slipFields());
    c->appendRow({QStringLiteral("나라"), 2, 12.0, QStringLiteral("0730")});
    c->appendRow({QStringLiteral("가나"), 1, 8.5, QStringLiteral("0815")});
    c->appendRow({QStringLiteral("나라  "), 3, 10.25, QStringLiteral("2510")});
    c->appendRow({QStringLiteral("ABC"), 4, 1.0, QString()});
    c->appendRow({QStringLiteral("가나"), 5, 0.1, QStringLiteral("0700")});
    c->appendRow({QStringLiteral("가나"), 6, 0.2, QStringLiteral("0705")});
    return c;
}

// Reads a field from each record by number, without moving the cursor and without regard to its
// order. Numbers are shown with two decimals and texts are trimmed, so padding has to be checked
// separately.
QStringList column(const Cursor &c, const QString &field)
{
    QStringList out;
    for (int r = 0; r < c.recordCount(); ++r) {
        const Value v = Record(c, r).value(field);
        out << (v.isNumber() ? QString::number(v.toNumber(), 'f', 2) : v.toText().trimmed());
    }
    return out;
}

} // namespace

class TstGroupBy : public QObject {
    Q_OBJECT

private slots:
    // One row per key (texts without trailing blanks), each aggregate.
    void aggregates()
    {
        auto s = slips();
        auto g = groupInto(QStringLiteral("g"), *s,
                           {groupKey(*s, QStringLiteral("saho")), groupOne(*s, QStringLiteral("code")),
                            groupSum(*s, QStringLiteral("lube"), {QStringLiteral("tons"), 'N', 10, 2}),
                            groupCount({QStringLiteral("n"), 'N', 4, 0}), groupMin(*s, QStringLiteral("time"), QStringLiteral("first")),
                            groupMax(*s, QStringLiteral("time"), QStringLiteral("last"))});
        QCOMPARE(column(*g, QStringLiteral("saho")), QStringList({"나라", "가나", "ABC"})); // first-row order
        // groupOne keeps the value of the group's first row, so 나라 shows code 2 and not 3.
        QCOMPARE(column(*g, QStringLiteral("code")), QStringList({"2.00", "1.00", "4.00"}));
        // 나라 gives 12.00 + 10.25 = 22.25 and 가나 gives 8.50 + 0.10 + 0.20 = 8.80.
        QCOMPARE(column(*g, QStringLiteral("tons")), QStringList({"22.25", "8.80", "1.00"}));
        QCOMPARE(column(*g, QStringLiteral("n")), QStringList({"2.00", "3.00", "1.00"}));
        // The smallest time of 가나 comes from its second row, 0700. ABC has one blank time, and
        // that stays blank.
        QCOMPARE(column(*g, QStringLiteral("first")), QStringList({"0730", "0700", ""}));
        QCOMPARE(column(*g, QStringLiteral("last")), QStringList({"2510", "0815", ""}));
    }

    // Mixed directions, texts in CP949 byte order, stable for equal keys;
    // an order term may name a source field the result leaves out.
    void order_data()
    {
        QTest::addColumn<bool>("sahoDescending");
        QTest::addColumn<QStringList>("codes");
        // Within 가나 the times 0700, 0705 and 0815 put the codes in the order 5, 6, 1.
        QTest::newRow("saho ascending, then time") << false << QStringList({"4.00", "5.00", "6.00", "1.00", "2.00", "3.00"});
        // The descending flag belongs to one term: the names turn round while the times within a
        // name still ascend.
        QTest::newRow("saho descending, then time") << true << QStringList({"2.00", "3.00", "5.00", "6.00", "1.00", "4.00"});
    }
    void order()
    {
        QFETCH(bool, sahoDescending);
        QFETCH(QStringList, codes);
        auto s = slips();
        // "ABC" before Hangul, 가 before 나; "나라" and "나라  " are one key;
        // time is not in the result.
        auto r = selectRows(QStringLiteral("r"), *s, {groupOne(*s, QStringLiteral("saho")), groupOne(*s, QStringLiteral("code"))}, {},
                            {{QStringLiteral("saho"), sahoDescending}, {QStringLiteral("time")}});
        // Sorting by time must not add it as a column; the result keeps the two that were asked
        // for.
        QCOMPARE(r->fieldCount(), 2);
        QCOMPARE(column(*r, QStringLiteral("code")), codes);
        // A name found neither in the result nor in the source is an error, not an ignored term.
        QVERIFY_THROWS_EXCEPTION(EngineError, selectRows(QStringLiteral("r"), *s, {groupOne(*s, QStringLiteral("saho"))}, {},
                                                          {{QStringLiteral("nope")}}));
        // groupInto orders by its own fields only.
        auto g = groupInto(QStringLiteral("g"), *s, {groupKey(*s, QStringLiteral("saho")),
                                                     groupSum(*s, QStringLiteral("lube"), {QStringLiteral("tons"), 'N', 10, 2})},
                           {}, {{QStringLiteral("tons"), true}});
        QCOMPARE(column(*g, QStringLiteral("tons")), QStringList({"22.25", "8.80", "1.00"}));
        // time is a source field, but a group covers several rows with different times, so it
        // can't order the groups.
        QVERIFY_THROWS_EXCEPTION(EngineError, groupInto(QStringLiteral("g"), *s, {groupKey(*s, QStringLiteral("saho"))}, {},
                                                         {{QStringLiteral("time")}}));
    }

    // Computed values are brought into their field's form; copied ones
    // are the source's own.
    void computedColumns()
    {
        auto s = slips();
        // The field's index is looked up once and captured, which saves a search by name in each
        // row.
        const int lube = s->requireField(u"lube");
        auto r = selectRows(QStringLiteral("r"), *s,
                            {groupOne(*s, QStringLiteral("saho")),
                             computedColumn({QStringLiteral("half"), 'N', 6, 1}, [lube](const Record &rec) { return Value(rec.value(lube).toNumber() / 2); }),
                             computedColumn({QStringLiteral("tag"), 'C', 3, 0}, [](const Record &) { return Value(QStringLiteral("가")); })});
        // The halves are 6, 4.25 and 5.125; the field has one decimal, so they become 6.0, 4.3 and
        // 5.1.
        QCOMPARE(column(*r, QStringLiteral("half")).mid(0, 3), QStringList({"6.00", "4.30", "5.10"})); // 4.25 and 5.125 rounded
        QCOMPARE(Record(*r, 0).value(u"tag").toText(), QStringLiteral("가 ")); // padded to 3 bytes
        QCOMPARE(Record(*r, 2).value(u"saho").toText(), Record(*s, 2).value(u"saho").toText());
    }

    // Deleted rows stay out while hidden; the where predicate filters.
    void deletedAndWhere()
    {
        // Record 2, a 가나 row, is deleted, and the predicate drops the 가나 row with 0.1. One of that
        // name's three rows is left, with 0.2.
        auto s = slips();
        s->go(2);
        s->deleteRecord();
        const int lube = s->requireField(u"lube");
        auto g = groupInto(QStringLiteral("g"), *s, {groupKey(*s, QStringLiteral("saho")), groupCount({QStringLiteral("n"), 'N', 4, 0})},
                           [lube](const Record &r) { return r.value(lube).toNumber() > 0.15; },
                           {{QStringLiteral("saho")}});
        QCOMPARE(column(*g, QStringLiteral("saho")), QStringList({"ABC", "가나", "나라"}));
        QCOMPARE(column(*g, QStringLiteral("n")), QStringList({"1.00", "1.00", "2.00"}));
        // Two columns of the same name are refused, since a lookup by name could not tell them
        // apart.
        QVERIFY_THROWS_EXCEPTION(EngineError, groupInto(QStringLiteral("g"), *s, {groupKey(*s, QStringLiteral("saho")), groupKey(*s, QStringLiteral("saho"))}));
    }

    // APPEND FROM by field name: missing fields blank, case ignored.
    void appendByNameMatches()
    {
        // CODE differs from the source's code in letter case and trips has no counterpart there.
        // The source's lube and time have none here and are left behind.
        MemCursor to(QStringLiteral("to"), {{QStringLiteral("CODE"), 'N', 2, 0}, {QStringLiteral("saho"), 'C', 10, 0},
                                            {QStringLiteral("trips"), 'N', 4, 0}});
        to.appendRow({9, QStringLiteral("앞"), 1});
        auto s = slips();
        // The return value counts the appended rows, not the rows in the target, which already
        // held one.
        QCOMPARE(appendByName(to, *s), 6);
        QCOMPARE(to.recordCount(), 7);
        // The existing row stays first and the new ones follow in source order.
        QCOMPARE(column(to, QStringLiteral("code")).mid(0, 3), QStringList({"9.00", "2.00", "1.00"}));
        // A numeric field that the source lacks reads as 0 in the appended rows, while the
        // existing row keeps its 1.
        QCOMPARE(column(to, QStringLiteral("trips")).mid(0, 3), QStringList({"1.00", "0.00", "0.00"}));
    }
};

QTEST_GUILESS_MAIN(TstGroupBy)
#include "tst_group_by.moc"
