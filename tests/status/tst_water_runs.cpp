// The water-truck screens o_chul and wator over the view 물차 (chul_wator):
// their plain rules as tables; "차 등록" and the rows o_chul adds, on SQLite
// and (the _pg build) PostgreSQL, with another station adding runs
// meanwhile; o_chul beside a modal form and after it; wator's corrections,
// sorting and deletion; and the dispatcher's path through the status
// station's menu, the slip list's key M and the truck picker.
#include "app/startup.h"
#include "common/standby_update.h"
#include "data/station.h"
#include "engine/connection.h"
#include "engine/cursor.h"
#include "engine/viewcursor.h"
#include "masters/car_picker.h"
#include "masters/picker_call.h"
#include "status/o_chul_form.h"
#include "status/open.h"
#include "status/vomu_form.h"
#include "status/water_runs.h"
#include "status/wator_form.h"
#include "support/modaldriver.h"
#include "support/pg_folder.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

using namespace st;
namespace ID = ui::ID;

namespace {

#ifdef TAVO_TEST_PG
constexpr bool kOnPg = true;
#else
constexpr bool kOnPg = false;
#endif

const QString kDay = QStringLiteral("2024.03.07");
const QString kCount = QStringLiteral("SELECT COUNT(*) FROM \"wator\"");

// A status station on the demo day (on PostgreSQL in the _pg build), with
// a connection of its own to the same shipping database: another station.
struct Runs {
    explicit Runs(bool mainForm = true) : f(options())
    {
        if (kOnPg)
            tst::moveToPostgres(f);
        f.restart(true);
        peer = kOnPg ? tst::openPg() : eng::Connection::openSqlite(f.file(QStringLiteral("data/shipping.sqlite")));
        if (mainForm)
            openMainForm(f.station());
    }
    static tst::StationFixture::Options options()
    {
        tst::StationFixture::Options o;
        o.kind = StationKind::Status;
        o.open = false;
        return o;
    }
    Station &s() { return f.station(); }
    eng::ViewCursor &view() { return dynamic_cast<eng::ViewCursor &>(s().areas().area(QStringLiteral("chul_wator"))); }
    int count(const QString &where = QStringLiteral("1 = 1"), const QVariantList &p = {})
    {
        return peer->scalar(kCount + QStringLiteral(" WHERE ") + where, p).toInt();
    }
    // Every run as "cono wdate wtime cno name date", in cono order.
    QStringList table()
    {
        QStringList out;
        for (const auto &r : peer->query(QStringLiteral("SELECT \"cono\", \"wdate\", \"wtime\", \"cno\", \"name\", \"date\" FROM \"wator\" "
                                                        "ORDER BY \"cono\", \"id\""))
                                 .rows) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << v.toString().trimmed();
            out << cells.join(u'|');
        }
        return out;
    }
    // A run another station registers: the next number of the day.
    void addRunElsewhere(const QString &cno, const QString &time)
    {
        const int cono = nextRunNumber(*peer, QStringLiteral("WATOR"), kDay);
        peer->exec(QStringLiteral("INSERT INTO \"wator\" (\"cono\", \"wdate\", \"wtime\", \"cno\", \"name\", \"chek\") VALUES (?, ?, ?, ?, ?, 0)"),
                   {cono, kDay, time, cno, QStringLiteral("다른곳")});
    }
    OChulForm *openList()
    {
        auto *list = qobject_cast<OChulForm *>(openWaterTruckList(s()));
        if (list && !QTest::qWaitForWindowActive(list))
            qWarning("o_chul is not the active window");
        return list;
    }

    tst::StationFixture f;
    std::unique_ptr<eng::Connection> peer;
};

eng::FieldList truckFields()
{
    return {{QStringLiteral("CNO"), 'C', 4}, {QStringLiteral("NAME"), 'C', 10}};
}

// The picker's result for a truck and driver (tare 11.42).
QString pickOf(const QString &cno, const QString &name)
{
    return cno + QStringLiteral("  11.42 ") + name;
}

// Types into the current cell of a grid and stores it by Enter (the view
// stores a cell once the loop runs).
// The open cell editor (a closed one may wait for its deletion).
QWidget *cellEditor(ui::Grid *grid)
{
    for (QWidget *e : grid->findChildren<QWidget *>(QStringLiteral("cellEditor")))
        if (e->isVisible())
            return e;
    return nullptr;
}

