// The report screen in the status station, offscreen, on a demo folder with
// past days: opened by openReportScreen as the menu will, used by keyboard,
// its figures and summaries checked against SQL on the folder's database,
// the printout written as a PDF and looked at; the station's selectors after
// it closes; the approval-box dialog; the refusals.
#include "app/startup.h"
#include "data/station.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "status/open.h"
#include "status/rview_form.h"
#include "support/modaldriver.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

using namespace st;
namespace ID = ui::ID;

namespace {

const QString kQuitText = QStringLiteral(" 일보 확인을 종료하시겠습니까?");
const QString kQuitTitle = QStringLiteral("일보 인쇄");


// A number of the folder's shipping database.
double sqlNumber(const QString &dbFile, const QString &sql)
{
    double v = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(dbFile);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                v = q.value(0).toDouble();
            else
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return v;
}





double figure(QWidget *form, const QString &box)
{
    return tst::child<ui::TextBox>(form, box)->number();
}

// Quits the screen with its quit button and Yes.
void quit(tst::StationFixture &f, QWidget *form)
{
    f.boxes().expect(kQuitText, kQuitTitle, ID::Yes);
    tst::pressByKey(form, QStringLiteral("Command6"));
}

QString slipCondition(const QString &from, const QString &to)
{
    return QStringLiteral("chek NOT IN (1, 5) AND date BETWEEN '%1' AND '%2'").arg(from, to);
}

} // namespace

class TstRview : public QObject {
    Q_OBJECT

