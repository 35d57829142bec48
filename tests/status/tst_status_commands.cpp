// The status form's commands and the past-period review in the status
// station on a demo folder with past days, a second connection to the
// shipping database playing the console: the busy flag work across every
// menu entry, the review and schedule entry, the work day stepped and
// typed, the schedule delete against the server's CH, the hidden
// maintenance, the review's range, totals, sort, row copy and look-ups, and
// one keyboard path through the running station.
#include "app/startup.h"
#include "data/station.h"
#include "engine/local_table.h"
#include "masters/picker_call.h"
#include "status/open.h"
#include "status/past_review.h"
#include "status/vomu_form.h"
#include "support/modaldriver.h"
#include "support/sql_peer.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/browse.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/timer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QTest>

using namespace st;
namespace ID = ui::ID;

namespace {

// Drives the status form and the past-period review by keys, clicks and typed dates, and compares
// what they show with SQL read over a separate connection. Most tests build an Opened, which sets
// up the station, the console connection and the form; keyboardPath() instead lets the station run
// until it is quit. Time moves only when a test advances the fixture's clock, which is how a
// refresh tick is brought about. Expected message boxes and handlers for modal dialogs have to be
// registered before the key that opens them. The global work is the shared busy flag: while it is
// 1, ticks leave the form's totals alone.
const QString kDay = QStringLiteral("2024.03.07");
const QString kReportQuit = QStringLiteral(" 일보 확인을 종료하시겠습니까?");
const QString kReviewQuit = QStringLiteral("지난 일자 출하 확인\r 종료하시겠습니까?");
const QString kQuitTitle = QStringLiteral("종료 확인");
const QString kShipped = QStringLiteral("출하량이 있는 것은 삭제 안됩니다.");

// Opens the shipping database under a connection name of its own, so its writes reach the station
// the way another station's would.
class Console : public tst::SqlPeer {
public:
    explicit Console(const QString &file) : SqlPeer(file, QStringLiteral("console")) {}
    // Adds one slip on kDay; the caller picks a cono that is not in use yet, the schedule's code
    // and the amount. The other columns are fixed, and the schedule row in yejung is not touched
    // here.
    bool slip(int cono, int code, double lube)
    {
        return exec(QStringLiteral("INSERT INTO songjang (date, cono, code, \"법인코드\", hon, chek, lube, bno, time, cno, name, saho)"
                                   " VALUES (?, ?, ?, '001', 0, 0, ?, '1', '1500', '3521', '김영수', '(주)한빛건설')"),
                    {kDay, cono, code, lube});
    }
    // A missing or NULL value converts to 0, so a failed query looks like an empty table. Tests
    // that rely on rows being there check for that separately.
    int count(const QString &sql, const QVariantList &p = {}) { return value(sql, p).toInt(); }
    // SUM over no rows is NULL in SQL and arrives here as 0.0.
    double sum(const QString &sql, const QVariantList &p = {}) { return value(sql, p).toDouble(); }
};

// Gives the demo data ten past days for the review and the day steps. With open false the fixture
// leaves the station closed, as keyboardPath() needs, since runUntilMain() starts it.
tst::StationFixture::Options withHistory(bool open = true)
{
    tst::StationFixture::Options o;
    o.kind = StationKind::Status;
    o.demo.historyDays = 10;
    o.open = open;
    return o;
}

// Gives nullptr when mirox holds no form or one of another type; Opened turns that into ready =
// false.
VomuForm *vomuOf(Station &s)
{
    return dynamic_cast<VomuForm *>(s.g().mirox.get().data());
}

// The box must exist under that name, as the result of findChild is used unchecked.
QString text(QWidget *form, const char *name)
{
    return form->findChild<ui::TextBox *>(QLatin1String(name))->value();
}

// Ctrl+A makes the typed text replace the old one. The closing Tab leaves the box, and that is
// when the form takes the value, so a notice about a bad date appears inside this call.
void typeInto(QWidget *form, const char *box, const QString &value)
{
    auto *t = form->findChild<ui::TextBox *>(QLatin1String(box));
    t->setFocus();
    QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
    tst::typeText(t, value);
    QTest::keyClick(t, Qt::Key_Tab);
}

// Chooses a menu entry as a dispatcher does: the arrows to the entry
// (the first is shown), Enter.
void chooseByKeyboard(VomuForm *form, const QString &entry)
{
    tst::chooseByKeyboard(form->Combo1(), entry);
}

// The review open over the form (nullptr when none).
ui::Form *review(Station &s)
{
    // Asks isSet() first, so a review that was closed reads as nullptr; tests use this to check
    // both the opening and the closing.
    return s.g().OVOMU_name.ref().isSet() ? s.g().OVOMU_name.ref().data() : nullptr;
}

// Counts the rows of the grid's model, which are the rows on show, and not the records of the
// table behind it.
int rows(ui::Grid *g)
{
    return g->gridModel()->rowCount();
}

// One opened station for one test. Check ready before using form, which stays null when the main
// form did not come up.
struct Opened {
    // Opens the main form and waits until the window is active, because key clicks and focus
    // checks depend on it.
    explicit Opened(tst::StationFixture::Options o = withHistory())
        : f(o), console(f.file(QStringLiteral("data/shipping.sqlite")))
    {
        openMainForm(f.station());
        form = vomuOf(f.station());
        ready = form && QTest::qWaitForWindowActive(f.station().window());
    }
    Globals &g() { return f.g(); }
    // A slip of schedule 1 booked by the console, then a tick: whether the
    // day's shipped total took it (and any booked while the ticks were
    // skipped).
    bool tickRefreshes()
    {
        // The total is read before the slip is booked. The test is "at least 10 more" since slips
        // from skipped ticks arrive too: one refused call followed by a good one raises the total
        // by 20. The 0.001 absorbs rounding.
        const double before = text(form, "Text4").toDouble();
        console.slip(900 + ++slips, 1, 10.0);
        // Two minutes in milliseconds, enough for a refresh to fall due.
        f.clock().advance(120000);
        return text(form, "Text4").toDouble() >= before + 10 - 0.001;
    }
    // Must stay above console: members are built in this order, and console needs the fixture's
    // file path. In reverse order the connection is then closed before the fixture goes.
    tst::StationFixture f;
    Console console;
    VomuForm *form = nullptr;
    bool ready = false;
    // Numbers the booked slips 901, 902 and so on, so that repeated ticks in one test do not reuse
    // a cono.
    int slips = 0;
};

} // namespace

