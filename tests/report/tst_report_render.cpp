// The renderer without any output device: bands, groups, totals, pictures,
// byte cuts, approval blocks, the layout table and the errors that name the
// layout and object.
#include "fixtures.h"

#include "engine/error.h"
#include "report/approval.h"
#include "report/chart_data.h"
#include "report/layout_json.h"
#include "report/layout_table.h"
#include "report/renderer.h"

#include <QTest>

using namespace rpt;
using fixtures::band;
using fixtures::field;
using fixtures::obj;

// Registers eng::Value with Qt's meta-type system, so that the data functions can use it as a
// column and QFETCH can take it back out of the row. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(eng::Value)

namespace {

// Flattens the document into one list, page after page, with the texts of each page in the order
// pageTexts gives. Tests rely on that order: they find a label and read the figures at the next
// indexes.
QStringList allTexts(const Document &d)
{
    QStringList out;
    for (int p = 0; p < d.pageCount(); ++p)
        out << d.pageTexts(p);
    return out;
}

// Texts of a page drawn with their left edge at x mm.
QList<QString> textsAtX(const Page &page, double x)
{
    // Only text operations count; other drawing operations are skipped. The left edge serves as a
    // column selector, and the tolerance of 1e-6 mm absorbs floating point noise from the layout
    // arithmetic.
    QList<QString> out;
    for (const DrawOp &op : page.ops)
        if (const auto *t = std::get_if<TextOp>(&op))
            if (qAbs(t->rect.left() - x) < 1e-6)
                out << t->text;
    return out;
}

double num(const QString &s)
{
    QString t = s;
    t.remove(u',');
    return t.trimmed().toDouble();
}

// A small slip with one detail band and two fields; the expression of the SAHO field can be
// swapped to provoke errors. Three objects are appended here, yet the tests count four and report
// SAHO as number 4, so the page setup accounts for the first. Changing the order or adding objects
// breaks the expected error texts.
Layout slipLayout(const QString &expr = QStringLiteral("saho"))
{
    Layout l;
    l.name = QStringLiteral("SONG100");
    l.setPageSetup(PageSetup{Paper::A5, true, 10, 10, {}});
    l.objects << band(BandKind::Detail, 40) << field(BandKind::Detail, QRectF(0, 0, 20, 6), QStringLiteral("cono"), QStringLiteral("CONO"), QStringLiteral("9999"))
              << field(BandKind::Detail, QRectF(0, 10, 80, 6), expr, QStringLiteral("SAHO"));
    return l;
}

// Shortens the common case: no variables and every row of the cursor. Tests of single slips pass
// RowSource::FirstRecord themselves.
Document renderWith(const Layout &l, const eng::Cursor &c, const Variables &v = {}, RowSource src = RowSource::AllRows)
{
    return Renderer(l).render(c, v, src);
}

} // namespace

// Qt Test finds the cases through the private slots: where a slot with the suffix _data exists, it
// runs first and the test slot then runs once per row it added. Most cases fill an in-memory
// cursor, render a layout over it and inspect the resulting Document, either as a list of texts or
// as drawing operations with positions in millimetres. The remaining ones check the formatter,
// evaluator, layout storage and chart text parser directly.
class TstReportRender : public QObject {
    Q_OBJECT
private slots:
    void formatValue_data();
    void formatValue();
    void expressionEvaluation_data();
    void expressionEvaluation();
    void groupAndSummaryTotals_data();
    void groupAndSummaryTotals();
    void emptyRecordSet();
    void firstRecordOnly();
    void errorsNameLayoutAndObject_data();
    void errorsNameLayoutAndObject();
    void approvalBlock();
    void approvalCaptionVariables_data();
    void approvalCaptionVariables();
    void layoutTableRoundTrip();
    void changedExprPrintsChangedField();
    void damagedLayoutRecord();
    void jsonRoundTrip();
    void chartData_data();
    void chartData();
};

