// The batch-record run on the tables of a demo program folder, through the
// status station: a complete run and what it leaves, runs that stop and
// leave every table and file as it was, the same seed giving the same
// files, the totals kept across runs, and the command-line tool.
#include "batchrec/batch_run.h"
#include "batchrec/batch_tables.h"
#include "batchrec/mark.h"
#include "data/local_layouts.h"
#include "engine/connection.h"
#include "engine/cp949.h"
#include "engine/fileio.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "recording_host.h"
#include "support/station_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace st;
using namespace st::batchrec;

namespace {

using tst::RecordingHost;

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

tst::StationFixture::Options statusOptions()
{
    tst::StationFixture::Options o;
    o.kind = StationKind::Status;
    return o;
}

} // namespace

class TstBatchRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void completeRun();
    void sameSeedSameFiles();
    void stops_data();
    void stops();
    void noDeliveryInWindow();
    void invalidDayRefused_data();
    void invalidDayRefused();
    void resetAndMixTotals();
    void tool();

private:
    QString file(const QString &winPath) const { return m_f->station().path(winPath); }
    PlantPaths paths() const { return plantPaths(1, m_f->demo().batchDay); }
    RunOutcome run(RecordingHost &host, quint64 seed = 11) { return runBatchRecord(m_f->station(), host, {seed}); }
    // Every table and file a stop must leave alone.
    QList<QByteArray> snapshot() const;
    eng::SqlRows slips() const;

    std::unique_ptr<tst::StationFixture> m_f;
};

void TstBatchRun::init()
{
    eng::LocalTable::setLockRetries(3, 0);
    m_f = std::make_unique<tst::StationFixture>(statusOptions());
    QVERIFY(m_f->opened());
    m_f->g().HOGI = QStringLiteral("1");
    m_f->g().start_date = m_f->demo().batchDay;
}

void TstBatchRun::cleanup() { m_f.reset(); }

QList<QByteArray> TstBatchRun::snapshot() const
{
    QList<QByteArray> out;
    for (const char *t : {"HAB", "DAYHAB", "MONHAB", "ETC", "REV"})
        out << fileBytes(file(paths().table(QString::fromLatin1(t)) + QStringLiteral(".dbf")));
    out << fileBytes(eng::LocalTable::tablePath(file(paths().dayFile()))) << fileBytes(file(paths().printout()))
        << fileBytes(file(paths().pdf()));
    return out;
}

eng::SqlRows TstBatchRun::slips() const
{
    return m_f->station().nhnd()->query(QStringLiteral("SELECT * FROM \"songjang\" ORDER BY \"id\""));
}

