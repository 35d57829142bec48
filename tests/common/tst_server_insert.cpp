// The server-insert programs: their column lists against the schema, the
// value forms, and rows inserted into SQLite (tst_server_insert_sqlite) and
// PostgreSQL (tst_server_insert_pg): texts arrive padded and unchanged, a
// number sent as text lands as a number, and a row that cannot be sent or
// that the server refuses is rolled back, reported and answered false.
#include "server/serverfixture.h"

#include "common/server_insert.h"
#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "support/responder.h"
#include "support/uitest.h"

using namespace st;
using eng::Value;

namespace {

const QString kErrTitle = QStringLiteral("에러 발생");
// The work day handed to every insert, in the text form that dates are sent in.
const QString kDay = QStringLiteral("2024.03.07");

// A one-row record set with the fields of a server table, as the callers
// prepare it; wide: that numeric field holds more than its column takes.
std::unique_ptr<eng::MemCursor> rowOf(const QString &table, const QString &wide = {})
{
    // This is a copy, so widening a field below leaves the shared schema as it is for the other
    // tests.
    eng::FieldList fields = tst::schema().table(table)->columns;
    // wide must name a field of the table, since the index found is used directly. With a width of
    // 12 the row can hold a number such as 1234567 that the program's form has no room for, so the
    // refusal comes from the form.
    if (!wide.isEmpty())
        fields[eng::findField(fields, wide)].width = 12;
    auto c = std::make_unique<eng::MemCursor>(QStringLiteral("TMP_") + table, fields);
    // The blank record gives every field its empty value, so a test fills in just the fields it is
    // about.
    c->appendBlank();
    return c;
}

int count(eng::Connection &c, const QString &table)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(eng::sqlName(table))).toInt();
}

} // namespace

