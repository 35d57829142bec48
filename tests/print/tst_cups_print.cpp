// Printing through real CUPS queues (the scheduler scripts/test starts): the
// raw LPT1 queue gets the text slip byte for byte under both spellings, a
// missing, stopped or refusing queue is an error naming it with nothing
// printed, a report page arrives as a PDF, and a plant-1 slip issued through
// the station's path reaches the slip printer; when the queue fails the slip
// stays issued and the message says it was not printed.
#include "console/slip_issue.h"
#include "console/text_slip.h"
#include "data/station.h"
#include "devices/lpt1.h"
#include "engine/connection.h"
#include "engine/cursor.h"
#include "engine/error.h"
#include "report/output.h"
#include "support/station_fixture.h"
#include "ui/messagebox.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

using namespace st;

namespace {

// slips() counts only rows with this date, so the count of 1 in slipNotPrinted holds only while
// the fixture's station issues slips on this day, written in this same text form.
const QString kDay = QStringLiteral("2024.03.07");

// Directory where the test queues leave their output files, lpt1.out and slip.out.
QString outDir() { return qEnvironmentVariable("TAVO_CUPS_OUT"); }

// A macro, not a function, because QSKIP returns from the function it is expanded in; inside a
// helper it would leave only the helper and the test would run on without a scheduler.
#define NEED_CUPS()                                                                                                         \
    do {                                                                                                                    \
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || outDir().isEmpty())                                               \
            QSKIP("no CUPS scheduler: CUPS_SERVER and TAVO_CUPS_OUT are not set (scripts/test starts one)");                \
    } while (0)

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that can't be opened gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QFileInfo reports 0 for a file that doesn't exist, so a queue that has not printed yet simply
// starts from offset 0.
qint64 fileSize(const QString &path) { return QFileInfo(path).size(); }

// Waits until the queue's file has grown past from (the backend appends).
QByteArray newBytes(const QString &path, qint64 from, qint64 expected = -1)
{
    // Returns everything after from, not just expected bytes, so a comparison also notices surplus
    // output. After 20 seconds without enough growth the result is empty.
    QDeadlineTimer t(20000);
    while (!t.hasExpired()) {
        const qint64 n = fileSize(path);
        // With from 100 and expected 20 this waits for 120 bytes; with the default -1 a single new
        // byte is enough, so the caller may get a job that is still being written.
        if (n > from && (expected < 0 || n >= from + expected)) {
            QThread::msleep(100);
            return fileBytes(path).mid(int(from));
        }
        QThread::msleep(50);
    }
    return {};
}

// Pipes the PDF through pdftotext, the two dashes meaning stdin and stdout. If the tool can't run
// or can't read the data, the text comes back empty or short and the caller's contains() check
// fails.
QString pdfText(const QByteArray &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-"), QStringLiteral("-")});
    p.waitForStarted();
    p.write(pdf);
    // pdftotext has to see end of input before it can finish; without this the wait below would
    // run to its timeout.
    p.closeWriteChannel();
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each _data slot supplies the rows for the test of the same name. reportPage and slipToThePrinter
// share slip.out, which only grows, so each notes the file size before printing and looks only at
// what comes after it.
class TstCupsPrint : public QObject {
    Q_OBJECT
private slots:
    void rawQueueByteForByte_data();
    void rawQueueByteForByte();
    void refusedQueues_data();
    void refusedQueues();
    void reportPage();
    void slipToThePrinter();
    void slipNotPrinted_data();
    void slipNotPrinted();
};

void TstCupsPrint::rawQueueByteForByte_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("cups:") << "cups:LPT1";
    QTest::newRow("queue:") << "queue:LPT1";
}

void TstCupsPrint::rawQueueByteForByte()
{
    NEED_CUPS();
    QFETCH(QString, setting);
    // CP949 text, a NUL, escape codes and a form feed go unchanged.
    const QByteArray job = QByteArray("\x1b@ \xbc\xdb\xc0\xe5 12\r\n", 14) + QByteArray(1, '\0') + "\x0c\xff end\n";
    const QString out = QDir(outDir()).filePath(QStringLiteral("lpt1.out"));
    // Must be taken before the write; read afterwards, it could already include the job and
    // newBytes would wait in vain.
    const qint64 before = fileSize(out);
    dev::writeLpt1(dev::lpt1Target(setting, {}), job);
    QCOMPARE(newBytes(out, before, job.size()), job);
}

void TstCupsPrint::refusedQueues_data()
{
    QTest::addColumn<QString>("queue");
    // Fragment of the Korean message giving the reason: no such queue, stopped, or not accepting
    // jobs.
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << "TAVO_NONE" << "없습니다";
    QTest::newRow("stopped") << "TAVO_STOPPED" << "정지";
    QTest::newRow("rejecting") << "TAVO_REJECTING" << "받지 않습니다";
}

void TstCupsPrint::refusedQueues()
{
    NEED_CUPS();
    QFETCH(QString, queue);
    QFETCH(QString, why);
    const QByteArray job("slip\n");
    try {
        dev::writeLpt1(dev::lpt1Target(QStringLiteral("cups:") + queue, {}), job);
        // Reached only if the write did not throw; QFAIL records the failure and leaves the test.
        QFAIL("no error");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrDevice));
        QVERIFY2(e.message().contains(queue) && e.message().contains(why), qPrintable(e.message()));
    }
    // The same queue again through the report path, with one blank page. Here the message must
    // name the queue and the layout; the reason is not compared.
    rpt::Document d;
    d.layoutName = QStringLiteral("SONG100");
    d.pages.emplace_back();
    try {
        rpt::printDocument(d, queue);
        QFAIL("no error");
    } catch (const eng::EngineError &e) {
        QVERIFY2(e.message().contains(queue) && e.message().contains(u"SONG100"), qPrintable(e.message()));
    }
    // Nothing is waiting on the stopped queue either.
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    lpstat.waitForFinished(10000);
    // Only standard output counts: for the missing queue lpstat complains on standard error, which
    // leaves this empty too.
    QCOMPARE(lpstat.readAllStandardOutput().trimmed(), QByteArray());
}

