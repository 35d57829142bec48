// The day import as a plain function (what each slip becomes in SUPPAN on
// either plant) and against a real server, SQLite (tst_day_import_sqlite)
// and PostgreSQL (tst_day_import_pg): only the chosen day is read, the day
// is bound, and SONGJANG is the same before and after.
#include "server/serverfixture.h"

#include "batchrec/day_import.h"
#include "data/local_layouts.h"
#include "engine/cursor.h"
#include "engine/numbers.h"
#include "engine/viewcursor.h"

using namespace st::batchrec;

namespace {

// Every field has a default, so a case can list only the leading ones: {"0900", "123", 1.0, "1",
// mix} is an unchecked plant-1 slip with no mortar share.
struct Slip {
    QString time{}, bcode{};
    double lube = 0;
    QString cno{}, bhap{};
    double mollube = 0;
    QString mBcode{}, mBhap{};
    int chek = 0;
    QString bno = QStringLiteral("1");
};

// The order here is the order in which slips() appends its values, so a field added, moved or
// dropped must change in both places. TIME is four wide and may start with a blank, as in " 930".
eng::FieldList slipFields()
{
    return {{QStringLiteral("TIME"), 'C', 4, 0},    {QStringLiteral("BCODE"), 'C', 5, 0},  {QStringLiteral("LUBE"), 'N', 5, 2},
            {QStringLiteral("CNO"), 'C', 4, 0},     {QStringLiteral("BHAP"), 'C', 85, 0},  {QStringLiteral("MOLLUBE"), 'N', 4, 2},
            {QStringLiteral("M_BCODE"), 'C', 6, 0}, {QStringLiteral("M_BHAP"), 'C', 30, 0}, {QStringLiteral("SCODE"), 'C', 6, 0},
            {QStringLiteral("SAHO"), 'C', 30, 0},   {QStringLiteral("HCODE"), 'C', 4, 0},  {QStringLiteral("HYUN"), 'C', 30, 0},
            {QStringLiteral("CHEK"), 'N', 1, 0},    {QStringLiteral("BNO"), 'C', 1, 0}};
}

// Stands in for the server's day view, so the mapping cases run without a connection. Customer and
// site are the same on every row, since no case depends on them. CHEK is widened to double because
// the table holds it as a numeric field.
std::unique_ptr<eng::MemCursor> slips(const QList<Slip> &list)
{
    auto c = std::make_unique<eng::MemCursor>(QStringLiteral("슈퍼"), slipFields());
    for (const Slip &s : list)
        c->appendRow({s.time, s.bcode, s.lube, s.cno, s.bhap, s.mollube, s.mBcode, s.mBhap, QStringLiteral("C1"),
                      QStringLiteral("거래처"), QStringLiteral("H1"), QStringLiteral("현장"), double(s.chek), s.bno});
    c->goTop();
    return c;
}

// A row as "NO|TIME|MSX|BCODE|LUBE|CNO|BHAP|BNO" (texts right-trimmed).
QString shown(const ImportRow &r)
{
    // Only trailing blanks go. Leading ones are part of what is tested: plant 2 gives the truck as
    // " 123", and the mix text "  20-24" keeps its two blanks.
    const auto t = [](const QString &s) {
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
            --n;
        return s.left(n);
    };
    return QStringList{QString::number(r.no), r.time,  t(r.msx), t(r.bcode), eng::fixed(r.lube, 2), t(r.cno),
                       t(r.bhap),             r.bno}
        .join(QLatin1Char('|'));
}

// Shows the rows only; the day's total is not in the texts and has to be compared on its own.
QStringList shown(const DayImport &d)
{
    QStringList out;
    for (const ImportRow &r : d.rows)
        out << shown(r);
    return out;
}

} // namespace

// The macro specialises a Qt template, so it must stand outside the unnamed namespace. It lets a
// list of slips travel as a QTest data column.
Q_DECLARE_METATYPE(QList<Slip>)

