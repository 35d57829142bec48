// The plain rules of the plant-1 slip issue and the text slip: the slip
// time, the entity, the previous truck, the load that fits, where a slip
// goes, its PDF's name, the temperature proposal and the text slip's page
// byte for byte.
#include "console/slip_issue.h"
#include "console/temperature_proposal.h"
#include "console/text_slip.h"
#include "data/local_layouts.h"
#include "engine/cp949.h"
#include "engine/cursor.h"

#include <QTest>

using namespace st;

namespace {

// Slip widths are counted in CP949 bytes, where a Hangul syllable takes two and a Latin letter
// one, so expected texts are encoded before they are padded or compared.
QByteArray enc(const QString &s) { return eng::cp949::encode(s); }

// A slip print buffer with one record.
struct Buffer {
    // Each cursor gets its one blank record before the first replace, because a replace needs a
    // record to write to. Fields not set here stay blank, and the page test relies on that for the
    // site phone and the coarse aggregate.
    Buffer() : c(QStringLiteral("song_prt"), songPrtFields()), h(QStringLiteral("hoching"), hochingFields())
    {
        c.appendBlank();
        h.appendBlank();
        set(u"bhap", QStringLiteral("25-240-15 일반 아스콘"));
        set(u"code", 7.0);
        set(u"nuge1", 12.0);
        // The day and month have one digit each, so the page test can see how they are padded.
        c.replace(u"date", eng::Value(QDate(2024, 3, 7)));
        set(u"saho", QStringLiteral("한빛건설"));
        set(u"hyun", QStringLiteral("서울역앞"));
        set(u"s_hyun", QStringLiteral("2공구 북측 진입로 옆 공터"));
        set(u"cno", QStringLiteral("1234"));
        set(u"name", QStringLiteral("김기사"));
        set(u"time", QStringLiteral("0930"));
        set(u"lube", 20.0);
        set(u"nuge2", 1234.56);
        set(u"gol", QStringLiteral("쇄석 13mm"));
        set(u"simen", QStringLiteral("AP-5 아스팔트"));
        set(u"f_carno", QStringLiteral("5678"));
        set(u"s_tel", QStringLiteral("02-111-2222"));
        // These three fields belong to the second cursor. They are written directly because set()
        // reaches only the print buffer.
        h.replace(u"출하자", eng::Value(QStringLiteral("김민수")));
        h.replace(u"시멘c", eng::Value(QStringLiteral("AP-5")));
        // The blanks on both sides are there to show that the page prints this remark trimmed.
        h.replace(u"기타", eng::Value(QStringLiteral("  없음  ")));
    }
    // A test can change one field after construction and call lines() again, since the page is
    // built anew on each call.
    void set(QStringView f, const eng::Value &v) { c.replace(f, v); }
    // Splits the page at its line feeds. A page that ends in a line feed splits into one piece
    // more than it has lines, and that empty last piece is dropped so the list index is the line
    // number less one.
    QList<QByteArray> lines() const
    {
        QList<QByteArray> l = textSlipPage(c, h).split('\n');
        l.removeLast(); // after the last LF
        return l;
    }
    eng::MemCursor c, h;
};

// The hex escape stops at W, which is no hex digit, and the final 0 or 1 is the character, not a
// byte of that value. Each sequence is therefore three bytes long.
const QByteArray kOff("\x1bW0"), kOn("\x1bW1");
// Wraps a field in the on and off sequences. This adds six bytes to the line but none to the
// field, so widths in the expectations are those of the text inside.
QByteArray W(const QByteArray &x) { return kOn + x + kOff; }

} // namespace

// Tests free functions only and holds no state, so the slots can run alone or in any order. Qt
// Test pairs each slot with the one of the same name ending in _data and runs it once per row.
class TstSlipRules : public QObject {
    Q_OBJECT
private slots:
    void slipTimes_data();
    void slipTimes();
    void entities();
    void previousTrucks_data();
    void previousTrucks();
    void loads_data();
    void loads();
    void printWays_data();
    void printWays();
    void layoutAndPdfNames();
    void temperatureProposals_data();
    void temperatureProposals();
    void marks_data();
    void marks();
    void textSlipPage();
    void textSlipCutsWholeCharacters();
};