void typeInCell(ui::Grid *grid, const QString &text)
{
    // The first key opens the cell's editor, which takes the rest.
    tst::typeText(grid, text.left(1));
    if (QWidget *editor = cellEditor(grid))
        tst::typeText(editor, text.mid(1));
}

void typeCell(ui::Grid *grid, const QString &text)
{
    typeInCell(grid, text);
    if (QWidget *editor = cellEditor(grid))
        QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QString cellText(ui::Grid *grid, int row, int column)
{
    return grid->model()->index(row, column - 1).data().toString().trimmed();
}

} // namespace

class TstWaterRuns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void searches_data();
    void searches();
    void pickerResult_data();
    void pickerResult();
    void runTime_data();
    void runTime();
    void registration_data();
    void registration();
    void addedThenHidden();
    void headerOrder();
    void deletion_data();
    void deletion();
    void typedRunIsNumberedOnTheServer();
    void hidingStampsEveryRun();
    void besideAModalForm();
    void wator();
    void waterOnAnEmptyDay();
    void keyboardPath();
};

void TstWaterRuns::initTestCase()
{
    if (kOnPg && !tst::pgConfigured())
        QSKIP("PostgreSQL is not configured (run scripts/test)");
}

// "찾는번호" takes the first truck in number order whose number ends with
// the digits, "찾는이름" the first driver beginning with the text.
void TstWaterRuns::searches_data()
{
    QTest::addColumn<bool>("byNumber");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found"); // truck found; empty: none
    QTest::newRow("number 12: the lower of two") << true << "12" << "2212";
    QTest::newRow("number, blanks around") << true << " 12 " << "2212";
    QTest::newRow("number empty: the first row") << true << "" << "  75";
    QTest::newRow("number 75 of a short truck") << true << "75" << "  75";
    QTest::newRow("number none") << true << "99" << "";
    QTest::newRow("name start") << false << "김영" << "8812";
    QTest::newRow("name given name alone") << false << "영수" << "";
    QTest::newRow("name empty: the first in name order") << false << "" << "9912";
}

void TstWaterRuns::searches()
{
    if (kOnPg)
        QSKIP("no server involved");
    QFETCH(bool, byNumber);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    eng::MemCursor runs(QStringLiteral("chul_wator"), truckFields());
    for (const auto &[cno, name] : QList<QPair<const char16_t *, const char16_t *>>{
             {u"8812", u"김영수"}, {u"2212", u"박철민"}, {u"  75", u"서정훈"}, {u"9912", u"강민호"}})
        runs.appendRow({eng::Value(QString::fromUtf16(cno)), eng::Value(QString::fromUtf16(name))});
    const bool hit = byNumber ? findTruckNumberEnd(runs, typed) : findDriverStart(runs, typed);
    QCOMPARE(hit, !found.isEmpty());
    if (hit)
        QCOMPARE(runs.value(u"CNO").toText(), found);
    else
        QVERIFY(runs.eof());
}

void TstWaterRuns::pickerResult_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("cno");
    QTest::addColumn<QString>("name");
    QTest::newRow("whole") << pickOf("3521", "김영수") << "3521" << "김영수";
    QTest::newRow("short truck") << pickOf(" 812", "정대식") << " 812" << "정대식";
    QTest::newRow("no driver") << "3521  11.42 " << "3521" << "";
    QTest::newRow("shorter than 13") << "3521  11.4" << "3521" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TstWaterRuns::pickerResult()
{
    QFETCH(QString, result);
    const PickedTruck p = pickedTruck(result);
    QTEST(p.cno, "cno");
    QTEST(p.name, "name");
}

void TstWaterRuns::runTime_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("0000") << "0000" << true;
    QTest::newRow("2359") << "2359" << true;
    QTest::newRow("0930") << "0930" << true;
    QTest::newRow("2400") << "2400" << false;
    QTest::newRow("1260") << "1260" << false;
    QTest::newRow("three digits") << "930" << false;
    QTest::newRow("blank") << "    " << false;
    QTest::newRow("letters") << "12a0" << false;
}

void TstWaterRuns::runTime()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QCOMPARE(runTimeRefusal(typed).isEmpty(), taken);
}

