// The expression language: grammar and functions as a table of cases, the
// condition texts the entity filters build, key ordering, alias.field and
// bound variables.
#include "engine/clock.h"
#include "engine/error.h"
#include "engine/expression.h"
#include "engine/work_areas.h"

#include <QTest>

using namespace eng;

namespace {

// Each entry is name, type letter, width and decimals. Widths of C fields count CP949 bytes, so
// NAME holds five Hangul syllables or ten Latin letters. The row tuples in yejung() follow this
// field order.
FieldList yejungFields()
{
    return {{QStringLiteral("법인코드"), 'C', 3, 0}, {QStringLiteral("HON"), 'N', 1, 0},
            {QStringLiteral("CODE"), 'N', 2, 0},   {QStringLiteral("STA_TIME"), 'C', 1, 0},
            {QStringLiteral("NAME"), 'C', 10, 0},  {QStringLiteral("DAY"), 'D', 8, 0},
            {QStringLiteral("OK"), 'L', 1, 0},     {QStringLiteral("YE"), 'N', 7, 2}};
}

// Builds a fresh four-row table for each caller, so one test's filter, order or deletion can't
// reach another. In record order CODE is 10, 2, 7, 3 and HON is 0, 1, 2, 3. The expected lists in
// the tests rest on these values, so a changed cell means working through those tests again. The
// cursor comes back on row 1, where the grammar cases are evaluated.
std::unique_ptr<MemCursor> yejung()
{
    auto c = std::make_unique<MemCursor>(QStringLiteral("yejung"), yejungFields());
    // The name takes six bytes in CP949, so the C10 field pads it with four blanks. Several cases
    // count on those blanks.
    c->appendRow({QStringLiteral("001"), 0, 10, QStringLiteral(""), QStringLiteral("현장가"), QDate(2024, 3, 7), true, 100.0});
    c->appendRow({QStringLiteral(""), 1, 2, QStringLiteral(""), QStringLiteral("ABC"), QDate(), false, 50.0});
    // The one row with a nonblank STA_TIME, which puts it last in the key order test although its
    // CODE is not the largest.
    c->appendRow({QStringLiteral("002"), 2, 7, QStringLiteral("2"), QStringLiteral("똠"), QDate(2024, 3, 8), true, 20.0});
    c->appendRow({QStringLiteral("002"), 3, 3, QStringLiteral(""), QStringLiteral("abcdef"), QDate(2024, 3, 9), false, 0.0});
    c->goTop();
    return c;
}

// Collects CODE from the rows that a scan visits, in visiting order. The result therefore shows
// both the filter and the order set on the cursor.
QList<int> codes(Cursor &c)
{
    QList<int> out;
    c.scan([&](Cursor &cur) { out << int(cur.value(u"CODE").toNumber()); });
    return out;
}

// Puts quotes around texts so that the text 10 and the number 10 give different results, and so
// that leading and trailing blanks show in a comparison.
QString shown(const Value &v)
{
    if (v.isText())
        return QLatin1Char('"') + v.toText() + QLatin1Char('"');
    return v.toDisplay();
}

} // namespace

// Qt Test pairs slots by name: grammar_data() fills a table, then grammar() runs once for each of
// its rows. A renamed slot must keep its _data partner in step, or the test runs without its rows.
class TstExpression : public QObject {
    Q_OBJECT
private slots:
    void grammar_data();
    void grammar();
    void errors_data();
    void errors();
    void entityConditions_data();
    void entityConditions();
    void keyOrdering();
    void locateWithBoundVariables();
    void aliasFieldThroughWorkAreas();
    void eofGivesEmptyValues();
    void sumAndCount();
    void deepExpressions_data();
    void deepExpressions();
    void timeWeekdayAndByteFunctions_data();
    void timeWeekdayAndByteFunctions();
    void loneBytesAreNotStored();
};

