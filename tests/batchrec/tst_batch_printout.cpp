// The printout's bytes: the golden day of each plant against the committed
// files, the writer's fields and pages, the mark check, the file names and
// the configuration files. TAVO_UPDATE_GOLDEN=1 writes the golden files
// anew (look at them before committing).
#include "batch_fixture.h"
#include "batchrec/computation.h"
#include "batchrec/config_su.h"
#include "batchrec/mark.h"
#include "batchrec/names.h"
#include "batchrec/printout.h"
#include "engine/cp949.h"
#include "engine/error.h"
#include "report/fixed_pitch.h"

#include <QFile>
#include <QTest>

using namespace st::batchrec;

namespace {

// Compares the printout byte by byte: a whole day of each plant against its golden file, then
// PrintoutWriter alone with chosen values, then the mark check, the path names and the share
// configuration. Positions are CP949 bytes, in which a Hangul syllable takes two, so the tests
// work on byte arrays and not on strings. The writer keeps its state from call to call: the lines
// already on the page decide whether the next batch starts a new one. The order of calls is thus
// the order on paper.
QString goldenPath(int plant)
{
    return QStringLiteral(TAVO_SOURCE_DIR "/tests/batchrec/golden/plant%1.txt").arg(plant);
}

QByteArray goldenRun(int plant)
{
    tst::FixedRandom zero;
    RunResult r = computeRun(tst::goldenDay(plant), Totals{}, zero);
    // finishRun adds the date total and the closing rule, both of which the golden files contain;
    // without it the printout would end after the last truck total.
    finishRun(r, true);
    return r.printout.bytes();
}

// Text that ends in LF gives an empty last element, so the last real line is at size − 2.
QList<QByteArray> lines(const QByteArray &b) { return b.split('\n'); }
// The literals in the source are UTF-8 while the printout is CP949, so they must be converted
// before searching.
QByteArray cp(const char *utf8) { return eng::cp949::encode(QString::fromUtf8(utf8)); }

} // namespace

class TstBatchPrintout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void golden_data();
    void golden();
    void fields();
    void pages();
    void mark();
    void names_data();
    void names();
    void shareConfig_data();
    void shareConfig();
};

void TstBatchPrintout::golden_data()
{
    QTest::addColumn<int>("plant");
    QTest::newRow("plant 1") << 1;
    QTest::newRow("plant 2") << 2;
}

void TstBatchPrintout::golden()
{
    QFETCH(int, plant);
    const QByteArray got = goldenRun(plant);
    // In this mode the file is read back right after writing, so the comparison below passes
    // whatever was written; only the fixed checks after it still judge the content.
    if (qEnvironmentVariableIsSet("TAVO_UPDATE_GOLDEN")) {
        QFile f(goldenPath(plant));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(got);
    }
    QFile f(goldenPath(plant));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(goldenPath(plant)));
    const QByteArray want = f.readAll();
    // Names the first line that differs, decoded to be readable. value() gives an empty line past
    // the end, so a printout that is too short or too long is reported as well.
    if (got != want) {
        const QList<QByteArray> g = lines(got), w = lines(want);
        for (int i = 0; i < std::max(g.size(), w.size()); ++i)
            if (g.value(i) != w.value(i))
                QFAIL(qPrintable(QStringLiteral("line %1:\n got  %2\n want %3")
                                     .arg(i + 1)
                                     .arg(eng::cp949::decode(g.value(i)), eng::cp949::decode(w.value(i)))));
    }
    QCOMPARE(got, want);

    // What the golden files hold: the marked first line of every page, page
    // breaks FF CR LF, the date total, FF and a last rule ended by LF.
    const QByteArray header = PrintoutWriter::headerLine(QDate(2024, 3, 6));
    QCOMPARE(header.size(), 67);
    QVERIFY(got.startsWith(header + "\n"));
    QVERIFY(got.contains("\f\r\n" + header + "\n"));
    QVERIFY(got.endsWith("\f" + PrintoutWriter::rule() + "\n"));
    // A page break must lead to the marked header line and not straight to a rule.
    QVERIFY(!got.contains("\r\n-"));
    const QList<QByteArray> l = lines(got);
    for (const QByteArray &x : l)
        if (isRecordLine(x) && !x.startsWith("* ")) {
            // The time takes five bytes and two blanks follow it. Total lines are built
            // differently and are left out.
            QCOMPARE(x.mid(5, 2), QByteArray("  "));
            if (plant == 2)
                QCOMPARE(x.size(), 152);
        }
    if (plant == 1) {
        // The five-character code "1-101" shifts the rest of its line by one.
        const auto shifted = std::find_if(l.begin(), l.end(), [](const QByteArray &x) { return x.contains(" 1-101 "); });
        // Must hold before the line is used, as find_if returns the end when nothing matches.
        QVERIFY(shifted != l.end());
        QCOMPARE(shifted->size(), 153);
        QCOMPARE(shifted->mid(13, 4), QByteArray("2345")); // truck 12345
    } else {
        // Truck totals by value: 4.5 and 6; the padded code 1101 found.
        QVERIFY(got.contains(cp("* TOTAL *          3회               4.5")));
        QVERIFY(got.contains(cp("* TOTAL *          3회                 6")));
        QVERIFY(got.contains("1101   19-24-150"));
    }
    QVERIFY(got.contains(cp("* DATE TOTAL *     9회")));
    QVERIFY(unmarkedPages(got).isEmpty());
}

