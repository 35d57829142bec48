// The clock reloj: its geometry as a table, the fixed size, relojactivo on
// a test clock, the face colour and a look at both sizes.
#include "common/reloj.h"
#include "engine/clock.h"
#include "support/modaldriver.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/timer.h"

#include <QColorDialog>
#include <QScopeGuard>
#include <QTest>

using namespace st;

namespace {
// Angles and tips come from division and trigonometry, so equal results can differ in the last
// bits; this margin is far below a pixel.
constexpr double kTol = 1e-6;

bool near(double a, double b)
{
    return std::abs(a - b) < kTol;
}
} // namespace

class TstReloj : public QObject {
    Q_OBJECT
private slots:
    void hands_data();
    void hands();
    void marks_data();
    void marks();
    void fixedSize();
    void relojactivo();
    void faceColour();
    void look();
};

void TstReloj::hands_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("hour");
    QTest::addColumn<double>("minute");
    QTest::addColumn<double>("second");
    // One character for each hand, a slash or a backslash. In the source a backslash is written
    // twice, so the 09:30 row holds three characters, not four.
    QTest::addColumn<QString>("slants"); // hour, minute, second
    QTest::addColumn<QPointF>("hourTip");
    // The hour tip is 0.55 of the radius from the centre. At size 100 that is 50 + 50 * 0.55 =
    // 77.5, level with the centre.
    QTest::newRow("03:00:00") << 100 << QTime(3, 0) << 90.0 << 0.0 << 0.0 << "///" << QPointF(77.5, 50);
    QTest::newRow("03:00:00 small") << 50 << QTime(3, 0) << 90.0 << 0.0 << 0.0 << "///" << QPointF(38.75, 25);
    // The hour hand moves between the hours: 9.5 * 30 = 285 degrees, which is 15 above the
    // horizontal on the left. The tip is therefore left by the cosine and up by the sine of 15.
    QTest::newRow("09:30:00") << 100 << QTime(9, 30) << 285.0 << 180.0 << 0.0 << "\\//"
                              << QPointF(50 - 50 * 0.55 * std::cos(qDegreesToRadians(15.0)),
                                         50 - 50 * 0.55 * std::sin(qDegreesToRadians(15.0)));
    // Seconds move the hour hand but not the minute hand: 6 h 15 min 30 s is 6.2583 * 30 = 187.75
    // degrees, while the minute hand stays at 15 * 6 = 90.
    QTest::newRow("06:15:30") << 100 << QTime(6, 15, 30) << 187.75 << 90.0 << 180.0 << "///"
                              << QPointF(50 - 27.5 * std::sin(qDegreesToRadians(7.75)),
                                         50 + 27.5 * std::cos(qDegreesToRadians(7.75)));
    // 43199 is the time in seconds since twelve. Divided by 3600 and times 30, it puts the hour
    // hand just short of 360, so the tip lies slightly left of the vertical.
    QTest::newRow("11:59:59") << 50 << QTime(11, 59, 59) << (43199.0 / 3600.0) * 30 << 354.0 << 354.0 << "\\\\\\"
                              << QPointF(25 - 25 * 0.55 * std::sin(qDegreesToRadians(360 - 43199.0 / 120.0)),
                                         25 - 25 * 0.55 * std::cos(qDegreesToRadians(360 - 43199.0 / 120.0)));
    // The hour is taken modulo twelve: 3600 + 45 * 60 + 15 = 6315 seconds, or 52.625 degrees. The
    // null point tells hands() to leave out the tip check.
    QTest::newRow("13:45:15 wraps to one") << 100 << QTime(13, 45, 15) << (6315.0 / 3600.0) * 30 << 270.0 << 90.0
                                           << "///" << QPointF();
}