class TstDayImport : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    // Declared after m_backend and therefore destroyed before it, so the connection closes while
    // its backend still exists. It stays null until fromTheServer() opens it.
    std::unique_ptr<eng::Connection> m_c;
    // Last slip number given out; it is raised before use, so the first slip gets 1.
    int m_cono = 0;

    // Codes, mix and truck are fixed; the arguments are the values that decide whether a slip is
    // read, whether it counts and how it is split. The day is text with dots, as in "2024.03.06".
    void slipOnServer(const QString &day, const QString &time, double lube, const QString &bno, int chek,
                      double mollube = 0)
    {
        // Each slip a number of its own: the server keeps one slip per number.
        m_c->exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"time\", \"bcode\", \"bhap\", \"lube\", \"mollube\", "
                                 "\"m_bcode\", \"cno\", \"bno\", \"chek\", \"cono\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {day, time, QStringLiteral("1101"), QStringLiteral("20-24-150"), lube, mollube, QStringLiteral("2101"),
                   QStringLiteral("0123"), bno, double(chek), double(++m_cono)});
    }

    // Every column of every slip, as the driver gives them.
    std::vector<QVector<QVariant>> allSlips()
    {
        // Ordered by id, so that the comparison before and after does not depend on the order in
        // which the server happens to return rows.
        return m_c->query(QStringLiteral("SELECT * FROM \"songjang\" ORDER BY \"id\"")).rows;
    }

    // Needs m_c open, as the cursor reads through it. Takes any value as the day, so a test can
    // pass text as well as a date.
    std::unique_ptr<eng::ViewCursor> dayView(const eng::Value &day)
    {
        // The view as the import defines it in the station's container.
        eng::Container c = tst::container();
        c.defineView(dayViewDef(c));
        // The day is captured by value, so the callback does not refer to an argument that is gone
        // once this function returns. Any name but ddate, in either case, throws, so a view that
        // asked for a second parameter would fail here.
        auto v = std::make_unique<eng::ViewCursor>(c.requireView(QStringLiteral("슈퍼")), *m_c, [day](const QString &name) {
            if (name.compare(QLatin1String("ddate"), Qt::CaseInsensitive) != 0)
                throw eng::EngineError(eng::ErrVariableNotFound, name, name);
            return day;
        });
        v->open();
        return v;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without PostgreSQL nothing is prepared here, and the plain-function tests run with no
        // server at all. With it, the skip below in initTestCase skips every test of the class.
        if (!kPg)
            return;
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
    }

    // The functions under test are called here, while the table is built; pieces() only compares
    // the results. The "what" column is a label that pieces() does not read.
    void pieces_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        QTest::newRow("time 930") << "time" << importTime(QStringLiteral(" 930")) << "0930";
        QTest::newRow("time 1405") << "time" << importTime(QStringLiteral("1405")) << "1405";
        // The series is the first digit of a code of exactly four characters once the padding is
        // off; three or five characters give "0".
        QTest::newRow("series of 1234") << "series" << importSeries(QStringLiteral("1234 ")) << "1";
        QTest::newRow("series of 123") << "series" << importSeries(QStringLiteral("123")) << "0";
        QTest::newRow("series of 12345") << "series" << importSeries(QStringLiteral("12345")) << "0";
        QTest::newRow("truck 0123") << "cno" << plant2TruckNumber(QStringLiteral("0123")) << " 123";
        // A truck number is right-aligned in four places without its leading zeros, and a blank
        // one becomes a right-aligned 0.
        QTest::newRow("truck blank") << "cno" << plant2TruckNumber(QStringLiteral("    ")) << "   0";
        // M_BCODE reads six wide, blank-padded: the blanks are not the code.
        QTest::newRow("mortar plant 1") << "mortar" << mortarCode(1, QStringLiteral("1234  "), QStringLiteral("1"), false) << "1-234";
        QTest::newRow("mortar plant 2") << "mortar" << mortarCode(2, QStringLiteral("1234  "), QStringLiteral("1"), false) << "1-1234";
        // With the last argument true the code comes back untouched, trailing blanks included, on
        // both plants.
        QTest::newRow("mortar kept plant 1") << "mortar" << mortarCode(1, QStringLiteral("1234  "), QStringLiteral("1"), true) << "1234  ";
        QTest::newRow("mortar kept plant 2") << "mortar" << mortarCode(2, QStringLiteral("2-1234"), QStringLiteral("1"), true) << "2-1234";
    }

    void pieces()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    void mapping_data()
    {
        QTest::addColumn<int>("plant");
        QTest::addColumn<QList<Slip>>("input");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("total");
        const QString mix = QStringLiteral("20-24-150"), bare = QStringLiteral("  20-24");
        // The mortar share is taken out of the load, not added to it: 6.0 with 0.5 of mortar gives
        // rows of 5.50 and 0.50 and a total still 6.0. On plant 1 the mortar row has no code and
        // no mix text.
        QTest::newRow("plant 1 mortar share, the carrier not taken as mix")
            << 1 << QList<Slip>{{" 930", "1234", 6.0, "12", mix, 0.5, "5678  ", "운반사"}}
            << QStringList{"1|0930|1|1234|5.50|12|20-24-150|1", "2|0930|||0.50|||1"} << 6.0;
        // The code of the mortar row starts with the sx that mapping() passes, 3, giving "3-2345".
        // Unlike plant 1, the slip's mortar text is kept as the mix.
        QTest::newRow("plant 2 mortar share with its code")
            << 2 << QList<Slip>{{"1000", "1234", 6.0, "12", mix, 0.5, "2345  ", "몰탈", 0, "2"}}
            << QStringList{"1|1000|1|1234|5.50|  12|20-24-150|2", "2|1000||3-2345|0.50||몰탈|2"} << 6.0;
        // Plant 1 takes BNO 1 and 3 and writes both as 1; CHEK 1 and 5 drop a slip, while 0, 2, 3
        // and 4 do not. Row numbers count the rows kept, so the slip of 0804 is number 2. The
        // total is 1 + 5 + 6 = 12.
        QTest::newRow("plants and checks")
            << 1
            << QList<Slip>{{"0800", "1101", 1.0, "1", mix, 0, "", "", 2, "3"}, {"0801", "1101", 2.0, "2", mix, 0, "", "", 0, "2"},
                           {"0802", "1101", 3.0, "3", mix, 0, "", "", 1, "1"}, {"0803", "1101", 4.0, "4", mix, 0, "", "", 5, "1"},
                           {"0804", "1101", 5.0, "5", mix, 0, "", "", 3, "1"}, {"0805", "1101", 6.0, "6", mix, 0, "", "", 4, "1"},
                           {"0806", "1101", 7.0, "7", mix, 0, "", "", 0, "4"}}
            << QStringList{"1|0800|1|1101|1.00|1|20-24-150|1", "2|0804|1|1101|5.00|5|20-24-150|1",
                           "3|0805|1|1101|6.00|6|20-24-150|1"}
            << 12.0;
        QTest::newRow("series from the code")
            << 1 << QList<Slip>{{"0900", "123", 1.0, "1", mix}, {"0901", "12345", 1.0, "1", mix}}
            << QStringList{"1|0900|0|123|1.00|1|20-24-150|1", "2|0901|0|12345|1.00|1|20-24-150|1"} << 2.0;
        // With the bare mix text, loads of 6.0 and 0.0 become 6.01 and 0.01, while 12.0 and 6.5
        // stay; with the full mix text 6.0 stays as well. The total sums the slips' own loads, 6 +
        // 12 + 0 + 6 + 6.5 = 30.5, not the adjusted rows, which add up to 30.52. BNO 4 counts as
        // plant 2 and is written as 2.
        QTest::newRow("plant 2 quantity rule")
            << 2
            << QList<Slip>{{"0900", "1101", 6.0, "0123", bare, 0, "", "", 0, "2"}, {"0901", "1101", 12.0, "", bare, 0, "", "", 0, "4"},
                           {"0902", "1101", 0.0, "7", bare, 0, "", "", 0, "2"}, {"0903", "1101", 6.0, "7", mix, 0, "", "", 0, "2"},
                           {"0904", "1101", 6.5, "7", bare, 0, "", "", 0, "2"}}
            << QStringList{"1|0900|1|1101|6.01| 123|  20-24|2", "2|0901|1|1101|12.00|   0|  20-24|2",
                           "3|0902|1|1101|0.01|   7|  20-24|2", "4|0903|1|1101|6.00|   7|20-24-150|2",
                           "5|0904|1|1101|6.50|   7|  20-24|2"}
            << 30.5;
        QTest::newRow("plant 1 takes no plant-2 slip") << 1 << QList<Slip>{{"0900", "1101", 6.0, "1", mix, 0, "", "", 0, "2"}}
                                                       << QStringList{} << 0.0;
    }

    void mapping()
    {
        QFETCH(int, plant);
        QFETCH(QList<Slip>, input);
        QFETCH(QStringList, rows);
        QFETCH(double, total);
        auto view = slips(input);
        const DayImport d = importDay(*view, {.plant = plant, .day = QDate(2024, 3, 6), .sx = QStringLiteral("3")});
        QCOMPARE(shown(d), rows);
        QCOMPARE(d.total, total);

        // SUPPAN as the screen writes it: the day and the plant on every row.
        eng::MemCursor suppan(QStringLiteral("suppan"), st::suppanFields());
        // A row left from before: the record count below matches only if writeImport() replaces
        // the old contents. With no rows to import the table must end up empty.
        suppan.appendBlank();
        writeImport(suppan, d, {.plant = plant, .day = QDate(2024, 3, 6)});
        QCOMPARE(suppan.recordCount(), int(rows.size()));
        for (int r = 0; r < suppan.recordCount(); ++r) {
            QCOMPARE(suppan.valueAt(r, suppan.fieldIndex(u"DATE")).toDate(), QDate(2024, 3, 6));
            QCOMPARE(suppan.valueAt(r, suppan.fieldIndex(u"NO")).toNumber(), double(r + 1));
        }
    }

    // Three days on the server: only the chosen one is read, the day is a
    // bound parameter (a quote in it finds nothing), SONGJANG stays as it was.
    void fromTheServer()
    {
        // The connection is opened on first use, so a missing server skips this test alone and not
        // the mapping cases.
        if (!m_c) {
            if (!m_backend.prepare())
                QSKIP("no server");
            m_c = m_backend.open();
        }
        // The counts and the sum below hold only if the table contains nothing but the slips
        // inserted next.
        tst::Backend::clear(*m_c, {QStringLiteral("SONGJANG")});
        slipOnServer(QStringLiteral("2024.03.05"), QStringLiteral("0800"), 5.0, QStringLiteral("1"), 0);
        slipOnServer(QStringLiteral("2024.03.06"), QStringLiteral(" 930"), 6.0, QStringLiteral("1"), 0, 0.5);
        // Of the day's four slips this one and the one before count for plant 1; the next is
        // dropped by its CHEK of 1 and the last belongs to plant 2.
        slipOnServer(QStringLiteral("2024.03.06"), QStringLiteral("1000"), 7.5, QStringLiteral("3"), 2);
        slipOnServer(QStringLiteral("2024.03.06"), QStringLiteral("1100"), 8.0, QStringLiteral("1"), 1);
        slipOnServer(QStringLiteral("2024.03.06"), QStringLiteral("1200"), 9.0, QStringLiteral("2"), 0);
        slipOnServer(QStringLiteral("2024.03.07"), QStringLiteral("0800"), 4.0, QStringLiteral("1"), 0);
        const std::vector<QVector<QVariant>> before = allSlips();

        eng::Container c = tst::container();
        c.defineView(dayViewDef(c));
        const eng::ViewDef &def = c.requireView(QStringLiteral("슈퍼"));
        // Neither the view nor any of its columns may be updatable, so reading a day has no way to
        // write back through the cursor.
        QVERIFY(!def.updatable);
        QCOMPARE(def.columns.size(), tst::schema().table(QStringLiteral("SONGJANG"))->columns.size());
        QVERIFY(std::none_of(def.columns.begin(), def.columns.end(), [](const eng::ViewColumn &v) { return v.updatable; }));
        QCOMPARE(def.parameterNames(), QStringList{QStringLiteral("ddate")});

        // The day goes in as a date although the slips store it as text. All four slips of the day
        // come back, because plant and CHEK are sorted out in importDay() and not in the view.
        auto v = dayView(eng::Value(QDate(2024, 3, 6)));
        QCOMPARE(v->recordCount(), 4);
        const DayImport d = importDay(*v, {.plant = 1, .day = QDate(2024, 3, 6)});
        // The server works out the sum independently of the import: 6.0 + 7.5 = 13.5. MOLLUBE is
        // not added, as it is already part of LUBE.
        const double expected =
            m_c->scalar(QStringLiteral("SELECT SUM(\"lube\") FROM \"songjang\" WHERE \"date\" = ? AND \"chek\" NOT IN (1, 5) "
                                       "AND \"bno\" IN ('1', '3')"),
                        {QStringLiteral("2024.03.06")})
                .toDouble();
        QCOMPARE(d.total, expected);
        QCOMPARE(d.rows.size(), size_t(3)); // two slips, one mortar share

        // Joined into the SQL text, this value could match all six slips; bound, it is one string
        // that equals no stored day.
        auto quoted = dayView(eng::Value(QStringLiteral("2024.03.06' OR '1'='1")));
        QCOMPARE(quoted->recordCount(), 0);
        // A day without slips opens normally and gives an empty view, not an error.
        auto empty = dayView(eng::Value(QDate(2024, 3, 8)));
        QCOMPARE(empty->recordCount(), 0);
        QVERIFY(allSlips() == before);
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstDayImport)
#include "tst_day_import.moc"
