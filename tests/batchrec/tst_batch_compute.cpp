// The batch computation's arithmetic: F_RAND and the exact remainder, the
// grading system, the moisture and water corrections, dilution, the batch
// split, the mix key, and runs that refuse what they cannot compute.
#include "batch_fixture.h"
#include "batchrec/amounts.h"
#include "batchrec/computation.h"
#include "batchrec/f_rand.h"
#include "engine/numbers.h"

#include <QTest>
#include <cmath>

using namespace st::batchrec;
using tst::FixedRandom;

// Checks the batch calculation in two layers: single formulas on small chosen numbers, then whole
// runs of computeRun on the golden day with one value changed. Qt Test calls the private slots in
// turn and feeds a test from the slot of the same name ending in _data, once for each row. Chance
// enters only through the random source passed in: FixedRandom hands out listed draws and counts
// them, Mt64Random gives a series that depends on its seed. The expected values therefore fix not
// just the results but also the number and order of draws.
class TstBatchCompute : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fRand_data();
    void fRand();
    void fRandManySeeds();
    void decimalRemainder_data();
    void decimalRemainder();
    void grading_data();
    void grading();
    void moisture_data();
    void moisture();
    void water_data();
    void water();
    void dilution_data();
    void dilution();
    void batchSplit_data();
    void batchSplit();
    void mixKeys_data();
    void mixKeys();
    void refusals_data();
    void refusals();
    void drawsAndTimes();
    void sameSeedSameRun();
};

// The amount a is multiplied by v, t is the tolerance in percent, u the unit the result must be a
// multiple of, and U the draw. The first three decimals of U, read as a whole number, choose the
// direction: 0.0015 gives 1, which is odd, so it goes down.
void TstBatchCompute::fRand_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("U");
    QTest::addColumn<double>("expected");
    // The examples: 432 even goes up, 433 odd goes down, U = 0 up a unit.
    QTest::newRow("812 up") << 812.0 << 1.5 << 1.0 << 5.0 << 0 << 0.4321 << 1225.0;
    // 812 × 1.5 is 1218, and 1 % either way reaches from 1205.82 to 1230.18. This row and the one
    // above land on multiples of 5 on opposite sides of 1218, though their draws differ by only
    // 0.001.
    QTest::newRow("812 down") << 812.0 << 1.5 << 1.0 << 5.0 << 0 << 0.4331 << 1210.0;
    QTest::newRow("800 U=0") << 800.0 << 1.5 << 1.0 << 5.0 << 0 << 0.0 << 1205.0;
    // A zero amount stays 0 both ways.
    QTest::newRow("a 0 up") << 0.0 << 2.0 << 3.0 << 5.0 << 0 << 0.0 << 0.0;
    QTest::newRow("a 0 down") << 0.0 << 2.0 << 3.0 << 5.0 << 0 << 0.0015 << 0.0;
    // A multiple going up gains a full unit; going down it stays.
    QTest::newRow("multiple up") << 1000.0 << 1.0 << 0.0 << 5.0 << 0 << 0.0 << 1005.0;
    QTest::newRow("multiple down") << 1000.0 << 1.0 << 0.0 << 5.0 << 0 << 0.0015 << 1000.0;
    // Units below 1 in exact decimals: 1.25 is a multiple of 0.05.
    QTest::newRow("u 0.05 down") << 1.25 << 1.0 << 0.0 << 0.05 << 2 << 0.0015 << 1.25;
    QTest::newRow("u 0.05 up") << 1.25 << 1.0 << 0.0 << 0.05 << 2 << 0.0 << 1.30;
    QTest::newRow("u 0.05 inside") << 1.23 << 1.0 << 0.0 << 0.05 << 2 << 0.0015 << 1.20;
    // 12.34 × 1.5 is 18.51; with no tolerance, going down just drops the remainder of 0.01 and
    // leaves 18.5.
    QTest::newRow("C3 u 0.1") << 12.34 << 1.5 << 0.0 << 0.1 << 1 << 0.0015 << 18.5;
}

