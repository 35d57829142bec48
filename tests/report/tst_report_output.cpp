// Rendered layouts on real outputs: PDF files read back with poppler's
// pdftotext/pdffonts/pdfinfo/pdftoppm, page images compared by region, the
// printer path, the preview window and the chart control.
#include "fixtures.h"

#include "engine/error.h"
#include "report/chart.h"
#include "report/output.h"
#include "report/preview.h"
#include "report/renderer.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace rpt;
using fixtures::band;
using fixtures::field;
using fixtures::obj;

namespace {

// Returns the standard output, or a text such as <pdfinfo failed: ...> when the program does not
// end well. A failure therefore shows up in the check that uses the text, and a program that
// prints nothing can be tested for success with isEmpty.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Without any blank: pdftotext's blanks between wide syllables depend on its
// spacing guess.
QString squeeze(QString s)
{
    // Static, so the pattern is compiled once and used again by later calls.
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    return s.replace(ws, QString());
}

// Darkest and lightest grey level in a rectangle given in mm.
struct Levels {
    // The start values are the wrong way round, darkest at white and lightest at black, so the
    // first pixel read replaces both.
    int darkest = 255;
    int lightest = 0;
    bool coloured = false;
};

// Millimetres become pixels by cutting off fractions, with at least one pixel each way so that a
// thin region still reads something. At 100 dpi the region (99, 59.5, 2, 1) covers columns 389 to
// 395 and rows 234 to 236, which takes in the box edge at 60 mm. The region has to lie inside the
// image.
Levels levels(const QImage &img, QRectF mm, double pxPerMm)
{
    Levels l;
    const QRect r(int(mm.left() * pxPerMm), int(mm.top() * pxPerMm), std::max(1, int(mm.width() * pxPerMm)),
                  std::max(1, int(mm.height() * pxPerMm)));
    // QRect's bottom and right name the last pixel inside, hence <= in both loops.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const int g = qGray(c.rgb());
            l.darkest = std::min(l.darkest, g);
            l.lightest = std::max(l.lightest, g);
            // A grey has equal channels and gives 0, so black text and its smoothed edges do not
            // count as colour. The test picture with red 220 and no green or blue is far above 60.
            if (std::abs(c.red() - c.blue()) > 60 || std::abs(c.red() - c.green()) > 60)
                l.coloured = true;
        }
    return l;
}

// A layout with every object kind on one A4 page (margins 10 mm):
// title band 40 mm with the title label, an image at (10,10)-(30,30) and the
// approval block at (120,25)-(200,47); detail band 60 mm at page y 50 with
// three fields, a box (10,60)-(200,90) and a line at y 95; summary band with
// a chart at (30,110)-(180,180); page footer with the page number.
Layout everyKind(const QString &imagePath)
{
    Layout l;
    l.name = QStringLiteral("EVERY");
    l.setPageSetup(PageSetup{});
    // Rectangles count from the top left corner of their band. The page position adds the margin
    // and the heights of the bands above: the detail band starts at 10 + 40 = 50, so the box at
    // (0, 10) lands at (10, 60). The region checks in the tests use these page positions and must
    // follow any change here.
    ReportObject title = obj(ObjType::Label, BandKind::Title, QRectF(0, 0, 190, 12), QStringLiteral("납 품 서"));
    title.align = Align::Center;
    title.font = FontSpec{{}, 18, FontBold};
    ReportObject approval = obj(ObjType::Approval, BandKind::Title, QRectF(110, 15, 80, 22), QStringLiteral("결재"), QStringLiteral("결재란"));
    approval.pen = 0.4;
    ReportObject box = obj(ObjType::Box, BandKind::Detail, QRectF(0, 10, 190, 30), {}, QStringLiteral("BOX"));
    box.pen = 0.5;
    // A height of 0 makes the line horizontal, at 50 + 45 = 95 on the page.
    ReportObject line = obj(ObjType::Line, BandKind::Detail, QRectF(0, 45, 190, 0), {}, QStringLiteral("LINE"));
    line.pen = 0.5;
    ReportObject chart = obj(ObjType::Chart, BandKind::Summary, QRectF(20, 0, 150, 70), QStringLiteral("graph_data"), QStringLiteral("CHART"));
    // Each band is followed by its own objects. The image takes its path and the chart the name of
    // a global as expression. The footer puts dashes around cno, which gives "- 3456 -" for the
    // sample slip.
    l.objects << band(BandKind::Title, 40) << title
              << obj(ObjType::Image, BandKind::Title, QRectF(0, 0, 20, 20), imagePath, QStringLiteral("LOGO")) << approval
              << band(BandKind::Detail, 60)
              << field(BandKind::Detail, QRectF(0, 0, 100, 8), QStringLiteral("saho"), QStringLiteral("SAHO"))
              << field(BandKind::Detail, QRectF(110, 0, 30, 8), QStringLiteral("lube"), QStringLiteral("LUBE"), QStringLiteral("99.99"), Align::Right)
              << field(BandKind::Detail, QRectF(150, 0, 40, 8), QStringLiteral("nuge2"), QStringLiteral("NUGE2"), QStringLiteral("9,999.99"), Align::Right)
              << box << line << band(BandKind::Summary, 80) << chart << band(BandKind::PageFooter, 8)
              << field(BandKind::PageFooter, QRectF(80, 0, 30, 6), QStringLiteral("'- ' + cno + ' -'"), QStringLiteral("FOOT"), {}, Align::Center);
    return l;
}