void TstCupsPrint::reportPage()
{
    NEED_CUPS();
    rpt::Document d;
    d.layoutName = QStringLiteral("일보");
    rpt::Page page;
    rpt::TextOp t;
    t.rect = QRectF(20, 20, 150, 10);
    t.text = QStringLiteral("일일 출하 보고 4711");
    page.ops.push_back(t);
    d.pages.push_back(page);
    const QString out = QDir(outDir()).filePath(QStringLiteral("slip.out"));
    const qint64 before = fileSize(out);
    rpt::printDocument(d, QStringLiteral("TAVO_SLIP"));
    const QByteArray pdf = newBytes(out, before);
    QVERIFY(pdf.startsWith("%PDF"));
    // The first read may have caught only the head of the PDF, enough for the %PDF check but not
    // for text extraction, so the file is read again from the same offset until the text appears.
    QTRY_VERIFY_WITH_TIMEOUT(pdfText(newBytes(out, before)).contains(QStringLiteral("일일 출하 보고 4711")), 10000);
}

namespace {

// A demo folder whose installation printer is the given queue.
struct PrintingStation {
    explicit PrintingStation(const QString &printer)
    {
        QFile ini(f.file(QStringLiteral("stations.ini")));
        if (!ini.open(QIODevice::Append))
            qFatal("stations.ini");
        // Written and closed before restart(), so the line is on disk when the station comes up.
        ini.write("printer = " + printer.toUtf8() + "\n");
        ini.close();
        Station &s = f.restart(true);
        s.g().송장인쇄 = 1.0;
        s.g().ip_pos = 1.0;
        // Opening for writing creates the file empty, or empties an existing one; the temporary
        // closes it at the end of the statement.
        QFile(f.file(QStringLiteral("config.etc"))).open(QIODevice::WriteOnly);
    }
    int slips(int cono)
    {
        return f.station().nhnd()->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\" WHERE \"cono\" = ? AND \"date\" = ?"),
                                          {double(cono), kDay}).toInt();
    }
    // Initialised before the constructor body runs, though declared below it. With open off, the
    // station is left for restart() to bring up once the printer line is in place.
    tst::StationFixture f{[] {
        tst::StationFixture::Options o;
        o.open = false;
        return o;
    }()};
};

} // namespace

void TstCupsPrint::slipToThePrinter()
{
    NEED_CUPS();
    PrintingStation p(QStringLiteral("TAVO_SLIP"));
    Station &s = p.f.station();
    // Truck and customer are read before issuing, so the expected values can't be affected by what
    // song_prt does to the area.
    const QString truck = s.areas().area(1).value(u"cno").toText().trimmed();
    const QString customer = s.areas().area(1).value(u"saho").toText().trimmed();
    const QString out = QDir(outDir()).filePath(QStringLiteral("slip.out"));
    const qint64 before = fileSize(out);
    const SlipOutcome issued = song_prt(s);
    QVERIFY2(issued, qPrintable(issued.refusal));
    QVERIFY(issued.pdfPath.isEmpty());
    QVERIFY2(p.f.boxes().seen().isEmpty(), qPrintable(p.f.boxes().report()));
    QTRY_VERIFY_WITH_TIMEOUT(newBytes(out, before).startsWith("%PDF"), 20000);
    const QString text = pdfText(newBytes(out, before));
    QVERIFY2(text.contains(QString::number(issued.cono)) && text.contains(truck), qPrintable(text));
    // Korean captions and the customer come out as text, not boxes.
    QVERIFY2(text.contains(QStringLiteral("아래와 같이 납품합니다")) && text.contains(QStringLiteral("차량번호")), qPrintable(text));
    QVERIFY2(!customer.isEmpty() && text.contains(customer), qPrintable(customer));
}

void TstCupsPrint::slipNotPrinted_data()
{
    QTest::addColumn<QString>("queue");
    QTest::newRow("missing") << "TAVO_NONE";
    QTest::newRow("stopped") << "TAVO_STOPPED";
}

void TstCupsPrint::slipNotPrinted()
{
    NEED_CUPS();
    QFETCH(QString, queue);
    PrintingStation p(queue);
    Station &s = p.f.station();
    // Has to be registered before song_prt, which raises the box while it runs; the box is
    // answered with Yes.
    p.f.boxes().expectContaining(QStringLiteral("인쇄되지 않았습니다"), QStringLiteral("에러 발생"), ui::ID::Yes);
    const SlipOutcome issued = song_prt(s);
    // A failed print is not a refusal: the outcome still counts as issued and carries the slip
    // number used below.
    QVERIFY2(issued, qPrintable(issued.refusal));
    QVERIFY2(p.f.boxes().ok(), qPrintable(p.f.boxes().report()));
    QVERIFY(p.f.boxes().seen().last().text.contains(queue));
    // Stored and issued: the slip row, the marked queue row.
    QCOMPARE(p.slips(issued.cono), 1);
    // Goes back to record 1 before reading, so the checks don't depend on where song_prt left the
    // area.
    s.areas().area(1).go(1);
    QCOMPARE(s.areas().area(1).value(u"s_prt").toNumber(), 1.0);
    QCOMPARE(s.areas().area(1).value(u"cono").toNumber(), double(issued.cono));
}

QTEST_MAIN(TstCupsPrint)
#include "tst_cups_print.moc"
