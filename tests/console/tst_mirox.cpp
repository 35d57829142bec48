// The shipping console mirox in the running shipping station on a demo
// folder, as a dispatcher uses it by keyboard, with a second connection to
// the shipping database playing another station: the load proposal, the
// marks form, the completion marks, the day navigation, the totals and
// queue list of the demo day, the grid's colours, the current schedule
// kept by its id, the refused date, schedule-entry mode, the slips of one
// schedule and the pickers from cells and headers.
#include "app/startup.h"
#include "console/mirox_form.h"
#include "data/station.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "masters/picker_test.h"
#include "support/modaldriver.h"
#include "support/slip_totals.h"
#include "support/sql_peer.h"
#include "support/schedule_grid.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

using namespace st;
namespace ID = ui::ID;

namespace {

const QString kErrTitle = QStringLiteral("에러 발생");
const QString kQuitTitle = QStringLiteral("종료 확인");
const QString kQuitButton = QStringLiteral("아스콘 출하 관리 프로그램 1.0\r을 모두 종료하시겠습니까?");
const QString kDay = QStringLiteral("2024.03.07");

MiroxForm *consoleOf(Station &s)
{
    return dynamic_cast<MiroxForm *>(s.g().mirox.get().data());
}

using tst::box;
using tst::gridCodes;
using tst::rowColour;

// The centre of the current row's cell of a column.
QPoint cell(ui::Grid *g, const char *column)
{
    return g->visualRect(g->gridModel()->index(g->currentIndex().row(), g->columnNumber(QLatin1String(column)) - 1)).center();
}

// Moves the grid's cursor onto the row of schedule code, in column.
void goTo(ui::Grid *g, int code, const char *column = "Column3")
{
    const int row = int(gridCodes(g).indexOf(code));
    g->setFocus();
    g->setCurrentIndex(g->gridModel()->index(row, g->columnNumber(QLatin1String(column)) - 1));
}

QString serverText(tst::SqlPeer &o, const char *column, int code)
{
    return o.value(QStringLiteral("SELECT %1 FROM yejung WHERE date = ? AND code = ?").arg(QLatin1String(column)), {kDay, code})
        .toString()
        .trimmed();
}

// A shipping station opened on the demo day, its console open.
struct Opened {
    explicit Opened(const std::function<void(tst::SqlPeer &)> &before = {})
        : f(), other(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("other"))
    {
        if (before)
            before(other);
        openMainForm(f.station());
        form = consoleOf(f.station());
        grid = form ? form->Grid3() : nullptr;
        ready = form && QTest::qWaitForWindowActive(f.station().window());
        if (grid)
            grid->setFocus();
    }
    eng::Cursor &yejung() { return f.station().areas().area(QStringLiteral("chul_yejung")); }
    int code() { return int(yejung().value(u"CODE").toNumber()); }
    tst::StationFixture f;
    tst::SqlPeer other;
    MiroxForm *form = nullptr;
    ui::Grid *grid = nullptr;
    bool ready = false;
};

} // namespace

class TstMirox : public QObject {
    Q_OBJECT
private slots:
    void keyboardPath();
    void opening();
    void demoTotalsAndQueue();
    void gridColoursAndSwitches();
    void completionMovesTheScheduleLast();
    void sameScheduleAfterAnotherStationsInsert();
    void impossibleDateRefused();
    void scheduleEntryMode();
    void slipsOfOneSchedule();
    void cellPickers_data();
    void cellPickers();
    void headerPickers_data();
    void headerPickers();
    void marksFormKeys();
    void failingSlipRequery();
    void laterScreens();
};

