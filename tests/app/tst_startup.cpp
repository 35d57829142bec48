// Both stations started offscreen from a demo program folder, as a
// dispatcher starts them, and quit again.
#include "app/marker_file.h"
#include "app/station.h"
#include "demo/demo_folder.h"
#include "engine/clock.h"
#include "engine/dates.h"
#include "engine/local_table.h"
#include "engine/viewcursor.h"
#include "support/responder.h"
#include "ui/form.h"
#include "ui/guard.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace st;
namespace ID = ui::ID;

namespace {

const QDate kDay(2024, 3, 7);
const QString kErrTitle = QStringLiteral("에러 발생");

// Runs the station; once its event loop runs with the main form open,
// whileRunning is called (it usually ends by quitting the form). A station
// that never gets there is ended after a while, so a test cannot hang.
int runStation(Station &s, const std::function<void(Station &)> &whileRunning)
{
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done || QThread::currentThread()->loopLevel() < 1 || !s.mirox)
            return;
        done = true;
        poll.stop();
        whileRunning(s);
    });
    poll.start(5);
    QTimer::singleShot(30000, [&] {
        if (!done)
            QCoreApplication::exit(99);
    });
    return s.run();
}

// Adds lines to the folder's installation settings (a later key wins).
bool appendSettings(const QString &folder, const QByteArray &lines)
{
    QFile ini(QDir(folder).filePath(QStringLiteral("stations.ini")));
    if (!ini.open(QIODevice::Append))
        return false;
    return ini.write(lines) == lines.size();
}

// Esc on the main form, the quit question answered Yes.
void quitWithEsc(Station &s)
{
    QTest::keyClick(s.mirox.data(), Qt::Key_Escape);
}

QStringList areaList(eng::WorkAreas &a)
{
    QStringList out;
    for (int n = 1; n <= 100; ++n)
        if (a.isOpen(n))
            out << QStringLiteral("%1 %2").arg(n).arg(a.alias(n));
    return out;
}

const QString kShipQuit = QStringLiteral("레미콘 출하 관리 프로그램 1.0\r을 모두 종료하시겠습니까?");
const QString kStatQuit = QStringLiteral(" 종료하시겠습니까?");
const QString kQuitTitle = QStringLiteral("종료 확인");

} // namespace

class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void shippingStartsAndQuits();
    void statusStartsAndQuits();
    void emptyDay();
    void secondShippingStationRefused();
    void shippingServerDown();
    void salesServerDownStillWorks();
    void errorAnsweredNoEndsAtOnce_data();
    void errorAnsweredNoEndsAtOnce();
    void missingConfigurationFile();
    void unsafeSecretsRefused_data();
    void unsafeSecretsRefused();
    void stationWithoutRun();
    void escTwiceAsksOnce();
    void refusedChangeAtShutdownReportedOnce();
    void markerCannotBeMade();
    void refusedChangeWhileNoStepsClose();
    void againstPostgres();

private:
    demo::DemoFolder make(demo::DemoOptions o = {});
    QTemporaryDir m_dir;
    std::unique_ptr<eng::TestClock> m_clock;
};

void TstStartup::init()
{
    m_clock = std::make_unique<eng::TestClock>(QDateTime(kDay, QTime(8, 30)));
    eng::Clock::install(m_clock.get());
    ui::resetTermination();
}

void TstStartup::cleanup()
{
    eng::Clock::install(nullptr);
    m_clock.reset();
    ui::resetTermination();
}

demo::DemoFolder TstStartup::make(demo::DemoOptions o)
{
    o.workDay = kDay;
    o.force = true;
    return demo::makeProgramFolder(m_dir.path(), o);
}

