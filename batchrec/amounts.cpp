/*
 * Works out the amounts per m3 of one delivery. mixKey and findMix locate the design row,
 * mixAmounts reads it through the plant's mapping, and deliveryAmounts corrects it for grading,
 * surface moisture and water; batchVolumes splits the load independently of these. checkSettings
 * has to pass first, because later steps divide by the ratios it tests. Failures come back as -1
 * or an empty optional, or leave as a StopError, so callers must check before using a result.
 */
#include "batchrec/amounts.h"

#include "data/local_layouts.h"
#include "engine/numbers.h"

#include <cmath>

namespace st::batchrec {

namespace {

using eng::roundHalfAway;

bool isNumericType(char t) { return t == 'N' || t == 'F' || t == 'I' || t == 'B' || t == 'Y'; }

// Text is parsed as a number, so a column may be character or numeric and still compare and
// calculate alike.
double numberOf(const eng::Value &v) { return v.isText() ? eng::VAL(v.toText()) : v.toNumber(); }

} // namespace

void stopRun(int recno, const QString &line1) { throw StopError{Stop{line1, QStringLiteral("작업  중지"), recno}}; }

QString rowText(int recno) { return QStringLiteral(" %1 번 자료의 ").arg(recno); }

void checkSettings(const RunInput &in)
{
    const QList<BatchMaterial> &mats = batchMaterials();
    // Written as "not above 0" so that a NaN unit is refused as well as zero and negative ones.
    for (int i = 0; i < kMaterials; ++i)
        if (!(in.rand.unit[size_t(i)] > 0))
            stopRun(0, QStringLiteral(" 끝자리수 %1 (RAND 의 %2) 이(가) 0 이하입니다!!!")
                        .arg(mats[i].header, mats[i].unitField));
    const eng::FieldList &f = in.mixes.fields;
    // mixAmounts takes size, strength and slump from fixed places, the third to fifth field, not
    // through the mapping.
    if (f.size() < 5)
        stopRun(0, QStringLiteral(" 시방배합 표에 3-5 번째 필드 (골재크기, 강도, 슬럼프)가 없습니다!!!"));
    for (int i = 0; i < kMaterials; ++i) {
        if (i == W2 && !in.mapping.qc)
            continue; // read only in water mode "QC"
        // Positions count from 1, hence the p - 1 when the field is looked up.
        const int p = in.mapping.position[size_t(i)];
        if (p < 1 || p > f.size() || !isNumericType(f[p - 1].type))
            stopRun(0, QStringLiteral(" PP 의 %1 = %2 이(가) 시방배합의 숫자 필드를 가리키지 않습니다!!!")
                        .arg(mats[i].ppField)
                        .arg(p));
    }
    if (!in.mapping.qc && in.mapping.lq1 + in.mapping.lq2 == 0)
        stopRun(0, QStringLiteral(" PP 의 물 분배 비율 lq1 + lq2 가 0 입니다!!!"));
    // Plant 1 is not tested, since waterAmounts returns for it before looking at this setting.
    if (in.plant == 2 && in.mapping.w1w2 != QLatin1String("W1/W2") && in.mapping.w1w2 != QLatin1String("W1")
        && in.mapping.w1w2 != QLatin1String("W2"))
        stopRun(0, QStringLiteral(" PP 의 w1w2 '%1' 은(는) W1/W2, W1, W2 중 하나여야 합니다!!!").arg(in.mapping.w1w2));
}

// For "31101 " plant 1 gives series 3 and code 31101, while plant 2 gives series 3 and code 1101.
// The series is cut from the trimmed code on both plants.
MixKey mixKey(int plant, const QString &bcode)
{
    MixKey k;
    const QString t = bcode.trimmed();
    k.series = t.left(1);
    if (plant == 1) {
        k.code = eng::VAL(t);
        k.codeText = t;
    } else {
        QString r = bcode;
        while (r.endsWith(QLatin1Char(' ')))
            r.chop(1);
        k.code = std::trunc(eng::VAL(r.right(4)));
        k.codeText = QString::number(k.code, 'f', 0);
    }
    return k;
}

int findMix(const MixTable &table, const MixKey &key)
{
    // A table without either column gives the same -1 as a table without a matching row.
    const int msx = eng::findField(table.fields, u"MSX");
    const int code = eng::findField(table.fields, u"CODE");
    if (msx < 0 || code < 0)
        return -1;
    // The series is compared as a number, so a text "03" in the table matches the key "3".
    const double series = eng::VAL(key.series);
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const QVector<eng::Value> &r = table.rows[i];
        if (numberOf(r[msx]) == series && numberOf(r[code]) == key.code)
            return int(i);
    }
    return -1;
}