// The dispatcher's path: two rows down (the proposal shows), F6 and a new
// mark typed in the marks form, the completion mark from the number cell,
// the next and the previous day, the quit button.
void TstMirox::keyboardPath()
{
    tst::StationFixture f({.open = false});
    tst::SqlPeer other(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("other"));
    f.boxes().expect(kQuitButton, kQuitTitle, ID::Yes);
    tst::ModalDriver modals;
    bool consoleDisabled = false;
    bool marksActive = false, exitFocused = false;
    modals.on(QStringLiteral("hoching"), [&](QWidget *w) {
        marksActive = QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
        consoleDisabled = !consoleOf(*Station::current())->isEnabled();
        auto *old = w->findChild<ui::TextBox *>(QStringLiteral("txtMixOld"));
        exitFocused = w->focusWidget() == old; // the form starts in its first box
        old->selectAll();
        tst::typeText(old, QStringLiteral("구재 40%"));
        // Keys go to the form's own focus widget, as the form passes it on.
        for (int i = 0; i < 4; ++i) // txtMixNew, RecycleQty, txtMixRecycle, the exit button
            QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        exitFocused = exitFocused && w->focusWidget() == w->findChild<QWidget *>(QStringLiteral("Command1"));
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
    });
    QStringList failed;
    auto check = [&](bool ok, const QString &what) {
        if (!ok)
            failed << what;
    };
    QString png;
    const int code = tst::runUntilMain(f.station(), [&](Station &s) {
        MiroxForm *form = consoleOf(s);
        ui::Grid *grid = form->Grid3();
        eng::Cursor &y = s.areas().area(QStringLiteral("chul_yejung"));
        check(QTest::qWaitForWindowActive(s.window()), QStringLiteral("the window active"));
        check(QApplication::focusWidget() == grid, QStringLiteral("the grid has the focus"));
        check(grid->columnName(grid->activeColumn()) == QLatin1String("Column3"), QStringLiteral("in the customer cell"));
        check(box(form, "Text8") == QLatin1String("1"), QStringLiteral("the first row's proposal at the start: ") + box(form, "Text8"));

        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        check(y.value(u"CODE").toNumber() == 5, QStringLiteral("two rows down: schedule 5"));
        check(box(form, "Text8") == QLatin1String("5"), QStringLiteral("Text8 ") + box(form, "Text8"));
        check(box(form, "Text20") == QLatin1String(" 20.00") && box(form, "Text21") == QLatin1String(" 20.00"),
              QStringLiteral("nothing left of a private schedule: 20.00 ") + box(form, "Text20") + box(form, "Text21"));
        check(box(form, "Text77") == QStringLiteral("재생") && box(form, "Text7") == QLatin1String("1"), QStringLiteral("recycled"));
        check(form->control<QPushButton>(QStringLiteral("Command2"))->text() == QStringLiteral("출차(F5)"), QStringLiteral("출차"));
        check(box(form, "Text24") == QStringLiteral("평택항 물류부지 포장"), QStringLiteral("the site ") + box(form, "Text24"));
        check(s.g().recpos.get() == y.recno(), QStringLiteral("recpos on the schedule"));
        png = tst::savePng(s.window(), QStringLiteral("mirox-console"));

        QTest::keyClick(grid, Qt::Key_F6);
        check(marksActive && exitFocused && QTest::qWaitFor([&] { return QApplication::activeWindow() == s.window(); }),
              QStringLiteral("the marks form, Tab to its exit button, then the console active"));
        eng::LocalTable hoching(s.path(QStringLiteral("MADBF\\HOCHING")));
        check(hoching.value(u"MixOld").toText().trimmed() == QStringLiteral("구재 40%"),
              QStringLiteral("HOCHING holds the mark: ") + hoching.value(u"MixOld").toText());
        check(s.g().sMixOld.get() == QStringLiteral("구재 40%"), QStringLiteral("sMixOld"));
        check(consoleDisabled && form->isEnabled(), QStringLiteral("the console disabled while the marks form is open, then enabled"));
        check(QApplication::focusWidget() == grid, QStringLiteral("the focus back in the grid"));

        // The completion mark of schedule 5: right-click its number, Enter on "완료".
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell(grid, "Column1"));
        QWidget *group = form->control<QWidget>(QStringLiteral("Commandgroup1"));
        check(group->isVisible(), QStringLiteral("the completion buttons"));
        QWidget *done = group->findChild<QWidget *>(QStringLiteral("Command1"));
        check(s.window()->focusWidget() == done, QStringLiteral("focus on 완료"));
        QTest::keyClick(done, Qt::Key_Return);
        check(QTest::qWaitFor([&] { return !group->isVisible(); }, 2000), QStringLiteral("the buttons go"));
        check(serverText(other, "sta_time", 5) == QLatin1String("2"), QStringLiteral("STA_TIME 2 on the server"));
        check(gridCodes(grid).last() == 5, QStringLiteral("schedule 5 last"));
        check(y.value(u"CODE").toNumber() == 1 && box(form, "Text8") == QLatin1String("1"),
              QStringLiteral("the first row current with its proposal"));

        // The next day (none of the demo's schedules) and back.
        auto press = [](QWidget *w) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Space);
        };
        press(form->control<QWidget>(QStringLiteral("Command5")));
        check(s.g().yydate.get() == QLatin1String("2024.03.08"), QStringLiteral("next day ") + s.g().yydate.get());
        check(box(form, "txtWorkDate") == QStringLiteral("2024.03.08 자료보기"), QStringLiteral("the box ") + box(form, "txtWorkDate"));
        check(grid->gridModel()->rowCount() == 0 && box(form, "Text1").trimmed() == QLatin1String("0.00")
                  && box(form, "Text4").trimmed() == QLatin1String("0"),
              QStringLiteral("an empty day, totals 0"));
        check(s.g().recpos.get() == 1, QStringLiteral("recpos 1"));
        press(form->control<QWidget>(QStringLiteral("Command11")));
        check(s.g().yydate.get() == kDay && grid->gridModel()->rowCount() > 0, QStringLiteral("the previous day again"));
        check(QApplication::focusWidget() == grid, QStringLiteral("the grid has the focus"));

        // Esc in the grid is the grid's; the quit button asks.
        QTest::keyClick(grid, Qt::Key_Escape);
        auto *quit = form->control<ui::CommandButton>(QStringLiteral("Command12"));
        quit->setFocus();
        QTest::keyClick(quit, Qt::Key_Space);
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QStringLiteral("; "))));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QVERIFY2(modals.ok(), qPrintable(modals.report()));
    QCOMPARE(code, 0);
    QVERIFY(!png.isEmpty());
}