void TstStartup::shippingStartsAndQuits()
{
    const demo::DemoFolder f = make();
    QVERIFY(!f.schedules.isEmpty());
    // ondo holds old readings and the slip list an old copy: both replaced.
    {
        eng::LocalTable ondo(m_dir.filePath(QStringLiteral("MADBF/ondo.dbf")), eng::LocalTable::Mode::Exclusive);
        ondo.appendBlank();
        ondo.appendBlank();
    }
    QFile::remove(m_dir.filePath(QStringLiteral("SODBF/IM_SONG.DBF")));
    QFile stale(m_dir.filePath(QStringLiteral("SODBF/IM_SONG.DBF")));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();

    tst::MessageBoxResponder r;
    r.expect(kShipQuit, kQuitTitle, ID::Yes);
    Station s(StationKind::Shipping, m_dir.path());
    QStringList areas;
    bool markerWhileRunning = false;
    int ondoRows = -1;
    double recpos = -1, ccode = -1;
    QString workDay, title;
    const int code = runStation(s, [&](Station &st) {
        title = st.g().tform7.get();
        areas = areaList(st.areas());
        markerWhileRunning = QFile::exists(m_dir.filePath(MarkerFile::kName));
        ondoRows = st.areas().area(QStringLiteral("ondo")).recordCount();
        recpos = st.g().recpos.get();
        ccode = st.g().ccode.get();
        workDay = st.mirox->findChild<QWidget *>(QStringLiteral("txtWorkDate"))->property("text").toString();
        quitWithEsc(st);
    });
    QVERIFY2(r.ok(), qPrintable(r.report()));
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
                          QStringLiteral("곰달아스콘 종합관리 시스템")}));
    QCOMPARE(areas, (QStringList{"1 ch_ip1", "2 ch_ip2", "4 chul_song", "5 im_car", "6 im_baehap", "7 im_ger",
                                 "8 im_hyun", "9 hoching", "10 chul_yejung", "11 gol", "12 siment", "13 honhwa",
                                 "14 song_prt", "17 song2_prt", "18 song3_prt", "19 k17a", "20 k18a",
                                 "21 chul_wator", "25 ondo", "55 sales", "61 songjang1"}));
    QVERIFY(markerWhileRunning);
    QVERIFY(!QFile::exists(m_dir.filePath(MarkerFile::kName))); // gone after a normal exit
    QCOMPARE(ondoRows, 0);
    QCOMPARE(recpos, 1.0);
    QCOMPARE(ccode, double(f.firstScheduleCode()));
    QCOMPARE(workDay, QStringLiteral("2024.03.07 자료보기"));
    QCOMPARE(title, QStringLiteral("곰달 아스콘 (주)")); // the company selector started on 곰달
    QFile a(m_dir.filePath(QStringLiteral("SEDBF/IM_SONG.DBF"))), b(m_dir.filePath(QStringLiteral("SODBF/IM_SONG.DBF")));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
    QCOMPARE(s.g().sj1_prt.get().size(), 13);
    // No setting: the control library is looked for beside the program.
    QVERIFY(s.quillonLibraryPath().endsWith(QLatin1String("/libQuillon.so")));
}

void TstStartup::statusStartsAndQuits()
{
    make();
    tst::MessageBoxResponder r;
    r.expect(kStatQuit, kQuitTitle, ID::Yes);
    Station s(StationKind::Status, m_dir.path());
    QString mode, lcymd, file;
    bool vomuSet = false;
    const int code = runStation(s, [&](Station &st) {
        mode = st.g().ch_vomu.get();
        lcymd = st.g().lcymd.get();
        file = st.g().lcsjfname.get();
        vomuSet = st.g().vomu.isSet();
        quitWithEsc(st);
    });
    QVERIFY2(r.ok(), qPrintable(r.report()));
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
    QVERIFY(!QFile::exists(m_dir.filePath(MarkerFile::kName))); // the status station has none
}

