// Typed entry as the engine converts it: texts against field types, the
// numbers that pictures print read back, and texts that are no value.
#include "engine/dates.h"
#include "engine/field_input.h"
#include "engine/numbers.h"

#include <QTest>
#include <type_traits>

using eng::FieldDef;
using eng::Value;

// A pointer of any other character type would become .T. through the bool
// constructor; a UTF-16 literal is a text.
static_assert(std::is_constructible_v<Value, const char16_t *>);
// These pointers must be rejected at compile time; a loosened constructor would turn a text
// pointer into a logical value without a warning.
static_assert(!std::is_constructible_v<Value, const QChar *>);
static_assert(!std::is_constructible_v<Value, const void *>);
static_assert(!std::is_constructible_v<Value, const int *>);

class TstFieldInput : public QObject {
    Q_OBJECT
private slots:
    void utf16LiteralIsText();
    void entries_data();
    void entries();
    void picturesReadBack_data();
    void picturesReadBack();
};

void TstFieldInput::utf16LiteralIsText()
{
    // Checks the overload at run time as well: the literal must arrive as characters, not as a
    // logical value.
    const Value v(u"가나");
    QVERIFY(v.isText());
    QCOMPARE(v.toText(), QStringLiteral("가나"));
    QVERIFY(Value("가나").isText());
}

// A row fills either value or refusal. An empty refusal means the entry must be accepted, which is
// why the blank results need no extra mark.
void TstFieldInput::entries_data()
{
    QTest::addColumn<QString>("type"); // type letter, width, decimals: "N7.2"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value"); // as stored, empty when refused
    QTest::addColumn<QString>("refusal");
    QTest::newRow("plain") << "N7.2" << "1234.5" << "1234.5" << "";
    QTest::newRow("thousands as printed") << "N9.2" << "  1,234,567.50" << "1234567.5" << "";
    QTest::newRow("negative with marks") << "N9.2" << "-1,234.5" << "-1234.5" << "";
    QTest::newRow("plus sign") << "N7.2" << "+5" << "5" << "";
    QTest::newRow("point first") << "N7.2" << ".5" << "0.5" << "";
    QTest::newRow("point last") << "N7.2" << "5." << "5" << "";
    // Blank input is accepted as 0, while a lone sign further down is refused.
    QTest::newRow("blank is zero") << "N7.2" << "   " << "0" << "";
    QTest::newRow("rounded half away") << "N7.2" << "2.345" << "2.35" << "";
    QTest::newRow("integer field rounds") << "N4.0" << "-12.5" << "-13" << "";
    QTest::newRow("letters") << "N7.2" << "abc" << "" << "숫자가 아닙니다";
    QTest::newRow("trailing unit") << "N7.2" << "12t" << "" << "숫자가 아닙니다";
    // Thousands marks are accepted just where they split groups of three; 1,2345 is refused and
    // not read as 12345.
    QTest::newRow("misplaced marks") << "N7.2" << "1,2345" << "" << "숫자가 아닙니다";
    QTest::newRow("marks in a short group") << "N7.2" << "12,34" << "" << "숫자가 아닙니다";
    QTest::newRow("two points") << "N7.2" << "1.2.3" << "" << "숫자가 아닙니다";
    QTest::newRow("lone sign") << "N7.2" << "-" << "" << "숫자가 아닙니다";
    QTest::newRow("overflow stars") << "N7.2" << "***.**" << "" << "숫자가 아닙니다";
    // Five digits do not fit a width of four, and the entry is refused, not cut.
    QTest::newRow("too wide") << "N4.0" << "12345" << "" << "들어가지 않습니다";
    QTest::newRow("date") << "D8.0" << "2024.03.07" << "2024.03.07" << "";
    QTest::newRow("date with slashes") << "D8.0" << "2024/3/7" << "2024.03.07" << "";
    // An untouched date entry, separators and blanks, means the empty date. A partly filled one,
    // as in the half date below, is refused.
    QTest::newRow("empty date text") << "D8.0" << "    .  .  " << "    .  .  " << "";
    QTest::newRow("no such day") << "D8.0" << "2024.02.30" << "" << "없는 날짜";
    QTest::newRow("half a date") << "D8.0" << "2024.03.  " << "" << "없는 날짜";
    QTest::newRow("logical yes") << "L1.0" << "y" << ".T." << "";
    QTest::newRow("logical blank") << "L1.0" << "" << ".F." << "";
    QTest::newRow("logical other") << "L1.0" << "maybe" << "" << "참(T, Y) 또는 거짓(F, N)";
    // Two syllables take four of the six bytes, so two blanks follow.
    QTest::newRow("text padded") << "C6.0" << "가나" << "가나  " << "";
    QTest::newRow("text not in CP949") << "C6.0" << "😀" << "" << "CP949";
}

