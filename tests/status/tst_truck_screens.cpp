// The truck figures in the running status station, offscreen, on a demo
// folder with past days: the report screen's "차량월별", "차량별" and
// "차량 원장" used by keyboard and checked against SQL on the folder's
// database, the truck chart shown, CAR_SONG printed to a PDF and looked at;
// then car_disp1 for a truck of the work day through openTruckTrips. Also
// the chart tables: a missing one is reported at the load and its chart
// draws as columns.
#include "app/startup.h"
#include "data/station.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "report/chart.h"
#include "status/car_disp1_form.h"
#include "status/open.h"
#include "status/rview_form.h"
#include "status/truck_summaries.h"
#include "status/truck_trips.h"
#include "support/modaldriver.h"
#include "support/sql_peer.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTest>

using namespace st;
namespace ID = ui::ID;

namespace {

// The range starts on the first of the month and ends on the work day, so figures of the range and
// of the month coincide. The SQL below relies on that.
const QString kFrom = QStringLiteral("2024.03.01"), kTo = QStringLiteral("2024.03.07");
// Company 1, asphalt: the screen's selectors as it opens.
const QString kCompany1 = QStringLiteral("(법인코드 = '001' OR TRIM(법인코드) = '') AND hon = 0");


// The texts of a grid's column (1-based), as shown.
QStringList columnTexts(ui::Grid *g, int column)
{
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        out << g->model()->index(r, column - 1).data().toString();
    return out;
}

} // namespace

