// The print dialog print1 in the running shipping station on a demo folder:
// its weights (tare 12.10, iniweight 20), the refusal of a shipped weight
// that is not above 0, its own queue row kept while the queue moves, the
// tab order, and the dispatcher's whole path by keyboard: Enter on the
// queue list's first line, the gross typed, Tab to "송장 인쇄", Enter, Yes;
// the slip's PDF, the server rows, the row gone from the queue.
#include "app/startup.h"
#include "console/mirox_form.h"
#include "console/print1_form.h"
#include "console/slip_issue.h"
#include "console/temperature_proposal.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QTest>

using namespace st;

namespace {

const QString kDay = QStringLiteral("2024.03.07");

struct Console {
    Console() : f()
    {
        openMainForm(f.station());
        form = dynamic_cast<MiroxForm *>(f.g().mirox.get().data());
        ready = form && QTest::qWaitForWindowActive(f.station().window());
        setTemperatureSource([n = 0]() mutable { return (n++ % 2) ? 0.5 : 0.35; });
    }
    ~Console() { setTemperatureSource({}); }
    eng::Cursor &queue() { return f.station().areas().area(1); }
    Print1Form *dialog() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<Print1Form *>(w); p && p->isVisible() && !p->released())
                return p;
        return nullptr;
    }
    ui::TextBox *box(const char *name) const { return dialog()->control<ui::TextBox>(QLatin1String(name)); }
    eng::Connection &server() { return *f.station().nhnd(); }
    tst::StationFixture f;
    MiroxForm *form = nullptr;
    bool ready = false;
};

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstPrint1 : public QObject {
    Q_OBJECT
private slots:
    void weights();
    void shippedNotAboveZeroRefused();
    void ownRowWhileTheQueueMoves();
    void byKeyboard();
};

void TstPrint1::weights()
{
    Console c;
    QVERIFY(c.ready);
    c.f.g().iniweight = 20.0;
    c.f.g().minondo = 150.0;
    c.f.g().maxondo = 170.0;
    c.queue().go(1);
    c.queue().replace(u"bincar", eng::Value(12.10));
    openPrint1(c.f.station(), 1);
    QVERIFY(c.dialog());
    QVERIFY(!c.form->isEnabled());
    // The focus starts in the gross box: the scale (0.00) read, shipped the
    // negative tare, the first proposal drawn (r1 0.35: the upper half).
    QTRY_VERIFY(c.box("Text11")->hasFocus());
    QCOMPARE(c.box("Text11")->number(), 0.0);
    QCOMPARE(c.box("Text10")->number(), -12.10);
    QCOMPARE(c.box("Text12")->number(), 165.0);
    // 32.10 typed over the selected value; leaving gives 20.00.
    tst::typeText(c.box("Text11"), QStringLiteral("32.1"));
    QTest::keyClick(c.box("Text11"), Qt::Key_Tab);
    QCOMPARE(c.box("Text10")->number(), 20.0);
    QVERIFY(c.box("Text12")->hasFocus());
    c.queue().go(1);
    QCOMPARE(c.queue().value(u"s_lube").toNumber(), 20.0);
    QCOMPARE(c.queue().value(u"temp").toNumber(), 165.0);
    // Back into the gross box: a new proposal; 31.42 typed is 31.42.
    c.box("Text11")->setFocus();
    QTRY_VERIFY(c.box("Text11")->hasFocus());
    tst::typeText(c.box("Text11"), QStringLiteral("31.42"));
    QCOMPARE(c.box("Text11")->number(), 31.42);
    // F12 reads the scale again.
    QTest::keyClick(c.box("Text11"), Qt::Key_F12);
    QCOMPARE(c.box("Text11")->number(), 0.0);
    QCOMPARE(c.box("Text10")->number(), -12.10);
    tst::savePng(c.dialog(), QStringLiteral("print1"));
    // Cancel, Yes: closed, the console enabled again, nothing issued.
    c.f.boxes().expect(QStringLiteral("작업을 취소 하시겠습니까?"), QStringLiteral("종료 확인"), ui::ID::Yes);
    QTest::mouseClick(c.dialog()->control<QWidget>(QStringLiteral("Command3")), Qt::LeftButton);
    QTRY_VERIFY(!c.dialog());
    QVERIFY(c.form->isEnabled());
    QVERIFY2(c.f.boxes().ok(), qPrintable(c.f.boxes().report()));
    c.queue().go(1);
    QCOMPARE(c.queue().value(u"s_prt").toNumber(), 0.0);
}