void TstBatchRun::completeRun()
{
    const eng::SqlRows before = slips();
    std::vector<QVector<eng::Value>> dayBefore;
    {
        eng::LocalTable t(eng::LocalTable::tablePath(file(paths().dayFile())));
        for (int r = 0; r < t.recordCount(); ++r)
            dayBefore.push_back(t.rowValues(r));
    }
    RecordingHost host;
    const RunOutcome r = run(host);
    QVERIFY2(r.complete(), qPrintable(r.stop ? r.stop->text() : QString()));
    QCOMPARE(host.calls, (QStringList{"conditions", "dateTotal", "review", "print"}));
    QCOMPARE(m_f->g().REDAY.get(), paths().printoutName());
    // The demo's day: the plant-1 slips that count (no void, no trip-only).
    QCOMPARE(r.deliveries, 11);

    const QByteArray text = fileBytes(file(paths().printout()));
    QVERIFY(text.startsWith("Print date : 2024-03-06    " + eng::cp949::encode(kComputedMark) + "\n"));
    QVERIFY(unmarkedPages(text).isEmpty());
    QCOMPARE(text.count('\r'), text.count("\f\r\n")); // CR only in page breaks
    QVERIFY(fileBytes(file(paths().pdf())).startsWith("%PDF"));
    QVERIFY(fileBytes(file(QStringLiteral("SUPER1\\DATA\\BATCHREC.LOG"))).contains("seed 11"));

    eng::WorkAreas &a = m_f->station().areas();
    // A complete run: the day totals back to 0, the month and the mixes keep it.
    eng::Cursor &dayhab = a.area(area::DAYHAB), &monhab = a.area(area::MONHAB), &hab = a.area(area::HAB);
    dayhab.goTop();
    monhab.goTop();
    QCOMPARE(dayhab.value(u"tm3").toNumber(), 0.0);
    QCOMPARE(dayhab.value(u"tt5").toNumber(), 0.0);
    QVERIFY(monhab.value(u"mtm3").toNumber() > 200);
    QCOMPARE(monhab.value(u"mdate").toDate(), QDate(2024, 3, 6));
    double mixM3 = 0;
    for (hab.goTop(); !hab.eof(); hab.skip())
        mixM3 += hab.value(u"m3").toNumber();
    QCOMPARE(hab.count(), 3); // mixes 0001, 0002, 0005
    QCOMPARE(eng::roundHalfAway(mixM3, 2), eng::roundHalfAway(monhab.value(u"mtm3").toNumber(), 2));
    a.area(area::ETC).goTop();
    const QByteArray lastLine = text.left(text.lastIndexOf("* DATE TOTAL *"));
    QVERIFY(lastLine.contains(a.area(area::ETC).value(u"dtot_time").toText().toLatin1()));
    QVERIFY(a.area(area::REV).count() > 0);
    // MDESIGN is left on the last delivery's series.
    QCOMPARE(a.area(area::MDESIGN).filterText(), QStringLiteral("VAL(MSX) = 0"));

    // Stored slips never change; of the day file only DATE was written.
    const eng::SqlRows after = slips();
    QCOMPARE(after.rows, before.rows);
    const eng::Cursor &dayAfter = a.area(area::SONG_DATA);
    QCOMPARE(size_t(dayAfter.recordCount()), dayBefore.size());
    for (int r = 0; r < dayAfter.recordCount(); ++r)
        for (int c = 0; c < dayAfter.fieldCount(); ++c) {
            if (dayAfter.fields()[c].name == QLatin1String("DATE"))
                QCOMPARE(dayAfter.rowValues(r)[c].toDate(), QDate(2024, 3, 6));
            else
                QVERIFY(dayAfter.rowValues(r)[c] == dayBefore[size_t(r)][c]);
        }
}

void TstBatchRun::sameSeedSameFiles()
{
    RecordingHost host;
    QVERIFY(run(host, 99).complete());
    const QByteArray first = fileBytes(file(paths().printout()));
    eng::Cursor &monhab = m_f->station().areas().area(area::MONHAB);
    monhab.goTop();
    const double month = monhab.value(u"mtm3").toNumber();
    QVERIFY(run(host, 99).complete());
    QCOMPARE(fileBytes(file(paths().printout())), first);
    // Kept as the stations had it: a rerun adds the day to the totals again.
    monhab.goTop();
    QCOMPARE(eng::roundHalfAway(monhab.value(u"mtm3").toNumber(), 2), eng::roundHalfAway(2 * month, 2));
    QVERIFY(run(host, 100).complete());
    QVERIFY(fileBytes(file(paths().printout())) != first);
}

void TstBatchRun::stops_data()
{
    // A value written into a table (area, record, field) before the run, or
    // one of the two changes of files ("printout", "mdesign").
    QTest::addColumn<int>("areaNo");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<int>("recno");
    // Row 5 is the third delivery in time (07:40); row 1 is the first.
    QTest::newRow("no mix") << area::SONG_DATA << 5 << "BCODE" << QVariant("0099") << " 0-0099 번 배합이 없습니다!!!" << 5;
    QTest::newRow("no BATCH row") << area::SONG_DATA << 1 << "LUBE" << QVariant(7.77) << "  7.77M3  벳치루베가 없습니다!!!" << 1;
    QTest::newRow("blank time") << area::SONG_DATA << 5 << "TIME" << QVariant("    ") << " 5 번 자료의 시간 또는 루베가 없습니다!!!" << 5;
    QTest::newRow("load 0") << area::SONG_DATA << 5 << "LUBE" << QVariant(0) << " 5 번 자료의 시간 또는 루베가 없습니다!!!" << 5;
    QTest::newRow("unit 0") << area::RAND1 << 1 << "eg2" << QVariant(0) << " 끝자리수 G2 (RAND 의 eg2) 이(가) 0 이하입니다!!!" << 0;
    QTest::newRow("bad position") << area::PP << 1 << "sand" << QVariant(3)
                                  << " PP 의 sand = 3 이(가) 시방배합의 숫자 필드를 가리키지 않습니다!!!" << 0;
    QTest::newRow("unwritable printout") << 0 << 0 << "printout" << QVariant() << " SUPER1\\DATA\\RE240306.TXT 을(를) 쓸 수 없습니다" << 0;
    QTest::newRow("no MDESIGN") << 0 << 0 << "mdesign" << QVariant()
                                << " 시방배합 표 QCDBF\\MDESIGN.DBF (설치 설정 batchrec.mdesign) 이(가) 없습니다!!!" << 0;
}

