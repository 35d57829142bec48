// The batch record out of the station, through the real windows: the run by
// keys (print conditions, the total question, the editor with its banner,
// LPT1), the PDF's pages with the mark on every one, and the refusals of a
// page or a frame without the mark.
#include "batchrec/batch_run.h"
#include "batchrec/batch_tables.h"
#include "batchrec/mark.h"
#include "batchrec/record_print.h"
#include "batchrec/station_run_host.h"
#include "engine/cp949.h"
#include "engine/error.h"
#include "report/fixed_pitch.h"
#include "recording_host.h"
#include "report/layout_file.h"
#include "report/output.h"
#include "support/modaldriver.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace st;
using namespace st::batchrec;

namespace {

// Takes the batch record through the station to the text file, the PDF and LPT1, and checks that
// output without the computed mark is refused. The windows are modal and hold up the run, so a
// test first tells ModalDriver and the message boxes how to answer, then starts the run, and
// afterwards asks both whether everything expected came. LPT1 is a file in the demo folder, so
// what was sent can be read back. The refusal tests start from a finished run and damage either
// its text or the page frame.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &b)
{
    QFile f(path);
    // A failed check leaves only this function: the test is marked as failed, but the caller goes
    // on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// The station on a demo folder whose LPT1 is the file print/LPT1.PRN.
std::unique_ptr<tst::StationFixture> statusStation()
{
    tst::StationFixture::Options o;
    o.kind = StationKind::Status;
    // The station stays closed until its configuration has the LPT1 line. The line is appended, so
    // the fixture's own settings remain, and the file is closed before restart so that the station
    // reads it complete.
    o.open = false;
    auto f = std::make_unique<tst::StationFixture>(o);
    QFile ini(f->file(QStringLiteral("stations.ini")));
    ini.open(QIODevice::Append);
    ini.write("lpt1 = print/LPT1.PRN\n");
    ini.close();
    f->restart(true);
    f->g().HOGI = QStringLiteral("1");
    f->g().start_date = f->demo().batchDay;
    return f;
}

// The station after one complete run of the demo day (seed 8).
struct Ran {
    // The order of these members matters, since they are initialised from top to bottom: the paths
    // need the station's demo day, and the run needs the station.
    std::unique_ptr<tst::StationFixture> f = statusStation();
    PlantPaths paths = plantPaths(1, f->demo().batchDay);
    // RecordingHost answers yes to the date total and no to printing, so the run leaves a text and
    // a PDF but sends nothing to LPT1. unmarkedPageRefused relies on that.
    bool complete = [this] {
        tst::RecordingHost host;
        return runBatchRecord(f->station(), host, {8}).complete();
    }();
    Station &station() { return f->station(); }
};

QString pdfText(const QString &pdf, int page)
{
    QProcess p;
    // The same number as first and last page limits pdftotext to one page, and the dash sends the
    // text to standard output. If the tool cannot be started the result is empty, and the checks
    // on the page text fail.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstBatchPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runByKeys();
    void pdfPages();
    void unmarkedPageRefused();
    void frameWithoutMarkRefused();
};

void TstBatchPrint::runByKeys()
{
    auto f = statusStation();
    QVERIFY(f->opened());
    Station &st = f->station();
    const PlantPaths paths = plantPaths(1, f->demo().batchDay);
    tst::ModalDriver d;
    // The print conditions: the end time typed in its cell, then Esc.
    d.on(QStringLiteral("인쇄조건"), [&](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral(" > 인쇄 조건    [종료=ESC키 ]  < "));
        auto *grid = w->findChild<ui::Grid *>();
        // Four steps to the right lead to the end time; a new column before it would need another
        // step here.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(grid, Qt::Key_Right);
        // The first key opens the cell editor, which does not exist before. Its content is then
        // selected so that 1200 replaces the 1 already typed.
        QTest::keyClick(grid, Qt::Key_1, Qt::NoModifier);
        auto *editor = w->findChild<QLineEdit *>(QStringLiteral("cellEditor"));
        QVERIFY(editor);
        editor->selectAll();
        tst::typeText(editor, QStringLiteral("1200"));
        // Tab leaves the cell before Esc closes the window, so the typed time is in the table when
        // the run reads it.
        QTest::keyClick(editor, Qt::Key_Tab);
        tst::savePng(w, QStringLiteral("batch-print-conditions"));
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    f->boxes().expect(QStringLiteral("합계를 인쇄 할까요?"), QStringLiteral("합계인쇄"), ui::ID::Yes);
    // The printout in the editor, under the mark; closed unchanged.
    QString banner;
    d.on(QStringLiteral("textedit"), [&](QWidget *w) {
        banner = w->findChild<QLabel *>(QStringLiteral("banner"))->text();
        tst::savePng(w, QStringLiteral("batch-record-editor"));
        QTest::keyClick(w->findChild<QWidget *>(QStringLiteral("text")), Qt::Key_Escape);
    });
    f->boxes().expect(QStringLiteral("인쇄하시겠습니까?"), QStringLiteral("인쇄 확인"), ui::ID::Yes);
    StationRunHost host;
    RunOutcome r;
    // The call returns only after all windows are closed. The outcome is carried out through r,
    // because guarded reports only whether the run got through.
    QVERIFY(ui::guarded(QStringLiteral("SUPER1"), [&] { r = runBatchRecord(st, host, {3}); }));
    // Asked after the run: an expected window or question that never came would otherwise go
    // unnoticed.
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
    QVERIFY(r.complete());
    QCOMPARE(banner, kComputedMark);
    // Only the deliveries up to 12:00; the condition stays in ETC.
    QCOMPARE(r.deliveries, 9);
    eng::Cursor &etc = st.areas().area(area::ETC);
    // The cursor is put on the first record before reading, as its position after the run is not
    // known here.
    etc.goTop();
    QCOMPARE(etc.value(u"etime").toText(), QStringLiteral("1200"));
    // LPT1 got the file byte for byte.
    QVERIFY(r.printed);
    QCOMPARE(fileBytes(f->file(QStringLiteral("print/LPT1.PRN"))), fileBytes(st.path(paths.printout())));
}

void TstBatchPrint::pdfPages()
{
    auto f = statusStation();
    Station &st = f->station();
    const PlantPaths paths = plantPaths(1, f->demo().batchDay);
    // The tables are opened ahead of the run so that the lines per page can be set; a returned
    // value would mean a stop.
    QVERIFY(!openBatchTables(st, paths));
    eng::Cursor &rand = st.areas().area(area::RAND1);
    rand.goTop();
    // 45 lines a page spread the day over three pages, so the checks see a first, a middle and a
    // last page.
    rand.replace(u"kan", 45);
    tst::RecordingHost host;
    host.answerDateTotal = false;
    QVERIFY(runBatchRecord(st, host, {8}).complete());
    const QByteArray text = fileBytes(st.path(paths.printout()));
    QCOMPARE(rpt::printerPages(text).size(), 3);

    const QString pdf = st.path(paths.pdf());
    for (int page = 1; page <= 3; ++page) {
        const QString t = pdfText(pdf, page);
        // The footer's mark, and the header's in the text itself.
        QVERIFY2(t.count(kComputedMark) == 2, qPrintable(QStringLiteral("page %1:\n%2").arg(page).arg(t)));
        QVERIFY(t.contains(QStringLiteral("Print date : 2024-03-06")));
        // The word boundaries keep page 1 from being found inside a longer number, and the
        // optional blanks allow for how pdftotext spaces the text.
        QVERIFY(t.contains(QRegularExpression(QStringLiteral("\\b%1 ?/ ?3\\b").arg(page))));
        QVERIFY2(!t.contains(QChar(1)), "a blank drawn as ^A");
    }
    // This proves the end of the document only because pages 1 to 3 gave text through the same
    // helper.
    QVERIFY(pdfText(pdf, 4).isEmpty());

    // Every run of characters at its byte column, in one fixed pitch.
    const rpt::Document doc = recordDocument(st.folder(), text, paths);
    QCOMPARE(doc.pageCount(), 3);
    QMap<QString, QRectF> at;
    for (const rpt::DrawOp &op : doc.pages[0].ops)
        if (const auto *t = std::get_if<rpt::TextOp>(&op)) {
            if (t->font.face == QLatin1String("NanumGothicCoding"))
                QVERIFY2(!t->text.contains(u' '), qPrintable(t->text));
            // Only the first place of a text is kept, so repeated words further down do not
            // replace the header's position.
            if (!at.contains(t->text))
                at.insert(t->text, t->rect);
        }
    // TIME has four characters and starts at column 0, so a quarter of its width is one column and
    // its left edge the origin of the measurements below.
    const double cell = at.value(QStringLiteral("TIME")).width() / 4;
    // A text that was not found gives an empty rectangle. Its width of 0 would make the cell 0 as
    // well and the distances meaningless.
    QVERIFY(cell > 0.5);
    // Columns count CP949 bytes, so a Hangul syllable is two cells wide. The last heading ends at
    // 152, the length of a batch line.
    QVERIFY(std::abs(at.value(QStringLiteral("골재1")).left() - at.value(QStringLiteral("TIME")).left() - 42 * cell) < 1e-6);
    QVERIFY(std::abs(at.value(QStringLiteral("㎥")).left() - at.value(QStringLiteral("TIME")).left() - 38 * cell) < 1e-6);
    QVERIFY(std::abs(at.value(QStringLiteral("M.S2")).right() - at.value(QStringLiteral("TIME")).left() - 152 * cell) < 1e-6);
    const QImage png = rpt::renderPageImage(doc, 0, 150);
    QDir().mkpath(QStringLiteral(TAVO_BINARY_DIR "/test-artifacts"));
    QVERIFY(png.save(QStringLiteral(TAVO_BINARY_DIR "/test-artifacts/batch-record-page1.png")));
}

void TstBatchPrint::unmarkedPageRefused()
{
    Ran ran;
    QVERIFY(ran.complete);
    Station &st = ran.station();
    const PlantPaths &paths = ran.paths;
    auto &f = ran.f;
    const QString txt = st.path(paths.printout());
    QByteArray text = fileBytes(txt);
    const QByteArray mark = eng::cp949::encode(kComputedMark);
    // Edited away on page 2 in the editor, and saved.
    const int at = text.indexOf(mark, text.indexOf('\f'));
    // The mark is overwritten with as many blanks, so that lines, columns and page breaks stay as
    // they were and the missing mark is the only difference.
    text.replace(at, mark.size(), QByteArray(mark.size(), ' '));
    writeBytes(txt, text);
    // The earlier run has already written a PDF; it must survive the refusal unchanged.
    const QByteArray pdfBefore = fileBytes(st.path(paths.pdf()));

    // The print question answered Yes: the refusal named, nothing written or sent.
    f->boxes().expect(QStringLiteral("인쇄하시겠습니까?"), QStringLiteral("인쇄 확인"), ui::ID::Yes);
    f->boxes().expectContaining(QStringLiteral("RE240306.TXT 의 2 쪽에"), QStringLiteral("확인"), ui::ID::OK);
    tst::ModalDriver d;
    d.on(QStringLiteral("textedit"), tst::act::close());
    StationRunHost station;
    // Reviewing starts from the saved text. A new run would write the printout afresh and with it
    // the mark.
    QVERIFY(ui::guarded(QStringLiteral("sup_song1"), [&] { reviewAndPrint(st, paths, station); }));
    QVERIFY2(f->boxes().ok(), qPrintable(f->boxes().report()));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    // The file is absent only if nothing at all was sent, as the run before declined to print.
    QVERIFY(!QFile::exists(f->file(QStringLiteral("print/LPT1.PRN"))));
    QCOMPARE(fileBytes(st.path(paths.pdf())), pdfBefore);
    // The PDF writer must refuse by itself too, not only behind the print question, and must do so
    // before it touches the old file.
    QVERIFY_THROWS_EXCEPTION(eng::EngineError, writeRecordPdf(st.folder(), text, paths));
    QCOMPARE(fileBytes(st.path(paths.pdf())), pdfBefore);
}

void TstBatchPrint::frameWithoutMarkRefused()
{
    Ran ran;
    QVERIFY(ran.complete);
    Station &st = ran.station();
    const PlantPaths &paths = ran.paths;
    const QByteArray text = fileBytes(st.path(paths.printout()));
    // The page frame changed: its footer no longer says what the page is.
    rpt::Layout frame = rpt::loadLayout(st.folder(), QStringLiteral("SUPREC"));
    // The text keeps its marks here, so a refusal can only come from the frame.
    frame.objects.erase(std::remove_if(frame.objects.begin(), frame.objects.end(),
                                       [](const rpt::ReportObject &o) { return o.name == QLatin1String("MARK"); }),
                        frame.objects.end());
    // The changed frame goes to the demo folder, because recordDocument loads it from there by
    // name.
    rpt::saveLayoutFile(frame, rpt::layoutPath(st.folder(), QStringLiteral("SUPREC")));
    try {
        recordDocument(st.folder(), text, paths);
        QFAIL("a frame without the mark passed");
    } catch (const eng::EngineError &e) {
        // The message names the frame and not the text file, so the user knows which of the two to
        // repair.
        QVERIFY2(e.message().contains(QStringLiteral("print\\SUPREC 의 1 쪽")), qPrintable(e.message()));
    }
}

// The station shows real windows, so this test needs the full application object.
QTEST_MAIN(TstBatchPrint)
#include "tst_batch_print.moc"