// The start: the globals of Load and of the form's own start, the ten
// dispatch members, the grid's columns in both modes, the controls the demo
// configuration shows.
void TstMirox::opening()
{
    Opened o;
    QVERIFY(o.ready);
    Globals &g = o.f.g();
    QCOMPARE(g.lcymd.get(), QStringLiteral("240307"));
    QCOMPARE(g.lcsefname.get(), QStringLiteral("SEDBF\\SE240307.TXT"));
    for (Global<Num> *row : {&g.car_RECNO, &g.ger_recno, &g.hyu_recno, &g.b_recno})
        QCOMPARE(row->get(), 1.0);
    QVERIFY(g.TEMP.exists() && g.RETVAL.exists() && g.super2_name.exists() && g.da.exists());
    QCOMPARE(g.iSelectedPlanCode.get(), 0.0);
    QCOMPARE(g.EXE_CNT.get(), 1.0);
    QCOMPARE(g.HOGI.get(), QStringLiteral("1"));
    QCOMPARE(g.MMSX_org.get(), QStringLiteral("1"));
    QCOMPARE(g.HHON.get(), 1.0);
    QCOMPARE(g.prt_chk.get(), 1.0);
    QCOMPARE(g.bp1_sele.get(), 1.0);
    QCOMPARE(g.bp1_on.get(), 0.0);
    QCOMPARE(g.송장인쇄.get(), 1.0);
    QCOMPARE(g.binsong1.get(), false);
    QCOMPARE(g._lastkey_chk.get(), false);
    QVERIFY(g.form_name.get().data() == o.form);
    QVERIFY(!g.picture.get().isSet());
    QVERIFY(!(o.form->BP1신규입력 || o.form->BP1입력삭제 || o.form->BP1수동발행 || o.form->BP1다음차생산 || o.form->BP1생산시작
              || o.form->BP2신규입력 || o.form->BP2입력삭제 || o.form->BP2수동발행 || o.form->BP2다음차생산 || o.form->BP2생산시작));
    QCOMPARE(g.sj1_prt.get().size(), 13);

    QStringList names, headers;
    for (int c = 1; c <= o.grid->columnCount(); ++c) {
        names << o.grid->column(c).name;
        headers << o.grid->column(c).header;
    }
    QCOMPARE(names, (QStringList{"Column1", "Column2", "Column3", "Column4", "Column5", "Column8", "Column9", "Column6", "Column7",
                                 "Column10", "Column11", "Column12", "Column13", "Column14", "Column17", "Column16", "Column15",
                                 "Column18"}));
    QCOMPARE(headers, (QStringList{"No", "CODE", "거 래 처", "CODE", "현 장 명", "CODE", "규격명", "골", "시", "예정량", "출하량",
                                   "잔량", "차수", "막차", "완   료", "간격", "종류", "비고"}));
    const QList<int> normal = o.grid->columnWidths();
    QCOMPARE((QList<int>{normal[1], normal[2], normal[3], normal[4], normal[7], normal[8], normal[14], normal[16], normal[17]}),
             (QList<int>{0, 120, 0, 150, 0, 0, 0, 70, 120}));
    QVERIFY(o.grid->column(17).font->bold());
    QCOMPARE(o.grid->column(17).font->pointSize(), 11);
    QVERIFY(o.grid->isReadOnly());
    QStringList noTab, fixed;
    for (int c = 1; c <= o.grid->columnCount(); ++c) {
        if (!o.grid->column(c).tabStop)
            noTab << o.grid->column(c).name;
        if (!o.grid->column(c).resizable)
            fixed << o.grid->column(c).name;
    }
    QCOMPARE(noTab, (QStringList{"Column2", "Column4", "Column6", "Column7", "Column17"}));
    QCOMPARE(fixed, (QStringList{"Column2", "Column4", "Column8", "Column17"}));
    QCOMPARE(o.grid->column(18).source(eng::Record(o.yejung(), o.yejung().recno() - 1)).toText(),
             QStringLiteral("010-4432-1187,8시 전 도착 요망"));

    // Schedule entry (work 0) lays the grid out with the codes at the next load.
    g.work = 0.0;
    o.form->그리드_ini();
    const QList<int> entry = o.grid->columnWidths();
    QCOMPARE((QList<int>{entry[1], entry[2], entry[3], entry[4], entry[7], entry[8], entry[14], entry[16], entry[17]}),
             (QList<int>{50, 100, 45, 100, 24, 24, 24, 50, 150}));
    QCOMPARE(entry[0], normal[0]); // the number column keeps its width

    // The demo's configuration: one panel, no port in use, hand-made slips
    // and schedule entry allowed.
    auto shown = [&](const char *name) { return o.form->control<QWidget>(QLatin1String(name))->isVisible(); };
    QVERIFY(shown("Text2") && shown("Label1"));
    QVERIFY(!shown("Optiongroup1") && !shown("Label2") && !shown("Optiongroup2") && !shown("Text17"));
    QVERIFY(shown("Check4") && shown("OPT"));
    QVERIFY(o.form->control<QWidget>(QStringLiteral("Command8"))->isEnabled());
    QVERIFY(!o.form->control<QWidget>(QStringLiteral("Commandgroup1"))->isVisible());
    auto *opt = o.form->control<ui::OptionGroup>(QStringLiteral("OPT"));
    QCOMPARE(opt->value(), 3);
    QVERIFY(!opt->button(2)->isVisible());
    QCOMPARE(o.form->control<ui::OptionGroup>(QStringLiteral("Optiongroup3"))->button(1)->text(), QStringLiteral("인쇄 함"));
    QCOMPARE(box(o.form, "txtWorkDate"), QStringLiteral("2024.03.07 자료보기"));
    QCOMPARE(box(o.form, "Text12"), QStringLiteral("김민수"));
}

