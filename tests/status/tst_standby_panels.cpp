// The truck standby panels on a test host over the demo folder's truck
// server stand-in, offscreen: the standby list against SQL, a start truck
// typed, Tab to "시작차량정렬", Space, and the list in the new order; the
// status and counts panels loading and saving a truck, and with an empty
// text100. 대기차량집계 from the launcher by keyboard and from its stub in
// the running shipping station: its TEMP tables against SQL over the demo data, the report
// screen's areas left alone. The queue-slot popup placed on the console as
// b_change1: a move and a delete by keyboard through the console's _exe,
// and slot texts that address no order. The order picker on the status form.
#include "app/startup.h"
#include "common/modules.h"
#include "console/production_queue.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "engine/local_table.h"
#include "engine/viewcursor.h"
#include "status/car_standby.h"
#include "status/car_status.h"
#include "status/open.h"
#include "status/order_picker.h"
#include "status/queue_popup.h"
#include "status/standby_tally.h"
#include "status/truck_standby.h"
#include "support/modaldriver.h"
#include "support/sql_peer.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/timer.h"

#include <QRadioButton>

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace st;
namespace ID = ui::ID;

namespace {

// The same day in two spellings. The shipping tables wator and songjang are asked with dots,
// carwork.plandate with dashes. Both are compared as text, so the wrong spelling would match no
// row instead of failing.
const QString kDay = QStringLiteral("2024.03.07");
const QString kPlan = QStringLiteral("2024-03-07");

// The host a standby panel needs: the truck box text100 and a place.
class StandbyHost : public ui::Form {
public:
    explicit StandbyHost(QWidget *parent = nullptr)
        : ui::Form(QStringLiteral("standby_host"), parent)
    {
        resize(760, 560);
        text100 = new ui::TextBox(QStringLiteral("text100"), this);
        text100->setGeometry(10, 10, 60, 24);
    }
    // Owned by the host through Qt's parent link. The tests set its value before they make a
    // CarTruckPanel, which is handed this pointer and reads its truck number from it.
    ui::TextBox *text100;
};

// Changes the station kind alone. The tally, queue and launcher tests use default options, so they
// run on the fixture's default kind instead.
tst::StationFixture::Options statusStation()
{
    tst::StationFixture::Options o;
    o.kind = StationKind::Status;
    return o;
}

// The list as shown: CarNo|월계|순번 per row.
QStringList shownRows(ui::Grid *g)
{
    // Reads through the grid's model, so the result is what the list displays and not what the
    // cursor behind it holds. Trimming drops column padding, which lets the rows compare equal to
    // those of sqlStandby.
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        out << QStringLiteral("%1|%2|%3")
                   .arg(g->model()->index(r, 0).data().toString().trimmed(), g->model()->index(r, 1).data().toString().trimmed(),
                        g->model()->index(r, 2).data().toString().trimmed());
    return out;
}

// The expected list, built without the panel: trucks of kPlan with status 10, by standby order and
// then tag time. Month total and day total are added in SQL to give the 월계 figure, and the text
// has the shape of shownRows, for example "4087|20|1".
QStringList sqlStandby(tst::SqlPeer &truck)
{
    QStringList out;
    for (const QVariantList &r : truck.rows(QStringLiteral("SELECT carno, monthtotal + daytotal, standbyorder FROM carwork "
                                                           "WHERE plandate = ? AND TRIM(carstatus) = '10' ORDER BY standbyorder, tagtime"),
                                            {kPlan}))
        out << QStringLiteral("%1|%2|%3").arg(r[0].toString().trimmed(), r[1].toString(), r[2].toString());
    return out;
}

// Every row of a TEMP table as text, fields joined by '|'.
QStringList tableRows(const QString &path)
{
    eng::LocalTable t(path);
    QStringList out;
    // Whole numbers come out without decimals, 3.0 as "3", so they match the integer text that
    // sqlRows gets from SQL. QString::number keeps six significant digits by default, which is
    // enough for the trip counts compared here.
    for (t.goTop(); !t.eof(); t.skip()) {
        QStringList f;
        for (int i = 0; i < t.fieldCount(); ++i) {
            const eng::Value v = t.value(i);
            f << (v.isNumber() ? QString::number(v.toNumber()) : v.toText().trimmed());
        }
        out << f.join(u'|');
    }
    return out;
}

// The counterpart of tableRows on the SQL side: same trimming, same '|' separator, rows in the
// order the query gives. A null value becomes an empty field. Queries compared with a table
// therefore need an ORDER BY that matches the table's row order.
QStringList sqlRows(tst::SqlPeer &db, const QString &sql, const QVariantList &params)
{
    QStringList out;
    for (const QVariantList &r : db.rows(sql, params)) {
        QStringList f;
        for (const QVariant &v : r)
            f << v.toString().trimmed();
        out << f.join(u'|');
    }
    return out;
}

} // namespace

