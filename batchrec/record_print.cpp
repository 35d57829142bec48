/*
 * Turns the finished printout text into a PDF and sends the same bytes to LPT1. printRecord reads
 * and checks the file, writeRecordPdf writes the document that recordDocument renders, and the raw
 * bytes go to the printer last. The mark is checked in the text before rendering and again on each
 * rendered page.
 */
#include "batchrec/record_print.h"

#include "batchrec/mark.h"
#include "data/station.h"
#include "devices/lpt1.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/fileio.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "report/fixed_pitch.h"
#include "report/layout_file.h"
#include "report/output.h"

namespace st::batchrec {

namespace {
const QString kFrame = QStringLiteral("SUPREC");
}

rpt::Document recordDocument(const QString &programFolder, const QByteArray &printout, const PlantPaths &paths)
{
    requireMarked(printout, paths.printoutName());
    const rpt::Layout frame = rpt::loadLayout(programFolder, kFrame);
    rpt::Variables vars;
    vars.set(QStringLiteral("HOGI"), eng::Value(QString::number(paths.plant)));
    vars.set(QStringLiteral("START_DATE"), eng::Value(eng::dateText(paths.day)));
    vars.set(QStringLiteral("REDAY"), eng::Value(paths.printoutName()));
    rpt::RenderOptions o;
    o.programDir = programFolder;
    rpt::Document doc = rpt::renderPrinterText(frame, printout, vars, o);
    doc.layoutName = paths.printoutName();
    // The frame is a layout anyone can change: every page must still say
    // what it is.
    for (int i = 0; i < doc.pageCount(); ++i)
        if (doc.pageTexts(i).filter(kComputedMark).isEmpty())
            throw eng::EngineError(eng::ErrReport,
                                   QStringLiteral("레이아웃 print\\%1 의 %2 쪽에 \"%3\" 표시가 없어 PDF 를 쓰지 않습니다")
                                       .arg(kFrame)
                                       .arg(i + 1)
                                       .arg(kComputedMark),
                                   QStringLiteral("REPORT FORM %1").arg(kFrame));
    return doc;
}

void writeRecordPdf(const QString &programFolder, const QByteArray &printout, const PlantPaths &paths)
{
    rpt::writePdf(recordDocument(programFolder, printout, paths), eng::resolvePath(programFolder, paths.pdf()));
}

void printRecord(Station &st, const PlantPaths &paths)
{
    const QByteArray bytes = eng::fileio::readWhole(st.path(paths.printout()));
    // Checked here, outside the try block: the same refusal coming from recordDocument would only
    // be held in pdfFailed, and the unmarked bytes would still go to the printer.
    requireMarked(bytes, paths.printoutName());
    // Holds a PDF error until the printer has had its turn. If writeLpt1 throws too, its error is
    // the one the caller gets.
    std::optional<eng::EngineError> pdfFailed;
    try {
        writeRecordPdf(st.folder(), bytes, paths);
    } catch (const eng::EngineError &e) {
        pdfFailed = e;
    }
    // Empty settings used when the station has none, so writeLpt1 has a valid object to refer to.
    const eng::Settings none;
    dev::writeLpt1(st.settings() ? *st.settings() : none, bytes);
    if (pdfFailed)
        throw *pdfFailed;
}

} // namespace st::batchrec
