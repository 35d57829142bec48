// The status form vomu in the running status station on a demo folder, as a
// dispatcher uses it by keyboard, with a second connection to the shipping
// database playing the console (another station): the schedule grid and its
// slip list, the completion mark, the shipper box, the two-minute refresh,
// the cell actions, Esc and the quit button.
#include "app/startup.h"
#include "data/station.h"
#include "engine/local_table.h"
#include "engine/viewcursor.h"
#include "status/vomu_form.h"
#include "support/modaldriver.h"
#include "support/schedule_grid.h"
#include "support/sql_peer.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/timer.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

using namespace st;
namespace ID = ui::ID;

namespace {

const QString kErrTitle = QStringLiteral("에러 발생");
const QString kQuitTitle = QStringLiteral("종료 확인");
const QString kDay = QStringLiteral("2024.03.07");

// Another station on the shipping database: plain SQL on the demo's file.
class Console : public tst::SqlPeer {
public:
    explicit Console(const QString &file) : SqlPeer(file, QStringLiteral("console")) {}
    // A slip of the work day as the console issues it.
    bool slip(int cono, int code, double lube, const QString &bno, int chek = 0, const QString &entity = QStringLiteral("001"))
    {
        return exec(QStringLiteral("INSERT INTO songjang (date, cono, code, \"법인코드\", hon, chek, lube, bno, time, cno, name, saho)"
                                   " VALUES (?, ?, ?, ?, 0, ?, ?, ?, '1500', '3521', '김영수', '(주)한빛건설')"),
                    {kDay, cono, code, entity, chek, lube, bno});
    }
};

VomuForm *vomuOf(Station &s)
{
    return dynamic_cast<VomuForm *>(s.g().mirox.get().data());
}

using tst::box;
using tst::gridCodes;
using tst::rowColour;

// The schedule numbers of the slip list's rows.
QList<int> listedCodes(VomuForm *f)
{
    QList<int> codes;
    eng::Cursor *c = f->Grid1()->recordSource();
    for (int r = 0; c && r < f->Grid1()->gridModel()->rowCount(); ++r)
        codes << int(eng::Record(*c, f->Grid1()->gridModel()->physicalRow(r)).value(u"예정").toNumber());
    return codes;
}

double tons(const QString &text)
{
    return QString(text).remove(QLatin1Char('T')).trimmed().toDouble();
}

int trips(const QString &text)
{
    return QString(text).remove(QStringLiteral("회")).trimmed().toInt();
}

// A status station opened on the demo day, its main form open.
struct Opened {
    Opened() : f({.kind = StationKind::Status}), console(f.file(QStringLiteral("data/shipping.sqlite")))
    {
        openMainForm(f.station());
        form = vomuOf(f.station());
        grid = form->Grid3();
        ready = form && QTest::qWaitForWindowActive(f.station().window());
        grid->setFocus();
    }
    void tick() { f.clock().advance(120000); }
    tst::StationFixture f;
    Console console;
    VomuForm *form = nullptr;
    ui::Grid *grid = nullptr;
    bool ready = false;
};

} // namespace

class TstVomu : public QObject {
    Q_OBJECT
private slots:
    void keyboardPath();
    void opening();
    void tickTakesWhatTheServerHolds();
    void failingRequeryKeepsTheScreen();
    void currentScheduleKeptByItsNumber();
    void headerPickers_data();
    void headerPickers();
    void cellActions();
};