void TstStartup::emptyDay()
{
    demo::DemoOptions o;
    o.day = demo::DemoOptions::Day::Empty;
    make(o);
    tst::MessageBoxResponder r;
    r.expect(kShipQuit, kQuitTitle, ID::Yes);
    Station s(StationKind::Shipping, m_dir.path());
    double recpos = -1, grid = -1, ccode = -1;
    runStation(s, [&](Station &st) {
        recpos = st.g().recpos.get();
        grid = st.g().grid3_rec.get();
        ccode = st.g().ccode.get();
        quitWithEsc(st);
    });
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QCOMPARE(recpos, 1.0);
    QCOMPARE(grid, 1.0);
    QCOMPARE(ccode, 0.0);
}

void TstStartup::secondShippingStationRefused()
{
    make();
    MarkerFile first(m_dir.path());
    QVERIFY(first.acquire());
    tst::MessageBoxResponder r;
    r.expectContaining(QStringLiteral("이미 실행 중"), QStringLiteral("확인"), ID::OK);
    Station s(StationKind::Shipping, m_dir.path());
    QCOMPARE(s.run(), Station::kRefusedExitCode);
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QVERIFY(QFile::exists(m_dir.filePath(MarkerFile::kName)));
    // The first station's work areas were never touched by the second.
    QVERIFY(!s.mirox);
}

void TstStartup::shippingServerDown()
{
    make();
    QVERIFY(appendSettings(m_dir.path(), "shipping.kind = odbc\nshipping.connection = Driver=NoSuchDriver;Server=127.0.0.1\n"));
    tst::MessageBoxResponder r;
    r.expect(QStringLiteral("출하 서버에 연결할 수 없습니다."), QStringLiteral("D/B Server Connect Error"), ID::OK);
    Station s(StationKind::Shipping, m_dir.path());
    QCOMPARE(s.run(), Station::kRefusedExitCode);
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QVERIFY(!s.mirox);
    // The program ends at once: the marker file stays.
    QVERIFY(QFile::exists(m_dir.filePath(MarkerFile::kName)));
}

void TstStartup::salesServerDownStillWorks()
{
    make();
    const QString iniPath = m_dir.filePath(QStringLiteral("stations.ini"));
    QFile ini(iniPath);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray original = ini.readAll();
    ini.close();
    QVERIFY(appendSettings(m_dir.path(), "sales.kind = odbc\nsales.connection = Driver=NoSuchDriver;Server=127.0.0.1\n"));

    tst::MessageBoxResponder r;
    r.expect(QStringLiteral("영업 서버에 연결할 수 없습니다."), QStringLiteral("D/B Server Connect Error"), ID::OK);
    // The six sales-side areas fail to open; each is answered Yes.
    for (int i = 0; i < 6; ++i)
        r.expectContaining(QStringLiteral("프로그램이름: db_open"), kErrTitle, ID::Yes);
    r.expect(kShipQuit, kQuitTitle, ID::Yes);
    QString remark;
    {
        Station s(StationKind::Shipping, m_dir.path());
        const int code = runStation(s, [&](Station &st) {
            QVERIFY(!st.areas().isOpen(7)); // im_ger stayed closed
            eng::Cursor &y = st.areas().area(QStringLiteral("chul_yejung"));
            y.goTop();
            y.replace(u"REMK", QStringLiteral("영업 서버 없이 고친 비고"));
            quitWithEsc(st);
        });
        QVERIFY2(r.ok(), qPrintable(r.report()));
        QCOMPARE(code, 0);
    }
    // Restart with both servers: the edit reached the shipping server.
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(original);
    ini.close();
    tst::MessageBoxResponder r2;
    r2.expect(kShipQuit, kQuitTitle, ID::Yes);
    Station s2(StationKind::Shipping, m_dir.path());
    runStation(s2, [&](Station &st) {
        eng::Cursor &y = st.areas().area(QStringLiteral("chul_yejung"));
        y.goTop();
        remark = y.value(u"REMK").toText().trimmed();
        quitWithEsc(st);
    });
    QVERIFY2(r2.ok(), qPrintable(r2.report()));
    QCOMPARE(remark, QStringLiteral("영업 서버 없이 고친 비고"));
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
    make();
    QVERIFY(QFile::remove(m_dir.filePath(missing)));
    tst::MessageBoxResponder r;
    r.expectContaining(QStringLiteral("프로그램이름: ") + program, kErrTitle, ID::No);
    Station s(StationKind::Shipping, m_dir.path());
    QCOMPARE(s.run(), ui::kAbortExitCode);
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QVERIFY(!s.mirox); // nothing after the No ran
    if (markerStays)
        QVERIFY(QFile::exists(m_dir.filePath(MarkerFile::kName)));
}

