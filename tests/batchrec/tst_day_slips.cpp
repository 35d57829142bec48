// The day-slip list's plain parts: the band of a delivery time, the opening
// and time-cell fills per plant (the shares uncrossed in both), the mix
// code typed into a row and the texts a design gives it, the day's load.
#include "batchrec/day_slips.h"
#include "data/local_layouts.h"
#include "engine/cursor.h"
#include "engine/numbers.h"

#include <QTest>

using namespace st::batchrec;

namespace {

// PP with bands at the given times; band i holds i + 1 in every value
// field, ejs<s>g<g> 10*s + g and ejg<g>s<s> 100 + 10*g + s (so a crossed
// pairing shows), hoy1 and hoy2 i + 0.5.
std::unique_ptr<eng::MemCursor> bands(const QStringList &times)
{
    // Uses the field layout of the real PP table, so a misspelt field name cannot pass unnoticed.
    auto pp = std::make_unique<eng::MemCursor>(QStringLiteral("PP"), st::ppFields());
    for (int i = 0; i < times.size(); ++i) {
        pp->appendBlank();
        pp->replace(u"time", eng::Value(times[i]));
        for (int s = 1; s <= 3; ++s)
            pp->replace(QStringLiteral("sms%1").arg(s), eng::Value(double(i + 1)));
        for (int g = 1; g <= 4; ++g) {
            pp->replace(QStringLiteral("smg%1").arg(g), eng::Value(double(i + 1)));
            for (int s = 1; s <= 3; ++s) {
                // In band 0 ejs1g2 is 12 / 100 = 0.12, and in band 1 it is 1.12.
                pp->replace(QStringLiteral("ejs%1g%2").arg(s).arg(g), eng::Value(double(10 * s + g) / 100 + i));
                // In band 0 ejg2s1 is 21 / 10 = 2.1, so taking it in place of ejs1g2 gives a
                // clearly different value.
                pp->replace(QStringLiteral("ejg%1s%2").arg(g).arg(s), eng::Value(double(10 * g + s) / 10 + i));
            }
        }
        pp->replace(u"hoy1", eng::Value(i + 0.5));
        pp->replace(u"hoy2", eng::Value(i + 0.5));
    }
    pp->goTop();
    return pp;
}

// Builds a day file in the plant's own layout, one row for each time, each with a load of 6.0. The
// other fields stay blank for the fills to set.
std::unique_ptr<eng::MemCursor> dayFile(int plant, const QStringList &times)
{
    auto day = std::make_unique<eng::MemCursor>(QStringLiteral("SONG_DATA"), st::dayFileFields(plant));
    for (const QString &t : times) {
        day->appendBlank();
        day->replace(u"TIME", eng::Value(t));
        day->replace(u"LUBE", eng::Value(6.0));
    }
    day->goTop();
    return day;
}

// Rows count from 0 here, while go counts from 1: the record reached by go(5) is read as row 4.
double at(const eng::Cursor &c, int row, const QString &field) { return c.valueAt(row, c.requireField(field)).toNumber(); }

} // namespace