// The expected results hold for row 1 of yejung(), where CODE is 10, HON is 0, OK is true and YE
// is 100, and for the variables that grammar() sets.
void TstExpression::grammar_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("want"); // texts in double quotes

    // Quotes of every kind, comparison with exact comparison off and on.
    QTest::newRow("single quotes") << "법인코드='001'" << ".T.";
    QTest::newRow("double quotes") << "법인코드 = \"001\"" << ".T.";
    QTest::newRow("brackets") << "법인코드=[001]" << ".T.";
    // The right side is four bytes long, so just the first four bytes of the padded name are
    // compared.
    QTest::newRow("= compares to the right's length") << "NAME = '현장'" << ".T.";
    QTest::newRow("== is exact") << "NAME == '현장'" << ".F.";
    QTest::newRow("== with the blanks") << "NAME == '현장가    '" << ".T.";
    // The sides are not interchangeable: here the right side is the ten-byte field, and the
    // four-byte left side does not fill it.
    QTest::newRow("shorter left") << "'현장' = NAME" << ".F.";
    // A right side of length zero leaves nothing to compare, so it equals whatever text stands on
    // the left. A condition built from an empty search text thus lets each row through.
    QTest::newRow("empty right matches") << "NAME = ''" << ".T.";
    QTest::newRow("<> # !=") << "CODE <> 10 .OR. CODE # 10 .OR. CODE != 10" << ".F.";
    // The first byte of the name is 0xC7, above 0x5A for Z.
    QTest::newRow("text order is CP949") << "NAME > 'ZZZ'" << ".T.";
    QTest::newRow("<") << "HON<3" << ".T.";
    QTest::newRow("<= >=") << "CODE <= 10 .AND. CODE >= 10" << ".T.";
    // Logic, keyword case, precedence.
    QTest::newRow("!") << "!EMPTY(법인코드)" << ".T.";
    QTest::newRow(".not.") << ".not. empty(법인코드)" << ".T.";
    QTest::newRow("NOT word") << "NOT OK" << ".F.";
    QTest::newRow("lower-case keywords") << "hon=0 .and. code>5 .or. .f." << ".T.";
    // Read as .T. .OR. (.F. .AND. .F.), which is true. Working strictly from left to right would
    // end with .AND. .F. and give false.
    QTest::newRow("and before or") << ".T. .OR. .F. .AND. .F." << ".T.";
    QTest::newRow("and before or 2") << ".F. .AND. .T. .OR. .F." << ".F.";
    QTest::newRow("parentheses") << "(.T. .OR. .F.) .AND. .F." << ".F.";
    // The number reader must leave the dot after 0 to the operator .and. and not take it as a
    // decimal point.
    QTest::newRow("no blanks around dots") << "hon=0.and.code=10" << ".T.";
    QTest::newRow("$") << "'현장' $ NAME" << ".T.";
    QTest::newRow("$ not found") << "'XYZ' $ NAME" << ".F.";
    // The cursor's own name serves as an alias without any work areas, in either letter case and
    // with either separator. The sum is 10 + 0.
    QTest::newRow("own alias") << "yejung.code + YEJUNG->HON" << "10";
    // Arithmetic and texts.
    QTest::newRow("index key") << "STA_TIME + STR(CODE)" << "\"         10\"";
    QTest::newRow("STR w d") << "STR(YE,7,2)" << "\" 100.00\"";
    // 1234 needs four columns, so a width of three is filled with stars and no digits are cut off.
    QTest::newRow("STR too narrow") << "STR(1234,3)" << "\"***\"";
    // A syllable takes two bytes, so bytes 3 and 4 are the second syllable.
    QTest::newRow("SUBSTR counts bytes") << "SUBSTR(NAME,3,2)" << "\"장\"";
    QTest::newRow("LEFT counts bytes") << "LEFT(NAME,2)" << "\"현\"";
    // Without ALLTRIM the last two bytes would be padding blanks.
    QTest::newRow("RIGHT") << "RIGHT(ALLTRIM(NAME),2)" << "\"가\"";
    // Six bytes of name and four of padding: the length of a field's value is its declared width.
    QTest::newRow("LEN counts bytes") << "LEN(NAME)" << "10";
    QTest::newRow("ALLTRIM +") << "ALLTRIM(NAME) + '!'" << "\"현장가!\"";
    QTest::newRow("TRIM LTRIM RTRIM") << "LTRIM('  a ') + RTRIM(' b  ') + TRIM('c ')" << "\"a  bc\"";
    // Minus moves the trailing blanks of the left text to the end of the result, so the total
    // length stays at six.
    QTest::newRow("text minus") << "'ab  ' - 'cd'" << "\"abcd  \"";
    QTest::newRow("UPPER LOWER") << "UPPER('abc') + LOWER('D')" << "\"ABCd\"";
    QTest::newRow("IIF") << "IIF(OK, 'y', 'n')" << "\"y\"";
    // 1/0 raises an error when evaluated, as the error table shows, so a result of 1 proves that
    // the unused branch was left alone.
    QTest::newRow("IIF does not evaluate the other side") << "IIF(.T., 1, 1/0)" << "1";
    QTest::newRow("DTOC") << "DTOC(DAY)" << "\"2024.03.07\"";
    QTest::newRow("DTOS") << "DTOS(DAY)" << "\"20240307\"";
    QTest::newRow("date arithmetic") << "DAY + 1 = CTOD('2024.03.08')" << ".T.";
    // Subtracting two dates gives days: 10 - 7 = 3.
    QTest::newRow("date difference") << "CTOD('2024.03.10') - DAY" << "3";
    QTest::newRow("date literal") << "{^2024-03-07} = DAY" << ".T.";
    // DAY is a field and a function at once; the parenthesis after the name decides. The sum is
    // 20240000 + 300 + 7.
    QTest::newRow("YEAR MONTH DAY()") << "YEAR(DAY) * 10000 + MONTH(DAY) * 100 + DAY(DAY)" << "20240307";
    QTest::newRow("ROUND half away") << "ROUND(2.345, 2)" << "2.35";
    // Halves move away from zero on the negative side too, so -2.5 becomes -3 and not -2.
    QTest::newRow("ROUND negative") << "ROUND(-2.5, 0)" << "-3";
    // INT cuts toward zero; rounding down would give -3.
    QTest::newRow("INT") << "INT(-2.7)" << "-2";
    QTest::newRow("ABS") << "ABS(-3)" << "3";
    QTest::newRow("MAX MIN") << "MAX(3, 7, 5) - MIN(4, 2)" << "5";
    // 7 modulo 3 is 1 and 7 modulo 4 is 3. The % binds tighter than the +.
    QTest::newRow("MOD %") << "MOD(7, 3) + 7 % 4" << "4";
    QTest::newRow("power") << "2 ^ 3 + 2 ** 2" << "12";
    QTest::newRow("SPACE") << "'[' + SPACE(2) + ']'" << "\"[  ]\"";
    QTest::newRow("PADL") << "PADL('7', 3, '0')" << "\"007\"";
    QTest::newRow("PADR") << "PADR('가', 4) + '|'" << "\"가  |\"";
    // The text is six bytes long and a cut at five would split the third syllable. That syllable
    // is dropped whole and no blank takes its place, so the result is four bytes long.
    QTest::newRow("PADR cuts whole characters") << "PADR('가나다', 5) + '|'" << "\"가나|\"";
    // The picture is eleven characters wide and the number with its marks takes nine, which leaves
    // two leading blanks.
    QTest::newRow("TRANSFORM number") << "TRANSFORM(1234567, '999,999,999')" << "\"  1,234,567\"";
    QTest::newRow("TRANSFORM decimals") << "TRANSFORM(2.5, '9.99')" << "\"2.50\"";
    QTest::newRow("TRANSFORM @!") << "TRANSFORM('abc', '@!')" << "\"ABC\"";
    QTest::newRow("BETWEEN") << "BETWEEN(CODE, 5, 10)" << ".T.";
    QTest::newRow("INLIST") << "INLIST(CODE, 1, 10)" << ".T.";
    QTest::newRow("RECNO DELETED") << "RECNO() = 1 .AND. !DELETED()" << ".T.";
    QTest::newRow("VAL") << "VAL('12.5') * 2" << "25";
    QTest::newRow("division") << "10 / 4" << "2.5";
    // The sign belongs to CODE alone: -10 + 1 = -9, where negating the whole sum would give -11.
    QTest::newRow("unary minus") << "-CODE + 1" << "-9";
    // The variable was set as LIMIT, so names are found regardless of letter case.
    QTest::newRow("variable") << "limit" << "11";
    QTest::newRow("m. variable") << "m.limit > code" << ".T.";
    // The context holds a variable code with the value 99, yet the field's 10 is returned.
    QTest::newRow("field before variable") << "CODE" << "10";
    QTest::newRow("four-letter function names") << "ALLT(SUBS(NAME, 1, 4))" << "\"현장\"";
    // Positions are counted in bytes from 1, so the second syllable is found at 3.
    QTest::newRow("AT") << "AT('장', NAME)" << "3";
    QTest::newRow("STRTRAN") << "STRTRAN('a-b-c', '-', '')" << "\"abc\"";
    QTest::newRow("EMPTY of blanks") << "EMPTY('   ') .AND. EMPTY(0) .AND. EMPTY(.F.) .AND. !EMPTY('a')" << ".T.";
}