// The dispatcher's path through the running station: a move fills the slip
// list, a completion mark reaches the server and sorts the row last, the
// shipper is stored, another station's slip shows after two minutes, Esc in
// the grid asks nothing, the quit button ends the station.
void TstVomu::keyboardPath()
{
    tst::StationFixture f({.kind = StationKind::Status, .open = false});
    Console console(f.file(QStringLiteral("data/shipping.sqlite")));
    f.boxes().expect(QStringLiteral("곰달아스콘 현황 프로그램 1.0\r종료하시겠습니까?"), kQuitTitle, ID::Yes);
    QStringList failed;
    auto check = [&](bool ok, const QString &what) {
        if (!ok)
            failed << what;
    };
    QString png;
    const int code = tst::runUntilMain(f.station(), [&](Station &s) {
        VomuForm *form = vomuOf(s);
        ui::Grid *grid = form->Grid3();
        check(QTest::qWaitForWindowActive(s.window()), QStringLiteral("the window active"));
        grid->setFocus();
        check(QApplication::focusWidget() == grid, QStringLiteral("Grid3 takes the focus"));
        check(listedCodes(form) == QList<int>(5, 1), QStringLiteral("the slips of schedule 1 at the start"));

        QTest::keyClick(grid, Qt::Key_Down);
        check(listedCodes(form) == QList<int>(3, 2), QStringLiteral("Down lists schedule 2's slips"));
        check(box(form, "Text5") == QStringLiteral("         2"), QStringLiteral("the message line: ") + box(form, "Text5"));
        check(QApplication::focusWidget() == grid, QStringLiteral("the focus back in Grid3"));

        // The completion cell, typed 2; meanwhile the console books a load
        // on the schedule.
        QTest::keyClick(grid, Qt::Key_End);
        QTest::keyClick(grid, Qt::Key_Left);
        check(grid->column(grid->activeColumn()).name == QLatin1String("Column17"), QStringLiteral("End, Left: the completion cell"));
        tst::typeText(QApplication::focusWidget(), QStringLiteral("2"));
        console.exec(QStringLiteral("UPDATE yejung SET ch = ch + 20, nuge = nuge + 1 WHERE date = ? AND code = 2"), {kDay});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        const QVariant sta = console.value(QStringLiteral("SELECT sta_time FROM yejung WHERE date = ? AND code = 2"), {kDay});
        check(sta.toString().trimmed() == QLatin1String("2"), QStringLiteral("STA_TIME on the server: ") + sta.toString());
        const double ch = console.value(QStringLiteral("SELECT ch FROM yejung WHERE date = ? AND code = 2"), {kDay}).toDouble();
        check(qFuzzyCompare(ch, 86.53), QStringLiteral("the console's booking survives: CH %1").arg(ch));
        const QList<int> order = gridCodes(grid);
        check(order.last() == 2, QStringLiteral("completed sorts last"));
        check(rowColour(grid, 2) == QColor(128, 128, 128), QStringLiteral("completed and not current: grey"));
        check(s.areas().area(QStringLiteral("chul_yejung")).value(u"CODE").toNumber() == 5,
              QStringLiteral("the row below is current"));
        check(rowColour(grid, 5) == QColor(0, 255, 255), QStringLiteral("the current row cyan"));

        // Esc in the grid is the grid's key: no question.
        QTest::keyClick(grid, Qt::Key_Escape);

        // The shipper.
        ui::TextBox *shipper = form->control<ui::TextBox>(QStringLiteral("Text20"));
        shipper->setFocus();
        shipper->selectAll();
        tst::typeText(shipper, QStringLiteral("박기사"));
        QTest::keyClick(shipper, Qt::Key_Tab);
        eng::LocalTable hoching(s.path(QStringLiteral("MADBF\\HOCHING")));
        check(hoching.value(u"출하자").toText().trimmed() == QStringLiteral("박기사"), QStringLiteral("the shipper in HOCHING"));

        // Two minutes later the console's new slip is in the totals.
        const double shipped = box(form, "Text4").toDouble(), plant1 = tons(box(form, "Text13"));
        const int trips1 = trips(box(form, "Text15"));
        console.slip(100, 5, 10.0, QStringLiteral("1"));
        f.clock().advance(120000);
        check(qFuzzyCompare(box(form, "Text4").toDouble(), shipped + 10), QStringLiteral("Text4 ") + box(form, "Text4"));
        check(qFuzzyCompare(tons(box(form, "Text13")), plant1 + 10), QStringLiteral("Text13 ") + box(form, "Text13"));
        check(trips(box(form, "Text15")) == trips1 + 1, QStringLiteral("Text15 ") + box(form, "Text15"));
        f.clock().advance(2000); // the banner goes
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Home);
        png = tst::savePng(s.window(), QStringLiteral("vomu-status-form"));

        auto *quit = form->control<ui::CommandButton>(QStringLiteral("Command12"));
        quit->setFocus();
        QTest::keyClick(quit, Qt::Key_Space);
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QStringLiteral("; "))));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(code, 0);
    QVERIFY(!png.isEmpty());
}

