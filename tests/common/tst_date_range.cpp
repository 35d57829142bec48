// The date-range boxes on a small host in the running station (the station
// fixture): the day list of the slip day files under both folder rules, F1
// and its browse window, leaving the start box, the calendar.
#include "common/date_range.h"
#include "common/day_list.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "support/modaldriver.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTest>

using namespace st;
using Fixture = tst::StationFixture;

Q_DECLARE_METATYPE(st::StationKind)

namespace {

// The share the settings map drive G: (and C:) to.
const QString kShare = QStringLiteral("share");

void touch(const QString &path)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
}

// Day files as a folder holds them: two days in either case, a file without
// a day, a directory named like a day, and names the pattern leaves out.
void makeDayFiles(const QString &dir)
{
    QVERIFY(QDir().mkpath(dir));
    touch(dir + QStringLiteral("/SO240307.DBF"));
    touch(dir + QStringLiteral("/so240308.dbf"));
    touch(dir + QStringLiteral("/SOMMARY.DBF"));
    QVERIFY(QDir(dir).mkdir(QStringLiteral("SO240309.DBF")));
    touch(dir + QStringLiteral("/YE240306.DBF"));
    touch(dir + QStringLiteral("/SO240305.TXT"));
}

// Maps G: and C: to the share and starts the station again.
void mapShare(Fixture &f)
{
    QFile ini(f.file(QStringLiteral("stations.ini")));
    QVERIFY(ini.open(QIODevice::Append));
    const QByteArray share = f.file(kShare).toUtf8();
    ini.write("\ndrive.G = " + share + "\ndrive.C = " + share + "\n");
    ini.close();
    f.restart(true);
    QVERIFY(f.opened());
}

// A host as a screen would place the boxes: 시작일자1 and 끝일자1.
struct Host {
    explicit Host(Station &s)
        : form(new ui::Form(QStringLiteral("host")))
    {
        form->resize(480, 300);
        start = new StartDateBox(s, form);
        start->setObjectName(QStringLiteral("시작일자1"));
        start->move(20, 20);
        end = new EndDateBox(s, form);
        end->setObjectName(QStringLiteral("끝일자1"));
        end->move(170, 20);
        other = new ui::TextBox(QStringLiteral("Text1"), form);
        other->move(20, 200);
        form->showModeless();
        form->window()->activateWindow();
    }
    ~Host() { delete form; }
    ui::Form *form;
    StartDateBox *start;
    EndDateBox *end;
    ui::TextBox *other;
};

QStringList days(eng::Cursor &c)
{
    QStringList out;
    const int rec = c.eof() ? 0 : c.recno();
    c.scan([&](eng::Cursor &r) { out << r.value(u"FNAME").toText().trimmed(); });
    if (rec)
        c.go(rec);
    return out;
}

// Clicks (or double-clicks) the calendar's selected day, as the mouse does.
void clickSelectedDay(ui::MonthCalendar *c, bool twice)
{
    auto *view = c->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    const QPoint cell = view->visualRect(view->currentIndex()).center();
    if (twice)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    else
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
}

} // namespace

class TstDateRange : public QObject {
    Q_OBJECT
private slots:
    void dayOfName_data();
    void dayOfName();
    void dayList_data();
    void dayList();
    void dayListBrowse();
    void leavingCopiesTheDate();
    void calendar();
    void look();
};

void TstDateRange::dayOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("day");
    QTest::newRow("upper case") << "SO240307.DBF" << "2024/03/07";
    QTest::newRow("lower case") << "so240308.dbf" << "2024/03/08";
    QTest::newRow("blanks around") << "  SO240310.DBF " << "2024/03/10";
    QTest::newRow("no digit third") << "SOMMARY.DBF" << "";
    QTest::newRow("Korean third") << "SO가나다.DBF" << "";
    QTest::newRow("too short") << "SO" << "";
}

void TstDateRange::dayOfName()
{
    QFETCH(QString, name);
    QFETCH(QString, day);
    QCOMPARE(dayOfFileName(name), day);
}

