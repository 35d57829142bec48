#pragma once
// Printing a named layout in one call: the layout is read from the program
// folder, rendered over the record set and the globals, and only then sent
// to its output, so a missing layout or a failing expression leaves nothing
// half printed. Every failure is an EngineError naming the layout (and the
// object), for the station's Err_chk.
#include "engine/cursor.h"
#include "report/renderer.h"
#include "report/variables.h"

class QWidget;

namespace eng {
class EvalContext;
}

namespace rpt {

enum class Destination {
    Printer, // straight to the printer, no dialog
    Pdf,     // a PDF file
    Preview, // the preview window (modal), from which the operator can print
};

struct ReportRequest {
    QString programDir;                     // layouts in its print folder; empty: the working directory
    QString layout;                         // "SONG100", "print\ger_SONG", ...
    RowSource rows = RowSource::AllRows;
    Variables vars;                         // the globals the layout prints
    const eng::EvalContext *station = nullptr; // further names (station globals, work areas)
    Destination destination = Destination::Printer;
    QString printer;                        // the installation's printer; empty: the system default
    QString pdfPath;                        // for Destination::Pdf
    QWidget *parent = nullptr;              // for the preview
};

// Reads, renders and outputs. Returns true when the document was printed or
// written; for a preview, true when the operator printed from it.
bool runReport(const ReportRequest &request, const eng::Cursor &source);

// Reads and renders only.
Document renderReport(const ReportRequest &request, const eng::Cursor &source);

} // namespace rpt