// Values are streamed in the order in which the columns were added. A byte limit of 0 means no
// cut, as the rows with whole texts show.
void TstReportRender::formatValue_data()
{
    QTest::addColumn<eng::Value>("value");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("expected");
    // The result is as wide as the picture: ten characters, so 1,234.50 gets two leading blanks.
    QTest::newRow("thousands") << eng::Value(1234.5) << "999,999.99" << 0 << "  1,234.50";
    QTest::newRow("rounded") << eng::Value(12.345) << "99.99" << 0 << "12.35";
    // With @Z a zero gives an empty string, not a run of blanks. The next row is the counterpart:
    // without @Z the zero is right-aligned in the five characters of the picture.
    QTest::newRow("zero blank") << eng::Value(0.0) << "@Z 9,999" << 0 << "";
    QTest::newRow("zero shown") << eng::Value(0.0) << "9,999" << 0 << "    0";
    QTest::newRow("text trimmed") << eng::Value("대한건설    ") << "" << 0 << "대한건설";
    QTest::newRow("upper") << eng::Value("abc") << "@!" << 0 << "ABC";
    QTest::newRow("date") << eng::Value(QDate(2026, 12, 27)) << "" << 0 << "2026.12.27";
    // An empty date keeps its dots, with blanks in place of the four year digits, two month digits
    // and two day digits.
    QTest::newRow("empty date") << eng::Value(QDate()) << "" << 0 << "    .  .  ";
    // 5 bytes would end inside the third syllable: it is dropped whole.
    QTest::newRow("cut korean") << eng::Value("대한건설") << "" << 5 << "대한";
    // The limit counts a Latin letter as one byte and a Hangul syllable as two. "A대" takes three,
    // and the fourth byte would be only half of the next syllable, so that syllable is dropped.
    QTest::newRow("cut mixed") << eng::Value("A대한") << "" << 4 << "A대";
    // Two syllables fill four bytes exactly, so a text that just fits must stay whole.
    QTest::newRow("no cut needed") << eng::Value("대한") << "" << 4 << "대한";
}

void TstReportRender::formatValue()
{
    QFETCH(eng::Value, value);
    QFETCH(QString, picture);
    QFETCH(int, bytes);
    QFETCH(QString, expected);
    // The rpt:: qualifier is required: inside this class the plain name finds the test slot, which
    // takes no arguments.
    QCOMPARE(rpt::formatValue(value, picture, bytes), expected);
}

void TstReportRender::expressionEvaluation_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<eng::Value>("expected");
    QTest::newRow("field") << "saho" << eng::Value("대한건설(주)");
    // The prefix is the name of the cursor built in the test, song_prt.
    QTest::newRow("alias.field") << "song_prt.cno" << eng::Value("3456");
    QTest::newRow("korean field") << "출하량" << eng::Value(12.5);
    // The variable is stored as TFORM7 and looked up in lower case, so this row also holds name
    // lookup to ignoring case.
    QTest::newRow("variable") << "tform7" << eng::Value("곰달 아스콘 (주)");
    // Square brackets delimit text just as quotes do, so [차] is a literal: "3456" + "호 " + "차".
    QTest::newRow("concat") << "ALLTRIM(cno) + '호 ' + [차]" << eng::Value("3456호 차");
    QTest::newRow("add") << "출하량 + 1.5" << eng::Value(14.0);
    QTest::newRow("trim") << "trim(\"가 \") + \"나\"" << eng::Value("가나");
}

void TstReportRender::expressionEvaluation()
{
    QFETCH(QString, expr);
    QFETCH(eng::Value, expected);
    eng::MemCursor c(QStringLiteral("song_prt"),
                     {{QStringLiteral("saho"), 'C', 16, 0}, {QStringLiteral("cno"), 'C', 4, 0}, {QStringLiteral("출하량"), 'N', 7, 2}});
    c.appendRow({QStringLiteral("대한건설(주)"), QStringLiteral("3456"), 12.5});
    Variables v;
    v.set(QStringLiteral("TFORM7"), eng::Value("곰달 아스콘 (주)"));
    // Compiling needs only the field list; the record and variables come in when the returned
    // function is called.
    const auto fn = defaultEvaluator().compile(expr, c.fields());
    // Record takes a row index counted from 0, unlike go() and recno(), which count from 1.
    const eng::Record r(c, 0);
    const eng::Value got = fn(&r, v);
    // Texts are compared without surrounding blanks, so padding to the field width does not decide
    // the result. Other types, and a text against a non-text, must match through sameAs.
    if (expected.isText() && got.isText())
        QCOMPARE(got.toText().trimmed(), expected.toText().trimmed());
    else
        QVERIFY2(got.sameAs(expected), qPrintable(got.toDisplay()));
}