// Qt Test calls initTestCase once and init before each test function and each data row. The tests
// therefore share the two connections but start from emptied tables.
class TstServerInsert : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    // The programs write to two databases, and InsertProgram::sales tells which. Both connections
    // are declared after m_backend, so they are destroyed before it.
    std::unique_ptr<eng::Connection> m_shipping, m_sales;

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_shipping = m_backend.open(QStringLiteral("shipping"));
        m_sales = m_backend.open(QStringLiteral("sales"));
    }

    void init()
    {
        // Several tests insert the same order number, 1240307001. Without this clearing, a row
        // left by one of them would make the next insert a duplicate, and the row counts would be
        // off.
        tst::Backend::clear(*m_shipping, {QStringLiteral("CAR"), QStringLiteral("YEJUNG"), QStringLiteral("SONGJANG")});
        tst::Backend::clear(*m_sales, {QStringLiteral("K17A"), QStringLiteral("K18A"), QStringLiteral("ZTLM110")});
    }

    // Every program's columns exist in its table, in its database, with the
    // type its value form needs; the counts are the programs' own.
    void columnsAgainstSchema_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("columns");
        // The names are the keys that insertProgram() looks up, and the numbers are how many
        // columns each program must list. Adding or removing a column in a program means changing
        // its number here.
        const QList<std::pair<const char16_t *, int>> programs = {
            {u"SQL\\거래처", 30},   {u"SQL\\관수주문서", 27}, {u"SQL\\민수주문서", 31},
            {u"SQL\\배합입력", 39}, {u"SQL\\송장입력2", 43},  {u"SQL\\송장입력", 43},
            {u"SQL\\예정입력", 49}, {u"SQL\\차량입력", 5},    {u"SQL\\현장입력", 13},
        };
        for (const auto &[name, n] : programs)
            QTest::newRow(QString::fromUtf16(name).toUtf8().constData()) << QString::fromUtf16(name) << n;
    }
    void columnsAgainstSchema()
    {
        QFETCH(QString, program);
        QFETCH(int, columns);
        const InsertProgram &p = insertProgram(program);
        QCOMPARE(p.columns.size(), columns);
        const eng::TableDef *t = tst::schema().table(p.table);
        // A missing table has to stop the test here, because t is dereferenced from the next line
        // on.
        QVERIFY2(t, qPrintable(p.table));
        QCOMPARE(t->database, p.sales ? QStringLiteral("sales") : QStringLiteral("shipping"));
        QSet<QString> seen;
        for (const InsertColumn &c : p.columns) {
            // Names are compared in upper case, so two spellings that differ only in case count as
            // the same column.
            QVERIFY2(!seen.contains(c.name.toUpper()), qPrintable(c.name + QStringLiteral(" twice")));
            seen << c.name.toUpper();
            const int i = eng::findField(t->columns, c.name);
            // A negative index means the table has no such column; it must be caught before the
            // index is used.
            QVERIFY2(i >= 0, qPrintable(p.table + QLatin1Char('.') + c.name));
            const eng::FieldDef &f = t->columns[i];
            switch (c.form) {
            case InsertForm::Text:
                QVERIFY2(f.type == 'C', qPrintable(c.name));
                break;
            case InsertForm::Number:
            case InsertForm::NumberText:
                // The decimals must match the column exactly, or rounding in the form would keep
                // more or fewer places than the server does. The width is not compared here.
                QVERIFY2(f.type == 'N' && f.decimals == c.decimals, qPrintable(c.name));
                break;
            case InsertForm::Date:
            case InsertForm::DateOrEmpty:
            case InsertForm::WorkDay:
                QVERIFY2(f.type == 'D', qPrintable(c.name));
                break;
            }
        }
    }

    // One value as its form sends it.
    void valueForms_data()
    {
        QTest::addColumn<int>("form");
        // A letter for the field type, then the width and, after a point, the decimals: N8.3 is a
        // number 8 wide with 3 decimals.
        QTest::addColumn<QString>("type"); // field of the row: C10, N8.3, D
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QVariant>("sent"); // invalid: refused
        const int text = int(InsertForm::Text), number = int(InsertForm::Number), asText = int(InsertForm::NumberText),
                  date = int(InsertForm::Date), date0 = int(InsertForm::DateOrEmpty), day = int(InsertForm::WorkDay);
        QTest::newRow("rounded to the form's decimals") << number << "N8.3" << QVariant(2.346) << 5 << 2 << QVariant(2.35);
        QTest::newRow("half away from zero") << number << "N8.3" << QVariant(-2.345) << 6 << 2 << QVariant(-2.35);
        // With two decimals 12345.68 needs 8 characters but the form has 7, so one decimal is
        // given up and 12345.7 fits exactly.
        QTest::newRow("fewer decimals where they do not fit") << number << "N10.3" << QVariant(12345.678) << 7 << 2
                                                              << QVariant(12345.7);
        // Only decimals can be given up. 1000 has four digits before the point and the form has
        // room for three, so no value is sent.
        QTest::newRow("whole part too wide is refused") << number << "N8.3" << QVariant(1000.0) << 3 << 0 << QVariant();
        // The three digits alone would fit; the minus sign makes it four characters.
        QTest::newRow("sign counts in the width") << number << "N8.3" << QVariant(-100.0) << 3 << 0 << QVariant();
        // The value stays a string, right-aligned in the form's 6 characters, which explains the
        // leading blank.
        QTest::newRow("as text keeps the form's text") << asText << "N8.3" << QVariant(11.4) << 6 << 2 << QVariant(" 11.40");
        QTest::newRow("text padded, never trimmed") << text << "C10" << QVariant(" ab") << 0 << 0 << QVariant(" ab       ");
        QTest::newRow("quote comma parenthesis") << text << "C10" << QVariant("O'K, (a)") << 0 << 0 << QVariant("O'K, (a)  ");
        // Padding counts CP949 bytes, not characters: the two syllables take 4 bytes, so 6 blanks
        // fill the 10.
        QTest::newRow("Korean padded to bytes") << text << "C10" << QVariant("한빛") << 0 << 0 << QVariant("한빛      ");
        QTest::newRow("date") << date << "D" << QVariant(QDate(2024, 3, 7)) << 0 << 0 << QVariant("2024.03.07");
        // Date and DateOrEmpty differ only for an empty date: the first sends the blank date with
        // its points, the second an empty string.
        QTest::newRow("empty date") << date << "D" << QVariant(QDate()) << 0 << 0 << QVariant("    .  .  ");
        QTest::newRow("empty date as empty text") << date0 << "D" << QVariant(QDate()) << 0 << 0 << QVariant("");
        QTest::newRow("date as text when set") << date0 << "D" << QVariant(QDate(2023, 12, 1)) << 0 << 0
                                               << QVariant("2023.12.01");
        // The row's date differs from kDay on purpose, so a form that read the row would fail.
        QTest::newRow("work day whatever the row holds") << day << "D" << QVariant(QDate(2020, 1, 1)) << 0 << 0
                                                         << QVariant(kDay);
    }
    void valueForms()
    {
        QFETCH(int, form);
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        QFETCH(int, width);
        QFETCH(int, decimals);
        QFETCH(QVariant, sent);
        eng::FieldDef f{QStringLiteral("X"), type.front().toLatin1(), 8, 0};
        if (type != QLatin1String("D")) {
            // The type letter is cut off before the split. For C10 there is no second part, and
            // value(1) then gives an empty string, which becomes 0 decimals. A D field keeps the
            // defaults set above.
            const QStringList wd = type.mid(1).split(QLatin1Char('.'));
            f.width = wd[0].toInt();
            f.decimals = wd.value(1).toInt();
        }
        eng::MemCursor row(QStringLiteral("row"), {f});
        row.appendBlank();
        // The row needs a Value of the field's own kind, so the type held in the variant picks the
        // constructor.
        if (value.typeId() == QMetaType::QDate)
            row.replace(0, Value(value.toDate()));
        else if (value.typeId() == QMetaType::Double)
            row.replace(0, Value(value.toDouble()));
        else
            row.replace(0, Value(value.toString()));
        const InsertColumn c{QStringLiteral("X"), InsertForm(form), width, decimals};
        if (!sent.isValid()) {
            try {
                insertValue(c, row, kDay);
                // Reached only when insertValue() returns instead of throwing.
                QFAIL("a number too wide for its form was sent");
            } catch (const eng::EngineError &e) {
                QCOMPARE(e.number(), int(eng::ErrDataType));
                QVERIFY2(e.message().contains(QLatin1String("X")), qPrintable(e.message())); // names the column
            }
            return;
        }
        const QVariant got = insertValue(c, row, kDay);
        if (sent.typeId() == QMetaType::Double) {
            QCOMPARE(got.typeId(), int(QMetaType::Double));
            QCOMPARE(got.toDouble(), sent.toDouble());
        } else {
            QCOMPARE(got.typeId(), int(QMetaType::QString));
            QCOMPARE(got.toString(), sent.toString());
        }
    }

    // A field the row lacks refuses the whole row before anything is sent.
    void missingField()
    {
        eng::MemCursor row(QStringLiteral("row"), {{QStringLiteral("CNO"), 'C', 4, 0}});
        row.appendBlank();
        try {
            // insertStatement() takes no connection, so the error must come from building the
            // statement. The row holds CNO alone, and NAME is the field reported.
            insertStatement(insertProgram(QStringLiteral("SQL\\차량입력")), row, kDay);
            QFAIL("a row without NAME was sent");
        } catch (const eng::EngineError &e) {
            QCOMPARE(e.number(), int(eng::ErrFieldNotFound));
            QVERIFY(e.message().contains(QLatin1String("NAME")));
        }
    }

    // The truck's tare goes as text and lands as a number; texts arrive
    // with their trailing blanks and unchanged; the result box says 1.
    void truckAndOrderRows()
    {
        tst::MessageBoxResponder boxes;
        // The box opens inside runInsert(), so its answer has to be prepared first. The result is
        // shown right-aligned in 10 characters.
        boxes.expect(QStringLiteral("         1"), QStringLiteral("확인"), ui::ID::OK);
        auto car = rowOf(QStringLiteral("CAR"));
        car->replace(u"CNO", Value(QStringLiteral("3521")));
        car->replace(u"NAME", Value(QStringLiteral("김영수")));
        car->replace(u"BINCAR", Value(11.42));
        QVERIFY(runInsert(m_shipping.get(), insertProgram(QStringLiteral("SQL\\차량입력")), *car, kDay));
        QVERIFY2(boxes.ok(), qPrintable(boxes.report()));
        // The addition is done by the server, so the result shows how the tare is stored there and
        // not just how the client converts it.
        const eng::SqlRows r = m_shipping->query(QStringLiteral("SELECT \"bincar\" + 0.01, \"name\" FROM \"car\""));
        QCOMPARE(r.rows.size(), size_t(1));
        QCOMPARE(r.rows[0][0].toDouble(), 11.43); // arithmetic: a number on the server
        QCOMPARE(r.rows[0][1].toString(), QStringLiteral("김영수    ")); // 10 bytes
        // typeof() is a SQLite function. SQLite keeps a type with each value, so it can tell
        // whether the text was turned into a number on storing.
        if (!m_backend.isPg())
            QCOMPARE(m_shipping->scalar(QStringLiteral("SELECT typeof(\"bincar\") FROM \"car\"")).toString(),
                     QStringLiteral("real"));

        auto order = rowOf(QStringLiteral("K17A"));
        order->replace(u"D17_ORDER", Value(QStringLiteral("1240307001")));
        // The quote, comma and parentheses would break a statement that pasted the text in
        // unescaped.
        order->replace(u"D11_CNAME", Value(QStringLiteral("O'Neil, (주)한빛)")));
        order->replace(u"D17_QTY", Value(120.456));
        order->replace(u"DATE", Value(QDate(2024, 3, 7)));
        QVERIFY(runInsert(m_sales.get(), insertProgram(QStringLiteral("SQL\\민수주문서")), *order, kDay));
        const eng::SqlRows o = m_sales->query(
            QStringLiteral("SELECT \"d11_cname\", \"d17_qty\", \"date\", \"ye_date\", \"d17_order\" FROM \"k17a\""));
        QCOMPARE(o.rows.size(), size_t(1));
        const QString name = o.rows[0][0].toString();
        QVERIFY(name.startsWith(QStringLiteral("O'Neil, (주)한빛)")));
        // The name takes 17 bytes in CP949, so 13 blanks must have come along to make the column's
        // 30.
        QCOMPARE(eng::cp949::width(name), 30);
        QCOMPARE(o.rows[0][1].toDouble(), 120.46);
        QCOMPARE(o.rows[0][2].toString(), QStringLiteral("2024.03.07"));
        // YE_DATE was left blank in the row and is stored as the empty date text, not as NULL.
        QCOMPARE(o.rows[0][3].toString(), eng::kEmptyDateText);
    }

    // A row that cannot go or that the server refuses: rolled back,
    // reported through Err_chk with the reason, false.
    void refusedRows_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("reported"); // part of the Err_chk text
        QTest::newRow("a number too wide for its form") << "wide" << "D17_QTY";
        // The reason comes from the database server, whose wording depends on the backend, so the
        // empty string accepts any text.
        QTest::newRow("an order number already taken") << "duplicate" << "";
        QTest::newRow("not connected") << "closed" << "영업 서버";
    }
    void refusedRows()
    {
        QFETCH(QString, why);
        QFETCH(QString, reported);
        // Stands in for the error handler's host and counts the rollbacks it is asked for.
        tst::TestErrorHost host;
        tst::MessageBoxResponder boxes;
        auto order = rowOf(QStringLiteral("K17A"), QStringLiteral("D17_QTY"));
        order->replace(u"D17_ORDER", Value(QStringLiteral("1240307001")));
        if (why == QLatin1String("duplicate")) {
            // The first order goes in by plain SQL, before the rows are counted: before is 1 in
            // this case and 0 in the others.
            m_sales->exec(QStringLiteral("INSERT INTO \"k17a\" (\"d17_order\") VALUES ('1240307001')"));
        } else if (why == QLatin1String("wide")) {
            order->replace(u"D17_QTY", Value(1234567.0)); // seven digits for a 6.2 form
        }
        const int before = count(*m_sales, QStringLiteral("K17A"));
        boxes.expectContaining(reported, kErrTitle, ui::ID::Yes);
        // A null connection plays the part of a server that is not connected; m_sales itself stays
        // open for the counts.
        eng::Connection *c = why == QLatin1String("closed") ? nullptr : m_sales.get();
        QVERIFY(!runInsert(c, insertProgram(QStringLiteral("SQL\\민수주문서")), *order, kDay));
        QVERIFY2(boxes.ok(), qPrintable(boxes.report()));
        QVERIFY(boxes.seen().first().text.contains(QStringLiteral("SQL\\민수주문서"))); // the program's name
        QCOMPARE(count(*m_sales, QStringLiteral("K17A")), before);
        // An open transaction would carry over into the next statements on this shared connection.
        QVERIFY(!m_sales->inTransaction());
        // The rollback is counted without a connection as well. The count is read before the truck
        // insert below, so it covers the order insert alone.
        QCOMPARE(host.rollbacks, 1);

        // The truck program shows its failure as -1.
        boxes.expectContaining(QString(), kErrTitle, ui::ID::Yes);
        // This program shows its result box after a failure too, so two boxes are prepared: the
        // error report and the -1.
        boxes.expect(QStringLiteral("        -1"), QStringLiteral("확인"), ui::ID::OK);
        auto car = rowOf(QStringLiteral("CAR"), QStringLiteral("BINCAR"));
        car->replace(u"BINCAR", Value(1234567.0));
        QVERIFY(!runInsert(m_shipping.get(), insertProgram(QStringLiteral("SQL\\차량입력")), *car, kDay));
        QVERIFY2(boxes.ok(), qPrintable(boxes.report()));
        // init() emptied the table and this test adds no truck by other means, so any row here
        // would come from the refused insert.
        QCOMPARE(count(*m_shipping, QStringLiteral("CAR")), 0);
    }
};

QTEST_MAIN(TstServerInsert)
#include "tst_server_insert.moc"