// Parses the text once and evaluates it against the current row of the cursor, with the context
// supplying names that are not fields.
void TstExpression::grammar()
{
    QFETCH(QString, expr);
    QFETCH(QString, want);
    auto c = yejung();
    BasicContext ctx;
    ctx.set(QStringLiteral("LIMIT"), 11);
    ctx.set(QStringLiteral("code"), 99); // a field of the same name wins
    const Expression e(expr);
    QCOMPARE(shown(e.evaluate(*c, &ctx)), want);
}

// The table mixes errors of the text itself, such as an open quote, with errors that depend on the
// row's fields and their types, such as CODE = 'a'.
void TstExpression::errors_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<int>("error");
    QTest::newRow("empty") << "" << int(ErrSyntax);
    QTest::newRow("dangling operator") << "CODE +" << int(ErrSyntax);
    QTest::newRow("open quote") << "'abc" << int(ErrSyntax);
    QTest::newRow("open parenthesis") << "(1 + 2" << int(ErrSyntax);
    QTest::newRow("two values") << "code = 1 code" << int(ErrSyntax);
    QTest::newRow("unknown function") << "FOO(1)" << int(ErrSyntax);
    QTest::newRow("argument count") << "STR(1,2,3,4)" << int(ErrSyntax);
    QTest::newRow("stray character") << "CODE ; 1" << int(ErrSyntax);
    QTest::newRow("text plus number") << "NAME + 1" << int(ErrDataType);
    QTest::newRow("number equals text") << "CODE = 'a'" << int(ErrDataType);
    QTest::newRow("and of a number") << "CODE .AND. .T." << int(ErrDataType);
    // A bare name may be a field or a variable; when it is neither, the error reported is the one
    // for a missing field.
    QTest::newRow("unknown name") << "NOSUCH = 1" << int(ErrFieldNotFound);
    QTest::newRow("unknown name in a function") << "EMPTY(nosuch)" << int(ErrFieldNotFound);
    QTest::newRow("unknown alias") << "other.code = 1" << int(ErrAliasNotFound);
    // The prefix m. skips the fields. CODE exists in the table, but no variable of that name is
    // supplied, so the error speaks of a variable.
    QTest::newRow("unknown m. variable") << "m.code = 1" << int(ErrVariableNotFound);
    QTest::newRow("division by zero") << "1 / 0" << int(ErrNumericOverflow);
}

