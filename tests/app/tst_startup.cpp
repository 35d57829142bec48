// Both stations started offscreen from a demo program folder (the station
// fixture), as a dispatcher starts them, and quit again; the start-up
// failures an operator meets, each with the message it gets.
#include "app/splash.h"
#include "app/startup.h"
#include "data/marker_file.h"
#include "data/station.h"
#include "engine/local_table.h"
#include "engine/viewcursor.h"
#include "support/modaldriver.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <sys/fsuid.h>
#include <unistd.h>

using namespace st;
namespace ID = ui::ID;
using Fixture = tst::StationFixture;
using tst::runUntilMain;

namespace {

// The captions the console's day totals show while they work.
QStringList totalsCaptions()
{
    return {QStringLiteral("합계 작업중 "), QStringLiteral("차량관련 합계 작업중"), QStringLiteral("통합 입,출고 시스템")};
}

} // namespace

namespace {

const QString kErrTitle = QStringLiteral("에러 발생");
const QString kConnectTitle = QStringLiteral("D/B Server Connect Error");
const QString kShipQuit = QStringLiteral("레미콘 출하 관리 프로그램 1.0\r을 모두 종료하시겠습니까?");
const QString kStatQuit = QStringLiteral(" 종료하시겠습니까?");
const QString kQuitTitle = QStringLiteral("종료 확인");

// A fixture whose station has not started: the test runs the entry sequence.
Fixture::Options unopened(StationKind kind = StationKind::Shipping, demo::DemoOptions d = {})
{
    return {.kind = kind, .demo = d, .open = false};
}

ui::Form *mainForm(Station &s)
{
    return s.g().mirox.get().data();
}

// Adds lines to the folder's installation settings (a later key wins).
bool appendSettings(const QString &folder, const QByteArray &lines)
{
    QFile ini(QDir(folder).filePath(QStringLiteral("stations.ini")));
    if (!ini.open(QIODevice::Append))
        return false;
    return ini.write(lines) == lines.size();
}

// Esc received by the main form's own key handler: none of its controls
// holds the focus.
void quitWithEsc(Station &s)
{
    ui::Form *f = mainForm(s);
    f->setFocus();
    QTest::keyClick(f, Qt::Key_Escape);
}

QStringList areaList(eng::WorkAreas &a)
{
    QStringList out;
    for (int n = 1; n <= 100; ++n)
        if (a.isOpen(n))
            out << QStringLiteral("%1 %2").arg(n).arg(a.alias(n));
    return out;
}

// Runs sql on a database file of the folder.
void execOn(const QString &dbFile, const QString &sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        db.setDatabaseName(dbFile);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
}

// From now on the shipping server refuses every change of a schedule.
void refuseScheduleUpdates(const QString &dbFile)
{
    execOn(dbFile, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON YEJUNG BEGIN "
                                  "SELECT RAISE(ABORT, 'refused by the plant'); END"));
}

// File access as the user nobody where the test runs as root (root writes
// any file whatever its mode); the modes alone do it otherwise. The fs uid
// belongs to the calling thread, the one the station runs on.
class Unprivileged {
public:
    Unprivileged()
    {
        if (geteuid() == 0)
            m_old = setfsuid(65534);
    }
    ~Unprivileged()
    {
        if (m_old >= 0)
            setfsuid(uid_t(m_old));
    }

private:
    int m_old = -1;
};

// Opens the folder to every user, then makes data/ and its databases
// read-only.
void makeDatabasesReadOnly(const QString &folder)
{
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
        | QFile::WriteOther;
    const auto exe = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(folder, all | exe);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        QFile::setPermissions(fi.filePath(), fi.isDir() ? all | exe : all);
    }
    const QString data = QDir(folder).filePath(QStringLiteral("data"));
    for (const QString &f : QDir(data).entryList(QDir::Files))
        QFile::setPermissions(QDir(data).filePath(f), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(data, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | exe);
}

// A table of one column "shipping": the shipping station, the status station.
void bothStations()
{
    QTest::addColumn<bool>("shipping");
    QTest::newRow("shipping") << true;
    QTest::newRow("status") << false;
}