Variables everyKindVars()
{
    Variables v;
    // Three caption cells in the approval block. They print from left to right as 결재33, 결재32 and
    // 결재31, so 담당, 대리 and 실장 come in this order in the PDF text.
    v.set(QStringLiteral("결재칸수"), eng::Value(3));
    v.set(QStringLiteral("결재33"), eng::Value("담당"));
    v.set(QStringLiteral("결재32"), eng::Value("대리"));
    v.set(QStringLiteral("결재31"), eng::Value("실장"));
    // Chart data travels as text in a global, under the name used as the chart's expression.
    // Labels and values pair by position, and the blanks in front of the numbers are padding.
    v.set(QStringLiteral("graph_data"), eng::Value(buildChartText({QStringLiteral("밀입도13"), QStringLiteral("개립도")},
                                                                  {QStringLiteral(" 120.50"), QStringLiteral("  60.00")})));
    return v;
}

} // namespace

class TstReportOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyKindToPdf();
    void pageImageByRegion();
    void a5Landscape();
    void pdfReplacedOnlyWhenComplete();
    void missingPrinter();
    void preview();
    void chartWidget();

private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/tst_report_output-XXXXXX")};
    // Path of the test picture as a layout would hold it, relative to the program folder.
    QString m_image;
};

void TstReportOutput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // TAVO_KEEP_TEST_FILES=1 keeps the PDFs and page images for a look.
    m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("TAVO_KEEP_TEST_FILES"));
    // A skip in initTestCase skips every test of the class, so one missing program is enough to
    // leave them all out.
    for (const char *tool : {"pdftotext", "pdftoppm", "pdffonts", "pdfinfo"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("poppler-utils missing (scripts/install-deps installs it)");
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(QColor(220, 0, 0));
    QDir(m_dir.path()).mkpath(QStringLiteral("print"));
    // The layout names the picture with a backslash and in upper case while the file is saved as
    // print/logo.png. Drawing it therefore needs a lookup that handles both.
    m_image = QStringLiteral("print\\LOGO.png");
    QVERIFY(red.save(m_dir.filePath(QStringLiteral("print/logo.png"))));
}

// Takes one page through the whole way to paper: render, write the PDF, then read its text, fonts,
// paper size and pixels with outside programs.
void TstReportOutput::everyKindToPdf()
{
    eng::MemCursor c(QStringLiteral("song_prt"), fixtures::slipFields());
    fixtures::fillSlip(c);
    const Layout l = everyKind(m_image);
    // The program folder is passed along because the picture's path is relative to it.
    const Document d = Renderer(l, RenderOptions{nullptr, m_dir.path()}).render(c, everyKindVars(), RowSource::AllRows);
    // The bands need 40 + 60 + 80 + 8 = 188 mm of the 277 mm between the margins.
    QCOMPARE(d.pageCount(), 1);
    const QString pdf = m_dir.filePath(QStringLiteral("every.pdf"));
    writePdf(d, pdf);

    // Korean texts in reading order, pictures applied.
    const QString text = squeeze(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    // Listed from the top of the page to the bottom. These keep their blanks for reading and are
    // squeezed in the loop, as the PDF text was.
    const QStringList expected = {QStringLiteral("납 품 서"), QStringLiteral("담당"), QStringLiteral("대리"), QStringLiteral("실장"),
                                  QStringLiteral("대한건설(주)"), QStringLiteral("12.50"), QStringLiteral("1,234.50"),
                                  QStringLiteral("밀입도13"), QStringLiteral("- 3456 -")};
    qsizetype at = -1;
    for (const QString &e : expected) {
        const qsizetype i = text.indexOf(squeeze(e), at + 1);
        QVERIFY2(i > at, qPrintable(QStringLiteral("%1 not after position %2 in: %3").arg(e).arg(at).arg(text)));
        at = i;
    }
    // The Korean font travels inside the file.
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    // The list must not be empty, or the loop below would pass without looking at any font.
    const QStringList nanum = fonts.split(u'\n').filter(QStringLiteral("Nanum"));
    QVERIFY2(!nanum.isEmpty(), qPrintable(fonts));
    for (const QString &line : nanum)
        QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(line));
    QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("(A4)")));

    // The page as poppler draws it, compared by region at 100 dpi.
    QVERIFY(run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), pdf, m_dir.filePath(QStringLiteral("every"))})
                .isEmpty());
    // With -singlefile pdftoppm adds no page number to the name, so the file is every.png.
    const QImage img(m_dir.filePath(QStringLiteral("every.png")));
    QVERIFY(!img.isNull());
    // Pixels per mm at 100 dpi, about 3.94.
    const double k = 100 / 25.4;
    // Below 100 counts as ink, which leaves room for the smoothing of thin lines. Where a region
    // must be empty, darkest has to be exactly 255: not one pixel may be touched.
    QVERIFY(levels(img, QRectF(99, 59.5, 2, 1), k).darkest < 100);       // box top edge
    QVERIFY(levels(img, QRectF(199.5, 70, 1, 2), k).darkest < 100);      // box right edge
    QCOMPARE(levels(img, QRectF(60, 66, 120, 20), k).darkest, 255);      // box inside
    QVERIFY(levels(img, QRectF(50, 94.5, 20, 1), k).darkest < 100);      // the line
    QCOMPARE(levels(img, QRectF(10, 240, 190, 40), k).darkest, 255);     // empty lower page
    QVERIFY(levels(img, QRectF(15, 15, 10, 10), k).coloured);            // the red image
    QVERIFY(levels(img, QRectF(119.5, 30, 1, 2), k).darkest < 100);      // approval side cell edge
    QVERIFY(levels(img, QRectF(40, 120, 130, 50), k).coloured);          // chart bars
}

