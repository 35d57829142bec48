// The guard, Err_chk, message boxes and timers, inside a running event loop.
#include "engine/clock.h"
#include "engine/error.h"
#include "support/modaldriver.h"
#include "support/responder.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/guard.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/timer.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace ui;
using eng::EngineError;

namespace {

// The statement carries two blanks at each end so that errChkText() can show it comes out trimmed.
// No program name is set here: errChkText() sets one itself, while the guarded tests rely on the
// guard to fill it in.
EngineError serverError()
{
    EngineError e(eng::ErrConnectivity, QStringLiteral("연결이 끊어졌습니다"),
                  QStringLiteral("  UPDATE chul_yejung SET CH = ? WHERE id = ?  "));
    return e;
}

// A form whose button fails like a slip store that lost its server.
class FailingForm : public Form {
public:
    // The button's object name is what noUnwindsTheOperationThatOpenedAModalForm() looks up with
    // findChild to click it, and the form name "print1" is the key its modal driver waits for.
    // Change either and that test no longer reaches the throw.
    FailingForm() : Form(QStringLiteral("print1"))
    {
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(new CommandButton(QStringLiteral("Command1"), QStringLiteral("송장 인쇄"), this));
    }
    // The control name is ignored, so whatever event arrives ends in the same exception. It leaves
    // from inside the form's modal loop, not from the code that called showModal().
    void _exe(const QString &) override
    {
        throw EngineError(eng::ErrConnectivity, QStringLiteral("insert refused"), QStringLiteral("INSERT INTO chul_song"));
    }
};

} // namespace

// Qt Test runs the private slots in turn, and a slot with a _data partner once per row. Most tests
// script the answers first, through a MessageBoxResponder (matches text and title, returns an ID)
// or a ModalDriver (hands over the open dialog widget), because messagebox() blocks until
// something answers. The final ok() check tells whether the script was followed.
class TstGuard : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so timers and timed boxes follow m_clock and move
    // only when a test calls advance().
    void init() { eng::Clock::install(&m_clock); }
    void cleanup() { eng::Clock::install(nullptr); }

    void errChkText();
    void errChkStyle_data();
    void errChkStyle();
    void secretsNeverShown();
    void timerErrorAnsweredNoEndsLoop();
    void noUnwindsTheOperationThatOpenedAModalForm();
    void timerErrorAnsweredYesGoesOn();
    void otherExceptionsAreReported();
    void escOnErrChkBoxLeavesItOpen();
    void escAndCloseBox_data();
    void escAndCloseBox();
    void boxStaysInsideItsWindow_data();
    void boxStaysInsideItsWindow();
    void tickDroppedWhileItsBoxIsOpen();
    void timedBoxClosesOnTheClock();
    void intervalChangesAndZeroStops();
    void responderFailsOnUnexpectedBox();
    void noDuringStartUpStartsNoLoop();
    void secondErrorAnsweredNoWhileFirstBoxOpen();
    void defaultButton_data();
    void defaultButton();
    void realTimerBackend();
    void timerDeletedByAnotherTick();

private:
    // One clock serves the whole suite and its time is not reset between tests, so tests must
    // count in relative steps and never expect an absolute time.
    eng::TestClock m_clock;
};

void TstGuard::errChkText()
{
    EngineError e = serverError();
    e.setProgram(QStringLiteral("mirox.timer1.Timer"));
    // The parts are separated by bare carriage returns, not line feeds. The dialog turns them into
    // line feeds for display, which is why escOnErrChkBoxLeavesItOpen() splits its text on the
    // other character.
    const QStringList lines = ui::errChkText(e).split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QStringLiteral("이 상  번 호: 1526"));
    QCOMPARE(lines[1], QStringLiteral("이 상  내 용: 연결이 끊어졌습니다"));
    QCOMPARE(lines[2], QStringLiteral("발 생  라 인: UPDATE chul_yejung SET CH = ? WHERE id = ?"));
    // The row number is compared with e.line() instead of a literal, so that edits to this source
    // cannot break the test. The check that it is above zero keeps two empty values from passing
    // as equal.
    QCOMPARE(lines[3], QStringLiteral("행   번   호: ") + QString::number(e.line()));
    QVERIFY(e.line() > 0);
    QCOMPARE(lines[4], QStringLiteral("프로그램이름: mirox.timer1.Timer"));
    QCOMPARE(lines[5], QString());
    QCOMPARE(lines[6], QStringLiteral("계속 하시겠습니까?"));
}