// No splash left on the screen, and none whose counter still runs.
void verifySplashGone(Station &s)
{
    QVERIFY(!s.g().picture.get().isSet());
    if (s.window())
        for (SplashForm *sp : s.window()->findChildren<SplashForm *>())
            QVERIFY(sp->released() && !sp->isVisible());
}

} // namespace

class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void shippingStartsAndQuits();
    void statusStartsAndQuits();
    void emptyDay();
    void fixtureOpensEitherStation_data();
    void fixtureOpensEitherStation();
    void secondShippingStationRefused();
    void shippingServerDown();
    void salesServerDownStillWorks();
    void startUpFailures_data();
    void startUpFailures();
    void longErrorBoxStaysInsideTheWindow();
    void errorAnsweredNoEndsAtOnce_data();
    void errorAnsweredNoEndsAtOnce();
    void missingConfigurationFile();
    void unsafeSecretsRefused_data();
    void unsafeSecretsRefused();
    void stationWithoutRun();
    void escInAControlDoesNotAsk_data();
    void escInAControlDoesNotAsk();
    void escTwiceAsksOnce();
    void refusedChangeAtShutdownReportedOnce();
    void markerCannotBeMade();
    void refusedChangeWhileNoStepsClose();
    void againstPostgres();
};

void TstStartup::shippingStartsAndQuits()
{
    Fixture f(unopened());
    QVERIFY(!f.demo().schedules.isEmpty());
    // ondo holds old readings and the slip list an old copy: both replaced.
    {
        eng::LocalTable ondo(f.file(QStringLiteral("MADBF/ondo.dbf")), eng::LocalTable::Mode::Exclusive);
        ondo.appendBlank();
        ondo.appendBlank();
    }
    QFile::remove(f.file(QStringLiteral("SODBF/IM_SONG.DBF")));
    QFile stale(f.file(QStringLiteral("SODBF/IM_SONG.DBF")));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();

    f.boxes().expect(kShipQuit, kQuitTitle, ID::Yes);
    Station &s = f.station();
    QStringList areas;
    bool markerWhileRunning = false, gridHasFocus = false;
    int ondoRows = -1;
    double recpos = -1, ccode = -1;
    QString workDay, title;
    const int code = runUntilMain(s, [&](Station &st) {
        title = st.g().tform7.get();
        areas = areaList(st.areas());
        markerWhileRunning = QFile::exists(f.file(MarkerFile::kName));
        ondoRows = st.areas().area(QStringLiteral("ondo")).recordCount();
        recpos = st.g().recpos.get();
        ccode = st.g().ccode.get();
        workDay = mainForm(st)->findChild<QWidget *>(QStringLiteral("txtWorkDate"))->property("text").toString();
        gridHasFocus = QApplication::focusWidget() == mainForm(st)->findChild<QWidget *>(QStringLiteral("Grid3"));
        quitWithEsc(st);
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(code, 0);
    QCOMPARE(s.window()->captionLog(),
             (QStringList{QStringLiteral("기초 자료 정리중"), QStringLiteral("통합 입,출고 시스템"),
                          QStringLiteral("레미콘 출하관리 시스템 "), QStringLiteral("예정 자료 초기화 작업중"),
                          QStringLiteral("송장 자료 초기화 작업중"), QStringLiteral("규격 자료 초기화 작업중"),
                          QStringLiteral("차량 자료 초기화 작업중"), QStringLiteral("전체송장 자료 초기화 작업중"),
                          QStringLiteral("거래처 자료 초기화 작업중"), QStringLiteral("현장 자료 초기화 작업중"),
                          QStringLiteral("담당자 데이터 확인중..."), QStringLiteral("골재 자료 초기화 작업중"),
                          QStringLiteral("아스팔트 자료 초기화 작업중"), QStringLiteral("채움재 자료 초기화 작업중"),
                          QStringLiteral("민수 자료 초기화 작업중"), QStringLiteral("관수 자료 초기화 작업중"),
                          QStringLiteral("지원 자료 초기화 작업중"), QStringLiteral("생산1 자료 초기화 작업중"),
                          QStringLiteral("생산2 자료 초기화 작업중"), QStringLiteral("기초 자료 초기화 작업중"),
                          QStringLiteral("1호기 송장인쇄 자료 초기화 작업중"), QStringLiteral("2호기 송장인쇄 자료 초기화 작업중"),
                          QStringLiteral("임의 송장인쇄 자료 초기화 작업중"), QStringLiteral("온도 자료 초기화 작업중"),
                          QStringLiteral("곰달아스콘 종합관리 시스템")}
              // The console's start: the totals of the grid's two loads, the
              // input row laid out, the totals once more.
              + totalsCaptions() + totalsCaptions() + QStringList{QStringLiteral("출하 화면 조정")} + totalsCaptions()));
    QCOMPARE(areas, (QStringList{"1 ch_ip1", "2 ch_ip2", "3 c_차량일운행", "4 chul_song", "5 im_car", "6 im_baehap", "7 im_ger",
                                 "8 im_hyun", "9 hoching", "10 chul_yejung", "11 gol", "12 siment", "13 honhwa",
                                 "14 song_prt", "17 song2_prt", "18 song3_prt", "19 k17a", "20 k18a",
                                 "21 chul_wator", "25 ondo", "55 sales", "61 songjang1"}));
    QVERIFY(markerWhileRunning);
    QVERIFY(!QFile::exists(f.file(MarkerFile::kName))); // gone after a normal exit
    QCOMPARE(ondoRows, 0);
    QCOMPARE(recpos, 1.0);
    QCOMPARE(ccode, double(f.demo().firstScheduleCode()));
    QCOMPARE(workDay, QStringLiteral("2024.03.07 자료보기"));
    QCOMPARE(title, QStringLiteral("곰달 아스콘 (주)")); // the company selector started on 곰달
    QVERIFY(gridHasFocus);
    verifySplashGone(s);
    QFile a(f.file(QStringLiteral("SEDBF/IM_SONG.DBF"))), b(f.file(QStringLiteral("SODBF/IM_SONG.DBF")));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
    QCOMPARE(s.g().sj1_prt.get().size(), 13);
    // No setting: the control library is looked for beside the program.
    QVERIFY(s.quillonLibraryPath().endsWith(QLatin1String("/libQuillon.so")));
}

void TstStartup::statusStartsAndQuits()
{
    Fixture f(unopened(StationKind::Status));
    f.boxes().expect(kStatQuit, kQuitTitle, ID::Yes);
    Station &s = f.station();
    QString mode, lcymd, file;
    bool vomuSet = false;
    const int code = runUntilMain(s, [&](Station &st) {
        mode = st.g().ch_vomu.get();
        lcymd = st.g().lcymd.get();
        file = st.g().lcsjfname.get();
        vomuSet = st.g().vomu.get().isSet();
        quitWithEsc(st);
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(code, 0);
    const QStringList log = s.window()->captionLog();
    QCOMPARE(log.mid(0, 3), (QStringList{QStringLiteral("기초 자료 정리중"), QStringLiteral("기초자료 검증중"),
                                         QStringLiteral("레미콘 출하관리 시스템 ")}));
    QCOMPARE(log.mid(log.size() - 2), (QStringList{QStringLiteral("곰달아스콘 종합관리 시스템"),
                                                   QStringLiteral("통합 입,출고 현황 시스템")}));
    QCOMPARE(mode, QStringLiteral("VOMU"));
    QCOMPARE(lcymd, QStringLiteral("240307"));
    QCOMPARE(file, QStringLiteral("SO240307.DBF"));
    QVERIFY(vomuSet);
    QCOMPARE(s.g().sj1_prt.get().size(), 6);
    QVERIFY(!QFile::exists(f.file(MarkerFile::kName))); // the status station has none
}

void TstStartup::emptyDay()
{
    Fixture f(unopened(StationKind::Shipping, {.day = demo::DemoOptions::Day::Empty}));
    f.boxes().expect(kShipQuit, kQuitTitle, ID::Yes);
    double recpos = -1, grid = -1, ccode = -1;
    runUntilMain(f.station(), [&](Station &st) {
        recpos = st.g().recpos.get();
        grid = st.g().grid3_rec.get();
        ccode = st.g().ccode.get();
        quitWithEsc(st);
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(recpos, 1.0);
    QCOMPARE(grid, 1.0);
    QCOMPARE(ccode, 0.0);
}

void TstStartup::fixtureOpensEitherStation_data()
{
    bothStations();
}

// The fixture's station as a screen's test gets it: configured, connected,
// the shared work areas open, the splash gone, no event loop and no box.
void TstStartup::fixtureOpensEitherStation()
{
    QFETCH(bool, shipping);
    Fixture f({.kind = shipping ? StationKind::Shipping : StationKind::Status});
    QVERIFY(f.opened());
    QCOMPARE(QThread::currentThread()->loopLevel(), 0);
    QCOMPARE(areaList(f.station().areas()).size(), 21);
    QVERIFY(f.station().nhnd() && f.station().nhnd1());
    QCOMPARE(f.g().ch_vomu.get(), shipping ? QStringLiteral("CHUL") : QStringLiteral("VOMU"));
    QCOMPARE(f.g().yydate.get(), QStringLiteral("2024.03.07"));
    QCOMPARE(f.station().areas().area(QStringLiteral("chul_yejung")).recordCount(), f.demo().schedules.size());
    QCOMPARE(QFile::exists(f.file(MarkerFile::kName)), shipping);
    verifySplashGone(f.station());
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstStartup::secondShippingStationRefused()
{
    Fixture f(unopened());
    MarkerFile first(f.folder());
    QVERIFY(first.acquire());
    f.boxes().expectContaining(QStringLiteral("이미 실행 중"), QStringLiteral("확인"), ID::OK);
    QCOMPARE(runStation(f.station()), Station::kRefusedExitCode);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QVERIFY(QFile::exists(f.file(MarkerFile::kName)));
    // The first station's work areas were never touched by the second.
    QVERIFY(!f.g().mirox.get());
}

void TstStartup::shippingServerDown()
{
    Fixture f(unopened());
    QVERIFY(appendSettings(f.folder(), "shipping.kind = odbc\nshipping.connection = Driver=NoSuchDriver;Server=127.0.0.1\n"));
    f.boxes().expect(QStringLiteral("출하 서버에 연결할 수 없습니다."), kConnectTitle, ID::OK);
    QCOMPARE(runStation(f.station()), Station::kRefusedExitCode);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QVERIFY(!f.g().mirox.get());
    verifySplashGone(f.station());
    // The program ends at once: the marker file stays.
    QVERIFY(QFile::exists(f.file(MarkerFile::kName)));
}

void TstStartup::salesServerDownStillWorks()
{
    Fixture f(unopened());
    const QString iniPath = f.file(QStringLiteral("stations.ini"));
    QFile ini(iniPath);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray original = ini.readAll();
    ini.close();
    QVERIFY(appendSettings(f.folder(), "sales.kind = odbc\nsales.connection = Driver=NoSuchDriver;Server=127.0.0.1\n"));

    f.boxes().expect(QStringLiteral("영업 서버에 연결할 수 없습니다."), kConnectTitle, ID::OK);
    // The six sales-side areas fail to open; each is answered Yes.
    for (int i = 0; i < 6; ++i)
        f.boxes().expectContaining(QStringLiteral("프로그램이름: db_open"), kErrTitle, ID::Yes);
    f.boxes().expect(kShipQuit, kQuitTitle, ID::Yes);
    const int code = runUntilMain(f.station(), [&](Station &st) {
        QVERIFY(!st.areas().isOpen(7)); // im_ger stayed closed
        eng::Cursor &y = st.areas().area(QStringLiteral("chul_yejung"));
        y.goTop();
        y.replace(u"REMK", QStringLiteral("영업 서버 없이 고친 비고"));
        quitWithEsc(st);
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(code, 0);

    // Restart with both servers: the edit reached the shipping server.
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(original);
    ini.close();
    tst::MessageBoxResponder r2;
    r2.expect(kShipQuit, kQuitTitle, ID::Yes);
    QString remark;
    runUntilMain(f.restart(false), [&](Station &st) {
        eng::Cursor &y = st.areas().area(QStringLiteral("chul_yejung"));
        y.goTop();
        remark = y.value(u"REMK").toText().trimmed();
        quitWithEsc(st);
    });
    QVERIFY2(r2.ok(), qPrintable(r2.report()));
    QCOMPARE(remark, QStringLiteral("영업 서버 없이 고친 비고"));
}

namespace {
enum class Failure { ShippingDbMissing, SalesDbMissing, ReadOnly, IniMissing, LongError, MainFormFails };
} // namespace

void TstStartup::startUpFailures_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("shipping");
    // The boxes in order, each "title|part of the text|answer".
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("code");
    // A file that must not exist afterwards (nothing created), or empty.
    QTest::addColumn<QString>("absent");
    // A part of what the log says, or empty.
    QTest::addColumn<QString>("logged");

    const QString connect = kConnectTitle + QLatin1Char('|');
    const QString shipQuit = kQuitTitle + QLatin1Char('|') + kShipQuit + QStringLiteral("|6");
    const QString dbOpen = kErrTitle + QStringLiteral("|프로그램이름: db_open|6");
    QTest::newRow("shipping database missing")
        << int(Failure::ShippingDbMissing) << true << QStringList{connect + QStringLiteral("출하 서버에 연결할 수 없습니다.|1")}
        << int(Station::kRefusedExitCode) << "data/shipping.sqlite" << "data/shipping.sqlite does not exist";
    QTest::newRow("status: shipping database missing")
        << int(Failure::ShippingDbMissing) << false << QStringList{connect + QStringLiteral("출하 서버에 연결할 수 없습니다.|1")}
        << int(Station::kRefusedExitCode) << "data/shipping.sqlite" << "tavo-demo make";
    QStringList sales{connect + QStringLiteral("영업 서버에 연결할 수 없습니다.|1")};
    for (int i = 0; i < 6; ++i)
        sales << dbOpen;
    QTest::newRow("sales database missing: the station runs without it")
        << int(Failure::SalesDbMissing) << true << (QStringList(sales) << shipQuit) << 0 << "data/sales.sqlite"
        << "data/sales.sqlite does not exist";
    QTest::newRow("read-only database: said once")
        << int(Failure::ReadOnly) << true << QStringList{connect + QStringLiteral("출하 데이터베이스에 쓸 수 없습니다 (읽기 전용)|1")}
        << int(Station::kRefusedExitCode) << "" << "cannot be written";
    QTest::newRow("stations.ini missing: refused, the file named")
        << int(Failure::IniMissing) << true
        << QStringList{kErrTitle + QStringLiteral("|stations.ini 이(가) 없습니다|6"),
                       connect + QStringLiteral("출하 서버에 연결할 수 없습니다.|1")}
        << int(Station::kRefusedExitCode) << "" << "";
    QTest::newRow("a long error: the station goes on")
        << int(Failure::LongError) << true
        << QStringList{kErrTitle + QStringLiteral("|no such table: songjang|6"),
                       kErrTitle + QStringLiteral("|no such table: songjang|6"), shipQuit}
        << 0 << "" << "";
    QTest::newRow("the main form's start fails: the splash still closes")
        << int(Failure::MainFormFails) << true
        << QStringList{kErrTitle + QStringLiteral("|no such table: yejung|6"), dbOpen,
                       kErrTitle + QStringLiteral("|프로그램이름: mirox.Init|6"), shipQuit}
        << 0 << "" << "";
}

// What an operator meets when a start-up step fails: the message (once),
// nothing created that was not there, the splash closed, and the station
// ended or running as its start-up says.
void TstStartup::startUpFailures()
{
    QFETCH(int, failure);
    QFETCH(bool, shipping);
    QFETCH(QStringList, boxes);
    QFETCH(int, code);
    QFETCH(QString, absent);
    QFETCH(QString, logged);
    Fixture f(unopened(shipping ? StationKind::Shipping : StationKind::Status));
    const QString shippingDb = f.file(QStringLiteral("data/shipping.sqlite"));
    switch (Failure(failure)) {
    case Failure::ShippingDbMissing: QVERIFY(QFile::remove(shippingDb)); break;
    case Failure::SalesDbMissing: QVERIFY(QFile::remove(f.file(QStringLiteral("data/sales.sqlite")))); break;
    case Failure::ReadOnly: makeDatabasesReadOnly(f.folder()); break;
    case Failure::IniMissing: QVERIFY(QFile::remove(f.file(QStringLiteral("stations.ini")))); break;
    case Failure::LongError: execOn(shippingDb, QStringLiteral("DROP TABLE SONGJANG")); break;
    case Failure::MainFormFails: execOn(shippingDb, QStringLiteral("DROP TABLE YEJUNG")); break;
    }
    for (const QString &b : boxes) {
        const QStringList p = b.split(QLatin1Char('|'));
        f.boxes().expectContaining(p[1], p[0], p[2].toInt());
    }
    tst::MessageCatcher log;
    int got = -1;
    bool reachedMain = false;
    {
        std::optional<Unprivileged> asUser;
        if (Failure(failure) == Failure::ReadOnly)
            asUser.emplace();
        got = runUntilMain(f.station(), [&](Station &st) {
            reachedMain = true;
            quitWithEsc(st);
        });
    }
    if (Failure(failure) == Failure::ReadOnly) // the folder can be removed again
        QFile::setPermissions(f.file(QStringLiteral("data")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(got, code);
    verifySplashGone(f.station());
    if (!absent.isEmpty())
        QVERIFY2(!QFile::exists(f.file(absent)), qPrintable(absent));
    if (!logged.isEmpty())
        QVERIFY2(log.contains(logged), qPrintable(log.messages().join(QLatin1Char('\n'))));
    // The station that ended at once started no main form.
    QCOMPARE(reachedMain, code == 0);
}

// The Err_chk box of an error with a long statement, as the operator sees
// it: its lines wrap and the box stays inside the main window.
void TstStartup::longErrorBoxStaysInsideTheWindow()
{
    Fixture f(unopened());
    execOn(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("DROP TABLE SONGJANG"));
    f.boxes().expect(kShipQuit, kQuitTitle, ID::Yes);
    // The two Err_chk boxes are real ones: the modal driver looks at them.
    ui::MessageBoxHook responder = ui::setMessageBoxHook({});
    tst::ModalDriver d;
    QList<QRect> boxes;
    QRect window;
    QString text;
    auto look = [&](QWidget *w) {
        boxes << w->frameGeometry();
        window = ui::MainWindow::instance()->frameGeometry();
        text = w->findChild<QLabel *>(QStringLiteral("text"))->text();
        tst::savePng(w, QStringLiteral("errchk-long"));
        if (auto *yes = w->findChild<QAbstractButton *>(QStringLiteral("Yes")))
            yes->click();
    };
    d.on(QStringLiteral("messagebox"), look).on(QStringLiteral("messagebox"), look);
    const int code = runUntilMain(f.station(), [&](Station &st) {
        ui::setMessageBoxHook(responder);
        quitWithEsc(st);
    });
    ui::setMessageBoxHook({});
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(code, 0);
    QCOMPARE(boxes.size(), 2);
    QVERIFY(text.contains(QLatin1String("FROM \"songjang\"")));
    for (const QRect &b : boxes)
        QVERIFY2(window.contains(b), qPrintable(QStringLiteral("box %1,%2 %3x%4 in window %5,%6 %7x%8")
                                                    .arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())
                                                    .arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height())));
}

void TstStartup::errorAnsweredNoEndsAtOnce_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("markerStays");
    // Com_Ini fails before the marker exists; db_open fails after it.
    QTest::newRow("Com_Ini") << "MADBF/etc.dbf" << "Com_Ini" << false;
    QTest::newRow("db_open: marker stays") << "MADBF/HOCHING.dbf" << "db_open" << true;
}

void TstStartup::errorAnsweredNoEndsAtOnce()
{
    QFETCH(QString, missing);
    QFETCH(QString, program);
    QFETCH(bool, markerStays);
    Fixture f(unopened());
    QVERIFY(QFile::remove(f.file(missing)));
    f.boxes().expectContaining(QStringLiteral("프로그램이름: ") + program, kErrTitle, ID::No);
    QCOMPARE(runStation(f.station()), ui::kAbortExitCode);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QVERIFY(!f.g().mirox.get()); // nothing after the No ran
    verifySplashGone(f.station());
    if (markerStays)
        QVERIFY(QFile::exists(f.file(MarkerFile::kName)));
}

void TstStartup::missingConfigurationFile()
{
    Fixture f(unopened(StationKind::Status, {.writeConfigVom = false}));
    QFile::remove(f.file(QStringLiteral("config.vom")));
    f.boxes().expect(QStringLiteral(" 환경 화일 열기 실패 "), QString(), ID::OK);
    f.boxes().expect(kStatQuit, kQuitTitle, ID::Yes);
    QString sha, mode;
    runUntilMain(f.station(), [&](Station &st) {
        sha = st.g().sha_d.get();
        mode = st.g().ch_vomu.get();
        quitWithEsc(st);
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(sha, QStringLiteral("G:"));
    QCOMPARE(mode, QString());
}

void TstStartup::unsafeSecretsRefused_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("message");
    QTest::newRow("password in the settings") << QByteArray("shipping.password = geheim77\n")
                                              << QStringLiteral("암호는 설치 설정에 둘 수 없습니다");
    QTest::newRow("credentials readable by all") << QByteArray("credentials = secret.txt\n")
                                                 << QStringLiteral("chmod 600");
}

// A secret kept unsafely: the operator is told why, the secret is not shown,
// and the station does not start.
void TstStartup::unsafeSecretsRefused()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, message);
    Fixture f(unopened());
    QFile secret(f.file(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("password=geheim77\n");
    secret.close();
    QVERIFY(secret.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(appendSettings(f.folder(), lines));
    f.boxes().expectContaining(message, kErrTitle, ID::Yes);
    f.boxes().expect(QStringLiteral("출하 서버에 연결할 수 없습니다."), kConnectTitle, ID::OK);
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); }); // a station that started anyway
    QCOMPARE(runStation(f.station()), Station::kRefusedExitCode);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QVERIFY(!f.g().mirox.get());
    for (const tst::MessageBoxResponder::Box &b : f.boxes().seen())
        QVERIFY(!b.text.contains(QLatin1String("geheim77")));
}

// A station built and destroyed without running, then another in the same
// process: nothing left behind that the second trips over.
void TstStartup::stationWithoutRun()
{
    Fixture f(unopened());
    QCOMPARE(Station::current(), &f.station());
    Station &s2 = f.restart(false);
    QCOMPARE(Station::current(), &s2);
    QVERIFY(!QFile::exists(f.file(MarkerFile::kName)));
    f.boxes().expect(kShipQuit, kQuitTitle, ID::Yes);
    QCOMPARE(runUntilMain(s2, quitWithEsc), 0);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstStartup::escInAControlDoesNotAsk_data()
{
    bothStations();
}

// Esc typed while the schedule grid holds the focus is the grid's key: no
// quit question. The same Esc with no control focused asks.
void TstStartup::escInAControlDoesNotAsk()
{
    QFETCH(bool, shipping);
    Fixture f(unopened(shipping ? StationKind::Shipping : StationKind::Status));
    f.boxes().expect(shipping ? kShipQuit : kStatQuit, kQuitTitle, ID::Yes);
    bool gridFocused = false;
    int seenAfterGridEsc = -1;
    const int code = runUntilMain(f.station(), [&](Station &st) {
        auto *grid = mainForm(st)->findChild<ui::Grid *>(QStringLiteral("Grid3"));
        grid->setFocus();
        gridFocused = QApplication::focusWidget() == grid;
        QTest::keyClick(grid, Qt::Key_Escape);
        QTest::keyClick(mainForm(st), Qt::Key_Escape); // still the grid's: it holds the focus
        seenAfterGridEsc = int(f.boxes().seen().size());
        quitWithEsc(st);
    });
    QVERIFY(gridFocused);
    QCOMPARE(seenAfterGridEsc, 0);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(code, 0);
}

// Esc pressed twice before the station took the first: one quit question.
void TstStartup::escTwiceAsksOnce()
{
    Fixture f(unopened());
    f.boxes().expect(kShipQuit, kQuitTitle, ID::Yes);
    const int code = runUntilMain(f.station(), [](Station &st) {
        mainForm(st)->setFocus();
        for (int i = 0; i < 2; ++i)
            QCoreApplication::postEvent(mainForm(st), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(code, 0);
    QVERIFY(!QFile::exists(f.file(MarkerFile::kName)));
}

// A change the server refuses when the station closes its tables: the
// operator is told once, and the station still ends.
void TstStartup::refusedChangeAtShutdownReportedOnce()
{
    Fixture f(unopened());
    f.boxes().expect(kShipQuit, kQuitTitle, ID::Yes);
    f.boxes().expectContaining(QStringLiteral("refused by the plant"), kErrTitle, ID::Yes);
    const int code = runUntilMain(f.station(), [&](Station &st) {
        eng::Cursor &y = st.areas().area(QStringLiteral("chul_yejung"));
        y.goTop();
        y.replace(u"REMK", QStringLiteral("보내지 못할 비고"));
        refuseScheduleUpdates(f.file(QStringLiteral("data/shipping.sqlite")));
        quitWithEsc(st);
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(code, 0);
}

// An error answered No while a view holds a change the server refuses: the
// No steps close the tables without a second box and the station ends.
void TstStartup::refusedChangeWhileNoStepsClose()
{
    Fixture f(unopened());
    f.boxes().expectContaining(QStringLiteral("a failing operation"), kErrTitle, ID::No);
    const int code = runUntilMain(f.station(), [&](Station &st) {
        eng::Cursor &y = st.areas().area(QStringLiteral("chul_yejung"));
        y.goTop();
        y.replace(u"REMK", QStringLiteral("보내지 못할 비고"));
        refuseScheduleUpdates(f.file(QStringLiteral("data/shipping.sqlite")));
        ui::guarded(QStringLiteral("probe"), [] {
            throw eng::EngineError(eng::ErrInternal, QStringLiteral("a failing operation"));
        });
        QVERIFY(st.areas().find(10) == nullptr); // the No steps closed it
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(code, ui::kAbortExitCode);
}

// The marker file cannot be made: the operator is told why, not that
// another station runs, and the station does not start.
void TstStartup::markerCannotBeMade()
{
    Fixture f(unopened());
    QVERIFY(QDir(f.folder()).mkdir(MarkerFile::kName));
    f.boxes().expectContaining(MarkerFile::kName, kErrTitle, ID::Yes);
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    QCOMPARE(runStation(f.station()), Station::kRefusedExitCode);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QVERIFY(!f.g().mirox.get());
    QVERIFY(QDir(f.folder()).rmdir(MarkerFile::kName));
}

void TstStartup::againstPostgres()
{
    const QByteArray ship = qgetenv("TAVO_PG_SHIPPING_DSN"), sales = qgetenv("TAVO_PG_SALES_DSN");
    if (ship.isEmpty() || sales.isEmpty())
        QSKIP("no PostgreSQL harness");
    Fixture f(unopened(StationKind::Status, {.day = demo::DemoOptions::Day::Empty}));
    QVERIFY(appendSettings(f.folder(), "shipping.kind = odbc\nshipping.dsn = " + ship + "\nsales.kind = odbc\nsales.dsn = " + sales +
              "\nlogin = " + qgetenv("TAVO_PG_LOGIN") + "\ncredentials = " + qgetenv("TAVO_PG_CREDENTIALS") + "\n"));
    f.boxes().expect(kStatQuit, kQuitTitle, ID::Yes);
    QStringList areas;
    runUntilMain(f.station(), [&](Station &st) {
        areas = areaList(st.areas());
        quitWithEsc(st);
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    // The 21 shared work areas, the status form's slip list and its truck list.
    QCOMPARE(areas.size(), 23);
    QVERIFY(areas.join(u',').contains(QStringLiteral(" TO_거래처별송장")));
    QVERIFY(areas.join(u',').contains(QStringLiteral(" c_차량일운행")));
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
