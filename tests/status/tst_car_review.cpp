// The truck list car_review1 in the running stations on a demo folder,
// offscreen: by keyboard on the status form (Ctrl+Tab from the schedule
// grid, Tab into Text18, "87" and Enter open car_disp1 of truck 4087 with
// the figures SQL gives; Enter on a row does the same; a search that finds
// nothing goes to the schedule grid), its rows against SQL, enlarged and
// shrunk; the shipping console starts with the same list. Then the refresh
// on the real slip view: another station's slip appears, a failing re-query
// and a table file another program holds keep the last list with one
// Err_chk. The truck picker from the frame and the labels. And CAR_VIEW
// from its launcher stub: its rows, a header click and a rebuild.
#include "app/startup.h"
#include "common/modules.h"
#include "data/station.h"
#include "engine/cp949.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "status/car_review.h"
#include "status/car_view_form.h"
#include "status/open.h"
#include "status/truck_list.h"
#include "status/truck_trips.h"
#include "support/modaldriver.h"
#include "support/sql_peer.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace st;
namespace ID = ui::ID;

namespace {

const QString kDay = QStringLiteral("2024.03.07");

tst::StationFixture::Options status()
{
    tst::StationFixture::Options o;
    o.kind = StationKind::Status;
    o.open = false;
    return o;
}

CarReview *panelOf(Station &s)
{
    return s.g().mirox.get()->findChild<CarReview *>(QStringLiteral("car_review1"));
}

// The list as shown: cno|탕수|출하량 per row.
QStringList shownRows(ui::Grid *g)
{
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        out << QStringLiteral("%1|%2|%3")
                   .arg(g->model()->index(r, 0).data().toString().trimmed(), g->model()->index(r, 1).data().toString().trimmed(),
                        g->model()->index(r, 2).data().toString().trimmed());
    return out;
}

// The same by SQL over the slips of the day (the slip view holds the work
// day): trips without status 1, loads without 1 and 5, every truck and
// driver, ordered by truck and driver.
QStringList sqlRows(tst::SqlPeer &db)
{
    QStringList out;
    const QList<QVariantList> rows = db.rows(
        QStringLiteral("SELECT cno, SUM(CASE WHEN chek <> 1 THEN 1 ELSE 0 END), SUM(CASE WHEN chek NOT IN (1, 5) THEN lube ELSE 0 END)"
                       " FROM songjang WHERE date = ? GROUP BY cno, name ORDER BY cno, name"),
        {kDay});
    for (const QVariantList &r : rows)
        out << QStringLiteral("%1|%2|%3").arg(r[0].toString().trimmed(), r[1].toString(), eng::picture(r[2].toDouble(), QStringLiteral("999.99")).trimmed());
    return out;
}

} // namespace