class TstDaySlips : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A band runs from its own time up to, but not including, the next row's time. With 0700, 1200
    // and 1800, 1159 still belongs to band 0 and 1200 starts band 1.
    void bandLookup_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("band");
        QTest::newRow("before the first") << "0659" << -1;
        QTest::newRow("first band starts") << "0700" << 0;
        QTest::newRow("1159 first band") << "1159" << 0;
        QTest::newRow("1200 second band") << "1200" << 1;
        QTest::newRow("1800 no band: the last row only ends one") << "1800" << -1;
        QTest::newRow("after the last") << "2300" << -1;
        // Blanks read as 0, which lies before 700, so the result is the same as for a time too
        // early.
        QTest::newRow("blank reads 0") << "    " << -1;
    }
    void bandLookup()
    {
        QFETCH(QString, time);
        QFETCH(int, band);
        auto pp = bands({QStringLiteral("0700"), QStringLiteral("1200"), QStringLiteral("1800")});
        QCOMPARE(bandOf(*pp, eng::VAL(time)), band);
    }

    // Opening: a row in no band takes what the row before took (the first
    // row PP's first record), water included; the shares never cross.
    void openingFill_data()
    {
        QTest::addColumn<int>("plant");
        QTest::newRow("plant 1") << 1;
        QTest::newRow("plant 2") << 2;
    }
    void openingFill()
    {
        QFETCH(int, plant);
        auto pp = bands({QStringLiteral("0700"), QStringLiteral("1200"), QStringLiteral("1800")});
        auto day = dayFile(plant, {QStringLiteral("0600"), QStringLiteral("1159"), QStringLiteral("1200"), QStringLiteral("1800"),
                                   QStringLiteral("0930")});
        // The last row, 0930, gets a moisture of 9 beforehand. The opening must overwrite it with
        // 1.0, the value of band 0.
        day->go(5);
        day->replace(u"MOISS1", eng::Value(9.0));
        ::st::batchrec::openingFill(*day, *pp, plant);
        // Band used per row: PP's first, band 1, band 2, (no band: band 2), band 1.
        const QList<int> used{0, 0, 1, 1, 0};
        for (int r = 0; r < used.size(); ++r) {
            const int b = used[r];
            QCOMPARE(at(*day, r, QStringLiteral("MOISS1")), double(b + 1));
            QCOMPARE(at(*day, r, QStringLiteral("MOISG2")), double(b + 1));
            // For the 1159 row b is 0, which gives 0.12; for the 1200 row b is 1, which gives
            // 1.12.
            QCOMPARE(at(*day, r, QStringLiteral("JANS1G2")), 0.12 + b); // ejs1g2
            QCOMPARE(at(*day, r, QStringLiteral("GULG2S1")), 2.1 + b);  // ejg2s1
            QCOMPARE(at(*day, r, QStringLiteral("JANS2G1")), 0.21 + b); // ejs2g1
            QCOMPARE(at(*day, r, QStringLiteral("HOY1")), b + 0.5);
        }
        if (plant == 1)
            QCOMPARE(at(*day, 0, QStringLiteral("JANS3G4")), 0.34);
    }

    // Unlike the opening, this fill takes one row by its index, leaves the reclaimed water alone
    // and does not look at the row before when no band fits.
    void timeCellFill()
    {
        auto pp = bands({QStringLiteral("0700"), QStringLiteral("1200"), QStringLiteral("1800")});
        auto day = dayFile(2, {QStringLiteral("0930"), QStringLiteral("1800")});
        for (int r = 0; r < 2; ++r) {
            day->go(r + 1);
            // Values that no band holds, so a field the fill skipped would stand out. HOY1 and
            // HOY2 are set to be found unchanged.
            day->replace(u"MOISS1", eng::Value(9.0));
            day->replace(u"JANS1G2", eng::Value(9.0));
            day->replace(u"HOY1", eng::Value(7.0));
            day->replace(u"HOY2", eng::Value(8.0));
        }
        ::st::batchrec::timeCellFill(*day, 0, *pp, 2);
        ::st::batchrec::timeCellFill(*day, 1, *pp, 2); // no band: PP's first record
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(at(*day, r, QStringLiteral("MOISS1")), 1.0);
            QCOMPARE(at(*day, r, QStringLiteral("MOISS2")), 1.0);
            QCOMPARE(at(*day, r, QStringLiteral("JANS1G2")), 0.12);
            QCOMPARE(at(*day, r, QStringLiteral("GULG4S2")), 4.2);
            QCOMPARE(at(*day, r, QStringLiteral("HOY1")), 7.0);
            QCOMPARE(at(*day, r, QStringLiteral("HOY2")), 8.0);
        }
    }

    // Plant 1 reads the number from the start of the text, so "1-1101" stops at the hyphen and
    // gives 1. Plant 2 reads it behind the series and hyphen, giving 1101, and a lone "2" leaves
    // nothing to read, so 0. An empty text and one starting with 0 both fall to series 1 on plant
    // 1.
    void typedCodes_data()
    {
        QTest::addColumn<int>("plant");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("series");
        QTest::addColumn<int>("code");
        QTest::newRow("plant 1 0101") << 1 << " 0101 " << "1" << 101;
        QTest::newRow("plant 1 1-1101") << 1 << "1-1101" << "1" << 1;
        QTest::newRow("plant 1 3301") << 1 << "3301" << "3" << 3301;
        QTest::newRow("plant 1 empty") << 1 << "" << "1" << 0;
        QTest::newRow("plant 2 2") << 2 << "2" << "2" << 0;
        QTest::newRow("plant 2 1-1101") << 2 << "1-1101" << "1" << 1101;
        QTest::newRow("plant 2 1- 101") << 2 << "1- 101" << "1" << 101;
    }
    void typedCodes()
    {
        QFETCH(int, plant);
        QFETCH(QString, typed);
        QFETCH(QString, series);
        QFETCH(int, code);
        const TypedMix k = typedMix(plant, typed);
        QCOMPARE(k.series, series);
        QCOMPARE(k.code, code);
    }

    // Numbers have fixed widths, and one that does not fit becomes asterisks. Plant 1 has four
    // places for the code, so 12345 gives "****"; plant 2 has two places for the slump, so 150
    // gives "**". Shorter numbers are padded on plant 2, as in "1- 101".
    void mixTexts_data()
    {
        QTest::addColumn<int>("plant");
        QTest::addColumn<QString>("series");
        QTest::addColumn<double>("code");
        QTest::addColumn<QString>("gmax");
        QTest::addColumn<double>("hcgd");
        QTest::addColumn<double>("slmp");
        QTest::addColumn<QString>("codeText");
        QTest::addColumn<QString>("name");
        QTest::newRow("plant 1") << 1 << "1" << 1101.0 << "25" << 24.0 << 150.0 << "1101" << "25-24-150";
        QTest::newRow("plant 1 empty design") << 1 << "1" << 0.0 << "  " << 0.0 << 0.0 << "0" << "  -0-0";
        QTest::newRow("plant 1 five digits") << 1 << "1" << 12345.0 << "25" << 24.0 << 150.0 << "****" << "25-24-150";
        QTest::newRow("plant 2") << 2 << "1" << 1101.0 << "25" << 24.0 << 15.0 << "1-1101" << "25- 24-15";
        QTest::newRow("plant 2 slump 150") << 2 << "1" << 1101.0 << "25" << 24.0 << 150.0 << "1-1101" << "25- 24-**";
        QTest::newRow("plant 2 code 101") << 2 << "1" << 101.0 << "25" << 24.0 << 15.0 << "1- 101" << "25- 24-15";
    }
    void mixTexts()
    {
        QFETCH(int, plant);
        QFETCH(QString, series);
        QFETCH(double, code);
        QFETCH(QString, gmax);
        QFETCH(double, hcgd);
        QFETCH(double, slmp);
        QFETCH(QString, codeText);
        QFETCH(QString, name);
        const MixTexts t = ::st::batchrec::mixTexts(plant, series, code, gmax, hcgd, slmp);
        QCOMPARE(t.code, codeText);
        QCOMPARE(t.name, name);
    }

    // The rows hold 6.0, 5.5 and a deleted 6.0, so the load is 11.5; counting the deleted row
    // would give 17.5.
    void loadLeavesDeletedOut()
    {
        auto day = dayFile(1, {QStringLiteral("0800"), QStringLiteral("0900"), QStringLiteral("1000")});
        day->go(2);
        day->replace(u"LUBE", eng::Value(5.5));
        day->go(3);
        day->deleteRecord();
        QCOMPARE(dayLoad(*day), 11.5);
    }
};

// These tests work on cursors in memory and need no widgets, so an application without a GUI is
// enough.
QTEST_GUILESS_MAIN(TstDaySlips)
#include "tst_day_slips.moc"
