// The plant-1 panel link of the running shipping station, through a real
// pseudo-terminal with the simulated plant panel at the other end: the
// switch frames, the batch-data frame on F11 and after a deletion from the
// queue list, the communication log byte for byte, the panel's replies, and
// what the console says when it cannot send (closed port, a quantity the
// frame cannot carry, a refused write, an unwritable log); the plant timer
// serving one member per tick and none while another handler's box is open;
// and the whole path end to end on a demo folder pointed at the panel by
// tavo-demo serial.
#include "app/startup.h"
#include "console/mirox_form.h"
#include "data/station.h"
#include "demo/demo_folder.h"
#include "demo/devsim/devices.h"
#include "devices/serial_link.h"
#include "engine/cp949.h"
#include "engine/local_table.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/timer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace st;
namespace ID = ui::ID;

namespace {

const QString kDelTitle = QStringLiteral("생산입력 자료 삭제");
const QString kLog = QStringLiteral("SEDBF/SE240307.TXT");
const QByteArray kOn = QByteArray::fromHex("02383103");
const QByteArray kOff = QByteArray::fromHex("02383203");

QByteArray cp(const QString &s)
{
    return eng::cp949::encode(s);
}

struct QueueRow {
    int code;
    const char *t_bcode;
    double lube;
    const char *cno;
    const char16_t *hyun;
};
// Four waiting orders; the rest of the queue is free.
const QueueRow kRows[] = {{1, "1101", 6.0, "12", u"서울 현장"},
                          {5, "2202", 0.5, "3456", u"부산"},
                          {3, "3303", 9.99, "7", u"대구 달서"},
                          {4, "4404", 1.0, "88", u"광주"}};

QByteArray site(const char16_t *hyun)
{
    return cp(QString::fromUtf16(hyun)).leftJustified(21, ' ');
}
QByteArray record(int i)
{
    static const char *records[] = {"11016000012", "22020503456", "33039990007", "44041000088"};
    return records[i];
}
// The frame of queue rows first..first+2 of kRows (index past 3: a free row).
QByteArray frameFrom(int first)
{
    auto rec = [&](int i) { return i < 4 ? record(i) : QByteArray(11, '0'); };
    auto st = [&](int i) { return i < 4 ? site(kRows[i].hyun) : QByteArray(21, ' '); };
    return "\x02" + rec(first) + "0000000000 " + rec(first + 1) + rec(first + 2) + st(first) + st(first + 1)
        + st(first + 2) + "\x03";
}

void writeQueue(const QString &folder)
{
    eng::LocalTable q(QDir(folder).filePath(QStringLiteral("MADBF/ch_ip1.dbf")), eng::LocalTable::Mode::Exclusive);
    for (int r = 1; r <= 12; ++r) {
        q.go(r);
        const bool used = r <= 4;
        const QueueRow &o = kRows[used ? r - 1 : 0];
        q.replace(u"code", eng::Value(used ? double(o.code) : 0.0));
        q.replace(u"t_bcode", eng::Value(used ? QString::fromLatin1(o.t_bcode) : QString()));
        q.replace(u"bcode", eng::Value(used ? QString::fromLatin1(o.t_bcode) : QString()));
        q.replace(u"lube", eng::Value(used ? o.lube : 0.0));
        q.replace(u"s_lube", eng::Value(used ? 20.0 : 0.0));
        q.replace(u"cno", eng::Value(used ? QString::fromLatin1(o.cno) : QString()));
        q.replace(u"hyun", eng::Value(used ? QString::fromUtf16(o.hyun) : QString()));
    }
    q.close();
}

MiroxForm *consoleOf(Station &s)
{
    return dynamic_cast<MiroxForm *>(s.g().mirox.get().data());
}

// A shipping station on the demo day whose COM1 is the simulated panel (or
// a device that cannot open), the four orders in its queue, the console open.
struct Linked {
    devsim::PlantPanel panel;
    tst::StationFixture f{{.open = false}};
    MiroxForm *form = nullptr;
    bool ready = false;