void TstPrint1::shippedNotAboveZeroRefused()
{
    Console c;
    QVERIFY(c.ready);
    const int slips = c.server().scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt();
    openPrint1(c.f.station(), 1);
    QTRY_VERIFY(c.dialog() && c.box("Text11")->hasFocus());
    c.f.boxes().expect(kSlipLoadRefused, QStringLiteral("인쇄"), ui::ID::OK);
    QTest::mouseClick(c.dialog()->control<QWidget>(QStringLiteral("Command2")), Qt::LeftButton);
    QVERIFY2(c.f.boxes().ok(), qPrintable(c.f.boxes().report()));
    QVERIFY(c.dialog());
    QCOMPARE(c.server().scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), slips);
    c.dialog()->release();
}

void TstPrint1::ownRowWhileTheQueueMoves()
{
    Console c;
    QVERIFY(c.ready);
    c.queue().go(1);
    const QVector<eng::Value> first = c.queue().rowValues(0);
    openPrint1(c.f.station(), 2);
    QTRY_VERIFY(c.dialog() && c.box("Text11")->hasFocus());
    c.queue().go(1); // the console's timer moved the queue meanwhile
    tst::typeText(c.box("Text11"), QStringLiteral("40"));
    QTest::keyClick(c.box("Text11"), Qt::Key_Tab);
    c.queue().go(1); // again
    c.f.boxes().expect(QStringLiteral("송장 인쇄 하시겠습니까?"), QStringLiteral("종료 확인"), ui::ID::Yes);
    QTest::mouseClick(c.dialog()->control<QWidget>(QStringLiteral("Command2")), Qt::LeftButton);
    QVERIFY2(c.f.boxes().ok(), qPrintable(c.f.boxes().report()));
    QTRY_VERIFY(!c.dialog());
    // Row 2 was issued and left; row 1 is as it was.
    QCOMPARE(c.queue().rowValues(0), first);
    c.queue().go(2);
    QCOMPARE(c.queue().value(u"code").toNumber(), 0.0);
}

void TstPrint1::byKeyboard()
{
    Console c;
    QVERIFY(c.ready);
    c.queue().go(1);
    const int code = int(c.queue().value(u"code").toNumber());
    const QString truck = c.queue().value(u"cno").toText().trimmed();
    const double tare = c.queue().value(u"bincar").toNumber();
    const int queued = c.form->control<ui::TextBox>(QStringLiteral("Text6"))->value().trimmed().toInt();
    // The queue list, its first line, Enter.
    QListWidget *list = c.form->List1();
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(c.dialog() && c.box("Text11")->hasFocus());
    tst::typeText(c.box("Text11"), QString::number(tare + 20.0, 'f', 2));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command2"));
    c.f.boxes().expect(QStringLiteral("송장 인쇄 하시겠습니까?"), QStringLiteral("종료 확인"), ui::ID::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY2(c.f.boxes().ok(), qPrintable(c.f.boxes().report()));
    QTRY_VERIFY(!c.dialog());
    // The slip on the server, its booking, its PDF.
    const eng::SqlRows r = c.server().query(QStringLiteral("SELECT \"cono\", \"lube\", \"hon\", \"prt\" FROM \"songjang\" "
                                                           "WHERE \"date\" = ? AND \"code\" = ? ORDER BY \"id\" DESC"),
                                            {kDay, double(code)});
    QVERIFY(!r.rows.empty());
    const int cono = r.rows[0][0].toInt();
    QCOMPARE(r.rows[0][1].toDouble(), 20.0);
    QCOMPARE(c.f.g().ccono(), double(cono));
    const QStringList pdfs = QDir(c.f.file(QStringLiteral("pdf"))).entryList({QStringLiteral("SONG1*-%1.pdf").arg(cono, 4, 10, QLatin1Char('0'))});
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = c.f.file(QStringLiteral("pdf/") + pdfs[0]);
    // Kept for a look beside the screens' pictures.
    QFile::remove(QStringLiteral(TAVO_BINARY_DIR "/test-artifacts/slip.pdf"));
    QFile::copy(pdf, QStringLiteral(TAVO_BINARY_DIR "/test-artifacts/slip.pdf"));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QString::number(cono)), qPrintable(text));
    QVERIFY2(text.contains(truck), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("A4 (210 X 297)")), qPrintable(text));
    // The row left the queue (link off), the console says so.
    QCOMPARE(c.form->control<ui::TextBox>(QStringLiteral("Text8"))->value(), QStringLiteral("1 호기 송장인쇄"));
    QCOMPARE(c.form->control<ui::TextBox>(QStringLiteral("Text6"))->value().trimmed().toInt(), queued - 1);
    c.queue().go(1);
    QVERIFY(c.queue().value(u"cno").toText().trimmed() != truck || c.queue().value(u"code").toNumber() != code);
    QVERIFY(c.form->isEnabled());
    tst::savePng(c.f.station().window(), QStringLiteral("mirox-after-slip"));
}

QTEST_MAIN(TstPrint1)
#include "tst_print1.moc"
