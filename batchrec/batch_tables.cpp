/*
 * Links the in-memory computation to the station's tables. openBatchTables puts them into fixed
 * work areas, readRunInput and readTotals copy their contents into plain structs, and commitRun
 * writes a finished result back through the same areas. Reading goes by physical row index,
 * counted from 0, while go() and recno count from 1, which explains the + 1 wherever the two meet.
 * commitRun does its field checks, the printout and the sole opening of REV before it changes a
 * record of the totals or the day file.
 */
#include "batchrec/batch_tables.h"

#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "engine/settings.h"

#include <QFileInfo>
#include <QSaveFile>

namespace st::batchrec {

namespace {

using eng::Cursor;
using eng::Value;

// The 0 at the end says that no day-file row is to blame, so the caller does not move there.
Stop missing(const QString &what)
{
    return Stop{QStringLiteral(" %1 이(가) 없습니다!!!").arg(what), QStringLiteral("작업  중지"), 0};
}

// Physical rows not marked deleted, in record order (past filter and order).
std::vector<int> liveRows(const Cursor &c)
{
    std::vector<int> out;
    for (int r = 0; r < c.recordCount(); ++r)
        if (!c.rowDeleted(r))
            out.push_back(r);
    return out;
}

// The first record's value of a field; the field's empty value when the
// table has no record or no such field.
Value first(const Cursor &c, QStringView field)
{
    const std::vector<int> rows = liveRows(c);
    const int f = c.fieldIndex(field);
    if (f < 0)
        return Value();
    if (rows.empty())
        return c.fields()[f].blank();
    return c.rowValues(rows.front())[f];
}

double num(const Cursor &c, QStringView field) { return first(c, field).toNumber(); }
QString txt(const Cursor &c, QStringView field) { return first(c, field).toText(); }

// A negative index stands for a field the table lacks and reads as 0, so callers can pass
// fieldIndex's result unchecked.
double rowNumber(const Cursor &c, int row, int field) { return field < 0 ? 0.0 : c.rowValues(row)[field].toNumber(); }

} // namespace

QString mixDesignPath(const Station &st)
{
    // The setting is trimmed, so one made of blanks counts as unset. The result is still a station
    // path that callers resolve with st.path().
    const QString set = st.settings() ? st.settings()->value(QStringLiteral("batchrec.mdesign")).trimmed() : QString();
    return set.isEmpty() ? QStringLiteral("QCDBF\\MDESIGN.DBF") : set;
}

void openInArea(Station &st, int area, const QString &alias, const QString &winPath, bool exclusive)
{
    const QString path = eng::LocalTable::tablePath(st.path(winPath));
    // A cursor of another kind gives null here, and the area is then closed and reopened.
    const auto *open = dynamic_cast<const eng::LocalTable *>(st.areas().find(area));
    if (open && open->path() == path && st.areas().alias(area).compare(alias, Qt::CaseInsensitive) == 0)
        return;
    st.areas().close(area);
    st.areas().useTable(area, path, alias, exclusive);
}

std::optional<QString> openMixDesigns(Station &st)
{
    const QString mdesign = mixDesignPath(st);
    // The file is looked for before openInArea runs, because openInArea closes what the area
    // holds; a missing table thus leaves the area as it was.
    if (!QFileInfo(eng::LocalTable::tablePath(st.path(mdesign))).isFile())
        return missing(QStringLiteral("시방배합 표 %1 (설치 설정 batchrec.mdesign)").arg(mdesign)).line1;
    openInArea(st, area::MDESIGN, QStringLiteral("MDESIGN"), mdesign, false);
    return std::nullopt;
}

std::optional<Stop> openBatchTables(Station &st, const PlantPaths &p)
{
    openInArea(st, area::ETC, QStringLiteral("ETC"), p.table(QStringLiteral("ETC")), false);
    openInArea(st, area::DAYHAB, QStringLiteral("DAYHAB"), p.table(QStringLiteral("DAYHAB")), false);
    openInArea(st, area::MONHAB, QStringLiteral("MONHAB"), p.table(QStringLiteral("MONHAB")), false);
    openInArea(st, area::RAND1, QStringLiteral("RAND1"), p.table(QStringLiteral("RAND")), false);
    openInArea(st, area::PP, QStringLiteral("PP"), p.table(QStringLiteral("PP")), false);
    openInArea(st, area::HAB, QStringLiteral("HAB"), p.table(QStringLiteral("HAB")), false);
    openInArea(st, area::REV, QStringLiteral("REV"), p.table(QStringLiteral("REV")), false);
    openInArea(st, area::BATCH, QStringLiteral("BATCH"), p.table(QStringLiteral("BATCH")), false);
    // A Stop from here on leaves the tables above open; the next call finds them in place and
    // keeps them.
    if (const std::optional<QString> m = openMixDesigns(st))
        return Stop{*m};
    if (!QFileInfo(eng::LocalTable::tablePath(st.path(p.dayFile()))).isFile())
        return missing(QStringLiteral("일자 파일 %1").arg(p.dayFile()));
    // Sole use is asked for because commitRun later rewrites DATE in every visible row of this
    // file.
    openInArea(st, area::SONG_DATA, QStringLiteral("SONG_DATA"), p.dayFile(), true);
    return std::nullopt;
}

// The series is compared as a number, so "03" and "3" select the same designs. A text MSX goes
// through VAL first, a numeric one is compared as it is.
void restrictMixDesigns(Cursor &mdesign, const QString &series)
{
    const int msx = mdesign.fieldIndex(u"MSX");
    if (msx < 0)
        return; // no series to restrict by: the run has stopped on the mix
    const double want = eng::VAL(series);
    mdesign.setFilter(
        [msx, want](const eng::Record &r) {
            const Value v = r.value(msx);
            return (v.isText() ? eng::VAL(v.toText()) : v.toNumber()) == want;
        },
        QStringLiteral("VAL(MSX) = %1").arg(eng::fixed(want, 0)));
}

RunInput readRunInput(Station &st, const PlantPaths &p, bool wet)
{
    eng::WorkAreas &a = st.areas();
    RunInput in;
    in.plant = p.plant;
    in.day = p.day;
    in.wet = wet;

    const Cursor &etc = a.area(area::ETC);
    in.conditions.r1 = eng::VAL(txt(etc, u"admult"));
    in.conditions.r2 = eng::VAL(txt(etc, u"admult1"));
    in.conditions.stime = txt(etc, u"stime");
    in.conditions.etime = txt(etc, u"etime");
    in.conditions.reset = txt(etc, u"habini").trimmed().startsWith(QLatin1Char('Y'), Qt::CaseInsensitive);

    const Cursor &rand = a.area(area::RAND1);
    const QList<BatchMaterial> &mats = batchMaterials();
    // The same index i picks the entry in mats and the slot in the arrays, so batchMaterials() has
    // to keep the order of the enum Material.
    for (int i = 0; i < kMaterials; ++i) {
        in.rand.percent[size_t(i)] = num(rand, mats[i].randField);
        in.rand.unit[size_t(i)] = num(rand, mats[i].unitField);
    }
    // Both are cut to whole numbers, not rounded: 12.7 would become 12.
    in.rand.kan = int(num(rand, u"kan"));
    in.rand.bno = int(num(rand, u"bno"));

    const Cursor &pp = a.area(area::PP);
    for (int i = 0; i < kMaterials; ++i)
        in.mapping.position[size_t(i)] = int(num(pp, mats[i].ppField));
    in.mapping.qc = txt(pp, u"wqc").trimmed() == QLatin1String("QC");
    in.mapping.w1w2 = txt(pp, u"w1w2").trimmed();
    in.mapping.lq1 = num(pp, u"lq1");
    in.mapping.lq2 = num(pp, u"lq2");
    const double spc = num(pp, u"spc_time");
    in.mapping.interval = spc == 0 ? 47 : spc;

    // Every design in the table's order: the run sets its own restriction,
    // so the one in force is looked past and put back.
    Cursor &md = a.area(area::MDESIGN);
    in.mixes.fields = md.fields();
    // Filter, text and row are taken before clearFilter and put back once the rows are copied. The
    // row goes last, after the filter is in force again.
    const Cursor::Predicate filter = md.filter();
    const QString filterText = md.filterText();
    const int at = md.currentRow();
    md.clearFilter();
    for (int r : md.visibleRows())
        in.mixes.rows.push_back(md.rowValues(r));
    md.setFilter(filter, filterText);
    if (at >= 0)
        md.go(at + 1);

    const Cursor &batch = a.area(area::BATCH);
    // The column is looked up once for all rows. BNO1 to BNO8 land in volume[0] to volume[7], and
    // a column the table lacks leaves 0 in its slot.
    const int bm3 = batch.fieldIndex(u"BM3");
    for (int r : liveRows(batch)) {
        BatchSplitRow b;
        b.bm3 = rowNumber(batch, r, bm3);
        for (int i = 0; i < 8; ++i)
            b.volume[size_t(i)] = rowNumber(batch, r, batch.fieldIndex(QStringLiteral("BNO%1").arg(i + 1)));
        in.batchSplit.push_back(b);
    }

    const Cursor &day = a.area(area::SONG_DATA);
    // These four columns are demanded through requireField, so their indexes are used unchecked
    // below. The other columns are optional and go through rowNumber, which gives 0 for a missing
    // one.
    const int time = day.requireField(u"TIME"), lube = day.requireField(u"LUBE"), cno = day.requireField(u"CNO"),
              bcode = day.requireField(u"BCODE");
    auto f = [&](const QString &name) { return day.fieldIndex(name); };
    for (int r : liveRows(day)) {
        const QVector<Value> &v = day.rowValues(r);
        DayRow d;
        // Counted from 1, so that a Stop can carry it and the caller can hand it straight to go().
        d.recno = r + 1;
        d.time = v[time].toText();
        d.lube = v[lube].toNumber();
        d.cno = v[cno].toText();
        d.bcode = v[bcode].toText();
        for (int g = 0; g < 4; ++g)
            d.moisG[size_t(g)] = rowNumber(day, r, f(QStringLiteral("MOISG%1").arg(g + 1)));
        for (int s = 0; s < 2; ++s) {
            d.moisS[size_t(s)] = rowNumber(day, r, f(QStringLiteral("MOISS%1").arg(s + 1)));
            for (int g = 0; g < 4; ++g) {
                // The two arrays have their subscripts swapped, as the field names do. With s = 1
                // and g = 2, jans[1][2] comes from JANS2G3 and gulg[2][1] from GULG3S2.
                d.jans[s][g] = rowNumber(day, r, f(QStringLiteral("JANS%1G%2").arg(s + 1).arg(g + 1)));
                d.gulg[g][s] = rowNumber(day, r, f(QStringLiteral("GULG%1S%2").arg(g + 1).arg(s + 1)));
            }
        }
        d.hoy1 = rowNumber(day, r, f(QStringLiteral("HOY1")));
        d.hoy2 = rowNumber(day, r, f(QStringLiteral("HOY2")));
        in.rows.push_back(d);
    }
    return in;
}

// Gives a copy of the stored totals for computeRun to add to; the tables see nothing of it until
// commitRun.
Totals readTotals(Station &st)
{
    eng::WorkAreas &a = st.areas();
    const QList<BatchMaterial> &mats = batchMaterials();
    Totals t;
    const Cursor &day = a.area(area::DAYHAB);
    t.day.m3 = num(day, u"tm3");
    t.day.tt5 = num(day, u"tt5");
    const Cursor &mon = a.area(area::MONHAB);
    // The date may be invalid, for example when none was stored. It stays so unless a delivery
    // sets it, and commitRun tests for that.
    t.month.mdate = first(mon, u"mdate").toDate();
    t.month.m3 = num(mon, u"mtm3");
    for (int i = 0; i < kMaterials; ++i) {
        t.day.w[size_t(i)] = num(day, mats[i].dayField);
        t.month.w[size_t(i)] = num(mon, mats[i].monthField);
    }
    const Cursor &hab = a.area(area::HAB);
    for (int r : liveRows(hab)) {
        MixTotal m;
        // The physical row is kept so that commitRun can overwrite this very record instead of
        // adding a second one for the same mix.
        m.row = r;
        m.sno = rowNumber(hab, r, hab.fieldIndex(u"sno"));
        m.type = hab.rowValues(r)[hab.requireField(u"type")].toText();
        m.m3 = rowNumber(hab, r, hab.fieldIndex(u"m3"));
        // HAB names its material columns as RAND1 names its percentages, hence randField here and
        // in commitRun.
        for (int i = 0; i < kMaterials; ++i)
            m.w[size_t(i)] = rowNumber(hab, r, hab.fieldIndex(mats[i].randField));
        t.mixes.push_back(m);
    }
    return t;
}

namespace {

// A value a field takes on store; false (and a Stop) when it does not fit.
struct Fit {
    // Holds the first misfit only. Once it is set, further checks return at once, so a caller can
    // make all its checks in a row and look at stop once at the end.
    std::optional<Stop> stop;
    void check(const Cursor &c, const QString &table, QStringView field, double v)
    {
        if (stop)
            return;
        const int i = c.fieldIndex(field);
        // A missing field is passed over because putNumber will not write it either; the two must
        // agree on this.
        if (i < 0)
            return;
        try {
            // The converted number is dropped. The call is made for the exception it throws when
            // the value does not fit.
            c.fields()[i].storedNumber(v);
        } catch (const eng::EngineError &) {
            stop = Stop{QStringLiteral(" 합계 %1 이(가) %2.%3 에 들어가지 않습니다!!!").arg(eng::fixed(v, 2), table, field.toString()),
                        QStringLiteral("작업  중지"), 0};
        }
    }
};

// Skips a field the table does not have, so tables with fewer columns can still be stored.
void putNumber(Cursor &c, QStringView field, double v)
{
    if (c.fieldIndex(field) >= 0)
        c.replace(field, Value(v));
}

// Onto the first record; a blank one is added to an empty table.
void goFirstOrAppend(Cursor &c)
{
    const std::vector<int> rows = liveRows(c);
    if (rows.empty())
        c.appendBlank();
    else
        c.go(rows.front() + 1);
}

} // namespace

// The steps run from those that can be undone to those that cannot: check the totals, write the
// new printout aside, take REV alone, swap the printout in, then update the tables. A new step
// that can fail belongs before file.commit(), or a failure would leave printout and tables out of
// step.
std::optional<Stop> commitRun(Station &st, const PlantPaths &p, const RunResult &r)
{
    eng::WorkAreas &a = st.areas();
    const QList<BatchMaterial> &mats = batchMaterials();
    const Totals &t = r.totals;
    Cursor &hab = a.area(area::HAB);
    Cursor &dayhab = a.area(area::DAYHAB);
    Cursor &monhab = a.area(area::MONHAB);

    // Every total is tried before anything is written. If a misfit showed up only during the
    // replaces, HAB could already hold the new sums while MONHAB still held the old ones.
    Fit fit;
    for (const MixTotal &m : t.mixes) {
        fit.check(hab, QStringLiteral("HAB"), u"sno", m.sno);
        fit.check(hab, QStringLiteral("HAB"), u"m3", m.m3);
        for (int i = 0; i < kMaterials; ++i)
            fit.check(hab, QStringLiteral("HAB"), mats[i].randField, m.w[size_t(i)]);
    }
    fit.check(dayhab, QStringLiteral("DAYHAB"), u"tm3", t.day.m3);
    fit.check(dayhab, QStringLiteral("DAYHAB"), u"tt5", t.day.tt5);
    fit.check(monhab, QStringLiteral("MONHAB"), u"mtm3", t.month.m3);
    for (int i = 0; i < kMaterials; ++i) {
        fit.check(dayhab, QStringLiteral("DAYHAB"), mats[i].dayField, t.day.w[size_t(i)]);
        fit.check(monhab, QStringLiteral("MONHAB"), mats[i].monthField, t.month.w[size_t(i)]);
    }
    if (fit.stop)
        return fit.stop;

    // The printout beside its old copy; the old one stays until the new one
    // is whole.
    const QString path = st.path(p.printout());
    // QSaveFile writes to a temporary file, and leaving the function without commit() throws that
    // file away. A return further down therefore needs no cleanup of the printout.
    QSaveFile file(path);
    const QByteArray &bytes = r.printout.bytes();
    // A short write counts as a failure too, so a full disk cannot put a cut-off printout in
    // place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return Stop{QStringLiteral(" %1 을(를) 쓸 수 없습니다: %2!!!").arg(p.printout(), file.errorString()),
                    QStringLiteral("작업  중지"), 0};