// Construction and evaluation share one try block, so a case passes whichever of the two raises
// the error. No context is passed, which leaves just the cursor's fields and its own alias to
// resolve names.
void TstExpression::errors()
{
    QFETCH(QString, expr);
    QFETCH(int, error);
    auto c = yejung();
    // 0 stands for no exception, so an expression that is wrongly accepted shows up as a mismatch.
    int got = 0;
    try {
        Expression e(expr);
        e.evaluate(*c);
    } catch (const EngineError &ex) {
        got = ex.number();
    }
    QCOMPARE(got, error);
}

// Expected lists hold the CODE of the rows that pass, in record order. Row 2 has a blank 법인코드 and
// counts with '001' in the first form but is left out by !empty().
void TstExpression::entityConditions_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QList<int>>("codes");
    // The condition texts exactly as the entity and product filters build them.
    QTest::newRow("entity 1") << "  ( 법인코드='001' .OR. EMPTY(법인코드) ) " << QList<int>{10, 2};
    // Rows 3 and 4 carry '002', with CODE 7 and 3.
    QTest::newRow("entity 2") << "  법인코드='002' " << QList<int>{7, 3};
    QTest::newRow("both entities") << " !empty(법인코드) " << QList<int>{10, 7, 3};
    // HON = 0 drops row 2, which the first part alone would let through.
    QTest::newRow("entity 1, asphalt") << "  ( 법인코드='001' .OR. EMPTY(법인코드) ) .and. hon=0 " << QList<int>{10};
    QTest::newRow("entity 2, waste") << "  법인코드='002' .and. hon=2 " << QList<int>{7};
    // HON is 3 in the last row, so CODE 3 falls out.
    QTest::newRow("both, kinds 0 to 2") << " !empty(법인코드) .and. hon<3 " << QList<int>{10, 7};
    // The parentheses carry the case. Without them .and. would bind first, row 1 would pass on
    // CODE > 0 .and. 법인코드='001' alone, and the result would be 10 and 2.
    QTest::newRow("spliced after a query's own condition")
        << "CODE > 0 .and.  ( 법인코드='001' .OR. EMPTY(법인코드) ) .and. hon=1 " << QList<int>{2};
    QTest::newRow("appended form") << "CODE > 0 .AND.  ( 법인코드='001' .OR. EMPTY(법인코드) ) " << QList<int>{10, 2};
}

// Checks a filter from three sides: its text comes back unchanged with its blanks, a scan visits
// the expected rows, and count() agrees with the scan.
void TstExpression::entityConditions()
{
    QFETCH(QString, condition);
    QFETCH(QList<int>, codes);
    auto c = yejung();
    setFilter(*c, condition);
    QCOMPARE(c->filterText(), condition);
    // The fetched column hides the helper of the same name, hence the leading colons.
    QCOMPARE(::codes(*c), codes);
    QCOMPARE(c->count(), int(codes.size()));
    // An empty text removes the filter; it is not parsed as an expression, which would be a syntax
    // error.
    setFilter(*c, QString());
    QVERIFY(!c->hasFilter());
}

// An order key is an expression whose result is compared as a text in CP949 bytes.
void TstExpression::keyOrdering()
{
    auto c = yejung();
    // STR right-aligns CODE in ten columns, so text order agrees with number order; unpadded, "10"
    // would come before "2". STA_TIME comes first in the key and a blank sorts below "2", which
    // sends CODE 7 to the end.
    setOrder(*c, QStringLiteral("STA_TIME + STR(CODE)"));
    QCOMPARE(codes(*c), (QList<int>{2, 3, 10, 7})); // schedule 2 before 10, completed last
    // The sought key must have the same shape as the index key: one blank for STA_TIME, then CODE
    // right-aligned in ten columns.
    QVERIFY(c->seek(Value(QStringLiteral(" ") + QStringLiteral("        10"))));
    QCOMPARE(c->value(u"CODE").toNumber(), 10.0);
    // Setting another order replaces the former one. Upper-case letters come before lower-case
    // ones, as their bytes do.
    setOrder(*c, QStringLiteral("NAME"));
    // CP949 byte order: ABC, abcdef, 똠 (0x8C..), 현장가 (0xC7..).
    QCOMPARE(codes(*c), (QList<int>{2, 3, 7, 10}));
}

