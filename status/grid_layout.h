#pragma once
// grid_ini: a whole grid laid out from one call. Every per-column setting
// arrives as a packed fixed-width text list (slot k of a list of slot width
// w is bytes (k-1)*w+1 to k*w, counted in CP949 bytes, so "예정" and five
// blanks fill one 9-byte caption slot). The lists are indexed by slot, not
// by column: column 1 takes the first slot whose field position (CHG_NO) is
// not 0, each further column the next such slot, so "00" switches a slot
// off in every list at once.
//
// One function serves both carriers: the screen's own grid_ini, whose grid
// and frame are siblings on the form (the grid sits 3 pixels inside the
// frame's left edge), and the component _grid_ini, whose grid lies inside
// its frame (placed 3 pixels in from the frame's own edge, wherever the
// frame stands).
#include "engine/field.h"

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

namespace eng {
class Cursor;
}
namespace ui {
class Grid;
}

namespace st {

// The slot widths of the lists, in bytes.
namespace slot {
constexpr int kAlign = 6, kField = 2, kMask = 12, kWidth = 6, kFont = 6, kColor = 12, kCaption = 9;
}

// The packed lists of one layout, in the order grid_ini takes them.
struct GridLayoutLists {
    QString align;        // ALIG_NO: 0 left, 1 right, 2 centre
    QString fields;       // CHG_NO: field position in the record source, 0 off
    QString masks;        // INP_MASK: display mask, blank none
    QString widths;       // C_WIDTH: pixels
    QString headerFonts;  // H_FONTS: points
    QString cellFonts;    // C_FONTS: points
    QString headerColors; // HF_COLOR: "rrr,ggg,bbb"
    QString backColors;   // CB_COLOR
    QString captions;     // H_CAPT
};

// Slot k (1-based) of a packed list: its text without leading and trailing
// blanks (empty past the end), its number (blanks ignored; blank or no
// number 0), its colour (invalid when blank or not three components of 0
// to 255).
QString packedText(const QString &list, int k, int width);
int packedNumber(const QString &list, int k, int width);
QColor packedColor(const QString &list, int k, int width);

// A packed list from its slot values, each padded with blanks (or cut) to
// width bytes: how a layout is written down from its table.
QString packSlots(const QStringList &values, int width);

// One laid-out column: the slot it took and that slot's settings. field is
// empty for a position beyond the source's fields (an empty column); a font
// of 0 and an invalid colour leave the grid's default.
struct LaidColumn {
    int slot = 0;
    int position = 0;
    QString field;
    int width = 0;
    int align = 0;
    QString mask;
    int headerFont = 0;
    int cellFont = 0;
    QColor headerColor;
    QColor backColor;
    QString caption;
};
// Up to columns columns over fields; fewer when the field list runs out of
// live slots (the layout stops there).
QList<LaidColumn> layoutColumns(const GridLayoutLists &lists, int columns, const eng::FieldList &fields);

// Steps 4 and 5: the grid's width from the column widths (each plus 1),
// + 10 with a record mark, + 8 with a delete mark, + 17 with a vertical
// scroll bar (setting 2 or 3), + 2; the frame 6 wider; its left xPoint, or
// centred in 1014 pixels when xPoint is 0 (never below 0).
struct GridFit {
    int gridWidth = 0;
    int frameWidth = 0;
    int frameLeft = 0;
};
GridFit gridFit(const QList<LaidColumn> &columns, bool recordMark, bool deleteMark, int scrollBars, int xPoint);

// Lays grid out over source with the lists and sizes and places frame.
// The grid's rows, pointer, header and row heights stay as they are.
// Returns the columns laid out.
QList<LaidColumn> grid_ini(ui::Grid &grid, QWidget &frame, eng::Cursor *source, int columns,
                           const GridLayoutLists &lists, int xPoint = 0);

} // namespace st
