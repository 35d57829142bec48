#pragma once
// The report layout: an ordered list of report objects, exactly as they are
// stored, one record per object, in the layout table print\NAME.frx (memo
// file print\NAME.frt). Maintainers read and change layouts as tables, so the
// in-memory model mirrors the record 1:1 and keeps the stored order.
//
// The layout table's columns (the one place that defines them; see
// layout_table.cpp for the dBase types):
//
//   column     type     meaning
//   OBJTYPE    N(2)     object type, ObjType below (8 = field object)
//   NAME       C(20)    object name, used in error messages ("결재란", "CONO")
//   BAND       N(1)     band the object sits in, BandKind below
//   GRPNO      N(1)     group level 1..8 for group header/footer bands, else 0
//   HPOS       N(7,2)   left edge, mm from the page's left margin
//   VPOS       N(7,2)   top edge, mm from the top of its band
//   WIDTH      N(7,2)   width, mm
//   HEIGHT     N(7,2)   height, mm
//   EXPR       M        field: the expression; label: the text; image: the
//                       file path below the program folder; chart: the
//                       expression giving the chart data text; band: the
//                       group expression of a group header band; approval
//                       block: the side caption ("결재"), empty for none;
//                       report record: a description
//   FONTFACE   C(32)    font family; empty = the report record's font
//   FONTSIZE   N(4,1)   font size in points; 0 = the report record's size
//   FONTSTYLE  N(1)     bits: 1 bold, 2 italic, 4 underline
//   ALIGN      N(1)     0 left, 1 right, 2 centre (vertically centred always)
//   PICTURE    C(30)    field: numeric picture ("999,999.99") or "@!" for
//                       upper case; chart: "BAR" (horizontal) or "COLUMN";
//                       report record: paper "A4", "A5", "A4L", "A5L"
//                       (L = landscape)
//   BYTES      N(3)     field: CP949 byte width the text is cut to; 0 = no cut
//   TOTAL      N(1)     field: 0 none, 1 count of rows, 2 sum of the expression
//   RESET      N(1)     field total reset: 0 never (report total),
//                       1..8 at a change of that group level, 9 at each page
//   PEN        N(4,2)   line, box and approval block: pen width in mm
//
// Object types: 1 the report's own properties (one record; HPOS/VPOS are the
// left and top margins, FONTFACE/FONTSIZE the default font), 2 band (HEIGHT is
// the band's height), 3 label, 4 line (from the top-left to the bottom-right
// corner of its rectangle: a height of 0 draws a horizontal line), 5 box,
// 6 image, 7 approval-box block, 8 field, 9 chart.
#include <QList>
#include <QRectF>
#include <QString>

namespace rpt {

enum class ObjType : int {
    Report = 1,
    Band = 2,
    Label = 3,
    Line = 4,
    Box = 5,
    Image = 6,
    Approval = 7,
    Field = 8,
    Chart = 9,
};

enum class BandKind : int {
    Title = 0,       // once, at the top of the first page
    PageHeader = 1,  // top of every page
    GroupHeader = 2, // at the start of each group (GRPNO = level)
    Detail = 3,      // once per row
    GroupFooter = 4, // at the end of each group (GRPNO = level)
    PageFooter = 5,  // bottom of every page
    Summary = 6,     // once, after the last row
};

enum class Align : int { Left = 0, Right = 1, Center = 2 };
enum class TotalType : int { None = 0, Count = 1, Sum = 2 };

// Font style bits.
enum FontStyleBits : int { FontBold = 1, FontItalic = 2, FontUnderline = 4 };

// RESET values of totals.
inline constexpr int kResetReport = 0;
inline constexpr int kResetPage = 9;
inline constexpr int kMaxGroups = 8;

const char *objTypeName(ObjType t);
const char *bandKindName(BandKind b);

struct FontSpec {
    QString face{};
    double size = 0;
    int style = 0;
    bool operator==(const FontSpec &) const = default;
};

// One record of the layout table.
struct ReportObject {
    ObjType type = ObjType::Label;
    QString name{};
    BandKind band = BandKind::Detail;
    int group = 0;
    QRectF rect{}; // mm
    QString expr{};
    FontSpec font{};
    Align align = Align::Left;
    QString picture{};
    int bytes = 0;
    TotalType total = TotalType::None;
    int reset = kResetReport;
    double pen = 0;
    bool operator==(const ReportObject &) const = default;
};

enum class Paper { A4, A5 };

struct PageSetup {
    Paper paper = Paper::A4;
    bool landscape = false;
    double leftMargin = 10; // mm
    double topMargin = 10;  // mm
    // NanumBarunGothic rather than NanumGothic: Qt's PDF writer gives
    // NanumGothic's blank a character code without a text mapping, so the
    // blanks of a PDF in that face cannot be searched or copied.
    FontSpec font{QStringLiteral("NanumBarunGothic"), 10, 0};

    // Page size in mm, orientation applied.
    double widthMm() const;
    double heightMm() const;
    QString paperText() const; // "A4", "A5L", ...
};

// Reads "A4", "A5", "A4L", "A5L" (case-insensitive, blanks ignored); false
// for anything else.
bool parsePaper(const QString &text, Paper *paper, bool *landscape);

struct Layout {
    QString name{}; // as the caller named it ("SONG100"), for messages
    QList<ReportObject> objects{};

    // The page set-up of the report record, defaults when there is none.
    PageSetup pageSetup() const;
    // Replaces (or adds, at the front) the report record.
    void setPageSetup(const PageSetup &p);
    // The font an object is drawn with: its own face and size, or the
    // report's where they are empty or 0.
    FontSpec effectiveFont(const ReportObject &o) const;
    // Group levels used by the layout (1..n without gaps expected).
    int groupCount() const;
};

} // namespace rpt