void TstGuard::errChkStyle_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("style");
    // Both styles are the Yes/No button set (4) plus an icon: 48 + 4 = 52 for the exclamation
    // mark, 32 + 4 = 36 for the question mark. The station mode picks the icon and leaves the
    // buttons alone.
    QTest::newRow("shipping: exclamation") << int(StationMode::Shipping) << 52;
    QTest::newRow("status: question") << int(StationMode::Status) << 36;
}

void TstGuard::errChkStyle()
{
    QFETCH(int, mode);
    QFETCH(int, style);
    tst::TestErrorHost host{StationMode(mode)};
    tst::MessageBoxResponder r;
    // The guard names the program when the thrower did not.
    r.expectContaining(QStringLiteral("프로그램이름: db_open"), kErrChkTitle, ID::Yes);
    // guarded() returns false when its step threw, even though the operator answered Yes: Yes
    // keeps the program going but does not make the failed step count as done.
    QVERIFY(!guarded(QStringLiteral("db_open"), [] { throw serverError(); }));
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QCOMPARE(r.seen().first().style, style);
    QVERIFY(r.seen().first().text.startsWith(QStringLiteral("이 상  번 호: 1526\r")));
}

void TstGuard::secretsNeverShown()
{
    // In a connection string a braced value may hold semicolons, and a doubled closing brace
    // stands for one brace. The password here is therefore s;e}cret, and a mask that stopped at
    // the first semicolon or the first closing brace would leave "cret" behind. The second
    // argument covers the plain, unbraced form in the statement text.
    EngineError e(eng::ErrConnectivity, QStringLiteral("login failed for DRIVER={PostgreSQL};UID={tavo};PWD={s;e}}cret}"),
                  QStringLiteral("connect SERVER=db;Password=hunter2;PORT=5432"));
    const QString t = ui::errChkText(e);
    QVERIFY2(!t.contains(QStringLiteral("s;e")) && !t.contains(QStringLiteral("cret")), qPrintable(t));
    QVERIFY2(!t.contains(QStringLiteral("hunter2")), qPrintable(t));
    // The neighbouring fields must survive, so the masking has to end exactly where the password
    // value ends.
    QVERIFY(t.contains(QStringLiteral("UID={tavo}")));
    QVERIFY(t.contains(QStringLiteral("PORT=5432")));
}

void TstGuard::timerErrorAnsweredNoEndsLoop()
{
    tst::TestErrorHost host;
    tst::MessageCatcher catcher;
    tst::MessageBoxResponder r;
    EngineError expected = serverError();
    bool after = false;
    int ticks = 0;
    Timer t(QStringLiteral("Timer1"));
    // The first tick fails; a second one would set after. Since No ends everything, ticks must
    // stay at 1 and after must stay false.
    t.onTimer = [&] {
        ++ticks;
        if (ticks == 1) {
            EngineError e = serverError();
            expected = e;
            throw e;
        }
        after = true;
    };
    t.setInterval(1000);
    r.expectContaining(QStringLiteral("프로그램이름: Timer1.Timer"), kErrChkTitle, ID::No);
    // The advance is queued so that it happens inside exec(). Qt ignores an exit() made before the
    // loop runs, so ticking directly here would not test that the loop ends.
    QTimer::singleShot(0, [&] { m_clock.advance(1000); });
    // Should the loop not end, this stops it with another code.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    const int rc = QApplication::exec();
    QCOMPARE(rc, kAbortExitCode);
    QVERIFY2(r.ok(), qPrintable(r.report()));
    // The order is part of the contract: the transaction is rolled back first, and termination
    // comes last, after the tables are closed and the menu and printer are dealt with. The 3 is
    // the code that exec() handed back as kAbortExitCode.
    QCOMPARE(host.steps, QStringList({QStringLiteral("rollback"), QStringLiteral("shared"), QStringLiteral("close tables"),
                                      QStringLiteral("menu"), QStringLiteral("printer off"), QStringLiteral("terminate 3")}));
    QVERIFY(terminating());
    // Nothing runs any more: not the next tick, not another guarded step.
    m_clock.advance(1000);
    QCOMPARE(ticks, 1);
    QVERIFY(!after);
    bool ran = false;
    QVERIFY(!guarded(QStringLiteral("next"), [&] { ran = true; }));
    QVERIFY(!ran);
    // Qt prints a warning containing "exception" when one escapes an event handler into its loop.
    // Its absence shows that the error was stopped before it reached Qt.
    QVERIFY2(!catcher.contains(QStringLiteral("exception")), qPrintable(catcher.messages().join(u'\n')));
}