MixAmounts mixAmounts(const MixTable &table, int row, const Mapping &m, const PrintConditions &c)
{
    const QVector<eng::Value> &r = table.rows[size_t(row)];
    auto at = [&](int material) {
        const int p = m.position[size_t(material)];
        // A position outside the row counts as amount 0. W2 relies on this outside water mode
        // "QC", where checkSettings does not look at its position.
        return p >= 1 && p <= r.size() ? numberOf(r[p - 1]) : 0.0;
    };
    MixAmounts a;
    for (int i : {G1, G2, G3, G4, G5, S1, S2, S3, C1, C2, C3, A3, A4})
        a.design[size_t(i)] = at(i);
    const double ad1 = at(A1), ad2 = at(A2);
    // The factors r1 and r2 enlarge the admixture, and what was added counts as water. With ad1 =
    // 2, r1 = 3 and no second admixture the design amount is 6 and the dilution water 4.
    a.design[A1] = ad1 * c.r1;
    a.design[A2] = ad2 * c.r2;
    a.dilution = ad1 * (c.r1 - 1) + ad2 * (c.r2 - 1);
    if (m.qc) {
        // Here both waters have their own field, so the amounts themselves also serve as the split
        // ratio.
        a.a1 = at(W1);
        a.a2 = at(W2);
        a.a0 = a.a1 + a.a2;
        a.q1 = a.a1;
        a.q2 = a.a2;
    } else {
        // Otherwise W1's field holds the total water, which lq1 and lq2 divide: 180 with 70 and 30
        // gives 126 and 54.
        a.a0 = at(W1);
        a.a1 = a.a0 * m.lq1 / (m.lq1 + m.lq2);
        a.a2 = a.a0 * m.lq2 / (m.lq1 + m.lq2);
        a.q1 = m.lq1;
        a.q2 = m.lq2;
    }
    a.strength = r.size() >= 4 ? numberOf(r[3]) : 0;
    a.slump = r.size() >= 5 ? numberOf(r[4]) : 0;
    // Strength and slump are fitted to two and three characters, padded with blanks or cut: size
    // 25, strength 24 and slump 80 give "25-24-80 ", with the blank at the end.
    const QString gmax = r.size() >= 3 ? (r[2].isText() ? r[2].toText() : r[2].toDisplay()) : QString();
    a.type = gmax + QLatin1Char('-') + eng::fixed(roundHalfAway(a.strength, 0), 0).leftJustified(2, QLatin1Char(' '), true)
             + QLatin1Char('-') + eng::fixed(roundHalfAway(a.slump, 0), 0).leftJustified(3, QLatin1Char(' '), true);
    return a;
}