void TstBatchRun::stops()
{
    QFETCH(int, areaNo);
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, line1);
    QFETCH(int, recno);
    RecordingHost host;
    QVERIFY(run(host).complete()); // a previous printout and totals to keep
    eng::WorkAreas &a = m_f->station().areas();
    eng::Cursor &day = a.area(area::SONG_DATA);
    if (areaNo > 0) {
        a.area(areaNo).go(row);
        a.area(areaNo).replace(field, value.typeId() == QMetaType::QString ? eng::Value(value.toString())
                                                                           : eng::Value(value.toDouble()));
    } else if (field == u"printout") {
        // The file's name taken by a folder: it cannot be replaced.
        QFile::remove(file(paths().printout()));
        QVERIFY(QDir().mkdir(file(paths().printout())));
    } else {
        a.close(area::MDESIGN);
        QVERIFY(QFile::rename(file(QStringLiteral("QCDBF\\MDESIGN.DBF")), file(QStringLiteral("QCDBF\\OTHER.DBF"))));
    }
    const QList<QByteArray> before = snapshot();
    host.calls.clear();
    const RunOutcome r = run(host, 12);
    QVERIFY(!r.complete());
    QVERIFY(host.stop);
    QVERIFY2(host.stop->line1.startsWith(line1), qPrintable(host.stop->line1));
    QCOMPARE(host.stop->line2, QStringLiteral("작업  중지"));
    QCOMPARE(host.stop->recno, recno);
    // Nothing of the run is kept: no editor, every file as it was (only a
    // run that computed to its end asks the total question).
    QVERIFY(!host.calls.contains(QStringLiteral("review")));
    QCOMPARE(host.calls.contains(QStringLiteral("dateTotal")), field == u"printout");
    QCOMPARE(snapshot(), before);
    if (recno > 0)
        QCOMPARE(day.recno(), recno);
    QVERIFY(!QDir(file(QStringLiteral("SUPER1\\DATA"))).entryList().join(u' ').contains(QStringLiteral(".TXT.")));
}

void TstBatchRun::noDeliveryInWindow()
{
    eng::WorkAreas &a = m_f->station().areas();
    RecordingHost host;
    QVERIFY(run(host).complete());
    a.area(area::ETC).goTop();
    a.area(area::ETC).replace(u"stime", eng::Value(QStringLiteral("2300")));
    a.area(area::DAYHAB).goTop();
    a.area(area::DAYHAB).replace(u"tm3", eng::Value(12.5));
    host.calls.clear();
    const RunOutcome r = run(host);
    QVERIFY(r.complete());
    QCOMPARE(r.deliveries, 0);
    // No total question; the day totals kept; the editor and the question all the same.
    QCOMPARE(host.calls, (QStringList{"conditions", "review", "print"}));
    QCOMPARE(fileBytes(file(paths().printout())), QByteArray());
    a.area(area::DAYHAB).goTop();
    QCOMPARE(a.area(area::DAYHAB).value(u"tm3").toNumber(), 12.5);
}

void TstBatchRun::invalidDayRefused_data()
{
    QTest::addColumn<QString>("day");
    QTest::newRow("empty") << "";
    QTest::newRow("blank date") << "    .  .  ";
    QTest::newRow("no such day") << "2024.02.30";
}