void TstBatchPrintout::fields()
{
    PrintoutWriter w(2, QDate(2024, 3, 6), 60);
    BatchLine b;
    b.time = QStringLiteral("25:03");
    b.number = 12345; // its last four digits
    b.truck = QStringLiteral("12345");
    b.mixCode = QStringLiteral("1101");
    b.type = QStringLiteral("25-24-150");
    b.volume = 1.5;
    b.w[G1] = 1234;
    b.w[C3] = 12.3;
    b.w[A1] = 1.25;
    b.moisG1 = 3.45;
    w.batchLine(b);
    Weights sums{};
    sums[G1] = 12345;
    w.truckTotal(1, 4.25, sums);
    sums[G1] = 123456; // does not fit its five places
    b.truck.clear();
    w.batchLine(b);
    w.truckTotal(1, 6, sums);
    const QList<QByteArray> l = lines(w.bytes());
    // Five bytes of time, four of number and four of truck, each followed by two blanks, make 19.
    // Number and truck are both 12345 and both keep 2345.
    QCOMPARE(l[4].left(19), QByteArray("25:03  2345  2345  "));
    QCOMPARE(l[4].mid(19, 4), QByteArray("1101"));
    QCOMPARE(l[4].mid(26, 9), QByteArray("25-24-150"));
    QCOMPARE(l[4].mid(36, 4), QByteArray("1.50"));
    QCOMPARE(l[4].mid(43, 4), QByteArray("1234"));
    QCOMPARE(l[4].mid(83, 6), QByteArray("  12.3"));
    QCOMPARE(l[4].mid(105, 5), QByteArray(" 1.25"));
    QCOMPARE(l[4].mid(127, 4), QByteArray(" 3.5"));
    QCOMPARE(l[4].size(), 152);
    QCOMPARE(l[5].size(), 124);
    QCOMPARE(l[5].mid(36, 4), QByteArray("4.25"));
    // The total starts one byte before the batch weight but ends at the same column, 47, so the
    // digits stand under each other.
    QCOMPARE(l[5].mid(42, 5), QByteArray("12345"));
    // A missing truck is printed as four blanks, which holds the columns after it in place.
    QCOMPARE(l[7].mid(13, 4), QByteArray("    "));
    // A sum of six digits fills its five places with asterisks; cutting it to 12345 or 23456 would
    // show a wrong weight that looks right.
    QCOMPARE(l[8].mid(42, 5), QByteArray("*****"));
    QCOMPARE(l[8].mid(36, 4), QByteArray("   6"));

    // The date total: amounts end under their header words.
    DayTotals d;
    d.m3 = 1234.5;
    // Each material gets its own value, so a swapped column shows up at once: G1 is 1000, G2 1001
    // and C3, with index 10, 1010.
    for (int i = 0; i < kMaterials; ++i)
        d.w[size_t(i)] = 1000 + i;
    w.dateTotal(2, d);
    const QList<QByteArray> t = lines(w.bytes());
    // Counted from the end: two lines of date total, the rule with its form feed, and the empty
    // element after the last LF.
    const QByteArray l1 = t[t.size() - 4], l2 = t[t.size() - 3];
    QCOMPARE(l1.size(), 124);
    QCOMPARE(l2.size(), 117);
    QCOMPARE(l1.left(22), QByteArray("* DATE TOTAL *     2") + eng::cp949::encode(QStringLiteral("회")));
    QCOMPARE(l1.mid(33, 7), QByteArray(" 1234.5"));
    QCOMPARE(l1.mid(44, 10).trimmed(), QByteArray("1001")); // G2
    QCOMPARE(l2.mid(37, 10).trimmed(), QByteArray("1000")); // G1
    QCOMPARE(l2.mid(77, 12).trimmed(), QByteArray("1010.0"));  // C3
    // The form feed has no line end of its own, so it appears in front of the rule on the same
    // line.
    QCOMPARE(t[t.size() - 2], "\f" + PrintoutWriter::rule());
}

