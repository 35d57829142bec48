#pragma once
// The printout as it stands, out of the station: its PDF RE<yymmdd>.PDF
// beside it, and LPT1. Both refuse a page that holds a batch line or a total
// without the mark of a computed record, naming the page, before anything
// is written or sent.
#include "batchrec/names.h"
#include "report/document.h"

#include <QByteArray>

namespace st {
class Station;
}

namespace st::batchrec {

// The PDF's document: the frame layout print\SUPREC around the text, one
// A4-landscape page per FF page. Throws EngineError for an unmarked text
// page, a frame page whose footer lacks the mark, and a missing frame.
rpt::Document recordDocument(const QString &programFolder, const QByteArray &printout, const PlantPaths &paths);

// Writes the PDF (replacing it only when whole).
void writeRecordPdf(const QString &programFolder, const QByteArray &printout, const PlantPaths &paths);

// "인쇄하시겠습니까?" answered Yes: the file as it now stands, checked, its PDF
// written again and the file sent byte for byte to LPT1 (the settings'
// lpt1). Throws EngineError: the mark refusal (nothing written or sent),
// then a PDF or LPT1 failure (LPT1 is still tried when only the PDF failed).
void printRecord(Station &st, const PlantPaths &paths);

} // namespace st::batchrec