class TstTruckScreens : public QObject {
    Q_OBJECT

private slots:
    // The expected values are read by SQL first, then the screens are driven and their contents
    // copied into locals, and the comparisons follow once the station has ended. A failed QCOMPARE
    // inside one of the lambdas would return from that lambda only.
    void keyboardPath()
    {
        tst::StationFixture f(tst::StationFixture::statusWithHistory(10, false));
        // Reads the fixture's SQLite file directly, so the expected values do not pass through the
        // screens' own row building.
        tst::SqlPeer db(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("check"));
        const QString slipsOfMonth = QStringLiteral("date BETWEEN '%1' AND '%2' AND %3").arg(kFrom, kTo, kCompany1);
        // Water-truck runs are dated by wdate and, unlike the slips, carry no company condition
        // here.
        const QString runsOfMonth = QStringLiteral("chek NOT IN (1, 5) AND wdate BETWEEN '%1' AND '%2'").arg(kFrom, kTo);

        // A night truck of the range: its latest trip is past midnight.
        const QList<QVariantList> night = db.rows(QStringLiteral("SELECT cno, name, MAX(time) FROM songjang WHERE %1 AND time >= '2400' GROUP BY cno, name LIMIT 1")
                    .arg(slipsOfMonth));
        // Times are compared as text and hours run on past 24, so '2400' or later is a trip after
        // midnight. The check stands before night[0] is read, which needs a row.
        QVERIFY2(!night.isEmpty(), "the demo's history has a night truck");
        const QString nightCno = night[0][0].toString(), nightName = night[0][1].toString();
        // First and last trip over slips and water-truck runs together. Blank slip times are left
        // out because an empty text would be the smallest.
        const QList<QVariantList> nightTimes = db.rows(QStringLiteral("SELECT MIN(t), MAX(t) FROM (SELECT time t FROM songjang WHERE %1 AND cno = '%2' AND name = '%3'"
                               " AND TRIM(time) <> '' UNION ALL SELECT wtime FROM wator WHERE %4 AND cno = '%2' AND name = '%3')")
                    .arg(slipsOfMonth, nightCno, nightName, runsOfMonth));
        // A truck of the work day, with its trips as car_disp1 counts them.
        const QList<QVariantList> dayTruck = db.rows(QStringLiteral("SELECT cno, name, SUM(CASE WHEN lube > 0 AND TRIM(chek_cont) NOT IN ('삭제', '회차') THEN 1 ELSE 0 END),"
                               " SUM(lube) FROM songjang WHERE date = '%1' AND chek NOT IN (1, 5) GROUP BY cno, name"
                               " ORDER BY COUNT(*) DESC LIMIT 1")
                    .arg(kTo));
        QVERIFY(!dayTruck.isEmpty());

        int columns = 0;
        QStringList headers, totals, monthChart, nightRow, ledgerDates, ledgerTrucks;
        QString headerColour;
        // Starts at a value no row count can have, so the comparison fails if the screen's handler
        // never ran.
        int ledgerLines = -1;
        bool chartShown = false;
        QString tripTexts[3], listRow;
        bool mainEnabled = false;
        const int code = tst::runUntilMain(f.station(), [&](Station &s) {
            tst::ModalDriver d;
            // Registered before openReportScreen, because the screen is worked and closed from
            // inside this handler while that call is still running.
            d.on(QStringLiteral("rview"), [&](QWidget *w) {
                tst::typeInto(w, QStringLiteral("Text20"), kFrom);
                tst::typeInto(w, QStringLiteral("Text21"), kTo);
                auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
                tst::pressByKey(w, QStringLiteral("Command5")); // 차량월별
                columns = grid->columnCount();
                for (int c = 1; c <= columns; ++c)
                    headers << grid->model()->headerData(c - 1, Qt::Horizontal).toString();
                // Section 10 counts from zero: it is the eleventh header, 월회전, the first of the
                // four columns set apart by colour.
                headerColour = grid->model()->headerData(10, Qt::Horizontal, Qt::BackgroundRole).value<QColor>().name();
                // Twelve boxes, Text8 to Text19, stand for the twelve figure columns after truck
                // and driver. A box that is not shown yields a word that can match no number.
                for (int n = 8; n <= 19; ++n) {
                    auto *box = tst::child<ui::TextBox>(w, QStringLiteral("Text%1").arg(n));
                    totals << (box->isVisible() ? QString::number(box->number(), 'f', 2) : QStringLiteral("hidden"));
                }
                auto *chart = tst::child<rpt::ChartWidget>(w, QStringLiteral("Oleboundcontrol2"));
                // Both charts have a widget on the form, so the truck chart must be visible and
                // the other one hidden.
                chartShown = chart->isVisible() && !tst::child<QWidget>(w, QStringLiteral("Oleboundcontrol1"))->isVisible();
                monthChart = chart->chartData().labels;
                tst::savePng(w, QStringLiteral("rview-CAR_SONG"));

                tst::pressByKey(w, QStringLiteral("Command8")); // 차량별
                // Finds the night truck's row by number and driver and keeps its seventh and
                // eighth columns, the first and last trip. Without such a row nightRow stays empty
                // and the later comparison fails.
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    if (grid->model()->index(r, 0).data().toString() == nightCno
                        && grid->model()->index(r, 1).data().toString().trimmed() == nightName)
                        nightRow = {grid->model()->index(r, 6).data().toString(), grid->model()->index(r, 7).data().toString()};
                tst::savePng(w, QStringLiteral("rview-CAR_SON1"));

                // The ledger is for the truck number typed here, whoever drove, so the number has
                // to be in the box before the button is pressed.
                tst::typeInto(w, QStringLiteral("검색차번호"), nightCno);
                tst::pressByKey(w, QStringLiteral("Command11")); // 차량 원장
                ledgerLines = grid->model()->rowCount();
                ledgerDates = columnTexts(grid, 3);
                ledgerTrucks = columnTexts(grid, 1);
                // Leaves the distinct numbers, so a ledger of one truck ends as a single entry.
                ledgerTrucks.removeDuplicates();
                tst::savePng(w, QStringLiteral("rview-CAR_SON2"));

                // Back to the month report first: the ledger was showing, and the file looked for
                // below is CAR_SONG's.
                tst::pressByKey(w, QStringLiteral("Command5"));
                tst::pressByKey(w, QStringLiteral("chk미리보기"));
                tst::pressByKey(w, QStringLiteral("Command2")); // 인쇄, straight out
                // The answer is queued before the quit button is pressed, since the question comes
                // up during that press.
                f.boxes().expect(QStringLiteral(" 일보 확인을 종료하시겠습니까?"), QStringLiteral("일보 인쇄"), ID::Yes);
                tst::pressByKey(w, QStringLiteral("Command6"));
            });
            openReportScreen(s);

            // car_disp1 for a truck of the work day, as the truck list opens it.
            eng::Cursor &list = s.areas().area(QStringLiteral("c_차량일운행"));
            const QString dayCno = dayTruck[0][0].toString(), dayName = dayTruck[0][1].toString().trimmed();
            // Puts the list on the wanted truck; openTruckTrips without arguments takes the truck
            // from there, which the caption comparison below confirms.
            QVERIFY(list.locate([&](const eng::Record &r) {
                return r.value(u"cno").toText() == dayCno && r.value(u"name").toText().trimmed() == dayName;
            }));
            listRow = truckCaption(list.value(u"cno").toText(), list.value(u"name").toText());
            d.on(QStringLiteral("car_disp1"), [&](QWidget *w) {
                for (int i = 0; i < 3; ++i)
                    tripTexts[i] = tst::child<ui::TextBox>(w, QStringLiteral("Text%1").arg(i + 1))->text();
                auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
                QVERIFY(grid->hasFocus());
                // Read while the trips form is open, when the main form should be disabled.
                mainEnabled = s.g().mirox.get()->isEnabled();
                tst::savePng(w, QStringLiteral("car_disp1"));
                QTest::keyClick(grid, Qt::Key_Return);
            });
            openTruckTrips(s);
            // Becomes true only if the main form was disabled during the trips form and is enabled
            // after it. Being enabled all along gives false.
            mainEnabled = !mainEnabled && s.g().mirox.get()->isEnabled();
            QVERIFY2(d.ok(), qPrintable(d.report()));
            // Ends the station, so that runUntilMain can return its exit code.
            f.quitByEsc();
        });
        QCOMPARE(code, 0);
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));

        // 차량월별: fourteen columns, the month's columns orange, the totals
        // row the sums of SQL over the same rows; the chart lists every truck.
        QCOMPARE(columns, 14);
        QCOMPARE(headers, QStringList({"차번호", "기사명", "출하량", "회전수", "회차량", "회차수", "총출하량", "총회전수", "삭제량",
                                       "삭제수", "월회전", "월회차", "일지원", "월지원"}));
        QCOMPARE(headerColour, QColor(255, 128, 0).name());
        // Slips fall into groups by status and word. A status 1 slip with 회차 is a return trip, and
        // one with another word is a deletion (next line). Status 5 belongs to none of them, so a
        // trip-only slip appears in no column.
        const QString normal = QStringLiteral("chek NOT IN (1, 5)"), ret = QStringLiteral("chek = 1 AND TRIM(chek_cont) = '회차'");
        const QString del = QStringLiteral("chek = 1 AND TRIM(chek_cont) <> '회차'");
        const QString range = QStringLiteral("date BETWEEN '%1' AND '%2'").arg(kFrom, kTo); // the month is the range here
        // The twelve sums stand in the order of Text8 to Text19: load and trips of normal slips,
        // of return trips, of both together and of deletions, then the month's trips and return
        // trips, then the runs twice. The last two are equal because the range is the month.
        const QList<QVariantList> sums = db.rows(QStringLiteral("SELECT SUM(CASE WHEN %1 THEN lube ELSE 0 END), SUM(CASE WHEN %1 THEN 1 ELSE 0 END),"
                               " SUM(CASE WHEN %2 THEN lube ELSE 0 END), SUM(CASE WHEN %2 THEN 1 ELSE 0 END),"
                               " SUM(CASE WHEN %1 OR %2 THEN lube ELSE 0 END), SUM(CASE WHEN %1 OR %2 THEN 1 ELSE 0 END),"
                               " SUM(CASE WHEN %3 THEN lube ELSE 0 END), SUM(CASE WHEN %3 THEN 1 ELSE 0 END),"
                               " SUM(CASE WHEN %1 OR %2 THEN 1 ELSE 0 END), SUM(CASE WHEN %2 THEN 1 ELSE 0 END),"
                               " (SELECT COUNT(*) FROM wator WHERE %5), (SELECT COUNT(*) FROM wator WHERE %5)"
                               " FROM songjang WHERE %4")
                    .arg(normal, ret, del, slipsOfMonth + QStringLiteral(" AND ") + range, runsOfMonth));
        QStringList want;
        // Formatted with two decimals like the boxes above, since the two lists are compared as
        // text.
        for (const QVariant &v : sums[0])
            want << QString::number(v.toDouble(), 'f', 2);
        QCOMPARE(totals, want);
        // Keeps the comparison from passing on zeros on both sides.
        QVERIFY(want[0].toDouble() > 100);
        QVERIFY(chartShown);
        // UNION drops duplicates, so a truck and driver with both slips and runs count once, while
        // two drivers of one truck count as two. A pair with nothing but status 5 slips is left
        // out.
        const QList<QVariantList> trucks = db.rows(QStringLiteral("SELECT COUNT(*) FROM (SELECT cno, name FROM songjang WHERE %1 AND chek <> 5 UNION"
                               " SELECT cno, name FROM wator WHERE %2)")
                    .arg(slipsOfMonth, runsOfMonth));
        QCOMPARE(monthChart.size(), trucks[0][0].toInt());

        // 차량별: the night truck's first and last trips, past midnight wrapped.
        auto clock = [](const QVariant &t) { return tripClock(*tripTime(t.toString())); };
        QCOMPARE(nightRow, QStringList({clock(nightTimes[0][0]), clock(nightTimes[0][1])}));
        // The last trip is at 2400 or later, so a wrapped hour begins with 0; shown unwrapped it
        // would begin with 2.
        QVERIFY2(nightRow[1].startsWith(u'0'), qPrintable(nightRow[1]));

        // 차량 원장 of that truck: its counted and return trips and its runs,
        // dated mm.dd.
        const QList<QVariantList> ledger = db.rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM songjang WHERE %1 AND cno = '%2' AND (chek NOT IN (1, 5) OR (%3))),"
                               " (SELECT COUNT(*) FROM wator WHERE %4 AND cno = '%2')")
                    .arg(slipsOfMonth, nightCno, ret, runsOfMonth));
        QCOMPARE(ledgerLines, ledger[0][0].toInt() + ledger[0][1].toInt());
        QCOMPARE(ledgerTrucks, QStringList({nightCno}));
        // The loop below would pass without checking anything if the list were empty.
        QVERIFY(!ledgerDates.isEmpty());
        for (const QString &d : ledgerDates)
            QVERIFY2(d.size() == 5 && d.startsWith(QStringLiteral("03.")), qPrintable(d));

        // car_disp1: the truck, its trips and its load; Enter closed it and
        // the main form is enabled again.
        QCOMPARE(tripTexts[1], listRow);
        QVERIFY(tripTexts[1].startsWith(dayTruck[0][0].toString() + QStringLiteral("호(") + dayTruck[0][1].toString()));
        QCOMPARE(tripTexts[0], QStringLiteral("총 %1 회").arg(dayTruck[0][2].toInt()));
        // Both sides are trimmed because the picture pads the number to its full width.
        QCOMPARE(tripTexts[2].trimmed(), eng::picture(dayTruck[0][3].toDouble(), QStringLiteral("9,999,999.99")).trimmed());
        QVERIFY(mainEnabled);

        // CAR_SONG printed without preview: a PDF with the title, the firm,
        // the range and the month's total.
        const QStringList pdfs = QDir(f.file(QStringLiteral("pdf"))).entryList({QStringLiteral("CAR_SONG-*.pdf")});
        // The folder is new with the fixture, so one press of print must leave exactly one file.
        QCOMPARE(pdfs.size(), 1);
        const QString pdf = f.file(QStringLiteral("pdf/") + pdfs.first());
        // The text checks need an outside tool. The skip comes after the screen and file checks,
        // so those still count where the tool is absent.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // -layout keeps the columns of the page side by side, and the final - sends the text to
        // standard output.
        const QString text = tst::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("차 량 별 출하일보")), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("곰달 아스콘 (주)")));
        QVERIFY(text.contains(QStringLiteral("2024.03.01 (금)")));
        QVERIFY(text.contains(nightCno));
        // The load of the normal slips, written with the thousands comma the page uses: 1234.5
        // would be searched as 1,234.50.
        const QString total = eng::picture(want[0].toDouble(), QStringLiteral("99,999.99")).trimmed();
        QVERIFY2(text.contains(total), qPrintable(total));
        tst::pdfPageToPng(pdf, QStringLiteral("rview-CAR_SONG-page"), 70);
    }

    // A chart table that cannot be opened: an Err_chk at the load, and its
    // chart draws as columns; the other keeps its kind (the mixes as bars).
    void missingChartTable()
    {
        tst::StationFixture f(tst::StationFixture::statusWithHistory());
        openMainForm(f.station());
        // Removed once the main form is up and before the report screen opens, so it is that
        // screen's load that misses the table.
        QFile::remove(f.file(QStringLiteral("GRDBF/GRAPH1.dbf")));
        f.boxes().expectContaining(QStringLiteral("GRAPH1"), ui::kErrChkTitle, ID::Yes);
        tst::ModalDriver d;
        // Both start at the opposite of what is expected, so the comparisons fail if the handler
        // never ran.
        rpt::ChartKind trucks = rpt::ChartKind::Bars, mixes = rpt::ChartKind::Columns;
        d.on(QStringLiteral("rview"), [&](QWidget *w) {
            tst::pressByKey(w, QStringLiteral("Command8"));
            trucks = tst::child<rpt::ChartWidget>(w, QStringLiteral("Oleboundcontrol2"))->kind();
            // Switches to the mixes, whose chart is the other control; the truck chart has to
            // disappear.
            tst::pressByKey(w, QStringLiteral("Command4"));
            mixes = tst::child<rpt::ChartWidget>(w, QStringLiteral("Oleboundcontrol1"))->kind();
            QVERIFY(!tst::child<QWidget>(w, QStringLiteral("Oleboundcontrol2"))->isVisible());
            tst::savePng(w, QStringLiteral("rview-TYPE_SONG"));
            f.boxes().expect(QStringLiteral(" 일보 확인을 종료하시겠습니까?"), QStringLiteral("일보 인쇄"), ID::Yes);
            tst::pressByKey(w, QStringLiteral("Command6"));
        });
        openReportScreen(f.station());
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QCOMPARE(trucks, rpt::ChartKind::Columns);
        QCOMPARE(mixes, rpt::ChartKind::Bars);
    }

    // car_disp1 by keyboard: Ctrl+P writes its seven widths, a move puts
    // the focus back in the first column and paints the row cyan, Esc on
    // the form and the quit button close it; a truck without slips shows
    // "총 0 회" and 0.00.
    void tripsScreen()
    {
        tst::StationFixture f(tst::StationFixture::statusWithHistory());
        openMainForm(f.station());
        tst::SqlPeer db(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("check"));
        // Takes the truck with the most slips of the day, because the painting check below needs
        // at least two rows.
        const QList<QVariantList> busiest = db.rows(QStringLiteral("SELECT cno, name FROM songjang WHERE date = '%1' AND chek NOT IN (1, 5) GROUP BY cno, name"
                               " ORDER BY COUNT(*) DESC LIMIT 1")
                    .arg(kTo));
        tst::ModalDriver d;
        // Two handlers carry the same form name. They serve the two openings below in order: this
        // one the busy truck, the next one the truck without slips.
        d.on(QStringLiteral("car_disp1"), [&](QWidget *w) {
            auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
            QVERIFY(grid->model()->rowCount() >= 2);
            QCOMPARE(grid->columnCount(), 7);
            f.boxes().expectContaining(QStringLiteral(" 7 :"), QString(), ID::OK);
            QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
            QFile doc(f.file(QStringLiteral("REPORT1.DOC")));
            QVERIFY(doc.open(QIODevice::ReadOnly));
            // One carriage return is written for each column width, so seven columns give seven.
            QCOMPARE(doc.readAll().count('\r'), 7);
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Right);
            QCOMPARE(grid->activeColumn(), 1);
            // The shared record number has to follow the grid's active row.
            QCOMPARE(f.g().now_recno.get(), double(grid->activeRow()));
            // Down made the second row active. Its fifth cell is cyan although the focus is in the
            // first column, so the whole row is painted, and the first row is white again.
            QCOMPARE(grid->model()->index(1, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 255));
            QCOMPARE(grid->model()->index(0, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
            tst::pressByKey(w, QStringLiteral("Command1"));
        });
        d.on(QStringLiteral("car_disp1"), [&](QWidget *w) {
            QCOMPARE(tst::child<ui::Grid>(w, QStringLiteral("Grid1"))->model()->rowCount(), 0);
            QCOMPARE(tst::child<ui::TextBox>(w, QStringLiteral("Text1"))->text(), QStringLiteral("총 0 회"));
            QCOMPARE(tst::child<ui::TextBox>(w, QStringLiteral("Text3"))->text().trimmed(), QStringLiteral("0.00"));
            // With the focus on the form itself, Escape is handled by the form and not by the
            // grid.
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        openTruckTrips(f.station(), busiest[0][0].toString(), busiest[0][1].toString());
        // No slip carries this driver, so the form opens with an empty grid instead of refusing to
        // open.
        openTruckTrips(f.station(), QStringLiteral("12%"), QStringLiteral("없는기사"));
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QVERIFY(f.g().mirox.get()->isEnabled());
    }
};

// Widgets need a QApplication, which this macro creates; the guiless main used by tests without
// windows would not do.
QTEST_MAIN(TstTruckScreens)
#include "tst_truck_screens.moc"