// Opening: the globals of the form's Load, work 0, the timers, the grid's
// columns, the totals of the demo day; the banner and the heading line.
void TstVomu::opening()
{
    Opened o;
    QVERIFY(o.ready);
    Globals &g = o.f.g();
    QCOMPARE(g.work.get(), 0.0);
    QCOMPARE(g.HOGI.get(), QStringLiteral("1"));
    QCOMPARE(g.MMSX_org.get(), QStringLiteral("1"));
    QCOMPARE(g.HHON.get(), 0.0);
    QVERIFY(g.car_RECNO.exists() && !g.car_RECNO.isSet());
    QVERIFY(g.super2_name.exists() && g.ssong_name.exists() && g.super_name.exists() && g.da.exists());
    QCOMPARE(g._lastkey_chk.get(), false);
    QVERIFY(g.vomu.get().isSet());
    QVERIFY(!g.picture.get().isSet());
    QCOMPARE(o.form->TmrYejung()->interval(), 120000);
    QCOMPARE(o.form->tmrCompany()->interval(), 2000);

    QStringList names, headers;
    for (int c = 1; c <= o.grid->columnCount(); ++c) {
        names << o.grid->column(c).name;
        headers << o.grid->column(c).header;
    }
    QCOMPARE(names.mid(13), (QStringList{"Column14", "Column16", "Column15", "Column17", "Column18"}));
    QCOMPARE(headers, (QStringList{"No", "CODE", "거 래 처", "CODE", "현 장 명", "CODE", "규격명", "골 재", "시 멘", "예정량",
                                   "출하량", "잔량", "차수", "막차", "간격", "종류", "완료", "비고"}));
    for (int hidden : {2, 4, 8, 9})
        QVERIFY(o.grid->isColumnHidden(hidden - 1));
    QVERIFY(o.grid->column(16).font->bold());
    QCOMPARE(o.grid->column(16).font->pointSize(), 11);
    // Company 1 takes "001" and the schedules without a code.
    double planned = 0, shipped = 0;
    for (const demo::DemoSchedule &d : o.f.demo().schedules)
        if (d.entity != QLatin1String("002")) {
            planned += d.ye;
            shipped += d.ch;
        }
    QCOMPARE(box(o.form, "Text3").toDouble(), planned);
    QCOMPARE(box(o.form, "Text4").toDouble(), shipped);
    QCOMPARE(box(o.form, "Text2"), QStringLiteral("총 예 정 량"));

    // Schedule entry (work 1) shows the code columns at the next layout.
    g.work = 1.0;
    o.form->그리드_ini();
    QVERIFY(!o.grid->isColumnHidden(1));
    QCOMPARE(o.grid->columnWidths().at(1), 50);
    QCOMPARE(o.grid->columnWidths().at(2), 100);

    auto *banner = o.form->control<QWidget>(QStringLiteral("Command5"));
    auto *label = o.form->control<QLabel>(QStringLiteral("Label12"));
    QVERIFY(banner->isVisible());
    const QString maker = label->text();
    QVERIFY(maker.contains(QStringLiteral("파로웰")));
    o.f.clock().advance(2000);
    QVERIFY(!banner->isVisible());
    QCOMPARE(label->text(), g.nname_tel.get());
    o.f.clock().advance(2000);
    QCOMPARE(label->text(), maker);
}

// Every tick takes the totals from the rows it fetched: a slip a grid move
// fetched first, a void, a lower-numbered slip; while work is 1 nothing
// changes by itself, and the refresh button still reloads.
void TstVomu::tickTakesWhatTheServerHolds()
{
    Opened o;
    QVERIFY(o.ready);
    const double shipped = box(o.form, "Text4").toDouble(), plant2 = tons(box(o.form, "Text14"));
    const int allTrips = box(o.form, "Text1").toInt();
    QVERIFY(o.console.slip(200, 1, 15.5, QStringLiteral("2")));
    QTest::keyClick(o.grid, Qt::Key_Down); // the move fetches the slip first
    QCOMPARE(box(o.form, "Text4").toDouble(), shipped);
    o.tick();
    QCOMPARE(box(o.form, "Text4").toDouble(), shipped + 15.5);
    QCOMPARE(tons(box(o.form, "Text14")), plant2 + 15.5);
    QCOMPARE(box(o.form, "Text1").toInt(), allTrips + 1);
    QCOMPARE(QApplication::focusWidget(), o.form->Grid1());

    QVERIFY(o.console.exec(QStringLiteral("UPDATE songjang SET chek = 1 WHERE cono = 200")));
    o.tick();
    QCOMPARE(box(o.form, "Text4").toDouble(), shipped);
    QCOMPARE(box(o.form, "Text1").toInt(), allTrips);

    QVERIFY(o.console.slip(150, 1, 3.0, QStringLiteral("1"))); // a number below the highest
    o.tick();
    QCOMPARE(box(o.form, "Text4").toDouble(), shipped + 3);

    o.f.g().work = 1.0;
    QVERIFY(o.console.slip(201, 1, 7.0, QStringLiteral("1")));
    const QList<int> listed = listedCodes(o.form);
    o.tick();
    QCOMPARE(box(o.form, "Text4").toDouble(), shipped + 3);
    QCOMPARE(listedCodes(o.form), listed);
    QTest::mouseClick(o.form->control<ui::CommandButton>(QStringLiteral("cmdRefresh")), Qt::LeftButton);
    QCOMPARE(box(o.form, "Text4").toDouble(), shipped + 10);
    QCOMPARE(QApplication::focusWidget(), o.grid);
}