// "차 등록": the picked pair is asked about and added with today's date;
// the pair already listed is refused with the notice, which closes itself.
void TstWaterRuns::registration_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("added");
    QTest::newRow("same pair refused") << pickOf("2264", "윤석진") << pickOf("2264", "윤석진") << 1;
    QTest::newRow("same truck, other driver") << pickOf("2264", "윤석진") << pickOf("2264", "대리기사") << 2;
    QTest::newRow("empty driver, then refused") << "2264  10.64 " << "2264  10.64 " << 1;
    QTest::newRow("a pair the day already has") << pickOf("3521", "김영수") << pickOf("7730", "최병철") << 1;
}

void TstWaterRuns::registration()
{
    if (kOnPg)
        QSKIP("the rows' way to the server is tested below");
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, added);
    Runs t;
    t.f.clock().set(QDateTime(QDate(2024, 3, 8), QTime(7, 0))); // today is past the work day
    const int before = t.view().count();
    QStringList picks{first, second};
    QList<double> heads;
    const PickerOpener previous = setPickerOpener([&](Station &s, const QString &name, const QString &) {
        heads << s.g().head.get();
        return name == QLatin1String("car") && !picks.isEmpty() ? picks.takeFirst() : QString();
    });
    OChulForm *list = t.openList();
    for (const QString &pick : {first, second}) {
        const PickedTruck p = pickedTruck(pick);
        t.f.boxes().expect(QStringLiteral("차번호:%1 운전자:%2\r\r등록 하시겠슴니까?").arg(p.cno, p.name), QStringLiteral("차량등록"), ID::Yes);
        const bool listed = holdsTruckPair(t.view(), p.cno, p.name);
        if (listed)
            t.f.boxes().expect(QStringLiteral("이미 존재함니다."), QStringLiteral("확인"), ui::kTimedOut);
        list->차등록();
    }
    setPickerOpener(previous);
    QCOMPARE(heads, QList<double>({10.0, 10.0}));
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));
    QCOMPARE(t.view().count(), before + added);
    // The added rows carry today's stamp; the server has them once left.
    eng::ViewCursor &v = t.view();
    int stamped = 0;
    v.eachRow([&](const eng::Record &r) { stamped += r.value(u"DATE").toDate() == QDate(2024, 3, 8); });
    QCOMPARE(stamped, added);
    v.send();
    QCOMPARE(t.count(QStringLiteral("\"date\" = ?"), {QStringLiteral("2024.03.08")}), added);
    QCOMPARE(t.count(QStringLiteral("\"wdate\" = ?"), {kDay}), before + added);
    list->release();
}

// "추가", then "감추기" without a truck: nothing reaches WATOR.
void TstWaterRuns::addedThenHidden()
{
    Runs t;
    const QStringList before = t.table();
    OChulForm *list = t.openList();
    QCOMPARE(list->Grid1()->model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("추가 하려면 오른쪽 마우스를 클릭하세요"));
    tst::pressByKey(list, QStringLiteral("Command1"));
    QCOMPARE(list->Grid1()->gridModel()->rowCount(), t.f.demo().waterRuns + 1);
    tst::pressByKey(list, QStringLiteral("Command3"));
    QVERIFY(!t.s().g().O_chul.ref().isSet());
    QCOMPARE(t.table(), before);
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));
}

