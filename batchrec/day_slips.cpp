/*
 * Turns a plant's imported delivery rows into its day file and computes what the day-slip list
 * fills in and shows. openDayFile checks the import, makes or replaces the day file, then adds one
 * blank row or runs openingFill, which finds a band for each live row with bandOf and copies its
 * values with fillFromBand. timeCellFill later does the same for a single row, with a different
 * fallback and without the water allowances. Row numbers passed between these functions are
 * physical and count from 0, while the cursor's go counts from 1.
 */
#include "batchrec/day_slips.h"

#include "batchrec/batch_tables.h"
#include "data/station.h"
#include "engine/dates.h"
#include "engine/local_table.h"
#include "engine/numbers.h"

#include <QFileInfo>

namespace st::batchrec {

namespace {

double numberAt(const eng::Cursor &c, int row, const QString &field)
{
    const int f = c.fieldIndex(field);
    return f < 0 ? 0.0 : c.valueAt(row, f).toNumber();
}

double timeOf(const eng::Cursor &c, int row)
{
    const int f = c.fieldIndex(u"time");
    // The text is read as a plain number, so "0930" becomes 930 and times compare as numbers.
    return f < 0 ? 0.0 : eng::VAL(c.valueAt(row, f).toText());
}

// Rows not marked deleted, in stored order.
std::vector<int> liveRows(const eng::Cursor &c)
{
    std::vector<int> out;
    for (int r = 0; r < c.recordCount(); ++r)
        if (!c.rowDeleted(r))
            out.push_back(r);
    return out;
}

void put(eng::Cursor &day, const QString &field, double v)
{
    if (day.fieldIndex(field) >= 0)
        day.replace(field, eng::Value(v));
}

} // namespace

int bandOf(const eng::Cursor &pp, double time)
{
    const std::vector<int> rows = liveRows(pp);
    // With PP times 800, 1200 and 1800, 930 gives the first row, 1200 the second and 1800 gives
    // -1. Times must rise from row to row: a pair with equal or falling times holds no time at
    // all.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        if (time >= timeOf(pp, rows[i]) && time < timeOf(pp, rows[i + 1]))
            return rows[i];
    return -1;
}

void fillFromBand(eng::Cursor &day, int dayRow, const eng::Cursor &pp, int ppRow, int plant, bool water)
{
    if (ppRow < 0)
        return;
    const int sands = plant == 2 ? 2 : 3;
    // put writes to the row under the pointer, so the pointer must be moved first; it stays on
    // this row afterwards.
    day.go(dayRow + 1);
    for (int s = 1; s <= sands; ++s)
        put(day, QStringLiteral("MOISS%1").arg(s), numberAt(pp, ppRow, QStringLiteral("sms%1").arg(s)));
    for (int g = 1; g <= 4; ++g)
        put(day, QStringLiteral("MOISG%1").arg(g), numberAt(pp, ppRow, QStringLiteral("smg%1").arg(g)));
    for (int s = 1; s <= sands; ++s)
        for (int g = 1; g <= 4; ++g) {
            // The two share names carry their numbers in opposite order: sand 2 with coarse 3
            // fills JANS2G3 from ejs2g3 and GULG3S2 from ejg3s2.
            put(day, QStringLiteral("JANS%1G%2").arg(s).arg(g), numberAt(pp, ppRow, QStringLiteral("ejs%1g%2").arg(s).arg(g)));
            put(day, QStringLiteral("GULG%1S%2").arg(g).arg(s), numberAt(pp, ppRow, QStringLiteral("ejg%1s%2").arg(g).arg(s)));
        }
    if (water) {
        put(day, QStringLiteral("HOY1"), numberAt(pp, ppRow, QStringLiteral("hoy1")));
        put(day, QStringLiteral("HOY2"), numberAt(pp, ppRow, QStringLiteral("hoy2")));
    }
}

void openingFill(eng::Cursor &day, const eng::Cursor &pp, int plant)
{
    const std::vector<int> bands = liveRows(pp);
    // With PP empty this stays -1, and fillFromBand then leaves the rows as they are.
    int previous = bands.empty() ? -1 : bands.front();
    for (int r : liveRows(day)) {
        const int band = bandOf(pp, timeOf(day, r));
        const int use = band >= 0 ? band : previous;
        fillFromBand(day, r, pp, use, plant, true);
        // Keeps the row used, not the band found, so several bandless rows in succession all take
        // the same values.
        previous = use;
    }
}

void timeCellFill(eng::Cursor &day, int dayRow, const eng::Cursor &pp, int plant)
{
    int band = bandOf(pp, timeOf(day, dayRow));
    if (band < 0) {
        const std::vector<int> rows = liveRows(pp);
        band = rows.empty() ? -1 : rows.front();
    }
    fillFromBand(day, dayRow, pp, band, plant, false);
}

TypedMix typedMix(int plant, const QString &typed)
{
    const QString c = typed.trimmed();
    const QChar first = c.isEmpty() ? QChar() : c.front();
    TypedMix k;
    k.series = first >= QLatin1Char('1') && first <= QLatin1Char('9') ? QString(first) : QStringLiteral("1");
    // Plant 2 skips two characters: "2-1101" gives series 2 and code 1101, and a text under three
    // characters gives code 0.
    k.code = int(plant == 2 ? (c.size() < 3 ? 0.0 : eng::VAL(c.mid(2))) : eng::VAL(c));
    return k;
}

MixTexts mixTexts(int plant, const QString &series, double code, const QString &gmax, double hcgd, double slmp)
{
    if (plant == 2)
        return {series + QStringLiteral("-") + eng::STR(code, 4),
                gmax + QStringLiteral("-") + eng::STR(hcgd, 3) + QStringLiteral("-") + eng::STR(slmp, 2)};
    return {eng::STR(code, 4).trimmed(),
            gmax + QStringLiteral("-") + eng::STR(hcgd).trimmed() + QStringLiteral("-") + eng::STR(slmp).trimmed()};
}

double dayLoad(const eng::Cursor &day)
{
    const int f = day.fieldIndex(u"LUBE");
    double sum = 0;
    for (int r : liveRows(day))
        sum += day.valueAt(r, f).toNumber();
    // Rounding once after the addition removes the binary residue of summing decimals.
    return eng::roundHalfAway(sum, 2);
}

std::optional<QString> openDayFile(Station &st, const PlantPaths &paths, const QString &sx, int plant,
                                   const std::function<bool()> &replace)
{
    openInArea(st, area::SUPPAN, QStringLiteral("suppan"), paths.table(QStringLiteral("SUPPAN")), true);
    eng::Cursor &suppan = st.areas().area(area::SUPPAN);
    const std::vector<int> imported = liveRows(suppan);
    // Rows of another day would be printed as this day's.
    if (!imported.empty()) {
        // The first live row's date stands for the whole import. The test comes before the day
        // file is created or opened, so a refusal leaves that file untouched.
        const QDate from = suppan.valueAt(imported.front(), suppan.requireField(u"DATE")).toDate();
        if (from != paths.day)
            return QStringLiteral("읽은 자료는 %1 일자 자료입니다.\r작업 일자 %2 의 자료로 옮길 수 없습니다.")
                .arg(from.isValid() ? eng::dateText(from) : QStringLiteral("(없음)"), eng::dateText(paths.day));
    }
    const QString file = eng::LocalTable::tablePath(st.path(paths.dayFile()));
    // Noted before the copy, because afterwards a new file could not be told from an existing one.
    const bool existed = QFileInfo(file).isFile();
    if (!existed)
        eng::LocalTable::copyFile(eng::LocalTable::tablePath(st.path(paths.dayTemplate())), file);
    openInArea(st, area::SONG_DATA, QStringLiteral("SONG_DATA"), paths.dayFile(), true);
    eng::Cursor &day = st.areas().area(area::SONG_DATA);
    day.clearOrder();
    // The order of the tests keeps replace() from being called for a new file or an empty import.
    // A no leaves both the day file and SUPPAN as they are.
    if (!existed || (!imported.empty() && replace())) {
        day.zap();
        for (int r : imported) {
            day.appendBlank();
            for (int f = 0; f < suppan.fieldCount(); ++f) {
                const int to = day.fieldIndex(suppan.fields()[f].name);
                if (to >= 0)
                    day.replace(to, suppan.valueAt(r, f));
            }
        }
        // Emptied only after the loop, which still reads its values from SUPPAN by the row numbers
        // in imported.
        suppan.zap();
    }
    if (liveRows(day).empty()) {
        day.appendBlank();
        day.replace(u"MSX", eng::Value(sx));
    } else {
        // PP must already be open here. The fill also runs for a file that was kept, so its band
        // columns are taken from PP again at every opening.
        openingFill(day, st.areas().area(area::PP), plant);
    }
    day.goTop();
    return std::nullopt;
}

} // namespace st::batchrec