void TstBatchCompute::fRand()
{
    QFETCH(double, a);
    QFETCH(double, v);
    QFETCH(double, t);
    QFETCH(double, u);
    QFETCH(int, n);
    QFETCH(double, U);
    QFETCH(double, expected);
    FixedRandom r({U});
    // QCOMPARE on doubles allows a tiny relative error, which shrinks to nothing at 0, so the rows
    // that expect 0 must be met exactly.
    QCOMPARE(F_RAND(a, v, t, u, n, r), expected);
    // One call must take exactly one draw, even for a zero amount. An extra or skipped draw would
    // shift all later numbers of a seeded run, and the count in drawsAndTimes would no longer
    // hold.
    QCOMPARE(r.drawn, 1);
}

void TstBatchCompute::fRandManySeeds()
{
    // Whatever the draw: a multiple of u, within the tolerance and one unit.
    const struct {
        double a, v, t, u;
        int n;
    } cases[] = {{812, 1.5, 1, 5, 0}, {61.3, 2, 2, 0.1, 1}, {1.2, 1.5, 3, 0.05, 2}, {523.4, 1.25, 0.5, 1, 0}};
    for (quint64 seed = 1; seed <= 300; ++seed) {
        // The generator is made once per seed and shared by the four cases, so they see four
        // successive draws of the series and not the same one four times.
        Mt64Random r(seed);
        for (const auto &c : cases) {
            const double w = F_RAND(c.a, c.v, c.t, c.u, c.n, r);
            // The remainder is compared with 0 exactly. That works only because decimalMod
            // calculates in decimals; a binary remainder by 0.05 or 0.1 would leave small residues
            // on correct weights.
            QVERIFY2(decimalMod(w, c.u) == 0, qPrintable(QStringLiteral("%1 / %2").arg(w).arg(c.u)));
            // The tolerance is applied to a × v first and one unit is then allowed on top, because
            // rounding to a multiple can leave the band. For the first case that is 1205.82 − 5 =
            // 1200.82 up to 1230.18 + 5 = 1235.18. The 1e-9 only absorbs binary error.
            const double lo = c.a * c.v * (1 - c.t / 100) - c.u - 1e-9, hi = c.a * c.v * (1 + c.t / 100) + c.u + 1e-9;
            QVERIFY2(w >= lo && w <= hi, qPrintable(QStringLiteral("seed %1: %2 not in [%3, %4]").arg(seed).arg(w).arg(lo).arg(hi)));
        }
    }
    // U stays in [0, 1) with 53 bits.
    Mt64Random r(7);
    for (int i = 0; i < 10000; ++i) {
        const double u = r.next();
        QVERIFY(u >= 0 && u < 1);
    }
}

void TstBatchCompute::decimalRemainder_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("r");
    // 0.05 has no exact binary form and is stored slightly too large, so std::fmod finds it only
    // 24 times in 1.25 and returns almost 0.05. A weight that is already a multiple would then be
    // taken for one that is not.
    QTest::newRow("1.25 mod 0.05") << 1.25 << 0.05 << 0.0;
    QTest::newRow("1.3 mod 0.1") << 1.3 << 0.1 << 0.0;
    QTest::newRow("18.51 mod 0.05") << 18.51 << 0.05 << 0.01;
    QTest::newRow("1223 mod 5") << 1223.0 << 5.0 << 3.0;
    // The result takes the sign of the divisor, so −3 gives 2; std::fmod would give −3.
    QTest::newRow("sign of u") << -3.0 << 5.0 << 2.0;
}

void TstBatchCompute::decimalRemainder()
{
    QFETCH(double, x);
    QFETCH(double, u);
    QFETCH(double, r);
    QCOMPARE(decimalMod(x, u), r);
}

void TstBatchCompute::grading_data()
{
    QTest::addColumn<double>("gulg1s1");
    QTest::addColumn<double>("jans1g1");
    QTest::addColumn<double>("s1Design");
    QTest::addColumn<double>("g1Dry");
    QTest::addColumn<double>("s1Dry");
    // The two bins hold part of each other: 0.9 × G1 + 0.05 × S1 must be 1000 and 0.1 × G1 + 0.95
    // × S1 must be 800. The determinant is 0.85, which gives 1070.59 and 729.41. The sum stays
    // 1800, as the shares only move material between bins.
    QTest::newRow("shares") << 10.0 << 5.0 << 800.0 << 91000.0 / 85.0 << 62000.0 / 85.0;
    QTest::newRow("no shares: the design") << 0.0 << 0.0 << 800.0 << 1000.0 << 800.0;
    // Without S1 its shares leave the equations.
    QTest::newRow("no S1") << 10.0 << 5.0 << 0.0 << 1000.0 << 0.0;
}