// The totals of the demo day under company 1 and asphalt only, against the
// demo's own figures, and the queue list of its two waiting orders.
void TstMirox::demoTotalsAndQueue()
{
    Opened o;
    QVERIFY(o.ready);
    double planned = 0, shipped = 0;
    int trips = 0;
    for (const demo::DemoSchedule &d : o.f.demo().schedules)
        if (d.entity != QLatin1String("002") && d.hon == 0) { // every asphalt slip of the demo is plant 1's
            planned += d.ye;
            shipped += d.ch;
            trips += d.nuge;
        }
    QCOMPARE(box(o.form, "Text1"), eng::picture(planned, QStringLiteral("9999.99")));
    QCOMPARE(box(o.form, "Text2"), eng::picture(shipped, QStringLiteral("9999.99")));
    QCOMPARE(box(o.form, "Text3"), eng::picture(eng::roundHalfAway(planned - shipped, 2), QStringLiteral("9999.99")));
    QCOMPARE(box(o.form, "Text4").trimmed().toInt(), trips);
    QCOMPARE(o.f.g().tot_ye.get().toNumber(), planned);
    QCOMPARE(o.f.station().window()->caption(), QStringLiteral("통합 입,출고 시스템"));

    QListWidget *list = o.form->List1();
    QCOMPARE(list->count(), 12);
    QCOMPARE(list->item(0)->text().left(22), QStringLiteral(" 1 1 20.00  9.50 3521 "));
    QCOMPARE(list->item(1)->data(Qt::UserRole).toInt(), 5);
    QCOMPARE(list->item(2)->text().left(4), QStringLiteral(" 3 0"));
    QCOMPARE(box(o.form, "Text6"), QStringLiteral("2"));
    QCOMPARE(list->font().family(), QStringLiteral("NanumGothicCoding"));
}

