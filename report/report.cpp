/*
 * Turns a request into a finished document and passes it to a printer, a PDF file or a preview
 * window.
 */
#include "report/report.h"

#include "report/evaluator.h"
#include "report/layout_file.h"
#include "report/output.h"
#include "report/preview.h"

namespace rpt {

Document renderReport(const ReportRequest &request, const eng::Cursor &source)
{
    const Layout layout = loadLayout(request.programDir, request.layout);
    const ExpressionEvaluator evaluator(request.station);
    RenderOptions opt;
    // The renderer borrows the layout by reference and the evaluator by pointer, so both locals
    // must live until render returns.
    opt.evaluator = &evaluator;
    opt.programDir = request.programDir;
    return Renderer(layout, opt).render(source, request.vars, request.rows);
}

bool runReport(const ReportRequest &request, const eng::Cursor &source)
{
    Document doc = renderReport(request, source);
    switch (request.destination) {
    case Destination::Printer:
        printDocument(doc, request.printer);
        return true;
    case Destination::Pdf:
        writePdf(doc, request.pdfPath);
        return true;
    case Destination::Preview: {
        PreviewWindow w(std::move(doc), request.parent);
        w.setPrinterName(request.printer);
        // Closing the preview unaccepted gives false without any error.
        return w.showModal() == QDialog::Accepted;
    }
    }
    return false;
}

} // namespace rpt