// Each test sets up a fixture of its own, and a table test does so for every row, so changed days,
// booked slips and deleted schedules do not carry over.
class TstStatusCommands : public QObject {
    Q_OBJECT
private slots:
    void workAcrossCommands_data();
    void workAcrossCommands();
    void workDayStepsAndTyping();
    void deleteSchedule_data();
    void deleteSchedule();
    void maintenanceInUse();
    void reviewRange();
    void reviewSortCopyAndLookUps();
    void keyboardPath();
};

// What work is after each way of opening and closing a screen, and that a
// tick then refreshes the screen again (or, during entry, not yet).
void TstStatusCommands::workAcrossCommands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("workAfter");
    // The leading blank is part of the menu entry and of the comparisons in workAcrossCommands().
    // The names are UTF-8 bytes, hence fromUtf8.
    for (const char *a : {" 일보출력", " 송장발행", " 송장관리", " 동하중(1)", " 돌아가기", " 자료보기"})
        QTest::newRow(a) << QString::fromUtf8(a) << 0.0;
    QTest::newRow("review quit button") << "review quit" << 0.0;
    QTest::newRow("review Esc") << "review Esc" << 0.0;
    QTest::newRow("entry on and off") << "entry" << 0.0;
    QTest::newRow("maintenance") << "maintenance" << 0.0;
    // Here the flag was already 1 when the maintenance opened, so closing it must give back 1 and
    // not clear the flag: the schedule entry is still going on.
    QTest::newRow("maintenance during entry") << "maintenance in entry" << 1.0;
}

