/*
 * Fills a demo folder with the tables and files of the batch records for two plants.
 * makeBatchRecordData drives it: share configs and mix designs come first, then the slips are
 * sorted by plant into lists of distinct loads, from which the settings and batch splits of both
 * plants are written. Plant 1's slips also become a day file, completed from the same time bands
 * that go into the PP tables, so the two agree. MDESIGN.DBF is created here, while the tables
 * below SUPER1 and SUPER2 are opened or copied and must already be there.
 */
#include "demo/batch_records.h"

#include "data/local_layouts.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "engine/paths.h"

#include <QFile>
#include <QSet>
#include <cmath>

namespace st::demo {

namespace {

using eng::Value;

QString tablePath(const QString &folder, const QString &winPath) { return eng::resolvePath(folder, winPath); }

// Writes to the table's current record, so the caller must have moved there with go() or
// appendBlank() first.
void put(eng::Cursor &t, const QString &field, const Value &v) { t.replace(field, v); }

// A design per demo mix, per tonne: G1-G4, S1, S2, C1-C3, W1, A1-A3.
struct DemoDesign {
    int code;
    const char *gmax;
    double g1, g2, g3, g4, sand, sand2, cement, cement2, cement3, water, adm, adm1, adm2;
};
// The numbers are matched to the members by position. In the row of code 1, g1 is 0, g2 is 430, g3
// is 170, g4 is 0 and sand is 290.
const DemoDesign kDesigns[] = {
    {1, "13", 0, 430, 170, 0, 290, 50, 55, 40, 0, 30, 0.60, 0, 0},
    {2, "20", 300, 250, 100, 0, 240, 50, 52, 38, 0, 30, 0.60, 0, 0},
    {3, "25", 420, 230, 90, 0, 200, 40, 45, 30, 0, 28, 0.50, 0, 0},
    {4, "13", 0, 560, 120, 0, 150, 40, 62, 80, 3.5, 25, 0.80, 0.30, 0},
    {5, "13", 0, 300, 120, 280, 200, 40, 40, 30, 0, 30, 0.60, 0, 1.20},
    {6, "25", 250, 150, 60, 300, 150, 30, 35, 25, 0, 28, 0.50, 0, 1.00},
    {7, "00", 0, 0, 0, 1000, 0, 0, 0, 0, 0, 20, 0, 0, 0},
    {8, "25", 600, 400, 0, 0, 0, 0, 0, 0, 0, 15, 0, 0, 0},
};

void makeMixDesigns(const QString &folder)
{
    const QString path = tablePath(folder, QStringLiteral("QCDBF\\MDESIGN.DBF"));
    eng::LocalTable::create(path, mixDesignFields());
    eng::LocalTable t(path, eng::LocalTable::Mode::Exclusive);
    for (const DemoDesign &d : kDesigns) {
        t.appendBlank();
        put(t, QStringLiteral("CODE"), d.code);
        put(t, QStringLiteral("MSX"), QStringLiteral("0"));
        put(t, QStringLiteral("GMAX"), QString::fromLatin1(d.gmax));
        // values and names run in parallel and are paired by index, so index 4 writes d.sand to
        // SAND. An added material needs an entry at the same place in both.
        const double values[] = {d.g1, d.g2, d.g3, d.g4, d.sand, d.sand2, d.cement, d.cement2, d.cement3,
                                 d.water, d.adm, d.adm1, d.adm2};
        const char *const names[] = {"G1", "G2", "G3", "G4", "SAND", "SAND2", "CEMENT", "CEMENT2", "CEMENT3",
                                     "WATER", "ADM", "ADM1", "ADM2"};
        for (size_t i = 0; i < std::size(values); ++i)
            put(t, QString::fromLatin1(names[i]), values[i]);
        // Reads back the G fields written just above, so it has to follow that loop; code 2 gets
        // 300 in GOL1.
        for (int g = 1; g <= 4; ++g)
            put(t, QStringLiteral("GOL%1").arg(g), t.value(QStringLiteral("G%1").arg(g)));
    }
    t.close();
}

// Time bands of the day: from 00:00, from 12:00, and the row that ends them.
struct Band {
    const char *time;
    // The two tables of pairs are indexed in opposite ways: ejg by g and then s, ejs by s and then
    // g.
    double smg[4], sms[3], ejg[4][3], ejs[3][4], hoy[2];
};
// Rows must stay in ascending order of time, because bandOf takes the next row's time as the end
// of a band. The empty braces of the last row set its numbers to zero.
const Band kBands[] = {
    {"0000", {1.2, 1.0, 0.8, 0.5}, {3.0, 2.5, 0}, {{1.5, 0.5, 0}, {1.0, 0.5, 0}, {0.5, 0, 0}, {0, 0, 0}},
     {{3.0, 1.0, 0, 0}, {2.0, 0.5, 0, 0}, {0, 0, 0, 0}}, {0, 0}},
    {"1200", {0.9, 0.8, 0.6, 0.4}, {2.4, 2.0, 0}, {{1.2, 0.4, 0}, {0.8, 0.4, 0}, {0.4, 0, 0}, {0, 0, 0}},
     {{2.5, 0.8, 0, 0}, {1.5, 0.5, 0, 0}, {0, 0, 0, 0}}, {0, 0}},
    {"2400", {}, {}, {}, {}, {}},
};

// Writes one plant's ETC, RAND, PP and BATCH tables. The first three are edited from record 1,
// which must exist, while BATCH gets appended rows. The inner blocks end each table's lifetime
// before the next one is opened.
void fillPlantSettings(const QString &folder, int plant, const QList<double> &loads)
{
    const QString sdbf = QStringLiteral("SUPER%1\\SDBF\\").arg(plant);
    {
        eng::LocalTable etc(tablePath(folder, sdbf + QStringLiteral("ETC")), eng::LocalTable::Mode::Exclusive);
        etc.go(1);
        put(etc, QStringLiteral("com_name"), QStringLiteral("SHIPPING"));
        put(etc, QStringLiteral("sha_name"), QStringLiteral("C"));
        put(etc, QStringLiteral("mdes_chk"), 0);
        put(etc, QStringLiteral("c_yn"), QStringLiteral("Y"));
        put(etc, QStringLiteral("admult"), QStringLiteral("1"));
        put(etc, QStringLiteral("admult1"), QStringLiteral("1"));
        put(etc, QStringLiteral("stime"), QStringLiteral("0000"));
        put(etc, QStringLiteral("etime"), QStringLiteral("2359"));
        put(etc, QStringLiteral("pg"), 1);
        put(etc, QStringLiteral("habini"), QStringLiteral("N"));
    }
    {
        eng::LocalTable rand(tablePath(folder, sdbf + QStringLiteral("RAND")), eng::LocalTable::Mode::Exclusive);
        rand.go(1);
        for (const BatchMaterial &m : batchMaterials()) {
            const QChar k = m.header[0];
            put(rand, m.randField, k == u'G' || k == u'S' ? 1.0 : k == u'C' ? 0.5 : k == u'W' ? 1.0 : 2.0);
            // The unit goes by the header's first letter, with C3 tested ahead of the general
            // case: C1 gets 1.0 but C3 gets 0.1.
            put(rand, m.unitField, k == u'G' || k == u'S' ? 5.0 : m.header == u"C3" ? 0.1 : k == u'A' ? 0.01 : 1.0);
        }
        put(rand, QStringLiteral("kan"), 60);
        put(rand, QStringLiteral("bno"), 1);
    }
    {
        eng::LocalTable pp(tablePath(folder, sdbf + QStringLiteral("PP")), eng::LocalTable::Mode::Exclusive);
        const eng::FieldList md = mixDesignFields();
        auto pos = [&](const QString &f) { return eng::findField(md, f) + 1; };
        for (size_t b = 0; b < std::size(kBands); ++b) {
            // The first band reuses the record the table already has; the later ones are appended
            // behind it.
            if (b == 0)
                pp.go(1);
            else
                pp.appendBlank();
            const Band &band = kBands[b];
            put(pp, QStringLiteral("sx"), QStringLiteral("0"));
            put(pp, QStringLiteral("time"), QString::fromLatin1(band.time));
            for (int g = 0; g < 4; ++g)
                put(pp, QStringLiteral("smg%1").arg(g + 1), band.smg[g]);
            for (int s = 0; s < 3; ++s)
                put(pp, QStringLiteral("sms%1").arg(s + 1), band.sms[s]);
            for (int g = 0; g < 4; ++g)
                for (int s = 0; s < 3; ++s) {
                    // One pass fills both tables with swapped indexes. In the first band, g = 0
                    // and s = 1 put 0.5 into ejg1s2 and 2.0 into ejs2g1.
                    put(pp, QStringLiteral("ejg%1s%2").arg(g + 1).arg(s + 1), band.ejg[g][s]);
                    put(pp, QStringLiteral("ejs%1g%2").arg(s + 1).arg(g + 1), band.ejs[s][g]);
                }
            put(pp, QStringLiteral("hoy1"), band.hoy[0]);
            put(pp, QStringLiteral("hoy2"), band.hoy[1]);
            if (b != 0)
                continue;
            // The mapping row: the demo's mix-design layout names each
            // material's field as PP names its position (G1, SAND, ADM1 ...).
            for (const BatchMaterial &m : batchMaterials())
                put(pp, m.ppField, pos(m.ppField.toUpper()));
            put(pp, QStringLiteral("wqc"), plant == 1 ? QStringLiteral("W1") : QStringLiteral("QC"));
            put(pp, QStringLiteral("w1w2"), QStringLiteral("W1/W2"));
            put(pp, QStringLiteral("lq1"), 1);
            put(pp, QStringLiteral("lq2"), 0);
            put(pp, QStringLiteral("spc_time"), 0);
            put(pp, QStringLiteral("ad1"), 1);
        }
    }
    {
        // A batch split for every load: batches of up to 4 t.
        eng::LocalTable batch(tablePath(folder, sdbf + QStringLiteral("BATCH")), eng::LocalTable::Mode::Exclusive);
        for (double load : loads) {
            // The small subtraction keeps a load a rounding error above a multiple of 4 from
            // gaining a batch. A load of 10 gives 2.5, hence 3 batches of 3.33; a load of 8 gives
            // 2. The count stops at 8, which covers loads up to 32.
            const int n = std::min(8, int(std::ceil(load / 4 - 1e-9)));
            const double each = eng::roundHalfAway(load / n, 2);
            batch.appendBlank();
            put(batch, QStringLiteral("BM3"), load);
            // The last batch takes what is left, so the parts add up to the load: 3.33, 3.33 and
            // 3.34 for 10.
            for (int i = 1; i <= n; ++i)
                put(batch, QStringLiteral("BNO%1").arg(i), i < n ? each : eng::roundHalfAway(load - each * (n - 1), 2));
        }
    }
}

// The band of a time: [time_r, time_r+1); the last row only ends a band.
int bandOf(const QString &time)
{
    // Times are compared as plain numbers: "1130" is 1130 and falls in row 0, "1345" falls in row
    // 1. A time outside the bands gets row 0 as well.
    const double t = eng::VAL(time);
    for (size_t b = 0; b + 1 < std::size(kBands); ++b)
        if (t >= eng::VAL(QString::fromLatin1(kBands[b].time)) && t < eng::VAL(QString::fromLatin1(kBands[b + 1].time)))
            return int(b);
    return 0;
}

void makeDayFile(const QString &folder, const DemoFolder &made, const QList<BatchDaySlip> &slips)
{
    const QDate day = eng::parseDateText(made.batchDay);
    const QString path = tablePath(folder, QStringLiteral("SUPER1\\DATA\\DA%1.DBF").arg(eng::yymmdd(day)));
    eng::LocalTable::copyFile(tablePath(folder, QStringLiteral("SUPER1\\DATA\\SUP_SONG.DBF")), path);
    eng::LocalTable t(path, eng::LocalTable::Mode::Exclusive);
    int no = 0;
    for (const BatchDaySlip &s : slips) {
        t.appendBlank();
        const QString bcode = s.bcode.trimmed();
        // A blank in front of a one-digit hour becomes a zero: " 930" is stored as "0930".
        QString time = s.time.left(2).trimmed().rightJustified(2, QLatin1Char('0')) + s.time.mid(2, 2);
        put(t, QStringLiteral("NO"), ++no);
        put(t, QStringLiteral("DATE"), day);
        put(t, QStringLiteral("TIME"), time);
        // A four-character code gives its first character, so "2013" yields "2"; other lengths
        // yield "0".
        put(t, QStringLiteral("MSX"), bcode.size() == 4 ? bcode.left(1) : QStringLiteral("0"));
        put(t, QStringLiteral("SNO"), s.bcode);
        put(t, QStringLiteral("BCODE"), s.bcode);
        // The same expression and rounding build the load list in makeBatchRecordData, so this
        // value has a BATCH row with an equal BM3.
        put(t, QStringLiteral("LUBE"), eng::roundHalfAway(s.lube - s.mollube, 2));
        put(t, QStringLiteral("CNO"), s.cno);
        put(t, QStringLiteral("BHAP"), s.bhap);
        put(t, QStringLiteral("SCODE"), s.scode);
        put(t, QStringLiteral("SAHO"), s.saho);
        put(t, QStringLiteral("HCODE"), s.hcode);
        put(t, QStringLiteral("HYUN"), s.hyun);
        // Slips with bno 3 are also counted to plant 1 and are written as 1 here.
        put(t, QStringLiteral("BNO"), QStringLiteral("1"));
        // Completed from the band of its time, as the day-slip list fills it.
        const Band &b = kBands[bandOf(time)];
        for (int g = 0; g < 4; ++g)
            put(t, QStringLiteral("MOISG%1").arg(g + 1), b.smg[g]);
        for (int s3 = 0; s3 < 3; ++s3)
            put(t, QStringLiteral("MOISS%1").arg(s3 + 1), b.sms[s3]);
        for (int s3 = 0; s3 < 3; ++s3)
            for (int g = 0; g < 4; ++g) {
                put(t, QStringLiteral("JANS%1G%2").arg(s3 + 1).arg(g + 1), b.ejs[s3][g]);
                put(t, QStringLiteral("GULG%1S%2").arg(g + 1).arg(s3 + 1), b.ejg[g][s3]);
            }
        put(t, QStringLiteral("HOY1"), b.hoy[0]);
        put(t, QStringLiteral("HOY2"), b.hoy[1]);
    }
    t.close();
}

} // namespace

// config.su1 and config.su2: 60 bytes; the share of the shipping PC on
// drive I: in the folder VANOP (what the production-data import would read).
void writeShareConfigs(const QString &folder)
{
    for (int p = 1; p <= 2; ++p) {
        // The parts are 36, 3, 20 and 1 bytes long, which makes the 60; padding keeps the later
        // parts at fixed positions.
        const QByteArray bytes = QByteArray("batch records plant ").append(QByteArray::number(p)).leftJustified(36, ' ')
                                 + "I00" + QByteArray("VANOP").leftJustified(20, ' ') + " ";
        QFile f(eng::resolvePath(folder, QStringLiteral("config.su%1").arg(p)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw eng::EngineError(eng::ErrFileAccess, QStringLiteral("%1 을(를) 쓸 수 없습니다").arg(f.fileName()));
    }
}

void makeBatchRecordData(const QString &folder, const DemoFolder &made)
{
    writeShareConfigs(folder);
    makeMixDesigns(folder);
    QList<BatchDaySlip> plant1;
    QList<double> loads[2];
    for (const BatchDaySlip &s : made.batchSlips) {
        if (s.chek == 1 || s.chek == 5)
            continue;
        const int plant = s.bno == u"1" || s.bno == u"3" ? 1 : 2;
        if (plant == 1)
            plant1 << s;
        const double load = eng::roundHalfAway(s.lube - s.mollube, 2);
        // An exact comparison of doubles finds repeats here because both sides were rounded to two
        // decimals in the same way. A repeated load would only add a second, identical split to
        // BATCH.
        if (!loads[plant - 1].contains(load))
            loads[plant - 1] << load;
        // Plant 2's mortar shares are deliveries of their own.
        if (s.mollube > 0 && !loads[1].contains(s.mollube))
            loads[1] << s.mollube;
    }
    for (int p = 1; p <= 2; ++p) {
        // Sorting puts the BATCH rows in ascending order of load, whatever the order of the slips.
        std::sort(loads[p - 1].begin(), loads[p - 1].end());
        fillPlantSettings(folder, p, loads[p - 1]);
    }
    if (!plant1.isEmpty())
        makeDayFile(folder, made, plant1);
}

} // namespace st::demo