void TstBatchPrintout::pages()
{
    // kan 0: a break and the header before every batch line, the first too.
    PrintoutWriter w(1, QDate(2024, 3, 6), 0);
    BatchLine b;
    b.time = QStringLiteral("08:00");
    b.mixCode = QStringLiteral("1101");
    w.batchLine(b);
    w.truckTotal(1, 1, {});
    w.batchLine(b);
    QVERIFY(w.bytes().startsWith("\f\r\n" + PrintoutWriter::headerLine(QDate(2024, 3, 6))));
    // Two batches cause two breaks; the truck total between them causes none, even with no lines
    // allowed.
    QCOMPARE(w.bytes().count("\f\r\n"), 2);
    QCOMPARE(rpt::printerPages(w.bytes()).size(), 3); // an empty page before the first break

    // kan 6: the truck total may run two lines past it; the next batch breaks.
    PrintoutWriter six(1, QDate(2024, 3, 6), 6);
    six.batchLine(b);
    six.batchLine(b);
    six.truckTotal(2, 2, {});
    // Four header lines and two batches fill the six; the total adds two without a break, so that
    // it stays with its batches.
    QCOMPARE(six.linesOnPage(), 8);
    six.batchLine(b);
    // The new page counts from the start again: four header lines and this batch.
    QCOMPARE(six.linesOnPage(), 5);
}

void TstBatchPrintout::mark()
{
    QByteArray text = goldenRun(1);
    QVERIFY(unmarkedPages(text).isEmpty());
    const QByteArray markBytes = eng::cp949::encode(kComputedMark);
    QCOMPARE(markBytes.size(), 40);
    // The mark edited away on page 2 (between the first and second FF).
    const int second = text.indexOf('\f') + 1;
    const int at = text.indexOf(markBytes, second);
    // Forty blanks replace the forty bytes of the mark, which keeps the length of the line and the
    // place of the page breaks.
    text.replace(at, markBytes.size(), QByteArray(40, ' '));
    // Pages are counted from 1, as the message to the user names them.
    QCOMPARE(unmarkedPages(text), QList<int>{2});
    try {
        requireMarked(text, QStringLiteral("RE240306.TXT"));
        QFAIL("an unmarked page passed");
    } catch (const eng::EngineError &e) {
        QVERIFY(e.message().contains(QStringLiteral("RE240306.TXT 의 2 쪽")));
    }
    // A page with only a rule (after the last FF) needs no mark.
    QVERIFY(unmarkedPages("-----\n").isEmpty());
    // Record lines make the mark necessary, and the text before any form feed already counts as
    // page 1.
    QCOMPARE(unmarkedPages("08:01  1\n* TOTAL *\n"), QList<int>{1});
}