// Each branch opens one screen, notes work in during while it is open, and closes it. The checks
// after the branches are shared: 1 while open, workAfter once closed, and then a tick that brings
// in new slips.
void TstStatusCommands::workAcrossCommands()
{
    QFETCH(QString, action);
    QFETCH(double, workAfter);
    Opened o;
    QVERIFY(o.ready);
    Globals &g = o.g();
    QCOMPARE(g.work.get(), 0.0);
    // A value that work does not take, so a handler that did not run fails the later comparison
    // with 1.
    double during = -1;
    tst::ModalDriver d;
    // Switches the schedule entry on. It sets work to 1, stops the refresh timer and marks the
    // work day, so rows that call this start from a form that is already busy.
    auto entryOn = [&] {
        tst::pressByKey(o.form, QStringLiteral("Check4"));
        QCOMPARE(o.form->Check4()->value(), 1);
        QCOMPARE(g.work.get(), 1.0);
        QVERIFY(!o.form->TmrYejung()->enabled());
        QVERIFY(text(o.form, "txtWorkDate").endsWith(QStringLiteral(" 예정작업중")));
    };
    if (action == QStringLiteral(" 일보출력")) {
        // A modal dialog holds up the call that opened it, so the handler is set first and runs
        // while chooseByKeyboard() is still waiting. It must close the dialog, or the test does
        // not get past that call.
        d.on(QStringLiteral("rview"), [&](QWidget *w) {
            during = g.work.get();
            // Registered before the key press, because the quit button asks this question at once.
            o.f.boxes().expect(kReportQuit, QStringLiteral("일보 인쇄"), ID::Yes);
            tst::pressByKey(w, QStringLiteral("Command6"));
        });
        chooseByKeyboard(o.form, action);
    } else if (action == QStringLiteral(" 송장발행")) {
        bool handMade = false;
        d.on(QStringLiteral("vomu_song"), [&](QWidget *w) {
            during = g.work.get();
            // Read while the dialog is open: the mode is gone again when chooseByKeyboard()
            // returns, and only this copy can show that it was set.
            handMade = g.임의발행.get() == 1.0 && g.수정발행.get() == 0.0;
            tst::pressByKey(w, QStringLiteral("Command1"));
        });
        chooseByKeyboard(o.form, action);
        QVERIFY(handMade);
        QCOMPARE(g.임의발행.get(), 0.0); // the dialog ends the mode when it closes
    } else if (action == QStringLiteral(" 송장관리")) {
        bool returnTripHidden = false;
        d.on(QStringLiteral("sujung"), [&](QWidget *w) {
            during = g.work.get();
            // The status station has no return-trip button.
            returnTripHidden = w->findChild<QWidget *>(QStringLiteral("Command2"))->isHidden();
            // Checked inside the handler since the mode lasts only as long as the list; after
            // quitting it has to be 0.
            QCOMPARE(g.수정발행.get(), 1.0);
            tst::pressByKey(w, QStringLiteral("Command1"));
        });
        chooseByKeyboard(o.form, action);
        QVERIFY(returnTripHidden);
        QCOMPARE(g.수정발행.get(), 0.0); // the list's quit button ends the mode
    } else if (action == QStringLiteral(" 동하중(1)")) {
        // Sets the clock apart from the work day. Yesterday of 1 March 2024 is 29 February, a leap
        // day, while the day before the work day would be 6 March.
        o.f.clock().set(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        chooseByKeyboard(o.form, action);
        QCOMPARE(g.start_date.get(), QStringLiteral("2024.02.29")); // the clock's yesterday, not the work day's
        QCOMPARE(g.HOGI.get(), QStringLiteral("1"));
        // A modeless screen returns control straight away, so this branch needs no handler and can
        // try a tick while the screen is open.
        QVERIFY(g.super_name.get().isSet()); // SUPER1, modeless
        during = g.work.get();
        QVERIFY(!o.tickRefreshes()); // busy while the main screen is open
        o.f.boxes().expect(QStringLiteral(" 종료하시겠습니까?"), kQuitTitle, ID::Yes);
        // Escape goes to the widget that has the focus, as a real key would, and to the screen
        // itself if none has it.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : g.super_name.get().data(), Qt::Key_Escape);
        // Lets pending events run before super_name is checked for release.
        QCoreApplication::processEvents();
        QVERIFY(!g.super_name.get().isSet());
    } else if (action == QStringLiteral(" 돌아가기")) {
        chooseByKeyboard(o.form, action);
        // Opens no screen, so the value is left out of the later check that work was 1.
        during = g.work.get();
    } else if (action == QStringLiteral(" 자료보기") || action.startsWith(QLatin1String("review"))) {
        // Three rows share this branch. They differ in how the review is opened, by menu or by
        // Command2, and in how it is closed, by button or by Escape.
        if (action == QStringLiteral(" 자료보기"))
            chooseByKeyboard(o.form, action);
        else
            tst::pressByKey(o.form, QStringLiteral("Command2"));
        ui::Form *r = review(o.f.station());
        QVERIFY(r);
        during = g.work.get();
        // The slip booked by this call stays unseen for now. The tick after closing has to bring
        // in both it and the next one.
        QVERIFY(!o.tickRefreshes()); // busy while the review is open
        // Escape and the quit button ask different questions, so each way expects its own text.
        if (action == QLatin1String("review Esc")) {
            o.f.boxes().expect(QStringLiteral(" 종료하시겠습니까?"), kQuitTitle, ID::Yes);
            r->setFocus();
            QTest::keyClick(r, Qt::Key_Escape);
        } else {
            o.f.boxes().expect(kReviewQuit, kQuitTitle, ID::Yes);
            tst::pressByKey(r, QStringLiteral("Command1"));
        }
        QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
        QVERIFY(!review(o.f.station()));
    } else if (action == QLatin1String("entry")) {
        entryOn();
        during = g.work.get();
        // The same key press switches the entry off again; the form then reports the end and
        // returns to plain viewing.
        tst::pressByKey(o.form, QStringLiteral("Check4"));
        QCOMPARE(text(o.form, "Text5"), QStringLiteral("예정 작업이 끝났습니다."));
        QVERIFY(text(o.form, "txtWorkDate").endsWith(QStringLiteral(" 자료보기")));
    } else {
        if (action == QLatin1String("maintenance in entry"))
            entryOn();
        d.on(QStringLiteral("유지보수"), [&](QWidget *w) {
            during = g.work.get();
            tst::closeWindow(w);
        });
        // The maintenance has no menu entry in this test; a right click on this label opens it.
        o.form->findChild<ui::Label *>(QStringLiteral("Label12"))->rightClick();
    }
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    // Returning from the menu shows no screen, so there is no open phase to check.
    if (action != QStringLiteral(" 돌아가기"))
        QCOMPARE(during, 1.0);
    QCOMPARE(g.work.get(), workAfter);
    // A flag back at 0 is not enough: the timer must run, and a real tick must change the total.
    if (workAfter == 0.0) {
        QVERIFY(o.form->TmrYejung()->enabled());
        QVERIFY(o.tickRefreshes());
    } else {
        // Entry still on: switched off, the refresh is back.
        tst::pressByKey(o.form, QStringLiteral("Check4"));
        QCOMPARE(g.work.get(), 0.0);
        QVERIFY(o.tickRefreshes());
    }
}

// Next and previous day, a typed day, and a typed day that does not exist
// (refused: the day and the box stay, no empty work day).
void TstStatusCommands::workDayStepsAndTyping()
{
    Opened o;
    QVERIFY(o.ready);
    Globals &g = o.g();
    ui::TextBox *box = o.form->txtWorkDate();
    // Kept so that stepping back and forward again can be shown to restore the same list.
    const int today = rows(o.form->Grid3());
    tst::pressByKey(o.form, QStringLiteral("Command8"));
    QCOMPARE(box->value(), QStringLiteral("2024.03.06 자료 보기"));
    QCOMPARE(g.yydate.get(), QStringLiteral("2024.03.06"));
    // The form's grid leaves out entity 002, so the count must do the same or the two differ.
    const int yesterday = o.console.count(QStringLiteral("SELECT COUNT(*) FROM yejung WHERE date = '2024.03.06' AND \"법인코드\" <> '002'"));
    QCOMPARE(rows(o.form->Grid3()), yesterday);
    tst::pressByKey(o.form, QStringLiteral("Command7"));
    QCOMPARE(box->value(), QStringLiteral("2024.03.07 자료 보기"));
    QCOMPARE(rows(o.form->Grid3()), today);

    typeInto(o.form, "txtWorkDate", QStringLiteral("2024.03.05"));
    QCOMPARE(g.yydate.get(), QStringLiteral("2024.03.05"));
    QCOMPARE(box->value(), QStringLiteral("2024.03.05 자료 보기"));

    // Expected before typing, since the notice comes up while typeInto() presses Tab.
    o.f.boxes().expect(QStringLiteral("일자를 바르게 입력하십시오 (yyyy.mm.dd)."), QStringLiteral("확인"), ID::OK);
    // February 2024 has 29 days, so the 30th has the right form but is no real day.
    typeInto(o.form, "txtWorkDate", QStringLiteral("2024.02.30"));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(g.yydate.get(), QStringLiteral("2024.03.05"));
    // The Tab does not get away: the focus is back in the box and the wrong text stays there to be
    // corrected, while yydate keeps the last valid day.
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->value(), QStringLiteral("2024.02.30"));
}

