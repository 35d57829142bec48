// The choice dialog in the running station (the station fixture): form1
// opens invisible, yesno builds it when the half-second timer fires on the
// test clock, a click on a button closes it with "group/button".
#include "common/choice_dialog.h"
#include "data/station.h"
#include "support/modaldriver.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/timer.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace st;
using Fixture = tst::StationFixture;

// Lets StationKind be a test data column. The macro must stand outside any namespace, hence the
// full name.
Q_DECLARE_METATYPE(st::StationKind)

class TstChoiceDialog : public QObject {
    Q_OBJECT
private slots:
    void captions_data();
    void captions();
    void dialog_data();
    void dialog();
    void refusedArguments_data();
    void refusedArguments();
};

void TstChoiceDialog::captions_data()
{
    // The text is cut into slices of m_leng bytes, one per group, with a Korean letter counting as
    // two bytes.
    QTest::addColumn<QString>("str1");
    QTest::addColumn<int>("m_leng");
    QTest::addColumn<QStringList>("captions"); // groups 1, 2, 3
    // After the second comma: 다 fits bytes 1-3, 라 straddles 3-4 and is left
    // out of both slices, 마 fits 4-6.
    QTest::newRow("Korean after two commas") << "가,나,다라마바사" << 3 << QStringList{"다", "마", "바"};
    // Bytes 1-4, 5-8 and 9-12; the last slice has just two bytes left and is shorter.
    QTest::newRow("Korean, even width") << "가,나,다라마바사" << 4 << QStringList{"다라", "마바", "사"};
    // Without a second comma the slices start at the beginning: 예 is bytes 1-2, the comma 3, 아
    // 4-5, 니 6-7, 오 8-9. 아 and 오 straddle a border and drop out, which leaves the third slice
    // empty.
    QTest::newRow("fewer than two commas") << "예,아니오" << 4 << QStringList{"예,", "니", ""};
    QTest::newRow("no commas, ASCII") << "ABCDEFGHIJKL" << 4 << QStringList{"ABCD", "EFGH", "IJKL"};
    // A is byte 1, 가 2-3, B 4, 나 5-6: 가 is lost between the first two slices.
    QTest::newRow("mixed widths") << ",,A가B나" << 2 << QStringList{"A", "B", "나"};
    QTest::newRow("a third comma is text") << "x,y,1,2,3" << 2 << QStringList{"1,", "2,", "3"};
}

void TstChoiceDialog::captions()
{
    QFETCH(QString, str1);
    QFETCH(int, m_leng);
    QFETCH(QStringList, captions);
    // Groups count from 1, the list from 0.
    for (int r = 1; r <= captions.size(); ++r)
        QCOMPARE(choiceCaption(str1, m_leng, r), captions[r - 1]);
}

void TstChoiceDialog::dialog_data()
{
    QTest::addColumn<StationKind>("kind");
    QTest::addColumn<int>("mcount");
    QTest::addColumn<int>("m_leng");
    QTest::addColumn<QString>("str1");
    QTest::addColumn<int>("y_no");
    // Width is mcount * (button width + 10) + 20, height 63 + 27 per button row. Two groups with
    // m_leng 3 and two rows: 2 * 50 + 20 = 120 and 63 + 54 = 117.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("click"); // group/button
    QTest::newRow("empty y_no, second group")
        << StationKind::Shipping << 2 << 3 << "가,나,다라마바사" << 0 << QSize(120, 90) << QStringList{"다", "마"}
        << "Cr_CmdGrp02/Command1";
    QTest::newRow("second button of the first group")
        << StationKind::Shipping << 2 << 3 << "가,나,다라마바사" << 2 << QSize(120, 117) << QStringList{"다", "마"}
        << "Cr_CmdGrp01/Command2";
    QTest::newRow("three by three, status station")
        << StationKind::Status << 3 << 4 << "ABCDEFGHIJKL" << 3 << QSize(200, 144)
        << QStringList{"ABCD", "EFGH", "IJKL"} << "Cr_CmdGrp03/Command3";
    // Ten groups need both digits of the name: Cr_CmdGrp10 beside the padded Cr_CmdGrp01.
    QTest::newRow("ten groups") << StationKind::Shipping << 10 << 1 << "0123456789" << 1 << QSize(320, 90)
                                << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"} << "Cr_CmdGrp10/Command1";
}