void TstStartup::missingConfigurationFile()
{
    demo::DemoOptions o;
    o.writeConfigVom = false;
    make(o);
    QFile::remove(m_dir.filePath(QStringLiteral("config.vom")));
    tst::MessageBoxResponder r;
    r.expect(QStringLiteral(" 환경 화일 열기 실패 "), QString(), ID::OK);
    r.expect(kStatQuit, kQuitTitle, ID::Yes);
    Station s(StationKind::Status, m_dir.path());
    QString sha, mode;
    runStation(s, [&](Station &st) {
        sha = st.g().sha_d.get();
        mode = st.g().ch_vomu.get();
        quitWithEsc(st);
    });
    QVERIFY2(r.ok(), qPrintable(r.report()));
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
    make();
    QFile secret(m_dir.filePath(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("password=geheim77\n");
    secret.close();
    QVERIFY(secret.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(appendSettings(m_dir.path(), lines));
    tst::MessageBoxResponder r;
    r.expectContaining(message, kErrTitle, ID::Yes);
    r.expect(QStringLiteral("출하 서버에 연결할 수 없습니다."), QStringLiteral("D/B Server Connect Error"), ID::OK);
    Station s(StationKind::Shipping, m_dir.path());
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); }); // a station that started anyway
    QCOMPARE(s.run(), Station::kRefusedExitCode);
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QVERIFY(!s.mirox);
    for (const tst::MessageBoxResponder::Box &b : r.seen())
        QVERIFY(!b.text.contains(QLatin1String("geheim77")));
}

// A station built and destroyed without running, then another in the same
// process: nothing left behind that the second trips over.
void TstStartup::stationWithoutRun()
{
    make();
    QFile::remove(m_dir.filePath(MarkerFile::kName));
    {
        Station s(StationKind::Shipping, m_dir.path());
        QCOMPARE(Station::current(), &s);
    }
    QCOMPARE(Station::current(), nullptr);
    QVERIFY(!QFile::exists(m_dir.filePath(MarkerFile::kName)));
    tst::MessageBoxResponder r;
    r.expect(kShipQuit, kQuitTitle, ID::Yes);
    Station s2(StationKind::Shipping, m_dir.path());
    QCOMPARE(runStation(s2, quitWithEsc), 0);
    QVERIFY2(r.ok(), qPrintable(r.report()));
}