void TstBatchPrintout::names_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("dayFile");
    QTest::addColumn<QString>("printout");
    QTest::newRow("2001.12.01") << 1 << "2001.12.01" << "SUPER1\\DATA\\DA011201.DBF" << "RE011201.TXT";
    QTest::newRow("plant 2") << 2 << "2024.03.06" << "SUPER2\\DATA\\DA240306.DBF" << "RE240306.TXT";
    QTest::newRow("empty") << 1 << "" << QString() << QString();
    QTest::newRow("blank date") << 1 << "    .  .  " << QString() << QString();
    QTest::newRow("no such day") << 1 << "2024.02.30" << QString() << QString();
    // Month and day need two digits each. A short form is refused rather than filled up, as the
    // file names are built from fixed places.
    QTest::newRow("short form") << 1 << "2024.3.6" << QString() << QString();
    QTest::newRow("plant 3") << 3 << "2024.03.06" << QString() << QString();
}

void TstBatchPrintout::names()
{
    QFETCH(int, plant);
    QFETCH(QString, day);
    QFETCH(QString, dayFile);
    QFETCH(QString, printout);
    try {
        const PlantPaths p = plantPaths(plant, day);
        // Reached with an empty expectation only if a bad plant or date was let through, hence the
        // message.
        QVERIFY2(!dayFile.isEmpty(), "accepted");
        QCOMPARE(p.dayFile(), dayFile);
        QCOMPARE(p.printoutName(), printout);
        QCOMPARE(p.pdf(), p.printout().chopped(4) + QStringLiteral(".PDF"));
        // The production file lies under SUPER2 for both plants; the first row, for plant 1, shows
        // it.
        QCOMPARE(p.productionDay(), QStringLiteral("SUPER2\\PDATA\\DS") + p.stamp + QStringLiteral(".DBF"));
    } catch (const eng::EngineError &e) {
        // An exception is right only for the rows that expect no name.
        QVERIFY2(dayFile.isEmpty(), qPrintable(e.message()));
    }
}

void TstBatchPrintout::shareConfig_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("folder");
    const QByteArray head(36, 'x');
    // The drive letter is the byte at offset 36 and the folder the 20 bytes from offset 39. Its
    // padding is removed and a backslash added.
    QTest::newRow("G and WORK") << head + "G07" + QByteArray("WORK").leftJustified(20, ' ') + "x" << "G:" << "WORK\\";
    // A blank drive falls back to I:, and a blank folder stays empty without a backslash, so it
    // can be put in front of a name as it is.
    QTest::newRow("blank") << head + " 07" + QByteArray(20, ' ') + " " << "I:" << "";
    QTest::newRow("36 bytes") << head << "I:" << "";
    // 36 + 3 + 20 = 59 bytes are enough, here with a folder that fills its field without padding;
    // the next row shows that bytes after the field are ignored.
    QTest::newRow("59 bytes") << head + "H00" + QByteArray("ABCDEFGHIJKLMNOPQRST") << "H:" << "ABCDEFGHIJKLMNOPQRST\\";
    QTest::newRow("61 bytes") << head + "H00" + QByteArray("DIR").leftJustified(20, ' ') + "yz" << "H:" << "DIR\\";
}

void TstBatchPrintout::shareConfig()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, drive);
    QFETCH(QString, folder);
    const ShareConfig c = parseShareConfig(bytes);
    QCOMPARE(c.drive, drive);
    QCOMPARE(c.folder, folder);
    // A file that cannot be read gives the same default drive, and found tells it apart from a
    // file that was read and left blank.
    QCOMPARE(readShareConfig(QStringLiteral("/nonexistent"), 1).drive, QStringLiteral("I:"));
    QVERIFY(!readShareConfig(QStringLiteral("/nonexistent"), 1).found);
}

QTEST_GUILESS_MAIN(TstBatchPrintout)
#include "tst_batch_printout.moc"