void TstGuard::noUnwindsTheOperationThatOpenedAModalForm()
{
    MainWindow main;
    main.show();
    tst::TestErrorHost host;
    tst::MessageCatcher catcher;
    tst::MessageBoxResponder r;
    tst::ModalDriver d;
    r.expectContaining(QStringLiteral("insert refused"), kErrChkTitle, ID::No);
    d.on(QStringLiteral("print1"), [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("Command1"))->click(); });
    bool printed = false;
    bool formGone = false;
    // Two levels are in play: song_prt runs under the guard and blocks in showModal(), while the
    // button's error is raised and answered in the nested loop. After No, showModal() must not
    // return normally, or the code below it would carry on as if the slip had been stored.
    QTimer::singleShot(0, [&] {
        guarded(QStringLiteral("song_prt"), [&] {
            auto *f = new FailingForm;
            QPointer<Form> p(f);
            // A destructor is used because it runs during unwinding as well as on a normal return,
            // so formGone proves that the stack of song_prt was really unwound. The QPointer is
            // null if the form has already been deleted, which guards the release() call. p is
            // declared before gone and so still exists when this destructor runs.
            struct Gone {
                QPointer<Form> &p;
                bool &flag;
                ~Gone() { flag = true; if (p) p->release(); }
            } gone{p, formGone};
            f->showModal();
            printed = true; // the slip would be printed here
        });
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), kAbortExitCode);
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    // Taken with formGone, this separates unwinding from the two wrong outcomes: carrying on to
    // the print line, or leaving the loop with song_prt still suspended.
    QVERIFY(!printed);
    QVERIFY(formGone);
    QVERIFY2(!catcher.contains(QStringLiteral("exception")), qPrintable(catcher.messages().join(u'\n')));
}