    explicit Linked(bool portOpens = true, const std::function<void(Linked &)> &before = {})
    {
        if (!panel.open())
            qFatal("openpty failed");
        st::demo::useSerialDevice(f.folder(), 1, portOpens ? panel.portPath() : QStringLiteral("/nonexistent/ttyPanel"));
        writeQueue(f.folder());
        if (before)
            before(*this);
        f.restart(true);
        openMainForm(f.station());
        form = consoleOf(f.station());
        ready = form && QTest::qWaitForWindowActive(f.station().window());
    }
    QString text(const char *box) { return form->control<ui::TextBox>(QLatin1String(box))->text(); }
    QByteArray log() const
    {
        QFile file(f.file(kLog));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The log without its time stamps: each line's text.
    QList<QByteArray> logTexts() const
    {
        QList<QByteArray> out;
        const QByteArray all = log();
        for (QByteArray line : all.split('\n')) {
            if (line.isEmpty())
                continue;
            out << line.mid(10).chopped(1); // "hh:mm:ss  " ... CR
        }
        return out;
    }
    void switchLink()
    {
        QRadioButton *b = form->control<ui::OptionGroup>(QStringLiteral("Optiongroup1"))->button(1);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    // A key in the customer cell of the schedule grid.
    void gridKey(Qt::Key key)
    {
        ui::Grid *g = form->Grid3();
        g->setFocus();
        g->setCurrentIndex(g->gridModel()->index(0, g->columnNumber(QStringLiteral("Column3")) - 1));
        QTest::keyClick(g, key);
    }
    void f11() { gridKey(Qt::Key_F11); }
    void del(int line)
    {
        ui::ListBox *l = form->List1();
        l->setFocus();
        l->setListIndex(line);
        QTest::keyClick(l, Qt::Key_Delete);
    }
    QString delQuestion(int line) const
    {
        return QStringLiteral("1호기") + QString::number(line).rightJustified(2) + QStringLiteral(" 번 생산 자료를 삭제합니까?");
    }
    // One tick of the plant-1 timer on the station clock.
    void tick() { f.clock().advance(300); }
    // The frames the panel got, once count are there or ms passed (a
    // check that nothing more came waits briefly).
    QList<QByteArray> framesAfter(int count, int ms = 2000)
    {
        panel.waitForFrames(count, ms);
        QTest::qWait(50);
        panel.pump();
        return panel.frames();
    }
};

} // namespace

class TstPanelLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::resetTermination(); }
    void switchAndResend();
    void deletionResendsTheNewHead();
    void confirmedLineIsRemoved();
    void panelReplies();
    void closedPort();
    void refusedQuantity();
    void refusedWrite();
    void unwritableLog();
    void oneMemberPerTick();
    void tickDuringAnotherBox();
    void plantTwoNeverSends();
    void endToEndOnTheDemoFolder();
};

// Switch on gives 02 38 31 03 (not logged); F11 in the customer cell the
// frame of rows 1 to 3, logged with its raw STX and ETX; switch off 02 38 32 03.
void TstPanelLink::switchAndResend()
{
    Linked l;
    QVERIFY(l.ready);
    QVERIFY(l.form->panelLink().Ocomm1().isOpen());
    l.switchLink();
    QCOMPARE(l.f.g().bp1_on.get(), 1.0);
    QCOMPARE(l.framesAfter(1), QList<QByteArray>{kOn});
    QVERIFY(l.log().isEmpty());

    l.f11();
    QCOMPARE(l.framesAfter(2).value(1), frameFrom(0));
    QCOMPARE(l.text("Text33"), QStringLiteral("1호기 전송 완료!"));
    const QByteArray log = l.log();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  $")).match(QString::fromLatin1(log.left(10))).hasMatch(),
             log.left(10).constData());
    QCOMPARE(log.mid(10), cp(QStringLiteral("1호기 : ")) + frameFrom(0) + "\r\n");

    l.switchLink();
    QCOMPARE(l.framesAfter(3).value(2), kOff);
    QCOMPARE(l.panel.received(), kOn + frameFrom(0) + kOff); // nothing else on the line
    QVERIFY(l.f.boxes().ok());
}