// A re-query the server refuses goes to Err_chk; after Yes the screen keeps
// its rows and the next tick tries again.
void TstVomu::failingRequeryKeepsTheScreen()
{
    Opened o;
    QVERIFY(o.ready);
    const QList<int> listed = listedCodes(o.form);
    const QString shipped = box(o.form, "Text4");
    QVERIFY(o.console.exec(QStringLiteral("ALTER TABLE songjang RENAME TO songjang_away")));
    o.f.boxes().expectContaining(QStringLiteral("no such table: songjang"), kErrTitle, ID::Yes);
    o.tick();
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(listedCodes(o.form), listed);
    QCOMPARE(box(o.form, "Text4"), shipped);
    QVERIFY(o.grid->gridModel()->rowCount() > 0);
    QVERIFY(o.console.exec(QStringLiteral("ALTER TABLE songjang_away RENAME TO songjang")));
    QVERIFY(o.console.slip(300, 1, 5.0, QStringLiteral("1")));
    o.tick();
    QCOMPARE(box(o.form, "Text4").toDouble(), shipped.toDouble() + 5);
}

// The current schedule stays current by its number while another station
// removes a schedule before it or marks it completed, and the slip list
// still shows its slips.
void TstVomu::currentScheduleKeptByItsNumber()
{
    Opened o;
    QVERIFY(o.ready);
    QTest::keyClick(o.grid, Qt::Key_Down);
    QTest::keyClick(o.grid, Qt::Key_Down);
    eng::Cursor &y = o.f.station().areas().area(QStringLiteral("chul_yejung"));
    QCOMPARE(y.value(u"CODE").toNumber(), 5.0);
    QCOMPARE(listedCodes(o.form), QList<int>(5, 5));

    QVERIFY(o.console.exec(QStringLiteral("DELETE FROM yejung WHERE date = ? AND code = 3"), {kDay}));
    o.tick();
    QCOMPARE(y.value(u"CODE").toNumber(), 5.0);
    QCOMPARE(listedCodes(o.form), QList<int>(5, 5));
    QCOMPARE(rowColour(o.grid, 5), QColor(0, 255, 255));

    QVERIFY(o.console.exec(QStringLiteral("UPDATE yejung SET sta_time = '2' WHERE date = ? AND code = 5"), {kDay}));
    o.tick();
    QCOMPARE(y.value(u"CODE").toNumber(), 5.0);
    QCOMPARE(gridCodes(o.grid).last(), 5);
    QCOMPARE(o.grid->activeRow(), y.recno());
    QCOMPARE(rowColour(o.grid, 5), QColor(0, 255, 255));
    QCOMPARE(listedCodes(o.form), QList<int>(5, 5));
}

void TstVomu::headerPickers_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("picker");
    QTest::newRow("customer") << "Column3" << "ger";
    QTest::newRow("site") << "Column5" << "hyun";
    QTest::newRow("mix code") << "Column6" << "bhap";
    QTest::newRow("mix name") << "Column7" << "bhap";
    QTest::newRow("aggregate") << "Column8" << "gol";
    QTest::newRow("binder") << "Column9" << "siment";
}

