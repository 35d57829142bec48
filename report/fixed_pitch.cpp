/*
 * Lays line-printer text over rendered report pages. The bytes are split into pages and lines, the
 * frame layout is rendered once per text page with an empty detail band as tall as the body, and
 * the text is then added to those pages in runs of non-blank bytes. One type size serves the whole
 * document, taken from its widest line and longest page, so columns agree from page to page.
 * Positions count bytes, not characters, so a run is decoded from CP949 only when it is drawn.
 */
#include "report/fixed_pitch.h"

#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/error.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>

namespace rpt {

using eng::EngineError;

namespace {

constexpr double kMmPerPt = 25.4 / 72;
// Text lines stand this far apart at least, in ems: Hangul fills its em.
constexpr double kLineEms = 1.15;
// A short text is not blown up to fill the page.
constexpr int kMinColumns = 152, kMinLines = 40;

// The cast matters where char is signed: CP949 bytes from 0x80 up would be negative there and
// Hangul would count as blank.
bool blankByte(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// The height of a band as the renderer takes it: its band record, else the
// lowest object in it.
double bandHeight(const Layout &l, BandKind kind)
{
    double h = 0;
    for (const ReportObject &o : l.objects) {
        if (o.band != kind || o.type == ObjType::Report)
            continue;
        // A band record settles the height at once, even when objects reach below it: a record of
        // 10 mm with a label ending at 12 mm gives 10.
        if (o.type == ObjType::Band)
            return std::max(0.0, o.rect.height());
        h = std::max(h, o.rect.bottom());
    }
    return h;
}

} // namespace

QList<QList<QByteArray>> printerPages(const QByteArray &text)
{
    QList<QList<QByteArray>> pages;
    QList<QByteArray> parts = text.split('\f');
    // FF ends a page: "A\fB\f" splits into "A", "B" and an empty part, which goes. Empty text is a
    // single empty part, so no page remains; two FFs in a row still keep a blank page between
    // them.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    for (int i = 0; i < parts.size(); ++i) {
        QByteArray p = parts[i];
        // The CR LF of a page break FF CR LF belongs to the break.
        if (i > 0 && p.startsWith("\r\n"))
            p.remove(0, 2);
        // Only after the break's CR LF is cut; otherwise its LF would stay behind as a blank first
        // line.
        p.replace('\r', QByteArray());
        QList<QByteArray> lines = p.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        pages << lines;
    }
    return pages;
}

// Qt font metrics need a running QGuiApplication. The result is kept per face name, so later calls
// for the same face skip the measuring.
double cellEm(const QString &face)
{
    static QHash<QString, double> measured;
    const auto it = measured.constFind(face);
    if (it != measured.constEnd())
        return *it;
    QFont f(face);
    f.setPixelSize(1000); // large: no hinting of the advance
    const double em = QFontMetricsF(f).horizontalAdvance(QLatin1Char('0')) / 1000.0;
    measured.insert(face, em);
    return em;
}

FixedPitch fitFixedPitch(QSizeF body, int columns, int lines, const QString &face)
{
    FixedPitch fp;
    fp.face = face;
    const double em = cellEm(face);
    columns = std::max(columns, 1);
    lines = std::max(lines, 1);
    // Both limits are point sizes and the smaller wins. A body of 190 x 277 mm with 152 columns,
    // 40 lines and an em of 0.5 allows 7.09 pt by width and 17.07 pt by height, so the type is
    // 7.09 pt and a cell 190 / 152 = 1.25 mm.
    const double byWidth = body.width() / (columns * em * kMmPerPt);
    const double byHeight = body.height() / (lines * kLineEms * kMmPerPt);
    fp.sizePt = std::min(byWidth, byHeight);
    fp.cellMm = fp.sizePt * kMmPerPt * em;
    // The first term keeps all lines inside the body, the second stops a short page from being
    // spread out: in the example above, 6.93 mm is available but 1.4 ems make it 3.5 mm. The
    // height limit on the size keeps the pitch at 1.15 ems or more.
    fp.lineMm = std::min(body.height() / lines, fp.sizePt * kMmPerPt * 1.4);
    return fp;
}

void appendFixedPitchText(std::vector<DrawOp> &ops, const QList<QByteArray> &lines, QPointF origin, const FixedPitch &fp)
{
    const FontSpec font{fp.face, fp.sizePt, 0};
    for (int li = 0; li < lines.size(); ++li) {
        const QByteArray &l = lines[li];
        const double y = origin.y() + li * fp.lineMm;
        int i = 0;
        // With 1.25 mm cells, "AB  12" gives "AB" at 0 mm and "12" at 4 * 1.25 = 5 mm. A run
        // cannot break inside a two-byte character, as CP949 trail bytes are all above 0x20.
        while (i < l.size()) {
            while (i < l.size() && blankByte(l[i]))
                ++i;
            const int start = i;
            while (i < l.size() && !blankByte(l[i]))
                ++i;
            if (i == start)
                continue;
            const int n = i - start;
            appendOp(ops, TextOp{QRectF(origin.x() + start * fp.cellMm, y, n * fp.cellMm, fp.lineMm),
                                 eng::cp949::decode(l.mid(start, n)), font, Align::Left});
        }
    }
}

Document renderPrinterText(const Layout &frame, const QByteArray &text, Variables vars, const RenderOptions &options)
{
    QList<QList<QByteArray>> pages = printerPages(text);
    if (pages.isEmpty())
        pages << QList<QByteArray>();

    const PageSetup setup = frame.pageSetup();
    // The top margin also serves as the bottom one, and the left as the right. On A4 with 10 mm
    // margins, a 20 mm header and a 10 mm footer, the body runs from 30 to 277 mm.
    const double top = setup.topMargin + bandHeight(frame, BandKind::PageHeader);
    const double bottom = setup.heightMm() - setup.topMargin - bandHeight(frame, BandKind::PageFooter);
    const QRectF body(setup.leftMargin, top, setup.widthMm() - 2 * setup.leftMargin, bottom - top);
    if (body.height() <= 0 || body.width() <= 0)
        throw EngineError(eng::ErrReport, QStringLiteral("레이아웃 %1 의 머리말과 꼬리말 사이에 본문이 없습니다").arg(frame.name),
                          QStringLiteral("REPORT FORM %1").arg(frame.name));

    // The frame over one row per page; its detail band takes the body.
    Layout paged = frame;
    ReportObject detail;
    detail.type = ObjType::Band;
    detail.band = BandKind::Detail;
    detail.rect = QRectF(0, 0, 0, body.height());
    paged.objects.erase(std::remove_if(paged.objects.begin(), paged.objects.end(),
                                       [](const ReportObject &o) { return o.band == BandKind::Detail && o.type != ObjType::Report; }),
                        paged.objects.end());
    paged.objects << detail;
    eng::MemCursor rows(QStringLiteral("pages"), {{QStringLiteral("PAGE"), 'N', 5, 0}});
    for (int i = 0; i < pages.size(); ++i)
        rows.appendRow({eng::Value(i + 1)});
    rows.goTop();
    vars.set(QStringLiteral("_PAGES"), eng::Value(int(pages.size())));
    Document doc = Renderer(paged, options).render(rows, vars, RowSource::AllRows);
    // The loop at the end pairs rendered pages with text pages by index, so the two counts must
    // agree before any text is placed.
    if (doc.pageCount() != pages.size())
        throw EngineError(eng::ErrReport, QStringLiteral("레이아웃 %1 이(가) %2 쪽 대신 %3 쪽을 만들었습니다")
                                              .arg(frame.name).arg(pages.size()).arg(doc.pageCount()),
                          QStringLiteral("REPORT FORM %1").arg(frame.name));

    int columns = kMinColumns, lines = kMinLines;
    for (const QList<QByteArray> &p : pages) {
        lines = std::max(lines, int(p.size()));
        for (const QByteArray &l : p)
            columns = std::max(columns, int(l.size()));
    }
    // When the height limits the size, the columns come out narrower than the body and the rest is
    // shared between both sides.
    const FixedPitch fp = fitFixedPitch(body.size(), columns, lines);
    // Centred across the body, from its top.
    const QPointF origin(body.left() + (body.width() - columns * fp.cellMm) / 2, body.top());
    for (int i = 0; i < pages.size(); ++i)
        appendFixedPitchText(doc.pages[size_t(i)].ops, pages[i], origin, fp);
    return doc;
}

} // namespace rpt