// Draws the same layout straight to an image, without a PDF between. If this passes while
// everyKindToPdf fails on the same regions, look at the PDF side first.
void TstReportOutput::pageImageByRegion()
{
    eng::MemCursor c(QStringLiteral("song_prt"), fixtures::slipFields());
    fixtures::fillSlip(c);
    const Document d = Renderer(everyKind(m_image), RenderOptions{nullptr, m_dir.path()}).render(c, everyKindVars(), RowSource::AllRows);
    const QImage img = renderPageImage(d, 0, 100);
    // 210 mm at 100 dpi is 826.77 pixels; adding 0.5 before the cut rounds that to 827.
    QCOMPARE(img.width(), int(210 * 100 / 25.4 + 0.5));
    const double k = 100 / 25.4;
    QVERIFY(levels(img, QRectF(99, 59.5, 2, 1), k).darkest < 100);
    QCOMPARE(levels(img, QRectF(60, 66, 120, 20), k).darkest, 255);
    // Approval block: three caption cells of equal width right of the side cell.
    const double boxW = (80 - 8) / 3.0;
    // The block starts at 120 and its side cell is 8 wide, so the captions begin at 128. Each is
    // (80 - 8) / 3 = 24 mm wide, which puts the inner edges at 152 and 176. The region starts half
    // a millimetre before the edge to catch the line's full width.
    for (int i = 1; i < 3; ++i)
        QVERIFY(levels(img, QRectF(128 + i * boxW - 0.5, 40, 1, 2), k).darkest < 100);
}