void TstReloj::hands()
{
    QFETCH(int, size);
    QFETCH(QTime, time);
    QFETCH(double, hour);
    QFETCH(double, minute);
    QFETCH(double, second);
    QFETCH(QString, slants);
    QFETCH(QPointF, hourTip);
    const RelojHands h = relojHands(QSize(size, size), time);
    QVERIFY2(near(h.hour.angle, hour), qPrintable(QString::number(h.hour.angle)));
    QCOMPARE(h.minute.angle, minute);
    QCOMPARE(h.second.angle, second);
    // The empty QString in front makes each + append a character to a string.
    QCOMPARE(QString() + h.hour.slant + h.minute.slant + h.second.slant, slants);
    QCOMPARE(h.hour.factor, 0.55);
    QCOMPARE(h.minute.factor, 0.85);
    QCOMPARE(h.second.factor, 0.95);
    QCOMPARE(h.hour.lineWidth, 2);
    QCOMPARE(h.second.lineWidth, 1);
    if (!hourTip.isNull())
        QVERIFY2(near(h.hour.tip.x(), hourTip.x()) && near(h.hour.tip.y(), hourTip.y()),
                 qPrintable(QStringLiteral("%1,%2").arg(h.hour.tip.x()).arg(h.hour.tip.y())));
    const double c = size / 2.0;
    for (const RelojHand *hand : {&h.hour, &h.minute, &h.second}) {
        // The line object runs from the centre to the tip.
        const QPointF from = hand->from(), to = hand->to();
        const bool centreToTip = (near(from.x(), c) && near(from.y(), c) && near(to.x(), hand->tip.x()) && near(to.y(), hand->tip.y()));
        // The opposite order passes too, so the check does not depend on which end from() returns.
        const bool tipToCentre = (near(to.x(), c) && near(to.y(), c) && near(from.x(), hand->tip.x()) && near(from.y(), hand->tip.y()));
        QVERIFY2(centreToTip || tipToCentre, qPrintable(QString::number(hand->angle)));
        // Zero is accepted, so a hand that stands upright or lies level may have a flat box.
        QVERIFY(hand->box.width() >= 0 && hand->box.height() >= 0);
    }
    // A hand at 0 points up, at 180 down.
    if (minute == 0.0)
        QVERIFY(near(h.minute.tip.x(), c) && near(h.minute.tip.y(), c - c * 0.85));
    // Widget y grows downwards, so a hand pointing down has the larger y: 50 + 42.5 = 92.5 in the
    // 09:30 row.
    if (minute == 180.0)
        QVERIFY(near(h.minute.tip.x(), c) && near(h.minute.tip.y(), c + c * 0.85));
}

void TstReloj::marks_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("minute");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("left");
    // A mark is 4 pixels wide. On an axis it is centred, 50 - 2 = 48, and at the far edge it is
    // pulled in by its whole width, as in 100 - 4 = 96 for three o'clock.
    QTest::newRow("100 twelve") << 100 << 0 << 0.0 << 48.0;
    QTest::newRow("100 three") << 100 << 15 << 48.0 << 96.0;
    QTest::newRow("100 six") << 100 << 30 << 96.0 << 48.0;
    QTest::newRow("100 nine") << 100 << 45 << 48.0 << 0.0;
    // Off the axes the mark's corner sits on the circle, moved in by 4 on the right half: left is
    // 50 + 25 - 4 = 71, while top keeps the plain 50 - 43.3.
    QTest::newRow("100 one") << 100 << 5 << 50 - 50 * std::sqrt(3.0) / 2 << 71.0;
    QTest::newRow("50 twelve") << 50 << 0 << 0.0 << 23.0;
    QTest::newRow("50 three") << 50 << 15 << 23.0 << 46.0;
    QTest::newRow("50 six") << 50 << 30 << 46.0 << 23.0;
    QTest::newRow("50 nine") << 50 << 45 << 23.0 << 0.0;
    // The mirror case: in the lower half top moves up by 4, to 33.5, and on the left half left
    // stays where the circle puts it.
    QTest::newRow("50 eight") << 50 << 40 << 25 + 25 * 0.5 - 4 << 25 - 25 * std::sqrt(3.0) / 2;
}

void TstReloj::marks()
{
    QFETCH(int, size);
    QFETCH(int, minute);
    QFETCH(double, top);
    QFETCH(double, left);
    const RelojFace f = relojFace(QSize(size, size));
    QCOMPARE(f.marks.size(), 12);
    QCOMPARE(f.centre, QPointF(size / 2.0, size / 2.0));
    // The marks start at twelve and go clockwise in steps of five minutes, so minute 15 is index
    // 3.
    const RelojMark &m = f.marks.at(minute / 5);
    QCOMPARE(m.minute, minute);
    QVERIFY2(near(m.top, top) && near(m.left, left), qPrintable(QStringLiteral("%1,%2").arg(m.top).arg(m.left)));
    // Every mark lies on the face.
    for (const RelojMark &k : f.marks)
        QVERIFY(k.top >= 0 && k.left >= 0 && k.top + kRelojMarkSize <= size && k.left + kRelojMarkSize <= size);
}

void TstReloj::fixedSize()
{
    eng::TestClock clock;
    eng::Clock::install(&clock);
    // A failed QCOMPARE returns from the function at once, so the guard does the uninstalling. It
    // is declared after the clock and runs before the clock is destroyed, leaving no pointer to a
    // dead object.
    const auto restore = qScopeGuard([] { eng::Clock::install(nullptr); });
    for (int size : {kRelojVomuSize, kRelojSize}) {
        reloj r(size);
        QCOMPARE(r.size(), QSize(size, size));
        // The size handlers run dibuja and actualiza once; actualiza puts
        // the size back without calling them again.
        r.setWidth(size + 30);
        QCOMPARE(r.size(), QSize(size, size));
        r.setHeight(10);
        QCOMPARE(r.size(), QSize(size, size));
        QCOMPARE(r.face().size, QSize(size, size));
        // Index 3 is the mark at three o'clock, which touches the right edge. It shows that the
        // face was computed for the restored size and not for the size asked for.
        QCOMPARE(r.face().marks.at(3).left, size - 4.0);
    }
}