// Del on line 1, Yes, one tick: the former rows 2 to 4 go out as rows 1 to
// 3, the batch count starts again, "1 호기 삭제성공".
void TstPanelLink::deletionResendsTheNewHead()
{
    Linked l;
    QVERIFY(l.ready);
    l.switchLink();
    l.f.g().batch_count1 = 7.0;
    l.f.boxes().expect(l.delQuestion(1), kDelTitle, ID::Yes);
    l.del(1);
    QVERIFY(l.f.boxes().ok());
    QVERIFY(l.form->BP1입력삭제);
    l.tick();
    QVERIFY(!l.form->BP1입력삭제);
    QCOMPARE(l.framesAfter(2).value(1), frameFrom(1));
    QCOMPARE(l.f.g().batch_count1.get(), 0.0);
    QCOMPARE(l.text("Text27"), QStringLiteral("1 호기 삭제성공"));
    QCOMPARE(l.text("Text6"), QStringLiteral("3"));
    QCOMPARE(l.logTexts(), QList<QByteArray>{cp(QStringLiteral("1호기 : ")) + frameFrom(1)});

    // No: nothing raised, nothing changes.
    l.f.boxes().expect(l.delQuestion(2), kDelTitle, ID::No);
    l.del(2);
    l.tick();
    QVERIFY(l.f.boxes().ok());
    QCOMPARE(l.framesAfter(3, 300).size(), 2);
    QCOMPARE(l.text("Text6"), QStringLiteral("3"));
}

// The line confirmed is the one removed, although the list's selection
// moved (a refill) before the tick.
void TstPanelLink::confirmedLineIsRemoved()
{
    Linked l;
    QVERIFY(l.ready);
    l.f.boxes().expect(l.delQuestion(2), kDelTitle, ID::Yes);
    l.del(2);
    l.form->list1_disp();
    l.form->List1()->setListIndex(4);
    l.tick();
    eng::Cursor &q = l.f.station().areas().area(QStringLiteral("ch_ip1"));
    QList<int> codes;
    for (int r = 1; r <= 4; ++r) {
        q.go(r);
        codes << int(q.value(u"code").toNumber());
    }
    QCOMPARE(codes, (QList<int>{1, 3, 4, 0}));
    QVERIFY(l.framesAfter(1, 300).isEmpty()); // the link is off: nothing sent
    QVERIFY(l.log().isEmpty());
}

// A reply is logged as received ("event 1 rcv:" + text + "->") and kept
// apart from the data-bits setting; an event that finds no bytes logs the
// last text.
void TstPanelLink::panelReplies()
{
    Linked l;
    QVERIFY(l.ready);
    QVERIFY(l.panel.reply(QByteArray("\x06OK")));
    QTRY_VERIFY_WITH_TIMEOUT(!l.log().isEmpty(), 2000);
    QCOMPARE(l.logTexts(), QList<QByteArray>{"event 1 rcv:\x06OK->"});
    QCOMPARE(l.form->panelLink().received(1), QByteArray("\x06OK"));
    QCOMPARE(l.f.g().com1_data.get(), QStringLiteral("8"));
    l.form->panelLink().Ocomm1().onReceive(); // the event with nothing waiting
    QCOMPARE(l.logTexts().value(1), QByteArray("event1-0 rcv:\x06OK->"));
}

// COM1 cannot open: Err_chk at the start, the console goes on; switching
// and resending send nothing and say so.
void TstPanelLink::closedPort()
{
    Linked l(false, [](Linked &l) { l.f.boxes().expectContaining(QStringLiteral("/nonexistent/ttyPanel"), QStringLiteral("에러 발생"), ID::Yes); });
    QVERIFY(l.ready);
    QVERIFY(!l.form->panelLink().Ocomm1().isOpen());
    l.switchLink();
    QCOMPARE(l.f.g().bp1_on.get(), 1.0); // the switch still changes
    QCOMPARE(l.text("Text33"), QStringLiteral("1호기 포트 닫힘! 전송 안됨"));
    l.form->setMessage(QStringLiteral("Text33"), QString());
    l.f11();
    QCOMPARE(l.text("Text33"), QStringLiteral("1호기 포트 닫힘! 전송 안됨"));
    QVERIFY(l.framesAfter(1, 300).isEmpty());
    QVERIFY(l.panel.received().isEmpty());
    QVERIFY(l.log().isEmpty());
    QVERIFY(l.f.boxes().ok());
}

// A production quantity above 9.99 t in rows 1 to 3: no batch-data frame.
void TstPanelLink::refusedQuantity()
{
    Linked l;
    QVERIFY(l.ready);
    eng::Cursor &q = l.f.station().areas().area(QStringLiteral("ch_ip1"));
    q.go(2);
    q.replace(u"lube", eng::Value(20.0));
    l.switchLink();
    l.f11();
    QCOMPARE(l.framesAfter(2, 300), QList<QByteArray>{kOn});
    const QString reason = QStringLiteral("2번 생산량 20.00 톤 (9.99 톤까지)");
    QCOMPARE(l.text("Text33"), QStringLiteral("1호기 전송 안함! ") + reason);
    QCOMPARE(l.logTexts(), QList<QByteArray>{cp(QStringLiteral("1호기 : 전송 안함 ") + reason)});
}