void TstStatusCommands::deleteSchedule_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("deleted") << "deleted";
    QTest::newRow("CH 0.01 on the server") << "ch";
    QTest::newRow("booked by another station meanwhile") << "booked";
    QTest::newRow("answered No") << "no";
}

void TstStatusCommands::deleteSchedule()
{
    QFETCH(QString, kind);
    // No past days are needed here, as the schedules of the work day are enough.
    Opened o(tst::StationFixture::Options{.kind = StationKind::Status});
    QVERIFY(o.ready);
    Globals &g = o.g();
    // A schedule of the day without slips.
    int code = 0;
    // The loop has no break, so the last fitting schedule wins. Entity 002 is skipped because the
    // form's grid does not list it, and the check below stops the test if none fits.
    for (const demo::DemoSchedule &s : o.f.demo().schedules)
        if (s.slips == 0 && s.ch == 0 && s.entity != QLatin1String("002"))
            code = s.code;
    QVERIFY(code > 0);
    eng::Cursor &y = o.f.station().areas().area(QStringLiteral("chul_yejung"));
    // Moves the station's own cursor to the schedule. Its record number then goes into recpos, in
    // place of choosing the row in the grid, before the delete button is pressed.
    QVERIFY(y.locate([code](const eng::Record &r) { return int(r.value(u"CODE").toNumber()) == code; }));
    g.recpos = double(y.recno());
    // The number is padded to two characters, so schedule 7 reads as "( 7)" in the question.
    const QString question = QStringLiteral("예정(%1)을 삭제합니까?\r\r예정 번호를 필히 확인하세요.").arg(code, 2);
    const QString title = QStringLiteral("예정삭제확인");
    if (kind == QLatin1String("ch")) {
        // Changed on the server only, after the form read its rows. The refusal has to come
        // without the question, which shows that the server's value is looked at first.
        o.console.exec(QStringLiteral("UPDATE yejung SET ch = 0.01 WHERE date = ? AND code = ?"), {kDay, code});
        o.f.boxes().expect(kShipped, QStringLiteral("확인"), ID::OK);
    } else if (kind == QLatin1String("booked")) {
        // The booking happens while the question is open, after any look at the server that came
        // before it. Only a further check once Yes is given can still refuse the delete.
        o.f.boxes().expect(question, title, ID::Yes).whileOpen([&] {
            o.console.exec(QStringLiteral("UPDATE yejung SET ch = ch + 10, nuge = nuge + 1 WHERE date = ? AND code = ?"), {kDay, code});
        });
        o.f.boxes().expect(kShipped, QStringLiteral("확인"), ID::OK);
    } else {
        o.f.boxes().expect(question, title, kind == QLatin1String("no") ? ID::No : ID::Yes);
    }
    tst::pressByKey(o.form, QStringLiteral("Command1"));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    const int left = o.console.count(QStringLiteral("SELECT COUNT(*) FROM yejung WHERE date = ? AND code = ?"), {kDay, code});
    // Only the kind "deleted" removes the row; a refusal or a No leaves exactly one.
    QCOMPARE(left, kind == QLatin1String("deleted") ? 0 : 1);
    bool shown = false;
    // The form's own cursor must agree with the server: a deleted schedule disappears from the
    // visible rows, a kept one stays.
    for (int r : y.visibleRows())
        shown = shown || int(y.valueAt(r, y.requireField(u"CODE")).toNumber()) == code;
    QCOMPARE(shown, kind != QLatin1String("deleted"));
}