void TstBatchRun::invalidDayRefused()
{
    // The file names would carry blanks or another day: nothing is opened.
    QFETCH(QString, day);
    m_f->g().start_date = day;
    RecordingHost host;
    QVERIFY(!run(host).complete());
    QCOMPARE(host.calls, QStringList{QStringLiteral("stopped")});
    QVERIFY2(host.stop->line1.contains(QStringLiteral("작업 일자 '%1'").arg(day)), qPrintable(host.stop->line1));
    QVERIFY(!m_f->station().areas().isOpen(area::ETC));
}

void TstBatchRun::resetAndMixTotals()
{
    eng::WorkAreas &a = m_f->station().areas();
    RecordingHost host;
    QVERIFY(run(host).complete());
    QVERIFY(run(host).complete());
    a.area(area::MONHAB).goTop();
    const double twice = a.area(area::MONHAB).value(u"mtm3").toNumber();
    // habini "y": HAB emptied, month totals from 0, then this run's deliveries.
    a.area(area::ETC).goTop();
    a.area(area::ETC).replace(u"habini", eng::Value(QStringLiteral("y")));
    QVERIFY(run(host).complete());
    a.area(area::MONHAB).goTop();
    QCOMPARE(eng::roundHalfAway(a.area(area::MONHAB).value(u"mtm3").toNumber() * 2, 2), eng::roundHalfAway(twice, 2));
    QCOMPARE(a.area(area::HAB).count(), 3);
    a.area(area::ETC).goTop();
    QCOMPARE(a.area(area::ETC).value(u"habini").toText(), QStringLiteral("y"));
}

void TstBatchRun::tool()
{
    const QString tool = QStringLiteral(TAVO_BINARY_DIR "/tools/batchrec/tavo-batchrec");
    const QString folder = m_f->folder();
    m_f->station().areas().closeAll(); // the tool opens the tables itself
    auto runTool = [&](const QStringList &args, QByteArray *err = nullptr) {
        QProcess p;
        p.start(tool, args);
        if (!p.waitForFinished(60000))
            return -1;
        if (err)
            *err = p.readAllStandardError();
        return p.exitCode();
    };
    QCOMPARE(runTool({}), 2);
    QCOMPARE(runTool({QStringLiteral("compute"), folder, QStringLiteral("--plant"), QStringLiteral("3"),
                      QStringLiteral("--day"), QStringLiteral("2024.03.06")}),
             2);
    QCOMPARE(runTool({QStringLiteral("compute"), folder, QStringLiteral("--plant"), QStringLiteral("1"),
                      QStringLiteral("--day"), QStringLiteral("2024.3.6")}),
             2);
    const QStringList args{QStringLiteral("compute"), folder, QStringLiteral("--plant"), QStringLiteral("1"),
                           QStringLiteral("--day"), QStringLiteral("2024.03.06"), QStringLiteral("--seed"),
                           QStringLiteral("5")};
    QCOMPARE(runTool(args), 0);
    const QString txt = QDir(folder).filePath(QStringLiteral("SUPER1/DATA/RE240306.TXT"));
    const QByteArray once = fileBytes(txt);
    QVERIFY(!once.contains("DATE TOTAL"));
    QCOMPARE(runTool(args + QStringList{QStringLiteral("--date-total")}), 0);
    QVERIFY(fileBytes(txt).startsWith(once.left(once.size() - 1)));
    QVERIFY(fileBytes(txt).contains("* DATE TOTAL *"));
    QVERIFY(fileBytes(QDir(folder).filePath(QStringLiteral("SUPER1/DATA/RE240306.PDF"))).startsWith("%PDF"));
    // Plant 2 has no day file in the demo: the stop message, exit 1.
    QByteArray err;
    QCOMPARE(runTool({QStringLiteral("compute"), folder, QStringLiteral("--plant"), QStringLiteral("2"),
                      QStringLiteral("--day"), QStringLiteral("2024.03.06")},
                     &err),
             1);
    QVERIFY2(QString::fromUtf8(err).contains(QStringLiteral("일자 파일 SUPER2\\DATA\\DA240306.DBF")), err.constData());
}

QTEST_MAIN(TstBatchRun)
#include "tst_batch_run.moc"
