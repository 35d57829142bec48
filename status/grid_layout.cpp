/*
 * Turns packed text lists into grid columns in three steps. layoutColumns reads the live slots
 * into LaidColumn records, gridFit works out the pixel sizes from them, and grid_ini applies both
 * to a grid and its frame. The slot readers work on CP949 bytes, not on QString characters,
 * because a Hangul character fills two bytes of a slot. Bad or blank slots do not raise errors
 * here; they fall back to 0, empty text or an invalid colour, which later steps take as "use the
 * default".
 */
#include "status/grid_layout.h"

#include "engine/cp949.h"
#include "engine/cursor.h"
#include "ui/grid.h"

#include <QStringList>
#include <QWidget>

namespace st {

namespace {
// The bytes of slot k; empty past the end of the list.
QByteArray slotBytes(const QString &list, int k, int width)
{
    // substr counts from 1, so slot 3 of width 6 starts at byte 13.
    return eng::cp949::substr(eng::cp949::encode(list), (k - 1) * width + 1, width);
}

int slotCount(const QString &list, int width)
{
    const int bytes = int(eng::cp949::encode(list).size());
    // Rounds up so that a short last slot still counts: 5 bytes at width 2 give 3 slots.
    return (bytes + width - 1) / width;
}

// The layouts' point sizes were chosen for the old screen fonts, whose
// glyphs are narrower than ours: drawn one pixel a point, the captions and
// numbers still fit the widths they were given.
int pixelsOf(int points)
{
    return points;
}

Qt::Alignment alignmentOf(int align)
{
    switch (align) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

QString packedText(const QString &list, int k, int width)
{
    return eng::cp949::decodeKeepingBytes(eng::cp949::trimBlanks(slotBytes(list, k, width)));
}

int packedNumber(const QString &list, int k, int width)
{
    // Blanks inside the number go too, so "1 20" reads as 120.
    QByteArray b = slotBytes(list, k, width);
    b.replace(' ', QByteArray());
    bool ok = false;
    const int n = b.toInt(&ok);
    return ok ? n : 0;
}

QColor packedColor(const QString &list, int k, int width)
{
    // A blank slot splits into one empty part and so ends as invalid; "255,  0,  0" passes because
    // each part is trimmed.
    const QStringList parts = packedText(list, k, width).split(QLatin1Char(','));
    if (parts.size() != 3)
        return {};
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255)
            return {};
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

QString packSlots(const QStringList &values, int width)
{
    QByteArray out;
    // Blank values must stay in the list as well, or each later slot would move forward and belong
    // to another column.
    for (const QString &v : values)
        out += eng::cp949::fit(v, width);
    return eng::cp949::decodeKeepingBytes(out);
}

QList<LaidColumn> layoutColumns(const GridLayoutLists &l, int columns, const eng::FieldList &fields)
{
    QList<LaidColumn> out;
    const int lastSlot = slotCount(l.fields, slot::kField);
    // s runs on across the columns, so no slot is used twice. With fields "010003" and two
    // columns, column 1 takes slot 1 and column 2 takes slot 3, along with the width, mask and
    // caption of slot 3.
    int s = 0;
    for (int c = 1; c <= columns; ++c) {
        // The next live slot; the list may hold fewer than the columns asked.
        do
            ++s;
        while (s <= lastSlot && packedNumber(l.fields, s, slot::kField) == 0);
        if (s > lastSlot)
            break;
        LaidColumn col;
        col.slot = s;
        col.position = packedNumber(l.fields, s, slot::kField);
        // Without a source fields is empty, so each column is laid out with its caption and width
        // but no field.
        if (col.position >= 1 && col.position <= fields.size())
            col.field = fields.at(col.position - 1).name;
        col.width = packedNumber(l.widths, s, slot::kWidth);
        col.align = packedNumber(l.align, s, slot::kAlign);
        col.mask = packedText(l.masks, s, slot::kMask);
        col.headerFont = packedNumber(l.headerFonts, s, slot::kFont);
        col.cellFont = packedNumber(l.cellFonts, s, slot::kFont);
        col.headerColor = packedColor(l.headerColors, s, slot::kColor);
        col.backColor = packedColor(l.backColors, s, slot::kColor);
        col.caption = packedText(l.captions, s, slot::kCaption);
        out << col;
    }
    return out;
}

GridFit gridFit(const QList<LaidColumn> &columns, bool recordMark, bool deleteMark, int scrollBars, int xPoint)
{
    // Widths 60 and 80 give 61 + 81 = 142; with a record mark and scroll bar setting 2 the grid is
    // 142 + 10 + 17 + 2 = 171 wide, the frame 177, and its centred left (1014 - 177) / 2 = 418.
    int sum = 0;
    for (const LaidColumn &c : columns)
        sum += c.width + 1;
    GridFit f;
    f.gridWidth = sum + (recordMark ? 10 : 0) + (deleteMark ? 8 : 0) + (scrollBars == 2 || scrollBars == 3 ? 17 : 0) + 2;
    f.frameWidth = f.gridWidth + 6;
    f.frameLeft = xPoint != 0 ? xPoint : std::max(0, (1014 - f.frameWidth) / 2);
    return f;
}

QList<LaidColumn> grid_ini(ui::Grid &grid, QWidget &frame, eng::Cursor *source, int columns,
                           const GridLayoutLists &lists, int xPoint)
{
    const QList<LaidColumn> laid = layoutColumns(lists, columns, source ? source->fields() : eng::FieldList{});
    QList<ui::GridColumn> cols;
    for (int i = 0; i < laid.size(); ++i) {
        const LaidColumn &l = laid[i];
        ui::GridColumn g{.name = QStringLiteral("Column%1").arg(i + 1), .header = l.caption, .field = l.field,
                         .width = l.width, .alignment = alignmentOf(l.align), .backColor = l.backColor,
                         .headerAlignment = Qt::AlignCenter, .resizable = false, .headerForeColor = l.headerColor};
        const int fieldIndex = source && !l.field.isEmpty() ? source->fieldIndex(l.field) : -1;
        // The mask serves as picture for number fields and as input mask for the rest, including
        // columns without a field.
        const bool number = fieldIndex >= 0 && source->fields().at(fieldIndex).valueType() == eng::Value::Type::Number;
        (number ? g.picture : g.inputMask) = l.mask;
        QFont header = grid.font();
        if (l.headerFont > 0)
            header.setPixelSize(pixelsOf(l.headerFont));
        header.setBold(true);
        g.headerFont = header;
        if (l.cellFont > 0) {
            QFont cell = grid.font();
            cell.setPixelSize(pixelsOf(l.cellFont));
            g.font = cell;
        }
        cols << g;
    }
    // The columns are swapped with no source attached, so the new ones never meet the old source.
    grid.setRecordSource(nullptr);
    grid.setColumns(cols);
    grid.setRecordSource(source);

    // The marks and the scroll bar setting are read from the grid, so the caller must set them
    // before this call.
    const GridFit fit = gridFit(laid, grid.recordMark(), grid.deleteMark(), grid.scrollBars(), xPoint);
    grid.resize(fit.gridWidth, grid.height());
    frame.setGeometry(fit.frameLeft, frame.y(), fit.frameWidth, frame.height());
    // The grid inside its frame is placed from the frame's own edge.
    const int gridLeft = grid.parentWidget() == &frame ? 3 : fit.frameLeft + 3;
    grid.move(gridLeft, grid.y());
    grid.refresh();
    return laid;
}

} // namespace st