// The headers "코드" and "운전자" order the list and mark their column
// (yellow cells, red caption), the current row stays current and cyan.
void TstWaterRuns::headerOrder()
{
    if (kOnPg)
        QSKIP("no server involved");
    Runs t;
    OChulForm *list = t.openList();
    ui::Grid *grid = list->Grid1();
    QTest::keyClick(grid, Qt::Key_Down);
    const qint64 current = t.view().currentId();
    auto back = [&](int row, int column) { return grid->model()->index(row, column - 1).data(Qt::BackgroundRole).value<QColor>(); };
    auto caption = [&](int column) {
        return grid->model()->headerData(column - 1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
    };
    for (const int column : {1, 2}) {
        grid->headerClick(column);
        QCOMPARE(list->markedColumn(), column);
        QCOMPARE(t.view().currentId(), current);
        QCOMPARE(t.s().g().WA_RECNO.get(), double(t.view().recno()));
        QStringList keys;
        for (int r = 0; r < grid->gridModel()->rowCount(); ++r) {
            keys << grid->model()->index(r, column - 1).data().toString();
            const bool isCurrent = grid->gridModel()->physicalRow(r) + 1 == t.view().recno();
            QCOMPARE(back(r, column), isCurrent ? QColor(0, 255, 255) : QColor(255, 255, 0));
            QCOMPARE(back(r, 3 - column), isCurrent ? QColor(0, 255, 255) : QColor(255, 255, 255));
        }
        QStringList sorted = keys;
        sorted.sort();
        QCOMPARE(keys, sorted);
        QCOMPARE(caption(column), QColor(255, 0, 0));
        QCOMPARE(caption(3 - column), QColor(0, 0, 0));
    }
    tst::pressByKey(list, QStringLiteral("Command3"));
}

// "삭제" names the run, Del asks briefly; Yes deletes it on the server once
// the list moves on, No keeps it.
void TstWaterRuns::deletion_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<int>("answer");
    QTest::newRow("button, Yes") << true << int(ID::Yes);
    QTest::newRow("button, No") << true << int(ID::No);
    QTest::newRow("Del, Yes") << false << int(ID::Yes);
    QTest::newRow("Del, No") << false << int(ID::No);
}

void TstWaterRuns::deletion()
{
    if (kOnPg)
        QSKIP("the server part is in wator()");
    QFETCH(bool, byButton);
    QFETCH(int, answer);
    Runs t;
    OChulForm *list = t.openList();
    const qint64 id = t.view().currentId();
    const QString text = byButton ? QStringLiteral("차번호:%1 운전자:%2\r\r자료를 정말로 지움니까?")
                                        .arg(t.view().value(u"CNO").toText(), t.view().value(u"NAME").toText())
                                  : QStringLiteral("자료를 지움니까?");
    t.f.boxes().expect(text, QStringLiteral("삭제"), answer);
    if (byButton)
        tst::pressByKey(list, QStringLiteral("Command2"));
    else
        QTest::keyClick(list->Grid1(), Qt::Key_Delete);
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));
    QCOMPARE(t.count(QStringLiteral("\"id\" = ?"), {id}), answer == ID::Yes ? 0 : 1);
    QCOMPARE(list->Grid1()->gridModel()->rowCount(), t.f.demo().waterRuns - (answer == ID::Yes));
    tst::pressByKey(list, QStringLiteral("Command3"));
}

// Ins, a truck typed, a move: one run of the work day numbered after the
// day's highest on the server, a run another station added meanwhile
// included. A row left blank goes without a trace.
void TstWaterRuns::typedRunIsNumberedOnTheServer()
{
    Runs t;
    OChulForm *list = t.openList();
    ui::Grid *grid = list->Grid1();
    QCOMPARE(list->focusWidget(), grid);
    QCOMPARE(grid->activeColumn(), 1);
    // A blank row left at once is dropped.
    QTest::keyClick(grid, Qt::Key_Insert);
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(t.count(), t.f.demo().waterRuns);
    QTest::keyClick(grid, Qt::Key_Insert);
    t.addRunElsewhere(QStringLiteral("9318"), QStringLiteral("1500"));
    typeCell(grid, QStringLiteral("6043"));
    QCOMPARE(t.count(), t.f.demo().waterRuns + 1); // not yet: the row is current
    QTest::keyClick(grid, Qt::Key_Up);
    const int highest = t.f.demo().waterRuns + 1;
    QCOMPARE(t.count(QStringLiteral("\"cno\" = ? AND \"wdate\" = ? AND \"cono\" = ?"), {QStringLiteral("6043"), kDay, highest + 1}), 1);
    QCOMPARE(t.count(), t.f.demo().waterRuns + 2);
    QCOMPARE(t.count(QStringLiteral("TRIM(\"cno\") = ''")), 0);
    tst::pressByKey(list, QStringLiteral("Command3"));
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));
}

// "감추기" stamps today into every run's DATE, the last one included once
// the list is closed; the run dates stay.
void TstWaterRuns::hidingStampsEveryRun()
{
    Runs t;
    t.f.clock().set(QDateTime(QDate(2024, 3, 8), QTime(7, 0)));
    OChulForm *list = t.openList();
    QCOMPARE(list->control<ui::TextBox>(QStringLiteral("Text3"))->value(), QStringLiteral("2024.03.08"));
    list->감추기();
    QVERIFY(!t.view().hasPendingChanges());
    QCOMPARE(t.count(QStringLiteral("\"date\" = ?"), {QStringLiteral("2024.03.08")}), t.f.demo().waterRuns);
    QCOMPARE(t.count(QStringLiteral("\"wdate\" = ?"), {kDay}), t.f.demo().waterRuns);
}