// Solves six equations, one per size class: the class's shares of all bins, weighted by the bin
// weights, must add up to its design amount. The material in one bin can belong to another class,
// so the six weights depend on each other.
std::optional<Bins> solveGrading(const DayRow &row, const Bins &design)
{
    // Shares in % of class r (rows G1..G4, S1, S2) in bin c (columns alike).
    double share[6][6] = {};
    // gul[g][s] is the part of gravel bin g that counts as sand class s, jan[s][g] the part of
    // sand bin s that counts as gravel class g. Copies are used because shares are zeroed below
    // and the day row must stay as read.
    double gul[4][2], jan[2][4];
    for (int g = 0; g < 4; ++g)
        for (int s = 0; s < 2; ++s) {
            gul[g][s] = row.gulg[g][s];
            jan[s][g] = row.jans[s][g];
        }
    // Absent materials carry no shares.
    for (int g = 0; g < 4; ++g)
        if (design[size_t(g)] == 0)
            gul[g][0] = gul[g][1] = jan[0][g] = jan[1][g] = 0;
    // An absent sand loses its shares in both directions, leaving its equation as 100 times its
    // weight = 0. The system stays solvable and the bin comes out as 0.
    for (int s = 0; s < 2; ++s)
        if (design[size_t(4 + s)] == 0)
            for (int g = 0; g < 4; ++g)
                jan[s][g] = gul[g][s] = 0;
    for (int g = 0; g < 4; ++g) {
        share[4][g] = gul[g][0];
        share[5][g] = gul[g][1];
        // What is not sand stays in the bin's own class, so each column adds up to 100: shares of
        // 3 and 2 leave 95.
        share[g][g] = 100 - gul[g][0] - gul[g][1];
    }
    for (int s = 0; s < 2; ++s) {
        double others = 0;
        for (int g = 0; g < 4; ++g) {
            share[g][4 + s] = jan[s][g];
            others += jan[s][g];
        }
        // The two sands have no share in each other; only the gravel parts are taken off.
        share[4 + s][4 + s] = 100 - others;
    }
    double m[6][7];
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c)
            m[r][c] = share[r][c];
        // The seventh column carries the design amounts through the elimination and ends up as the
        // solution.
        m[r][6] = design[size_t(r)];
    }
    for (int p = 0; p < 6; ++p) {
        const double pivot = m[p][p];
        // A share matrix holds percentages: a pivot this small is 0 gone
        // through rounding, and would blow the weights up.
        if (std::abs(pivot) < 1e-9)
            return std::nullopt;
        for (int c = 0; c < 7; ++c)
            m[p][c] /= pivot;
        // The column is cleared in the rows above the pivot as well as below, so no back
        // substitution is needed.
        for (int q = 0; q < 6; ++q) {
            if (q == p)
                continue;
            const double f = m[q][p];
            for (int c = p; c < 7; ++c)
                m[q][c] -= f * m[p][c];
        }
    }
    Bins dry{};
    // The shares are percentages, so the solution is a hundredth of the weight. A class with
    // design 950 that gets 95 % of its own bin and nothing from others gives 10, hence 1000.
    for (int r = 0; r < 6; ++r)
        dry[size_t(r)] = 100 * m[r][6];
    return dry;
}

Corrected correctMoisture(int plant, bool wet, const Bins &dry, const Bins &moisture)
{
    Corrected out;
    for (size_t i = 0; i < 6; ++i) {
        const double mo = moisture[i];
        // The water is calculated from the dry weight rounded to the plant's step: one decimal on
        // plant 1, whole numbers on plant 2.
        const double d = roundHalfAway(dry[i], plant == 1 ? 1 : 0);
        // The wet method takes moisture as a percentage of the wet weight, the other of the dry
        // weight. For 950 at 5 % that is 50 against 47.5. The wet form divides by zero at 100 %,
        // which deliveryAmounts rules out beforehand.
        const double w = wet ? d / (1 - mo / 100) * mo / 100 : d * mo / 100;
        // The total starts again from the unrounded dry weight. On plant 2, dry 950.4 at 5 % by
        // the dry method gives water 47.5 from 950, then 997.9, rounded to 998.
        out.amount[i] = plant == 1 ? roundHalfAway(dry[i] + w, 1) : roundHalfAway(dry[i] + roundHalfAway(w, 1), 0);
        out.freeWater += w;
    }
    return out;
}

std::pair<double, double> waterAmounts(int plant, const MixAmounts &mix, double c, const QString &w1w2, double hoy1,
                                       double hoy2)
{
    const double a0 = mix.a0, a1 = mix.a1, a2 = mix.a2;
    double w1 = 0, w2 = 0;
    // When the design has only one water, that one bears the whole deduction c.
    if (a1 != 0 && a2 == 0) {
        w1 = a1 - c;
    } else if (a1 == 0 && a2 != 0) {
        w2 = a2 - c;
    } else if (a1 != 0 && a2 != 0 && plant == 1) {
        w1 = a1 - c;
        w2 = a0 - w1;
    }
    // Plant 1 ends here: the split setting and the allowances hoy1 and hoy2 have no effect on it.
    if (plant == 1)
        return {w1, w2};
    // This setting replaces whatever the branches above worked out: the water left after c is
    // divided by q1 and q2. With a0 = 180, c = 30 and a split of 70 to 30 the result is 105 and
    // 45. The sum q1 + q2 must not be 0, which deliveryAmounts tests before the call.
    if (w1w2 == QLatin1String("W1/W2")) {
        const double t = a0 - c;
        w1 = roundHalfAway(t * mix.q1 / (mix.q1 + mix.q2), 1);
        w2 = roundHalfAway(t * mix.q2 / (mix.q1 + mix.q2), 1);
    } else if (a1 != 0 && a2 != 0 && w1w2 == QLatin1String("W1")) {
        // The named water takes the whole deduction and the other keeps its design amount. If one
        // design water is 0, the values from the first branches stand.
        w1 = a1 - c;
        w2 = a2;
    } else if (a1 != 0 && a2 != 0 && w1w2 == QLatin1String("W2")) {
        w1 = a1;
        w2 = a2 - c;
    }
    // The allowance is a percentage on the finished amount: 150 with hoy1 = 2 becomes 153, and a
    // negative value lowers it.
    if (hoy1 != 0)
        w1 *= 1 + hoy1 / 100;
    if (hoy2 != 0)
        w2 *= 1 + hoy2 / 100;
    return {w1, w2};
}

