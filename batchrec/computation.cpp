/*
 * Turns the rows of one day into batches, printout lines and totals, all in memory. computeRun
 * applies a reset and starts Run, which sorts the rows by slip time and makes a delivery of each
 * one within the print times. The clock, the batch number and the random source carry over from
 * one delivery to the next, so the order of rows and draws is part of the result. A StopError ends
 * the work and comes back in the result beside what was computed so far; finishRun closes a
 * complete result before it is stored.
 */
#include "batchrec/computation.h"

#include "batchrec/f_rand.h"
#include "data/local_layouts.h"
#include "engine/cp949.h"
#include "engine/numbers.h"

#include <algorithm>
#include <cmath>

namespace st::batchrec {

namespace {

using eng::roundHalfAway;

// A time the run can place: HHMM digits ("0000" is midnight). Blanks or
// text are no time.
bool hasTime(const QString &t)
{
    const QString s = t.trimmed();
    return !s.isEmpty() && s[0].isDigit();
}

// Blanks at the end are ignored because stored text may be padded to the field width: "A12  "
// equals "A12". Leading blanks still count.
bool sameText(const QString &a, const QString &b)
{
    auto rtrim = [](QString s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    return rtrim(a) == rtrim(b);
}

void add(Weights &to, const Weights &w)
{
    for (size_t i = 0; i < to.size(); ++i)
        to[i] += w[i];
}

// The message of a missing mix or batch split stands on the first row of
// that mix in the run's order (the one the dispatcher corrects).
int firstRowOfMix(const RunInput &in, const std::vector<int> &order, const MixKey &key)
{
    for (int i : order) {
        const MixKey k = mixKey(in.plant, in.rows[size_t(i)].bcode);
        // Plant 1 tells mixes apart by the code's text, other plants by its number.
        if (in.plant == 1 ? k.codeText == key.codeText : k.code == key.code)
            return in.rows[size_t(i)].recno;
    }
    return 0;
}

// Adds one delivery to the mix, day and month totals. A mix is matched by number and type
// together; one not found is added with row -1, which makes commitRun append a record. tt5 is a
// time, so it is replaced and not summed.
void addToTotals(Totals &t, QDate day, const DeliveryResult &d)
{
    auto it = std::find_if(t.mixes.begin(), t.mixes.end(),
                           [&](const MixTotal &m) { return m.sno == d.key.code && sameText(m.type, d.type); });
    if (it == t.mixes.end()) {
        t.mixes.push_back(MixTotal{d.key.code, d.type, 0, {}, -1});
        // The push may have moved the vector's storage, so the iterator is taken anew.
        it = t.mixes.end() - 1;
    }
    it->m3 += d.m3;
    add(it->w, d.sums);
    t.day.m3 += d.m3;
    add(t.day.w, d.sums);
    t.day.tt5 = d.lastTime;
    t.month.mdate = day;
    t.month.m3 += d.m3;
    add(t.month.w, d.sums);
}

class Run {
public:
    // Only references are kept, so input, random source and result must outlive the Run.
    Run(const RunInput &in, RandomSource &random, RunResult &out) : m_in(in), m_random(random), m_out(out) {}

    void compute();

private:
    void delivery(const DayRow &row, const std::vector<int> &order);

    const RunInput &m_in;
    RandomSource &m_random;
    RunResult &m_out;
    double m_previous = 0; // previous-batch time
    int m_batchNumber = 1;
};

void Run::compute()
{
    checkSettings(m_in);
    std::vector<int> order(m_in.rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Slip-time order, times as CP949 text; equal times keep stored order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return eng::cp949::compare(m_in.rows[size_t(a)].time, m_in.rows[size_t(b)].time) < 0;
    });
    // A row without a time lies in no window: stopping on it is the only
    // way it is not silently left out of the day.
    for (int i : order)
        if (!hasTime(m_in.rows[size_t(i)].time))
            stopRun(m_in.rows[size_t(i)].recno,
                   rowText(m_in.rows[size_t(i)].recno) + QStringLiteral("시간 또는 루베가 없습니다!!!"));

    // The clock goes on from the last batch of an earlier run, so new batches are not placed
    // before it. After a reset it starts at 0.
    m_previous = m_out.totals.day.tt5;
    auto it = std::find_if(order.begin(), order.end(), [&](int i) {
        return eng::cp949::compare(m_in.rows[size_t(i)].time, m_in.conditions.stime) >= 0;
    });
    for (; it != order.end(); ++it) {
        const DayRow &row = m_in.rows[size_t(*it)];
        // The end time is inclusive. As the rows are sorted, the first one past it ends the loop.
        if (eng::cp949::compare(row.time, m_in.conditions.etime) > 0)
            break;
        delivery(row, order);
    }
}

void Run::delivery(const DayRow &row, const std::vector<int> &order)
{
    // The slip time in seconds since midnight: "0730" gives 7 * 3600 + 30 * 60 = 27000.
    const double slip = eng::VAL(row.time.left(2)) * 3600 + eng::VAL(row.time.right(2)) * 60;
    double start = slip + 60 * m_random.next();
    // A delivery may not start before the previous batch. With that batch at 27100, a start of
    // 27030 and an interval of 47, the start moves to 27147.
    if (m_previous > start)
        start = m_previous + m_in.mapping.interval;
    m_previous = start;
    if (!(row.lube > 0))
        stopRun(row.recno, rowText(row.recno) + QStringLiteral("시간 또는 루베가 없습니다!!!"));
    // bno is a lower bound for the running number, not a restart per delivery: with 120 the first
    // batch gets 120 and later ones count on.
    if (m_batchNumber < m_in.rand.bno)
        m_batchNumber = m_in.rand.bno;

    DeliveryResult d;
    d.recno = row.recno;
    d.key = mixKey(m_in.plant, row.bcode);
    m_out.lastSeries = d.key.series;
    const int mixRow = findMix(m_in.mixes, d.key);
    if (mixRow < 0) {
        const QString code = m_in.plant == 1 ? d.key.codeText : eng::STR(d.key.code, 5);
        stopRun(firstRowOfMix(m_in, order, d.key),
               QStringLiteral(" %1-%2 번 배합이 없습니다!!!").arg(d.key.series, code));
    }
    const MixAmounts mix = mixAmounts(m_in.mixes, mixRow, m_in.mapping, m_in.conditions);
    d.type = mix.type;
    const Weights perM3 = deliveryAmounts(m_in, row, mix);
    const std::optional<std::vector<double>> volumes = batchVolumes(row.lube, mix.strength, mix.slump, m_in.batchSplit);
    if (!volumes)
        stopRun(firstRowOfMix(m_in, order, d.key),
               QLatin1Char(' ') + eng::STR(row.lube, 5, 2) + QStringLiteral("M3  벳치루베가 없습니다!!!"));
    d.volumes = *volumes;

    const QList<BatchMaterial> &mats = batchMaterials();
    for (size_t k = 0; k < d.volumes.size(); ++k) {
        const double v = d.volumes[k];
        BatchLine line;
        for (int i = 0; i < kMaterials; ++i) {
            // Each call is handed the random source, so changing the order of materials or batches
            // would give other weights for the same seed.
            const double w = F_RAND(perM3[size_t(i)], v, m_in.rand.percent[size_t(i)], m_in.rand.unit[size_t(i)],
                                    mats[i].decimals, m_random);
            // A negative weight would print as weighed.
            if (!std::isfinite(w) || w < 0)
                stopRun(row.recno, rowText(row.recno) + QStringLiteral("%1 계량값 %2 이(가) 0 보다 작습니다!!!")
                                                            .arg(mats[i].header, eng::fixed(w, mats[i].decimals)));
            line.w[size_t(i)] = w;
        }
        double t = start + m_in.mapping.interval * double(k) + 5 * m_random.next();
        // Seconds that round to 60 push the batch a full minute on. At t = 27119.6 the seconds are
        // 59.6, so t becomes 27179.6 and prints as 07:32 instead of 07:31.
        if (roundHalfAway(t - std::floor(t / 60) * 60, 0) == 60)
            t += 60;
        m_previous = t;
        line.time = batchClock(t);
        line.number = m_batchNumber;
        line.truck = row.cno;
        line.mixCode = d.key.codeText;
        line.type = d.type;
        line.volume = v;
        line.moisG1 = row.moisG[0];
        line.moisG2 = row.moisG[1];
        line.moisS1 = row.moisS[0];
        line.moisS2 = row.moisS[1];
        m_out.printout.batchLine(line);
        d.m3 += v;
        add(d.sums, line.w);
        d.lastTime = t;
        m_out.lastBatchTime = line.time;
        ++m_batchNumber;
    }
    m_out.printout.truckTotal(int(d.volumes.size()), d.m3, d.sums);
    // A delivery without batches has no batch time, so it takes its start, which m_previous still
    // holds.
    if (d.volumes.empty())
        d.lastTime = m_previous;
    // The totals must be added before the push, which moves d away.
    addToTotals(m_out.totals, m_in.day, d);
    m_out.deliveries.push_back(std::move(d));
}

} // namespace

// Seconds are cut off, not rounded, and hours do not wrap at midnight: 27000 gives "07:30" and
// 86460 gives "24:01".
QString batchClock(double seconds)
{
    const qint64 s = qint64(std::floor(seconds));
    return QStringLiteral("%1:%2").arg(s / 3600, 2, 10, QLatin1Char('0')).arg((s % 3600) / 60, 2, 10, QLatin1Char('0'));
}

// The totals come in by value, so a stopped run leaves the caller's figures alone. A reset clears
// sums and clock but keeps the month's date, and mixesCleared tells commitRun to delete HAB's old
// records.
RunResult computeRun(const RunInput &in, Totals totals, RandomSource &random)
{
    RunResult r;
    r.printout = PrintoutWriter(in.plant, in.day, in.rand.kan);
    if (in.conditions.reset) {
        totals.mixes.clear();
        totals.mixesCleared = true;
        totals.day = DayTotals{};
        totals.month.m3 = 0;
        totals.month.w = {};
    }
    // Run adds straight into r.totals, so they have to be in place before it starts.
    r.totals = std::move(totals);
    try {
        Run(in, random, r).compute();
    } catch (const StopError &e) {
        r.stop = e.stop;
    }
    return r;
}

// The date total is printed from the day totals, so it must come before they are zeroed. They are
// zeroed even when the operator declines it; a stopped run or one without deliveries keeps them.
void finishRun(RunResult &r, bool dateTotal)
{
    if (!r.complete() || r.deliveries.empty())
        return;
    if (dateTotal)
        r.printout.dateTotal(r.printout.dayBatches(), r.totals.day);
    r.totals.day = DayTotals{};
}

} // namespace st::batchrec