void TstSlipRules::slipTimes_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("time");
    // The hour runs on past 24 instead of wrapping: 23:50 plus 30 minutes is 24:20, written 2420
    // and not 0020. The slip thus still sorts after the earlier ones of its work day.
    QTest::newRow("past midnight") << "-" << QTime(23, 50) << "30" << "2420";
    QTest::newRow("no interval") << "-" << QTime(9, 5) << "0" << "0905";
    // A time given in the queue is taken as it is; neither the clock nor the 30 minute interval
    // changes it.
    QTest::newRow("explicit") << "1015" << QTime(9, 5) << "30" << "1015";
    // A blank time field is treated like a dash, so the result is 09:05 plus 15 minutes.
    QTest::newRow("empty counts as -") << "    " << QTime(9, 5) << "15" << "0920";
    QTest::newRow("interval x reads 0") << "-" << QTime(14, 7) << "x" << "1407";
    // A dash anywhere in the field asks for the clock time, even after digits: 08:00 plus 5 gives
    // 0805 and the 12 is ignored.
    QTest::newRow("dash inside") << "12-" << QTime(8, 0) << "5" << "0805";
}

void TstSlipRules::slipTimes()
{
    QFETCH(QString, queue);
    QFETCH(QTime, now);
    QFETCH(QString, interval);
    QFETCH(QString, time);
    QCOMPARE(slipTime(queue, now, interval), time);
}

void TstSlipRules::entities()
{
    // An empty entity and one of blanks both fall back to 001, while a filled one passes through
    // unchanged.
    QCOMPARE(slipEntity(QString()), QStringLiteral("001"));
    QCOMPARE(slipEntity(QStringLiteral("   ")), QStringLiteral("001"));
    QCOMPARE(slipEntity(QStringLiteral("002")), QStringLiteral("002"));
}

void TstSlipRules::previousTrucks_data()
{
    QTest::addColumn<double>("nuge1");
    QTest::addColumn<double>("hon");
    QTest::addColumn<QString>("truck");
    // Slips of schedule 7: trip 1 by 1111, trip 2 by 2222 voided, trip 3 by
    // 3333; kind 1 trip 1 by 9999; another schedule's trip 2 by 8888.
    QTest::newRow("third trip after a voided second") << 3.0 << 0.0 << "1111";
    // The nearest earlier trip that counts is trip 3, so the search runs backwards from the new
    // trip and does not start at the first one.
    QTest::newRow("fourth trip") << 4.0 << 0.0 << "3333";
    // With no earlier trip the answer is four blanks, the width of a truck number, and not an
    // empty text.
    QTest::newRow("first trip") << 1.0 << 0.0 << "    ";
    // Kind 1 has its own trips. Without the match on kind, trip 2 of schedule 7 would find 1111
    // instead of 9999.
    QTest::newRow("other kind") << 2.0 << 1.0 << "9999";
}

void TstSlipRules::previousTrucks()
{
    QFETCH(double, nuge1);
    QFETCH(double, hon);
    QFETCH(QString, truck);
    eng::MemCursor slips(QStringLiteral("chul_song"), slipFields());
    // Arguments are schedule, kind, trip, status and truck. Status 1 marks a voided slip, which
    // the search must step over.
    auto add = [&](double code, double h, double n, double chek, const char *cno) {
        slips.appendBlank();
        slips.replace(u"CODE", eng::Value(code));
        slips.replace(u"HON", eng::Value(h));
        slips.replace(u"NUGE1", eng::Value(n));
        slips.replace(u"CHEK", eng::Value(chek));
        slips.replace(u"CNO", eng::Value(QString::fromLatin1(cno)));
    };
    add(7, 0, 1, 0, "1111");
    add(7, 0, 2, 1, "2222");
    add(7, 0, 3, 0, "3333");
    add(7, 1, 1, 0, "9999");
    // A decoy: if the schedule were not compared, this trip 2 would be found for the third trip of
    // schedule 7, in place of the voided 2222.
    add(8, 0, 2, 0, "8888");
    // A filter (the company's) plays no part.
    slips.setFilter([](const eng::Record &) { return false; });
    // The filter set just above rejects every record, so an answer can only come from reading the
    // records past it.
    QCOMPARE(previousTruck(slips, 7, hon, nuge1), truck);
}