void TstChoiceDialog::dialog()
{
    QFETCH(StationKind, kind);
    QFETCH(int, mcount);
    QFETCH(int, m_leng);
    QFETCH(QString, str1);
    QFETCH(int, y_no);
    QFETCH(QSize, size);
    QFETCH(QStringList, captions);
    QFETCH(QString, click);
    Fixture f(Fixture::Options{.kind = kind});
    // A y_no of 0 stands for an empty argument and gives one button per group.
    const int rows = y_no == 0 ? 1 : y_no;
    const int buttonWidth = m_leng * 10 + 10;
    const QString msg = QStringLiteral("어느 것을 고르시겠습니까?");

    // A failed check inside the handler leaves the handler alone, not the test. This flag tells
    // the test afterwards whether the checks ran to the end.
    bool checked = false;
    tst::ModalDriver driver;
    // Set up before form1 is called, because form1 returns only after the dialog has closed; the
    // checks and the click run while it waits.
    driver.on(QStringLiteral("form1"), [&](QWidget *w) {
        // A failed check must not leave the dialog open.
        const auto closer = qScopeGuard([&checked, w] {
            if (!checked)
                if (auto *fm = qobject_cast<ui::Form *>(w))
                    fm->release();
        });
        auto *form = qobject_cast<ChoiceForm *>(w);
        QVERIFY(form);
        // While the dialog is open, yyes refers to it; after the close the reference must be empty
        // again.
        QCOMPARE(f.g().yyes.get().data(), form);
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        // Invisible and empty until the timer fires.
        QCOMPARE(w->windowOpacity(), 0.0);
        // One millisecond short of the half second nothing may have been built. The test clock
        // makes this exact without waiting.
        f.clock().advance(499);
        QVERIFY(!w->findChild<UserCmdGroup *>());
        f.clock().advance(1);
        QVERIFY(!form->Timer1()->running()); // one shot
        QCOMPARE(w->windowOpacity(), 1.0);

        QCOMPARE(w->size(), size);
        QCOMPARE(w->windowTitle(), QStringLiteral("선택"));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(Qt::black));
        auto *message = w->findChild<ui::Label *>(QStringLiteral("Label1"));
        QVERIFY(message);
        QCOMPARE(message->text(), msg);
        QCOMPARE(message->geometry(), QRect(3, 10, size.width() - 6, 25));
        QCOMPARE(message->palette().color(QPalette::Window), QColor(255, 255, 0));
        QVERIFY(message->font().bold());
        QCOMPARE(message->font().pointSize(), 12);
        const QList<UserCmdGroup *> groups = w->findChildren<UserCmdGroup *>();
        QCOMPARE(groups.size(), mcount);
        for (int r = 1; r <= mcount; ++r) {
            auto *g = w->findChild<UserCmdGroup *>(QStringLiteral("Cr_CmdGrp%1").arg(r, 2, 10, QLatin1Char('0')));
            QVERIFY(g);
            QCOMPARE(g->tabIndex(), r - 1);
            // With buttons 40 wide the groups start at x = 10, 60, and so on: the button width
            // plus a gap of 10.
            QCOMPARE(g->pos(), QPoint((r - 1) * (buttonWidth + 10) + 10, 50));
            QCOMPARE(g->palette().color(QPalette::Window), QColor(0, 255, 0));
            const QList<QPushButton *> buttons = g->findChildren<QPushButton *>();
            QCOMPARE(buttons.size(), rows);
            for (QPushButton *b : buttons) {
                QCOMPARE(b->text(), captions[r - 1]); // every button shows its group's caption
                QCOMPARE(b->size(), QSize(buttonWidth, 25));
                QVERIFY(b->font().bold());
            }
            // Buttons 25 high with 2 between them: two rows give 2 * 27 - 2 = 52.
            QCOMPARE(g->size(), QSize(buttonWidth, rows * 27 - 2));
        }
        // One row is enough for a picture, and it has to be taken before the click closes the
        // dialog.
        if (QTest::currentDataTag() == QByteArray("second button of the first group"))
            qInfo("%s", qPrintable(tst::savePng(w, QStringLiteral("choice_dialog"))));
        // Set before the click, so that the guard does not touch a form the click has already
        // closed.
        checked = true;
        // The groups use the same button names, so the group is looked up first and the button
        // inside it.
        QWidget *button = w->findChild<QWidget *>(click.section(u'/', 0, 0))->findChild<QWidget *>(click.section(u'/', 1));
        tst::clickWidget(button);
    });
    const QString result = form1(f.station(), msg, QStringLiteral("선택"), mcount, m_leng, str1, y_no);
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QVERIFY(checked);
    // The prefix "Cr_CmdGrp" has 9 characters and "Command" has 7; the numbers follow them.
    const int group = click.mid(9, 2).toInt();
    const int button = click.section(u'/', 1).mid(7).toInt();
    // The group is returned counting from 0, the button from 1: a click on Cr_CmdGrp02/Command1
    // gives "1/1", on Cr_CmdGrp01/Command2 "0/2".
    QCOMPARE(result, QStringLiteral("%1/%2").arg(group - 1).arg(button));
    QVERIFY(!f.g().yyes.get().isSet()); // released
    // The status station creates no yyes: the dialog's reference stays its own.
    QCOMPARE(f.g().find(u"yyes") != nullptr, kind == StationKind::Shipping);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstChoiceDialog::refusedArguments_data()
{
    // A y_no of 0 is not among the refused values, since it means one button.
    QTest::addColumn<int>("mcount");
    QTest::addColumn<int>("m_leng");
    QTest::addColumn<int>("y_no");
    QTest::newRow("no group") << 0 << 3 << 1;
    QTest::newRow("negative buttons") << 2 << 3 << -1;
    // By the width rule m_leng * 10 + 10, a value of -1 would give buttons 0 pixels wide.
    QTest::newRow("negative width") << 2 << -1 << 1;
}

// A dialog without buttons, without title bar and close box, could never be
// closed: it does not open.
void TstChoiceDialog::refusedArguments()
{
    QFETCH(int, mcount);
    QFETCH(int, m_leng);
    QFETCH(int, y_no);
    Fixture f;
    tst::ModalDriver driver;
    try {
        form1(f.station(), QStringLiteral("?"), QStringLiteral("선택"), mcount, m_leng, QStringLiteral("가,나,다"), y_no);
        // Reached if form1 returns without an exception. QFAIL records the failure and returns, so
        // the catch below cannot hide it.
        QFAIL("form1 opened");
    } catch (const eng::EngineError &e) {
        QCOMPARE(e.number(), int(eng::ErrInvalidArgument));
    }
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    // A refused call must leave no reference to a form behind.
    QVERIFY(!f.g().yyes.get().isSet());
}

QTEST_MAIN(TstChoiceDialog)
#include "tst_choice_dialog.moc"