// Esc pressed twice before the station took the first: one quit question.
void TstStartup::escTwiceAsksOnce()
{
    make();
    QFile::remove(m_dir.filePath(MarkerFile::kName));
    tst::MessageBoxResponder r;
    r.expect(kShipQuit, kQuitTitle, ID::Yes);
    Station s(StationKind::Shipping, m_dir.path());
    const int code = runStation(s, [](Station &st) {
        for (int i = 0; i < 2; ++i)
            QCoreApplication::postEvent(st.mirox.data(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QCOMPARE(code, 0);
    QVERIFY(!QFile::exists(m_dir.filePath(MarkerFile::kName)));
}

namespace {
// From now on the shipping server refuses every change of a schedule.
void refuseScheduleUpdates(const QString &dbFile)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refuse"));
        db.setDatabaseName(dbFile);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON YEJUNG BEGIN "
                                       "SELECT RAISE(ABORT, 'refused by the plant'); END")),
                 qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refuse"));
}
} // namespace

// A change the server refuses when the station closes its tables: the
// operator is told once, and the station still ends.
void TstStartup::refusedChangeAtShutdownReportedOnce()
{
    make();
    QFile::remove(m_dir.filePath(MarkerFile::kName));
    tst::MessageBoxResponder r;
    r.expect(kShipQuit, kQuitTitle, ID::Yes);
    r.expectContaining(QStringLiteral("refused by the plant"), kErrTitle, ID::Yes);
    int code = -1;
    {
        Station s(StationKind::Shipping, m_dir.path());
        code = runStation(s, [&](Station &st) {
            eng::Cursor &y = st.areas().area(QStringLiteral("chul_yejung"));
            y.goTop();
            y.replace(u"REMK", QStringLiteral("보내지 못할 비고"));
            refuseScheduleUpdates(m_dir.filePath(QStringLiteral("data/shipping.sqlite")));
            quitWithEsc(st);
        });
    }
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QCOMPARE(code, 0);
}

// An error answered No while a view holds a change the server refuses: the
// No steps close the tables without a second box and the station ends.
void TstStartup::refusedChangeWhileNoStepsClose()
{
    make();
    QFile::remove(m_dir.filePath(MarkerFile::kName));
    tst::MessageBoxResponder r;
    r.expectContaining(QStringLiteral("a failing operation"), kErrTitle, ID::No);
    int code = -1;
    {
        Station s(StationKind::Shipping, m_dir.path());
        code = runStation(s, [&](Station &st) {
            eng::Cursor &y = st.areas().area(QStringLiteral("chul_yejung"));
            y.goTop();
            y.replace(u"REMK", QStringLiteral("보내지 못할 비고"));
            refuseScheduleUpdates(m_dir.filePath(QStringLiteral("data/shipping.sqlite")));
            ui::guarded(QStringLiteral("probe"), [] {
                throw eng::EngineError(eng::ErrInternal, QStringLiteral("a failing operation"));
            });
            QVERIFY(st.areas().find(10) == nullptr); // the No steps closed it
        });
    }
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QCOMPARE(code, ui::kAbortExitCode);
}

// The marker file cannot be made: the operator is told why, not that
// another station runs, and the station does not start.
void TstStartup::markerCannotBeMade()
{
    make();
    QFile::remove(m_dir.filePath(MarkerFile::kName));
    QVERIFY(QDir(m_dir.path()).mkdir(MarkerFile::kName));
    tst::MessageBoxResponder r;
    r.expectContaining(MarkerFile::kName, kErrTitle, ID::Yes);
    Station s(StationKind::Shipping, m_dir.path());
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    QCOMPARE(s.run(), Station::kRefusedExitCode);
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QVERIFY(!s.mirox);
    QVERIFY(QDir(m_dir.path()).rmdir(MarkerFile::kName));
}

void TstStartup::againstPostgres()
{
    const QByteArray ship = qgetenv("TAVO_PG_SHIPPING_DSN"), sales = qgetenv("TAVO_PG_SALES_DSN");
    if (ship.isEmpty() || sales.isEmpty())
        QSKIP("no PostgreSQL harness");
    demo::DemoOptions o;
    o.day = demo::DemoOptions::Day::Empty;
    make(o);
    QVERIFY(appendSettings(m_dir.path(), "shipping.kind = odbc\nshipping.dsn = " + ship + "\nsales.kind = odbc\nsales.dsn = " + sales +
              "\nlogin = " + qgetenv("TAVO_PG_LOGIN") + "\ncredentials = " + qgetenv("TAVO_PG_CREDENTIALS") + "\n"));
    tst::MessageBoxResponder r;
    r.expect(kStatQuit, kQuitTitle, ID::Yes);
    Station s(StationKind::Status, m_dir.path());
    QStringList areas;
    runStation(s, [&](Station &st) {
        areas = areaList(st.areas());
        quitWithEsc(st);
    });
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QCOMPARE(areas.size(), 21);
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