void TstBatchCompute::grading()
{
    QFETCH(double, gulg1s1);
    QFETCH(double, jans1g1);
    QFETCH(double, s1Design);
    QFETCH(double, g1Dry);
    QFETCH(double, s1Dry);
    DayRow row;
    row.gulg[0][0] = gulg1s1;
    row.jans[0][0] = jans1g1;
    // G1 is the first bin and S1 the fifth; the other four have a design of 0. The result is
    // optional because the equations may have no solution, which refusals covers with its zero
    // pivot.
    const std::optional<Bins> dry = solveGrading(row, {1000, 0, 0, 0, s1Design, 0});
    QVERIFY(dry);
    QVERIFY(std::abs((*dry)[0] - g1Dry) < 1e-9);
    QVERIFY(std::abs((*dry)[4] - s1Dry) < 1e-9);
    // A bin without a design must stay at exactly 0 and not pick up a residue from the
    // elimination.
    QCOMPARE((*dry)[1], 0.0);
}

void TstBatchCompute::moisture_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<bool>("wet");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("freeWater");
    QTest::newRow("plant 1 surface-dry") << 1 << false << 1050.0 << 50.0;
    // The wet method takes the moisture as a share of the wet weight, so it divides: 1000 / 0.95 =
    // 1052.63, where surface-dry multiplies to 1050. Plant 1 rounds this to 0.1 and plant 2 to
    // whole units. The free water is 5 % of the unrounded weight, 52.63, and not the rounded
    // amount less 1000.
    QTest::newRow("plant 1 wet") << 1 << true << 1052.6 << 1000 / 0.95 * 0.05;
    QTest::newRow("plant 2 surface-dry") << 2 << false << 1050.0 << 50.0;
    QTest::newRow("plant 2 wet") << 2 << true << 1053.0 << 1000 / 0.95 * 0.05;
}

void TstBatchCompute::moisture()
{
    QFETCH(int, plant);
    QFETCH(bool, wet);
    QFETCH(double, amount);
    QFETCH(double, freeWater);
    const Corrected c = correctMoisture(plant, wet, {1000, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0});
    QCOMPARE(c.amount[0], amount);
    QVERIFY(std::abs(c.freeWater - freeWater) < 1e-9);
}

void TstBatchCompute::water_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<double>("a1");
    QTest::addColumn<double>("a2");
    QTest::addColumn<QString>("w1w2");
    QTest::addColumn<double>("hoy1");
    QTest::addColumn<double>("w1");
    QTest::addColumn<double>("w2");
    // c = 10 in every row; a0 = a1 + a2, q1 : q2 = a1 : a2.
    QTest::newRow("1: W1 only") << 1 << 150.0 << 0.0 << QString() << 0.0 << 140.0 << 0.0;
    QTest::newRow("1: both") << 1 << 100.0 << 50.0 << QString() << 0.0 << 90.0 << 60.0;
    QTest::newRow("1: W2 only") << 1 << 0.0 << 80.0 << QString() << 0.0 << 0.0 << 70.0;
    QTest::newRow("1: none") << 1 << 0.0 << 0.0 << QString() << 0.0 << 0.0 << 0.0;
    // Plant 1 ignores this value: the result is the same 140 as in the first row.
    QTest::newRow("1: hoy unused") << 1 << 150.0 << 0.0 << QString() << 10.0 << 140.0 << 0.0;
    // The setting chooses which water bears the correction. With W1/W2 the total of 150 − 10 = 140
    // is shared 100 : 50, giving 93.3 and 46.7 after rounding to 0.1; with W1 or W2 alone the 10
    // comes off that one and the other keeps its design.
    QTest::newRow("2: W1/W2") << 2 << 100.0 << 50.0 << "W1/W2" << 0.0 << 93.3 << 46.7;
    QTest::newRow("2: W1") << 2 << 100.0 << 50.0 << "W1" << 0.0 << 90.0 << 50.0;
    QTest::newRow("2: W2") << 2 << 100.0 << 50.0 << "W2" << 0.0 << 100.0 << 40.0;
    QTest::newRow("2: W1 only") << 2 << 150.0 << 0.0 << "W1" << 0.0 << 140.0 << 0.0;
    // The 10 acts as a percentage on the corrected water: 100 − 10 = 90, and 90 × 1.1 = 99.
    QTest::newRow("2: reclaimed") << 2 << 100.0 << 50.0 << "W1" << 10.0 << 99.0 << 50.0;
}