std::optional<std::vector<double>> batchVolumes(double load, double strength, double slump,
                                                const std::vector<BatchSplitRow> &split)
{
    // Load and table value are both rounded to two decimals, so that comparing them for equality
    // works on doubles.
    const double l = roundHalfAway(load, 2);
    std::vector<double> out;
    // The rule comes before the table and overrides a matching row. A load of 4.5 gives 1.5, 1.5,
    // 1.5; exactly 5 gives 1.5, 1.5, 2; 6 gives 2, 2, 2.
    if (l > 4 && strength >= 30 && slump >= 120) {
        if (l <= 5)
            out = {1.5, 1.5, roundHalfAway(l - 3, 2)};
        else
            out = {2, 2, roundHalfAway(l - 4, 2)};
        return out;
    }
    for (const BatchSplitRow &r : split) {
        if (roundHalfAway(r.bm3, 2) != l)
            continue;
        // Unused places of the row are left out. A matching row without a positive volume returns
        // an empty list, which is not the same as the empty optional for no match.
        for (double v : r.volume)
            if (v > 0)
                out.push_back(v);
        return out;
    }
    return std::nullopt;
}

Weights deliveryAmounts(const RunInput &in, const DayRow &row, const MixAmounts &mix)
{
    // The order, four gravels and then two sands, has to match the indexes in solveGrading and the
    // assignments at the end.
    const Bins design{mix.design[G1], mix.design[G2], mix.design[G3], mix.design[G4], mix.design[S1], mix.design[S2]};
    // The result may be dereferenced further down because stopRun throws and never returns.
    const std::optional<Bins> dry = solveGrading(row, design);
    if (!dry)
        stopRun(row.recno, rowText(row.recno) + QStringLiteral("입도율로 골재량을 풀 수 없습니다 (피벗 0)!!!"));
    const Bins moisture{row.moisG[0], row.moisG[1], row.moisG[2], row.moisG[3], row.moisS[0], row.moisS[1]};
    if (in.wet)
        for (double mo : moisture)
            if (mo >= 100)
                stopRun(row.recno, rowText(row.recno) + QStringLiteral("표면수 %1 % 는 습윤방법으로 계산할 수 없습니다!!!")
                                                         .arg(eng::fixed(mo, 2)));
    const Corrected bins = correctMoisture(in.plant, in.wet, *dry, moisture);
    if (in.plant == 2 && in.mapping.w1w2 == QLatin1String("W1/W2") && mix.q1 + mix.q2 == 0)
        stopRun(row.recno, rowText(row.recno) + QStringLiteral("물 분배 비율 W1 : W2 의 합이 0 입니다!!!"));
    // The surface water is rounded once, as a sum, and not per bin: 47.53 with 4 of dilution water
    // gives c = 51.5.
    const double c = roundHalfAway(bins.freeWater, 1) + mix.dilution;
    const auto [w1, w2] = waterAmounts(in.plant, mix, c, in.mapping.w1w2, row.hoy1, row.hoy2);

    // Starting from the design keeps the cements and admixtures, A1 and A2 already diluted; bins
    // and waters are then overwritten.
    Weights a = mix.design;
    a[G1] = bins.amount[0];
    a[G2] = bins.amount[1];
    a[G3] = bins.amount[2];
    a[G4] = bins.amount[3];
    a[S1] = bins.amount[4];
    a[S2] = bins.amount[5];
    // mixAmounts does read G5 and S3 from the design, but the grading has no bin for them, so they
    // are set to 0 here.
    a[G5] = 0;
    a[S3] = 0;
    a[W1] = w1;
    a[W2] = w2;
    return a;
}

} // namespace st::batchrec