void TstReportRender::groupAndSummaryTotals_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("per");
    QTest::newRow("1000 rows, 10 groups") << 1000 << 100;
    // 27 groups of 37 take 999 rows, which leaves a 28th group with a single row.
    QTest::newRow("1000 rows, uneven last group") << 1000 << 37;
    QTest::newRow("one row") << 1 << 10;
}

// Recomputes the totals independently of the renderer and compares them at three levels: group,
// page and whole report. Since the groups run across many pages, this shows that group totals
// survive a page break while page totals start afresh.
void TstReportRender::groupAndSummaryTotals()
{
    QFETCH(int, rows);
    QFETCH(int, per);
    eng::MemCursor c(QStringLiteral("amounts"), fixtures::groupFields());
    fixtures::fillGroups(c, rows, per);
    const Layout l = fixtures::groupLayout();
    const Document d = renderWith(l, c);
    QVERIFY(d.pageCount() > (rows > 100 ? 10 : 0));

    // Expected group sums and counts.
    QList<double> sums;
    QList<int> counts;
    double all = 0;
    for (int i = 0; i < rows; ++i) {
        // A new group starts at every multiple of per, so sums and counts gain their first element
        // at row 0 and back() is valid below.
        if (i % per == 0) {
            sums << 0;
            counts << 0;
        }
        // This must match the amounts that fixtures::fillGroups writes. Quarters are exact in
        // binary, so adding them up causes no rounding error. With 37 rows per group the first sum
        // is 5 * 21 + 0 + 1 + 37 * 0.25 = 115.25.
        sums.back() += (i % 7) + 0.25;
        counts.back() += 1;
        all += (i % 7) + 0.25;
    }

    const QStringList texts = allTexts(d);
    QList<double> gotSums;
    QList<int> gotCounts;
    for (int i = 0; i < texts.size(); ++i)
        if (texts[i] == u"소계") {
            // The sum and the count are the two texts right after the subtotal label. value()
            // gives an empty string past the end, so a missing figure becomes a failed comparison
            // and not an index error.
            gotSums << num(texts.value(i + 1));
            gotCounts << int(num(texts.value(i + 2)));
        }
    // Must come before the loop: QCOMPARE leaves the function on a mismatch, which keeps the
    // indexing of gotSums within range.
    QCOMPARE(gotSums.size(), sums.size());
    for (int g = 0; g < sums.size(); ++g) {
        QCOMPARE(gotSums[g], sums[g]);
        QCOMPARE(gotCounts[g], counts[g]);
    }
    const qsizetype s = texts.indexOf(QStringLiteral("합계"));
    QVERIFY(s >= 0);
    QCOMPARE(num(texts[s + 1]), all);
    QCOMPARE(int(num(texts[s + 2])), rows);
    // Headers announce each group once, in order.
    QCOMPARE(texts.filter(QStringLiteral("그룹 G")).size(), sums.size());
    QCOMPARE(texts.filter(QStringLiteral("그룹 G")).first(), QStringLiteral("그룹 G000"));

    // Each page: its number in the header, its footer's page total equals
    // the detail amounts printed on it, nothing below the page.
    const double pageBottom = l.pageSetup().heightMm() - l.pageSetup().topMargin;
    double pageTotals = 0;
    for (int p = 0; p < d.pageCount(); ++p) {
        const Page &page = d.pages[size_t(p)];
        // The page number is the first text at x = 160 mm. If it is missing, num yields 0, which
        // can never equal p + 1.
        QCOMPARE(num(textsAtX(page, 160).value(0)), double(p + 1));
        double details = 0;
        // Detail amounts are picked by their column at x = 20 mm, so the page total is checked
        // against what was really printed on this page.
        for (const QString &t : textsAtX(page, 20))
            details += num(t);
        const QStringList pt = d.pageTexts(p);
        const qsizetype f = pt.indexOf(QStringLiteral("쪽끝"));
        QVERIFY(f >= 0);
        QCOMPARE(num(pt[f + 1]), details);
        pageTotals += details;
        for (const DrawOp &op : page.ops)
            if (const auto *t = std::get_if<TextOp>(&op))
                QVERIFY2(t->rect.bottom() <= pageBottom + 1e-6, qPrintable(t->text));
    }
    // The page totals together must reach the grand total, so a detail amount lost or printed
    // twice at a page break would show up here.
    QCOMPARE(pageTotals, all);
}