void TstBatchCompute::water()
{
    QFETCH(int, plant);
    QFETCH(double, a1);
    QFETCH(double, a2);
    QFETCH(QString, w1w2);
    QFETCH(double, hoy1);
    QFETCH(double, w1);
    QFETCH(double, w2);
    MixAmounts m;
    m.a1 = a1;
    m.a2 = a2;
    m.a0 = a1 + a2;
    // q1 and q2 carry the ratio for the split and a1 and a2 the amounts. They are equal here, so
    // the split follows the design.
    m.q1 = a1;
    m.q2 = a2;
    const auto [r1, r2] = waterAmounts(plant, m, 10, w1w2, hoy1, 0);
    QVERIFY2(std::abs(r1 - w1) < 1e-9, qPrintable(QString::number(r1)));
    QVERIFY2(std::abs(r2 - w2) < 1e-9, qPrintable(QString::number(r2)));
}

void TstBatchCompute::dilution_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("ad1");
    QTest::addColumn<double>("w1");
    QTest::newRow("ratio 1") << 1.0 << 3.0 << 40.0;
    // Admixture and water together stay at 43. Doubling the admixture from 3 to 6 takes the
    // additional 3 off the water, 40 − 3 = 37; with a ratio of 0 the whole 3 goes back to the
    // water.
    QTest::newRow("ratio 2: the design off the water") << 2.0 << 6.0 << 37.0;
    QTest::newRow("empty: AD1 0, the design to the water") << 0.0 << 0.0 << 43.0;
}

void TstBatchCompute::dilution()
{
    QFETCH(double, ratio);
    QFETCH(double, ad1);
    QFETCH(double, w1);
    RunInput in;
    in.plant = 1;
    in.mapping = tst::demoMapping();
    in.mixes.fields = st::mixDesignFields();
    in.mixes.rows.push_back(tst::designRow({1, "0", "13", 21, 80, 0, 0, 0, 0, 0, 0, 50, 0, 0, 40, 0, 3, 0, 0, 0}));
    in.conditions.r1 = ratio;
    const MixAmounts m = mixAmounts(in.mixes, 0, in.mapping, in.conditions);
    QCOMPARE(m.design[A1], ad1);
    // The type text ends in a blank because the last number fills three places, so that 80 takes
    // as much room as 150.
    QCOMPARE(m.type, QStringLiteral("13-21-80 "));
    const Weights a = deliveryAmounts(in, tst::dayRow(1, "0800", 6, "", "0001"), m);
    QCOMPARE(a[A1], ad1);
    QCOMPARE(a[W1], w1);
}

void TstBatchCompute::batchSplit_data()
{
    QTest::addColumn<double>("load");
    QTest::addColumn<double>("strength");
    QTest::addColumn<double>("slump");
    QTest::addColumn<QList<double>>("batches"); // empty: no BATCH row
    // The split into three needs a load above 4 and both limits, 30 and 120, which count as
    // reached when equal. The first two batches are then the same and the third takes the rest: 5
    // = 1.5 + 1.5 + 2 and 10 = 2 + 2 + 6.
    QTest::newRow("4 at 30/120: the table") << 4.0 << 30.0 << 120.0 << QList<double>{2, 2};
    QTest::newRow("4.5 at 30/120") << 4.5 << 30.0 << 120.0 << QList<double>{1.5, 1.5, 1.5};
    QTest::newRow("5 at 30/120") << 5.0 << 30.0 << 120.0 << QList<double>{1.5, 1.5, 2};
    QTest::newRow("6 at 30/120") << 6.0 << 30.0 << 120.0 << QList<double>{2, 2, 2};
    QTest::newRow("10 at 30/120") << 10.0 << 30.0 << 120.0 << QList<double>{2, 2, 6};
    // Just below either limit the table decides. Its row for 6 has a 0 between the two 3s, which
    // is skipped and does not become an empty batch.
    QTest::newRow("6 at 29/120: the table") << 6.0 << 29.0 << 120.0 << QList<double>{3, 3};
    QTest::newRow("6 at 30/119: the table") << 6.0 << 30.0 << 119.0 << QList<double>{3, 3};
    QTest::newRow("4.5 at 29/119: none") << 4.5 << 29.0 << 119.0 << QList<double>{};
    // A load must match a row; 6.35 is not rounded to its neighbours 6.3 or 6.4.
    QTest::newRow("6.35 between rows: none") << 6.35 << 24.0 << 150.0 << QList<double>{};
}