void TstGuard::timerErrorAnsweredYesGoesOn()
{
    tst::TestErrorHost host;
    tst::MessageBoxResponder r;
    int ticks = 0;
    bool restOfFirstTick = false;
    Timer t(QStringLiteral("TmrYejung"));
    t.onTimer = [&] {
        ++ticks;
        if (ticks == 1) {
            throw EngineError(eng::ErrUpdateConflict, QStringLiteral("row changed"), QStringLiteral("UPDATE"));
            restOfFirstTick = true;
        }
        // Reached on the second tick only, so an exit code of 0 proves the timer kept running
        // after the error; the fallback timer would give 99.
        QCoreApplication::exit(0);
    };
    t.setInterval(1000);
    r.expectContaining(QStringLiteral("이 상  번 호: 1585"), kErrChkTitle, ID::Yes);
    QTimer::singleShot(0, [&] { m_clock.advance(1000); });
    QTimer::singleShot(0, [&] { m_clock.advance(1000); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QCOMPARE(ticks, 2);
    QVERIFY(!restOfFirstTick);
    // Yes still rolls back the failed work. It differs from No in that no termination code is
    // recorded and terminating() stays false.
    QCOMPARE(host.rollbacks, 1);
    QVERIFY(host.terminateCodes.isEmpty());
    QVERIFY(!terminating());
}

void TstGuard::otherExceptionsAreReported()
{
    tst::TestErrorHost host;
    tst::MessageBoxResponder r;
    r.expectContaining(QStringLiteral("이 상  번 호: 2000"), kErrChkTitle, ID::Yes);
    // An exception that is not an EngineError is caught too: it gets the number 2000, its what()
    // text becomes the message, and the program name comes from the guard.
    QVERIFY(!guarded(QStringLiteral("Com_Ini"), [] { throw std::out_of_range("index 3"); }));
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QVERIFY(r.seen().first().text.contains(QStringLiteral("index 3")));
    QVERIFY(r.seen().first().text.contains(QStringLiteral("프로그램이름: Com_Ini")));
}

void TstGuard::escOnErrChkBoxLeavesItOpen()
{
    tst::TestErrorHost host(StationMode::Status);
    tst::ModalDriver d;
    bool openAfterEsc = false, openAfterClose = false;
    int style = 0;
    QStringList shownLines;
    // A ModalDriver is used because the test needs the real dialog: it presses Esc, closes the
    // window, notes after each whether the box is still visible, then clicks Yes. Without that
    // click Err_chk() would not return.
    d.on(QStringLiteral("messagebox"), [&](QWidget *w) {
        auto *box = qobject_cast<MessageDialog *>(w);
        style = box->boxStyle();
        shownLines = box->text().split(QLatin1Char('\n'));
        QTest::keyClick(w, Qt::Key_Escape);
        openAfterEsc = w->isVisible();
        tst::closeWindow(w);
        openAfterClose = w->isVisible();
        w->findChild<QPushButton *>(QStringLiteral("Yes"))->click();
    });
    QVERIFY(Err_chk(serverError()));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY(openAfterEsc);
    QVERIFY(openAfterClose);
    QCOMPARE(style, 36);
    QCOMPARE(shownLines.size(), 7); // the CRs became lines
    QCOMPARE(shownLines.last(), QStringLiteral("계속 하시겠습니까?"));
    QVERIFY(host.terminateCodes.isEmpty());
}

void TstGuard::escAndCloseBox_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("escAnswer"); // 0: stays open
    // Esc and the close box give Cancel where there is such a button, and OK where OK is the sole
    // button. Sets with neither, such as Abort/Retry/Ignore and Yes/No, have no neutral answer and
    // stay open. Icon bits do not matter: 36 and 20 are both Yes/No (4) with a different icon.
    QTest::newRow("OK") << 0 << ID::OK;
    QTest::newRow("OK information") << 64 << ID::OK;
    QTest::newRow("OK/Cancel") << 1 << ID::Cancel;
    QTest::newRow("Abort/Retry/Ignore") << 2 << 0;
    QTest::newRow("Yes/No/Cancel") << 3 << ID::Cancel;
    QTest::newRow("Yes/No question") << 36 << 0;
    QTest::newRow("Yes/No stop") << 20 << 0;
    QTest::newRow("Retry/Cancel") << 5 << ID::Cancel;
}

void TstGuard::escAndCloseBox()
{
    QFETCH(int, style);
    QFETCH(int, escAnswer);
    // Both ways of dismissing the box must behave alike, so each row is run once with Esc and once
    // with the close box.
    for (const bool useClose : {false, true}) {
        tst::ModalDriver d;
        bool stillOpen = false;
        d.on(QStringLiteral("messagebox"), [&](QWidget *w) {
            if (useClose)
                tst::closeWindow(w);
            else
                QTest::keyClick(w, Qt::Key_Escape);
            stillOpen = w->isVisible();
            // The lookup goes from the style to its list of answers, and from the last answer to
            // the button's object name. For style 36 this clicks No, which is then the value
            // expected from messagebox().
            if (stillOpen) // answer with the last button so the box ends
                w->findChild<QPushButton *>(answerName(buttonAnswers(style).last()))->click();
        });
        const int got = messagebox(QStringLiteral("첫줄\r둘째줄"), style, QStringLiteral("확인"));
        QVERIFY2(d.ok(), qPrintable(d.report()));
        if (escAnswer) {
            QVERIFY(!stillOpen);
            QCOMPARE(got, escAnswer);
        } else {
            QVERIFY(stillOpen);
            QCOMPARE(got, buttonAnswers(style).last());
        }
    }
}

void TstGuard::boxStaysInsideItsWindow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    // The text has blanks to wrap at, so it grows in height but should still fit without a scroll
    // area.
    const QString columns = QStringLiteral("\"법인코드\", \"공장코드\", \"code\", \"scode\", \"saho\"").repeated(30);
    QTest::newRow("a long statement wraps") << QStringLiteral("발 생  라 인: SELECT ") + columns << false;
    // Forty repeats of a 15-character piece give 600 characters without a blank, so wrapping
    // between words cannot help and the word itself has to be split.
    QTest::newRow("a word wider than the window is broken")
        << QStringLiteral("C:\\") + QStringLiteral("PROGRAM_FOLDER_").repeated(40) << false;
    QStringList lines;
    // The 120 short lines are joined by carriage returns and need height, not width. This is the
    // row that expects the scroll area.
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("%1 번째 줄").arg(i);
    QTest::newRow("more lines than the window is high") << lines.join(QLatin1Char('\r')) << true;
}