// Opened over a modal form, o_chul takes keys through its own window, and
// it stays open and usable after that form closed.
void TstWaterRuns::besideAModalForm()
{
    if (kOnPg)
        QSKIP("no server involved");
    Runs t;
    auto keyTo = [](QWidget *w, Qt::Key key) {
        QTest::keyClick(w->window()->windowHandle(), key);
        QCoreApplication::processEvents();
    };
    OChulForm *list = nullptr;
    bool usableOver = false;
    tst::ModalDriver d;
    d.on(QStringLiteral("modalHost"), [&](QWidget *host) {
        list = t.openList();
        QVERIFY(list && list->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), host);
        list->Grid1()->setFocus();
        keyTo(list, Qt::Key_F3);
        usableOver = list->focusWidget() == list->control<QWidget>(QStringLiteral("Text1"));
        tst::savePng(list, QStringLiteral("o_chul"));
        static_cast<ui::Form *>(host)->release();
    });
    auto *host = new ui::Form(QStringLiteral("modalHost"));
    host->resize(300, 200);
    ui::FormRef<ui::Form> ref;
    ui::runModal(ref, host);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY(usableOver);
    QCoreApplication::processEvents();
    QVERIFY(list && list->isVisible());
    list->activateWindow();
    list->Grid1()->setFocus();
    keyTo(list, Qt::Key_F4);
    QCOMPARE(list->focusWidget(), list->control<QWidget>(QStringLiteral("Text2")));
    tst::pressByKey(list, QStringLiteral("Command3"));
    QVERIFY(!t.s().g().O_chul.ref().isSet());
}