void TstBatchCompute::batchSplit()
{
    QFETCH(double, load);
    QFETCH(double, strength);
    QFETCH(double, slump);
    QFETCH(QList<double>, batches);
    const std::vector<BatchSplitRow> table = {{4, {2, 2, 0, 0, 0, 0, 0, 0}},
                                              {6, {3, 0, 3, 0, 0, 0, 0, 0}},
                                              {6, {1, 1, 1, 1, 1, 1, 0, 0}}, // a second 6: the first counts
                                              {6.3, {3.3, 3, 0, 0, 0, 0, 0, 0}},
                                              {6.4, {3.4, 3, 0, 0, 0, 0, 0, 0}}};
    const std::optional<std::vector<double>> v = batchVolumes(load, strength, slump, table);
    // An empty list in the data stands for no result at all, which must differ from a result with
    // no batches.
    if (batches.isEmpty()) {
        QVERIFY(!v);
        return;
    }
    QVERIFY(v);
    QCOMPARE(QList<double>(v->begin(), v->end()), batches);
}

void TstBatchCompute::mixKeys_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<QString>("bcode");
    QTest::addColumn<QString>("series");
    QTest::addColumn<double>("code");
    QTest::addColumn<QString>("codeText");
    QTest::newRow("1: 1101") << 1 << "1101  " << "1" << 1101.0 << "1101";
    // Plant 1 reads the number only up to the first character that is not a digit, so the dash
    // ends it at 1, while the text keeps the whole code. Plant 2 takes the last four characters of
    // the trimmed code and gets 1101 from the same input.
    QTest::newRow("1: 1-1101 reads its leading digits") << 1 << "1-1101" << "1" << 1.0 << "1-1101";
    QTest::newRow("1: demo 0001") << 1 << "0001  " << "0" << 1.0 << "0001";
    QTest::newRow("2: 1-1101") << 2 << "1-1101" << "1" << 1101.0 << "1101";
    // The padded field: the last four characters as stored would be "01  ".
    QTest::newRow("2: padded 1101") << 2 << "1101  " << "1" << 1101.0 << "1101";
    QTest::newRow("2: 1- 101") << 2 << "1- 101" << "1" << 101.0 << "101";
}

void TstBatchCompute::mixKeys()
{
    QFETCH(int, plant);
    QFETCH(QString, bcode);
    QFETCH(QString, series);
    QFETCH(double, code);
    QFETCH(QString, codeText);
    const MixKey k = mixKey(plant, bcode);
    QCOMPARE(k.series, series);
    // The number is for finding the mix and drops leading zeros; the text keeps them, so 0001
    // gives 1 but stays 0001.
    QCOMPARE(k.code, code);
    QCOMPARE(k.codeText, codeText);
}