// The painted row colours (exact RGB), the current row's highlight, and the
// two switches that the demo shows.
void TstMirox::gridColoursAndSwitches()
{
    Opened o;
    QVERIFY(o.ready);
    QCOMPARE(o.code(), 1);
    QCOMPARE(rowColour(o.grid, 1), QColor(0, 255, 255)); // current
    QCOMPARE(rowColour(o.grid, 2), QColor(0, 255, 0));   // asphalt
    QCOMPARE(rowColour(o.grid, 5), QColor(0, 255, 0));   // recycled
    QCOMPARE(rowColour(o.grid, 9), QColor(255, 255, 0)); // waste
    QCOMPARE(rowColour(o.grid, 10), QColor(255, 255, 255)); // material
    QTest::keyClick(o.grid, Qt::Key_Down);
    QCOMPARE(rowColour(o.grid, 1), QColor(0, 255, 0));
    QCOMPARE(rowColour(o.grid, 2), QColor(0, 255, 255));
    const QImage shot = o.grid->grab().toImage();
    const QRect r = o.grid->visualRect(o.grid->gridModel()->index(int(gridCodes(o.grid).indexOf(9)), 2));
    QCOMPARE(QColor(shot.pixel(o.grid->viewport()->pos() + r.topLeft() + QPoint(2, 2))), QColor(255, 255, 0));

    // Slip printing: two clicks, by keyboard.
    auto *print = o.form->control<ui::OptionGroup>(QStringLiteral("Optiongroup3"));
    QRadioButton *b = print->button(1);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    QCOMPARE(b->text(), QStringLiteral("인쇄안함"));
    QCOMPARE(o.f.g().송장인쇄.get(), 0.0);
    QCOMPARE(b->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(o.grid->columnName(o.grid->activeColumn()), QStringLiteral("Column3"));
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    QCOMPARE(b->text(), QStringLiteral("인쇄  함"));
    QCOMPARE(o.f.g().송장인쇄.get(), 1.0);
    QCOMPARE(b->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // The plant-1 link switch (hidden in the demo): on and off again.
    auto *link = o.form->control<ui::OptionGroup>(QStringLiteral("Optiongroup1"));
    QCOMPARE(link->button(1)->text(), QStringLiteral("연결안함"));
    link->button(1)->click();
    QCOMPARE(o.f.g().bp1_on.get(), 1.0);
    QCOMPARE(link->button(1)->text(), QStringLiteral("판넬연결"));
    link->button(1)->click();
    QCOMPARE(o.f.g().bp1_on.get(), 0.0);
    // No panel at all: the switch only gives the focus back.
    o.f.g().bpan = QStringLiteral("0");
    link->button(1)->click();
    QCOMPARE(o.f.g().bp1_on.get(), 0.0);
}

// "완료" on the first open schedule moves it last, on the server too; the
// proposal follows the new first row. "취소" only hides the buttons.
void TstMirox::completionMovesTheScheduleLast()
{
    Opened o;
    QVERIFY(o.ready);
    QCOMPARE(gridCodes(o.grid).first(), 1);
    auto *group = o.form->control<QWidget>(QStringLiteral("Commandgroup1"));
    QTest::mouseClick(o.grid->viewport(), Qt::RightButton, {}, cell(o.grid, "Column1"));
    QVERIFY(group->isVisible());
    group->findChild<QPushButton *>(QStringLiteral("Command4"))->click(); // 취소
    QVERIFY(!group->isVisible());
    QCOMPARE(serverText(o.other, "sta_time", 1), QString());

    QTest::mouseClick(o.grid->viewport(), Qt::RightButton, {}, cell(o.grid, "Column1"));
    group->findChild<QPushButton *>(QStringLiteral("Command1"))->click(); // 완료
    QCOMPARE(serverText(o.other, "sta_time", 1), QStringLiteral("2"));
    QCOMPARE(gridCodes(o.grid).last(), 1);
    QCOMPARE(o.code(), 2);
    QCOMPARE(box(o.form, "Text8"), QStringLiteral("2"));
    QCOMPARE(o.f.g().recpos.get(), double(o.yejung().recno()));
    QCOMPARE(rowColour(o.grid, 2), QColor(0, 255, 255));
    QCOMPARE(QApplication::focusWidget(), o.grid);

    // A completed schedule empties the input row, and keeps the kind shown.
    goTo(o.grid, 1);
    QCOMPARE(o.code(), 1);
    QCOMPARE(box(o.form, "Text8"), QString());
    QCOMPARE(box(o.form, "Text20"), QString());
    QCOMPARE(box(o.form, "Text77"), QStringLiteral("아스콘"));
    // "대기" puts it among the waiting ones, before the completed.
    QTest::mouseClick(o.grid->viewport(), Qt::RightButton, {}, cell(o.grid, "Column1"));
    group->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QCOMPARE(serverText(o.other, "sta_time", 1), QStringLiteral("1"));
    QCOMPARE(gridCodes(o.grid).mid(gridCodes(o.grid).size() - 2), (QList<int>{1, 3}));
}

// Another station inserts a schedule with a lower number than the current
// one: the record numbers move, and after the next move the console still
// stands on its schedule, where the pickers write (recpos).
void TstMirox::sameScheduleAfterAnotherStationsInsert()
{
    Opened o([](tst::SqlPeer &other) {
        QVERIFY(other.exec(QStringLiteral("DELETE FROM yejung WHERE date = ? AND code = 4"), {kDay}));
    });
    QVERIFY(o.ready);
    goTo(o.grid, 5);
    QCOMPARE(o.code(), 5);
    QCOMPARE(o.f.g().recpos.get(), 4.0);
    QVERIFY(o.other.exec(QStringLiteral("INSERT INTO yejung (date, code, \"법인코드\", saho, hon, ye, jan) VALUES (?, 4, '001', '새 거래처', 0, 50, 50)"),
                         {kDay}));
    QTest::keyClick(o.grid, Qt::Key_Right); // a move: the schedules read again
    QCOMPARE(o.code(), 5);
    QCOMPARE(o.f.g().recpos.get(), 5.0);
    QCOMPARE(o.f.g().now_recno.get(), 5.0);
    QCOMPARE(o.f.g().grid3_rec.get(), 5.0);
    QCOMPARE(o.yejung().recno(), 5);
    QVERIFY(gridCodes(o.grid).contains(4));
    QCOMPARE(rowColour(o.grid, 5), QColor(0, 255, 255));
    QCOMPARE(rowColour(o.grid, 4), QColor(0, 255, 0));
}

// An impossible day typed into the work-day box is refused: the box shows
// the work day again and nothing reloads; a real day reloads the grid.
void TstMirox::impossibleDateRefused()
{
    Opened o;
    QVERIFY(o.ready);
    QVERIFY(o.other.exec(QStringLiteral("INSERT INTO yejung (date, code, \"법인코드\", saho, hon, ye, jan) VALUES (?, 20, '001', '늦은 예정', 0, 30, 30)"),
                         {kDay}));
    ui::TextBox *day = o.form->txtWorkDate();
    day->setFocus();
    QTest::keyClick(day, Qt::Key_Home);
    tst::typeText(day, QStringLiteral("20240230"));
    QCOMPARE(day->value(), QStringLiteral("2024.02.30 자료보기"));
    QTest::keyClick(day, Qt::Key_Tab);
    QCOMPARE(day->value(), QStringLiteral("2024.03.07 자료보기"));
    QCOMPARE(o.f.g().yydate.get(), kDay);
    QCoreApplication::processEvents();
    QVERIFY(!gridCodes(o.grid).contains(20));

    day->setFocus();
    QTest::keyClick(day, Qt::Key_Home);
    tst::typeText(day, QStringLiteral("20240307"));
    QTest::keyClick(day, Qt::Key_Tab);
    QTRY_VERIFY(gridCodes(o.grid).contains(20));
    QCOMPARE(o.f.g().yydate.get(), kDay);
    QCOMPARE(o.f.g().o_date.get(), QDate(2024, 3, 7));
    QCOMPARE(QApplication::focusWidget(), o.grid);
    QCOMPARE(o.code(), gridCodes(o.grid).first());
}

// Schedule entry: ticking Check4 takes the day's highest number of both
// entities from the server; clearing it lays the normal grid out again.
// The entry panel comes with schedule entry: until then no number box.
void TstMirox::scheduleEntryMode()
{
    Opened o([](tst::SqlPeer &other) {
        QVERIFY(other.exec(QStringLiteral("INSERT INTO yejung (date, code, \"법인코드\", saho, hon, ye, jan) VALUES (?, 17, '002', '푸실 예정', 0, 30, 30)"),
                           {kDay}));
    });
    QVERIFY(o.ready);
    QVERIFY(!gridCodes(o.grid).contains(17)); // the other entity's
    auto *check = o.form->control<ui::CheckBox>(QStringLiteral("Check4"));
    o.form->control<ui::TextBox>(QStringLiteral("Text8"))->setValue(QStringLiteral("1 호기 송장인쇄"));
    check->setFocus();
    QCOMPARE(box(o.form, "Text8"), QString()); // getting the focus empties the messages' box
    QCOMPARE(check->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(o.f.g().work.get(), 0.0);
    // The number proposed counts the other entity's schedule 17 too.
    auto *number = o.form->yej_input1()->findChild<ui::TextBox *>(QStringLiteral("Text17"));
    QVERIFY(o.form->yej_input1()->isVisible());
    QCOMPARE(number->number(), 18.0);
    QCOMPARE(o.grid->columnName(o.grid->activeColumn()), QStringLiteral("Column3"));
    QCOMPARE(check->palette().color(QPalette::WindowText), QColor(0, 64, 64));
    QCOMPARE(o.grid->columnWidths().at(1), 0); // at the next load

    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(o.f.g().work.get(), 1.0);
    QVERIFY(o.grid->column(o.grid->columnNumber(QStringLiteral("Column8"))).readOnly);
    QCOMPARE(o.f.station().areas().selected(), 10);
}

// The right-click on "막차": the slips of that schedule with the product
// filter of its kind while they are shown; afterwards the filter is the one
// before, so the totals count what they counted. Without shipments nothing
// opens.
void TstMirox::slipsOfOneSchedule()
{
    Opened o;
    QVERIFY(o.ready);
    goTo(o.grid, 5); // recycled, shipped
    double jepum = 0, mode = 0;
    bool marker = false, focused = false, closed = false;
    QString png;
    tst::ModalDriver driver;
    driver.on(QStringLiteral("car_disp"), [&](QWidget *w) {
        jepum = o.f.g().jepum_jong.get();
        mode = o.f.g().수정발행.get();
        marker = QFile::exists(o.f.file(QStringLiteral("CARDISP.$$$")));
        auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
        focused = grid->hasFocus();
        // A load typed into the first row's "ton" cell, Tab, Esc.
        grid->setCurrentIndex(grid->gridModel()->index(0, grid->columnNumber(QStringLiteral("Column5")) - 1));
        QTest::keyClick(grid, Qt::Key_1);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        png = tst::savePng(w, QStringLiteral("car_disp"));
        // Esc leaves the cell editor Tab opened on the next cell, then the
        // screen.
        QPointer<QWidget> screen(w);
        if (grid->editing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        if (screen)
            QTest::keyClick(grid, Qt::Key_Escape);
        closed = !screen || !screen->isVisible();
    });
    QTest::mouseClick(o.grid->viewport(), Qt::RightButton, {}, cell(o.grid, "Column14"));
    QVERIFY2(driver.problems().isEmpty(), qPrintable(driver.problems().join(u'\n')));
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QVERIFY(focused);
    QVERIFY(marker);
    QVERIFY(closed);
    QVERIFY(!QFile::exists(o.f.file(QStringLiteral("CARDISP.$$$"))));
    QCOMPARE(jepum, 2.0);
    QCOMPARE(mode, 1.0);
    QCOMPARE(o.f.g().jepum_jong.get(), 1.0);
    QCOMPARE(o.f.g().수정발행.get(), 0.0);
    QCOMPARE(o.f.g().iSelectedPlanCode.get(), 5.0);
    // The load reached the slip, and the schedule counts it.
    QCOMPARE(o.other.value(QStringLiteral("SELECT COUNT(*) FROM songjang WHERE date = ? AND code = 5 AND lube = 15"), {kDay}).toInt(), 1);
    auto c = eng::Connection::openSqlite(o.f.file(QStringLiteral("data/shipping.sqlite")));
    const QStringList wrong = tst::scheduleTotalsDisagree(*c, kDay);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));

    goTo(o.grid, 6); // recycled, nothing shipped
    QTest::mouseClick(o.grid->viewport(), Qt::RightButton, {}, cell(o.grid, "Column14"));
    QCOMPARE(o.f.g().iSelectedPlanCode.get(), 6.0);
    QCOMPARE(o.f.g().jepum_jong.get(), 1.0);
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
}

void TstMirox::cellPickers_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("picker"); // empty: the refusal
    QTest::addColumn<QString>("lookCode");
    QTest::newRow("customer missing") << "Column3" << 12 << "ger" << "";
    QTest::newRow("site missing") << "Column5" << 12 << "hyun" << "";
    QTest::newRow("aggregate missing: the cell's text") << "Column6" << 12 << "gol" << "쇄석 20mm";
    QTest::newRow("binder missing") << "Column7" << 12 << "siment" << "";
    // The mix code goes as the picker's search argument only (the opener's rule).
    QTest::newRow("mix of a schedule not shipped") << "Column9" << 12 << "bhap" << "";
    QTest::newRow("aggregate of a shipped schedule") << "Column6" << 1 << "" << "";
    QTest::newRow("binder of a shipped schedule") << "Column7" << 2 << "" << "";
    QTest::newRow("mix of a shipped schedule") << "Column9" << 1 << "" << "";
    QTest::newRow("customer present: Enter moves on") << "Column3" << 1 << "-" << "";
}

// Enter in a cell of the console's grid opens the picker of its column in
// pick mode for a row that lacks the master (schedule 12 lost its codes on
// the server); a shipped schedule's aggregate, binder and mix are refused.
// Schedule entry shows every column. (What the pickers do is theirs.)
void TstMirox::cellPickers()
{
    QFETCH(QString, column);
    QFETCH(int, code);
    QFETCH(QString, picker);
    QFETCH(QString, lookCode);
    Opened o([](tst::SqlPeer &other) {
        QVERIFY(other.exec(QStringLiteral("UPDATE yejung SET scode = '', hcode = '', gno = '', sno = '' WHERE date = ? AND code = 12"),
                           {kDay}));
    });
    QVERIFY(o.ready);
    Globals &g = o.f.g();
    g.work = 0.0;
    o.form->그리드_ini();
    goTo(o.grid, code, qPrintable(column));
    QCOMPARE(o.code(), code);
    g.look_code = QStringLiteral("unchanged");
    double head = -1, recpos = -1;
    bool editing = true, formChk = false;
    QString look;
    tst::ModalDriver d;
    if (picker.isEmpty())
        o.f.boxes().expect(QStringLiteral("출하량이 있는 것은 변경이 안됩니다."), QStringLiteral("확인"), ID::OK);
    else if (picker != QLatin1String("-"))
        d.on(picker, tst::inPicker([&](QWidget *) {
            head = g.head.get();
            editing = g.isediting.get();
            formChk = g.form_chk.get().data() == o.form;
            look = g.look_code.get();
            recpos = g.recpos.get();
        }));
    const int recno = o.yejung().recno();
    QTest::keyClick(o.grid, Qt::Key_Return);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(g.binsong1.get(), false);
    if (picker == QLatin1String("-")) {
        QVERIFY(o.grid->columnName(o.grid->activeColumn()) != column);
    } else if (!picker.isEmpty()) {
        QCOMPARE(head, 0.0);
        QVERIFY(!editing);
        QVERIFY(formChk);
        QCOMPARE(look, lookCode);
        QCOMPARE(recpos, double(recno));
    }
}

void TstMirox::headerPickers_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("lookCode");
    QTest::newRow("customer") << "Column3" << "ger" << "";
    QTest::newRow("site") << "Column5" << "hyun" << "";
    QTest::newRow("aggregate: the row's aggregate") << "Column6" << "gol" << "쇄석 13mm";
    QTest::newRow("binder: the row's binder") << "Column7" << "siment" << "01";
    QTest::newRow("mix code") << "Column8" << "bhap" << "";
    QTest::newRow("mix name") << "Column9" << "bhap" << "";
}