// wator over the day's runs: another station's new run shows; truck then
// time; a header keeps the run; a bad time is refused; "삭제" deletes on
// the server and tells StandbyUpdate once; a run changed elsewhere meanwhile
// is refused through Err_chk; the close sends and rebuilds the truck list.
void TstWaterRuns::wator()
{
    Runs t;
    t.addRunElsewhere(QStringLiteral("1152"), QStringLiteral("0800"));
    // A slip of a truck new to the day: the rebuilt truck list shows it.
    t.peer->exec(QStringLiteral("UPDATE \"songjang\" SET \"cno\" = '4444' WHERE \"id\" = (SELECT MAX(\"id\") FROM \"songjang\" WHERE \"date\" = ?)"),
                 {kDay});
    QList<StandbyCall> calls;
    const StandbyUpdateHook previous = setStandbyUpdateHook([&](const StandbyCall &c) { calls << c; });
    QStringList order, afterHeader;
    bool keptRun = false;
    QString refusedTime, contestedCno;
    int rowsAfterDelete = 0;
    tst::ModalDriver d;
    auto body = [&](QWidget *w) {
        auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
        QVERIFY(grid->hasFocus());
        for (int r = 0; r < grid->gridModel()->rowCount(); ++r)
            order << grid->model()->index(r, 2).data().toString() + QLatin1Char(' ') + cellText(grid, r, 2);
        tst::savePng(w, QStringLiteral("wator"));
        // The second run current, then the header "기사명": the same run.
        QTest::keyClick(grid, Qt::Key_Down);
        const double run = t.view().value(u"cono").toNumber();
        grid->headerClick(4);
        keptRun = run > 0 && t.view().value(u"cono").toNumber() == run;
        for (int r = 0; r < grid->gridModel()->rowCount(); ++r)
            afterHeader << cellText(grid, r, 4);
        // A time of 25 o'clock: refused, the old time kept.
        grid->setActiveColumn(2);
        const QString oldTime = t.view().value(u"wtime").toText();
        t.f.boxes().expectContaining(QStringLiteral("시간은 네 자리"), QStringLiteral("입력 확인"), ID::OK);
        typeInCell(grid, QStringLiteral("2510"));
        QTest::keyClick(cellEditor(grid), Qt::Key_Return);
        QTest::keyClick(cellEditor(grid), Qt::Key_Escape);
        refusedTime = t.view().value(u"wtime").toText() == oldTime ? oldTime : QStringLiteral("changed");
        // "삭제" on the current run.
        const QString cno = t.view().value(u"cno").toText(), name = t.view().value(u"name").toText();
        const qint64 id = t.view().currentId();
        t.f.boxes().expect(QStringLiteral("%1 호 (%2)\r\r물차정보를 지우시겠습니까?").arg(cno, name), QStringLiteral("삭제"), ID::Yes);
        tst::pressByKey(w, QStringLiteral("Command2"));
        rowsAfterDelete = t.count(QStringLiteral("\"id\" = ?"), {id});
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].sCarNo, cno);
        // A corrected time, and the same run changed elsewhere meanwhile.
        grid->setFocus();
        grid->setActiveColumn(2);
        const qint64 corrected = t.view().currentId();
        typeCell(grid, QStringLiteral("0615"));
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(t.peer->scalar(QStringLiteral("SELECT \"wtime\" FROM \"wator\" WHERE \"id\" = ?"), {corrected}).toString(), QStringLiteral("0615"));
        grid->setActiveColumn(3);
        const qint64 contested = t.view().currentId();
        typeCell(grid, QStringLiteral("7730"));
        t.peer->exec(QStringLiteral("UPDATE \"wator\" SET \"cno\" = '2264' WHERE \"id\" = ?"), {contested});
        t.f.boxes().expectContaining(QStringLiteral("다른 곳에서 먼저 바꾼 자료입니다"), QStringLiteral("에러 발생"), ID::Yes);
        tst::pressByKey(w, QStringLiteral("Command1"));
        // Err_chk's Yes ends the close; the second press closes.
        if (w->isVisible())
            tst::pressByKey(w, QStringLiteral("Command1"));
        contestedCno = t.peer->scalar(QStringLiteral("SELECT \"cno\" FROM \"wator\" WHERE \"id\" = ?"), {contested}).toString();
    };
    d.on(QStringLiteral("wator"), [&](QWidget *w) {
        body(w);
        if (w->isVisible()) // a check failed on the way
            static_cast<ui::Form *>(w)->release();
    });
    openWaterRuns(t.s());
    setStandbyUpdateHook(previous);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));
    // Truck then time, the other station's run among them.
    QStringList sorted = order;
    sorted.sort();
    QCOMPARE(order, sorted);
    QVERIFY(order.contains(QStringLiteral("1152 0800")));
    QCOMPARE(order.size(), t.f.demo().waterRuns + 1);
    QVERIFY(keptRun);
    QStringList names = afterHeader;
    names.sort();
    QCOMPARE(afterHeader, names);
    QCOMPARE(refusedTime.size(), 4);
    QCOMPARE(rowsAfterDelete, 0);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].sInvoiceDate, kDay);
    QCOMPARE(calls[0].iPlanNo, 0);
    QCOMPARE(contestedCno, QStringLiteral("2264")); // the other station's change holds
    // The close rebuilt the truck list from the slips re-read.
    bool newTruck = false;
    t.s().areas().area(QStringLiteral("c_차량일운행")).eachRow([&](const eng::Record &r) {
        newTruck = newTruck || r.value(u"cno").toText() == QLatin1String("4444");
    });
    QVERIFY(newTruck);
    QVERIFY(t.s().g().mirox.get()->isEnabled());
}

// wator on a day without runs: "삭제" asks with empty names and calls
// nothing.
void TstWaterRuns::waterOnAnEmptyDay()
{
    if (kOnPg)
        QSKIP("the server part is in wator()");
    Runs t;
    t.peer->exec(QStringLiteral("DELETE FROM \"wator\""));
    int calls = 0;
    const StandbyUpdateHook previous = setStandbyUpdateHook([&](const StandbyCall &) { ++calls; });
    tst::ModalDriver d;
    d.on(QStringLiteral("wator"), [&](QWidget *w) {
        QCOMPARE(tst::child<ui::Grid>(w, QStringLiteral("Grid1"))->gridModel()->rowCount(), 0);
        t.f.boxes().expect(QStringLiteral(" 호 ()\r\r물차정보를 지우시겠습니까?"), QStringLiteral("삭제"), ID::Yes);
        tst::pressByKey(w, QStringLiteral("Command2"));
        tst::pressByKey(w, QStringLiteral("Command1"));
    });
    openWaterRuns(t.s());
    setStandbyUpdateHook(previous);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));
    QCOMPARE(calls, 0);
}