void TstSlipRules::loads_data()
{
    QTest::addColumn<double>("load");
    QTest::addColumn<bool>("fits");
    // The range is open at both ends: a load must be above 0 and, once rounded to two decimals,
    // below 100.
    QTest::newRow("zero") << 0.0 << false;
    QTest::newRow("negative tare") << -12.1 << false;
    QTest::newRow("usual") << 20.0 << true;
    QTest::newRow("largest") << 99.99 << true;
    // The rounded value decides. 99.995 is below 100 but becomes 100.00 at two decimals and is
    // refused, while 99.99 still passes.
    QTest::newRow("rounds to 100") << 99.995 << false;
    QTest::newRow("too heavy") << 100.0 << false;
}

void TstSlipRules::loads()
{
    QFETCH(double, load);
    QFETCH(bool, fits);
    QCOMPARE(slipLoadFits(load), fits);
}

void TstSlipRules::printWays_data()
{
    QTest::addColumn<double>("print");
    QTest::addColumn<QString>("prtUse");
    QTest::addColumn<bool>("configEtc");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("pdf");
    // The enum travels as an int, so it needs no metatype registration to sit in a data column;
    // printWays() casts the result the same way.
    QTest::addColumn<int>("way");
    // DOS decides before any destination is looked at: a printer and a PDF folder are both named
    // here, and the text slip still wins.
    QTest::newRow("text slip") << 1.0 << "DOS" << false << "Office" << "pdf" << int(SlipPrintWay::TextSlip);
    // With both destinations named, the printer comes before the PDF.
    QTest::newRow("printer") << 1.0 << "" << false << "Office" << "pdf" << int(SlipPrintWay::Printer);
    QTest::newRow("pdf") << 1.0 << "WIN" << false << "" << "pdf" << int(SlipPrintWay::Pdf);
    QTest::newRow("default printer") << 1.0 << "" << false << "" << "" << int(SlipPrintWay::DefaultPrinter);
    // With print at 0 nothing goes to paper, whatever the other settings say. The configEtc flag
    // then chooses between a preview and nothing, as the next row shows.
    QTest::newRow("preview") << 0.0 << "DOS" << true << "Office" << "pdf" << int(SlipPrintWay::Preview);
    QTest::newRow("nothing") << 0.0 << "" << false << "Office" << "pdf" << int(SlipPrintWay::Nothing);
}

void TstSlipRules::printWays()
{
    QFETCH(double, print);
    QFETCH(QString, prtUse);
    QFETCH(bool, configEtc);
    QFETCH(QString, printer);
    QFETCH(QString, pdf);
    QFETCH(int, way);
    QCOMPARE(int(slipPrintWay(print, prtUse, configEtc, printer, pdf)), way);
}

void TstSlipRules::layoutAndPdfNames()
{
    // Both arguments end up as digits after SONG1: 1 and 0 give SONG110, 3 and 1 give SONG131.
    QCOMPARE(slipLayout(1, 0), QStringLiteral("print\\SONG110"));
    QCOMPARE(slipLayout(3, 1), QStringLiteral("print\\SONG131"));
    // The PDF name drops the print folder from the layout and joins date, entity and slip number
    // with dashes. The number is padded to four digits, so 42 becomes 0042.
    QCOMPARE(slipPdfName(slipLayout(0, 0), QDate(2024, 3, 7), QStringLiteral("002"), 42),
             QStringLiteral("SONG100-20240307-002-0042.pdf"));
}