// With no rows the report still prints one page with a grand total of 0 and the page footer, but
// no group footer, as no group was ever opened.
void TstReportRender::emptyRecordSet()
{
    eng::MemCursor c(QStringLiteral("amounts"), fixtures::groupFields());
    const Document d = renderWith(fixtures::groupLayout(), c);
    QCOMPARE(d.pageCount(), 1);
    const QStringList t = d.pageTexts(0);
    QVERIFY(!t.contains(QStringLiteral("소계")));
    const qsizetype s = t.indexOf(QStringLiteral("합계"));
    QVERIFY(s >= 0);
    QCOMPARE(num(t[s + 1]), 0.0);
    QVERIFY(t.contains(QStringLiteral("쪽끝")));
}

void TstReportRender::firstRecordOnly()
{
    eng::MemCursor c(QStringLiteral("song_prt"), fixtures::slipFields());
    fixtures::fillSlip(c);
    c.appendRow({43, QDate(2026, 12, 27), QStringLiteral("둘째"), QString(), 1.0, 2.0, QStringLiteral("1111")});
    c.goBottom(); // the pointer's place does not matter
    const Document d = renderWith(slipLayout(), c, {}, RowSource::FirstRecord);
    QCOMPARE(d.pageCount(), 1);
    // The picture 9999 pads the number 42 to four characters, hence the two leading blanks. The
    // second row must leave no text.
    QCOMPARE(d.pageTexts(0), (QStringList{QStringLiteral("  42"), QStringLiteral("대한건설(주)")}));
    QCOMPARE(c.recno(), 2); // left where it was

    // An empty buffer is an error, never a blank slip.
    eng::MemCursor empty(QStringLiteral("song_prt"), fixtures::slipFields());
    // A try block is used where the error number and message matter. QFAIL records the failure and
    // returns, so a render that does not throw cannot pass.
    try {
        renderWith(slipLayout(), empty, {}, RowSource::FirstRecord);
        QFAIL("no error");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrReport));
        QVERIFY2(e.message().contains(u"SONG100") && e.message().contains(u"song_prt"), qPrintable(e.message()));
    }
}

void TstReportRender::errorsNameLayoutAndObject_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<int>("number");
    QTest::newRow("syntax") << "saho +" << int(eng::ErrSyntax);
    QTest::newRow("unclosed text") << "'대한" << int(eng::ErrSyntax);
    // The same name evaluates well in expressionEvaluation, where it is set as a variable. Here no
    // variables are passed, so it must be reported as not found.
    QTest::newRow("unknown name") << "tform7" << int(eng::ErrFieldNotFound);
    QTest::newRow("type") << "saho + cono" << int(eng::ErrDataType);
}

