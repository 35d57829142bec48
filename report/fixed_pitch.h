#pragma once
// Printer text on PDF pages: a file written for a line printer (CP949 text,
// LF line ends, FF page breaks, widths counted in bytes) laid out in a
// fixed-pitch face so that every byte column lands where the printer put
// it. Each run of non-blank characters is drawn on its own at its byte
// column, not whole lines: Qt's PDF writer gives NanumGothicCoding's blank
// the character code U+0001, so a drawn blank would read as ^A when the
// PDF's text is extracted or searched.
//
// A frame layout gives the page: its report record the paper and margins,
// its page header and footer what every page carries around the text (the
// variable _PAGES holds the page count, _PAGENO the page), and the space
// between them the body the text fills.
#include "report/document.h"
#include "report/renderer.h"
#include "report/variables.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>

namespace rpt {

// The text's pages: split at FF, each page's lines at LF, CR dropped (the CR
// LF of a break FF CR LF is part of the break). A text ending in FF has no
// page after it; an empty text has none.
QList<QList<QByteArray>> printerPages(const QByteArray &text);

struct FixedPitch {
    QString face;
    double sizePt = 9;
    double cellMm = 1.6; // one byte column
    double lineMm = 3.2;
};

// The face's cell as a fraction of its em, measured (0.5 for
// NanumGothicCoding: ASCII one cell, Hangul and ㎥ two).
double cellEm(const QString &face);

// The largest size at which columns by lines fit body.
FixedPitch fitFixedPitch(QSizeF body, int columns, int lines, const QString &face = QStringLiteral("NanumGothicCoding"));

// One text operation per run of non-blank characters of each line, at its
// byte column from origin (mm); control bytes count as blanks.
void appendFixedPitchText(std::vector<DrawOp> &ops, const QList<QByteArray> &lines, QPointF origin, const FixedPitch &fp);

// The whole text in the frame: one page per text page (one page with the
// frame alone for an empty text). Throws EngineError(ErrReport) naming the
// layout when its page header and footer leave no body, and what the
// renderer throws for a frame it cannot lay out.
Document renderPrinterText(const Layout &frame, const QByteArray &text, Variables vars, const RenderOptions &options = {});

} // namespace rpt
