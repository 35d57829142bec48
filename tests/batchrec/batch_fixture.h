#pragma once
// Inputs of the batch computation built by hand: a random source that plays
// given numbers, mix designs in the table layout of the demo, and a small
// day of three deliveries per plant (the golden printouts are made from it).
#include "batchrec/batch_input.h"
#include "batchrec/random_source.h"
#include "data/local_layouts.h"

#include <QList>

namespace tst {

// Plays the given numbers in turn, then repeats the last (0 when none).
class FixedRandom : public st::batchrec::RandomSource {
public:
    explicit FixedRandom(QList<double> values = {}) : m_values(std::move(values)) {}
    double next() override
    {
        ++drawn;
        if (m_values.isEmpty())
            return 0;
        return m_i < m_values.size() ? m_values[m_i++] : m_values.last();
    }
    int drawn = 0;

private:
    QList<double> m_values;
    int m_i = 0;
};

struct Design {
    int code;
    const char *msx, *gmax;
    double hcgd, slmp;
    double g1, g2, g3, g4, sand, sand2, cement, cement2, cement3, water, water2, adm, adm1, adm2, adm3;
};

inline QVector<eng::Value> designRow(const Design &d)
{
    const eng::FieldList f = st::mixDesignFields();
    QVector<eng::Value> v(f.size());
    for (int i = 0; i < f.size(); ++i)
        v[i] = f[i].blank();
    auto set = [&](const char *name, const eng::Value &x) { v[eng::findField(f, QString::fromLatin1(name))] = x; };
    set("CODE", d.code);
    set("MSX", QString::fromLatin1(d.msx));
    set("GMAX", QString::fromLatin1(d.gmax));
    set("HCGD", d.hcgd);
    set("SLMP", d.slmp);
    set("G1", d.g1);
    set("G2", d.g2);
    set("G3", d.g3);
    set("G4", d.g4);
    set("SAND", d.sand);
    set("SAND2", d.sand2);
    set("CEMENT", d.cement);
    set("CEMENT2", d.cement2);
    set("CEMENT3", d.cement3);
    set("WATER", d.water);
    set("WATER2", d.water2);
    set("ADM", d.adm);
    set("ADM1", d.adm1);
    set("ADM2", d.adm2);
    set("ADM3", d.adm3);
    return v;
}

// The mapping of the demo's mix-design layout (G1 at position 8 ...).
inline st::batchrec::Mapping demoMapping()
{
    using namespace st::batchrec;
    const eng::FieldList f = st::mixDesignFields();
    Mapping m;
    const QList<st::BatchMaterial> &mats = st::batchMaterials();
    for (int i = 0; i < kMaterials; ++i)
        m.position[size_t(i)] = eng::findField(f, mats[i].ppField.toUpper()) + 1;
    m.qc = false;
    m.w1w2 = QStringLiteral("W1/W2");
    m.lq1 = 1;
    m.lq2 = 0;
    m.interval = 47;
    return m;
}

inline st::batchrec::Tolerances demoTolerances()
{
    using namespace st::batchrec;
    Tolerances t;
    for (int i = 0; i < kMaterials; ++i) {
        t.percent[size_t(i)] = 1;
        t.unit[size_t(i)] = i == C3 ? 0.1 : (i >= A1 ? 0.05 : 5);
    }
    t.kan = 60;
    t.bno = 1;
    return t;
}

inline st::batchrec::DayRow dayRow(int recno, const char *time, double lube, const char *cno, const char *bcode)
{
    st::batchrec::DayRow r;
    r.recno = recno;
    r.time = QString::fromLatin1(time);
    r.lube = lube;
    r.cno = QString::fromLatin1(cno);
    r.bcode = QString::fromLatin1(bcode);
    return r;
}

// Three deliveries of one plant, kan 6: the golden day. Plant 1 has a
// five-character code and a load the plant's own rule splits; plant 2 the
// loads 4.5 and 6 whose truck totals print by value.
inline st::batchrec::RunInput goldenDay(int plant)
{
    using namespace st::batchrec;
    RunInput in;
    in.plant = plant;
    in.day = QDate(2024, 3, 6);
    in.rand = demoTolerances();
    in.rand.kan = 6;
    in.mapping = demoMapping();
    in.mapping.lq1 = 7;
    in.mapping.lq2 = 3;
    if (plant == 2) {
        in.mapping.qc = true;
        in.mapping.w1w2 = QStringLiteral("W1/W2");
    }
    in.conditions.r1 = 1;
    in.conditions.r2 = 1;
    in.mixes.fields = st::mixDesignFields();
    in.mixes.rows.push_back(designRow({1, "0", "13", 21, 80, 520, 380, 0, 0, 610, 240, 58, 0, 1.5, 162, 0, 1.20, 0.60, 0.35, 0}));
    in.mixes.rows.push_back(designRow({1, "1", "25", 30, 120, 700, 300, 150, 0, 480, 0, 62, 12, 0, 148, 16, 0.80, 0, 0, 0}));
    in.mixes.rows.push_back(designRow({1101, "1", "19", 24, 150, 640, 320, 0, 0, 560, 200, 60, 5, 2.3, 155, 19, 1.00, 0.40, 0, 0}));
    in.batchSplit.push_back({6.0, {2, 2, 2, 0, 0, 0, 0, 0}});
    in.batchSplit.push_back({4.5, {1.5, 1.5, 1.5, 0, 0, 0, 0, 0}});
    if (plant == 1) {
        in.rows = {dayRow(1, "0812", 6.00, "3521", "0001"), dayRow(2, "0803", 4.50, "12345", "1-101"),
                   dayRow(3, "0840", 6.00, "", "1101")};
    } else {
        in.rows = {dayRow(1, "0812", 6.00, "3521", "1-1101"), dayRow(2, "0803", 4.50, " 812", "1-1101"),
                   dayRow(3, "0840", 6.00, "75", "1101  ")};
    }
    for (DayRow &r : in.rows) {
        r.moisG = {1.5, 1.2, 0.8, 0};
        r.moisS = {3.4, 2.6};
        r.gulg[0][0] = 2;
        r.gulg[1][0] = 1.5;
        r.jans[0][0] = 4;
        r.jans[0][1] = 1;
        r.jans[1][0] = 2;
        r.hoy1 = plant == 2 ? 5 : 0;
    }
    return in;
}

} // namespace tst