void TstDateRange::dayList_data()
{
    QTest::addColumn<StationKind>("kind");
    QTest::addColumn<QString>("p_dir"); // "-": as the station made it
    QTest::addColumn<QString>("sha_d");
    QTest::addColumn<QString>("files"); // below the program folder
    QTest::addColumn<QStringList>("rows");
    const QStringList three{QStringLiteral("2024/03/07"), QStringLiteral("2024/03/08"), QStringLiteral("2024/03/09")};
    const QString shipPc = kShare + QStringLiteral("/DEXRUN/VANOP/sodbf");
    // The shipping station creates no p_dir: it counts as empty.
    QTest::newRow("shipping: the shipping PC's folder") << StationKind::Shipping << "-" << "G:" << shipPc << three;
    QTest::newRow("status: program folder on F:") << StationKind::Status << "F:\\TAVO\\" << "G:" << "SODBF" << three;
    QTest::newRow("status: shared drive C:") << StationKind::Status << "F:\\TAVO\\" << "C:" << shipPc << three;
    QTest::newRow("status: program folder elsewhere") << StationKind::Status << "-" << "G:" << shipPc << three;
    QTest::newRow("drive not mapped") << StationKind::Shipping << "-" << "Q:" << shipPc << QStringList();
}

void TstDateRange::dayList()
{
    QFETCH(StationKind, kind);
    QFETCH(QString, p_dir);
    QFETCH(QString, sha_d);
    QFETCH(QString, files);
    QFETCH(QStringList, rows);
    Fixture f(Fixture::Options{.kind = kind});
    mapShare(f);
    // The demo's own day file of the day before its work day is none of these.
    QFile::remove(f.file(QStringLiteral("SODBF/SO240306.DBF")));
    makeDayFiles(f.file(files));
    Station &s = f.station();
    if (p_dir != QLatin1String("-"))
        s.g().p_dir = p_dir;
    s.g().sha_d = sha_d;
    eng::Cursor *k17a = s.areas().find(19);
    QVERIFY(k17a);
    QCOMPARE(s.areas().alias(19), QStringLiteral("k17a"));

    Host host(s);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    const int area = host.start->dayListArea();
    QVERIFY(area > 0);
    QVERIFY(area != 19);
    // The private-order view stays where the order dialogs find it.
    QCOMPARE(s.areas().find(19), k17a);
    QCOMPARE(s.areas().alias(19), QStringLiteral("k17a"));

    eng::Cursor &list = s.areas().area(area);
    QCOMPARE(list.value(u"FNAME").toText().trimmed(), rows.isEmpty() ? QString() : rows.last());
    QCOMPARE(days(list), rows);
    QCOMPARE(list.recordCount(), rows.size()); // the rows without a day are gone for good
    // The start box starts on the first day of the month.
    QCOMPARE(host.start->dateBox()->text(), QStringLiteral("2024.03.01"));
}