void TstReportRender::errorsNameLayoutAndObject()
{
    QFETCH(QString, expr);
    QFETCH(int, number);
    eng::MemCursor c(QStringLiteral("song_prt"), fixtures::slipFields());
    fixtures::fillSlip(c);
    try {
        // Whether the expression fails in parsing, name lookup or evaluation, the error must keep
        // its own number and gain the same prefix.
        renderWith(slipLayout(expr), c, {}, RowSource::FirstRecord);
        QFAIL("no error");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), number);
        // Layout, record number and object name of the failing object.
        QVERIFY2(e.message().startsWith(QStringLiteral("레이아웃 SONG100, 객체 4 SAHO (field): ")), qPrintable(e.message()));
    }
}

// Checks the texts and the geometry of the block, then the three ways its count may be given: as a
// render variable, as a variable without a value, and through the evaluator's context. The cursor
// has no rows, which does not keep the title band from printing.
void TstReportRender::approvalBlock()
{
    Layout l;
    l.name = QStringLiteral("ger_SONG");
    l.setPageSetup(PageSetup{});
    ReportObject a = obj(ObjType::Approval, BandKind::Title, QRectF(100, 0, 88, 25), QStringLiteral("결재"), QStringLiteral("결재란"));
    l.objects << band(BandKind::Title, 30) << a;
    eng::MemCursor c(QStringLiteral("r"), fixtures::groupFields());
    Variables v;
    v.set(QStringLiteral("결재칸수"), eng::Value(3));
    v.set(QStringLiteral("결재33"), eng::Value("담  당"));
    v.set(QStringLiteral("결재32"), eng::Value("대  리"));
    v.set(QStringLiteral("결재31"), eng::Value("실  장"));
    // Belongs to the set of captions for two boxes. It must not appear while the count is 3.
    v.set(QStringLiteral("결재22"), eng::Value("다른칸"));
    Document d = renderWith(l, c, v);
    // The side label is stacked, one character per line; the captions follow from left to right.
    QCOMPARE(d.pageTexts(0), (QStringList{QStringLiteral("결\n재"), QStringLiteral("담  당"), QStringLiteral("대  리"), QStringLiteral("실  장")}));
    QList<QRectF> rects;
    for (const DrawOp &op : d.pages[0].ops)
        if (const auto *r = std::get_if<RectOp>(&op))
            rects << r->rect;
    // One rectangle for the side label, then two per box: the caption cell and the cell beneath
    // it. The indexes 1 + 2 * i and 2 + 2 * i below depend on this drawing order.
    QCOMPARE(rects.size(), 1 + 3 * 2);
    const QRectF side = rects[0];
    QCOMPARE(side, QRectF(110, 10, 8, 25)); // margins 10 mm
    // The side label takes 8 mm of the 88 mm width, and the three boxes share the remaining 80 mm.
    // The first box starts at 110 + 8 = 118 mm.
    const double boxW = (88 - 8) / 3.0;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(rects[1 + 2 * i], QRectF(118 + i * boxW, 10, boxW, 25 * kApprovalCaptionShare));
        // The lower cell ends where the block ends: 10 mm margin plus 25 mm height.
        QCOMPARE(rects[2 + 2 * i].bottom(), 35.0);
    }
    // A count created without a value: nothing is drawn.
    Variables unset;
    unset.set(QStringLiteral("결재칸수"), eng::Value());
    d = renderWith(l, c, unset);
    QVERIFY(d.pages[0].ops.empty());
    // No such variable at all: a clear error naming the block.
    try {
        renderWith(l, c, {});
        QFAIL("no error");
    } catch (const eng::EngineError &e) {
        QVERIFY2(e.message().contains(u"결재란") && e.message().contains(u"결재칸수"), qPrintable(e.message()));
    }
    // The station's own globals serve as well: two boxes, captions 결재22, 결재21.
    eng::BasicContext station;
    station.set(QStringLiteral("결재칸수"), eng::Value(2));
    station.set(QStringLiteral("결재22"), eng::Value("과  장"));
    station.set(QStringLiteral("결재21"), eng::Value("부  장"));
    // The evaluator and its context are handed over by address, so both must live until render has
    // returned. The variables passed to render are empty, so count and captions can come only from
    // the station.
    const ExpressionEvaluator ev(&station);
    d = Renderer(l, RenderOptions{&ev, {}}).render(c, {}, RowSource::AllRows);
    QCOMPARE(d.pageTexts(0), (QStringList{QStringLiteral("결\n재"), QStringLiteral("과  장"), QStringLiteral("부  장")}));
}