// A header double-click opens the picker for maintenance with the hand-over
// globals set; Esc closes it, writing nothing.
void TstVomu::headerPickers()
{
    QFETCH(QString, column);
    QFETCH(QString, picker);
    Opened o;
    QVERIFY(o.ready);
    Globals &g = o.f.g();
    g.look_code = QStringLiteral("0001");
    double head = 0;
    bool editing = false, formChk = false;
    QString look = QStringLiteral("unchanged"), title;
    tst::ModalDriver d;
    d.on(picker, [&](QWidget *w) {
        head = g.head.get();
        editing = g.isediting.get();
        formChk = g.form_chk.get().data() == o.form;
        look = g.look_code.get();
        if (auto *l = w->findChild<QLabel *>(QStringLiteral("Label1")))
            title = l->text();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    Q_EMIT o.grid->horizontalHeader()->sectionDoubleClicked(o.grid->columnNumber(column) - 1);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(head, 10.0);
    QVERIFY(editing);
    QVERIFY(formChk);
    QCOMPARE(look, QString());
    QVERIFY2(title.endsWith(QStringLiteral(" 관리")), qPrintable(title));
    QCOMPARE(g.head.get(), 0.0);
    QVERIFY(!g.isediting.get());
}

// Enter in a customer cell, the mix box, the kind cell's click, double-click
// and right-click, and leaving a remark that marks completion.
void TstVomu::cellActions()
{
    Opened o;
    QVERIFY(o.ready);
    o.grid->setFocus();
    QTest::keyClick(o.grid, Qt::Key_Right); // over the hidden customer code
    QCOMPARE(o.grid->column(o.grid->activeColumn()).name, QStringLiteral("Column3"));
    QTest::keyClick(o.grid, Qt::Key_Return);
    QCOMPARE(box(o.form, "Text5"), QStringLiteral("(주)한빛건설(100001)"));
    QCOMPARE(o.grid->column(o.grid->activeColumn()).name, QStringLiteral("Column3"));

    auto cell = [&](const char *name) {
        return o.grid->visualRect(o.grid->gridModel()->index(o.grid->currentIndex().row(), o.grid->columnNumber(QLatin1String(name)) - 1))
            .center();
    };
    eng::Cursor &y = o.f.station().areas().area(QStringLiteral("chul_yejung"));
    o.f.boxes().expect(y.value(u"BHAP").toText(), QStringLiteral("규격확인"), ID::OK);
    QTest::mouseClick(o.grid->viewport(), Qt::RightButton, {}, cell("Column7"));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));

    QTest::mouseClick(o.grid->viewport(), Qt::LeftButton, {}, cell("Column15"));
    QCOMPARE(box(o.form, "Text5"),
             QStringLiteral("(주)한빛건설-현금 거래(100001  Tel :031-372-4410) 동탄2신도시 도로포장-3공구(0001)"));
    const qint64 before = o.f.clock().monotonicMs();
    QTest::mouseDClick(o.grid->viewport(), Qt::LeftButton, {}, cell("Column15"));
    QCOMPARE(box(o.form, "Text5"), QStringLiteral("아스콘"));
    QVERIFY(o.f.clock().monotonicMs() - before >= 3000);

    // A schedule without shipments: the right-click opens nothing.
    o.grid->setFocus();
    while (y.value(u"CH").toNumber() > 0)
        QTest::keyClick(o.grid, Qt::Key_Down);
    QTest::mouseClick(o.grid->viewport(), Qt::RightButton, {}, cell("Column15"));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));

    // A remark that begins with "완료" (no site telephone): leaving its cell
    // sends the schedules' changes and sets ccode.
    const int code = int(y.value(u"CODE").toNumber());
    QVERIFY(o.console.exec(QStringLiteral("UPDATE yejung SET h_tel = '', remk = '완료 확인' WHERE date = ? AND code = ?"),
                           {kDay, code}));
    QTest::keyClick(o.grid, Qt::Key_End); // a move: the row read again
    QCOMPARE(o.grid->column(o.grid->activeColumn()).name, QStringLiteral("Column18"));
    y.replace(u"JAGUP", QStringLiteral("잔여 확인"));
    o.f.g().ccode = 0.0;
    o.form->control<ui::TextBox>(QStringLiteral("Text20"))->setFocus();
    QCOMPARE(o.f.g().ccode.get(), double(code));
    QCOMPARE(o.console.value(QStringLiteral("SELECT jagup FROM yejung WHERE date = ? AND code = ?"), {kDay, code}).toString().trimmed(),
             QStringLiteral("잔여 확인"));
}

QTEST_MAIN(TstVomu)
#include "tst_vomu.moc"