void TstReportOutput::a5Landscape()
{
    Layout l;
    l.name = QStringLiteral("ger_SONG_A5");
    l.setPageSetup(PageSetup{Paper::A5, true, 8, 8, {}});
    l.objects << band(BandKind::Detail, 6) << field(BandKind::Detail, QRectF(0, 0, 60, 6), QStringLiteral("saho"), QStringLiteral("SAHO"));
    eng::MemCursor c(QStringLiteral("r"), fixtures::slipFields());
    // Each call appends one more row, for 60 in all.
    for (int i = 0; i < 60; ++i)
        fixtures::fillSlip(c);
    const Document d = Renderer(l).render(c, {}, RowSource::AllRows);
    // 148 mm high, 8 mm margins: 22 rows of 6 mm a page.
    QCOMPARE(d.pageCount(), 3);
    const QString pdf = m_dir.filePath(QStringLiteral("a5.pdf"));
    writePdf(d, pdf);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // 210 by 148 mm is 595.28 by 419.53 points, so the height may show as 419 or 420 depending on
    // rounding.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 4(19|20)(\\.\\d+)? pts \\(A5\\)"))), qPrintable(info));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3"))));
}

void TstReportOutput::pdfReplacedOnlyWhenComplete()
{
    // The folder nowhere is not there, so the file cannot be made. The error must carry the full
    // path.
    const QString pdf = m_dir.filePath(QStringLiteral("nowhere/x.pdf"));
    Document d;
    d.layoutName = QStringLiteral("X");
    d.pages.emplace_back();
    try {
        writePdf(d, pdf);
        QFAIL("no error");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrFileAccess));
        QVERIFY(e.message().contains(pdf));
    }
}

void TstReportOutput::missingPrinter()
{
    Document d;
    d.layoutName = QStringLiteral("SONG100");
    // One blank page, so that there is something to print and the printer's name is what fails.
    d.pages.emplace_back();
    try {
        printDocument(d, QStringLiteral("없는프린터-xyz"));
        QFAIL("no error");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrDevice));
        QVERIFY2(e.message().contains(u"없는프린터-xyz") && e.message().contains(u"SONG100"), qPrintable(e.message()));
    }
}

