// The past-day screens through the running shipping station on the demo
// folder, by keyboard: the launcher runs "o_chul1" (yesterday typed, Tab,
// the arrows through grid3, the view modes, the truck summary, today
// refused, a day without files, Esc) and "배차현황" (its day files below the
// share that drive G: maps, the date, Tab, the list; SODBF\IM_SONG, which
// the slip list holds, unchanged byte for byte). Pictures of both.
#include "app/startup.h"
#include "common/modules.h"
#include "data/station.h"
#include "engine/local_table.h"
#include "engine/work_areas.h"
#include "status/def_grid.h"
#include "status/dispatch_form.h"
#include "status/dispatch_status.h"
#include "status/grid_car.h"
#include "status/grid_ini_component.h"
#include "status/o_chul1_form.h"
#include "status/past_day.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QSet>
#include <QTest>

using namespace st;

namespace {

double boxNumber(QWidget *form, const char *name)
{
    return tst::child<ui::TextBox>(form, QString::fromLatin1(name))->number();
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void activate(QWidget *w)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

class TstPastDayScreens : public QObject {
    Q_OBJECT

private slots:
    void review()
    {
        tst::StationFixture f;
        Station &s = f.station();
        openMainForm(s);
        activate(s.window());
        ui::Form *console = s.g().mirox.get().data();
        const QString yesterday = f.demo().batchDay;
        QCOMPARE(yesterday, QStringLiteral("2024.03.06"));

        runModuleFile(s, f.file(QStringLiteral("FORM/o_chul1.FRM")));
        auto *form = qobject_cast<OChul1Form *>(s.g().ochul1_name.get().data());
        QVERIFY(form);
        QVERIFY(!console->isEnabled());
        activate(form);
        auto *date = tst::child<ui::TextBox>(form, QStringLiteral("Text6"));
        QCOMPARE(date->text(), yesterday);
        QCOMPARE(boxNumber(form, "Text1"), 0.0);
        QCOMPARE(form->slipCopy().count(), 0);
        // 200 ms later the schedule grid, with one blank row numbered 1.
        QVERIFY(!form->grid3());
        f.clock().advance(200);
        QVERIFY(form->grid3());
        f.clock().advance(100);
        QCOMPARE(form->scheduleCopy().count(), 1);
        QCOMPARE(form->scheduleCopy().value(u"CODE").toNumber(), 1.0);
        QCOMPARE(form->grid3()->columnCount(), 15);

        // Yesterday typed, Tab: the schedule totals at once, production 0.
        date->setFocus();
        tst::typeInto(form, QStringLiteral("Text6"), yesterday);
        eng::LocalTable ye(f.file(QStringLiteral("YEDBF/YE240306.DBF")));
        eng::LocalTable so(f.file(QStringLiteral("SODBF/SO240306.DBF")));
        const ScheduleTotals sched = scheduleTotals(ye);
        QVERIFY(sched.planned > 0);
        QCOMPARE(boxNumber(form, "Text1"), sched.planned);
        QCOMPARE(boxNumber(form, "Text2"), sched.shipped);
        QCOMPARE(boxNumber(form, "Text3"), sched.remaining);
        QCOMPARE(boxNumber(form, "Text4"), sched.trips);
        QCOMPARE(boxNumber(form, "Text7"), 0.0);
        QCOMPARE(form->scheduleCopy().count(), ye.count());
        // The month summary of the day.
        QVERIFY(form->gridCar()->myResult2());
        QVERIFY(form->gridCar()->myResult2()->count() > 0);

        // The arrows through grid3: every row shows the whole day (PRT 0).
        MyGrid *grid3 = form->grid3();
        grid3->setFocus();
        QTest::keyClick(grid3, Qt::Key_Down);
        QTest::keyClick(grid3, Qt::Key_Up);
        const PlantTotals day = plantTotals(so);
        QVERIFY(day.load() > 0);
        QCOMPARE(boxNumber(form, "Text5"), day.load1);
        QCOMPARE(boxNumber(form, "Text30"), day.load2);
        QCOMPARE(boxNumber(form, "Text16"), day.trips1);
        QCOMPARE(boxNumber(form, "Text31"), day.trips2);
        QCOMPARE(boxNumber(form, "Text7"), day.load());
        QCOMPARE(boxNumber(form, "Text8"), day.trips());
        QCOMPARE(form->slipCopy().count(), so.count());
        QCOMPARE(form->slipList().columnCount(), 20);
        tst::savePng(form, QStringLiteral("o_chul1"));

        // The component _grid_ini on a host of its own lays out the slip copy
        // of area 30 in its own frame, 3 pixels in, the last row current.
        {
            QWidget host;
            host.resize(1020, 300);
            GridIniComponent component(s, QStringLiteral("_grid_ini1"), &host);
            component.init();
            QCOMPARE(component.grid1()->columnCount(), 20);
            QCOMPARE(component.frame()->objectName(), QStringLiteral("_grid_ini11"));
            QCOMPARE(component.frame()->x(), 2);
            QCOMPARE(component.grid1()->x(), 3);
            QCOMPARE(s.g().GRID1_REC.get(), double(so.count()));
        }

        // "차량현황" on this row: its slips in 6 columns; the next row (mode 0)
        // lays the list out with 20 again.
        const double code = form->scheduleCopy().value(u"CODE").toNumber();
        grid3->chooseMode(3);
        QCOMPARE(form->scheduleCopy().value(u"PRT").toNumber(), 3.0);
        QCOMPARE(form->slipList().columnCount(), 6);
        int own = 0;
        so.eachRow([&](const eng::Record &r) { own += r.value(u"CODE").toNumber() == code; });
        QCOMPARE(form->slipCopy().count(), own);
        tst::savePng(form, QStringLiteral("o_chul1_truck_mode"));
        // The view-mode combo box of column 15 by keyboard: a key opens it on
        // the row's mode ("차량현황"), Up chooses "거래처별", Enter takes it.
        grid3->setActiveColumn(15);
        QTest::keyClick(grid3, Qt::Key_A);
        auto *combo = grid3->findChild<QComboBox *>(QStringLiteral("cellCombo"));
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("차량현황"));
        QTest::keyClick(combo, Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_Return); // the view commits from its queue
        QTRY_COMPARE(form->scheduleCopy().value(u"PRT").toNumber(), 2.0);
        QCOMPARE(form->slipList().columnCount(), 20);
        QCOMPARE(form->slipCopy().count(), own);
        QTest::keyClick(grid3, Qt::Key_Down);
        QCOMPARE(form->slipList().columnCount(), 20);
        QCOMPARE(form->slipCopy().count(), so.count());

        // A truck of the summary: its slips of the day in 9 columns.
        GridCarPanel *panel = form->gridCar();
        panel->myResult2()->goTop();
        const QString truck = eng::trimRight(panel->myResult2()->value(u"CNO").toText());
        panel->truckRightClick();
        QCOMPARE(form->slipList().columnCount(), 9);
        int trips = 0;
        so.eachRow([&](const eng::Record &r) { trips += eng::trimRight(r.value(u"CNO").toText()) == truck; });
        QCOMPARE(form->slipCopy().count(), trips);
        panel->headerClick(2);
        QCOMPARE(panel->markedColumn(), 2);

        // Today is refused: nothing is loaded.
        const int rows = form->scheduleCopy().count();
        f.boxes().expect(QStringLiteral("금일작업은 안됩니다"), QStringLiteral("날짜 확인"), ui::ID::OK);
        tst::typeInto(form, QStringLiteral("Text6"), f.demo().workDay);
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QCOMPARE(form->scheduleCopy().count(), rows);

        // A day without day files: zeros, one blank schedule row.
        date->setFocus();
        tst::typeInto(form, QStringLiteral("Text6"), QStringLiteral("2024.03.01"));
        QCOMPARE(boxNumber(form, "Text1"), 0.0);
        QCOMPARE(boxNumber(form, "Text7"), 0.0);
        QCOMPARE(form->scheduleCopy().count(), 1);

        // Esc in the date box closes; the main form is enabled again.
        date->setFocus();
        QTest::keyClick(date, Qt::Key_Escape);
        QVERIFY(!s.g().ochul1_name.get().isSet());
        QVERIFY(console->isEnabled());
        QVERIFY(!s.areas().isOpen(70));
        QVERIFY(!s.areas().isOpen(30));
        QVERIFY(!s.areas().isOpen(31));
    }

    void dispatch()
    {
        tst::StationFixture f;
        Station &s = f.station();
        openMainForm(s);
        activate(s.window());
        ui::Form *console = s.g().mirox.get().data();
        // The slip list's file, held open as the slip list holds it.
        const QString imSong = eng::LocalTable::tablePath(s.path(QStringLiteral("SODBF\\IM_SONG")));
        const QByteArray before = fileBytes(imSong);
        eng::LocalTable held(imSong);

        runModuleFile(s, f.file(QStringLiteral("FORM/배차현황.FRM")));
        auto *form = s.window()->findChild<DispatchForm *>(QStringLiteral("배차현황"));
        QVERIFY(form);
        QVERIFY(!console->isEnabled());
        // Today: no day files, zeros and an empty list.
        QCOMPARE(boxNumber(form, "Text2"), 0.0);
        QVERIFY(tst::child<ui::Grid>(form, QStringLiteral("Grid1"))->isVisible());
        QCOMPARE(form->dispatchRows()->count(), 0);

        // Yesterday, Tab: the share's day files.
        tst::child<QWidget>(form, QStringLiteral("Text1"))->setFocus();
        tst::typeInto(form, QStringLiteral("Text1"), f.demo().batchDay);
        eng::LocalTable ye(f.file(QStringLiteral("share/VANOP/YEDBF/YE240306.DBF")));
        eng::LocalTable so(f.file(QStringLiteral("share/VANOP/SODBF/SO240306.DBF")));
        const ScheduleTotals t = scheduleTotals(ye);
        QCOMPARE(boxNumber(form, "Text2"), t.planned);
        QCOMPARE(boxNumber(form, "Text3"), t.shipped);
        QCOMPARE(boxNumber(form, "Text5"), t.trips);
        QSet<QString> trucks;
        so.eachRow([&](const eng::Record &r) {
            const double chek = r.value(u"CHEK").toNumber();
            if (chek != 1 && chek != 5)
                trucks.insert(eng::trimRight(r.value(u"CNO").toText()));
        });
        QVERIFY(!trucks.isEmpty());
        QCOMPARE(form->dispatchRows()->count(), int(trucks.size()));
        QCOMPARE(tst::child<ui::Label>(form, QStringLiteral("Label2"))->text(),
                 QStringLiteral(" 레미콘 차량별배차현황 조회중입니다!!!"));
        tst::savePng(s.window(), QStringLiteral("dispatch_status"));
        QCOMPARE(fileBytes(imSong), before);

        tst::pressByKey(form, QStringLiteral("Command2"));
        QVERIFY(console->isEnabled());
        QCOMPARE(fileBytes(imSong), before);
    }
};

QTEST_MAIN(TstPastDayScreens)
#include "tst_past_day_screens.moc"
