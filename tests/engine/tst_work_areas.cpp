// Work areas (numbers, aliases, selection, next free area) and the named
// temporary results of selectInto.
#include "engine/error.h"
#include "engine/expression.h"
#include "engine/select_into.h"
#include "engine/work_areas.h"

#include <QTest>

using namespace eng;

namespace {

// The rows are in order of neither code nor name, so a sorted result can only come from the key
// given to selectInto. The amounts 500, 100, 0 and 300 all differ, which lets the tests tell rows
// apart by amount too.
std::unique_ptr<MemCursor> customers()
{
    auto c = std::make_unique<MemCursor>(QStringLiteral("거래"),
                                         FieldList{{QStringLiteral("d11_Code"), 'C', 6, 0},
                                                   {QStringLiteral("d11_cName"), 'C', 10, 0},
                                                   {QStringLiteral("d11_여신액"), 'N', 12, 0}});
    c->appendRow({QStringLiteral("100002"), QStringLiteral("푸실건설"), 500.0});
    c->appendRow({QStringLiteral("100001"), QStringLiteral("곰달산업"), 100.0});
    c->appendRow({QStringLiteral("200001"), QStringLiteral("관청"), 0.0});
    c->appendRow({QStringLiteral("100003"), QStringLiteral("가나상사"), 300.0});
    // Appending moves the pointer, so each caller gets the cursor on its first record.
    c->goTop();
    return c;
}

int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EngineError &e) {
        return e.number();
    }
    return 0;
}

// Column numbers count from 0, so 1 is the name in customers() and in results that keep it second.
// Values are trimmed because the field is 10 wide.
QStringList names(Cursor &c)
{
    QStringList out;
    c.scan([&](Cursor &x) { out << x.value(1).toText().trimmed(); });
    return out;
}

} // namespace

class TstWorkAreas : public QObject {
    Q_OBJECT
private slots:
    // The setting is static and the filter test turns it off; resetting it here works even when
    // that test stops at a failed check.
    void cleanup() { Cursor::setDeletedHidden(true); }
    void areasAndAliases();
    void selection();
    void selectIntoIgnoresFilterHidesDeleted();
    void selectIntoWorkAreasReplacesByName();
};

void TstWorkAreas::areasAndAliases()
{
    WorkAreas a;
    QCOMPARE(a.nextFree(), 1);
    a.open(10, customers(), QStringLiteral("chul_yejung"));
    a.open(1, customers(), QStringLiteral("ch_ip1"));
    // The lowest free number is given, not the one after the highest: with 1 and 10 in use it is
    // 2.
    QCOMPARE(a.nextFree(), 2);
    // Area 0 asks for the next free area, and open returns the number it took.
    QCOMPARE(a.open(0, customers()), 2); // default alias: the cursor's name
    QCOMPARE(a.alias(2), QStringLiteral("거래"));
    QCOMPARE(a.number(QStringLiteral("CHUL_yejung")), 10);
    // Aliases are matched without regard to case.
    QCOMPARE(&a.area(QStringLiteral("Ch_Ip1")), a.find(1));
    QCOMPARE(errorOf([&] { a.area(QStringLiteral("nope")); }), int(ErrAliasNotFound));
    QCOMPARE(errorOf([&] { a.area(3); }), int(ErrAliasNotFound));
    // An alias lives in one area only.
    QCOMPARE(errorOf([&] { a.open(3, customers(), QStringLiteral("ch_ip1")); }), int(ErrFileInUse));
    QVERIFY(!a.isOpen(3));
    // Opening into a used area replaces what was there.
    a.open(1, customers(), QStringLiteral("ch_ip1_new"));
    // number() answers 0 for an unknown alias, where area() throws.
    QCOMPARE(a.number(QStringLiteral("ch_ip1")), 0);
    QCOMPARE(a.number(QStringLiteral("ch_ip1_new")), 1);
    // Ascending by number, although the areas were first opened in the order 10, 1, 2.
    QCOMPARE(a.openAreas(), (QList<int>{1, 2, 10}));
    a.close(QStringLiteral("ch_ip1_new"));
    QCOMPARE(a.nextFree(), 1);
    // A number above the limit gives the same error as an unknown alias.
    QCOMPARE(errorOf([&] { a.open(WorkAreas::kMaxArea + 1, customers()); }), int(ErrAliasNotFound));
    a.closeAll();
    QCOMPARE(a.nextFree(), 1);
}