// The device refuses the write: "1호기 전송 실패!", the reason logged, no
// "전송 완료!"; likewise for a switch frame.
void TstPanelLink::refusedWrite()
{
    Linked l;
    QVERIFY(l.ready);
    l.switchLink();
    QCOMPARE(l.framesAfter(1), QList<QByteArray>{kOn});
    l.panel.pty().close(); // the device is gone; the console has not noticed yet
    l.form->key_chk(ui::Key::F11);
    QCOMPARE(l.text("Text33"), QStringLiteral("1호기 전송 실패!"));
    const QList<QByteArray> log = l.logTexts();
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.first().startsWith(cp(QStringLiteral("1호기 : 전송 실패 COM1"))), log.first().constData());
    // Now the port is seen closed: the next resend says so.
    QTRY_VERIFY_WITH_TIMEOUT(!l.form->panelLink().Ocomm1().isOpen(), 2000);
    l.form->key_chk(ui::Key::F11);
    QCOMPARE(l.text("Text33"), QStringLiteral("1호기 포트 닫힘! 전송 안됨"));

    // A switch frame the device did not take says so too.
    Linked s;
    QVERIFY(s.ready);
    s.panel.pty().close();
    s.switchLink();
    QCOMPARE(s.f.g().bp1_on.get(), 1.0);
    QCOMPARE(s.text("Text33"), QStringLiteral("1호기 전송 실패!"));
}

// The log cannot be written: the frame goes out all the same, the message
// line says so once.
void TstPanelLink::unwritableLog()
{
    Linked l(true, [](Linked &l) { QDir(l.f.folder()).mkpath(kLog); }); // a folder where the file should be
    QVERIFY(l.ready);
    l.switchLink();
    l.f11();
    QCOMPARE(l.framesAfter(2).value(1), frameFrom(0));
    QCOMPARE(l.text("Text33"), QStringLiteral("1호기 전송 완료!"));
    QCOMPARE(l.text("Text27"), QStringLiteral("통신 기록 파일을 쓸 수 없습니다: SEDBF\\SE240307.TXT"));
    l.form->setMessage(QStringLiteral("Text27"), QString());
    l.f11();
    QCOMPARE(l.framesAfter(3).value(2), frameFrom(0));
    QCOMPARE(l.text("Text27"), QString());
}

// A new order and a deletion raised together: the order on the first tick
// (the queue unchanged), the deletion on the second.
void TstPanelLink::oneMemberPerTick()
{
    Linked l;
    QVERIFY(l.ready);
    l.switchLink();
    l.f.boxes().expect(l.delQuestion(1), kDelTitle, ID::Yes);
    l.del(1);
    l.form->BP1신규입력 = true;
    l.tick();
    QCOMPARE(l.framesAfter(2).value(1), frameFrom(0));
    QVERIFY(!l.form->BP1신규입력);
    QVERIFY(l.form->BP1입력삭제);
    l.tick();
    QCOMPARE(l.framesAfter(3).value(2), frameFrom(1));
    QVERIFY(!l.form->BP1입력삭제);
    l.tick();
    QCOMPARE(l.framesAfter(4, 300).size(), 3);
    // Held back while the next truck is being handed over.
    l.form->BP1다음차생산 = true;
    l.form->BP1신규입력 = true;
    l.tick();
    QCOMPARE(l.framesAfter(4, 300).size(), 3);
    QVERIFY(l.form->BP1신규입력);
}

// A tick while another handler's box is open serves nothing; the member
// waits for the first tick after it.
void TstPanelLink::tickDuringAnotherBox()
{
    Linked l;
    QVERIFY(l.ready);
    l.switchLink();
    l.form->BP1신규입력 = true;
    int during = -1;
    l.f.boxes().expect(l.delQuestion(3), kDelTitle, ID::No).whileOpen([&] {
        l.tick();
        l.tick();
        l.panel.pump();
        during = int(l.panel.frames().size());
    });
    l.del(3);
    QVERIFY(l.f.boxes().ok());
    QCOMPARE(during, 1); // the switch frame only
    QVERIFY(l.form->BP1신규입력);
    l.tick();
    QCOMPARE(l.framesAfter(2).value(1), frameFrom(0));
}