// The name is the prefix, the count, and then count + 1 - box: box 2 of 7 gives 7 and 6, so 결재76.
// The last digit thus falls from left to right and ends at 1.
void TstReportRender::approvalCaptionVariables_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("name");
    QTest::newRow("1/1") << 1 << 1 << "결재11";
    QTest::newRow("3/1") << 3 << 1 << "결재33";
    QTest::newRow("3/3") << 3 << 3 << "결재31";
    QTest::newRow("7/2") << 7 << 2 << "결재76";
    QTest::newRow("7/7") << 7 << 7 << "결재71";
}

void TstReportRender::approvalCaptionVariables()
{
    QFETCH(int, count);
    QFETCH(int, box);
    QFETCH(QString, name);
    QCOMPARE(approvalCaptionVariable(count, box), name);
}

void TstReportRender::layoutTableRoundTrip()
{
    const Layout l = fixtures::groupLayout();
    eng::MemCursor table(QStringLiteral("GROUPS.frx"), layoutTableFields());
    // Each object becomes one record in the same order, which lets the loop below compare record r
    // with object r.
    writeLayoutRecords(l, table);
    QCOMPARE(table.recordCount(), l.objects.size());
    // Field objects carry OBJTYPE 8 and their expression in EXPR.
    int fields = 0;
    for (int r = 0; r < table.recordCount(); ++r) {
        const eng::Record rec(table, r);
        if (int(rec.value(u"OBJTYPE").toNumber()) == 8) {
            ++fields;
            QCOMPARE(rec.value(u"EXPR").toText(), l.objects[r].expr);
        }
    }
    // The number of field objects in fixtures::groupLayout. It has to change along with that
    // fixture and only happens to equal the OBJTYPE value tested above.
    QCOMPARE(fields, 8);
    // The layout name is passed in separately on reading, here and in the JSON functions.
    const Layout back = readLayoutRecords(table, l.name);
    QCOMPARE(back.objects.size(), l.objects.size());
    for (int i = 0; i < l.objects.size(); ++i)
        QVERIFY2(back.objects[i] == l.objects[i], qPrintable(QString::number(i)));
    // A record marked deleted is not part of the layout.
    table.go(2);
    table.deleteRecord();
    QCOMPARE(readLayoutRecords(table, l.name).objects.size(), l.objects.size() - 1);
}

void TstReportRender::changedExprPrintsChangedField()
{
    eng::MemCursor table(QStringLiteral("SONG100.frx"), layoutTableFields());
    writeLayoutRecords(slipLayout(), table);
    eng::MemCursor buffer(QStringLiteral("song_prt"), fixtures::slipFields());
    fixtures::fillSlip(buffer);
    QVERIFY(readLayoutRecords(table, QStringLiteral("SONG100")).objects.size() == 4);
    QVERIFY(renderWith(readLayoutRecords(table, QStringLiteral("SONG100")), buffer, {}, RowSource::FirstRecord)
                .pageTexts(0)
                .contains(QStringLiteral("대한건설(주)")));
    // As a maintainer edits the table: the SAHO field now prints the site.
    QVERIFY(table.locate([](const eng::Record &r) { return r.value(u"NAME").toText().trimmed() == u"SAHO"; }));
    // locate leaves the cursor on the record it found, and value and replace act on that current
    // record. This check makes sure the edit hits the field object.
    QCOMPARE(int(table.value(u"OBJTYPE").toNumber()), 8);
    table.replace(u"EXPR", eng::Value("hyun"));
    // The layout is read from the table again, because a Layout read before the edit would still
    // hold the old expression.
    const QStringList t = renderWith(readLayoutRecords(table, QStringLiteral("SONG100")), buffer, {}, RowSource::FirstRecord).pageTexts(0);
    QVERIFY(t.contains(QStringLiteral("서울 강남 현장")));
    QVERIFY(!t.contains(QStringLiteral("대한건설(주)")));
}