// A locate starts from the top and stops at the first match, continueLocate goes on behind it with
// the same condition, and a failed search leaves the cursor at end of file.
void TstExpression::locateWithBoundVariables()
{
    auto c = yejung();
    BasicContext ctx;
    // A typed value is bound, never spliced into the text.
    ctx.set(QStringLiteral("pname"), QStringLiteral("x' .OR. .T. .OR. 'x"));
    // The quotes and .OR. inside the value are compared as plain characters. Spliced into the
    // text, the .T. would have matched row 1.
    QVERIFY(!locate(*c, QStringLiteral("NAME = m.pname"), &ctx));
    QVERIFY(c->eof());
    ctx.set(QStringLiteral("pname"), QStringLiteral("abc"));
    // "abc" matches the start of "abcdef" in row 4. Row 2 holds "ABC" and is passed over, since
    // letter case counts in comparisons.
    QVERIFY(locate(*c, QStringLiteral("NAME = m.pname"), &ctx));
    QCOMPARE(c->recno(), 4);
    // The pointer stands on record 4 here, yet record 3 is found, so the search does not start
    // from the current row.
    QVERIFY(locate(*c, QStringLiteral("법인코드 = '002'")));
    QCOMPARE(c->recno(), 3);
    QVERIFY(c->continueLocate());
    QCOMPARE(c->recno(), 4);
    QVERIFY(!c->continueLocate());
    QVERIFY(c->eof());
    // A global through the callback.
    BasicContext g(nullptr, [](const QString &n) -> std::optional<Value> {
        if (n.compare(QLatin1String("jepum_jong"), Qt::CaseInsensitive) == 0)
            return Value(2);
        // An empty optional tells the context that the callback does not know the name, which is
        // different from knowing it with an empty value.
        return std::nullopt;
    });
    // HON is 2 in row 3 alone.
    QVERIFY(locate(*c, QStringLiteral("HON = jepum_jong"), &g));
    QCOMPARE(c->recno(), 3);
}

// An expression can read the current row of a cursor in another work area by its alias. The
// context carries the work areas, so both must stay alive as long as a filter set with that
// context is evaluated.
void TstExpression::aliasFieldThroughWorkAreas()
{
    WorkAreas areas;
    // The alias given on opening, not the cursor's own name yejung, is what the expressions below
    // use.
    areas.open(10, yejung(), QStringLiteral("chul_yejung"));
    auto ger = std::make_unique<MemCursor>(QStringLiteral("거래"), FieldList{{QStringLiteral("CODE"), 'N', 2, 0}, {QStringLiteral("상호"), 'C', 6, 0}});
    ger->appendRow({7, QStringLiteral("곰달")});
    ger->appendRow({3, QStringLiteral("푸실")});
    ger->goTop();
    areas.open(7, std::move(ger), QStringLiteral("im_ger"));
    BasicContext ctx(&areas);
    // Aliases are looked up without regard to letter case.
    Cursor &y = areas.area(QStringLiteral("CHUL_YEJUNG"));
    // The unqualified CODE belongs to the filtered cursor, the qualified one to the row where
    // im_ger stands at the time of the test.
    setFilter(y, QStringLiteral("CODE = im_ger.CODE"), &ctx);
    // im_ger stands on its first row with CODE 7, so one row passes.
    QCOMPARE(codes(y), (QList<int>{7}));
    areas.area(7).skip(); // the other cursor's current row counts
    QCOMPARE(codes(y), (QList<int>{3}));
    // toText() yields UTF-16 characters, so left(2) takes two whole syllables, unlike LEFT in an
    // expression, which would take two bytes.
    QCOMPARE(evaluate(QStringLiteral("im_ger->상호 + chul_yejung.NAME"), &y, &ctx).toText().left(2), QStringLiteral("푸실"));
    // RECNO with an alias needs no current cursor. The skip above moved im_ger to record 2.
    QCOMPARE(evaluate(QStringLiteral("RECNO('im_ger')"), nullptr, &ctx).toNumber(), 2.0);
}

// Past the last row, fields read as blanks of their type: blank text, 0 and the empty date. The
// record number is then one more than the number of records.
void TstExpression::eofGivesEmptyValues()
{
    auto c = yejung();
    c->goBottom();
    // goBottom() stops on the last record; one more skip reaches end of file.
    c->skip();
    QVERIFY(c->eof());
    const Expression e(QStringLiteral("EMPTY(NAME) .AND. CODE = 0 .AND. EMPTY(DAY) .AND. RECNO() = 5 .AND. EOF()"));
    QVERIFY(e.test(*c));
    // With no records the same rule gives record number 1.
    MemCursor empty(QStringLiteral("e"), yejungFields());
    QCOMPARE(Expression(QStringLiteral("RECNO()")).evaluate(empty).toNumber(), 1.0);
}