// Drives the window by its buttons and keys, then through a failed print, a print that works and
// two ways of closing. The same window is used throughout, so each step starts from the page and
// state the last one left.
void TstReportOutput::preview()
{
    eng::MemCursor c(QStringLiteral("amounts"), fixtures::groupFields());
    fixtures::fillGroups(c, 200, 50);
    Document d = Renderer(fixtures::groupLayout()).render(c, {}, RowSource::AllRows);
    // Read now, because d is moved into the window below and must not be used afterwards.
    const int pages = d.pageCount();
    QVERIFY(pages > 2);
    PreviewWindow w(std::move(d));
    w.show();
    // The controls are found by object name, so renaming one in the window breaks this test.
    auto *label = w.findChild<QLabel *>(QStringLiteral("previewPage"));
    auto *next = w.findChild<QPushButton *>(QStringLiteral("previewNext"));
    auto *print = w.findChild<QPushButton *>(QStringLiteral("previewPrint"));
    QVERIFY(label && next && print);
    QCOMPARE(label->text(), QStringLiteral("1 / %1").arg(pages));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("2 / %1").arg(pages));
    QTest::keyClick(&w, Qt::Key_End);
    QCOMPARE(label->text(), QStringLiteral("%1 / %1").arg(pages));
    // On the last page there is nowhere further to go, so the button must be off.
    QVERIFY(!next->isEnabled());
    QTest::keyClick(&w, Qt::Key_PageUp);
    QCOMPARE(label->text(), QStringLiteral("%1 / %2").arg(pages - 1).arg(pages));
    QTest::keyClick(&w, Qt::Key_Home);
    // Goes from page 1, reached with Home, to page 2.
    QTest::keyClick(&w, Qt::Key_PageDown);
    QCOMPARE(label->text(), QStringLiteral("2 / %1").arg(pages));
    // The shown page is really drawn.
    const QImage shot = w.findChild<QWidget *>(QStringLiteral("previewPageView"))->grab().toImage();
    // Sizes divided by 3 and a scale of 3 cancel out, so the whole picture is looked at in pixels.
    // Text on the page has to bring the darkest level below 128.
    QVERIFY(levels(shot, QRectF(0, 0, shot.width() / 3.0, shot.height() / 3.0), 3.0).darkest < 128);

    // Printing to a printer that does not exist goes to Err_chk, naming the
    // printer; Yes keeps the window open.
    QStringList boxes;
    // The hook answers in place of a real message box, which would wait for a user. Joining title
    // and text lets the checks below see both.
    const ui::MessageBoxHook old = ui::setMessageBoxHook([&](const QString &text, int, const QString &title) {
        boxes << title + u':' + text;
        return 6; // Yes
    });
    w.setPrinterName(QStringLiteral("없는프린터-xyz"));
    QTest::mouseClick(print, Qt::LeftButton);
    // Put back before the checks, since the hook holds a reference to boxes and must not outlive
    // it when a check ends the test early.
    ui::setMessageBoxHook(old);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(u"없는프린터-xyz") && boxes[0].startsWith(ui::kErrChkTitle), qPrintable(boxes[0]));
    QVERIFY(w.isVisible());

    QList<eng::EngineError> errors;
    // With a handler set, the error must reach it exactly once, and the window again stays open.
    w.setErrorHandler([&](const eng::EngineError &e) { errors << e; });
    w.setPrinterName(QStringLiteral("없는프린터-xyz"));
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].number(), int(eng::ErrDevice));
    QVERIFY(w.isVisible());
    // A print that succeeds closes it.
    int printed = 0;
    // Stands in for real printing, so even the unknown printer name succeeds. It also checks that
    // the window hands over its whole document and the chosen printer.
    w.setPrintFunction([&](const Document &doc, const QString &printer) {
        QCOMPARE(doc.pageCount(), pages);
        QCOMPARE(printer, QStringLiteral("없는프린터-xyz"));
        ++printed;
    });
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(printed, 1);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Esc and the close box close it without printing, never delete it.
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    w.show();
    // close() reports false although the window is hidden afterwards; callers must go by
    // visibility or result.
    QVERIFY(!w.close());
    QVERIFY(!w.isVisible());
    // Carries out any delete that closing may have posted. The window lives on the stack and is
    // read again below, so such a delete would be an error.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(w.document().pageCount(), pages);
}

void TstReportOutput::chartWidget()
{
    ChartWidget w;
    w.resize(500, 300);
    // Both lines start with a tab, so the first column is empty and A belongs to 120.50. The
    // values are padded with blanks, which must not disturb the numbers.
    w.setDataText(QStringLiteral("\tA  \tB\tC\r\n\t 120.50\t  60.00\t   8.25\r\n"));
    QCOMPARE(w.chartData().labels, (QStringList{"A", "B", "C"}));
    // Columns and bars share this base class, so the cast does not depend on the kind first shown.
    // value(0) gives null when there is no series, and the next check catches that.
    auto *series = qobject_cast<QAbstractBarSeries *>(w.chart()->series().value(0));
    QVERIFY(series);
    QCOMPARE(series->barSets().value(0)->count(), 3);
    QCOMPARE(series->barSets().value(0)->at(0), 120.5);
    w.setKind(ChartKind::Bars);
    // The series is fetched again because bars need a different series class from columns.
    QVERIFY(qobject_cast<QHorizontalBarSeries *>(w.chart()->series().value(0)));
    w.show();
    // A scale of 1 makes the region count in pixels.
    QVERIFY(levels(w.grab().toImage(), QRectF(0, 0, 500, 300), 1).coloured);

    const QImage img = renderChartImage(parseChartText(QStringLiteral("\t가\t나\r\n\t10\t5\r\n")), ChartKind::Columns, QSize(400, 300));
    QCOMPARE(img.size(), QSize(400, 300));
    QVERIFY(levels(img, QRectF(0, 0, 400, 300), 1).coloured);
    // No rows: an empty chart, no crash.
    const QImage empty = renderChartImage(parseChartText(QStringLiteral("\r\n\r\n")), ChartKind::Columns, QSize(200, 100));
    // Without bars no colour may appear; grey axes or frames would not count.
    QVERIFY(!levels(empty, QRectF(0, 0, 200, 100), 1).coloured);
}

QTEST_MAIN(TstReportOutput)
#include "tst_report_output.moc"
