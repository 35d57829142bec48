#pragma once
// Outputs of a rendered document: painting a page on any device, a PDF file
// (fonts embedded), a printer by name without a dialog (CUPS), a page image.
#include "report/document.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

namespace rpt {

// Paints one page on an active painter whose device has pxPerMm pixels per
// millimetre, the page's top-left corner at origin (device pixels). Fonts
// take their size from the device's logical resolution, which must match.
void paintPage(QPainter &p, const Page &page, double pxPerMm, QPointF origin = {});

// The page as an image at dpi dots per inch, white paper.
QImage renderPageImage(const Document &doc, int page, double dpi);

// Writes every page to a PDF file. The file appears only when it is
// complete (an existing file is replaced then). Throws EngineError
// (ErrFileAccess) when it cannot be written.
void writePdf(const Document &doc, const QString &path);

// Prints to the printer of that name without a dialog; an empty name means
// the system's default printer. Throws EngineError(ErrDevice) naming the
// printer when it does not exist or refuses the job.
void printDocument(const Document &doc, const QString &printerName, int copies = 1);

// Names of the printers the system knows.
QStringList availablePrinters();

} // namespace rpt