// Sums and counts respect the filter and leave out deleted rows. Deleting row 3 and filtering on
// CODE > 2 leaves rows 1 and 4.
void TstExpression::sumAndCount()
{
    auto c = yejung();
    c->go(3);
    c->deleteRecord();
    setFilter(*c, QStringLiteral("CODE > 2"));
    // A known position to check afterwards: the functions have to walk the table and then restore
    // the pointer.
    c->go(1);
    QCOMPARE(sumOf(*c, QStringLiteral("YE")), 100.0); // row 4 has 0, row 3 is deleted
    // The extra condition is applied on top of the filter. HON = 3 leaves row 4, where YE is 0, so
    // the sum is 0 + 1.
    QCOMPARE(sumOf(*c, QStringLiteral("YE + 1"), QStringLiteral("HON = 3")), 1.0);
    QCOMPARE(countOf(*c), 2);
    // OK is true in rows 1 and 3, and row 3 is deleted.
    QCOMPARE(countOf(*c, QStringLiteral("OK")), 1);
    QCOMPARE(c->recno(), 1); // the pointer stays
    // A text cannot be added up, so a text field raises an error and is not counted as 0.
    QVERIFY_THROWS_EXCEPTION(EngineError, sumOf(*c, QStringLiteral("NAME")));
}

namespace {
QString repeated(const QString &s, int n)
{
    return s.repeated(n);
}
} // namespace

// Nesting beyond 200 levels is a syntax error, never a stack overflow; a
// chain of one operator is flat, however long.
void TstExpression::deepExpressions_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("want"); // a value, or "syntax" for ErrSyntax
    const auto parens = [](int n) { return repeated(QStringLiteral("("), n) + QLatin1Char('1') + repeated(QStringLiteral(")"), n); };
    QTest::newRow("200 parentheses") << parens(200) << "1";
    // Together with the row above this pins the limit exactly: 200 levels pass, one more does not.
    QTest::newRow("201 parentheses") << parens(201) << "syntax";
    QTest::newRow("7000 parentheses") << parens(7000) << "syntax";
    // The nesting check must act while the text is still being read inwards, not after a closing
    // parenthesis has been found.
    QTest::newRow("7000 opened, never closed") << repeated(QStringLiteral("("), 7000) << "syntax";
    // A function's arguments nest like parentheses, so calls use up levels too.
    QTest::newRow("7000 nested calls") << repeated(QStringLiteral("ABS("), 7000) + QLatin1Char('1') + repeated(QStringLiteral(")"), 7000)
                                       << "syntax";
    // Each prefix sign takes the next one as its operand, so a run of signs nests and does not
    // count as a flat chain.
    QTest::newRow("7000 minus signs") << repeated(QStringLiteral("-"), 7000) + QLatin1Char('1') << "syntax";
    QTest::newRow("7000 !") << repeated(QStringLiteral("!"), 7000) + QStringLiteral(".T.") << "syntax";
    QTest::newRow("7000 .NOT.") << repeated(QStringLiteral(".NOT. "), 7000) + QStringLiteral(".T.") << "syntax";
    // 199 calls each add 1 to the innermost 1, which makes 200. A sum inside each call must not
    // use up a level of its own, or the limit would be passed.
    QTest::newRow("200 calls, each with a sum") << repeated(QStringLiteral("ABS(1+"), 199) + QLatin1Char('1') + repeated(QStringLiteral(")"), 199)
                                               << "200";
    QTest::newRow("sum of 20000 terms") << QStringLiteral("1") + repeated(QStringLiteral("+1"), 19999) << "20000";
    // Each +2-1 adds 1, and the two operators of equal rank alternate in one flat chain.
    QTest::newRow("20000 terms, + and -") << QStringLiteral("0") + repeated(QStringLiteral("+2-1"), 10000) << "10000";
    QTest::newRow("product of 20000 terms") << QStringLiteral("1") + repeated(QStringLiteral("*1"), 19999) << "1";
    QTest::newRow("20000 texts joined") << QStringLiteral("LEN('a'") + repeated(QStringLiteral("+'a'"), 19999) + QLatin1Char(')') << "20000";
    QTest::newRow("20000 .AND.") << QStringLiteral("CODE=10") + repeated(QStringLiteral(" .AND. CODE=10"), 19999) << ".T.";
    // Just the last of the 20000 terms is true, so the chain has to be followed to its end.
    QTest::newRow("20000 .OR.") << QStringLiteral("CODE=1") + repeated(QStringLiteral(" .OR. CODE=1"), 19998) + QStringLiteral(" .OR. HON=0") << ".T.";
    // Evaluating a single one of the later terms would raise a division error, so .F. proves that
    // the rest was skipped.
    QTest::newRow("20000 .AND. stops at the first .F.") << QStringLiteral(".F.") + repeated(QStringLiteral(" .AND. 1/0=1"), 19999) << ".F.";
}

// An error other than a syntax error puts its message into the result, so a failing case shows
// what went wrong.
void TstExpression::deepExpressions()
{
    QFETCH(QString, expr);
    QFETCH(QString, want);
    auto c = yejung();
    QString got;
    try {
        const Expression e(expr);
        got = shown(e.evaluate(*c));
    } catch (const EngineError &ex) {
        got = ex.number() == ErrSyntax ? QStringLiteral("syntax") : ex.message();
    }
    QCOMPARE(got, want);
}

