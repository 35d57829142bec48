#pragma once
// The renderer: lays a layout's bands out over the rows of a record set and
// evaluates its objects, producing a Document (pages of drawing operations)
// that any output then paints.
//
// Bands: the title once at the top of the first page, the page header at the
// top of every page, group headers and footers at each change of a group
// expression (level 1 outermost), the detail band once per row, the page
// footer at the bottom of every page, the summary once after the last row.
// Group footers, the summary and the page footer see the last row printed
// before them. A band that does not fit above the page footer goes to the
// next page. The variable _PAGENO holds the page number while a page is laid
// out.
//
// Totals: a field with TOTAL count or sum accumulates over the detail rows
// and prints its running value wherever it stands; RESET 1..8 starts it again
// after the footer of that group level (or an outer one), 9 after each page
// footer, 0 never.
#include "engine/cursor.h"
#include "engine/error.h"
#include "report/document.h"
#include "report/evaluator.h"
#include "report/layout.h"
#include "report/variables.h"

namespace rpt {

enum class RowSource {
    AllRows,     // every visible row of the cursor in its current order
    FirstRecord, // the first record of a one-record print buffer
};

struct RenderOptions {
    const Evaluator *evaluator = nullptr; // null: defaultEvaluator()
    QString programDir;                   // images resolve below it; empty: the working directory
};

// Text of a field value: numbers through the numeric picture ("@Z " in
// front blanks a zero), texts without their trailing blanks ("@!" upper
// case), dates as yyyy.mm.dd; then cut to bytes CP949 bytes when bytes > 0,
// never inside a double-byte character.
QString formatValue(const eng::Value &v, const QString &picture, int bytes);

class Renderer {
public:
    explicit Renderer(const Layout &layout, RenderOptions options = {});

    // Throws EngineError naming the layout and the object: ErrSyntax for an
    // expression that does not parse, the evaluator's error for one that
    // fails on a row, ErrReport for a layout that cannot be laid out and for
    // a print buffer without a record (a blank slip is never produced).
    Document render(const eng::Cursor &cursor, const Variables &vars, RowSource source) const;

private:
    const Layout &m_layout;
    RenderOptions m_options;
};

// The error text for an object of a layout: "레이아웃 SONG100, 객체 5 CONO (field): ...".
eng::EngineError layoutError(const Layout &layout, int objectIndex, const eng::EngineError &cause);

} // namespace rpt