// F12 addresses plant 2, whose frame is not settled: nothing goes out; its
// texts go to the message line. F11 addresses plant 1 again.
void TstPanelLink::plantTwoNeverSends()
{
    Linked l;
    QVERIFY(l.ready);
    l.switchLink();
    l.gridKey(Qt::Key_F12);
    QCOMPARE(l.f.g().bp2_sele.get(), 1.0);
    QCOMPARE(l.f.g().bp1_sele.get(), 0.0);
    QCOMPARE(l.text("Text27"), QStringLiteral("2호기 통신 사용 안함!"));
    l.f.g().com2_use = QStringLiteral("1");
    l.form->key_chk(ui::Key::F12);
    QCOMPARE(l.text("Text27"), QStringLiteral("2호기 통신 OFF 상태!"));
    l.f.g().bp2_on = 1.0;
    l.form->data_send2();
    QCOMPARE(l.text("Text27"), QStringLiteral("2호기 전송 안함! 판넬 형식 미정"));
    // A removal from the plant-1 queue addresses plant 1 again and sends.
    l.form->입력삭제(1, 1);
    QCOMPARE(l.f.g().bp1_sele.get(), 1.0);
    QCOMPARE(l.framesAfter(3, 300), (QList<QByteArray>{kOn, frameFrom(1)}));
}

// The running station on a demo folder that tavo-demo serial pointed at the
// panel: switch on, F11, then Del and Enter on line 1 of the list, by
// keyboard; the frames and the log; a picture of the console with the link on.
void TstPanelLink::endToEndOnTheDemoFolder()
{
    devsim::PlantPanel panel;
    QVERIFY(panel.open());
    tst::StationFixture f({.open = false});
    writeQueue(f.folder());
    QProcess tool;
    tool.start(QStringLiteral(TAVO_BINARY_DIR "/tools/demo/tavo-demo"),
               {QStringLiteral("serial"), f.folder(), QStringLiteral("1"), panel.portPath()});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    f.boxes().expect(QStringLiteral("1호기 1 번 생산 자료를 삭제합니까?"), kDelTitle, ID::Yes);
    f.boxes().expect(QStringLiteral("아스콘 출하 관리 프로그램 1.0\r을 모두 종료하시겠습니까?"), QStringLiteral("종료 확인"), ID::Yes);
    QString shot;
    const int code = tst::runUntilMain(f.station(), [&](Station &s) {
        MiroxForm *form = consoleOf(s);
        QRadioButton *sw = form->control<ui::OptionGroup>(QStringLiteral("Optiongroup1"))->button(1);
        sw->setFocus();
        QTest::keyClick(sw, Qt::Key_Space);
        ui::Grid *g = form->Grid3();
        g->setCurrentIndex(g->gridModel()->index(0, g->columnNumber(QStringLiteral("Column3")) - 1));
        QTest::keyClick(g, Qt::Key_F11);
        panel.waitForFrames(2, 2000);
        shot = tst::savePng(s.window(), QStringLiteral("console_link_on"));
        form->List1()->setFocus();
        form->List1()->setListIndex(1);
        QTest::keyClick(form->List1(), Qt::Key_Delete);
        f.clock().advance(300); // the next tick of Timer1
        panel.waitForFrames(3, 2000);
        form->control<QWidget>(QStringLiteral("Command12"))->setFocus();
        QTest::keyClick(form->control<QWidget>(QStringLiteral("Command12")), Qt::Key_Space);
    });
    QCOMPARE(code, 0);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(panel.frames(), (QList<QByteArray>{kOn, frameFrom(0), frameFrom(1)}));
    QFile log(f.file(kLog));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    QCOMPARE(lines.size(), 3); // two lines and the end
    QCOMPARE(lines[0].mid(10), cp(QStringLiteral("1호기 : ")) + frameFrom(0) + "\r");
    QCOMPARE(lines[1].mid(10), cp(QStringLiteral("1호기 : ")) + frameFrom(1) + "\r");
    QVERIFY(!shot.isEmpty());
}

QTEST_MAIN(TstPanelLink)
#include "tst_panel_link.moc"
