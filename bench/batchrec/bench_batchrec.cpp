// The batch-record run at size, on a demo program folder:
//  1. a day of 1,000 deliveries of 3 batches each, through the tables (read,
//     computed, the printout and the totals written), against 1 s;
//  2. a month's printout of about 9,000 lines to its PDF through the
//     fixed-pitch pages, against QPainter drawing the same runs at the same
//     places into the same kind of PDF writer (at most 2x), and 3 s.
//  3. the main screen's mix-design grid (gridchk) over 11,000 designs in ten
//     series: a series switch against 200 ms and against a hand-written
//     filter and sort of the same rows (at most 2x).
// Usage: bench_batchrec [folder]   (prints the figures and the ratio)
#include "batchrec/batch_fixture.h"
#include "batchrec/batch_run.h"
#include "batchrec/batch_tables.h"
#include "batchrec/computation.h"
#include "batchrec/record_print.h"
#include "batchrec/super_form.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "data/local_layouts.h"
#include "data/station.h"
#include "demo/demo_folder.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "engine/settings.h"
#include "report/output.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>

using namespace st::batchrec;

namespace {

// Times three jobs in turn on one demo folder: the day run, the month's PDF and the series switch
// of the main screen. The run puts its questions to a host that gives fixed replies and sends
// stops and notices to stderr, so nothing waits for a user. The sections share the station, the
// folder, the day's paths and one timer, so a time has to be read before the next start. The
// engine's document also supplies the strings for the direct drawing. Only an incomplete day run
// makes the exit code 1; missed targets are just printed.
class QuietHost : public RunHost {
public:
    void printConditions(eng::Cursor &) override {}
    bool dateTotal() override { return true; }
    void stopped(const Stop &s) override { QTextStream(stderr) << s.text() << "\n"; }
    void review(const QString &) override {}
    bool print() override { return false; }
    void notice(const QString &t) override { QTextStream(stderr) << t << "\n"; }
};

// The demo day file replaced by n deliveries of 6 m3 (three batches).
void bigDay(st::Station &st, const PlantPaths &p, int n)
{
    const QString path = eng::LocalTable::tablePath(st.path(p.dayFile()));
    eng::LocalTable::create(path, st::dayFileFields(1));
    eng::LocalTable t(path, eng::LocalTable::Mode::Exclusive);
    const char *codes[] = {"0001", "0002", "0005"};
    for (int i = 0; i < n; ++i) {
        t.appendBlank();
        // Multiplying before the integer division keeps the spread: with n = 1000, i = 999 gives
        // 360 + 999 = 1359, written as "2239". The times never run backwards.
        const int minute = 360 + i * 1000 / n; // 06:00 to about 22:40
        t.replace(u"NO", i + 1);
        t.replace(u"TIME", QStringLiteral("%1%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0')));
        t.replace(u"BCODE", QString::fromLatin1(codes[i % 3]));
        t.replace(u"LUBE", 6.0);
        // 97 customers against 3 mix codes have no common factor, so the pairs repeat only after
        // 291 deliveries.
        t.replace(u"CNO", QString::number(1000 + i % 97));
        t.replace(u"MOISG1", 1.2);
        t.replace(u"MOISS1", 3.0);
        t.replace(u"JANS1G1", 2.0);
        t.replace(u"GULG1S1", 1.0);
    }
    eng::LocalTable batch(st.path(p.table(QStringLiteral("BATCH"))));
    // The row for 6.0 m3 matches the LUBE of every delivery above, and its three parts of 2.0 add
    // up to it.
    batch.appendBlank();
    batch.replace(u"BM3", 6.0);
    for (int i = 1; i <= 3; ++i)
        batch.replace(QStringLiteral("BNO%1").arg(i), 2.0);
}

} // namespace

int main(int argc, char **argv)
{
    // A full QApplication, because the PDFs need fonts and the last section shows a form.
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // Deleted with its contents when main ends. The month's PDFs go here even when a folder is
    // given on the command line.
    QTemporaryDir tmp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.filePath(QStringLiteral("demo"));
    st::demo::DemoOptions o;
    o.workDay = QDate(2024, 3, 7);
    o.force = true;
    const st::demo::DemoFolder made = st::demo::makeProgramFolder(folder, o);
    eng::Cursor::setDeletedHidden(true);

    // 1. A day of 1,000 deliveries through the tables.
    st::Station station(st::StationKind::Status, made.folder);
    station.setSettings(std::make_unique<eng::Settings>(
        eng::Settings::load(QDir(made.folder).filePath(QStringLiteral("stations.ini")), made.folder)));
    // The run is passed neither plant nor date, so these globals have to agree with the plant 1
    // and batch day in paths, or it would not read the day file that bigDay fills.
    station.g().HOGI = QStringLiteral("1");
    station.g().start_date = made.batchDay;
    const PlantPaths paths = plantPaths(1, made.batchDay);
    bigDay(station, paths, 1000);
    QuietHost host;
    QElapsedTimer t;
    qint64 runMs = 0;
    RunOutcome r;
    // The fastest of three runs counts. The first sets runMs outright, since a minimum against the
    // initial 0 would stay 0; r keeps the last outcome.
    for (int i = 0; i < 3; ++i) {
        t.start();
        r = runBatchRecord(station, host, {42});
        runMs = i == 0 ? t.elapsed() : std::min(runMs, t.elapsed());
    }
    // The computation alone, on the same input.
    const RunInput in = readRunInput(station, paths, false);
    // Seeded with 42, the number also given to the run through the tables.
    Mt64Random rnd(42);
    t.start();
    const RunResult alone = computeRun(in, Totals{}, rnd);
    const qint64 computeMs = t.elapsed();
    // Its PDF alone (the run writes it too).
    QFile txt(station.path(paths.printout()));
    txt.open(QIODevice::ReadOnly);
    // The printout left by the last timed run, so this has to follow the loop above.
    const QByteArray dayText = txt.readAll();
    t.start();
    writeRecordPdf(made.folder, dayText, paths);
    const qint64 pdfMs = t.elapsed();
    out << "day run: " << r.deliveries << " deliveries, " << r.batches << " batches, " << runMs
        << " ms through the tables, PDF of " << dayText.count('\n') << " lines included (target < 1000 ms); "
        << computeMs << " ms computing, " << pdfMs << " ms the PDF\n";
    if (!r.complete() || !alone.complete())
        return 1;

    // 2. A month's printout: 1,700 deliveries at 60 lines a page.
    RunInput month = tst::goldenDay(1);
    month.rand.kan = 60;
    // Only the rows of the ready-made day are replaced; its other input stays.
    month.rows.clear();
    for (int i = 0; i < 1700; ++i) {
        st::batchrec::DayRow d = tst::dayRow(i + 1, "0700", 6.0, "3521", i % 2 ? "0001" : "1101");
        // 1,700 deliveries over 800 minutes: i = 1699 gives 420 + 799 = 1219, or "2019". This
        // replaces the "0700" passed to dayRow.
        const int minute = 420 + i * 800 / 1700;
        d.time = QStringLiteral("%1%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
        d.moisG = {1.5, 1.2, 0, 0};
        d.moisS = {3.4, 2.6};
        month.rows.push_back(d);
    }
    Mt64Random rm(7);
    RunResult mr = computeRun(month, Totals{}, rm);
    finishRun(mr, true);
    const QByteArray text = mr.printout.bytes();
    const QString pdf = tmp.filePath(QStringLiteral("month.pdf"));
    // Warm-up: fonts opened and the PDF code paged in for both.
    writeRecordPdf(made.folder, text.left(text.indexOf('\f')), paths);

    qint64 engineMs = 0, directMs = 0;
    rpt::Document doc;
    // Times the layout and the writing together, and leaves the document in doc for the strings
    // below. An engineMs of 0 means no round has been timed yet.
    auto engineRun = [&] {
        t.start();
        doc = recordDocument(made.folder, text, paths);
        rpt::writePdf(doc, pdf);
        const qint64 e = t.elapsed();
        engineMs = engineMs == 0 ? e : std::min(engineMs, e);
    };
    // Has to run before the items are collected, because doc is empty until then.
    engineRun();
    struct Item {
        int page;
        QRectF rect;
        QString text;
        QFont font;
    };
    // Strings, places and fonts are gathered outside the clock, so the direct figure holds just
    // the writer's setup and the drawing.
    std::vector<Item> items;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const rpt::DrawOp &op : doc.pages[size_t(p)].ops)
            if (const auto *x = std::get_if<rpt::TextOp>(&op)) {
                QFont f(x->font.face);
                f.setPointSizeF(x->font.size);
                f.setBold(x->font.style & rpt::FontBold);
                items.push_back({p, x->rect, x->text, f});
            }
    auto directRun = [&] {
        t.start();
        QPdfWriter w(tmp.filePath(QStringLiteral("direct.pdf")));
        w.setResolution(600);
        // Zero margins put the painter's origin at the corner of the sheet, so the millimetre
        // places need scaling but no offset.
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&w);
        // Dots per millimetre at 600 dpi, about 23.6: a string 10 mm from the edge is drawn at
        // about 236.
        const double k = 600 / 25.4;
        int page = 0;
        QString face;
        for (const Item &it : items) {
            // The writer starts with its first page open, so a new one is begun only when the
            // number changes; this relies on the items being in page order.
            if (it.page != page) {
                w.newPage();
                page = it.page;
            }
            if (it.font.family() != face) {
                painter.setFont(it.font);
                face = it.font.family();
            }
            painter.drawText(QRectF(it.rect.topLeft() * k, it.rect.size() * k), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, it.text);
        }
        // Ending the painter completes the PDF, so it has to come before the time is read.
        painter.end();
        const qint64 d = t.elapsed();
        directMs = directMs == 0 ? d : std::min(directMs, d);
    };
    directRun();
    // The two sides alternate, so that a slow spell of the machine does not fall on one of them
    // alone.
    for (int i = 1; i < 3; ++i) {
        engineRun();
        directRun();
    }
    out << "month printout: " << text.count('\n') << " lines, " << doc.pageCount() << " pages, " << items.size()
        << " runs, best of 3\n"
        << "fixed-pitch PDF: " << engineMs << " ms (target < 3000 ms)\n"
        << "direct QPainter: " << directMs << " ms\n"
        << "ratio: " << QString::number(double(engineMs) / std::max<qint64>(1, directMs), 'f', 2) << " (target <= 2)\n";

    // 3. gridchk over 11,000 designs.
    {
        const QString mdPath = eng::LocalTable::tablePath(station.path(mixDesignPath(station)));
        // The station may still hold the demo table open in this area; it is let go before the
        // file is created anew under it.
        station.areas().close(area::MDESIGN);
        eng::LocalTable::create(mdPath, st::mixDesignFields());
        {
            // The inner block ends this exclusive use before the form needs the table.
            eng::LocalTable md(mdPath, eng::LocalTable::Mode::Exclusive);
            quint32 x = 12345;
            // A repeatable generator: the fixed seed gives the same designs in every run. The
            // product wraps at 32 bits, and the shift leaves 24, so the int is never negative and
            // the result lies in 0 to n - 1.
            auto next = [&x](int n) { return int((x = x * 1103515245 + 12345) >> 8) % n; };
            for (int i = 0; i < 11000; ++i) {
                const int series = i % 10;
                md.appendBlank();
                // Series 3 gets codes 3001 to 3999. With 1,100 designs to 999 possible codes, each
                // series is sure to hold duplicates.
                md.replace(u"CODE", double(series * 1000 + 1 + next(999)));
                md.replace(u"MSX", QString::number(series));
                md.replace(u"GMAX", QString::number(10 + next(20)));
                md.replace(u"HCGD", double(18 + next(20)));
                md.replace(u"SLMP", double(80 + next(100)));
                md.replace(u"G1", double(next(900)));
            }
        }
        auto *form = new SuperForm(station, 1);
        form->showModeless(nullptr);
        ui::ComboBox *box = form->control<ui::ComboBox>(QStringLiteral("mda_Cbo"));
        // Taken only once the form is up, as the area was closed before the table was rebuilt.
        eng::Cursor &md = station.areas().area(area::MDESIGN);
        qint64 worst = 0, sum = 0, handSum = 0;
        int shown = 0;
        // The first round warms up and is left out of the times, but its rows are counted in
        // shown, hence the division by 20 below.
        for (int round = 0; round < 2; ++round)
            for (int series = 0; series < 10; ++series) {
                // The text is set before the clock starts, so only the response to leaving the box
                // is timed.
                box->setCurrentText(QString::number(series));
                t.start();
                box->lostFocus(); // leaving the box confirms the series
                const qint64 ms = t.elapsed();
                shown += form->Grid5()->gridModel()->rowCount();
                // By hand: the series' rows of the same table, sorted by code.
                QElapsedTimer h;
                h.start();
                const int msx = md.fieldIndex(u"MSX"), code = md.fieldIndex(u"CODE");
                std::vector<std::pair<double, int>> rows;
                for (int r = 0; r < md.recordCount(); ++r)
                    if (!md.rowDeleted(r) && eng::VAL(md.valueAt(r, msx).toText()) == series)
                        rows.emplace_back(md.valueAt(r, code).toNumber(), r);
                // Pairs compare by code and then by record number, so designs with the same code
                // stay in table order.
                std::sort(rows.begin(), rows.end());
                // Read in nanoseconds, as a filter this small can take less than the timer's whole
                // millisecond.
                const qint64 hand = h.nsecsElapsed();
                if (round == 1) {
                    worst = std::max(worst, ms);
                    sum += ms;
                    handSum += hand;
                }
            }
        // Ten timed switches each. The hand-written sum is also brought to milliseconds:
        // 25,000,000 ns / 10 / 1e6 = 2.5 ms.
        const double avg = sum / 10.0, handAvg = handSum / 10.0 / 1e6;
        out << "gridchk over 11,000 designs: " << shown / 20 << " rows a series, " << QString::number(avg, 'f', 1)
            << " ms a switch on average, " << worst << " ms at worst (target < 200 ms)\n"
            << "hand-written filter and sort: " << QString::number(handAvg, 'f', 1) << " ms\n"
            << "ratio: " << QString::number(avg / std::max(0.001, handAvg), 'f', 2) << " (target <= 2)\n";
        form->release();
    }
    return 0;
}