namespace {
// Takes a spec apart: N7.2 gives type N, width 7 and 2 decimals. The decimals must be written even
// when they are 0, since the part after the point is read unconditionally.
FieldDef field(const QString &spec)
{
    const QStringList wd = spec.mid(1).split(QLatin1Char('.'));
    return {QStringLiteral("F"), char(spec.at(0).toLatin1()), wd[0].toInt(), wd[1].toInt()};
}

// Fifteen significant digits keep binary noise out of the text, so 2.35 is not shown with a tail
// of digits.
QString stored(const Value &v)
{
    if (v.isDate())
        return eng::dateText(v.toDate());
    return v.isNumber() ? QString::number(v.toNumber(), 'g', 15) : v.toDisplay();
}
} // namespace

void TstFieldInput::entries()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    const eng::Entry e = eng::fieldFromEntry(field(type), text);
    if (refusal.isEmpty()) {
        QVERIFY2(e.accepted(), qPrintable(e.refusal));
        QCOMPARE(stored(e.value), value);
    } else {
        QVERIFY(!e.accepted());
        // The table holds just a characteristic part of the message, so its wording around that
        // part may change.
        QVERIFY2(e.refusal.contains(refusal), qPrintable(e.refusal));
    }
}

void TstFieldInput::picturesReadBack_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("number");
    // Crosses six pictures with nine numbers, from zero and negatives up to nine digits.
    for (const char *pic : {"9.99", "999.99", "9,999.99", "999,999,999", "99,999", "###,###.##"})
        for (const double n : {0.0, 1.0, -5.25, 12.5, 999.99, 1234.5, 24500.0, -123456.0, 987654321.0}) {
            // A number too large for the picture, such as 1234.5 in 9.99, has no digits to read
            // back, so the pair is left out.
            if (eng::pictureEx(n, QString::fromLatin1(pic)).overflow)
                continue;
            QTest::addRow("%s %g", pic, n) << QString::fromLatin1(pic) << n;
        }
}

// Whatever a picture shows, typed back or left as shown, is the number again.
void TstFieldInput::picturesReadBack()
{
    QFETCH(QString, picture);
    QFETCH(double, number);
    const QString shown = eng::picture(number, picture);
    // -1 is none of the numbers in the table, so a result that was not written would be noticed.
    double back = -1;
    QVERIFY2(eng::readEntryNumber(shown, &back), qPrintable(shown));
    // Counts the characters after the point: in 9.99 that is 4 - 1 - 1 = 2. A picture without a
    // point has 0 decimals.
    const int decimals = picture.contains(QLatin1Char('.')) ? int(picture.size() - picture.indexOf(QLatin1Char('.')) - 1) : 0;
    // What comes back is the number as rounded by the picture: 12.5 shown through 99,999 must read
    // back as 13.
    QCOMPARE(back, eng::roundHalfAway(number, decimals));
}

QTEST_MAIN(TstFieldInput)
#include "tst_field_input.moc"
