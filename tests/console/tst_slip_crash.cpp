// A shipping station killed at every write of a slip issue of either plant (the
// fork-and-ptrace harness of tests/support), on a SQLite demo folder, and
// the console started again on what it left: one slip with its booking and
// the queue row marked, or no slip and the row unissued; the schedule's CH
// always the sum of its slips that are not void.
#include "app/startup.h"
#include "console/issue_journal.h"
#include "data/com_ini.h"
#include "data/db_open.h"
#include "console/slip_issue.h"
#include "data/station.h"
#include "engine/connection.h"
#include "engine/cursor.h"
#include "engine/numbers.h"
#include "support/kill_at_write.h"
#include "support/station_fixture.h"
#include "ui/controls.h"
#include "common/main_form.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>

using namespace st;

namespace {

const QString kDay = QStringLiteral("2024.03.07");

void copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = QDir(to).filePath(QDir(from).relativeFilePath(src));
        QDir().mkpath(QFileInfo(dst).absolutePath());
        QFile::copy(src, dst);
    }
    for (const QString &folder : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QDir().mkpath(QDir(to).filePath(folder));
}

struct State {
    int slips = 0;
    double ch = 0, nuge = 0, counted = 0;
    double sprt = 0, cono = 0;
    bool journal = false;
    QString text33;
};

} // namespace

class TstSlipCrash : public QObject {
    Q_OBJECT
private slots:
    void killedAtEveryWrite_data();
    void killedAtEveryWrite();
};

void TstSlipCrash::killedAtEveryWrite_data()
{
    QTest::addColumn<int>("plant");
    QTest::newRow("plant 1, song_prt") << 1;
    QTest::newRow("plant 2, song2_prt") << 2;
}

void TstSlipCrash::killedAtEveryWrite()
{
    QFETCH(int, plant);
    if (!tst::canTrace())
        QSKIP("this machine does not let a test trace its child process");
    tst::StationFixture::Options o;
    o.open = false;
    tst::StationFixture f(o);
    int code = 0;
    {
        Station &s = f.restart(true);
        s.areas().area(1).go(1);
        code = int(s.areas().area(1).value(u"code").toNumber());
        f.restart(false);
    }
    auto stateOf = [code, plant](Station &s) {
        State st;
        eng::Connection &c = *s.nhnd();
        st.slips = c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\" WHERE \"date\" = ? AND \"code\" = ?"), {kDay, double(code)}).toInt();
        st.ch = c.scalar(QStringLiteral("SELECT \"ch\" FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = ?"), {kDay, double(code)}).toDouble();
        st.nuge = c.scalar(QStringLiteral("SELECT \"nuge\" FROM \"yejung\" WHERE \"date\" = ? AND \"code\" = ?"), {kDay, double(code)}).toDouble();
        st.counted = c.scalar(QStringLiteral("SELECT COALESCE(SUM(\"lube\"), 0) FROM \"songjang\" WHERE \"date\" = ? AND \"code\" = ? AND \"chek\" <> 1"),
                              {kDay, double(code)})
                         .toDouble();
        // Sums of NUMERIC(5,2) loads, in cents.
        st.ch = eng::roundHalfAway(st.ch, 2);
        st.counted = eng::roundHalfAway(st.counted, 2);
        eng::Cursor &q = s.areas().area(plant);
        q.go(1);
        st.sprt = q.value(u"s_prt").toNumber();
        st.cono = q.value(u"cono").toNumber();
        st.journal = QFile::exists(issueJournalPath(s, plant));
        return st;
    };

    State before;
    {
        QTemporaryDir dir;
        copyFolder(f.folder(), dir.path());
        Station s(StationKind::Shipping, dir.path());
        QVERIFY(startUp(s));
        closeSplash(s);
        before = stateOf(s);
    }
    QCOMPARE(before.ch, before.counted);

    int issued = 0, unissued = 0, finishedByJournal = 0;
    bool finished = false;
    for (int k = 1; !finished && k < 400; ++k) {
        QTemporaryDir dir;
        copyFolder(f.folder(), dir.path());
        std::unique_ptr<Station> child;
        int exitCode = -1;
        finished = tst::runKilledAtWrite(
            k,
            [&] {
                // The start-up's steps without its windows: a forked child
                // must not paint (Qt's image threads are not there).
                child = std::make_unique<Station>(StationKind::Shipping, dir.path());
                Com_Ini(*child);
                sql_연결(*child);
                db_open(*child);
                child->g().송장인쇄 = 0.0; // the print plays no part here
                child->g().ip_pos = 1.0;
                child->g().ip_pos2 = 1.0;
                if (plant == 2) {
                    // The order moves to row 1 of plant 2's queue.
                    eng::Cursor &q1 = child->areas().area(1), &q2 = child->areas().area(2);
                    q1.go(1);
                    q2.go(1);
                    const QVector<eng::Value> row = q1.rowValues(q1.currentRow());
                    for (int i = 0; i < row.size(); ++i)
                        q2.replace(q2.fields()[i].name, row[i]);
                    q2.replace(u"bno", eng::Value(QStringLiteral("2")));
                    q1.replace(u"code", eng::Value(0.0));
                }
            },
            [&] {
                if (!(plant == 2 ? song2_prt(*child, {}) : song_prt(*child)))
                    throw 2;
            },
            &exitCode);
        if (finished)
            QCOMPARE(exitCode, 0);
        // The console started again on what the station left.
        Station s(StationKind::Shipping, dir.path());
        QVERIFY(startUp(s));
        openMainForm(s);
        closeSplash(s);
        ui::Form *console = s.g().mirox.get().data();
        QVERIFY(console);
        const State after = stateOf(s);
        // Plant 2's outcome is said in the message line.
        const QString text33 =
            mainFormOf(console).messageField(plant == 2 ? QStringLiteral("Text27") : QStringLiteral("Text33"))->value().trimmed();
        console->release();
        QVERIFY2(!after.journal, qPrintable(QString::number(k)));
        QVERIFY2(after.ch == after.counted, qPrintable(QStringLiteral("write %1: CH %2, slips %3").arg(k).arg(after.ch).arg(after.counted)));
        if (after.slips == before.slips + 1) {
            ++issued;
            QCOMPARE(after.ch, eng::roundHalfAway(before.ch + 20, 2));
            QCOMPARE(after.nuge, before.nuge + 1);
            QVERIFY2(after.sprt == 1 && after.cono > 0, qPrintable(QString::number(k)));
            if (text33 == QStringLiteral("%1 호기 %2 번 송장 발행 확인").arg(plant).arg(after.cono))
                ++finishedByJournal;
        } else {
            QVERIFY2(after.slips == before.slips, qPrintable(QString::number(k)));
            ++unissued;
            QCOMPARE(after.ch, before.ch);
            QVERIFY2(after.sprt == 0 && after.cono == 0, qPrintable(QString::number(k)));
        }
    }
    QVERIFY(finished);
    // Kills before the commit, after it and between the commit and the
    // queue row's mark (the journal's case) all happened.
    QVERIFY(unissued > 0);
    QVERIFY(issued > 1);
    QVERIFY(finishedByJournal > 0);
    qInfo("plant %d, %d kills: %d left no slip, %d one slip (%d finished from the journal)", plant, issued + unissued - 1, unissued, issued - 1,
          finishedByJournal);
}

QTEST_MAIN(TstSlipCrash)
#include "tst_slip_crash.moc"