// The date-time, weekday and byte functions, on a table of T fields at a
// known moment (Thursday 2024.03.07 09:00:01.250).
void TstExpression::timeWeekdayAndByteFunctions_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("want"); // texts in double quotes; an error number as "error N"
    // Errors are written as texts so that one column can hold both values and error numbers.
    const QString dataType = QStringLiteral("error %1").arg(int(ErrDataType));
    const QString syntax = QStringLiteral("error %1").arg(int(ErrSyntax));
    // Weekdays: Sunday is 1; the report screen's weekday is the first syllable.
    QTest::newRow("DOW") << "DOW(DAY)" << "5";
    // The second argument sets the first day of the week: 2 makes Monday day 1, so Thursday is 4.
    QTest::newRow("DOW, week from Monday") << "DOW(DAY, 2)" << "4";
    QTest::newRow("DOW of a Sunday") << "DOW({^2024-03-10})" << "1";
    QTest::newRow("DOW of a T field") << "DOW(STAMP)" << "5";
    // Weekdays run from 1 to 7, which leaves 0 free for the empty date.
    QTest::newRow("DOW of the empty date") << "DOW(NODAY)" << "0";
    QTest::newRow("CDOW") << "CDOW(DAY)" << "\"목요일\"";
    QTest::newRow("CDOW of a Sunday") << "CDOW(DAY + 3)" << "\"일요일\"";
    // DATE() reads the installed clock, a Thursday, and two days later is Saturday. LEFT takes two
    // bytes, one syllable.
    QTest::newRow("one-syllable weekday") << "LEFT(CDOW(DATE() + 2), 2)" << "\"토\"";
    QTest::newRow("CDOW of the empty date") << "CDOW(NODAY)" << "\"\"";
    QTest::newRow("DOW of a number") << "DOW(1)" << dataType;
    // The clock.
    QTest::newRow("SECONDS") << "SECONDS()" << "32401.25";
    // The clock's 250 milliseconds show in SECONDS() but not in this text.
    QTest::newRow("DATETIME()") << "TTOC(DATETIME())" << "\"2024.03.07 09:00:01\"";
    // T fields.
    QTest::newRow("HOUR MINUTE SEC") << "HOUR(STAMP) * 10000 + MINUTE(STAMP) * 100 + SEC(STAMP)" << "93015";
    QTest::newRow("HOUR of the empty date-time") << "HOUR(NOSTAMP)" << "0";
    QTest::newRow("HOUR of a date") << "HOUR(DAY)" << dataType;
    QTest::newRow("TTOC") << "TTOC(STAMP)" << "\"2024.03.07 09:30:15\"";
    QTest::newRow("TTOC 1") << "TTOC(STAMP, 1)" << "\"20240307093015\"";
    QTest::newRow("TTOC 2") << "TTOC(STAMP, 2)" << "\"09:30:15\"";
    QTest::newRow("TTOC 3") << "TTOC(STAMP, 3)" << "\"2024-03-07T09:30:15\"";
    // An empty date-time keeps its separators in the default form; form 1 has none and gives
    // fourteen blanks.
    QTest::newRow("TTOC of the empty date-time") << "TTOC(NOSTAMP)" << "\"    .  .     :  :  \"";
    QTest::newRow("TTOC 1 of the empty date-time") << "TTOC(NOSTAMP, 1)" << "\"              \"";
    QTest::newRow("TTOC of another form") << "TTOC(STAMP, 4)" << dataType;
    QTest::newRow("date-time literal") << "{^2024-03-07 09:30:15} = STAMP" << ".T.";
    QTest::newRow("literal without seconds") << "TTOC({^2024-03-07 9:30})" << "\"2024.03.07 09:30:00\"";
    QTest::newRow("empty date-time literal") << "EMPTY({/:}) .AND. {/:} = NOSTAMP" << ".T.";
    // A date compared with a date-time counts as its midnight, so 09:30:15 lies between DAY and
    // DAY + 1.
    QTest::newRow("date-time after its date") << "STAMP > DAY .AND. STAMP < DAY + 1" << ".T.";
    QTest::newRow("wrong literal") << "{^2024-13-01 10:00}" << syntax;
    QTest::newRow("DATETIME(y,m,d,h,mi,s)") << "DATETIME(2024, 3, 7, 9, 30, 15) = STAMP" << ".T.";
    QTest::newRow("DATETIME(y,m,d)") << "TTOC(DATETIME(2024, 3, 7))" << "\"2024.03.07 00:00:00\"";
    QTest::newRow("DATETIME of one argument") << "DATETIME(2024)" << syntax;
    // An impossible day in computed arguments is a data type error, while in a literal, as in
    // month 13 above, it is a syntax error.
    QTest::newRow("DATETIME of no such day") << "DATETIME(2024, 2, 30)" << dataType;
    QTest::newRow("CTOT") << "CTOT('2024.03.07 09:30:15') = STAMP" << ".T.";
    QTest::newRow("CTOT with T and minutes") << "TTOC(CTOT('2024-03-07T09:30'))" << "\"2024.03.07 09:30:00\"";
    QTest::newRow("CTOT of a date") << "TTOC(CTOT('2024.03.07'))" << "\"2024.03.07 00:00:00\"";
    // CTOT answers text it cannot read with the empty date-time and raises no error, so callers
    // have to test with EMPTY.
    QTest::newRow("CTOT of nothing") << "EMPTY(CTOT('')) .AND. EMPTY(CTOT('25:00'))" << ".T.";
    QTest::newRow("seconds added") << "TTOC(STAMP + 45)" << "\"2024.03.07 09:31:00\"";
    // 36000 seconds are ten hours, which leads back across midnight into the previous day.
    QTest::newRow("seconds taken") << "TTOC(STAMP - 3600 * 10)" << "\"2024.03.06 23:30:15\"";
    // The difference of two date-times is in seconds: 30 * 60 + 15 = 1815.
    QTest::newRow("seconds between") << "STAMP - {^2024-03-07 09:00:00}" << "1815";
    QTest::newRow("TTOD DTOT") << "TTOD(STAMP) = DAY .AND. TTOC(DTOT(DAY)) = '2024.03.07 00:00:00'" << ".T.";
    QTest::newRow("TRANSFORM of a date-time") << "TRANSFORM(STAMP)" << "\"2024.03.07 09:30:15\"";
    // Bytes above 127 are CP949 bytes.
    QTest::newRow("ASC(CHR(200))") << "ASC(CHR(200))" << "200";
    // 176 and 161 are 0xB0 and 0xA1, the CP949 bytes of 가. Joining the two halves yields a text
    // equal to the literal.
    QTest::newRow("two bytes make a syllable") << "CHR(176) + CHR(161) == '가'" << ".T.";
    QTest::newRow("ASC of a syllable") << "ASC('가')" << "176";
    QTest::newRow("ASC of its second byte") << "ASC(SUBSTR('가', 2))" << "161";
    QTest::newRow("LEN of a lone byte") << "LEN(CHR(176))" << "1";
    // The left part is the first byte of 가; the right part is its second byte followed by the
    // whole of 나.
    QTest::newRow("halves join again") << "LEFT('가나', 1) + RIGHT('가나', 3) == '가나'" << ".T.";
    QTest::newRow("a lone byte in a text") << "LEN('A' + CHR(255) + 'B')" << "3";
    // Replacing the second byte 161 with 162 turns B0 A1 into B0 A2, which is 각.
    QTest::newRow("STUFF of a syllable's byte") << "STUFF('가', 2, 1, CHR(162))" << "\"각\"";
    QTest::newRow("CHR below 128") << "CHR(65) + CHR(49)" << "\"A1\"";
    QTest::newRow("CHR out of range") << "CHR(256)" << dataType;
}

