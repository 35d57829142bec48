// Values against field types: a number is stored as the field holds it
// (rounded to its decimals) or refused whole with ErrDataType, nothing
// written, through a local table and a view of SQLite (tst_number_fit_sqlite)
// or PostgreSQL (tst_number_fit_pg) alike. Also what the servers are never
// sent (NaN, infinities, a NUL inside a text) and what a statement computes
// on the server beyond a column's width.
#include "serverfixture.h"

#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/unitofwork.h"
#include "engine/viewcursor.h"

#include <QLocale>
#include <limits>

using namespace eng;

namespace {

// Sends numbers and texts that sit at or beyond what a field can hold through a local table, a
// view cursor on a server table and plain SQL, and checks what is stored or refused. The test data
// rows carry the expected outcome, so one test body serves both accepted and refused values.
// initTestCase has to run first, since it creates the server table, the container and the two
// connections that the helpers share. init then empties the table before each data row, and the
// tests rely on finding only the row they inserted themselves.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The server table of this test: the numeric forms the stations use.
const char kSchema[] = "[shipping TST_FIT]\n"
                       "A N 10 2\n"
                       "B N 10 0\n"
                       "C N 3 0\n"
                       "D N 7 2\n"
                       "T C 10\n";

FieldList localFields()
{
    return {{QStringLiteral("A"), 'N', 10, 2}, {QStringLiteral("B"), 'N', 10, 0}, {QStringLiteral("C"), 'N', 3, 0},
            {QStringLiteral("D"), 'N', 7, 2},  {QStringLiteral("Y"), 'Y', 8, 0},  {QStringLiteral("I"), 'I', 4, 0},
            {QStringLiteral("F"), 'B', 8, 2}};
}

// The size check matters because contains() is also true for an empty text and for a run such as
// "AB".
bool onServer(const QString &field)
{
    return field.size() == 1 && QStringLiteral("ABCD").contains(field);
}

// Gives the fewest digits that still read back as the same double, so 12345.67 appears as
// "12345.67" in the refusal message and not with a tail of binary digits.
QString shortest(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

class TstNumberFit : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    // Declared after m_backend, so both connections are destroyed before the temporary folder that
    // holds the SQLite file.
    std::unique_ptr<Connection> m_a;
    // A second session on the same database. What it reads has really reached the server and is
    // not just the state of the first session.
    std::unique_ptr<Connection> m_b;
    Schema m_schema;
    Container m_container;
    QTemporaryDir m_dir;

    // Each call opens a new cursor, which reads the rows as the server has them at that moment.
    std::unique_ptr<ViewCursor> view(Connection &c)
    {
        auto v = std::make_unique<ViewCursor>(m_container.requireView(QStringLiteral("수치")), c);
        v->open();
        return v;
    }

    // Fills only the text column, so the numbers under test start out reading as 0. MAX("id")
    // finds the new row because init emptied the table; the id itself need not be 1.
    qint64 serverRow()
    {
        m_a->exec(QStringLiteral("INSERT INTO \"tst_fit\" (\"t\") VALUES (?)"), {QStringLiteral("row")});
        return m_a->scalar(QStringLiteral("SELECT MAX(\"id\") FROM \"tst_fit\"")).toLongLong();
    }

    // Reads past the cursors, straight from the table. sqlName turns a field name such as "A" into
    // the quoted spelling that the hand-written statements use.
    QVariant serverValue(const QString &column, qint64 id)
    {
        return m_a->scalar(QStringLiteral("SELECT %1 FROM \"tst_fit\" WHERE \"id\" = ?").arg(sqlName(column)), {id});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips all the tests of the class, so nothing below runs without
        // its connections.
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_a = m_backend.open();
        m_b = m_backend.open();
        // The schema comes before the container, because Container::parse resolves the view's
        // table and its "*" columns against it.
        m_schema = Schema::parse(QString::fromLatin1(kSchema), QStringLiteral("tst_fit"));
        m_schema.create(*m_a, QStringLiteral("shipping"));
        m_container = Container::parse(R"({"name": "fit", "connections": {"tavo출하": "shipping"},
            "views": [{"name": "수치", "connection": "tavo출하", "table": "TST_FIT", "columns": "*"}]})",
                                       m_schema, QStringLiteral("fit"));
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        tst::Backend::clear(*m_a, {QStringLiteral("TST_FIT")});
    }

    void valuesAgainstFieldTypes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("stored");
        // Field and value are what goes in, stored is what must come back after rounding. The
        // refuse helper below puts 0.0 there, which its rows do not use.
        auto add = [](const char *name, const char *field, double value, double stored) {
            QTest::newRow(name) << QString::fromLatin1(field) << value << false << stored;
        };
        auto refuse = [](const char *name, const char *field, double value) {
            QTest::newRow(name) << QString::fromLatin1(field) << value << true << 0.0;
        };
        // N(10,2): the width counts sign and point.
        add("N10.2 widest", "A", 9999999.99, 9999999.99);
        // The minus sign costs one place: -999999.99 is 10 characters and fits, while -9999999.99
        // is 11 and is refused.
        add("N10.2 widest negative", "A", -999999.99, -999999.99);
        refuse("N10.2 negative one digit too many", "A", -9999999.99);
        refuse("N10.2 one digit too many", "A", 99999999.99);
        // Written with two decimals this would take 11 characters, but 12345678.9 takes 10 and
        // loses nothing, so it is accepted.
        add("N10.2 fewer decimals, none lost", "A", 12345678.9, 12345678.9);
        add("N10.2 rounded half away", "A", 2.345, 2.35);
        // Rounding gives 10000000.00, which is 11 characters. Its decimals are zeros, so fewer of
        // them can be written and the number still fits.
        add("N10.2 rounded up a digit longer", "A", 9999999.995, 10000000.0);
        add("N10.2 no negative zero", "A", -0.004, 0.0);
        refuse("N10.2 NaN", "A", kNaN);
        refuse("N10.2 infinity", "A", kInf);
        refuse("N10.2 minus infinity", "A", -kInf);
        // N(10,0).
        add("N10.0 widest", "B", 9999999999.0, 9999999999.0);
        add("N10.0 widest negative", "B", -999999999.0, -999999999.0);
        refuse("N10.0 too wide", "B", 10000000000.0);
        refuse("N10.0 too wide negative", "B", -1000000000.0);
        // Halves go away from zero, on both sides: 2.5 becomes 3 and -2.5 becomes -3. Rounding to
        // the even neighbour would give 2 and -2.
        add("N10.0 rounded", "B", 2.5, 3.0);
        add("N10.0 rounded negative", "B", -2.5, -3.0);
        // N(3,0): a trip count.
        add("N3 999", "C", 999.0, 999.0);
        refuse("N3 1000", "C", 1000.0);
        add("N3 -99", "C", -99.0, -99.0);
        refuse("N3 -100", "C", -100.0);
        add("N3 999.4 rounds down", "C", 999.4, 999.0);
        // The width is judged after rounding: 999.5 becomes 1000, four characters in a field of
        // three, while 999.4 above becomes 999 and fits.
        refuse("N3 999.5 rounds past", "C", 999.5);
        // N(7,2): quantities.
        add("N7.2 widest", "D", 9999.99, 9999.99);
        refuse("N7.2 12345.67", "D", 12345.67);
        add("N7.2 12345.6 fits whole", "D", 12345.6, 12345.6);
        add("N7.2 -999.99", "D", -999.99, -999.99);
        refuse("N7.2 -1000.01", "D", -1000.01);
        // Currency: a 64-bit count of ten-thousandths.
        add("Y widest", "Y", 922337203685477.0, 922337203685477.0);
        add("Y widest negative", "Y", -922337203685477.0, -922337203685477.0);
        refuse("Y too big", "Y", 922337203685478.0);
        refuse("Y too small", "Y", -922337203685478.0);
        add("Y four decimals", "Y", 1.23456, 1.2346);
        refuse("Y NaN", "Y", kNaN);
        refuse("Y infinity", "Y", kInf);
        // Integer.
        add("I widest", "I", 2147483647.0, 2147483647.0);
        add("I widest negative", "I", -2147483648.0, -2147483648.0);
        refuse("I too big", "I", 2147483648.0);
        refuse("I too small", "I", -2147483649.0);
        add("I rounded", "I", 2.5, 3.0);
        refuse("I NaN", "I", kNaN);
        // Double.
        add("B huge", "F", 1e300, 1e300);
        add("B tenth", "F", 0.1, 0.1);
        refuse("B NaN", "F", kNaN);
        refuse("B minus infinity", "F", -kInf);
    }
    void valuesAgainstFieldTypes()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(bool, refused);
        QFETCH(double, stored);
        // Used for both paths, so a local table and a view must refuse with the same error number
        // and name the field. A failed check in here returns from the lambda only, and the test
        // body goes on. NaN and infinities are left out of the digits check.
        auto checkRefusal = [&](const EngineError &e) {
            QCOMPARE(e.number(), int(ErrDataType));
            QVERIFY2(e.message().contains(field), qPrintable(e.message()));
            if (std::isfinite(value))
                QVERIFY2(e.message().contains(shortest(value)), qPrintable(e.message()));
        };

        // A local table.
        const QString path = LocalTable::create(m_dir.filePath(QStringLiteral("fit")), localFields());
        {
            // The block closes the table before it is opened again below, so the second check
            // reads what reached the disk.
            LocalTable t(path, LocalTable::Mode::Exclusive);
            t.appendBlank();
            try {
                t.replace(field, Value(value));
                QVERIFY2(!refused, "a number the field cannot hold was taken");
                QCOMPARE(t.value(field).toNumber(), stored);
            } catch (const EngineError &e) {
                QVERIFY2(refused, qPrintable(e.message()));
                checkRefusal(e);
                // A refused replace leaves the blank record's 0 in place, with no rounded or cut
                // number.
                QCOMPARE(t.value(field).toNumber(), 0.0);
            }
        }
        {
            LocalTable t(path);
            QCOMPARE(t.value(field).toNumber(), refused ? 0.0 : stored);
        }
        if (!onServer(field))
            return;

        // A view of the server: the same outcome, and the same on both servers.
        const qint64 id = serverRow();
        auto v = view(*m_a);
        QCOMPARE(v->recordCount(), 1);
        try {
            v->replace(field, Value(value));
            // QVERIFY2 returns from the test instead of throwing, so the catch below sees only
            // errors of the engine. Either replace or send may raise the refusal.
            QVERIFY2(!refused, "a number the field cannot hold was taken");
            v->send();
        } catch (const EngineError &e) {
            QVERIFY2(refused, qPrintable(e.message()));
            checkRefusal(e);
            // The refused value must not stay in the cursor's buffer, where a later send would
            // pick it up.
            QVERIFY(!v->hasPendingChanges());
        }
        QCOMPARE(serverValue(field, id).toDouble(), refused ? 0.0 : stored);
        // Opened on the other connection, so a value that was never committed would not show here.
        auto other = view(*m_b);
        QCOMPARE(other->value(field).toNumber(), refused ? 0.0 : stored);
    }

    // A statement that computes on the server ("nuge" + 1) passes no field:
    // SQLite refuses what PostgreSQL's NUMERIC(w,d) refuses.
    void serverArithmeticKeepsTheWidth_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("step");
        QTest::addColumn<bool>("refused");
        QTest::newRow("N3 998 + 1") << "C" << 998.0 << 1.0 << false;
        QTest::newRow("N3 999 + 1") << "C" << 999.0 << 1.0 << true;
        // Four characters with the sign, which the field N(3,0) would refuse, yet the column takes
        // it: on the server only the digits count. The step to -1000 then needs a fourth digit.
        QTest::newRow("N3 -999 - 1") << "C" << -999.0 << -1.0 << true;
        QTest::newRow("N7.2 99999.98 + 0.01") << "D" << 99999.98 << 0.01 << false;
        QTest::newRow("N7.2 99999.99 + 0.01") << "D" << 99999.99 << 0.01 << true;
        QTest::newRow("N10.0 9999999999 + 1") << "B" << 9999999999.0 << 1.0 << true;
    }
    void serverArithmeticKeepsTheWidth()
    {
        QFETCH(QString, column);
        QFETCH(double, start);
        QFETCH(double, step);
        QFETCH(bool, refused);
        const QString col = sqlName(column);
        // Inserted by plain SQL because some start values, such as 99999.98 in N(7,2), are too
        // wide for the field and could not be put in through a view.
        m_a->exec(QStringLiteral("INSERT INTO \"tst_fit\" (%1) VALUES (?)").arg(col), {start});
        const qint64 id = m_a->scalar(QStringLiteral("SELECT MAX(\"id\") FROM \"tst_fit\"")).toLongLong();
        bool failed = false;
        try {
            m_a->exec(QStringLiteral("UPDATE \"tst_fit\" SET %1 = %1 + ? WHERE \"id\" = ?").arg(col), {step, id});
        } catch (const EngineError &e) {
            failed = true;
            QVERIFY2(e.message().contains(QLatin1String("overflow")), qPrintable(e.message()));
        }
        QCOMPARE(failed, refused);
        // A refused update leaves the start value, so 999 + 1 still reads 999. The sums are
        // doubles, hence the fuzzy comparison.
        QVERIFY(qFuzzyCompare(serverValue(column, id).toDouble(), refused ? start : start + step));
        // An insert beyond the width is refused the same way.
        QVERIFY_THROWS_EXCEPTION(EngineError,
                                 m_a->exec(QStringLiteral("INSERT INTO \"tst_fit\" (%1) VALUES (?)").arg(col), {start + (start > 0 ? 1.0 : -1.0) * 1e10}));
        // The 1e10 added away from zero is too wide for each column tested, so only the row from
        // the start of the test may remain.
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"tst_fit\"")).toInt(), 1);
    }

    // What no server holds as sent never leaves the station: refused with
    // ErrDataType before the statement runs, inside a unit of work with
    // everything else of it.
    void valuesNoServerHolds_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("NaN") << "A" << QVariant(kNaN);
        QTest::newRow("infinity") << "A" << QVariant(kInf);
        QTest::newRow("minus infinity") << "B" << QVariant(-kInf);
        QTest::newRow("NUL inside") << "T" << QVariant(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"));
        QTest::newRow("NUL at the end") << "T" << QVariant(QStringLiteral("ab") + QChar(0));
    }
    void valuesNoServerHolds()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        const qint64 id = serverRow();
        const QString sql = QStringLiteral("UPDATE \"tst_fit\" SET %1 = ? WHERE \"id\" = ?").arg(sqlName(column));
        try {
            m_a->exec(sql, {value, id});
            QFAIL("sent");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), int(ErrDataType));
            QVERIFY(e.statement().contains(QLatin1String("UPDATE")));
        }
        {
            // The first statement is a valid one, queued ahead of the refused one. Neither exec
            // throws; the error comes from commit, and "c" must still read 0 afterwards.
            UnitOfWork w(*m_a);
            w.exec(QStringLiteral("UPDATE \"tst_fit\" SET \"c\" = 5 WHERE \"id\" = ?"), {id});
            w.exec(sql, {value, id});
            QVERIFY_THROWS_EXCEPTION(EngineError, w.commit());
        }
        // A transaction left open would carry over into the next data row, which uses the same
        // connection.
        QVERIFY(!m_a->inTransaction());
        QCOMPARE(serverValue(QStringLiteral("C"), id).toDouble(), 0.0);
        QCOMPARE(serverValue(QStringLiteral("T"), id).toString().trimmed(), QStringLiteral("row"));
        QCOMPARE(serverValue(QStringLiteral("A"), id).toDouble(), 0.0);

        // Through a view the field refuses it as it is put into the row.
        auto v = view(*m_a);
        // The data rows hold only texts and doubles, so whatever is not a QString is passed on as
        // a number.
        const Value asValue = value.typeId() == QMetaType::QString ? Value(value.toString()) : Value(value.toDouble());
        try {
            v->replace(column, asValue);
            QFAIL("taken into the row");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), int(ErrDataType));
            QVERIFY2(e.message().contains(column), qPrintable(e.message()));
        }
        QVERIFY(!v->hasPendingChanges());
        v->close();
        QCOMPARE(serverValue(QStringLiteral("T"), id).toString().trimmed(), QStringLiteral("row"));
    }
};

QTEST_GUILESS_MAIN(TstNumberFit)
#include "tst_number_fit.moc"