void TstSlipRules::temperatureProposals_data()
{
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<double>("t");
    // Band 150..170: half 10. r1 * 10 whole part 0, 3, 6, 9: upper half.
    QTest::newRow("upper") << 0.35 << 0.5 << 165.0;
    // A second draw near 1 must reach the edge of the band but not pass it: 160 plus the full 10
    // is 170.
    QTest::newRow("upper at the top") << 0.95 << 0.99 << 170.0;
    // 0.15 * 10 has whole part 1, which is not among 0, 3, 6 and 9, so the 5 degrees are taken
    // off: 155.
    QTest::newRow("lower") << 0.15 << 0.5 << 155.0;
    QTest::newRow("lower at the bottom") << 0.55 << 0.99 << 150.0;
}

void TstSlipRules::temperatureProposals()
{
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(double, t);
    // The lambda hands out the draws in order, r1 first. A third draw would take from an empty
    // list, so the function may ask for two at most.
    QList<double> draws{r1, r2};
    QCOMPARE(temperatureProposal(150, 170, [&] { return draws.takeFirst(); }), t);
}

void TstSlipRules::marks_data()
{
    QTest::addColumn<QString>("bhap");
    QTest::addColumn<bool>("marks");
    // The text reads as aggregate size, strength and slump. Strength 240 and 180 with slump 15
    // need no marks; strength 150, or slump 10, does.
    QTest::newRow("240, slump 15") << "25-240-15" << false;
    QTest::newRow("180") << "25-180-15" << false;
    QTest::newRow("150") << "25-150-15" << true;
    QTest::newRow("slump 10") << "25-240-10" << true;
    QTest::newRow("a mix name") << "표층용 아스콘" << true;
    // The strength part is " 24" here. It is filled to three places but falls under the marks rule
    // all the same.
    QTest::newRow("blank before digits") << "25- 24-15" << true;
}

void TstSlipRules::marks()
{
    QFETCH(QString, bhap);
    QFETCH(bool, marks);
    QCOMPARE(textSlipMarks(enc(bhap)), marks);
}