void TstExpression::timeWeekdayAndByteFunctions()
{
    QFETCH(QString, expr);
    QFETCH(QString, want);
    TestClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 0, 1, 250)));
    // The clock is installed for the whole program, not for one cursor, and is a local object
    // here, so it has to be uninstalled before this function ends.
    Clock::install(&clock);
    MemCursor c(QStringLiteral("stamps"), FieldList{{QStringLiteral("STAMP"), 'T', 8, 0},
                                                      {QStringLiteral("NOSTAMP"), 'T', 8, 0},
                                                      {QStringLiteral("DAY"), 'D', 8, 0},
                                                      {QStringLiteral("NODAY"), 'D', 8, 0}});
    c.appendRow({QDateTime(QDate(2024, 3, 7), QTime(9, 30, 15)), QDateTime(), QDate(2024, 3, 7), QDate()});
    c.goTop();
    QString got;
    try {
        got = shown(Expression(expr).evaluate(c));
    } catch (const EngineError &e) {
        got = QStringLiteral("error %1").arg(e.number());
    }
    // Must come before QCOMPARE, which returns from the function on a mismatch and would leave the
    // installed pointer aimed at a destroyed clock.
    Clock::install(nullptr);
    QCOMPARE(got, want);
}

// A text holding a byte that makes no character is refused by a field, with
// nothing stored; the same bytes joined into a character are stored.
void TstExpression::loneBytesAreNotStored()
{
    auto c = yejung();
    try {
        // 176 is the first half of a two-byte character and stands for nothing alone.
        c->replace(u"NAME", evaluate(QStringLiteral("CHR(176)")));
        // Reached just when replace() raised no error; QFAIL records the failure and leaves the
        // function.
        QFAIL("a lone byte was stored");
    } catch (const EngineError &e) {
        QCOMPARE(e.number(), int(ErrDataType));
        QVERIFY2(e.message().contains(QStringLiteral("NAME")), qPrintable(e.message()));
    }
    // The old name with its padding is still there, so the refusal came before the field was
    // changed.
    QCOMPARE(c->value(u"NAME").toText(), QStringLiteral("현장가    "));
    c->replace(u"NAME", evaluate(QStringLiteral("CHR(176) + CHR(161)")));
    QCOMPARE(c->value(u"NAME").toText(), QStringLiteral("가        "));
}

QTEST_GUILESS_MAIN(TstExpression)
#include "tst_expression.moc"
