// The truck lists without a window, over one table of slips with the
// server's columns: the rows of c_차량일운행 (statuses 0 to 5, two driver
// names, a void-only truck, a blank truck, another year's slip of the same
// month), their count texts, the search by a truck's last digits, and the
// rows of CAR_VIEW's myResult1.
#include "server/serverfixture.h"

#include "engine/cursor.h"
#include "status/truck_list.h"

using namespace st;

namespace {

const QDate kDay(2024, 3, 7);

// Texts are written with their blanks: a truck number fills four characters, so 75 is "  75". The
// time is given only where the order within the day matters.
struct Slip {
    const char *date, *cno, *name;
    int chek;
    double lube;
    const char *time = "0800";
};

// Builds a slip table in memory with the schema's columns and fills six of them by name; the rest
// keep a default Value. The callers dereference the returned pointer inside one statement, so the
// table is gone when that statement ends, and the lists made from it must hold their own rows.
std::unique_ptr<eng::MemCursor> slips(const QList<Slip> &rows)
{
    auto c = std::make_unique<eng::MemCursor>(QStringLiteral("SONGJANG"), tst::schema().table(QStringLiteral("SONGJANG"))->columns);
    for (const Slip &s : rows) {
        QVector<eng::Value> v(c->fieldCount());
        v[c->requireField(u"DATE")] = eng::Value(QDate::fromString(QString::fromUtf8(s.date), QStringLiteral("yyyy.MM.dd")));
        v[c->requireField(u"CNO")] = QString::fromUtf8(s.cno);
        v[c->requireField(u"NAME")] = QString::fromUtf8(s.name);
        v[c->requireField(u"CHEK")] = s.chek;
        v[c->requireField(u"LUBE")] = s.lube;
        v[c->requireField(u"TIME")] = QString::fromUtf8(s.time);
        c->appendRow(v);
    }
    c->goTop();
    return c;
}

// The day: 4087 under two names with every status, a void-only truck, a
// blank truck, 1152 with a slip earlier in the month and one of the same
// month a year before, trucks without a slip of the day.
const QList<Slip> kMonth = {
    {"2024.03.07", "4087", "이강호", 0, 20.00},  {"2024.03.07", "4087", "이강호", 1, 17.00},
    {"2024.03.07", "4087", "이강호", 2, 19.00},  {"2024.03.07", "4087", "이강호", 5, 18.00},
    {"2024.03.07", "4087", "이영희", 3, 15.00},  {"2024.03.07", "4087", "이영희", 4, 11.00},
    {"2024.03.07", "  75", "서정훈", 1, 20.00},  {"2024.03.07", "    ", "", 0, 5.00},
    {"2024.03.07", " 812", "정대식", 0, 12.50},  {"2024.03.07", "1152", "박철민", 4, 10.00},
    {"2024.03.01", "1152", "박철민", 0, 12.00},  {"2023.03.07", "1152", "박철민", 0, 99.00},
    {"2024.03.02", "5519", "한동욱", 0, 21.00},  {"2024.02.07", "9318", "오태근", 0, 22.00},
    {"2024.04.07", "9318", "오태근", 0, 23.00},
};

// Takes the visible rows in their order, trims texts and prints numbers with the field's own
// decimals. Trimming hides the padding of a truck number, so a test that cares about it has to
// read the field itself.
QStringList rowTexts(const eng::Cursor &c, const QStringList &fields)
{
    QStringList out;
    for (int row : c.visibleRows()) {
        QStringList cells;
        for (const QString &f : fields) {
            const eng::Value v = c.valueAt(row, c.requireField(f));
            cells << (v.isText() ? v.toText().trimmed() : QString::number(v.toNumber(), 'f', c.fields()[c.requireField(f)].decimals));
        }
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(QList<Slip>)

class TstTruckList : public QObject {
    Q_OBJECT
private slots:
    void rowsOfTheDay();
    void emptyDay();
    void search_data();
    void search();
    void carView_data();
    void carView();
};

// A truck needs a slip of the day to be listed, and a void is enough: 75 shows zeros, while 5519
// and 9318 are missing. The load is the month's: 1152 has 10 from the day and 12 from 1 March,
// 22.00 in all. The first driver of 4087 makes 3 trips with statuses 0, 2 and 5, but loads only 20
// + 19 = 39.00.
void TstTruckList::rowsOfTheDay()
{
    const auto list = truckListRows(*slips(kMonth), kDay);
    // Ordered as text: the blank truck, "  75" < " 812" < "1152", then the
    // two names of 4087. Trips leave out 1; loads leave out 1 and 5; only
    // this year's March counts.
    QCOMPARE(rowTexts(*list, {"cno", "name", "일회전수", "월회전수", "출하량"}),
             (QStringList{"||1|1|5.00", "75|서정훈|0|0|0.00", "812|정대식|1|1|12.50", "1152|박철민|1|2|22.00",
                          "4087|이강호|3|3|39.00", "4087|이영희|2|2|26.00"}));
    // rowTexts trims, so the width and the leading blanks that the text order relies on are
    // checked here.
    QCOMPARE(list->fields()[list->requireField(u"cno")].width, 4);
    QCOMPARE(list->valueAt(1, list->requireField(u"cno")).toText(), QStringLiteral("  75"));
    QCOMPARE(truckCountText(list->count()), QStringLiteral("운행:  6대"));
    // Enlarged or shrunk: no leading blanks, the blank truck left out.
    QCOMPARE(resizedCountText(*list), QStringLiteral("운행: 5대"));
    QCOMPARE(truckCountText(123), QStringLiteral("운행:123대"));
}

// The month has slips but 8 March has none, so slips earlier in the month do not list a truck. An
// empty search finds row 1 in a filled list, but 0 here.
void TstTruckList::emptyDay()
{
    const auto list = truckListRows(*slips(kMonth), QDate(2024, 3, 8));
    QCOMPARE(list->count(), 0);
    QCOMPARE(truckCountText(list->count()), QStringLiteral("운행:  0대"));
    QCOMPARE(resizedCountText(*list), QStringLiteral("운행: 0대"));
    QCOMPARE(findTruck(*list, QString()), 0);
}

// Record numbers start at 1, and 0 means not found. The list is 1 "  75", 2 " 823", 3 "1123", 4
// "4023", 5 "4087". The typed text is trimmed and must be the end of a number, so 23 fits 2, 3 and
// 4 and the first one wins.
void TstTruckList::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("recno");
    QTest::newRow("23: the first of two listed") << "23" << 2;
    QTest::newRow("4 digits") << "4023" << 4;
    QTest::newRow("blanks around") << " 87 " << 5;
    QTest::newRow("a middle part is no end") << "02" << 0;
    QTest::newRow("empty: the first row") << "" << 1;
    QTest::newRow("blanks: the first row") << "   " << 1;
    QTest::newRow("no match") << "99" << 0;
    // Taken as a pattern, % would match the first truck instead of none.
    QTest::newRow("% is a character") << "%" << 0;
    QTest::newRow("a quote is a character") << "'23" << 0;
}

void TstTruckList::search()
{
    QFETCH(QString, typed);
    QFETCH(int, recno);
    // Listed as the refresh orders them.
    const auto list = truckListRows(*slips({{"2024.03.07", "  75", "가", 0, 1}, {"2024.03.07", " 823", "나", 0, 1},
                                            {"2024.03.07", "1123", "다", 0, 1}, {"2024.03.07", "4023", "라", 0, 1},
                                            {"2024.03.07", "4087", "마", 0, 1}}),
                                    kDay);
    QCOMPARE(findTruck(*list, typed), recno);
}

void TstTruckList::carView_data()
{
    QTest::addColumn<QList<Slip>>("rows");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("count");
    QTest::newRow("no slip") << QList<Slip>{} << QStringList{} << "   0 대";
    // Unlike truckListRows, which lists a truck with nothing but voids and gives it zeros.
    QTest::newRow("only a void: not listed")
        << QList<Slip>{{"2024.03.07", "3521", "김영수", 1, 20}} << QStringList{} << "   0 대";
    QTest::newRow("a void and two normal: 2 trips, their loads")
        << QList<Slip>{{"2024.03.07", "3521", "김영수", 0, 20}, {"2024.03.07", "3521", "김영수", 1, 19},
                       {"2024.03.07", "3521", "김영수", 2, 18.5}}
        << QStringList{"3521|김영수|2|38.50"} << "   1 대";
    // Status 5 adds its trip but not its 19 t.
    QTest::newRow("a trip-only correction: a trip without its load")
        << QList<Slip>{{"2024.03.07", "3521", "김영수", 0, 20}, {"2024.03.07", "3521", "김영수", 5, 19}}
        << QStringList{"3521|김영수|2|20.00"} << "   1 대";
    // A truck has one row here even with two names. The slip of 1300 gives the name, although it
    // comes first in the table.
    QTest::newRow("two names: the latest slip's, by time")
        << QList<Slip>{{"2024.03.07", "4087", "이영희", 0, 10, "1300"}, {"2024.03.07", "4087", "이강호", 0, 10, "0900"},
                       {"2024.03.07", "4087", "이강호", 3, 10, "1100"}}
        << QStringList{"4087|이영희|3|30.00"} << "   1 대";
    QTest::newRow("the latest by time is not a void")
        << QList<Slip>{{"2024.03.07", "4087", "이강호", 0, 10, "0900"}, {"2024.03.07", "4087", "이영희", 1, 10, "1300"}}
        << QStringList{"4087|이강호|1|10.00"} << "   1 대";
    // A blank sorts before a digit, so "    ", "  75", " 812", "1152" is the text order whatever
    // the order of the input.
    QTest::newRow("ordered as text, the blank truck too")
        << QList<Slip>{{"2024.03.07", "1152", "박철민", 0, 1}, {"2024.03.07", "  75", "서정훈", 4, 2},
                       {"2024.03.07", " 812", "정대식", 0, 3}, {"2024.03.07", "    ", "", 0, 4}}
        << QStringList{"||1|4.00", "75|서정훈|1|2.00", "812|정대식|1|3.00", "1152|박철민|1|1.00"} << "   4 대";
}

// carViewRows takes no day, unlike truckListRows; the slips given to it here are all of one day.
void TstTruckList::carView()
{
    QFETCH(QList<Slip>, rows);
    QFETCH(QStringList, expected);
    QFETCH(QString, count);
    const auto list = carViewRows(*slips(rows));
    QCOMPARE(rowTexts(*list, {"CNO", "NAME", "회전수", "출하량"}), expected);
    QCOMPARE(carViewCountText(list->count()), count);
}

QTEST_GUILESS_MAIN(TstTruckList)
#include "tst_truck_list.moc"