void TstSlipRules::textSlipPage()
{
    // Expected lines are spelled out to the byte, with list index 0 for the first line. In the
    // site line the remark's 22 bytes end inside a two-byte character: 21 bytes fit whole and a
    // blank fills the last.
    Buffer b;
    // The qualifier is needed because this slot has the same name as the free function and hides
    // it inside the class.
    const QByteArray page = st::textSlipPage(b.c, b.h);
    QCOMPARE(page.count('\n'), kTextSlipLines);
    QVERIFY(!page.contains('\r'));
    const QList<QByteArray> l = b.lines();
    QCOMPARE(l.size(), kTextSlipLines);
    QCOMPARE(l[0], kOff + W("    "));
    // Schedule 7 and trip 12 are right-aligned to two and three places around the dash.
    QCOMPARE(l[1], kOff + W("    ") + QByteArray(38, ' ') + W(" 7- 12"));
    QCOMPARE(l[2], QByteArray());
    QCOMPARE(l[3], kOff + QByteArray(39, ' ') + W("2024") + "  " + W(" 3") + "  " + W(" 7"));
    QCOMPARE(l[5], kOff + W(eng::cp949::padRight(enc(QStringLiteral("한빛건설")), 30)));
    // Site: the trimmed name (8 bytes), "-", 22 bytes of the remark.
    QCOMPARE(l[7], kOff + QByteArray(27, ' ') + W(enc(QStringLiteral("서울역앞-2공구 북측 진입로 옆 ")) + " "));
    QCOMPARE(l[9], kOff + QByteArray(30, ' ') + W("1234") + QByteArray(6, ' ')
                       + W(eng::cp949::padRight(enc(QStringLiteral("김기사")), 10)));
    QCOMPARE(l[11], kOff + QByteArray(35, ' ') + W("09") + QByteArray(11, ' ') + W("30"));
    // Both quantities take seven places with one decimal. 1234.56 rounds to 1,234.6 with its comma
    // and fills the field exactly.
    QCOMPARE(l[14], kOff + QByteArray(20, ' ') + W("   20.0") + QByteArray(12, ' ') + W("1,234.6"));
    // The mix text 25-240-15 is taken apart and printed as strength, slump and aggregate size. The
    // cement text is cut at 12 bytes: eleven hold whole characters, and the next would need bytes
    // 12 and 13, so a blank stands there.
    QCOMPARE(l[18], kOff + "     " + eng::cp949::padRight(enc(QStringLiteral("쇄석 13mm")), 12) + kOff + "  240MPa" + kOff + "   15"
                        + enc(QStringLiteral("㎝")) + kOff + "      25" + enc(QStringLiteral("㎜")) + kOff + "       "
                        + enc(QStringLiteral("AP-5 아스팔")) + " ");
    // The cement on this line comes from the second cursor, not from the simen field printed four
    // lines above it.
    QCOMPARE(l[22], kOff + "     " + enc(QStringLiteral("시멘트: ")) + eng::cp949::padRight("AP-5", 20)
                        + enc(QStringLiteral("   굵은골재: ")) + QByteArray(20, ' '));
    QCOMPARE(l[24], kOff + "     " + enc(QStringLiteral("기  타: 없음")) + kOff);
    QCOMPARE(l[27], kOff + QByteArray(47, ' ') + W(eng::cp949::padRight(enc(QStringLiteral("김민수")), 10)));
    // No site phone: the customer's.
    QCOMPARE(l[35], kOff + "   " + enc(QStringLiteral("(A밧차5678호 다음)   ")) + eng::cp949::padRight("02-111-2222", 20));
    // These are list indexes, so the failure message adds 1 to name the printed line. A line feed
    // too many or too few would push text onto one of them.
    for (int i : {2, 4, 6, 8, 10, 12, 13, 15, 16, 17, 20, 21, 25, 26, 28, 29, 30, 31, 32, 33, 34, 36, 40, 46})
        QVERIFY2(l[i].isEmpty(), qPrintable(QString::number(i + 1)));
    // The site phone when there is one.
    b.set(u"h_tel", QStringLiteral("031-555-6666"));
    QVERIFY(b.lines()[35].endsWith(eng::cp949::padRight("031-555-6666", 20)));
}

// A Korean character at each cut: half of it is never printed, a blank
// takes its place.
void TstSlipRules::textSlipCutsWholeCharacters()
{
    Buffer b;
    // 29 bytes of Latin, then a Korean character across byte 30.
    b.set(u"saho", QString(29, QLatin1Char('A')) + QStringLiteral("가나"));
    b.set(u"gol", QStringLiteral("ABCDEFGHIJK가"));   // 12 cuts "가" in half
    // Eleven Latin letters and seven Korean characters make 25 bytes. One field takes the first 12
    // and another the last 10, so the first cut falls inside a character and the second between
    // two.
    b.set(u"simen", QStringLiteral("ABCDEFGHIJK가나다라마바사")); // 12 and the last 10
    const QList<QByteArray> l = b.lines();
    // The field keeps its 30 bytes: 29 letters, then a blank where the first half of the character
    // would have gone.
    QCOMPARE(l[5], kOff + W(QByteArray(29, 'A') + ' '));
    QVERIFY(l[18].startsWith(kOff + "     ABCDEFGHIJK " + kOff));
    QVERIFY(l[18].endsWith("ABCDEFGHIJK "));
    const QByteArray simen = eng::cp949::padRight(enc(QStringLiteral("ABCDEFGHIJK가나다라마바사")), 25);
    // The last 10 bytes are five whole characters, so this field needs no blank in place of a
    // half.
    QCOMPARE(l[19], kOff + QByteArray(51, ' ') + simen.right(10));
    // Every line decodes: no half character anywhere.
    for (const QByteArray &line : l) {
        bool ok = false;
        // The escape sequences are plain ASCII and decode too, so ok turns false only for a broken
        // character.
        eng::cp949::decode(line, &ok);
        QVERIFY2(ok, line.constData());
    }
}

QTEST_GUILESS_MAIN(TstSlipRules)
#include "tst_slip_rules.moc"