class TstCarReview : public QObject {
    Q_OBJECT

private slots:
    void statusStationByKeyboard()
    {
        tst::StationFixture f(status());
        tst::SqlPeer db(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("check"));
        const QList<QVariantList> truck = db.rows(
            QStringLiteral("SELECT SUM(CASE WHEN lube > 0 AND TRIM(chek_cont) NOT IN ('삭제', '회차') THEN 1 ELSE 0 END), SUM(lube)"
                           " FROM songjang WHERE date = ? AND chek NOT IN (1, 5) AND cno = '4087'"),
            {kDay});
        QStringList shown, normalRows, trips, trips2;
        QString caption, firstCaption, count, enlargedCount, shrunkCount, enlargedCaption, firstName, boxAfter, cellAfterMiss;
        int grownBy = 0, shrunkBy = 0;
        bool firstIsTop = false, listFocused = false, searchFocused = false, disabledMeanwhile = false, enabledAfter = false, backInGrid3 = false;
        const int code = tst::runUntilMain(f.station(), [&](Station &s) {
            CarReview *p = panelOf(s);
            ui::Grid *grid3 = s.g().mirox.get()->findChild<ui::Grid *>(QStringLiteral("Grid3"));
            normalRows = shownRows(p->Grid2());
            count = p->Text1()->text();
            tst::savePng(s.g().mirox.get().data(), QStringLiteral("vomu-car_review1"));

            // Enlarged and shrunk by keyboard.
            const int h = p->Grid2()->height();
            tst::pressByKey(s.g().mirox.get().data(), QStringLiteral("Command9"));
            grownBy = p->Grid2()->height() - h;
            enlargedCount = p->Text1()->text();
            enlargedCaption = p->Command9()->text();
            tst::savePng(s.g().mirox.get().data(), QStringLiteral("vomu-car_review1-enlarged"));
            tst::pressByKey(s.g().mirox.get().data(), QStringLiteral("Command9"));
            shrunkBy = h - p->Grid2()->height() + grownBy;
            shrunkCount = p->Command9()->text();

            // From the schedule grid to the list and on to the search box.
            tst::ModalDriver d;
            d.on(QStringLiteral("car_disp1"), [&](QWidget *w) {
                for (int i = 1; i <= 3; ++i)
                    trips << tst::child<ui::TextBox>(w, QStringLiteral("Text%1").arg(i))->text().trimmed();
                disabledMeanwhile = !s.g().mirox.get()->isEnabled();
                tst::savePng(w, QStringLiteral("car_disp1-from-car_review1"));
                QTest::keyClick(tst::child<ui::Grid>(w, QStringLiteral("Grid1")), Qt::Key_Return);
            });
            d.on(QStringLiteral("car_disp1"), [&](QWidget *w) {
                trips2 << tst::child<ui::TextBox>(w, QStringLiteral("Text2"))->text().trimmed();
                QTest::keyClick(tst::child<ui::Grid>(w, QStringLiteral("Grid1")), Qt::Key_Return);
            });
            grid3->setFocus();
            QTest::keyClick(grid3, Qt::Key_Tab, Qt::ControlModifier);
            listFocused = QApplication::focusWidget() == p->Grid2();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            searchFocused = QApplication::focusWidget() == p->Text18();
            tst::typeText(p->Text18(), QStringLiteral("87"));
            QTest::keyClick(p->Text18(), Qt::Key_Return);
            const eng::Cursor &list = s.areas().area(kTruckListAlias);
            firstName = list.value(u"name").toText().trimmed();
            caption = truckCaption(list.value(u"cno").toText(), list.value(u"name").toText());
            enabledAfter = s.g().mirox.get()->isEnabled();
            boxAfter = p->Text18()->text();
            // Enter on the list's current row opens the same truck.
            p->Grid2()->setFocus();
            QTest::keyClick(p->Grid2(), Qt::Key_Return);
            // A click on the empty box: the first listed truck.
            d.on(QStringLiteral("car_disp1"), [&](QWidget *w) {
                trips2 << tst::child<ui::TextBox>(w, QStringLiteral("Text2"))->text().trimmed();
                QTest::keyClick(tst::child<ui::Grid>(w, QStringLiteral("Grid1")), Qt::Key_Return);
            });
            tst::clickWidget(p->Text18());
            const eng::Cursor &first = s.areas().area(kTruckListAlias);
            firstCaption = truckCaption(first.value(u"cno").toText(), first.value(u"name").toText()).trimmed();
            firstIsTop = first.recno() == 1;
            QVERIFY2(d.ok(), qPrintable(d.report()));

            // A truck nobody drove: the schedule grid's customer column.
            p->Text18()->setFocus();
            tst::typeText(p->Text18(), QStringLiteral("99"));
            QTest::keyClick(p->Text18(), Qt::Key_Return);
            backInGrid3 = QApplication::focusWidget() == grid3 && grid3->activeColumn() == 3;
            cellAfterMiss = p->Text18()->text();
            shown = shownRows(p->Grid2());
            f.quitByEsc();
        });
        QCOMPARE(code, 0);
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));

        // The demo day has a void, a return trip, a reissue, a trip-only
        // correction and 4087 under two names: SQL gives the same rows.
        QCOMPARE(normalRows, sqlRows(db));
        QCOMPARE(count, truckCountText(normalRows.size()));
        QCOMPARE(grownBy, 350);
        QCOMPARE(shrunkBy, 350);
        QCOMPARE(enlargedCaption, QStringLiteral("축소"));
        QCOMPARE(enlargedCount, QStringLiteral("운행: %1대").arg(normalRows.size()));
        QCOMPARE(shrunkCount, QStringLiteral("확대"));

        QVERIFY(listFocused);
        QVERIFY(searchFocused);
        QVERIFY(disabledMeanwhile);
        QVERIFY(enabledAfter);
        QCOMPARE(boxAfter, QString());
        QCOMPARE(firstName, QStringLiteral("이강민")); // of 이강민 and 이강호, the first listed
        QCOMPARE(trips, (QStringList{tripCountText(truck[0][0].toInt()), caption.trimmed(),
                                     eng::picture(truck[0][1].toDouble(), QStringLiteral("9,999,999.99")).trimmed()}));
        QCOMPARE(trips2.value(0), trips.value(1));
        QCOMPARE(trips2.value(1), firstCaption);
        QVERIFY(firstIsTop);
        QVERIFY(backInGrid3);
        QCOMPARE(cellAfterMiss, QString());
        QCOMPARE(shown, normalRows);
    }

    void shippingStationStartsWithTheList()
    {
        tst::StationFixture f(tst::StationFixture::Options{.open = false});
        tst::SqlPeer db(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("check"));
        QStringList rows;
        QString count;
        const int code = tst::runUntilMain(f.station(), [&](Station &s) {
            CarReview *p = panelOf(s);
            rows = shownRows(p->Grid2());
            count = p->Text1()->text();
            tst::savePng(s.g().mirox.get().data(), QStringLiteral("mirox-car_review1"));
            f.boxes().expectContaining(QStringLiteral("종료하시겠습니까?"), QStringLiteral("종료 확인"), ID::Yes);
            s.g().mirox.get()->setFocus();
            QTest::keyClick(s.g().mirox.get().data(), Qt::Key_Escape);
        });
        QCOMPARE(code, 0);
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QCOMPARE(rows, sqlRows(db));
        QCOMPARE(count, truckCountText(rows.size()));
    }

    // The refresh on the real slip view: s_date and e_date set, another
    // station's slip in the list; a failing re-query and a held table file
    // each give one Err_chk and leave the list as it was.
    void refreshOnTheView()
    {
        tst::StationFixture f(tst::StationFixture::Options{.kind = StationKind::Status});
        openMainForm(f.station());
        Station &s = f.station();
        tst::SqlPeer db(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("peer"));
        CarReview *p = panelOf(s);
        const QStringList before = shownRows(p->Grid2());
        QVERIFY(!before.isEmpty());
        s.g().s_date = QDate(2020, 1, 1);
        QVERIFY(db.exec(QStringLiteral("INSERT INTO songjang (date, time, cno, name, chek, lube, bno, code, cono) VALUES (?, '1530', '  12', '새기사', 0, 12.34, '1', 1, 9001)"),
                        {kDay}));
        p->grid2().init();
        QCOMPARE(s.g().s_date.get(), QDate(2024, 1, 1));
        QCOMPARE(s.g().e_date.get(), QDate(2024, 3, 7));
        const QStringList after = shownRows(p->Grid2());
        QCOMPARE(after.size(), before.size() + 1);
        QCOMPARE(after.first(), QStringLiteral("12|1|12.34")); // "  12" sorts first
        QCOMPARE(p->Text1()->text(), truckCountText(after.size()));
        QCOMPARE(s.areas().area(kTruckListAlias).recno(), 1);
        QCOMPARE(s.g().no_recno.get().toNumber(), 1.0);

        // The server refuses the re-query: the last list stays.
        QVERIFY(db.exec(QStringLiteral("ALTER TABLE songjang RENAME TO songjang_away")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO songjang_away (date, cno, name, chek, lube, cono) VALUES (?, '  13', '또기사', 0, 1, 9002)"), {kDay}));
        f.boxes().expectContaining(QStringLiteral("car_review1.grid2.init"), ui::kErrChkTitle, ID::Yes);
        p->grid2().init();
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QCOMPARE(shownRows(p->Grid2()), after);
        QVERIFY(db.exec(QStringLiteral("ALTER TABLE songjang_away RENAME TO songjang")));

        // Another program holds the table file: Err_chk names it, the list
        // stays and is shown from the file.
        {
            eng::LocalTable other(s.path(kTruckListFile));
            f.boxes().expectContaining(QStringLiteral("c_차량일운행"), ui::kErrChkTitle, ID::Yes);
            p->grid2().init();
            QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
            QCOMPARE(shownRows(p->Grid2()), after);
        }
        p->grid2().init();
        QCOMPARE(shownRows(p->Grid2()).size(), after.size() + 1);
        QVERIFY(p->Grid2()->recordSource() == s.areas().find(kTruckListAlias));
    }

    // The double-clicks on the frame, the title and the search caption open
    // the truck picker with HEAD 10 and FORM_chk the main form: the frame to
    // pick on the remembered truck, the labels to maintain from the first.
    void pickerFromThePanel_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<double>("recno");
        QTest::newRow("frame Shape4: pick") << "Shape4" << false << 4.0;
        QTest::newRow("title Label10: maintain") << "Label10" << true << 1.0;
        QTest::newRow("caption Label1: maintain") << "Label1" << true << 1.0;
    }
    void pickerFromThePanel()
    {
        QFETCH(QString, control);
        QFETCH(bool, editing);
        QFETCH(double, recno);
        tst::StationFixture f(tst::StationFixture::Options{.kind = StationKind::Status});
        openMainForm(f.station());
        Globals &g = f.g();
        g.car_RECNO = 4.0;
        double head = 0, recnoSeen = 0;
        bool editingSeen = !editing, toMain = false;
        tst::ModalDriver d;
        d.on(QStringLiteral("car"), [&](QWidget *) {
            head = g.head.get();
            editingSeen = g.isediting.get();
            recnoSeen = g.car_RECNO.get();
            toMain = g.form_chk.get().data() == g.mirox.get().data();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QTest::mouseDClick(panelOf(f.station())->findChild<QWidget *>(control), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QCOMPARE(head, 10.0);
        QCOMPARE(editingSeen, editing);
        QCOMPARE(recnoSeen, recno);
        QVERIFY(toMain);
        QVERIFY(g.mirox.get()->isEnabled());
    }

    // CAR_VIEW: the trucks of the view without voids and with trip-only
    // loads left out, "   N 대"; "기사명" orders by driver and marks its
    // header, im_car keeps its order and row; a double-click rebuilds.
    void carView()
    {
        tst::StationFixture f(tst::StationFixture::Options{.kind = StationKind::Status});
        openMainForm(f.station());
        Station &s = f.station();
        tst::SqlPeer db(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("peer"));
        const int trucks = db.value(QStringLiteral("SELECT COUNT(DISTINCT cno) FROM songjang WHERE date = ? AND chek <> 1"), {kDay}).toInt();
        const QList<QVariantList> of4087 = db.rows(
            QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN chek <> 5 THEN lube ELSE 0 END) FROM songjang WHERE date = ? AND chek <> 1 AND cno = '4087'"), {kDay});
        eng::Cursor &cars = s.areas().area(QStringLiteral("im_car"));
        cars.go(3);
        const QString carOrder = cars.orderText();
        QString countText, header2Colour, line4087;
        QStringList byName, rebuilt;
        int countBefore = 0;
        tst::ModalDriver d;
        d.on(QStringLiteral("CAR_VIEW"), [&](QWidget *w) {
            auto *form = static_cast<CarViewForm *>(w);
            auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
            countText = tst::child<ui::TextBox>(w, QStringLiteral("Text1"))->text();
            countBefore = grid->model()->rowCount();
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 0).data().toString() == u"4087")
                    line4087 = grid->model()->index(r, 2).data().toString().trimmed() + u'|'
                               + grid->model()->index(r, 3).data().toString().trimmed();
            grid->headerClick(2);
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                byName << grid->model()->index(r, 1).data().toString().trimmed();
            header2Colour = grid->model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>().name();
            tst::savePng(w, QStringLiteral("CAR_VIEW"));
            QVERIFY(form->markedColumn() == 2);
            QVERIFY(db.exec(QStringLiteral("INSERT INTO songjang (date, cno, name, chek, lube, cono) VALUES (?, '0001', '가기사', 0, 3, 9003)"), {kDay}));
            s.areas().area(QStringLiteral("chul_song")).requery();
            grid->dblClick(1);
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                rebuilt << grid->model()->index(r, 0).data().toString();
            tst::pressByKey(w, QStringLiteral("Command1"));
        });
        // As the maintenance launcher runs it: by its stub file.
        QVERIFY(QFile::exists(f.file(QStringLiteral("FORM/CAR_VIEW.FRM"))));
        runModuleFile(s, f.file(QStringLiteral("FORM/CAR_VIEW.FRM")));
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QCOMPARE(countBefore, trucks);
        QCOMPARE(countText, carViewCountText(trucks));
        QCOMPARE(line4087, QStringLiteral("%1|%2").arg(of4087[0][0].toInt()).arg(eng::picture(of4087[0][1].toDouble(), QStringLiteral("9,999.99")).trimmed()));
        QStringList sorted = byName;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return eng::cp949::encode(a) < eng::cp949::encode(b); });
        QCOMPARE(byName, sorted);
        QCOMPARE(header2Colour, QColor(255, 0, 0).name());
        QCOMPARE(rebuilt.size(), trucks + 1);
        QCOMPARE(cars.recno(), 3);
        QCOMPARE(cars.orderText(), carOrder);
    }
};

QTEST_MAIN(TstCarReview)
#include "tst_car_review.moc"
