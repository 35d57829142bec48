/*
 * Sends an issued slip along the way its caller chose. Nothing, the text slip and the preview
 * finish inside the switch, while the printer and PDF ways only fill a PrintTarget for the single
 * printLayoutTo call after it.
 */
#include "console/slip_print.h"

#include "console/text_slip.h"
#include "data/report_print.h"
#include "data/station.h"
#include "engine/error.h"
#include "engine/settings.h"

#include <QDir>

namespace st {

QString printSlip(Station &s, SlipPrintWay way, const QString &layout, const eng::Cursor &buffer, const QString &pdfName,
                  const QString &textSlip)
{
    PrintTarget t;
    switch (way) {
    case SlipPrintWay::Nothing:
        return {};
    case SlipPrintWay::TextSlip:
        print_data(s, textSlip);
        return {};
    case SlipPrintWay::Preview:
        printLayout(s, layout, buffer, true, rpt::RowSource::FirstRecord);
        return {};
    case SlipPrintWay::Printer:
        t.destination = rpt::Destination::Printer;
        t.printer = s.settings()->printer().trimmed();
        break;
    case SlipPrintWay::DefaultPrinter:
        // No printer name is set here, which is all that tells this way from the one above.
        t.destination = rpt::Destination::Printer;
        break;
    case SlipPrintWay::Pdf: {
        t.destination = rpt::Destination::Pdf;
        const QString folder = s.settings()->absolute(s.settings()->pdfFolder().trimmed());
        // mkpath also succeeds when the folder already exists; a failure throws before anything is
        // printed.
        if (!QDir().mkpath(folder))
            throw eng::EngineError(eng::ErrFileAccess,
                                   QStringLiteral("PDF 폴더 %1 을(를) 만들 수 없습니다").arg(QDir::toNativeSeparators(folder)),
                                   QStringLiteral("REPORT FORM %1 TO FILE").arg(layout));
        t.pdfPath = QDir(folder).filePath(pdfName);
        break;
    }
    }
    printLayoutTo(s, layout, buffer, t, rpt::RowSource::FirstRecord);
    // The PDF way alone fills pdfPath, so both printer ways return an empty text.
    return t.pdfPath;
}

} // namespace st