// The dispatcher's path: the status menu's " 송장관리", M on "재발행(F3)"
// opens o_chul; the list closed, o_chul goes on: F3 and a truck's last
// digits, Ins with a typed truck and driver, "차 등록" twice through the
// picker, "감추기".
void TstWaterRuns::keyboardPath()
{
    if (kOnPg)
        QSKIP("the keyboard path runs on the demo's SQLite file");
    Runs t;
    auto *vomu = dynamic_cast<VomuForm *>(t.s().g().mirox.get().data());
    QVERIFY(vomu && QTest::qWaitForWindowActive(t.s().window()));
    OChulForm *list = nullptr;
    tst::ModalDriver d;
    d.on(QStringLiteral("sujung"), [&](QWidget *w) {
        auto *reissue = tst::child<QWidget>(w, QStringLiteral("Command3"));
        reissue->setFocus();
        tst::typeText(reissue, QStringLiteral("M"));
        list = qobject_cast<OChulForm *>(t.s().g().O_chul.ref().data());
        tst::pressByKey(w, QStringLiteral("Command1"));
    });
    tst::chooseByKeyboard(vomu->Combo1(), QStringLiteral(" 송장관리"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY(list && list->isVisible());
    list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(list));
    ui::Grid *grid = list->Grid1();
    grid->setFocus();

    // F3, the last digits of " 812", Tab: its run is current.
    QTest::keyClick(grid, Qt::Key_F3);
    auto *number = list->control<ui::TextBox>(QStringLiteral("Text1"));
    QCOMPARE(QApplication::focusWidget(), number);
    tst::typeText(number, QStringLiteral("12"));
    QTest::keyClick(number, Qt::Key_Tab);
    QCOMPARE(t.view().value(u"CNO").toText(), QStringLiteral(" 812"));
    QCOMPARE(t.s().g().WA_RECNO.get(), double(t.view().recno()));
    QCOMPARE(QApplication::focusWidget(), grid);

    // Ins, a truck and a driver, on to another row.
    grid->setActiveColumn(1);
    QTest::keyClick(grid, Qt::Key_Insert);
    typeCell(grid, QStringLiteral("2264"));
    grid->setActiveColumn(2);
    typeCell(grid, QStringLiteral("윤석진"));
    QTest::keyClick(grid, Qt::Key_Up);

    // "차 등록" twice: the picker's current truck, then the notice.
    for (int i = 0; i < 2; ++i) {
        d.on(QStringLiteral("car"), tst::act::press(QString(), Qt::Key_Return));
        t.f.boxes().expectContaining(QStringLiteral("등록 하시겠슴니까?"), QStringLiteral("차량등록"), ID::Yes);
        if (i == 1)
            t.f.boxes().expect(QStringLiteral("이미 존재함니다."), QStringLiteral("확인"), ui::kTimedOut);
        auto *add = list->control<QWidget>(QStringLiteral("Command4"));
        add->setFocus();
        QTest::keyClick(add, Qt::Key_Space);
        QVERIFY2(d.ok(), qPrintable(d.report()));
    }
    tst::savePng(list, QStringLiteral("o_chul-registered"));
    tst::pressByKey(list, QStringLiteral("Command3"));
    QVERIFY(!t.s().g().O_chul.ref().isSet());
    QVERIFY2(t.f.boxes().ok(), qPrintable(t.f.boxes().report()));

    const int runs = t.f.demo().waterRuns;
    QCOMPARE(t.count(), runs + 2);
    QCOMPARE(t.count(QStringLiteral("\"wdate\" = ?"), {kDay}), runs + 2);
    QCOMPARE(t.count(QStringLiteral("\"date\" = ?"), {kDay}), runs + 2);
    QCOMPARE(t.count(QStringLiteral("TRIM(\"cno\") = ''")), 0);
    QCOMPARE(t.count(QStringLiteral("\"cno\" = '2264' AND TRIM(\"name\") = ? AND \"cono\" = ?"), {QStringLiteral("윤석진"), runs + 1}), 1);
}

QTEST_MAIN(TstWaterRuns)
#include "tst_water_runs.moc"