// Whatever the text, the box lies inside its window, its buttons reachable.
void TstGuard::boxStaysInsideItsWindow()
{
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    MainWindow main;
    main.move(40, 30);
    main.show();
    // The box is measured against the main window's frame, so the window has to be on screen
    // before its geometry is used.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    tst::ModalDriver d;
    QRect box;
    bool scrolled = false, visibleButton = false;
    d.on(QStringLiteral("messagebox"), [&](QWidget *w) {
        // Everything is measured while the dialog is open and copied into locals, because the
        // comparisons run after messagebox() has returned. The click comes last since it ends the
        // box.
        box = w->frameGeometry();
        scrolled = w->findChild<QWidget *>(QStringLiteral("scroll")) != nullptr;
        auto *ok = w->findChild<QPushButton *>(QStringLiteral("OK"));
        visibleButton = ok && w->rect().contains(ok->geometry());
        ok->click();
    });
    QCOMPARE(messagebox(text, MB::OK | MB::Stop, kErrChkTitle), ID::OK);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(main.frameGeometry().contains(box), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    QVERIFY(visibleButton);
    QCOMPARE(scrolled, scrolls);
}

void TstGuard::tickDroppedWhileItsBoxIsOpen()
{
    tst::TestErrorHost host;
    tst::MessageBoxResponder r;
    int ticks = 0;
    Timer t(QStringLiteral("Timer1"));
    t.onTimer = [&] {
        ++ticks;
        messagebox(QStringLiteral("작업을 계속 하시겠습니까?"), 36, QStringLiteral("아니오 예"));
    };
    t.setInterval(1000);
    // The clock is advanced by 2000 from within the handler of the tick at 1000, so two more ticks
    // fall due while the first is still waiting for its answer. They are counted as dropped and
    // not queued: ticks stays 1 and droppedTicks() is 2.
    r.expect(QStringLiteral("작업을 계속 하시겠습니까?"), QStringLiteral("아니오 예"), ID::Yes)
        .whileOpen([&] { m_clock.advance(1000); m_clock.advance(1000); });
    m_clock.advance(1000);
    QCOMPARE(ticks, 1);
    QCOMPARE(t.droppedTicks(), 2);
    // The second answer must be scripted before the next advance, because the tick opens its box
    // inside that call. The tick arriving at all shows that the timer recovers once the first box
    // is answered.
    r.expect(QStringLiteral("작업을 계속 하시겠습니까?"), QStringLiteral("아니오 예"), ID::No);
    m_clock.advance(1000);
    QCOMPARE(ticks, 2);
    QVERIFY2(r.ok(), qPrintable(r.report()));
}

// A timed notice stays for its time on the station clock, then closes by
// itself; answered earlier, it gives the answer.
void TstGuard::timedBoxClosesOnTheClock()
{
    for (const bool answered : {false, true}) {
        tst::ModalDriver d;
        bool openAt999 = false;
        // With a limit of 1000, the box must still be open at 999. The last millisecond then
        // either closes it with kTimedOut, or is never reached because OK was clicked first.
        d.on(QStringLiteral("messagebox"), [&](QWidget *w) {
            m_clock.advance(999);
            openAt999 = w->isVisible();
            if (answered)
                w->findChild<QPushButton *>(answerName(ID::OK))->click();
            else
                m_clock.advance(1);
        });
        const int got = messagebox(QStringLiteral("이미 존재함니다."), MB::OK | MB::Information, QStringLiteral("확인"), 1000);
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QVERIFY(openAt999);
        QCOMPARE(got, answered ? int(ID::OK) : kTimedOut);
        // Nothing of the box is left running on the clock.
        m_clock.advance(5000);
    }
}

void TstGuard::intervalChangesAndZeroStops()
{
    int ticks = 0;
    Timer t(QStringLiteral("Timer1"));
    t.onTimer = [&] { ++ticks; };
    t.setInterval(1000);
    m_clock.advance(999);
    QCOMPARE(ticks, 0);
    m_clock.advance(1);
    QCOMPARE(ticks, 1);
    // The new interval counts from the moment it is set, so 200 more is enough for the second
    // tick; the former 1000 no longer applies.
    t.setInterval(200);
    m_clock.advance(200);
    QCOMPARE(ticks, 2);
    t.setInterval(0);
    m_clock.advance(5000);
    QCOMPARE(ticks, 2);
    // A non-zero interval does not start a disabled timer. Enabling it later begins a full
    // interval, so the third tick comes 1000 after setEnabled(true), and the 5000 that passed
    // meanwhile are not made up.
    t.setInterval(1000);
    t.setEnabled(false);
    m_clock.advance(5000);
    QCOMPARE(ticks, 2);
    t.setEnabled(true);
    m_clock.advance(1000);
    QCOMPARE(ticks, 3);
    // A handler may stop its own timer.
    t.onTimer = [&] { ++ticks; t.setInterval(0); };
    m_clock.advance(1000);
    m_clock.advance(1000);
    QCOMPARE(ticks, 4);
}

void TstGuard::responderFailsOnUnexpectedBox()
{
    tst::MessageBoxResponder r;
    r.expect(QStringLiteral("자료를 지움니까?"), QStringLiteral("삭제"), ID::Yes);
    // A box that does not match the script still gets an answer, here Yes for a Yes/No set and
    // below OK for a single button. The test therefore goes on instead of hanging, and the
    // mismatch appears in ok() and problems().
    QCOMPARE(messagebox(QStringLiteral("다른 질문"), 20, QStringLiteral("삭제")), ID::Yes);
    QVERIFY(!r.ok());
    QCOMPARE(messagebox(QStringLiteral("또"), 0, QStringLiteral("확인")), ID::OK);
    QCOMPARE(r.problems().size(), 2);
}

void TstGuard::noDuringStartUpStartsNoLoop()
{
    MainWindow main;
    tst::TestErrorHost host;
    tst::MessageBoxResponder r;
    QStringList ran;
    r.expectContaining(QStringLiteral("프로그램이름: sql_연결"), kErrChkTitle, ID::No);
    // Three start-up steps in a row: the first runs, the second fails and is answered No, and the
    // third must then be skipped without its body being called.
    startupStep(QStringLiteral("Com_Ini"), [&] { ran << QStringLiteral("Com_Ini"); });
    startupStep(QStringLiteral("sql_연결"), [&] {
        ran << QStringLiteral("sql_연결");
        throw EngineError(eng::ErrConnectionInvalid, QStringLiteral("shipping database unreachable"));
    });
    startupStep(QStringLiteral("db_open"), [&] { ran << QStringLiteral("db_open"); });
    QCOMPARE(ran, QStringList({QStringLiteral("Com_Ini"), QStringLiteral("sql_연결")}));
    QTimer::singleShot(1000, [] { QCoreApplication::exit(99); }); // should the loop start after all
    // An exit() made before a Qt loop starts has no effect on it, so runEventLoop() itself has to
    // return the abort code without entering the loop. Entering it would end in 99 after a second.
    QCOMPARE(main.runEventLoop(), kAbortExitCode);
    QCOMPARE(host.terminateCodes, QList<int>({kAbortExitCode}));
    QVERIFY2(r.ok(), qPrintable(r.report()));
}

void TstGuard::secondErrorAnsweredNoWhileFirstBoxOpen()
{
    tst::TestErrorHost host;
    tst::MessageBoxResponder r;
    // The errors nest: the second guarded step fails while the first box is still open.
    // Expectations are listed in the order the boxes open, so "first" comes before "second"
    // although the second box is answered earlier.
    r.expectContaining(QStringLiteral("first"), kErrChkTitle, ID::Yes).whileOpen([] {
        // Another timer fails while the first box waits; the operator ends there.
        guarded(QStringLiteral("Timer2.Timer"), [] { throw EngineError(eng::ErrDevice, QStringLiteral("second")); });
    });
    r.expectContaining(QStringLiteral("second"), kErrChkTitle, ID::No);
    bool goneOn = false;
    guarded(QStringLiteral("Timer1.Timer"), [&] {
        throw EngineError(eng::ErrDevice, QStringLiteral("first"));
    });
    // The outer Yes arrives after the inner No and must not revive the program, so this step is
    // refused.
    guarded(QStringLiteral("after"), [&] { goneOn = true; });
    QVERIFY2(r.ok(), qPrintable(r.report()));
    QVERIFY(!goneOn);
    QCOMPARE(host.terminateCodes.size(), 1); // the No steps ran once
    QCOMPARE(host.steps.count(QStringLiteral("close tables")), 1);
}

void TstGuard::defaultButton_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("enterAnswer");
    QTest::newRow("Yes/No: Yes") << 36 << ID::Yes;
    // The default button is chosen by adding 256 for the second or 512 for the third to the button
    // set and icon: 36 + 256 = 292 makes No the default, and 3 + 512 = 515 makes Cancel the
    // default.
    QTest::newRow("Yes/No, second default: No") << 36 + 256 << ID::No;
    QTest::newRow("Yes/No/Cancel, third default") << 3 + 512 << ID::Cancel;
    QTest::newRow("OK") << 0 << ID::OK;
}

