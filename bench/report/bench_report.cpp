// A 10,000-row report (about 250 A4 pages) to PDF through the report engine,
// against drawing the same strings at the same places directly with
// QPainter into the same kind of PDF writer, in the same run.
// Usage: bench_report [rows] [out-folder]   (prints the ratio and peak memory)
#include "bench/common/direct_pdf.h"
#include "engine/cursor.h"
#include "report/output.h"
#include "report/renderer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <sys/resource.h>

using namespace rpt;

namespace {

// Shorthand for benchLayout. The last two arguments may be left out, which gives no picture and
// left alignment; the bands pass an empty expression.
ReportObject make(ObjType t, BandKind b, QRectF r, const QString &expr, const QString &pic = {}, Align a = Align::Left)
{
    ReportObject o;
    o.type = t;
    o.band = b;
    o.rect = r;
    o.expr = expr;
    o.picture = pic;
    o.align = a;
    return o;
}

// Height of the detail band as well as of the column rectangles, so a change here keeps fields and
// row in step.
const double kRow = 6.5;
// Each rectangle is x, y, width, height. The columns leave gaps of 2: the first ends at 12, the
// second starts at 14. The last ends at 172 + 18 = 190, the width of the title.
const QList<QRectF> kCols = {QRectF(0, 0, 12, kRow), QRectF(14, 0, 50, kRow), QRectF(66, 0, 50, kRow),
                             QRectF(118, 0, 30, kRow), QRectF(150, 0, 20, kRow), QRectF(172, 0, 18, kRow)};

Layout benchLayout()
{
    Layout l;
    l.name = QStringLiteral("BENCH");
    l.setPageSetup(PageSetup{});
    ReportObject ph = make(ObjType::Band, BandKind::PageHeader, QRectF(0, 0, 0, 10), {});
    ReportObject d = make(ObjType::Band, BandKind::Detail, QRectF(0, 0, 0, kRow), {});
    ReportObject pf = make(ObjType::Band, BandKind::PageFooter, QRectF(0, 0, 0, 8), {});
    // A band is followed by the objects that lie in it, with rectangles starting at y 0. The
    // pictures fit the generated data: code runs from 1 to 99 and lube up to 24.99.
    l.objects << ph << make(ObjType::Label, BandKind::PageHeader, QRectF(0, 0, 190, 8), QStringLiteral("송장발행내역"), {}, Align::Center) << d
              << make(ObjType::Field, BandKind::Detail, kCols[0], QStringLiteral("code"), QStringLiteral("99"), Align::Right)
              << make(ObjType::Field, BandKind::Detail, kCols[1], QStringLiteral("saho"))
              << make(ObjType::Field, BandKind::Detail, kCols[2], QStringLiteral("hyun"))
              << make(ObjType::Field, BandKind::Detail, kCols[3], QStringLiteral("bhap"))
              << make(ObjType::Field, BandKind::Detail, kCols[4], QStringLiteral("lube"), QStringLiteral("999.99"), Align::Right)
              << make(ObjType::Field, BandKind::Detail, kCols[5], QStringLiteral("cno"))
              << pf << make(ObjType::Field, BandKind::PageFooter, QRectF(80, 0, 30, 6), QStringLiteral("_PAGENO"), QStringLiteral("999"), Align::Center);
    return l;
}

// The high-water mark of the whole process, in kilobytes on Linux. It does not fall again, so the
// figure printed at the end covers the warm-up and both contenders.
long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Text that is not a number makes toInt return 0, which leaves the cursor without rows.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const QString outDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    QTextStream out(stdout);

    eng::MemCursor c(QStringLiteral("songjang"), {{QStringLiteral("code"), 'N', 2, 0}, {QStringLiteral("saho"), 'C', 30, 0},
                                                  {QStringLiteral("hyun"), 'C', 30, 0}, {QStringLiteral("bhap"), 'C', 20, 0},
                                                  {QStringLiteral("lube"), 'N', 7, 2}, {QStringLiteral("cno"), 'C', 4, 0}});
    // The values depend only on i, so equal row counts give equal strings. Row 1999 gets code 1999
    // % 99 + 1 = 20, lube 19.99 + 5 = 24.99 and cno 2999.
    for (int i = 0; i < rows; ++i)
        c.appendRow({i % 99 + 1, QStringLiteral("대한건설(주) %1").arg(i % 50), QStringLiteral("서울 강남 %1 현장").arg(i % 30),
                     QStringLiteral("밀입도13 #%1").arg(i % 9), (i % 2000) / 100.0 + 5, QStringLiteral("%1").arg(1000 + i % 8000)});
    c.goTop();
    const Layout layout = benchLayout();

    // Warm-up: fonts opened and PDF code paged in for both contenders.
    writePdf(Renderer(layout).render(c, {}, RowSource::FirstRecord), outDir + QStringLiteral("/bench_warm.pdf"));

    // Report engine: render the document, then write it. Each contender
    // runs three times, alternating; the best time of each counts.
    const int kRuns = 3;
    QElapsedTimer t;
    // 0 in engineMs or directMs means that no time has been taken yet, so the first run is
    // accepted as the best.
    qint64 renderMs = 0, engineMs = 0, directMs = 0;
    Document doc;
    // The clock is not restarted between the two steps, so e includes r. renderMs is taken from
    // the run with the best total, not as a minimum of its own; otherwise the PDF share printed as
    // engineMs - renderMs would mix two runs.
    auto engineRun = [&] {
        t.start();
        doc = Renderer(layout).render(c, {}, RowSource::AllRows);
        const qint64 r = t.elapsed();
        writePdf(doc, outDir + QStringLiteral("/bench_report.pdf"));
        const qint64 e = t.elapsed();
        if (engineMs == 0 || e < engineMs) {
            engineMs = e;
            renderMs = r;
        }
    };
    // This run has to come before directTexts, which reads the strings and places from the doc it
    // fills.
    engineRun();
    const int pages = doc.pageCount();

    // The same strings, prepared beforehand, drawn directly at the same places.
    const std::vector<bench::DirectText> items = bench::directTexts(doc);
    // Only drawing and writing are timed here; collecting the strings happened outside the clock.
    auto directRun = [&] {
        t.start();
        bench::drawDirect(items, false, 10, outDir + QStringLiteral("/bench_direct.pdf"));
        const qint64 d = t.elapsed();
        if (directMs == 0 || d < directMs)
            directMs = d;
    };
    directRun();
    // Starts at 1 because both contenders have already run once above.
    for (int i = 1; i < kRuns; ++i) {
        engineRun();
        directRun();
    }

    // The divisor is at least 1, so a direct time of 0 ms cannot divide by zero. 900 ms against
    // 500 ms prints 1.80.
    out << "rows " << rows << ", pages " << pages << ", best of " << kRuns << " runs each\n"
        << "report engine: " << engineMs << " ms (layout " << renderMs << " ms, PDF " << engineMs - renderMs << " ms)\n"
        << "direct QPainter: " << directMs << " ms\n"
        << "ratio: " << QString::number(double(engineMs) / std::max<qint64>(1, directMs), 'f', 2) << " (target <= 2)\n"
        << "peak memory: " << peakKb() / 1024 << " MB (target < 500)\n";
    return 0;
}