// A header double-click opens the picker of its column for maintenance
// (HEAD 10, isEditing true).
void TstMirox::headerPickers()
{
    QFETCH(QString, column);
    QFETCH(QString, picker);
    QFETCH(QString, lookCode);
    Opened o;
    QVERIFY(o.ready);
    Globals &g = o.f.g();
    double head = -1;
    bool editing = false;
    QString look = QStringLiteral("unchanged");
    tst::ModalDriver d;
    d.on(picker, tst::inPicker([&](QWidget *) {
        head = g.head.get();
        editing = g.isediting.get();
        look = g.look_code.get();
    }));
    Q_EMIT o.grid->horizontalHeader()->sectionDoubleClicked(o.grid->columnNumber(column) - 1);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(head, 10.0);
    QVERIFY(editing);
    QCOMPARE(look, lookCode);
}

// The marks form: Esc typed in a box is the box's; Esc with no control
// focused closes it as the exit button does. F5 in the grid gives the truck
// box the focus; the mix cell shows its text.
void TstMirox::marksFormKeys()
{
    Opened o;
    QVERIFY(o.ready);
    tst::ModalDriver modals;
    bool openAfterBoxEsc = false;
    QString png;
    bool active = false;
    modals.on(QStringLiteral("hoching"), [&](QWidget *w) {
        active = QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
        png = tst::savePng(w, QStringLiteral("mirox-hoching"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        openAfterBoxEsc = w->isVisible();
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    o.f.g().임의발행 = 1.0;
    QTest::keyClick(o.grid, Qt::Key_F6);
    QVERIFY2(modals.ok(), qPrintable(modals.report()));
    QVERIFY(active);
    QVERIFY(openAfterBoxEsc);
    QVERIFY(!o.f.g().lsong_name.get().isSet());
    QCOMPARE(o.f.g().임의발행.get(), 0.0);
    QVERIFY(o.form->isEnabled());
    QCOMPARE(o.f.g().sMixOld.get(), QStringLiteral("구재 30%"));
    QVERIFY(!png.isEmpty());

    QTRY_COMPARE(QApplication::activeWindow(), o.f.station().window());
    o.grid->setFocus();
    QTest::keyClick(o.grid, Qt::Key_F5);
    QCOMPARE(QApplication::focusWidget(), o.form->control<QWidget>(QStringLiteral("Text22")));
    o.grid->setFocus();
    QTest::mouseClick(o.grid->viewport(), Qt::LeftButton, {}, cell(o.grid, "Column9"));
    QCOMPARE(box(o.form, "Text27"), o.yejung().value(u"BHAP").toText());
    o.f.boxes().expect(o.yejung().value(u"BHAP").toText(), QStringLiteral("규격확인"), ID::OK);
    QTest::mouseClick(o.grid->viewport(), Qt::RightButton, {}, cell(o.grid, "Column9"));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
}

// A slip view the server cannot read again is reported (by the day's
// reload and by the truck list); after Yes the schedules of the new day
// still load.
void TstMirox::failingSlipRequery()
{
    Opened o;
    QVERIFY(o.ready);
    QVERIFY(o.other.exec(QStringLiteral("ALTER TABLE songjang RENAME TO songjang_away")));
    o.f.boxes().expectContaining(QStringLiteral("no such table: songjang"), kErrTitle, ID::Yes);
    // The truck list re-reads the slips too; its own box, and its list stays.
    o.f.boxes().expectContaining(QStringLiteral("car_review1.grid2.init"), kErrTitle, ID::Yes);
    auto *next = o.form->control<ui::CommandButton>(QStringLiteral("Command5"));
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Space);
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(o.f.g().yydate.get(), QStringLiteral("2024.03.08"));
    QCOMPARE(o.grid->gridModel()->rowCount(), 0);
    QVERIFY(o.other.exec(QStringLiteral("ALTER TABLE songjang_away RENAME TO songjang")));
}

// "일보인쇄" opens the report screen on the console's work day; the buttons
// of the screens that later parts of the system bring say so, and change
// nothing.
void TstMirox::laterScreens()
{
    Opened o;
    QVERIFY(o.ready);
    tst::ModalDriver d;
    bool disabled = false;
    QString from;
    d.on(QStringLiteral("rview"), [&](QWidget *w) {
        disabled = !o.form->isEnabled();
        from = w->findChild<ui::TextBox *>(QStringLiteral("Text20"))->value();
        o.f.boxes().expect(QStringLiteral(" 일보 확인을 종료하시겠습니까?"), QStringLiteral("일보 인쇄"), ID::Yes);
        tst::press(w, QStringLiteral("Command6"));
    });
    auto *reports = o.form->control<ui::CommandButton>(QStringLiteral("Command10"));
    reports->setFocus();
    QTest::keyClick(reports, Qt::Key_Space);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY(disabled);
    QVERIFY(o.form->isEnabled());
    QCOMPARE(from, kDay);
    QCOMPARE(QApplication::focusWidget(), reports);

    // "전체송장": the day's slip list, closed by its quit button.
    d.on(QStringLiteral("sujung"), [&](QWidget *w) { tst::press(w, QStringLiteral("Command1")); });
    o.form->control<QPushButton>(QStringLiteral("Command7"))->click();
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(o.f.g().수정발행.get(), 0.0);
    // "임의발행": the hand-made issue, in its mode while open.
    bool inHandMade = false;
    d.on(QStringLiteral("vomu_song"), [&](QWidget *w) {
        inHandMade = o.f.g().임의발행.get() == 1.0 && o.f.g().수정발행.get() == 0.0;
        tst::press(w, QStringLiteral("Command1"));
    });
    o.form->control<QPushButton>(QStringLiteral("Command8"))->click();
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY(inHandMade);
    // A right-click on Command8 opens the maintenance launcher.
    auto *handMade = o.form->control<ui::CommandButton>(QStringLiteral("Command8"));
    QContextMenuEvent right(QContextMenuEvent::Mouse, handMade->rect().center(), handMade->mapToGlobal(handMade->rect().center()));
    QApplication::sendEvent(handMade, &right);
    auto *launcher = o.f.station().window()->findChild<ui::Form *>(QStringLiteral("edit0"));
    QVERIFY(launcher && !launcher->released());
    launcher->findChild<ui::OptionGroup *>(QStringLiteral("PG_EDIT"))->button(7)->click(); // "취소"
    QVERIFY(o.form->isEnabled());
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(o.f.g().임의발행.get(), 0.0);
    QCOMPARE(o.f.g().수정발행.get(), 0.0);
}

QTEST_MAIN(TstMirox)
#include "tst_mirox.moc"
