/*
 * Opens an editable window on the mix designs for entering amounts directly and tells the caller
 * whether it closed on a design. mixBrowse reads the coarse positions from PP's first visible row
 * and has copyCoarseAmounts fill GOL1 to GOL4 before the window opens. The window then works on
 * MDESIGN's own rows, and its key handler adds designs through appendCopy. All of them share one
 * cursor, and the row it is left on decides the result.
 */
#include "batchrec/mix_browse.h"

#include "batchrec/batch_tables.h"
#include "data/station.h"
#include "ui/browse.h"
#include "ui/grid.h"

namespace st::batchrec {

namespace {

const QString kTitle = QStringLiteral(" >  배합재료량 직접입력   [종료=ESC키 ]  < ");

void codeOrder(eng::Cursor &md)
{
    const int code = md.requireField(u"CODE");
    // The field index is captured by value because the cursor keeps this function after the call
    // has returned.
    md.setOrder([code](const eng::Record &r) { return r.value(code); }, QStringLiteral("CODE"));
}

// A design at the end with the values of row from.
void appendCopy(eng::Cursor &md, int from)
{
    // The values are read before the new row exists and the pointer moves to it. A negative from
    // gives a blank design.
    const QVector<eng::Value> values = from >= 0 ? md.rowValues(from) : QVector<eng::Value>();
    md.appendBlank();
    for (int f = 0; f < values.size(); ++f)
        md.replace(f, values[f]);
}

} // namespace

void copyCoarseAmounts(eng::Cursor &md, const std::array<int, 4> &g)
{
    const int n = md.fieldCount();
    for (int row : md.visibleRows()) {
        md.go(row + 1);
        for (int i = 0; i < 4; ++i) {
            // Positions count from 1 and fields from 0, so position 0 becomes -1 and is skipped. A
            // 7 in the second place copies field index 6 into GOL2.
            const int from = g[size_t(i)] - 1;
            const int to = md.fieldIndex(QStringLiteral("GOL%1").arg(i + 1));
            if (from >= 0 && from < n && to >= 0)
                md.replace(to, md.valueAt(row, from));
        }
    }
}

bool mixBrowse(Station &st, int plant)
{
    eng::Cursor &md = st.areas().area(area::MDESIGN);
    if (plant == 2)
        codeOrder(md);
    const eng::Cursor &pp = st.areas().area(area::PP);
    const std::vector<int> ppRows = pp.visibleRows();
    std::array<int, 4> g{};
    for (int i = 0; i < 4; ++i) {
        const int f = pp.fieldIndex(QStringLiteral("g%1").arg(i + 1));
        // Without a PP row or the field the position is 0, which the copy and fieldAt both take as
        // no field.
        g[size_t(i)] = ppRows.empty() || f < 0 ? 0 : int(pp.valueAt(ppRows.front(), f).toNumber());
    }
    copyCoarseAmounts(md, g);
    // The copy moved the pointer through the designs, so it is set back to the first.
    md.goTop();

    auto fieldAt = [&](int position) {
        return position >= 1 && position <= md.fieldCount() ? md.fields()[position - 1].name : QString();
    };
    QList<ui::BrowseColumn> cols{{.field = QStringLiteral("CODE"), .chars = 6, .heading = QStringLiteral("코드")},
                                 {.field = QStringLiteral("GMAX"), .chars = 4, .heading = QStringLiteral("골재")},
                                 {.field = QStringLiteral("HCGD"), .chars = 4, .heading = QStringLiteral("강도")},
                                 {.field = QStringLiteral("SLMP"), .chars = 4, .heading = QStringLiteral("슬럼")},
                                 {.field = QStringLiteral("WC"), .chars = 5, .heading = QStringLiteral(" W/C% ")},
                                 {.field = QStringLiteral("SA"), .chars = 5, .heading = QStringLiteral(" S/A% ")}};
    for (int i = 0; i < 4; ++i) {
        const QString heading = QStringLiteral(" G%1 ").arg(i + 1);
        const QString field = fieldAt(g[size_t(i)]);
        // A position naming no field shows an empty column.
        if (field.isEmpty())
            cols << ui::BrowseColumn{.chars = 5, .heading = heading, .source = [](const eng::Record &) { return eng::Value(QString()); }};
        else
            cols << ui::BrowseColumn{.field = field, .chars = 5, .heading = heading};
    }
    const QList<std::tuple<const char *, int, const char *>> fixed{
        {"SAND", 5, " S1 "},   {"SAND2", 5, " S2 "}, {"CEMENT", 5, " C1 "}, {"CEMENT2", 5, " C2 "},
        {"CEMENT3", 5, " C3 "}, {"WATER", 5, " W1 "}, {"WATER2", 5, " W2 "}, {"ADM", 6, " A1 "},
        {"ADM1", 6, " A2 "},   {"ADM2", 6, " A3 "},  {"ADM3", 6, " A4 "},   {"UTW", 5, " 중량 "}};
    for (const auto &[field, chars, heading] : fixed)
        cols << ui::BrowseColumn{.field = QLatin1String(field), .chars = chars, .heading = QString::fromUtf8(heading)};

    ui::BrowseWindow w(md, kTitle, cols, ui::CellRect{4, 2, 30, 125});
    w.setEditable(true);
    // Ctrl+N, or Down on the last design: a new design, a copy of the current.
    w.keyPress = [&](const ui::EngineKey &k) {
        ui::Grid *grid = w.grid();
        const int rows = grid->gridModel()->rowCount();
        // An empty window counts as being on the last row, so Down can start its first design.
        const bool onLast = rows == 0 || grid->currentIndex().row() == rows - 1;
        if (k.ctrlLetter == u'N' || (k.is(ui::Key::Down) && onLast)) {
            // The open cell is stored first so that the copy includes it; if that fails, no design
            // is added.
            if (!grid->commitEdit())
                return true;
            appendCopy(md, grid->activeRow() - 1); // the row shown current
            grid->refresh();
            return true;
        }
        return false;
    };
    w.browse();
    // Taken before the order is set again, so the answer rests on where the window left the
    // pointer. The row must also be visible, not merely exist.
    const bool onDesign = md.currentRow() >= 0 && md.rowVisible(md.currentRow());
    if (plant == 2)
        codeOrder(md);
    return onDesign;
}

} // namespace st::batchrec
