// What the status form computes without a window: the plant of a slip, the
// boxes' texts, the slip list's selection and order, the schedule grid's
// words, texts and colours, the row it returns to after a re-query, and
// when the refresh tick rebuilds the truck list.
#include "server/serverfixture.h"

#include "engine/cursor.h"
#include "engine/work_areas.h"
#include "masters/schedule.h"
#include "status/day_totals.h"
#include "status/refresh_tick.h"
#include "status/schedule_rows.h"
#include "status/slip_list.h"

using namespace st;

namespace {

using Fields = QList<QPair<QString, eng::Value>>;

// A record set with the server table's columns; rows give the fields they set.
std::unique_ptr<eng::MemCursor> table(const QString &name, const QList<Fields> &rows)
{
    // The columns come from the server schema, so a test row cannot use a field the real table
    // lacks. The name must be one the schema knows, since the result of the lookup is dereferenced
    // unchecked.
    auto c = std::make_unique<eng::MemCursor>(name, tst::schema().table(name)->columns);
    for (const Fields &row : rows) {
        // One value for each column, in column order; fields the row does not name keep a
        // default-constructed value.
        QVector<eng::Value> v(c->fieldCount());
        for (const auto &[field, value] : row)
            v[c->requireField(field)] = value;
        c->appendRow(v);
    }
    // Hands the set over standing on its first row, so that a test does not depend on where
    // appending left the cursor.
    c->goTop();
    return c;
}

// Builds one SONGJANG row. CNO and NAME are the same for each slip, which gives the truck column a
// known text, and the defaulted customer, site and time let a test name just the fields it is
// about.
Fields slip(int cono, int code, const QString &entity, int hon, int chek, double lube, const QString &bno,
            const QString &saho = QStringLiteral("가"), const QString &hyun = QStringLiteral("가"),
            const QString &time = QStringLiteral("0800"))
{
    return {{QStringLiteral("CONO"), cono},     {QStringLiteral("CODE"), code}, {QStringLiteral("법인코드"), entity},
            {QStringLiteral("HON"), hon},       {QStringLiteral("CHEK"), chek}, {QStringLiteral("LUBE"), lube},
            {QStringLiteral("BNO"), bno},       {QStringLiteral("SAHO"), saho}, {QStringLiteral("HYUN"), hyun},
            {QStringLiteral("TIME"), time},     {QStringLiteral("CNO"), QStringLiteral("3521")},
            {QStringLiteral("NAME"), QStringLiteral("김영수")}};
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs its partner once for each row added
// there. The cursors are built in memory inside the slots, so no state passes from one test to the
// next.
class TstStatusRules : public QObject {
    Q_OBJECT
private slots:
    void plantOfASlip_data();
    void plantOfASlip();
    void boxTexts_data();
    void boxTexts();
    void slipListSelection_data();
    void slipListSelection();
    void slipListColumnsAndOrder();
    void gridWordsTextsColours();
    void returnAfterRequery_data();
    void returnAfterRequery();
    void truckListStaleness_data();
    void truckListStaleness();
};

// The slip's text is read as a number and its parity picks the plant: odd is 1, even is 2. Text
// that is no number reads as 0, which is even and therefore plant 2.
void TstStatusRules::plantOfASlip_data()
{
    QTest::addColumn<QString>("bno");
    QTest::addColumn<int>("plant");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("2") << "2" << 2;
    QTest::newRow("3 is odd") << "3" << 1;
    QTest::newRow("4 is even") << "4" << 2;
    QTest::newRow("blank reads 0") << "" << 2;
    QTest::newRow("a letter reads 0") << "X" << 2;
    QTest::newRow("a sign reads 0") << "-" << 2;
}

void TstStatusRules::plantOfASlip()
{
    QFETCH(QString, bno);
    QFETCH(int, plant);
    QCOMPARE(slipPlant(bno), plant);
}

// In box order the texts are planned, shipped, remainder, rate, trips, then tonnes of plant 1,
// plant 2 and both, then trips of plant 1, plant 2 and both. Amounts are padded to seven places,
// the rate to six and trip counts to four, before any unit.
void TstStatusRules::boxTexts_data()
{
    QTest::addColumn<double>("shipped1");
    QTest::addColumn<double>("shipped2");
    QTest::addColumn<int>("trips1");
    QTest::addColumn<int>("trips2");
    QTest::addColumn<double>("planned");
    QTest::addColumn<QStringList>("texts"); // Text3 Text4 Text6 Text7 Text1 Text13 Text14 Text21 Text15 Text16 Text22
    // 12.5 shipped against 10 planned leaves a remainder of -2.50 and a rate of 125.00; neither is
    // clamped.
    QTest::newRow("more shipped than planned")
        << 12.5 << 0.0 << 1 << 0 << 10.0
        << QStringList{"  10.00", "  12.50", "  -2.50", "125.00", "   1", "  12.50T", "   0.00T", "  12.50T",
                       "   1회", "   0회", "   1회"};
    // With no plan the rate is held at 0.00, but the remainder is still worked out: 0 - (5 + 3) =
    // -8.00.
    QTest::newRow("nothing planned: rate 0.00")
        << 5.0 << 3.0 << 1 << 1 << 0.0
        << QStringList{"   0.00", "   8.00", "  -8.00", "  0.00", "   2", "   5.00T", "   3.00T", "   8.00T",
                       "   1회", "   1회", "   2회"};
    QTest::newRow("one of three")
        << 0.5 << 0.5 << 1 << 1 << 3.0
        << QStringList{"   3.00", "   1.00", "   2.00", " 33.33", "   2", "   0.50T", "   0.50T", "   1.00T",
                       "   1회", "   1회", "   2회"};
    QTest::newRow("an empty day")
        << 0.0 << 0.0 << 0 << 0 << 0.0
        << QStringList{"   0.00", "   0.00", "   0.00", "  0.00", "   0", "   0.00T", "   0.00T", "   0.00T",
                       "   0회", "   0회", "   0회"};
}

void TstStatusRules::boxTexts()
{
    QFETCH(double, shipped1);
    QFETCH(double, shipped2);
    QFETCH(int, trips1);
    QFETCH(int, trips2);
    QFETCH(double, planned);
    QFETCH(QStringList, texts);
    const DayTotals t{shipped1, shipped2, trips1, trips2, planned};
    const auto boxes = totalBoxTexts(t);
    // Names and texts are split so that a box in the wrong place fails on its own, before the
    // texts are compared.
    QStringList names, got;
    for (const auto &[box, text] : boxes) {
        names << box;
        got << text;
    }
    QCOMPARE(names, (QStringList{"Text3", "Text4", "Text6", "Text7", "Text1", "Text13", "Text14", "Text21", "Text15",
                                 "Text16", "Text22"}));
    QCOMPARE(got, texts);
}

// Company 1 takes entity 001 and slips without a code, company 2 takes 002, and company 3 takes
// both entities but not the empty code. jepum 1 keeps HON 0, 2 keeps HON 1, and 4 keeps both but
// not the material slip with HON 3. Slips with CHEK 1 or 5 drop out in each row.
void TstStatusRules::slipListSelection_data()
{
    QTest::addColumn<int>("company");
    QTest::addColumn<int>("jepum");
    QTest::addColumn<QList<int>>("listed"); // CONO in list order
    // Schedule 7: slips 1 to 9 of every status, entity and kind (3 void, 4
    // trip only, 7 without a code, 8 of 002, 9 material); 10 of schedule 8.
    QTest::newRow("company 1, kinds 0 to 2") << 1 << 4 << QList<int>{1, 2, 5, 6, 7};
    QTest::newRow("company 2") << 2 << 4 << QList<int>{8};
    QTest::newRow("company 3 drops empty codes") << 3 << 4 << QList<int>{1, 2, 5, 6, 8};
    QTest::newRow("asphalt only") << 1 << 1 << QList<int>{1, 2, 5, 7};
    QTest::newRow("recycled only") << 1 << 2 << QList<int>{6};
}

void TstStatusRules::slipListSelection()
{
    QFETCH(int, company);
    QFETCH(int, jepum);
    QFETCH(QList<int>, listed);
    // Each slip's time is its number: the list shows which slips it took.
    QList<Fields> rows;
    // HON and CHEK of each slip. Both arrays are indexed by slip number less one, so the third
    // pair belongs to slip 3.
    const int kinds[][3] = {{0, 0}, {0, 2}, {0, 1}, {0, 5}, {0, 3}, {1, 4}, {0, 0}, {0, 0}, {3, 0}, {0, 0}};
    const char *entities[] = {"001", "001", "001", "001", "001", "001", "", "002", "001", "001"};
    // Customer and site are the same throughout, so the time alone decides the order. Slip 3 gets
    // "0003", which reads back as 3 below.
    for (int n = 1; n <= 10; ++n)
        rows << slip(n, n == 10 ? 8 : 7, QLatin1String(entities[n - 1]), kinds[n - 1][0], kinds[n - 1][1], 20, "1",
                     QStringLiteral("가"), QStringLiteral("가"), QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')));
    auto song = table(QStringLiteral("SONGJANG"), rows);
    Globals g(StationKind::Status, QDate(2024, 3, 7));
    g.company_jong = company;
    g.jepum_jong = jepum;
    // The view's own filter plays no part.
    song->setFilter([](const eng::Record &r) { return r.value(u"CONO").toNumber() == 10; });
    eng::WorkAreas areas;
    // Selects an area beforehand, so that the check below can tell whether the build puts the
    // caller's selection back.
    areas.select(3);
    eng::MemCursor &list = buildSlipList(areas, *song, g, 7);
    QList<int> got;
    // Record takes a zero-based row, whereas recno counts from 1. Reading this way leaves the
    // cursor alone, which the check of its final position relies on.
    for (int r = 0; r < list.recordCount(); ++r)
        got << eng::Record(list, r).value(u"시간").toText().toInt();
    QCOMPARE(got, listed);
    // The build also leaves its condition text in the globals, and that text has to mention hon.
    QVERIFY(g.swherecustcode.get().contains(QLatin1String("hon")));
    QCOMPARE(areas.selected(), 3);
    // The list is left standing on its last row; an empty list is exempt.
    QVERIFY(list.recno() == list.recordCount() || list.recordCount() == 0);
}

// The slips are chosen so that each sort key decides once: customer, then site, then time. Slip 2
// at 0800 comes after slip 3 at 1000 because its site sorts later, and slip 1 comes last because
// of its customer.
void TstStatusRules::slipListColumnsAndOrder()
{
    auto song = table(QStringLiteral("SONGJANG"),
                      {slip(1, 7, "001", 0, 0, 19.85, "1", "나건설", "가현장", "0900"),
                       slip(2, 7, "001", 0, 0, 20.10, "2", "가건설", "나현장", "0800"),
                       slip(3, 7, "001", 0, 0, 19.92, "1", "가건설", "가현장", "1000"),
                       slip(4, 7, "001", 0, 0, 20.04, "1", "가건설", "가현장", "0700")});
    // Record numbers start at 1, so this is the 0700 slip, the one that sorts to the top of the
    // list. Its CHEK_CONT is expected in the list's 수정 column.
    song->go(4);
    song->replace(u"CHEK_CONT", QStringLiteral("복구"));
    Globals g(StationKind::Status, QDate(2024, 3, 7));
    eng::WorkAreas areas;
    eng::MemCursor &list = buildSlipList(areas, *song, g, 7);
    QCOMPARE(areas.alias(areas.number(kSlipListName)), kSlipListName);
    QStringList names;
    for (const eng::FieldDef &f : list.fields())
        names << f.name;
    QCOMPARE(names, (QStringList{"예정", "거래처", "현장명", "규격명", "출하량", "시간", "차번호", "대수", "누적량", "수정", "호기"}));
    QStringList order;
    for (int r = 0; r < list.recordCount(); ++r) {
        const eng::Record row(list, r);
        order << row.value(u"거래처").toText().trimmed() + QLatin1Char('/') + row.value(u"현장명").toText().trimmed()
                     + QLatin1Char('/') + row.value(u"시간").toText();
    }
    QCOMPARE(order, (QStringList{"가건설/가현장/0700", "가건설/가현장/1000", "가건설/나현장/0800", "나건설/가현장/0900"}));
    // The build does not leave the list on its first row, so the reads below need this move. They
    // then see slip 4, with its load of 20.04.
    list.goTop();
    QCOMPARE(list.value(u"차번호").toText().trimmed(), QStringLiteral("3521(김영수)"));
    QCOMPARE(list.value(u"수정").toText(), QStringLiteral("복구"));
    QCOMPARE(list.value(u"출하량").toNumber(), 20.04);
    // A second list replaces the first in its work area.
    const int area = areas.number(kSlipListName);
    // Schedule 8 has no slips here, so the replacement is empty while its area number stays the
    // same. The earlier list reference is not used after this call.
    buildSlipList(areas, *song, g, 8);
    QCOMPARE(areas.number(kSlipListName), area);
    QCOMPARE(areas.area(kSlipListName).recordCount(), 0);
}

void TstStatusRules::gridWordsTextsColours()
{
    // 7 stands for a kind outside the known ones: it gets the same word as 3.
    const QStringList words{kindWord(0), kindWord(1), kindWord(2), kindWord(3), kindWord(7)};
    QCOMPARE(words, (QStringList{"아스콘", "재생", "폐기물", "자재", "자재"}));

    // A blank first part vanishes together with the separator; otherwise its trailing blanks are
    // cut and ", " joins the two parts.
    QCOMPARE(remarkText(QStringLiteral("  "), QStringLiteral("완료 예정")), QStringLiteral("완료 예정"));
    QCOMPARE(remarkText(QStringLiteral("010-1234-5678  "), QStringLiteral("완료")), QStringLiteral("010-1234-5678, 완료"));
    // The word marks completion when the remark begins with it. With a phone number in front, as
    // in "010, 완료", it does not.
    QVERIFY(remarkMarksCompletion(remarkText(QString(), QStringLiteral("완료 3차"))));
    QVERIFY(!remarkMarksCompletion(remarkText(QStringLiteral("010"), QStringLiteral("완료"))));

    // Blanks around a digit are cut, a lone sign is stored as "0", and blank input stays empty
    // instead of becoming "0".
    const QStringList typed{"2", "2   ", " 1", "-", "+", "", "    ", "0"};
    QStringList stored;
    for (const QString &t : typed)
        stored << completionText(t);
    QCOMPARE(stored, (QStringList{"2", "2", "1", "0", "0", "", "", "0"}));

    // The flag outranks the completion text: "2" would give dark grey, but with true the row is
    // cyan. Without the flag, "1" and "2" have their own greys, padded or not, while blank and "3"
    // stay white.
    QCOMPARE(scheduleRowColour(true, QStringLiteral("2   ")), QColor(0, 255, 255));
    QCOMPARE(scheduleRowColour(false, QStringLiteral("1   ")), QColor(212, 208, 200));
    QCOMPARE(scheduleRowColour(false, QStringLiteral("2   ")), QColor(128, 128, 128));
    QCOMPARE(scheduleRowColour(false, QStringLiteral("    ")), QColor(255, 255, 255));
    QCOMPARE(scheduleRowColour(false, QStringLiteral("3")), QColor(255, 255, 255));
}

// The table holds codes 1 to 6 in order, so without a dropped row the position equals the code.
// The code is tried first, then the position, which is kept within the rows that are left.
void TstStatusRules::returnAfterRequery_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("recpos");
    QTest::addColumn<int>("dropCode"); // a schedule gone before the re-query (0 none)
    QTest::addColumn<int>("expected"); // CODE of the row it stands on, 0 none
    // Position 2 would be code 2, so landing on 5 shows that the code wins over the position.
    QTest::newRow("its code while it is there") << 5 << 2 << 0 << 5;
    QTest::newRow("the code, though a row above it went") << 5 << 4 << 2 << 5;
    // Without code 4 the rows are 1, 2, 3, 5, 6, and the fourth of them is 5.
    QTest::newRow("its own row gone: the position") << 4 << 4 << 4 << 5;
    QTest::newRow("no code: the position") << 0 << 2 << 0 << 2;
    // No row has code 9, so nothing is dropped and the code is not found; position 12 is then
    // pulled back to the sixth row.
    QTest::newRow("past the last row: the last") << 9 << 12 << 9 << 6;
    QTest::newRow("nothing current: the first") << 0 << 0 << 0 << 1;
}

void TstStatusRules::returnAfterRequery()
{
    QFETCH(int, code);
    QFETCH(int, recpos);
    QFETCH(int, dropCode);
    QFETCH(int, expected);
    QList<Fields> rows;
    for (int c = 1; c <= 6; ++c)
        if (c != dropCode)
            rows << Fields{{QStringLiteral("CODE"), c}};
    auto y = table(QStringLiteral("YEJUNG"), rows);
    // Only the code is given; the other members of the key keep their defaults. The return value
    // has to agree with the record the cursor stands on.
    const int at = requeryKeepingSchedule(*y, {.code = code}, recpos);
    QCOMPARE(y->value(u"CODE").toNumber(), double(expected));
    QCOMPARE(at, y->recno());
    // With no rows there is nothing to stand on, and the result is 0 whatever code and position
    // were asked for.
    auto empty = table(QStringLiteral("YEJUNG"), {});
    QCOMPARE(requeryKeepingSchedule(*empty, {.code = code}, recpos), 0);
}

// Two signatures are compared, one from before and one from now. They must ignore row order, yet
// notice a change in a slip's number, status, plant or load.
void TstStatusRules::truckListStaleness_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("stale");
    QTest::newRow("the same rows") << "" << false;
    QTest::newRow("the same rows in another order") << "reorder" << false;
    QTest::newRow("a slip more") << "add" << true;
    QTest::newRow("a void") << "void" << true;
    QTest::newRow("a plant swap") << "plant" << true;
    QTest::newRow("a corrected load") << "load" << true;
    // Slip 2 gives way to a second slip numbered 1 with the same load and plant. The row count,
    // the highest number and the total load all stay as they were, so only the number itself gives
    // the change away.
    QTest::newRow("a lower-numbered slip in place of another") << "renumber" << true;
}

void TstStatusRules::truckListStaleness()
{
    QFETCH(QString, change);
    QFETCH(bool, stale);
    const QList<Fields> rows{slip(1, 1, "001", 0, 0, 20, "1"), slip(2, 1, "001", 0, 0, 19.5, "1"),
                             slip(3, 2, "001", 0, 0, 18, "2")};
    auto before = table(QStringLiteral("SONGJANG"), rows);
    QList<Fields> after = rows;
    // Works on the copy; rows stays as it was and still describes the state before the change.
    if (change == QLatin1String("reorder"))
        std::reverse(after.begin(), after.end());
    else if (change == QLatin1String("add"))
        after << slip(4, 2, "001", 0, 0, 18, "2");
    else if (change == QLatin1String("void"))
        after[1] = slip(2, 1, "001", 0, 1, 19.5, "1");
    else if (change == QLatin1String("plant"))
        after[1] = slip(2, 1, "001", 0, 4, 19.5, "2");
    else if (change == QLatin1String("load"))
        after[1] = slip(2, 1, "001", 0, 3, 18.5, "1");
    else if (change == QLatin1String("renumber"))
        after[1] = slip(1, 1, "001", 0, 0, 19.5, "1");
    auto now = table(QStringLiteral("SONGJANG"), after);
    // The signatures come from two separate record sets, so what is compared is row content, not
    // the identity of a cursor.
    QCOMPARE(truckListStale(slipSignature(*before), slipSignature(*now)), stale);
    // The tick does its work at 0 and is skipped at 1. These checks do not depend on the data row
    // and simply repeat with each one.
    QVERIFY(tickRuns(0));
    QVERIFY(!tickRuns(1));
}

// No display is needed here either: QColor is a plain value type and works without a GUI
// application object.
QTEST_GUILESS_MAIN(TstStatusRules)
#include "tst_status_rules.moc"