    // Opens the screen over an opened status station with its main form, runs
    // body while it is open and quits it with Yes unless body closed it. The
    // body adds the windows it opens to the one driver.
    void withScreen(tst::StationFixture &f, const std::function<void(RviewForm &, tst::ModalDriver &)> &body)
    {
        if (!f.g().mirox.get())
            openMainForm(f.station());
        tst::ModalDriver d;
        d.on(QStringLiteral("rview"), [&](QWidget *w) {
            QPointer<QWidget> form(w);
            body(*qobject_cast<RviewForm *>(w), d);
            if (form && !static_cast<ui::Form *>(form.data())->released())
                quit(f, form);
        });
        openReportScreen(f.station());
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    }

private slots:
    // The dispatcher's path in the running station: the first of the month
    // in Text20, the day in Text21, Tab; "거래처별(A4)", preview off, print:
    // a PDF with the title, the firm, the range and the totals in an
    // embedded Korean font; then quit, Yes, and quit the station.
    void keyboardPath()
    {
        tst::StationFixture f(tst::StationFixture::statusWithHistory(10, false));
        const QString db = f.file(QStringLiteral("data/shipping.sqlite"));
        double figures[4] = {};
        double sqlMonth = 0, sqlPublic = 0;
        int gridRows = -1;
        QString png;
        const int code = tst::runUntilMain(f.station(), [&](Station &s) {
            tst::ModalDriver d;
            d.on(QStringLiteral("rview"), [&](QWidget *w) {
                tst::typeInto(w, QStringLiteral("Text20"), QStringLiteral("2024.03.01"));
                tst::typeInto(w, QStringLiteral("Text21"), QStringLiteral("2024.03.07"));
                figures[0] = figure(w, QStringLiteral("Text1"));
                figures[1] = figure(w, QStringLiteral("Text7"));
                figures[2] = figure(w, QStringLiteral("Text2"));
                figures[3] = figure(w, QStringLiteral("Text4"));
                tst::pressByKey(w, QStringLiteral("Command1"));
                gridRows = tst::child<ui::Grid>(w, QStringLiteral("Grid1"))->model()->rowCount();
                tst::pressByKey(w, QStringLiteral("chk미리보기"));
                tst::pressByKey(w, QStringLiteral("Command2"));
                png = tst::savePng(w, QStringLiteral("rview-ger_SONG"));
                quit(f, w);
            });
            openReportScreen(s);
            QVERIFY2(d.ok(), qPrintable(d.report()));
            f.quitByEsc();
        });
        QCOMPARE(code, 0);
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        qInfo("report screen: %s", qPrintable(png));

        sqlMonth = sqlNumber(db, QStringLiteral("SELECT SUM(lube) FROM songjang WHERE ") + slipCondition("2024.03.01", "2024.03.07"));
        sqlPublic = sqlNumber(db, QStringLiteral("SELECT SUM(lube) FROM songjang WHERE substr(scode,1,1) = '2' AND ")
                                      + slipCondition("2024.03.01", "2024.03.07"));
        QVERIFY(sqlMonth > 100);
        QCOMPARE(figures[0], sqlMonth);
        QCOMPARE(figures[1], sqlPublic);
        QCOMPARE(figures[2], sqlMonth);
        QCOMPARE(figures[3], sqlPublic);
        // Company 1, asphalt: one line per customer, site and mix, with the runs.
        const double lines = sqlNumber(
            db, QStringLiteral("SELECT COUNT(*) FROM (SELECT scode, hcode, bcode FROM songjang WHERE %1 AND hon = 0"
                               " AND (법인코드 = '001' OR TRIM(법인코드) = '') UNION"
                               " SELECT scode, hcode, bcode FROM wator WHERE chek NOT IN (1, 5)"
                               " AND wdate BETWEEN '2024.03.01' AND '2024.03.07')")
                    .arg(slipCondition("2024.03.01", "2024.03.07")));
        QCOMPARE(double(gridRows), lines);

        const QStringList pdfs = QDir(f.file(QStringLiteral("pdf"))).entryList({QStringLiteral("*.pdf")});
        QCOMPARE(pdfs, QStringList({QStringLiteral("ger_SONG-20240307-083000.pdf")}));
        const QString pdf = f.file(QStringLiteral("pdf/") + pdfs.first());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString text = tst::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("거래처별 출하일보")), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("곰달 아스콘 (주)")));
        QVERIFY(text.contains(QStringLiteral("2024.03.01 (금)")));
        QVERIFY(text.contains(QStringLiteral("2024.03.07 (목)")));
        // The total of the lines (company 1, asphalt) in the summary band.
        const double tons = sqlNumber(db, QStringLiteral("SELECT SUM(lube) FROM songjang WHERE %1 AND hon = 0 AND (법인코드 = '001' OR TRIM(법인코드) = '')")
                                              .arg(slipCondition("2024.03.01", "2024.03.07")));
        const QString total = eng::picture(tons, QStringLiteral("9,999,999.99")).trimmed();
        QVERIFY2(text.contains(total), qPrintable(total));
        QVERIFY(text.contains(QStringLiteral("담  당")) || text.contains(QStringLiteral("담 당")));
        const QString fonts = tst::runTool(QStringLiteral("pdffonts"), {pdf});
        QVERIFY2(fonts.contains(QStringLiteral("Nanum")) && fonts.contains(QStringLiteral(" yes ")), qPrintable(fonts));
        tst::pdfPageToPng(pdf, QStringLiteral("rview-ger_SONG-page"), 80);
    }

    // The screen forces company 1, asphalt and the 곰달 title; the station
    // gets its own back when the screen closes, and the status form on
    // "전체" refreshes to the grid, slip list and totals it showed before.
    void selectorsComeBack()
    {
        tst::StationFixture f(tst::StationFixture::statusWithHistory());
        openMainForm(f.station());
        ui::Form *vomu = f.g().mirox.get().data();
        // The company selector's Combo1 (the form's own Combo1 is its menu).
        auto *combo = vomu->findChild<QWidget *>(QStringLiteral("회사명1"))->findChild<ui::ComboBox *>(QStringLiteral("Combo1"));
        combo->setCurrentIndex(2);
        Q_EMIT combo->activated(2); // "전체"
        f.g().jepum_jong = 4.0;
        auto screen = [&] {
            QStringList s;
            for (const char *grid : {"Grid3", "Grid1"})
                s << QString::number(vomu->findChild<ui::Grid *>(QString::fromUtf8(grid))->model()->rowCount());
            for (const char *box : {"Text3", "Text4", "Text6", "Text13", "Text14", "Text15", "Text16"})
                s << vomu->findChild<ui::TextBox *>(QString::fromUtf8(box))->text();
            return s;
        };
        tst::pressByKey(vomu, QStringLiteral("cmdRefresh"));
        const QStringList before = screen();
        double inside[2] = {};
        withScreen(f, [&](RviewForm &, tst::ModalDriver &) {
            inside[0] = f.g().company_jong.get();
            inside[1] = f.g().jepum_jong.get();
        });
        QCOMPARE(inside[0], 1.0);
        QCOMPARE(inside[1], 1.0);
        QCOMPARE(f.g().company_jong.get(), 3.0);
        QCOMPARE(f.g().jepum_jong.get(), 4.0);
        QCOMPARE(f.g().tform7.get(), QStringLiteral("곰달/푸실공영 아스콘(주)"));
        QVERIFY(vomu->isEnabled());
        tst::pressByKey(vomu, QStringLiteral("cmdRefresh"));
        QCOMPARE(screen(), before);
    }

    // Refusals: an impossible date loads nothing; print before any summary
    // of the run gives a notice; Text20 alone reloads nothing; a reload keeps
    // the summary; summary 6 after 7 shows the load's range total.
    void refusalsAndReloads()
    {
        tst::StationFixture f(tst::StationFixture::statusWithHistory());
        withScreen(f, [&](RviewForm &form, tst::ModalDriver &) {
            const double day = figure(&form, QStringLiteral("Text1"));
            f.boxes().expect(QStringLiteral("인쇄할 일보가 없습니다.\r먼저 일보를 고르십시오."), QStringLiteral("확인"), ID::OK);
            tst::pressByKey(&form, QStringLiteral("Command2"));

            f.boxes().expectContaining(QStringLiteral("2024.02.30"), QStringLiteral("입력 확인"), ID::OK);
            tst::typeInto(&form, QStringLiteral("Text21"), QStringLiteral("2024.02.30"));
            QCOMPARE(QApplication::focusWidget(), tst::child<QWidget>(&form, QStringLiteral("Text21")));
            QCOMPARE(figure(&form, QStringLiteral("Text1")), day);
            tst::typeInto(&form, QStringLiteral("Text21"), QStringLiteral("2024.03.07"));

            tst::typeInto(&form, QStringLiteral("Text20"), QStringLiteral("2024.03.01"));
            QCOMPARE(figure(&form, QStringLiteral("Text1")), day); // not until Text21 is left
            QCOMPARE(f.g().start_date1.get(), QDate(2024, 3, 7));
            tst::typeInto(&form, QStringLiteral("Text20"), QStringLiteral("2024.03.07"));

            tst::pressByKey(&form, QStringLiteral("Command10")); // planned: LUBE_TOTAL is the planned sum
            const double planned = f.g().lube_total.get();
            QVERIFY(planned != day);
            tst::pressByKey(&form, QStringLiteral("Command7"));
            QCOMPARE(figure(&form, QStringLiteral("Text1")), day);
            QCOMPARE(f.g().lube_total.get(), day);
            const int lines = form.result()->recordCount();

            tst::typeInto(&form, QStringLiteral("Text21"), QStringLiteral("2024.03.07")); // a reload
            QCOMPARE(f.g().finame.get(), QStringLiteral("GER_SONG"));
            QCOMPARE(form.result()->recordCount(), lines);
            QCOMPARE(tst::child<QLabel>(&form, QStringLiteral("Label1"))->text(), QStringLiteral("거래처별 상세"));
        });
    }

    // The first column is typed into and lands in myResult4 (and so in the
    // printout); a move puts the focus back in the first column.
    void firstColumnEdit()
    {
        tst::StationFixture f(tst::StationFixture::statusWithHistory());
        withScreen(f, [&](RviewForm &form, tst::ModalDriver &) {
            tst::pressByKey(&form, QStringLiteral("Command4")); // by mix: bcode first
            auto *grid = tst::child<ui::Grid>(&form, QStringLiteral("Grid1"));
            QVERIFY(grid->hasFocus());
            QCOMPARE(grid->activeColumn(), 1);
            QTest::keyClick(grid, Qt::Key_Right);
            QCOMPARE(grid->activeColumn(), 1);
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(f.g().now_recno.get(), 2.0);
            grid->edit(grid->currentIndex());
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(editor);
            editor->selectAll();
            tst::typeText(editor, QStringLiteral("X9"));
            QPointer<QLineEdit> open(editor);
            QTest::keyClick(editor, Qt::Key_Return);
            // The item view commits an Enter from the event loop.
            QVERIFY(QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 2000));
            eng::LocalTable t(f.file(QStringLiteral("myResult4.dbf")), eng::LocalTable::Mode::Shared,
                              eng::LocalTableOptions{.readOnly = true});
            t.go(2);
            QCOMPARE(t.value(u"bcode").toText().trimmed(), QStringLiteral("X9"));

            // Ctrl+P: the widths of the grid's three columns (fewer than 11).
            f.boxes().expectContaining(QStringLiteral(" 3 :"), QString(), ID::OK);
            QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
            QFile doc(f.file(QStringLiteral("REPORT1.DOC")));
            QVERIFY(doc.open(QIODevice::ReadOnly));
            QCOMPARE(doc.readAll().count('\r'), 3);
        });
    }

    // A truck number of four or more characters stays as typed and opens no
    // picker, even when no truck has it; fewer open the truck picker as a
    // bare pick (HEAD 10), and the box takes the first four characters of
    // what it hands back, also when it is left with Esc; it writes into no
    // box of the screen.
    void truckBox()
    {
        tst::StationFixture f(tst::StationFixture::statusWithHistory());
        withScreen(f, [&](RviewForm &form, tst::ModalDriver &d) {
            auto *box = tst::child<ui::TextBox>(&form, QStringLiteral("검색차번호"));
            QCOMPARE(box->text(), QStringLiteral(" "));
            tst::typeInto(&form, QStringLiteral("검색차번호"), QStringLiteral("9999X"));
            QCOMPARE(box->text(), QStringLiteral("9999X"));
            QVERIFY(QApplication::focusWidget() != box);

            const QString figure = tst::child<ui::TextBox>(&form, QStringLiteral("Text7"))->text();
            QString handed;
            d.on(QStringLiteral("car"), [&](QWidget *w) {
                QCOMPARE(f.g().head.get(), 10.0);
                QCOMPARE(f.g().look_code.get(), QStringLiteral("35"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                handed = static_cast<ui::Form *>(w)->retval;
            });
            tst::typeInto(&form, QStringLiteral("검색차번호"), QStringLiteral("35"));
            QCOMPARE(d.pending(), 0);
            QVERIFY(!handed.trimmed().isEmpty());
            QCOMPARE(box->text(), handed.left(4));
            QCOMPARE(tst::child<ui::TextBox>(&form, QStringLiteral("Text7"))->text(), figure);
        });
    }

    // The approval boxes: the dialog edits the row of the summary's own
    // layout; "취  소" puts it back; a count of 8 is refused; a second
    // print of "거래처별(A5)" uses the row of the first.
    void approvalBoxes()
    {
        tst::StationFixture f(tst::StationFixture::statusWithHistory());
        withScreen(f, [&](RviewForm &form, tst::ModalDriver &d) {
            tst::pressByKey(&form, QStringLiteral("Command13"));
            d.on(QStringLiteral("결재난대화상자"), [&](QWidget *w) {
                auto *count = tst::child<ui::TextBox>(w, QStringLiteral("Text1"));
                QCOMPARE(count->text().trimmed(), QStringLiteral("3"));
                count->setFocus();
                QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
                tst::typeText(count, QStringLiteral("8"));
                f.boxes().expect(QStringLiteral("결재 칸수는 0 에서 7 까지입니다."), QStringLiteral("확인"), ID::OK);
                QTest::keyClick(count, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), count);
                QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
                tst::typeText(count, QStringLiteral("2"));
                QTest::keyClick(count, Qt::Key_Tab);
                tst::typeText(QApplication::focusWidget(), QStringLiteral("과  장"));
                tst::pressByKey(w, QStringLiteral("Command3")); // 취  소
            });
            d.on(QStringLiteral("결재난대화상자"), [&](QWidget *w) {
                QCOMPARE(tst::child<ui::TextBox>(w, QStringLiteral("Text1"))->text().trimmed(), QStringLiteral("3"));
                QCOMPARE(tst::child<ui::TextBox>(w, QStringLiteral("결재1"))->text().trimmed(), QStringLiteral("담  당"));
                auto *second = tst::child<ui::TextBox>(w, QStringLiteral("결재2"));
                second->setFocus();
                QTest::keyClick(second, Qt::Key_A, Qt::ControlModifier);
                tst::typeText(second, QStringLiteral("과  장"));
                tst::pressByKey(w, QStringLiteral("Command2")); // 완 료
            });
            tst::pressByKey(&form, QStringLiteral("Command9"));
            tst::pressByKey(&form, QStringLiteral("Command9"));
            QCOMPARE(d.pending(), 0);
            QCOMPARE(f.g().lookup(QStringLiteral("결재32")).toText(), QStringLiteral("과  장"));

            f.g().결재32 = eng::Value(QStringLiteral("다른 값"));
            form.findChild<ui::CheckBox *>(QStringLiteral("chk미리보기"))->setChecked(false);
            tst::pressByKey(&form, QStringLiteral("Command2"));
            QCOMPARE(f.g().finame.get(), QStringLiteral("ger_SONG_A5"));
            f.g().결재32 = eng::Value(QStringLiteral("다른 값"));
            tst::pressByKey(&form, QStringLiteral("Command2"));
            QCOMPARE(f.g().lookup(QStringLiteral("결재32")).toText(), QStringLiteral("과  장"));
            eng::Cursor &seo = f.station().areas().area(QStringLiteral("CHUL_SEO"));
            QCOMPARE(seo.recordCount(), 1);
            QCOMPARE(QDir(f.file(QStringLiteral("pdf"))).entryList({QStringLiteral("ger_SONG_A5-*.pdf")}).size(), 2);
        });
    }

    // Every layout of the screen prints, and a missing one is an Err_chk
    // naming it with nothing written.
    void everyLayoutPrints()
    {
        tst::StationFixture f(tst::StationFixture::statusWithHistory());
        withScreen(f, [&](RviewForm &form, tst::ModalDriver &) {
            tst::typeInto(&form, QStringLiteral("Text20"), QStringLiteral("2024.03.01"));
            tst::typeInto(&form, QStringLiteral("Text21"), QStringLiteral("2024.03.07"));
            form.findChild<ui::CheckBox *>(QStringLiteral("chk미리보기"))->setChecked(false);
            for (const char *b : {"Command1", "Command13", "Command3", "Command4", "Command7", "Command10", "Command12"}) {
                tst::pressByKey(&form, QString::fromUtf8(b));
                tst::pressByKey(&form, QStringLiteral("Command2"));
            }
            const QStringList pdfs = QDir(f.file(QStringLiteral("pdf"))).entryList({QStringLiteral("*.pdf")});
            QCOMPARE(pdfs.size(), 7);
            // Page 1 of each, to look at.
            for (const QString &pdf : pdfs)
                tst::pdfPageToPng(f.file(QStringLiteral("pdf/") + pdf), QStringLiteral("rview-") + pdf.section(u'-', 0, 0));
            tst::pressByKey(&form, QStringLiteral("Command7"));
            tst::savePng(&form, QStringLiteral("rview-SANGSE_SONG"));
            QFile::remove(f.file(QStringLiteral("print/SANGSE_SONG.frx")));
            f.boxes().expectContaining(QStringLiteral("SANGSE_SONG"), ui::kErrChkTitle, ID::Yes);
            tst::pressByKey(&form, QStringLiteral("Command2"));
            QCOMPARE(QDir(f.file(QStringLiteral("pdf"))).entryList({QStringLiteral("*.pdf")}).size(), 7);
            QCOMPARE(f.g().finame.get(), QStringLiteral("SANGSE_SONG"));
        });
    }
};

QTEST_MAIN(TstRview)
#include "tst_rview.moc"