    // REV is emptied for the run's last delivery: it must be ours alone.
    const bool hasDeliveries = !r.deliveries.empty();
    const QString revPath = p.table(QStringLiteral("REV"));
    if (hasDeliveries) {
        // REV is closed and opened directly, because openInArea would keep the shared table it
        // finds already open under the same path and alias.
        a.close(area::REV);
        try {
            a.useTable(area::REV, st.path(revPath), QStringLiteral("REV"), true);
        } catch (const eng::EngineError &e) {
            // The area is filled again in shared mode, so that REV is not left closed after the
            // failed attempt.
            a.useTable(area::REV, st.path(revPath), QStringLiteral("REV"), false);
            return Stop{QStringLiteral(" REV 를 단독으로 열 수 없습니다: %1!!!").arg(e.message()), QStringLiteral("작업  중지"), 0};
        }
    }
    // The old printout is replaced here. Up to this point a failure leaves it and the totals as
    // they were, so REV only has to go back to shared mode.
    if (!file.commit()) {
        if (hasDeliveries) {
            a.close(area::REV);
            a.useTable(area::REV, st.path(revPath), QStringLiteral("REV"), false);
        }
        return Stop{QStringLiteral(" %1 을(를) 쓸 수 없습니다: %2!!!").arg(p.printout(), file.errorString()),
                    QStringLiteral("작업  중지"), 0};
    }