// Each slot builds its own StationFixture and states its expected values for untouched demo data,
// so no slot relies on what another one changed. Truck 4087, for instance, is moved in the order
// by two of them.
class TstStandbyPanels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The steps build on each other in one fixture: the sort sets the order values, the 순번 edit
    // then changes the first row of that sorted list, and the later list checks compare with
    // whatever SQL holds by then. Moving a step changes the expected literals after it.
    void standbyByKeyboard()
    {
        tst::StationFixture f(statusStation());
        QVERIFY(f.opened());
        Station &s = f.station();
        tst::SqlPeer truck(f.file(QStringLiteral("data/truck.sqlite")), QStringLiteral("truck"));
        auto *host = new StandbyHost;
        auto *panel = new CarStandby(s, host);
        panel->move(10, 40);
        // On the main window as a modeless form, the way a host sits there.
        host->showModeless();
        // Key clicks below go to QApplication::focusWidget(), which is null while no window of the
        // program is active. The wait makes sure there is a focus widget to send them to.
        s.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window()));
        QVERIFY(f.boxes().ok());

        // With a list loaded the count is right-aligned in four places. Without a truck server the
        // box reads "0 대" with no padding, as notConfigured checks.
        QCOMPARE(panel->countBox()->value(), QStringLiteral("   5 대"));
        QCOMPARE(shownRows(panel->Grid2()), sqlStandby(truck));
        // Pins one literal row, since two empty lists would also pass the comparison above.
        QCOMPARE(shownRows(panel->Grid2()).first(), QStringLiteral("4087|20|1"));
        // The list build's window titles.
        QVERIFY(s.window()->captionLog().contains(QStringLiteral("차량대기 정리중...")));
        QCOMPARE(s.window()->caption(), QStringLiteral("레미콘 출하 관리"));
        // The start truck as the server holds it.
        QCOMPARE(panel->startBox()->value().trimmed(), QStringLiteral("1152"));
        tst::savePng(host, QStringLiteral("car_standby"));

        // 7730 has CarIndex 5: it and the trucks after it come first.
        tst::typeInto(panel, QStringLiteral("txt시작차량"), QStringLiteral("7730"));
        // Space goes to whatever has the focus, so the test first makes sure that leaving the text
        // box has landed on the sort button.
        QCOMPARE(QApplication::focusWidget(), panel->rotateButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(f.boxes().ok());
        // The sort also stores the typed truck on the server, in the row the start box was loaded
        // from.
        QCOMPARE(truck.value(QStringLiteral("SELECT itemvalue FROM conf_config WHERE itemkey = 'StartCarNo'")).toString(),
                 QStringLiteral("7730"));
        const QStringList after = shownRows(panel->Grid2());
        QCOMPARE(after, sqlStandby(truck));
        // 순번 is a stored sort value and not a row number, so gaps are normal: 5, 7, 8, 9, 905. The
        // literal list guards against the panel and the SQL agreeing on an order that did not
        // change.
        QCOMPARE(after, (QStringList{QStringLiteral("9318|28|5"), QStringLiteral("3521|18|7"), QStringLiteral("4087|20|8"),
                                     QStringLiteral("1152|22|9"), QStringLiteral("7730|23|905")}));
        tst::savePng(host, QStringLiteral("car_standby_rotated"));

        // An unknown start truck changes nothing.
        f.boxes().expect(QStringLiteral("등록되지 않은 차량번호 입니다."), QString(), ID::OK);
        tst::typeInto(panel, QStringLiteral("txt시작차량"), QStringLiteral("8888"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QCOMPARE(shownRows(panel->Grid2()), after);

        // Editing 순번 in the list goes to CarWork; the timer's tick shows
        // the server's order again.
        eng::ViewCursor *view = panel->view();
        // replace() writes to the row under the cursor, so goTop() is what selects 9318, first in
        // the sorted list with order 5. send() then passes the edit to the server.
        view->goTop();
        view->replace(u"StandbyOrder", 30.0);
        view->send();
        QCOMPARE(truck.value(QStringLiteral("SELECT standbyorder FROM carwork WHERE plandate = ? AND carno = '9318'"), {kPlan}).toInt(), 30);
        // Runs the timer's work directly, so the test does not have to wait for the interval.
        panel->tmrStandby()->tick();
        QCOMPARE(shownRows(panel->Grid2()).last(), QStringLiteral("7730|23|905"));
        // With 30 in place of 5, truck 9318 sorts after 7, 8 and 9 and before 905, which makes it
        // the fourth row, index 3.
        QCOMPARE(shownRows(panel->Grid2()).at(3), QStringLiteral("9318|28|30"));

        // Enlarged and back.
        panel->Command9_Click();
        QVERIFY(panel->enlarged());
        // The button text names the next action, so it reads "축소" while the panel is enlarged.
        QCOMPARE(panel->Command9()->text(), QStringLiteral("축소"));
        tst::savePng(host, QStringLiteral("car_standby_enlarged"));
        panel->Command9_Click();
        QVERIFY(!panel->enlarged());
        QCOMPARE(panel->countBox()->value(), QStringLiteral("   5 대"));

        // The change marker stamps DataUpdated with the station clock.
        f.clock().set(QDateTime(QDate(2024, 3, 7), QTime(9, 41, 5)));
        panel->changeMarker();
        QCOMPARE(truck.value(QStringLiteral("SELECT updatetime FROM dataupdated WHERE tablename = 'CarWork'")).toString(),
                 QStringLiteral("09:41:05"));
        QVERIFY(panel->tmrStandby()->enabled());

        // The right-click window: every row of the view, all days and
        // statuses, ordered by day and truck; an edit there reaches CarWork.
        const int all = truck.value(QStringLiteral("SELECT COUNT(*) FROM carwork")).toInt();
        tst::ModalDriver d;
        int shown = 0;
        QString first;
        // Grid2_RightClick does not return until its window closes, so the handler is registered
        // first and must close the window itself. It stores its findings in shown and first, and
        // they are checked after the call, since a failing QCOMPARE in the lambda would leave just
        // the lambda.
        d.on(QStringLiteral("browse"), [&](QWidget *w) {
            auto *g = w->findChild<ui::Grid *>();
            shown = g->model()->rowCount();
            first = g->model()->index(0, 0).data().toString() + u'/' + g->model()->index(0, 1).data().toString().trimmed();
            tst::savePng(w, QStringLiteral("car_standby_all_rows"));
            eng::Cursor *c = g->recordSource();
            // Unlike the 순번 edit above there is no send() here. The change has to reach CarWork
            // through moving off the row and closing the window.
            c->goBottom();
            c->replace(u"TagTime", QStringLiteral("23:59:00"));
            c->goTop();
            tst::closeWindow(w);
        });
        panel->Grid2_RightClick();
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QCOMPARE(shown, all);
        QCOMPARE(first, QStringLiteral("2024-03-06/75")); // "  75" sorts before "1152"
        // Exactly one row, so the edit reached the server and did not touch its neighbours.
        QCOMPARE(truck.value(QStringLiteral("SELECT COUNT(*) FROM carwork WHERE tagtime = '23:59:00'")).toInt(), 1);
        // The list is the standby list again.
        QCOMPARE(panel->countBox()->value(), QStringLiteral("   5 대"));
        QCOMPARE(shownRows(panel->Grid2()), sqlStandby(truck));

        // The start truck unreadable: tried with pauses for 3 s, then
        // "SQL ERROR " and the panel goes on.
        QVERIFY(truck.exec(QStringLiteral("ALTER TABLE conf_config RENAME TO conf_away")));
        QList<int> pauses;
        // Replaces the panel's wait with one that records the length and returns at once, so the
        // retries take no real time.
        panel->pause = [&](int ms) { pauses << ms; };
        f.boxes().expect(QStringLiteral("SQL ERROR "), QStringLiteral("확인"), ID::OK);
        tst::MessageCatcher warnings;
        panel->readStartTruck();
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        // Round brackets make a list of twelve entries of 250, and 12 × 250 ms is the 3 s of
        // retrying. With braces it would be the two numbers 12 and 250.
        QCOMPARE(pauses, QList<int>(12, 250));
        QVERIFY(truck.exec(QStringLiteral("ALTER TABLE conf_away RENAME TO conf_config")));
        // Deletes the panel with it, as its child. The station the panel refers to belongs to the
        // fixture f, which lives until the end of the slot.
        delete host;
    }

    // The panels made here share the host's text100 and the standby panel's view. They hide after
    // a save and stay owned by the host, so their pointers can still be asked for visibility
    // afterwards.
    void statusAndCountsPanels()
    {
        tst::StationFixture f(statusStation());
        Station &s = f.station();
        tst::SqlPeer truck(f.file(QStringLiteral("data/truck.sqlite")), QStringLiteral("truck2"));
        auto *host = new StandbyHost;
        auto *standby = new CarStandby(s, host);
        standby->move(10, 40);
        host->showModeless();
        s.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window()));

        // car_status on truck 4087 (standby order 1).
        host->text100->setValue(QStringLiteral("4087"));
        auto *status = new CarTruckPanel(s, CarTruckPanel::Kind::Status, standby->view(), host->text100, host);
        status->move(240, 40);
        status->show();
        QCOMPARE(status->box(5)->value(), QStringLiteral("4087"));
        QCOMPARE(status->box(6)->value().trimmed(), QStringLiteral("이강호"));
        // Option values are positions, not status codes: a truck with carstatus 10 shows option 2,
        // and choosing button 3 below stores 20. With no truck loaded the group stands at 5.
        QCOMPARE(status->Optiongroup1()->value(), 2);
        // The truck number is locked in the status kind. In the counts kind the same box can be
        // edited, which is why that kind has to check for numbers already taken.
        QVERIFY(!status->box(5)->isEnabled());
        QVERIFY(status->box(1)->value().trimmed().isEmpty());
        tst::savePng(status, QStringLiteral("car_status"));
        tst::typeInto(status, QStringLiteral("Text4"), QStringLiteral("12"));
        status->Optiongroup1()->button(3)->click();
        f.boxes().expect(QStringLiteral("수정 저장되었습니다."), QStringLiteral("확인"), ID::OK);
        tst::pressByKey(status, QStringLiteral("Command1"));
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QVERIFY(!status->isVisible());
        QCOMPARE(sqlRows(truck, QStringLiteral("SELECT standbyorder, carstatus FROM carwork WHERE plandate = ? AND carno = '4087'"), {kPlan}),
                 QStringList{QStringLiteral("12|20")});

        // car_status with an empty text100 stays empty; its save finds no truck.
        host->text100->setValue(QString());
        auto *empty = new CarTruckPanel(s, CarTruckPanel::Kind::Status, standby->view(), host->text100, host);
        empty->show();
        QVERIFY(empty->box(5)->value().trimmed().isEmpty());
        QCOMPARE(empty->Optiongroup1()->value(), 5);
        f.boxes().expect(QStringLiteral("금일 운행 차량이 아님니다."), QString(), ID::OK);
        tst::pressByKey(empty, QStringLiteral("Command1"));
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QVERIFY(!empty->isVisible());

        // A truck without a row that day: the question box as it opens.
        host->text100->setValue(QStringLiteral("0000"));
        // Queued before the constructor, since the box already comes up there, without a show().
        f.boxes().expect(QStringLiteral("금일 운행 차량이 아님니다."), QStringLiteral("확인"), ID::OK);
        auto *absent = new CarTruckPanel(s, CarTruckPanel::Kind::Status, standby->view(), host->text100, host);
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QCOMPARE(absent->box(5)->value(), QStringLiteral("0000"));

        // car_edit on 3521: real +2, adjusted -0 into the later day.
        host->text100->setValue(QStringLiteral("3521"));
        auto *edit = new CarTruckPanel(s, CarTruckPanel::Kind::Counts, standby->view(), host->text100, host);
        edit->move(240, 40);
        edit->show();
        edit->raise();
        QCOMPARE(edit->box(5)->value(), QStringLiteral("3521"));
        QVERIFY(edit->box(5)->isEnabled());
        QCOMPARE(edit->box(1)->number(), 0.0);
        tst::savePng(edit, QStringLiteral("car_edit"));
        // Read before the save, so the check below measures the change and does not depend on the
        // demo figure.
        const int laterBefore = truck.value(QStringLiteral("SELECT monthtotal FROM carwork WHERE plandate = '2024-03-08' AND carno = '3521'")).toInt();
        tst::typeInto(edit, QStringLiteral("Text2"), QStringLiteral("2"));
        tst::typeInto(edit, QStringLiteral("Text3"), QStringLiteral("1"));
        f.boxes().expect(QStringLiteral("수정 저장되었습니다."), QStringLiteral("확인"), ID::OK);
        tst::pressByKey(edit, QStringLiteral("Command1"));
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        // Text2 goes to dayreal and Text3 to dayadjust, and the day total is their sum: 2 + 1 = 3.
        QCOMPARE(sqlRows(truck, QStringLiteral("SELECT dayreal, dayadjust, daytotal FROM carwork WHERE plandate = ? AND carno = '3521'"), {kPlan}),
                 QStringList{QStringLiteral("2|1|3")});
        // The later day carries a running month total, so the 3 trips added on the 7th must show
        // up in the row of the 8th too.
        QCOMPARE(truck.value(QStringLiteral("SELECT monthtotal FROM carwork WHERE plandate = '2024-03-08' AND carno = '3521'")).toInt(),
                 laterBefore + 3);

        // car_edit: the empty-field message, nothing saved; a number that
        // another truck has that day is refused.
        host->text100->setValue(QStringLiteral("3521"));
        auto *edit2 = new CarTruckPanel(s, CarTruckPanel::Kind::Counts, standby->view(), host->text100, host);
        edit2->show();
        edit2->box(5)->setValue(QString());
        edit2->box(6)->setValue(QString());
        // Both missing fields are reported in one box, the lines joined by a carriage return. The
        // expected text must keep the \r.
        f.boxes().expect(QStringLiteral("차량번호를 입력 하세요.\r이름을 입력 하세요."), QStringLiteral("확인"), ID::OK);
        edit2->Command1_Click();
        // The panel was opened on 3521, so saving it as 4087 would give that day two rows for one
        // truck.
        edit2->box(5)->setValue(QStringLiteral("4087"));
        edit2->box(6)->setValue(QStringLiteral("김영수"));
        f.boxes().expectContaining(QStringLiteral("4087 차량은 이미"), QStringLiteral("확인"), ID::OK);
        edit2->Command1_Click();
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        // A refused save leaves the panel open for correction, whereas a successful one hides it.
        // The count below then shows that no second 4087 row was written.
        QVERIFY(edit2->isVisible());
        QCOMPARE(truck.value(QStringLiteral("SELECT COUNT(*) FROM carwork WHERE plandate = ? AND carno = '4087'"), {kPlan}).toInt(), 1);

        // The standby panel closed under an open status panel: its save
        // finds no truck instead of using the view that is gone.
        auto *late = new CarTruckPanel(s, CarTruckPanel::Kind::Status, standby->view(), host->text100, host);
        QCOMPARE(late->box(5)->value(), QStringLiteral("3521"));
        // Deleting the child takes it out of the host's children, so the delete of the host at the
        // end does not reach it again.
        delete standby;
        f.boxes().expect(QStringLiteral("금일 운행 차량이 아님니다."), QString(), ID::OK);
        late->Command1_Click();
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        delete host;
    }

    // 대기차량집계 from its stub, as the launcher runs it, in the shipping station.
    void standbyTally()
    {
        tst::StationFixture::Options o;
        o.demo.historyDays = 12;
        tst::StationFixture f(o);
        QVERIFY(f.opened());
        Station &s = f.station();
        // The report screen's range views stand in 60 and 81 while it is open.
        auto nuge = std::make_unique<eng::MemCursor>(QStringLiteral("S_NUGE"), eng::FieldList{{QStringLiteral("X"), 'N', 3, 0}});
        // One row in S_NUGE gives the later count check something to lose: a tally that emptied or
        // replaced area 60 would not leave a count of 1 under this name.
        nuge->appendBlank();
        s.areas().open(60, std::move(nuge), QStringLiteral("S_NUGE"));
        auto wv = std::make_unique<eng::MemCursor>(QStringLiteral("Wv_Nuge"), eng::FieldList{{QStringLiteral("X"), 'N', 3, 0}});
        s.areas().open(81, std::move(wv), QStringLiteral("Wv_Nuge"));

        // A standby truck the truck master does not know, and one it knows
        // without a slip in the range.
        {
            // Both connections end with this block, before the tally runs, and fresh ones are made
            // afterwards to read the results.
            tst::SqlPeer truck(f.file(QStringLiteral("data/truck.sqlite")), QStringLiteral("truck4"));
            tst::SqlPeer ship(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("ship4"));
            const QString add = QStringLiteral("INSERT INTO carwork (plandate, carno, drivername, carstatus, standbyorder) VALUES (?, ?, ?, '10', ?)");
            // 4444 goes into carwork alone and must drop out of the trucks table. 5555 is also
            // added to car below, so it stays in the trucks table but gets no trips row.
            QVERIFY(truck.exec(add, {kPlan, QStringLiteral("4444"), QStringLiteral("유령"), 6}));
            QVERIFY(truck.exec(add, {kPlan, QStringLiteral("5555"), QStringLiteral("신입"), 7}));
            QVERIFY(ship.exec(QStringLiteral("INSERT INTO car (cno, name, belong) VALUES ('5555', '신입', '직영')")));
            // The row was inserted over a separate connection, so the station's open area has to
            // read its data again to see 5555.
            s.areas().area(QStringLiteral("im_car")).requery();
        }
        QVERIFY(QFile::exists(f.file(QStringLiteral("PRG/대기차량집계.PRG"))));
        runModuleFile(s, f.file(QStringLiteral("PRG/대기차량집계.PRG")));
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QCOMPARE(s.areas().find(60)->name(), QStringLiteral("S_NUGE"));
        QCOMPARE(s.areas().find(60)->count(), 1);
        QCOMPARE(s.areas().find(81)->name(), QStringLiteral("Wv_Nuge"));
        // The run leaves its date range in the globals: start of the year to the station's day,
        // the same range as from and kDay in the queries below.
        QCOMPARE(s.g().s_date.get(), QDate(2024, 1, 1));
        QCOMPARE(s.g().e_date.get(), QDate(2024, 3, 7));

        tst::SqlPeer truck(f.file(QStringLiteral("data/truck.sqlite")), QStringLiteral("truck3"));
        tst::SqlPeer ship(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("ship3"));
        const QStringList standby = sqlRows(truck, QStringLiteral("SELECT carno FROM carwork WHERE plandate = ? AND TRIM(carstatus) = '10'"), {kPlan});
        // The five standby trucks of the demo data plus 4444 and 5555.
        QCOMPARE(standby.size(), 7);
        QStringList expectTrucks;
        // Walks the truck master in number order and keeps the trucks on standby, so 4444, which
        // has no master row, cannot appear. Driver names come from carwork and belong from car.
        for (const QVariantList &r : ship.rows(QStringLiteral("SELECT cno, belong FROM car ORDER BY cno"))) {
            const QString cno = r[0].toString().trimmed();
            if (!standby.contains(cno))
                continue;
            // Binds the number as stored, not the trimmed copy, because the query compares carno
            // without TRIM and short numbers carry leading spaces.
            const QString driver = truck.value(QStringLiteral("SELECT drivername FROM carwork WHERE plandate = ? AND carno = ?"), {kPlan, r[0]}).toString().trimmed();
            expectTrucks << cno + u'|' + driver + u'|' + r[1].toString().trimmed();
        }
        QCOMPARE(tableRows(s.path(kStandbyTrucksFile)), expectTrucks);
        QVERIFY(expectTrucks.contains(QStringLiteral("5555|신입|직영")));
        QVERIFY(!tableRows(s.path(kStandbyTrucksFile)).join(u',').contains(QStringLiteral("4444")));

        const QString from = QStringLiteral("2024.01.01");
        // In SQLite a comparison gives 1 or 0, so SUM counts the matching rows: those of the day,
        // those of March, then the whole range. Characters 6 and 7 of "2024.03.07" are "03".
        // BETWEEN works on these texts because year, month and day are zero-padded and stand in
        // that order.
        QCOMPARE(tableRows(s.path(kStandbyRunsFile)),
                 sqlRows(ship, QStringLiteral("SELECT cno, SUM(wdate = ?), SUM(substr(wdate, 6, 2) = '03'), COUNT(*) FROM wator "
                                              "WHERE wdate BETWEEN ? AND ? GROUP BY cno ORDER BY cno"),
                         {kDay, from, kDay}));
        // Guards against both sides of the comparison being empty.
        QVERIFY(!tableRows(s.path(kStandbyRunsFile)).isEmpty());

        QStringList expectTrips;
        for (const QString &t : expectTrucks) {
            const QStringList parts = t.split(u'|');
            // Slips with chek 1 are left out unless chek_cont says 회차. The first column just tells
            // whether the truck has slips. Since the range lies within 2024, the last column
            // equals it.
            const QList<QVariantList> r = ship.rows(
                QStringLiteral("SELECT COUNT(*), SUM(date = ?), SUM(substr(date, 6, 2) = '03'), SUM(substr(date, 1, 4) = '2024') FROM songjang "
                               "WHERE date BETWEEN ? AND ? AND TRIM(cno) = ? AND (chek <> 1 OR TRIM(chek_cont) = '회차')"),
                {kDay, from, kDay, parts[0]});
            // An aggregate without GROUP BY gives one row even when nothing matches, so row 0
            // exists, but its sums are then null. The count of 0 is the sign to skip the truck.
            if (r.at(0).at(0).toInt() == 0)
                continue; // no row for a truck without slips
            // The table has belong last, after the day, month and year counts, so parts[2] moves
            // from third place to the end.
            expectTrips << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(parts[0], parts[1], r[0][1].toString(), r[0][2].toString(),
                                                                    r[0][3].toString(), parts[2]);
        }
        QVERIFY(!expectTrips.isEmpty());
        QCOMPARE(tableRows(s.path(kStandbyTripsFile)), expectTrips);
        QVERIFY(!tableRows(s.path(kStandbyTripsFile)).join(u',').contains(QStringLiteral("5555")));
        QCOMPARE(s.g().no_recno.get().toNumber(), 1.0);
    }

    // b_change placed on the console as b_change1: its buttons reach the
    // console's _exe, which moves and deletes checked slots only.
    void queuePopupOnConsole()
    {
        tst::StationFixture f;
        Station &s = f.station();
        openMainForm(s);
        auto *console = dynamic_cast<ui::Form *>(s.g().mirox.get().data());
        QVERIFY(console);
        QVERIFY(QTest::qWaitForWindowActive(s.window()));
        auto *popup = new QueuePopup(s, console);
        popup->setObjectName(QStringLiteral("b_change1"));
        popup->move(300, 300);
        // Starts hidden, so the visibility check after setSource and setFocus proves that the
        // popup brought itself up.
        popup->hide();
        // Reads the codes of a plant's first four slots, 0 meaning an empty one. It moves the
        // area's row pointer and leaves it on row 4, so the cursor's position says nothing about
        // the popup's source, which setSource sets.
        auto codes = [&](int plant) {
            eng::Cursor &q = s.areas().area(plant);
            QList<int> out;
            for (int r = 1; r <= 4; ++r) {
                q.go(r);
                out << int(q.value(u"code").toNumber());
            }
            return out;
        };
        QCOMPARE(codes(1), (QList<int>{1, 5, 0, 0}));
        // Row 1 to slot 3: the target typed, Right to "옮기기", Space.
        popup->setSource(1);
        popup->Combo1()->setFocus();
        QVERIFY(popup->isVisible());
        tst::typeText(popup->Combo1(), QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), popup->button(1));
        QVERIFY(s.g()._lastkey_chk.get());
        tst::savePng(popup, QStringLiteral("b_change"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!popup->isVisible());
        // The order in slot 1 leaves its place and 5 moves up from slot 2 to slot 1, while the
        // moved order lands in slot 3: 1,5,0,0 becomes 5,0,1,0.
        QCOMPARE(codes(1), (QList<int>{5, 0, 1, 0}));
        auto *grid3 = console->findChild<ui::Grid *>(QStringLiteral("Grid3"));
        QCOMPARE(QApplication::focusWidget(), grid3);
        QCOMPARE(grid3->activeColumn(), 3);

        // Slot 3 deleted: Up from the target goes to "삭제".
        popup->setSource(3);
        popup->Combo1()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), popup->button(2));
        // The question names plant and slot, which shows that the popup and the console mean the
        // same row. It is answered with Yes, so the delete goes through.
        f.boxes().expect(QStringLiteral("1호기 3 번 생산 자료를 삭제합니까?"), QStringLiteral("생산입력 자료 삭제"), ID::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        QCOMPARE(codes(1), (QList<int>{5, 0, 0, 0}));

        // Tab from "삭제" with the flag still set follows the form's order.
        popup->show();
        popup->button(2)->setFocus();
        QVERIFY(s.g()._lastkey_chk.get());
        QTest::keyClick(popup->button(2), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), popup->button(3));

        // Texts that address no order do nothing: the start's "0번을", an
        // empty row, slot 00.
        for (const auto &[source, target] : {std::pair{0, QStringLiteral("5")}, std::pair{4, QStringLiteral("1")},
                                             std::pair{1, QStringLiteral("00")}}) {
            popup->setSource(source);
            if (source == 0)
                popup->Text2()->setValue(QStringLiteral("0번을"));
            popup->Combo1()->setEditText(target);
            popup->show();
            tst::pressByKey(popup, QStringLiteral("_command1"));
            // Slot 1 holds a real order, so a delete there would ask its question and remove it.
            if (source != 1) { // a delete reads the source only
                popup->show();
                tst::pressByKey(popup, QStringLiteral("_command2"));
            }
            // No box was queued for these presses, as none of them is meant to ask or report.
            QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
            QCOMPARE(codes(1), (QList<int>{5, 0, 0, 0}));
        }
        // Into plant 2's row 2.
        popup->setSource(1);
        // The target text carries the plant as well as the slot: "3" above stayed in plant 1,
        // while "12" goes to slot 2 of plant 2.
        popup->Combo1()->setEditText(QStringLiteral("12"));
        popup->show();
        tst::pressByKey(popup, QStringLiteral("_command1"));
        QCOMPARE(codes(1), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(codes(2), (QList<int>{0, 5, 0, 0}));
        // "취  소" only hides it.
        popup->show();
        tst::pressByKey(popup, QStringLiteral("_command3"));
        QVERIFY(!popup->isVisible());
        QCOMPARE(codes(2), (QList<int>{0, 5, 0, 0}));
    }

    // 주문1 on the status form: hidden; without a list it does nothing;
    // registering copies the order into the five globals and text43.
    void orderPicker()
    {
        tst::StationFixture f(statusStation());
        Station &s = f.station();
        openMainForm(s);
        QWidget *vomu = s.g().mirox.get().data();
        auto *picker = vomu->findChild<OrderPicker *>(QStringLiteral("주문1"));
        QVERIFY(picker);
        QVERIFY(!picker->isVisible());
        auto *panel = vomu->findChild<QWidget *>(QStringLiteral("yej_input1"));
        auto *text43 = panel->findChild<ui::TextBox *>(QStringLiteral("text43"));
        QVERIFY(text43);
        // Starts as 300 blanks, not as empty text, so the later checks trim before they compare.
        QCOMPARE(text43->value(), QString(300, QLatin1Char(' ')));
        // A known value to start from, so that the registering attempt without a list can be seen
        // to leave it alone.
        s.g().ii_scode = QStringLiteral(" ");
        picker->show();
        picker->Command2_Click(); // no list in area 3
        QVERIFY(picker->isVisible());
        QCOMPARE(s.g().ii_scode.get(), QStringLiteral(" "));

        auto list = std::make_unique<eng::MemCursor>(
            QStringLiteral("jumun"), eng::FieldList{{QStringLiteral("scode"), 'C', 6, 0}, {QStringLiteral("deli_ymd"), 'D', 8, 0},
                                                    {QStringLiteral("deli_seq"), 'N', 3, 0}, {QStringLiteral("tasul_cd"), 'C', 10, 0},
                                                    {QStringLiteral("tasul_nm"), 'C', 30, 0}, {QStringLiteral("bigo"), 'C', 10, 0},
                                                    {QStringLiteral("extra"), 'C', 4, 0}});
        list->appendRow({QStringLiteral("100001"), QDate(2024, 3, 8), 2.0, QStringLiteral("T01"), QStringLiteral("3공구 교량 상판"),
                         QStringLiteral("비고"), QStringLiteral("x")});
        // The empty tasul_nm is there for the blank-name case: it must overwrite the name left by
        // the first order.
        list->appendRow({QStringLiteral("200002"), QDate(2024, 3, 9), 4.0, QStringLiteral("T02"), QString(), QString(), QString()});
        if (s.areas().isOpen(3))
            s.areas().close(3);
        // Taken before the pointer is moved into the areas. The object itself stays where it is,
        // so the reference holds as long as area 3 keeps the list open.
        eng::Cursor &jumun = *list;
        s.areas().open(3, std::move(list), QStringLiteral("jumun"));
        picker->bindList();
        // The list has seven fields but the grid shows six columns, so "extra" must not appear.
        // The sixth header is expected as "Header1".
        QCOMPARE(picker->Grid1()->columnCount(), 6);
        QCOMPARE(picker->Grid1()->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Header1"));
        tst::savePng(picker, QStringLiteral("주문"));
        // A hidden widget cannot take the focus, and registering is to put it on this panel's
        // Command2.
        panel->show();
        // Registering copies the row under the cursor: goTop() chooses 100001 here, and skip()
        // chooses 200002 further down.
        jumun.goTop();
        tst::pressByKey(picker, QStringLiteral("Command2"));
        QVERIFY(!picker->isVisible());
        QCOMPARE(s.g().ii_scode.get(), QStringLiteral("100001"));
        QCOMPARE(s.g().ii_date.get(), QDate(2024, 3, 8));
        QCOMPARE(s.g().ii_seq.get(), 2.0);
        QCOMPARE(s.g().ttasul_cd.get().trimmed(), QStringLiteral("T01"));
        QCOMPARE(s.g().ttasul_nm.get().trimmed(), QStringLiteral("3공구 교량 상판"));
        QCOMPARE(text43->value().trimmed(), QStringLiteral("3공구 교량 상판"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command2"));
        // The picker has a Command2 of its own, so the name alone does not tell which button has
        // the focus.
        QCOMPARE(QApplication::focusWidget()->parentWidget(), panel);
        // A blank name is copied as it is.
        picker->show();
        jumun.skip();
        tst::pressByKey(picker, QStringLiteral("Command2"));
        QCOMPARE(s.g().ii_scode.get(), QStringLiteral("200002"));
        QVERIFY(text43->value().trimmed().isEmpty());
        // "취   소" hides it and changes nothing.
        picker->show();
        // Puts the cursor on 100001 while 200002 is the registered order, so a cancel that copied
        // anything would change ii_scode.
        jumun.goTop();
        tst::pressByKey(picker, QStringLiteral("Command1"));
        QVERIFY(!picker->isVisible());
        QCOMPARE(s.g().ii_scode.get(), QStringLiteral("200002"));
    }

    // The launcher by keyboard from the console: the menu key on Command8,
    // "PRG", the stub chosen, "실행후 돌아가기".
    void tallyFromTheLauncher()
    {
        tst::StationFixture f;
        Station &s = f.station();
        s.g().eedit1 = QStringLiteral("Y");
        openMainForm(s);
        s.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window()));
        // Removes the table of an earlier run, so the rows read at the end can come from this run
        // alone. The path constant has no extension, hence the added one.
        QFile::remove(s.path(kStandbyTripsFile) + QStringLiteral(".dbf"));
        auto *command8 = s.g().mirox.get()->findChild<QWidget *>(QStringLiteral("Command8"));
        command8->setFocus();
        QTest::keyClick(command8, Qt::Key_Menu);
        ui::Form *launcher = nullptr;
        // A released form can still be found among the window's children under the same name, so
        // those are passed over.
        for (ui::Form *form : s.window()->findChildren<ui::Form *>(QStringLiteral("edit0")))
            if (!form->released())
                launcher = form;
        QVERIFY(launcher);
        tst::ModalDriver d;
        // Registered before Return on "PRG", which opens the file dialog and does not come back
        // until the dialog is closed.
        d.on(QStringLiteral("getfile"),
             tst::act::seq({tst::act::type(QStringLiteral("fileNameEdit"), f.file(QStringLiteral("PRG/대기차량집계.PRG"))),
                            tst::act::press(QStringLiteral("fileNameEdit"), Qt::Key_Return)}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); // "PRG"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(d.ok(), qPrintable(d.report()));
        // The file dialog took the activation, so the window is made active again before more keys
        // are sent.
        s.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window()));
        auto *run = launcher->findChild<ui::OptionGroup *>(QStringLiteral("Optrun1"))->button(1);
        QVERIFY(run->isVisible());
        run->setFocus();
        QTest::keyClick(run, Qt::Key_Return);
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        // One row for each of the five demo standby trucks. 4444 and 5555 exist in the
        // standbyTally test alone.
        QCOMPARE(tableRows(s.path(kStandbyTripsFile)).size(), 5);
    }

    // Without a truck server the program says so once and writes nothing.
    void notConfigured()
    {
        tst::StationFixture::Options o;
        // The station stays closed at first, so stations.ini can be changed before it is read by
        // the restart below.
        o.open = false;
        tst::StationFixture f(o);
        QFile ini(f.file(QStringLiteral("stations.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(ini.readAll());
        ini.close();
        text.remove(QStringLiteral("truck.kind = sqlite\n")).remove(QStringLiteral("truck.file = data/truck.sqlite\n"));
        // Truncated because the new text is shorter than the old one. Otherwise the end of the old
        // file would remain behind it.
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text.toUtf8());
        ini.close();
        Station &s = f.restart(true);
        QFile::remove(s.path(kStandbyTripsFile) + QStringLiteral(".dbf"));
        f.boxes().expectContaining(QStringLiteral("차량 대기 서버가 설정되어 있지 않습니다"), QStringLiteral("확인"), ID::OK);
        runStandbyTally(s);
        // Run twice with a single box queued, and the panel made below must not add another: the
        // message is given once per program run, not once per use.
        runStandbyTally(s);
        auto *host = new StandbyHost;
        auto *panel = new CarStandby(s, host);
        QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
        // Without a server the panel still gets built, but view() is null, so code that uses it
        // has to check first.
        QVERIFY(!panel->view());
        QCOMPARE(panel->countBox()->value(), QStringLiteral("0 대"));
        QVERIFY(!QFile::exists(s.path(kStandbyTripsFile) + QStringLiteral(".dbf")));
        delete host;
    }
};

// Supplies main() and runs the slots in the order they are declared. The class sits in this source
// and not in a header, so its moc output is included after it.
QTEST_MAIN(TstStandbyPanels)
#include "tst_standby_panels.moc"
