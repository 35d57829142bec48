#pragma once
// Where a slip of either plant goes once it is issued (slip_issue.h decides
// the way): the text slip, or the layout (print\SONG1 + kind + PRT,
// print\SONG2 + PRT) for the first record of its buffer to the settings'
// printer without a dialog, as a PDF
// named after the slip in pdf_folder, to the default printer, or as a
// preview.
#include "console/slip_issue.h"

namespace st {

// Returns the PDF's path when the slip went to one, else an empty text.
// textSlip is print_data's buffer choice ("" SONG_PRT, "2" SONG2_PRT).
QString printSlip(Station &s, SlipPrintWay way, const QString &layout, const eng::Cursor &buffer, const QString &pdfName,
                  const QString &textSlip = QString());

} // namespace st