// The settings table held by another handle: a notice, nothing opened, work
// as before.
void TstStatusCommands::maintenanceInUse()
{
    Opened o;
    QVERIFY(o.ready);
    // Holds the table open until the end of the test, so it is in use when the label is clicked.
    eng::LocalTable holder(o.f.station().path(QStringLiteral("MADBF\\etc.dbf")));
    o.f.boxes().expectContaining(QStringLiteral("사용 중"), QStringLiteral("확인"), ID::OK);
    o.form->findChild<ui::Label *>(QStringLiteral("Label12"))->rightClick();
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    // Work area 62 must not be left open after the refused attempt.
    QVERIFY(!o.f.station().areas().isOpen(62));
    QCOMPARE(o.g().work.get(), 0.0);
}

// The review over past days: both grids and the totals against SQL, every
// slip status listed, a range without the work day lists its schedules,
// start after end, an impossible day changes nothing.
void TstStatusCommands::reviewRange()
{
    Opened o;
    QVERIFY(o.ready);
    tst::pressByKey(o.form, QStringLiteral("Command2"));
    ui::Form *r = review(o.f.station());
    QVERIFY(r);
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    auto *grid3 = r->findChild<ui::Grid *>(QStringLiteral("Grid3"));
    auto *grid1 = r->findChild<ui::Grid *>(QStringLiteral("Grid1"));
    QCOMPARE(grid3->columnCount(), 15);
    QCOMPARE(grid1->columnCount(), 20);
    // The work day, every entity and status.
    QCOMPARE(rows(grid3), o.console.count(QStringLiteral("SELECT COUNT(*) FROM yejung WHERE date = ?"), {kDay}));
    // Unlike the main form's grid, the review leaves out no entity, so the count has no such
    // condition.
    QCOMPARE(rows(grid1), o.console.count(QStringLiteral("SELECT COUNT(*) FROM songjang WHERE date = ?"), {kDay}));

    // Fills the start date and then the end date, box by box. Each Tab can trigger a reading with
    // the dates as they stand, so the days passed through on the way must be real ones, or a
    // notice appears.
    auto range = [&](const QString &y1, const QString &m1, const QString &d1, const QString &y2, const QString &m2,
                     const QString &d2) {
        typeInto(r, "Text24", y1);
        typeInto(r, "Text25", m1);
        typeInto(r, "Text26", d1);
        typeInto(r, "Text8", y2);
        typeInto(r, "Text7", m2);
        typeInto(r, "Text6", d2);
    };
    range(QStringLiteral("2024"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2024"), QStringLiteral("3"),
          QStringLiteral("5"));
    // Dates are stored as yyyy.mm.dd text with leading zeros, so BETWEEN on the text follows the
    // calendar. The boxes take a plain 3 for the month.
    const QVariantList days{QStringLiteral("2024.03.01"), QStringLiteral("2024.03.05")};
    const int schedules = o.console.count(QStringLiteral("SELECT COUNT(*) FROM yejung WHERE date BETWEEN ? AND ?"), days);
    const int slips = o.console.count(QStringLiteral("SELECT COUNT(*) FROM songjang WHERE date BETWEEN ? AND ?"), days);
    // Guards against a comparison that holds just because there is little or nothing to list.
    QVERIFY(schedules > 5);
    // More than one slip status in the range, so a review that listed a single status would show
    // too few rows.
    QVERIFY(o.console.count(QStringLiteral("SELECT COUNT(DISTINCT chek) FROM songjang WHERE date BETWEEN ? AND ?"), days) > 1);
    QCOMPARE(rows(grid3), schedules);
    QCOMPARE(rows(grid1), slips);
    const double planned = o.console.sum(QStringLiteral("SELECT SUM(ye) FROM yejung WHERE date BETWEEN ? AND ?"), days);
    const double shipped = o.console.sum(QStringLiteral("SELECT SUM(ch) FROM yejung WHERE date BETWEEN ? AND ?"), days);
    // QCOMPARE allows a small relative difference between doubles, so rounding in the sums does no
    // harm.
    QCOMPARE(text(r, "Text2").toDouble(), planned);
    QCOMPARE(text(r, "Text3").toDouble(), shipped);
    QCOMPARE(text(r, "Text5"), shippingRateText(planned, shipped));
    // Both snapshots hold every column of their record, under two names each.
    eng::WorkAreas &areas = o.f.station().areas();
    for (const char *alias : {"TM_YEJUNG", "IM_YEJUNG", "TM_SONG", "IM_SONG"})
        QVERIFY2(areas.find(QString::fromLatin1(alias)), alias);
    QCOMPARE(areas.area(QStringLiteral("IM_YEJUNG")).recordCount(), schedules);
    QCOMPARE(areas.area(QStringLiteral("TM_SONG")).recordCount(), slips);
    QVERIFY(areas.find(QStringLiteral("chul_yejung"))); // the station's areas stay

    // Start after end: nothing.
    range(QStringLiteral("2024"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("2024"), QStringLiteral("3"),
          QStringLiteral("1"));
    QCOMPARE(rows(grid3), 0);
    QCOMPARE(rows(grid1), 0);
    // With nothing planned the rate still has a value: 0.0, padded to five characters.
    QCOMPARE(text(r, "Text5"), QStringLiteral("  0.0"));

    // Month 13: a notice, the grids as they were.
    range(QStringLiteral("2024"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2024"), QStringLiteral("3"),
          QStringLiteral("5"));
    o.f.boxes().expect(QStringLiteral("일자를 바르게 입력하십시오 (yyyy.mm.dd)."), QStringLiteral("확인"), ID::OK);
    // Only the end month changes, so the range would end on 2024.13.05. The notice comes as soon
    // as this box is left.
    typeInto(r, "Text7", QStringLiteral("13"));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(rows(grid1), slips);
    // The global keeps the month of the last valid range, although the box shows 13.
    QCOMPARE(o.g().mm2.get(), 3.0);
    typeInto(r, "Text8", QStringLiteral("2024")); // the same range: no second notice
    QCOMPARE(rows(grid1), slips);

    o.f.boxes().expect(kReviewQuit, kQuitTitle, ID::Yes);
    tst::pressByKey(r, QStringLiteral("Command1"));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
}

// Header marks and order, a row copy and its count, and look-ups that leave
// the hand-over globals and the snapshots as they were.
void TstStatusCommands::reviewSortCopyAndLookUps()
{
    Opened o;
    QVERIFY(o.ready);
    tst::pressByKey(o.form, QStringLiteral("Command2"));
    ui::Form *r = review(o.f.station());
    QVERIFY(r);
    auto *grid1 = r->findChild<ui::Grid *>(QStringLiteral("Grid1"));
    eng::Cursor *slips = grid1->recordSource();
    // More than three slips, so that skip(2) below lands on a real row away from the first and
    // last.
    QVERIFY(slips && slips->count() > 3);
    const int n = slips->count();

    grid1->headerClick(3);
    QCOMPARE(grid1->column(3).backColor, QColor(255, 255, 0));
    QCOMPARE(grid1->column(3).headerForeColor, QColor(255, 0, 0));
    // Leaves the first row, so a sort that jumped to the top would be noticed below.
    slips->skip(2);
    const int current = slips->recno();
    grid1->headerClick(1);
    // Only one column is marked at a time: a click on another header gives the old column its
    // plain colours back.
    QCOMPARE(grid1->column(3).backColor, QColor(255, 255, 255));
    QCOMPARE(grid1->column(3).headerForeColor, QColor(0, 0, 0));
    QCOMPARE(grid1->column(1).backColor, QColor(255, 255, 0));
    QVERIFY(grid1->column(1).font->bold());
    QCOMPARE(o.g().old_colm.get(), QStringLiteral("Column1"));
    // Sorting changes where the rows stand, not which record is current, so the record number
    // stays the same.
    QCOMPARE(slips->recno(), current);
    QList<double> order;
    // physicalRow() turns the shown row into its record, so the list follows the order on screen
    // and not that of the table.
    for (int row = 0; row < rows(grid1); ++row)
        order << eng::Record(*slips, grid1->gridModel()->physicalRow(row)).value(u"CONO").toNumber();
    QVERIFY(std::is_sorted(order.begin(), order.end()));
    // Column 9: the order kept, the first row.
    grid1->headerClick(9);
    QCOMPARE(grid1->column(1).backColor, QColor(255, 255, 255));
    slips->goTop();
    // goTop() follows the order in force. Landing on the lowest CONO shows that the sort survived,
    // although its column is no longer marked.
    QCOMPARE(slips->value(u"CONO").toNumber(), order.first());

    // Row copy.
    o.f.boxes().expect(QStringLiteral("현재 자료를 복사합니다. 진행할까요 ?"), QStringLiteral("레코드추가"), ID::Yes);
    // A right click in the grid asks before it copies the current row; Yes adds one row, and the
    // count in Text1 follows.
    grid1->rightClick(1);
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(rows(grid1), n + 1);
    QCOMPARE(text(r, "Text1"), rowCountText(n + 1));

    // A look-up: a bare pick, the globals as they were afterwards.
    Globals &g = o.g();
    g.수정발행 = 0.0;
    // Chosen to differ from the 10 that the look-up uses, so that a value left behind is noticed.
    // form_chk points at the main form for the same reason.
    g.head = 3.0;
    g.form_chk = o.form;
    QStringList seen;
    // Replaces the picker with a function that notes the globals at the moment of the call and
    // returns an empty text as the pick. It refers to variables of this test, so the previous
    // opener must be put back before they go.
    const PickerOpener previous = setPickerOpener([&](Station &s, const QString &name, const QString &) {
        Globals &h = s.g();
        seen << name << h.look_code.get() << QString::number(h.head.get()) << QString::number(h.수정발행.get())
             << QString::number(h.임의발행.get()) << (h.form_chk.get().data() == r ? QStringLiteral("review") : QStringLiteral("other"))
             << (h.isediting.get() ? QStringLiteral("editing") : QStringLiteral("picking"));
        return QString();
    });
    slips->goTop();
    // Read ahead from the current row, as the look-up is expected to start from this code.
    const QString scode = slips->value(u"SCODE").toText();
    grid1->dblClick(3);
    setPickerOpener(previous);
    // During the look-up, head is 10, both issue modes are 0, form_chk is the review and isediting
    // is off. The checks after this show the earlier values back.
    QCOMPARE(seen, (QStringList{QStringLiteral("ger"), scode, QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"),
                                QStringLiteral("review"), QStringLiteral("picking")}));
    QCOMPARE(g.수정발행.get(), 0.0);
    QCOMPARE(g.head.get(), 3.0);
    QCOMPARE(g.form_chk.get().data(), static_cast<ui::Form *>(o.form));
    QCOMPARE(rows(grid1), n + 1);

    // The next reading drops the copy and blanks the count.
    typeInto(r, "Text6", text(r, "Text6"));
    QCOMPARE(rows(grid1), n);
    QCOMPARE(text(r, "Text1"), QString(18, QLatin1Char(' ')));
    QVERIFY(grid1->column(1).backColor != QColor(255, 255, 0));
    QCOMPARE(grid1->column(9).backColor, QColor(255, 255, 0)); // the mark stays on its column

    o.f.boxes().expect(kReviewQuit, kQuitTitle, ID::Yes);
    tst::pressByKey(r, QStringLiteral("Command1"));
}

// The dispatcher's path in the running station: " 자료보기", a past week in
// the boxes, the grids and totals against SQL, the header "시간", quit, Yes;
// a slip of another station shows after two minutes; " 일보출력" and back:
// the tick refreshes again; previous day, a typed day, "예정삭제" of a
// schedule without slips; quit the station.
void TstStatusCommands::keyboardPath()
{
    // The station is left unopened here, because runUntilMain() below starts it and hands over
    // once the main form is there.
    tst::StationFixture f(withHistory(false));
    Console console(f.file(QStringLiteral("data/shipping.sqlite")));
    QStringList failed;
    // Collects failures in place of QVERIFY, which would by default only return from the function
    // passed to runUntilMain(). This way the path goes on to quitting the station, and the test
    // reports everything at the end.
    auto check = [&](bool ok, const QString &what) {
        if (!ok)
            failed << what;
    };
    QString png, mainPng;
    // The value returned is the station's exit code, checked after the run.
    const int code = tst::runUntilMain(f.station(), [&](Station &s) {
        VomuForm *form = vomuOf(s);
        Globals &g = s.g();
        check(QTest::qWaitForWindowActive(s.window()), QStringLiteral("the window active"));
        chooseByKeyboard(form, QStringLiteral(" 자료보기"));
        ui::Form *r = review(s);
        check(r != nullptr, QStringLiteral("the review opens"));
        if (!r)
            return;
        typeInto(r, "Text24", QStringLiteral("2024"));
        typeInto(r, "Text25", QStringLiteral("2"));
        typeInto(r, "Text26", QStringLiteral("29"));
        typeInto(r, "Text8", QStringLiteral("2024"));
        typeInto(r, "Text7", QStringLiteral("3"));
        typeInto(r, "Text6", QStringLiteral("6"));
        // Seven days, from the leap day to the day before the work day, so the range crosses a
        // month's end.
        const QVariantList days{QStringLiteral("2024.02.29"), QStringLiteral("2024.03.06")};
        auto *grid1 = r->findChild<ui::Grid *>(QStringLiteral("Grid1"));
        auto *grid3 = r->findChild<ui::Grid *>(QStringLiteral("Grid3"));
        check(rows(grid1) == console.count(QStringLiteral("SELECT COUNT(*) FROM songjang WHERE date BETWEEN ? AND ?"), days),
              QStringLiteral("Grid1 rows %1").arg(rows(grid1)));
        check(rows(grid3) == console.count(QStringLiteral("SELECT COUNT(*) FROM yejung WHERE date BETWEEN ? AND ?"), days),
              QStringLiteral("Grid3 rows %1").arg(rows(grid3)));
        // The comparison is relative and does not work against zero, so 1 is added to both sides.
        check(qFuzzyCompare(text(r, "Text2").toDouble() + 1,
                            console.sum(QStringLiteral("SELECT SUM(ye) FROM yejung WHERE date BETWEEN ? AND ?"), days) + 1),
              QStringLiteral("planned ") + text(r, "Text2"));
        // The header "시간" by a click on it.
        QHeaderView *header = grid1->horizontalHeader();
        // Sections count from 0, so 6 is the grid's Column7. The click lands five pixels inside
        // its left edge, at half height, and goes through the real header and not through
        // headerClick().
        const int section = 6;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
        check(g.old_colm.get() == QLatin1String("Column7"), QStringLiteral("the header of 시간 clicked: ") + g.old_colm.get());
        QStringList times;
        // Reads TIME in the order shown, as in the CONO check of the sort test, and compares it as
        // text.
        for (int row = 0; row < rows(grid1); ++row)
            times << eng::Record(*grid1->recordSource(), grid1->gridModel()->physicalRow(row)).value(u"TIME").toText();
        check(std::is_sorted(times.begin(), times.end()), QStringLiteral("rows in time order"));
        grid1->setFocus();
        png = tst::savePng(r, QStringLiteral("o_vomu-past-week"));
        f.boxes().expect(kReviewQuit, kQuitTitle, ID::Yes);
        tst::pressByKey(r, QStringLiteral("Command1"));
        check(!review(s) && g.work.get() == 0.0, QStringLiteral("the review closed, work 0"));

        // Another station's slip shows after two minutes.
        const double shipped = text(form, "Text4").toDouble();
        console.slip(901, 1, 10.0);
        f.clock().advance(120000);
        check(qFuzzyCompare(text(form, "Text4").toDouble(), shipped + 10), QStringLiteral("tick after the review: ") + text(form, "Text4"));

        // The daily report from the menu, quit: the tick refreshes again.
        tst::ModalDriver d;
        // Registered before the menu entry is chosen, because the report is modal and has to be
        // quit from within this handler.
        d.on(QStringLiteral("rview"), [&](QWidget *w) {
            f.boxes().expect(kReportQuit, QStringLiteral("일보 인쇄"), ID::Yes);
            tst::pressByKey(w, QStringLiteral("Command6"));
        });
        chooseByKeyboard(form, QStringLiteral(" 일보출력"));
        check(d.ok(), d.report());
        // The offscreen platform does not give the main window back its
        // activation when a dialog closes, as a desktop does.
        s.window()->activateWindow();
        check(QTest::qWaitForWindowActive(s.window()), QStringLiteral("the window active again"));
        console.slip(902, 1, 10.0);
        f.clock().advance(120000);
        check(qFuzzyCompare(text(form, "Text4").toDouble(), shipped + 20), QStringLiteral("tick after the report: ") + text(form, "Text4"));

        // Previous day, then the work day typed.
        tst::pressByKey(form, QStringLiteral("Command8"));
        check(text(form, "txtWorkDate") == QStringLiteral("2024.03.06 자료 보기"), text(form, "txtWorkDate"));
        // Back to the work day, since the schedule deleted below belongs to it.
        typeInto(form, "txtWorkDate", kDay);
        check(g.yydate.get() == kDay, QStringLiteral("typed day ") + g.yydate.get());

        // A schedule without slips, deleted.
        int free = 0;
        // The same choice as in deleteSchedule(): no slips, nothing shipped, and an entity that
        // the grid lists.
        for (const demo::DemoSchedule &sc : f.demo().schedules)
            if (sc.slips == 0 && sc.ch == 0 && sc.entity != QLatin1String("002"))
                free = sc.code;
        ui::Grid *grid = form->Grid3();
        grid->setFocus();
        // Starts from the first row and walks down until ccode holds the wanted schedule. The row
        // count bounds the loop, so a schedule that is not listed ends in a failed check and not
        // in an endless walk.
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < rows(grid) && int(g.ccode.get()) != free; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        check(int(g.ccode.get()) == free, QStringLiteral("moved to schedule %1").arg(free));
        f.boxes().expect(QStringLiteral("예정(%1)을 삭제합니까?\r\r예정 번호를 필히 확인하세요.").arg(free, 2),
                         QStringLiteral("예정삭제확인"), ID::Yes);
        tst::pressByKey(form, QStringLiteral("Command1"));
        // Asked over the console's connection, so it shows what the database holds and not what
        // the form displays.
        check(console.count(QStringLiteral("SELECT COUNT(*) FROM yejung WHERE date = ? AND code = ?"), {kDay, free}) == 0,
              QStringLiteral("schedule deleted on the server"));

        form->Combo1()->setFocus();
        mainPng = tst::savePng(s.window(), QStringLiteral("vomu-commands"));
        // The last step must quit the station, as the run ends with it; Yes to this question leads
        // to exit code 0.
        f.boxes().expect(QStringLiteral("곰달아스콘 현황 프로그램 1.0\r종료하시겠습니까?"), kQuitTitle, ID::Yes);
        tst::pressByKey(form, QStringLiteral("Command12"));
    });
    // Comes first after the run, so the collected messages are reported ahead of a box or exit
    // code that went wrong as a result.
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QStringLiteral("; "))));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(code, 0);
    // Prints where the two pictures were saved, for a look at the screens by eye.
    qInfo("review: %s, status form: %s", qPrintable(png), qPrintable(mainPng));
}

// Creates a full widget application, which the forms, grids and key clicks need.
QTEST_MAIN(TstStatusCommands)
#include "tst_status_commands.moc"
