/*
 * Paints rendered pages, whose operations are measured in millimetres, as images, PDF files and
 * print jobs. All of these go through paintPage, which walks a page's operations in stored order
 * and scales them to device pixels. An image takes one page, while the PDF path paints the whole
 * document on one writer. Printing builds that same PDF in memory and hands it to the CUPS queue,
 * so paper and file come from the same drawing steps. Failures to write or print are thrown as
 * EngineError with the layout or file named.
 */
#include "report/output.h"

#include "devices/cups_queue.h"
#include "engine/error.h"
#include "report/chart.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace rpt {

using eng::EngineError;

namespace {

QFont makeFont(const FontSpec &f)
{
    QFont font(f.face.isEmpty() ? QStringLiteral("NanumBarunGothic") : f.face);
    font.setPointSizeF(f.size > 0 ? f.size : 10);
    font.setBold(f.style & FontBold);
    font.setItalic(f.style & FontItalic);
    font.setUnderline(f.style & FontUnderline);
    return font;
}

int alignFlags(Align a)
{
    switch (a) {
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QPageLayout pageLayoutOf(const PageSetup &s)
{
    // The margins are zero so that the painter's origin is the paper's corner; the operations
    // already carry the layout's margins in their positions.
    return QPageLayout(QPageSize(s.paper == Paper::A4 ? QPageSize::A4 : QPageSize::A5),
                       s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void paintAll(QPainter &p, QPagedPaintDevice &dev, const Document &doc, double pxPerMm)
{
    for (int i = 0; i < doc.pageCount(); ++i) {
        // A paged device starts with its first page open, so newPage runs only between pages;
        // calling it for page 0 would put a blank sheet in front.
        if (i > 0)
            dev.newPage();
        paintPage(p, doc.pages[size_t(i)], pxPerMm);
    }
}

} // namespace

void paintPage(QPainter &p, const Page &page, double pxPerMm, QPointF origin)
{
    auto px = [&](const QPointF &mm) { return origin + mm * pxPerMm; };
    auto pxr = [&](const QRectF &mm) { return QRectF(px(mm.topLeft()), mm.size() * pxPerMm); };
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setBrush(Qt::NoBrush);
    const FontSpec *lastFont = nullptr;
    for (const DrawOp &op : page.ops) {
        if (const auto *t = std::get_if<TextOp>(&op)) {
            // Setting a font is skipped while consecutive texts share one. The pointer refers into
            // page.ops, which does not change during the loop.
            if (!lastFont || !(*lastFont == t->font)) {
                p.setFont(makeFont(t->font));
                lastFont = &t->font;
            }
            p.setPen(Qt::black);
            // Text wider than its rectangle runs on past the edge instead of being cut there.
            p.drawText(pxr(t->rect), alignFlags(t->align) | Qt::TextDontClip, t->text);
        } else if (const auto *l = std::get_if<LineOp>(&op)) {
            pen.setWidthF(l->pen * pxPerMm);
            p.setPen(pen);
            p.drawLine(px(l->from), px(l->to));
        } else if (const auto *r = std::get_if<RectOp>(&op)) {
            pen.setWidthF(r->pen * pxPerMm);
            p.setPen(pen);
            p.drawRect(pxr(r->rect));
        } else if (const auto *im = std::get_if<ImageOp>(&op)) {
            const QRectF target = pxr(im->rect);
            // The picture keeps its proportions and sits at the top left of its frame: 200 x 100
            // pixels in a 40 x 40 target become 40 x 20, with the rest below left empty.
            const QSizeF fitted = QSizeF(im->image.size()).scaled(target.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(target.topLeft(), fitted), im->image);
        } else if (const auto *c = std::get_if<ChartOp>(&op)) {
            p.save();
            paintChart(p, pxr(c->rect), c->data, c->kind, c->font);
            p.restore();
            // The chart sets fonts of its own, so the next text must set its font again.
            lastFont = nullptr;
        }
    }
}

QImage renderPageImage(const Document &doc, int page, double dpi)
{
    const double pxPerMm = dpi / 25.4;
    // Adding 0.5 rounds to the nearest pixel: 210 mm at 100 dpi is 826.77, which gives 827.
    QImage img(QSize(int(doc.setup.widthMm() * pxPerMm + 0.5), int(doc.setup.heightMm() * pxPerMm + 0.5)),
               QImage::Format_RGB32);
    // Point sizes are turned into pixels through the image's own resolution, so it has to agree
    // with pxPerMm or the text would not match the boxes around it.
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    img.fill(Qt::white);
    // A page number outside the document is no error; the caller gets a blank white page.
    if (page >= 0 && page < doc.pageCount()) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        paintPage(p, doc.pages[size_t(page)], pxPerMm);
    }
    return img;
}

namespace {

// The document as PDF on an open device; false when it cannot be painted.
bool paintPdf(const Document &doc, QIODevice &out)
{
    QPdfWriter writer(&out);
    // The resolution is set before painting starts, because the scale passed to paintAll is read
    // back from it: 600 / 25.4 is about 23.6 units per millimetre.
    writer.setResolution(600);
    writer.setPageLayout(pageLayoutOf(doc.setup));
    writer.setTitle(doc.layoutName);
    writer.setCreator(QStringLiteral("tavo report"));
    QPainter p;
    if (!p.begin(&writer))
        return false;
    paintAll(p, writer, doc, writer.resolution() / 25.4);
    // Ending the painter completes the PDF on the device, which must happen before the callers
    // commit the file or close the buffer.
    p.end();
    return true;
}

} // namespace

void writePdf(const Document &doc, const QString &path)
{
    // Data goes to a temporary file until commit; a throw before that discards it and leaves an
    // existing file at the path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EngineError(eng::ErrFileAccess, QStringLiteral("PDF 파일 %1 을(를) 만들 수 없습니다: %2").arg(path, file.errorString()), path);
    if (!paintPdf(doc, file))
        throw EngineError(eng::ErrFileAccess, QStringLiteral("PDF 파일 %1 에 쓸 수 없습니다").arg(path), path);
    if (!file.commit())
        throw EngineError(eng::ErrFileAccess, QStringLiteral("PDF 파일 %1 을(를) 저장할 수 없습니다: %2").arg(path, file.errorString()), path);
}

QStringList availablePrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

void printDocument(const Document &doc, const QString &printerName, int copies)
{
    // The job goes to the queue as one PDF through the CUPS library, which
    // answers whether the queue took it (a print engine that spools by
    // itself would not say).
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    if (!paintPdf(doc, buffer))
        throw EngineError(eng::ErrDevice, QStringLiteral("%1 을(를) 인쇄용으로 그릴 수 없습니다").arg(doc.layoutName),
                          QStringLiteral("REPORT FORM %1 TO PRINTER %2").arg(doc.layoutName, printerName));
    buffer.close();
    try {
        // A copy count of zero or less still prints one copy.
        dev::submitPrintJob(printerName, pdf, dev::kCupsPdf, doc.layoutName, std::max(1, copies));
    } catch (const EngineError &e) {
        // Whatever number the queue's error had, callers see ErrDevice; the original message is
        // kept and the layout name is added to it.
        throw EngineError(eng::ErrDevice, QStringLiteral("%1 (%2 을(를) 인쇄하지 못함)").arg(e.message(), doc.layoutName),
                          QStringLiteral("REPORT FORM %1 TO PRINTER %2").arg(doc.layoutName, printerName.trimmed()));
    }
}

} // namespace rpt