// A recno of 0 marks a fault in the settings, which belongs to no delivery; otherwise it names the
// row the operator has to look at.
void TstBatchCompute::refusals_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<int>("recno");
    QTest::newRow("no mix") << 1 << "bcode 9999" << " 9-9999 번 배합이 없습니다!!!" << 2;
    QTest::newRow("no mix, plant 2") << 2 << "bcode 9999" << " 1- 9999 번 배합이 없습니다!!!" << 2;
    QTest::newRow("no batch row") << 1 << "lube 6.3" << "  6.30M3  벳치루베가 없습니다!!!" << 3;
    QTest::newRow("blank time") << 1 << "time blank" << " 3 번 자료의 시간 또는 루베가 없습니다!!!" << 3;
    QTest::newRow("load 0") << 1 << "lube 0" << " 3 번 자료의 시간 또는 루베가 없습니다!!!" << 3;
    QTest::newRow("unit 0") << 1 << "unit 0" << " 끝자리수 S2 (RAND 의 es2) 이(가) 0 이하입니다!!!" << 0;
    QTest::newRow("position 0") << 1 << "position 0" << " PP 의 g3 = 0 이(가) 시방배합의 숫자 필드를 가리키지 않습니다!!!" << 0;
    QTest::newRow("position on text") << 1 << "position 3" << " PP 의 g3 = 3 이(가) 시방배합의 숫자 필드를 가리키지 않습니다!!!" << 0;
    QTest::newRow("position past the fields") << 1 << "position 99" << " PP 의 g3 = 99 이(가) 시방배합의 숫자 필드를 가리키지 않습니다!!!" << 0;
    QTest::newRow("split 0:0") << 1 << "lq 0" << " PP 의 물 분배 비율 lq1 + lq2 가 0 입니다!!!" << 0;
    QTest::newRow("plant 2 w1w2 none") << 2 << "w1w2 blank" << " PP 의 w1w2 '' 은(는) W1/W2, W1, W2 중 하나여야 합니다!!!" << 0;
    QTest::newRow("zero pivot") << 1 << "pivot" << " 3 번 자료의 입도율로 골재량을 풀 수 없습니다 (피벗 0)!!!" << 3;
    QTest::newRow("wet 100 %") << 1 << "wet 100" << " 3 번 자료의 표면수 100.00 % 는 습윤방법으로 계산할 수 없습니다!!!" << 3;
    QTest::newRow("negative water") << 1 << "wet sand" << " 3 번 자료의 W1 계량값 -275 이(가) 0 보다 작습니다!!!" << 3;
}

void TstBatchCompute::refusals()
{
    QFETCH(int, plant);
    QFETCH(QString, change);
    QFETCH(QString, line1);
    QFETCH(int, recno);
    RunInput in = tst::goldenDay(plant);
    // The rows are not stored in time order: rows[1] is at 08:03, rows[0] at 08:12 and rows[2] at
    // 08:40. Both references point into the local copy, so the changes below reach computeRun.
    DayRow &last = in.rows[2]; // 08:40, the third in time order
    DayRow &second = in.rows[0];
    if (change == u"bcode 9999")
        // Rows 1 and 2; row 2 comes first in time and carries the message.
        second.bcode = in.rows[1].bcode = plant == 1 ? QStringLiteral("9999") : QStringLiteral("1-9999");
    else if (change == u"lube 6.3")
        last.lube = 6.3;
    else if (change == u"time blank")
        last.time = QStringLiteral("    ");
    else if (change == u"lube 0")
        last.lube = 0;
    else if (change == u"unit 0")
        in.rand.unit[S2] = 0;
    else if (change == u"position 0")
        in.mapping.position[G3] = 0;
    else if (change == u"position 3")
        in.mapping.position[G3] = 3;
    else if (change == u"position 99")
        in.mapping.position[G3] = 99;
    else if (change == u"lq 0")
        in.mapping.lq1 = in.mapping.lq2 = 0;
    else if (change == u"w1w2 blank")
        in.mapping.w1w2.clear();
    else if (change == u"pivot")
        last.gulg[0][0] = 60, last.gulg[0][1] = 40; // G1's own share 0
    else if (change == u"wet 100")
        in.wet = true, last.moisS[0] = 100;
    else if (change == u"wet sand")
        last.moisS[0] = 40;
    FixedRandom zero;
    const RunResult r = computeRun(in, Totals{}, zero);
    // The stop is checked before it is read, as the lines below use it without asking again.
    QVERIFY(r.stop);
    QCOMPARE(r.stop->line1, line1);
    QCOMPARE(r.stop->line2, QStringLiteral("작업  중지"));
    QCOMPARE(r.stop->recno, recno);
}