void TstDateRange::dayListBrowse()
{
    Fixture f(Fixture::Options{.kind = StationKind::Status});
    makeDayFiles(f.file(QStringLiteral("SODBF")));
    f.g().p_dir = QStringLiteral("F:\\TAVO\\");
    Host host(f.station());
    QVERIFY(QTest::qWaitForWindowActive(host.form->window()));
    host.start->dateBox()->setFocus();
    QTRY_VERIFY(host.start->dateBox()->hasFocus());

    // The window opens on the latest day; one row up and closed.
    tst::ModalDriver driver;
    QString title, heading;
    QRect placed;
    driver.on(QStringLiteral("browse"), [&](QWidget *w) {
        title = w->windowTitle();
        placed = QRect(ui::MainWindow::instance()->clientArea()->mapFromGlobal(w->pos()), w->size());
        auto *grid = w->findChild<ui::Grid *>();
        heading = grid->gridModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(grid->columnCount(), 1);
        QVERIFY(!grid->deleteMark());
        QTest::keyClick(grid, Qt::Key_Up);
        tst::closeWindow(w);
    });
    QTest::keyClick(host.start->dateBox(), Qt::Key_F1);
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QCOMPARE(title, QStringLiteral(">  출하 일자 현황 <"));
    QCOMPARE(heading, QStringLiteral(" 일자 "));
    // Rows 5 to 25, columns 40 to 60 of 7 by 15 pixel cells.
    QCOMPARE(placed, QRect(40 * 7, 5 * 15, 21 * 7, 21 * 15));
    QCOMPARE(host.start->dateBox()->text(), QStringLiteral("2024.03.08"));
    QCOMPARE(host.end->dateBox()->text(), QStringLiteral("2024.03.08"));
    // The offscreen platform activates no window after a dialog: the main
    // window, activated again, gives the focus to the control that took it.
    QCOMPARE(host.form->window()->focusWidget(), host.end->dateBox());
    host.form->window()->activateWindow();
    QTRY_VERIFY(host.end->dateBox()->hasFocus());
    // The list is still there for the next F1, which shows the latest day
    // first again; Esc closes it on that row.
    driver.on(QStringLiteral("browse"), [](QWidget *w) { QTest::keyClick(w->findChild<ui::Grid *>(), Qt::Key_Escape); });
    host.start->dateBox()->setFocus();
    QTRY_VERIFY(host.start->dateBox()->hasFocus());
    QTest::keyClick(host.start->dateBox(), Qt::Key_F1);
    QVERIFY2(driver.ok(), qPrintable(driver.report()));
    QCOMPARE(host.end->dateBox()->text(), QStringLiteral("2024.03.09"));
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstDateRange::leavingCopiesTheDate()
{
    Fixture f;
    Host host(f.station());
    QVERIFY(QTest::qWaitForWindowActive(host.form->window()));
    ui::TextBox *box = host.start->dateBox();
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->selectAll();
    tst::typeText(box, QStringLiteral("2024/02/29"));
    QTest::keyClick(box, Qt::Key_Tab);
    QTRY_VERIFY(!box->hasFocus());
    QCOMPARE(box->text(), QStringLiteral("2024.02.29"));
    QCOMPARE(host.end->dateBox()->text(), QStringLiteral("2024.02.29"));

    // A day that does not exist is refused where it was typed: the focus
    // stays and the end box keeps its date.
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->selectAll();
    tst::typeText(box, QStringLiteral("2023.02.29"));
    f.boxes().expectContaining(QStringLiteral("없는 날짜"), QStringLiteral("입력 확인"), 1);
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QVERIFY(box->hasFocus());
    QCOMPARE(host.end->dateBox()->text(), QStringLiteral("2024.02.29"));
}

void TstDateRange::calendar()
{
    Fixture f;
    Host host(f.station());
    QVERIFY(QTest::qWaitForWindowActive(host.form->window()));
    for (DateBox *b : {static_cast<DateBox *>(host.start), static_cast<DateBox *>(host.end)}) {
        QVERIFY(b->d1()->isHidden());
        QVERIFY(!b->b_code);
        QCOMPARE(b->Command1()->toolTip(), QStringLiteral("여기를 클릭하면 달력이 표시 됩니다!!"));
        QVERIFY(b->Command1()->icon().isNull()); // the folder has no bmpico\image1.gif

        b->d1()->setSelectedDate(QDate(2023, 1, 1));
        tst::clickWidget(b->Command1());
        QVERIFY(b->d1()->isVisible());
        QVERIFY(b->b_code);
        QCOMPARE(b->d1()->selectedDate(), QDate(2024, 3, 7)); // today of the station clock
        QVERIFY(b->geometry().contains(b->mapTo(host.form, b->d1()->geometry().bottomRight())));

        tst::clickWidget(b->Command1());
        QVERIFY(b->d1()->isHidden());
        QVERIFY(!b->b_code);
        QTRY_VERIFY(b->dateBox()->hasFocus());

        // A click on a day puts it into the box; the calendar stays.
        tst::clickWidget(b->Command1());
        b->d1()->setSelectedDate(QDate(2024, 3, 20)); // moved there with the keys
        clickSelectedDay(b->d1(), false);
        QCOMPARE(b->dateBox()->text(), QStringLiteral("2024.03.20"));
        QVERIFY(b->d1()->isVisible());
        QVERIFY(b->b_code);

        // A double-click also hides it.
        b->d1()->setSelectedDate(QDate(2024, 3, 22));
        clickSelectedDay(b->d1(), true);
        QCOMPARE(b->dateBox()->text(), QStringLiteral("2024.03.22"));
        QVERIFY(b->d1()->isHidden());
        QVERIFY(!b->b_code);
        QTRY_VERIFY(b->dateBox()->hasFocus());
    }
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

void TstDateRange::look()
{
    Fixture f;
    // The class library's picture "..\bmpico\image1.gif", seen from the
    // CLASS folder (a picture reader tells the format from the content).
    const QString pictures = f.file(QStringLiteral("bmpico"));
    QVERIFY(QDir().mkpath(pictures));
    QImage gif(16, 16, QImage::Format_RGB32);
    gif.fill(Qt::darkBlue);
    QVERIFY(gif.save(pictures + QStringLiteral("/image1.gif"), "PNG"));
    Host host(f.station());
    QVERIFY(!host.start->Command1()->icon().isNull());
    QCOMPARE(host.start->tilde()->text(), QStringLiteral("~"));
    host.end->dateBox()->setValue(eng::Value(QDate(2024, 3, 7)));
    tst::savePng(host.form, QStringLiteral("date_range"));
    tst::clickWidget(host.end->Command1());
    QVERIFY(host.end->d1()->isVisible());
    qInfo("%s", qPrintable(tst::savePng(host.form, QStringLiteral("date_range_calendar"))));
}

QTEST_MAIN(TstDateRange)
#include "tst_date_range.moc"