void TstReportRender::damagedLayoutRecord()
{
    eng::MemCursor table(QStringLiteral("BAD.frx"), layoutTableFields());
    writeLayoutRecords(slipLayout(), table);
    // go counts from 1, so this is the same record 3 that the message must name.
    table.go(3);
    table.replace(u"OBJTYPE", eng::Value(42));
    try {
        readLayoutRecords(table, QStringLiteral("BAD"));
        QFAIL("no error");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrReport));
        QVERIFY2(e.message().contains(u"BAD") && e.message().contains(u"레코드 3"), qPrintable(e.message()));
    }
    // The table has no rows and lacks the other layout columns, so the error must come from the
    // missing columns and not from a bad record.
    eng::MemCursor noExpr(QStringLiteral("X.frx"), {{QStringLiteral("OBJTYPE"), 'N', 2, 0}});
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, readLayoutRecords(noExpr, QStringLiteral("X")));
}

void TstReportRender::jsonRoundTrip()
{
    Layout l = fixtures::groupLayout();
    // The backslash in the path has to survive JSON escaping. The objects added here also bring in
    // types and properties such as combined font flags and a fractional pen width.
    ReportObject img = obj(ObjType::Image, BandKind::Title, QRectF(1, 2, 3, 4), QStringLiteral("print\\logo.png"), QStringLiteral("LOGO"));
    ReportObject chart = obj(ObjType::Chart, BandKind::Summary, QRectF(0, 10, 100, 60), QStringLiteral("graph_data"));
    chart.picture = QStringLiteral("BAR");
    chart.font = FontSpec{QStringLiteral("NanumGothic"), 8, FontBold | FontUnderline};
    ReportObject line = obj(ObjType::Line, BandKind::Detail, QRectF(0, 5, 190, 0));
    line.pen = 0.4;
    l.objects << img << chart << line;
    const Layout back = layoutFromJson(layoutToJson(l), l.name);
    QCOMPARE(back.objects.size(), l.objects.size());
    for (int i = 0; i < l.objects.size(); ++i)
        QVERIFY2(back.objects[i] == l.objects[i], qPrintable(QString::number(i)));
    // An unknown object type and text that is not JSON must both raise an EngineError, not yield
    // an empty layout.
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, layoutFromJson("{\"objects\":[{\"type\":\"blob\"}]}", QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, layoutFromJson("not json", QStringLiteral("x")));
}

void TstReportRender::chartData_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("values");
    // The first line holds the labels and the second the values, separated by tabs. Both start
    // with a tab, and the empty cell before it is not counted; padding around labels and numbers
    // is dropped.
    QTest::newRow("three mixes") << "\tA   \tB\tC\r\n\t 120.50\t  60.00\t   8.25\r\n" << QStringList{"A", "B", "C"}
                                 << QList<double>{120.5, 60, 8.25};
    QTest::newRow("no rows") << "\r\n\r\n" << QStringList{} << QList<double>{};
    // The second line has one value for two labels, and the missing one becomes 0, so labels and
    // values stay equal in length.
    QTest::newRow("korean, short line 2") << "\t밀입도13\t개립도\r\n\t  5\r\n" << QStringList{"밀입도13", "개립도"}
                                          << QList<double>{5, 0};
}

void TstReportRender::chartData()
{
    QFETCH(QString, text);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, values);
    const ChartData d = parseChartText(text);
    QCOMPARE(d.labels, labels);
    QCOMPARE(d.values, values);
    // Feeds the labels through buildChartText and back, with a padded " 1" as the value for each.
    // Only the labels are compared, and an empty list must come back empty.
    QCOMPARE(parseChartText(buildChartText(labels, QStringList(labels.size(), QStringLiteral(" 1")))).labels, labels);
}

// Runs the tests under QCoreApplication, so nothing exercised here may need a GUI application
// object. The moc file is included below because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_GUILESS_MAIN(TstReportRender)
#include "tst_report_render.moc"