    // The day file: only the date of every row.
    Cursor &day = a.area(area::SONG_DATA);
    const int at = day.currentRow();
    // This covers rows outside the print times as well, since the whole file belongs to the one
    // day. The loop moves the pointer, which is put back afterwards.
    for (int row : liveRows(day)) {
        day.go(row + 1);
        day.replace(u"DATE", Value(p.day));
    }
    if (at >= 0)
        day.go(at + 1);

    // After a reset computeRun has emptied the list of mixes, so the entries left all have row -1
    // and are appended below; none of them points at a record deleted here.
    if (t.mixesCleared)
        for (int row : liveRows(hab)) {
            hab.go(row + 1);
            hab.deleteRecord();
        }
    // A mix read from HAB goes back to its own record, where number and type already stand. One
    // with row -1 gets a new record and needs both written.
    for (const MixTotal &m : t.mixes) {
        if (m.row >= 0) {
            hab.go(m.row + 1);
        } else {
            hab.appendBlank();
            putNumber(hab, u"sno", m.sno);
            hab.replace(u"type", Value(m.type));
        }
        putNumber(hab, u"m3", m.m3);
        for (int i = 0; i < kMaterials; ++i)
            putNumber(hab, mats[i].randField, m.w[size_t(i)]);
    }

    // When the run had deliveries, finishRun has already zeroed the day totals, and these writes
    // empty DAYHAB for the next run. Without deliveries the values read go back, or zeros after a
    // reset.
    goFirstOrAppend(dayhab);
    putNumber(dayhab, u"tm3", t.day.m3);
    for (int i = 0; i < kMaterials; ++i)
        putNumber(dayhab, mats[i].dayField, t.day.w[size_t(i)]);
    putNumber(dayhab, u"tt5", t.day.tt5);