void TstReloj::relojactivo()
{
    eng::TestClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 0, 0)));
    eng::Clock::install(&clock);
    const auto restore = qScopeGuard([] { eng::Clock::install(nullptr); });
    reloj r(kRelojVomuSize);
    // The widget has to be shown, because isVisible() on the STOP label further down is true only
    // when its parent is visible too.
    r.show();
    QVERIFY(r.relojactivo());
    QVERIFY(r.lblStop()->isHidden());
    QCOMPARE(r.hands().second.angle, 0.0);
    clock.advance(1000);
    QCOMPARE(r.hands().second.angle, 6.0);

    r.setRelojactivo(false);
    QVERIFY(!r.tmrReloj()->running());
    QVERIFY(r.lblStop()->isVisible());
    QCOMPARE(r.lblStop()->text(), QStringLiteral(" STOP"));
    // QRect::center() works in whole pixels, so the middle may be off by one.
    QVERIFY(qAbs(r.lblStop()->geometry().center().x() - 50) <= 1);
    QVERIFY(qAbs(r.lblStop()->geometry().center().y() - 50) <= 1);
    // The test clock goes on to 09:00:04 while the hands stay at the last tick drawn.
    clock.advance(3000);
    QCOMPARE(r.hands().second.angle, 6.0);

    r.setRelojactivo(true);
    QVERIFY(r.lblStop()->isHidden());
    QCOMPARE(r.hands().second.angle, 6.0); // until the next tick
    clock.advance(1000);
    // The hands are set from the clock's time, not moved one step per tick: a step would give 12
    // degrees here, but 5 seconds give 30.
    QCOMPARE(r.hands().second.angle, 30.0); // 09:00:05
    QCOMPARE(r.hands().hour.angle, 270.0 + 5 * 30 / 3600.0);
}

void TstReloj::faceColour()
{
    eng::TestClock clock;
    eng::Clock::install(&clock);
    const auto restore = qScopeGuard([] { eng::Clock::install(nullptr); });
    reloj r(kRelojVomuSize);
    r.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    QCOMPARE(r.colorfondo(), ui::rgb(255, 255, 255));
    QCOMPARE(r.faceColor(), ui::rgb(255, 255, 255));
    r.setColorfondo(ui::rgb(10, 20, 30));
    // The property returns the value it was given, while the face takes a different colour, so the
    // two are compared separately.
    QCOMPARE(r.colorfondo(), ui::rgb(10, 20, 30));
    QCOMPARE(r.faceColor(), ui::rgb(188, 222, 222));

    tst::ModalDriver driver;
    // The answer is registered before the click, because a modal dialog opens while the click is
    // being handled.
    driver.on(QStringLiteral("getcolor"), [](QWidget *w) {
        auto *d = qobject_cast<QColorDialog *>(w);
        d->setCurrentColor(QColor(200, 100, 50));
        d->accept();
    });
    // This point is about 22 pixels from the centre, well inside the radius of 50.
    QTest::mouseClick(&r, Qt::LeftButton, {}, QPoint(30, 60)); // on the face
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QCOMPARE(r.faceColor(), ui::rgb(200, 100, 50));

    // A cancelled dialog keeps the colour; the second hand asks as well.
    driver.on(QStringLiteral("getcolor"), tst::act::close());
    // The midpoint lies on the hand whichever end from() returns.
    const QPointF onHand = (r.hands().second.from() + r.hands().second.to()) / 2;
    QTest::mouseClick(&r, Qt::LeftButton, {}, onHand.toPoint());
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QCOMPARE(r.faceColor(), ui::rgb(200, 100, 50));

    // Outside the circle nothing opens (the modal driver would report it).
    QTest::mouseClick(&r, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
}

void TstReloj::look()
{
    // At 10:08:40 the hands stand near 304, 48 and 240 degrees, far enough apart to be told from
    // each other in the pictures.
    eng::TestClock clock(QDateTime(QDate(2024, 3, 7), QTime(10, 8, 40)));
    eng::Clock::install(&clock);
    const auto restore = qScopeGuard([] { eng::Clock::install(nullptr); });
    for (int size : {kRelojVomuSize, kRelojSize}) {
        reloj r(size);
        r.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r));
        // The pictures are for a person to look at; nothing compares them. Each size is saved
        // running and then stopped, and the log shows what savePng returns.
        qInfo("%s", qPrintable(tst::savePng(&r, QStringLiteral("reloj_%1").arg(size))));
        r.setRelojactivo(false);
        qInfo("%s", qPrintable(tst::savePng(&r, QStringLiteral("reloj_%1_stop").arg(size))));
    }
}

QTEST_MAIN(TstReloj)
#include "tst_reloj.moc"