void TstGuard::defaultButton()
{
    QFETCH(int, style);
    QFETCH(int, enterAnswer);
    tst::ModalDriver d;
    // The key goes to the focused widget, as real typing would, so the initial focus is tested as
    // well. The dialog itself is the fallback when no widget has the focus.
    d.on(QStringLiteral("messagebox"), [](QWidget *w) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Return); });
    QCOMPARE(messagebox(QStringLiteral("송장 인쇄 하시겠습니까?"), style, QStringLiteral(" 인쇄 확인")), enterAnswer);
    QVERIFY2(d.ok(), qPrintable(d.report()));
}

void TstGuard::realTimerBackend()
{
    // Without a test clock the timer runs on a QTimer.
    eng::Clock::install(nullptr);
    int ticks = 0;
    Timer t(QStringLiteral("Timer1"));
    t.onTimer = [&] { ++ticks; };
    t.setInterval(1);
    // Waiting for two ticks shows that the timer repeats and does not fire just once. It polls
    // because real time is not exact.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 2000);
    t.setInterval(0);
    const int stopped = ticks;
    // The wait is twenty times the former interval, long enough for a timer that was still running
    // to add ticks.
    QTest::qWait(20);
    QCOMPARE(ticks, stopped);
}

void TstGuard::timerDeletedByAnotherTick()
{
    // The first timer's tick releases the form that owns the second timer.
    auto *form = new QObject;
    auto *b = new Timer(QStringLiteral("TmrCompany"), form);
    int bTicks = 0;
    b->onTimer = [&] { ++bTicks; };
    Timer a(QStringLiteral("TmrYejung"));
    // Deleting the parent also deletes b, which is due in the very same advance, so the clock must
    // cope with an entry vanishing while it delivers ticks. Setting form to null makes the delete
    // on the second tick harmless.
    a.onTimer = [&] { delete form; form = nullptr; };
    // The order matters: were b started first, it would tick before being deleted and bTicks would
    // be 1.
    a.setInterval(1000); // registered first, ticks first
    b->setInterval(1000);
    m_clock.advance(1000);
    m_clock.advance(1000);
    QCOMPARE(bTicks, 0);
}

// The macro supplies main() with the application object that the widgets and event loops need. The
// moc output is included below because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(TstGuard)
#include "tst_guard.moc"