    goFirstOrAppend(monhab);
    // The date is invalid only when none was read and no delivery was made; the stored field is
    // then left alone.
    if (t.month.mdate.isValid())
        monhab.replace(u"mdate", Value(t.month.mdate));
    putNumber(monhab, u"mtm3", t.month.m3);
    for (int i = 0; i < kMaterials; ++i)
        putNumber(monhab, mats[i].monthField, t.month.w[size_t(i)]);

    if (hasDeliveries) {
        Cursor &etc = a.area(area::ETC);
        // Unlike the totals tables, an empty ETC gets no new record; the time is simply not
        // stored.
        if (!liveRows(etc).empty()) {
            etc.go(liveRows(etc).front() + 1);
            etc.replace(u"dtot_time", Value(r.lastBatchTime));
        }
        Cursor &rev = a.area(area::REV);
        // REV keeps the batches of the last delivery only, one record each: a load split into 1.5,
        // 1.5 and 1 leaves three records. Emptying the table this way is what the sole opening
        // above was for.
        rev.zap();
        for (double v : r.deliveries.back().volumes) {
            rev.appendBlank();
            rev.replace(u"m3", Value(v));
        }
        // Back to shared mode, as openBatchTables had opened it.
        a.close(area::REV);
        a.useTable(area::REV, st.path(revPath), QStringLiteral("REV"), false);
    }
    return std::nullopt;
}

} // namespace st::batchrec