void TstBatchCompute::drawsAndTimes()
{
    // One draw per delivery, 17 and 1 per batch: 3 deliveries of 3 batches.
    RunInput in = tst::goldenDay(1);
    FixedRandom zero;
    RunResult r = computeRun(in, Totals{}, zero);
    QVERIFY(r.complete());
    // 3 + 9 × 18 = 165 draws. Whoever adds a draw to the run changes the printout for every seed,
    // and this count shows it.
    QCOMPARE(zero.drawn, 3 + 9 * 18);
    // In slip-time order, each starting at its slip time, batches 47 s apart;
    // the one at 08:12 starts after the 08:03 delivery's last batch (08:04:34)
    // at its own time.
    QCOMPARE(r.deliveries[0].recno, 2);
    QCOMPARE(r.deliveries[1].recno, 1);
    // 94 is two intervals of 47 s, from the first batch of the delivery to its third.
    QCOMPARE(r.deliveries[0].lastTime, 8 * 3600 + 3 * 60 + 94.0);
    QCOMPARE(r.deliveries[1].lastTime, 8 * 3600 + 12 * 60 + 94.0);
    // The last delivery starts at 08:40 and ends 94 s later at 08:41:34, shown without its
    // seconds.
    QCOMPARE(r.lastBatchTime, QStringLiteral("08:41"));

    // A slip time before the previous batch starts at that batch plus the
    // interval; batch seconds that round to 60 count as the next minute.
    in.rows[0].time = QStringLiteral("0804");
    r = computeRun(in, Totals{}, zero);
    // The 08:03 delivery ends at 08:04:34, after the new slip time of 08:04. The next one
    // therefore starts 47 s later, at 08:05:21, and has its third batch at 08:06:55.
    QCOMPARE(r.deliveries[1].lastTime, 8 * 3600 + 3 * 60 + 94.0 + 47 + 94);
    // batchClock itself cuts to the minute and does not round. Hours run on past 24, so a night
    // shift stays in ascending order.
    QCOMPARE(batchClock(8 * 3600 + 59 * 60 + 59.6), QStringLiteral("08:59"));
    QCOMPARE(batchClock(25 * 3600 + 60), QStringLiteral("25:01"));

    // RAND1's bno: the first line shows it, the numbers run on.
    in = tst::goldenDay(1);
    in.rand.bno = 101;
    // 60 lines a page keep the day on one page, so no second header moves the line numbers used
    // below.
    in.rand.kan = 60;
    r = computeRun(in, Totals{}, zero);
    const QList<QByteArray> lines = r.printout.bytes().split('\n');
    QCOMPARE(lines[4].mid(7, 4), QByteArray(" 101"));
    // Four header lines, then two deliveries of three batches with two lines for each total, put
    // the ninth batch at index 16: 4 + 2 × 5 + 2. Its number is 101 + 8.
    QCOMPARE(lines[16].mid(7, 4), QByteArray(" 109"));

    // Batch seconds that round to 60 make the next minute.
    in = tst::goldenDay(1);
    in.rows = {in.rows[0]};
    in.rows[0].time = QStringLiteral("0800");
    // The delivery's own draw comes first and sets the seconds of its start: 0.999 of a minute is
    // 59.94 s, which rounds to 60. The 18 zeros after it serve the first batch.
    QList<double> draws{0.999};
    for (int i = 0; i < 18; ++i)
        draws << 0.0;
    FixedRandom edge(draws);
    r = computeRun(in, Totals{}, edge);
    QCOMPARE(r.printout.bytes().split('\n')[4].left(5), QByteArray("08:01"));
}

void TstBatchCompute::sameSeedSameRun()
{
    const RunInput in = tst::goldenDay(2);
    // A run uses up its generator, so each run gets one of its own; sharing one would make the
    // second run differ even with the same seed.
    Mt64Random a(42), b(42), c(43);
    const RunResult ra = computeRun(in, Totals{}, a), rb = computeRun(in, Totals{}, b), rc = computeRun(in, Totals{}, c);
    QVERIFY(ra.complete());
    QCOMPARE(ra.printout.bytes(), rb.printout.bytes());
    // Without this check a run that ignored its generator would pass too.
    QVERIFY(ra.printout.bytes() != rc.printout.bytes());
}

// No windows are needed here. The moc file must follow the class because the class with Q_OBJECT
// is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstBatchCompute)
#include "tst_batch_compute.moc"