void TstWorkAreas::selection()
{
    WorkAreas a;
    QCOMPARE(a.selected(), 1);
    // Area 1 is selected from the start even while empty; currentOrNull() then gives null and
    // current() throws.
    QVERIFY(!a.currentOrNull());
    QCOMPARE(errorOf([&] { a.current(); }), int(ErrAliasNotFound));
    a.open(62, customers(), QStringLiteral("dbf_FNAME"));
    a.select(QStringLiteral("DBF_fname"));
    QCOMPARE(a.selected(), 62);
    QCOMPARE(&a.current(), a.find(62));
    a.select(5); // an empty area may be selected by number
    QCOMPARE(a.selected(), 5);
    QVERIFY(!a.currentOrNull());
    a.open(1, customers(), QStringLiteral("x"));
    a.select(0); // the next free area
    // Area 1 has just been filled, so the lowest free one is 2; the empty area 5 selected before
    // plays no part.
    QCOMPARE(a.selected(), 2);
    QCOMPARE(errorOf([&] { a.select(QStringLiteral("missing")); }), int(ErrAliasNotFound));
    // A failed select keeps the previous selection.
    QCOMPARE(a.selected(), 2);
    // Closing the selected area leaves it selected (and empty).
    a.select(62);
    a.close(62);
    QCOMPARE(a.selected(), 62);
    QVERIFY(!a.currentOrNull());
}

void TstWorkAreas::selectIntoIgnoresFilterHidesDeleted()
{
    auto src = customers();
    src->go(3);
    src->deleteRecord();
    setFilter(*src, QStringLiteral("d11_여신액 > 200"));
    // Record 2 has the amount 100 and so lies outside the filter; the pointer must still be there
    // after selectInto.
    src->go(2);
    // The predicate keeps codes 100002, 100001 and 100003. The filter alone would drop 100001 with
    // its 100, so finding it in the result shows that the filter is not applied.
    const auto r = selectInto(QStringLiteral("Ger_Search"), *src,
                              QStringList{QStringLiteral("d11_Code"), QStringLiteral("d11_cName AS 상호"), QStringLiteral("d11_여신액")},
                              makePredicate(QStringLiteral("LEFT(d11_Code, 1) = '1'")), makeKey(QStringLiteral("d11_cName")));
    QCOMPARE(src->recno(), 2); // the source's pointer stays
    QCOMPARE(r->name(), QStringLiteral("Ger_Search"));
    // AS renames the field but leaves its width alone.
    QCOMPARE(r->fields()[1].name, QStringLiteral("상호"));
    QCOMPARE(r->fields()[1].width, 10);
    QCOMPARE(names(*r), (QStringList{QStringLiteral("가나상사"), QStringLiteral("곰달산업"), QStringLiteral("푸실건설")}));
    r->goTop();
    QCOMPARE(r->recno(), 1);
    // Deleted rows come along while they are shown.
    Cursor::setDeletedHidden(false);
    // An empty field list takes all fields and an empty predicate all rows. The final true sorts
    // descending: 500, 300, 100, then the deleted row with 0.
    const auto all = selectInto(QStringLiteral("all"), *src, QStringList{}, {}, makeKey(QStringLiteral("d11_여신액")), true);
    QCOMPARE(all->fieldCount(), 3);
    QCOMPARE(names(*all), (QStringList{QStringLiteral("푸실건설"), QStringLiteral("가나상사"), QStringLiteral("곰달산업"), QStringLiteral("관청")}));
    QCOMPARE(errorOf([&] { selectInto(QStringLiteral("x"), *src, QStringList{QStringLiteral("nope")}); }), int(ErrFieldNotFound));
}

void TstWorkAreas::selectIntoWorkAreasReplacesByName()
{
    WorkAreas a;
    a.open(7, customers(), QStringLiteral("im_ger"));
    MemCursor &first = selectInto(a, QStringLiteral("검색"), a.area(7), QStringList{QStringLiteral("*")});
    const int area = a.number(QStringLiteral("검색"));
    // The result takes the lowest free area, uses its name as alias and becomes the selected area.
    QCOMPARE(area, 1);
    QCOMPARE(a.selected(), 1);
    QCOMPARE(first.recordCount(), 4);
    // Moves the selection away, so that the later check proves the second call selects the result
    // again.
    a.select(7);
    // Replaces the cursor behind first, which must not be used afterwards. Only customer 200001
    // has the amount 0, hence one row.
    MemCursor &second = selectInto(a, QStringLiteral("검색"), a.area(7), QStringList{QStringLiteral("d11_Code")},
                                   makePredicate(QStringLiteral("d11_여신액 = 0")));
    QCOMPARE(a.number(QStringLiteral("검색")), area); // replaced in its own area
    QCOMPARE(a.selected(), area);
    QCOMPARE(second.recordCount(), 1);
    QCOMPARE(&a.current(), static_cast<Cursor *>(&second));
}

QTEST_GUILESS_MAIN(TstWorkAreas)
#include "tst_work_areas.moc"
