// The truck picker on a real 차량 view: SQLite (tst_car_view_sqlite) and
// PostgreSQL through ODBC (tst_car_view_pg): the duplicate question, the
// sequence number of an added truck, retval by position and a driver whose
// last Korean character does not fit the console's 8 bytes.
#include "server/serverfixture.h"

#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/cp949.h"
#include "engine/local_table.h"
#include "engine/viewcursor.h"
#include "masters/car_picker.h"
#include "picker_test.h"
#include "support/responder.h"

#include <QTemporaryDir>

using namespace st;

namespace {

// One row for addTrucks; cno holds the number as stored, right-aligned in four characters, so
// truck 12 is "  12".
struct Truck {
    QString cno, name;
    double tare = 0;
    int carno = 0;
};

} // namespace

// The connection is opened once for all tests, while the station with its truck view and queue
// table is built anew for each test and each data row. Trucks are inserted and counted directly
// over the connection, past the view.
class TstCarView : public QObject {
    Q_OBJECT
    tst::Backend m_backend{kPg};
    // Declared before m_s, because the station's view works on this connection and members are
    // destroyed in reverse order.
    std::unique_ptr<eng::Connection> m_c;
    QTemporaryDir m_dir;
    std::unique_ptr<Station> m_s;

    void addTrucks(const QList<Truck> &trucks)
    {
        for (const Truck &t : trucks)
            m_c->exec(QStringLiteral("INSERT INTO \"car\" (\"cno\", \"name\", \"bincar\", \"carno\") VALUES (?, ?, ?, ?)"),
                      {t.cno, t.name, t.tare, double(t.carno)});
    }
    // Counts on the server, so a truck that only the view holds is not counted; the leading blanks
    // are part of the comparison.
    int trucks(const QString &cno)
    {
        return m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"car\" WHERE \"cno\" = ?"), {cno}).toInt();
    }
    QString openCar(tst::ModalDriver::Action inside)
    {
        return tst::openPickerAs(*m_s, QStringLiteral("car"), std::move(inside));
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase keeps the test functions from running, so they need not check
        // m_c.
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_c = m_backend.open();
    }
    void init()
    {
        // The table is emptied before the view opens on it. The tests insert their trucks later,
        // so they need the picker to work on rows read after that.
        tst::Backend::clear(*m_c, {QStringLiteral("CAR")});
        m_s = std::make_unique<Station>(StationKind::Shipping, m_dir.path());
        auto view = std::make_unique<eng::ViewCursor>(tst::container().requireView(QStringLiteral("차량")), *m_c);
        view->open();
        m_s->areas().open(5, std::move(view), QStringLiteral("im_car"));
        const QString queue = eng::LocalTable::create(m_dir.filePath(QStringLiteral("ch_ip1")), queueFields());
        eng::LocalTable &q = m_s->areas().useTable(1, queue, QStringLiteral("ch_ip1"));
        for (int i = 0; i < kQueueRows; ++i)
            q.appendBlank();
        // Appending leaves the cursor on the last blank row; the tests start with the queue on its
        // first.
        q.goTop();
    }
    // The station goes before the next init empties the table and creates ch_ip1 again under the
    // same path.
    void cleanup() { m_s.reset(); }

    void duplicateNumber_data();
    void duplicateNumber();
    void resultAndDriver();
};

void TstCarView::duplicateNumber_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<int>("twelves"); // trucks "  12" afterwards
    QTest::newRow("12 again asks, No adds nothing") << QStringLiteral("  12") << int(ui::ID::No) << 1;
    QTest::newRow("12 again asks, Yes adds a second") << QStringLiteral("  12") << int(ui::ID::Yes) << 2;
    QTest::newRow("1234 is another truck") << QStringLiteral("1234") << 0 << 1;
}

// A typed 12 is the stored "  12", whole: it is never taken for the
// beginning of 1234. The sequence number follows the highest.
void TstCarView::duplicateNumber()
{
    QFETCH(QString, stored);
    QFETCH(int, answer);
    QFETCH(int, twelves);
    // The highest sequence number, 7, is in the first row and not the last, so an added truck must
    // get 8; counting on from the last row's 3 would give 4.
    addTrucks({{stored, QStringLiteral("김영수"), 11.42, 7}, {QStringLiteral("3521"), QStringLiteral("이강호"), 11.05, 3}});
    tst::MessageBoxResponder boxes;
    if (answer)
        boxes.expect(QStringLiteral("이미 등록된 코드입니다\r새로 등록 하시게습니까?"), QStringLiteral("중복확인"), answer);
    // After No the script still presses the add button, and that press must ask for a number
    // instead of adding a row.
    if (answer == ui::ID::No)
        boxes.expect(QStringLiteral("추가할 차량번호 입력해주세요!!!"), QString(), ui::ID::OK);
    m_s->g().head = 10;
    m_s->g().isediting = true;
    openCar([&](QWidget *w) {
        tst::typeAndTab(w, QStringLiteral("Text3"), QStringLiteral("12"));
        tst::typeAndTab(w, QStringLiteral("Text4"), QStringLiteral("박철민"));
        tst::press(w, QStringLiteral("_command1"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QVERIFY2(boxes.ok(), qPrintable(boxes.report()));
    QCOMPARE(trucks(QStringLiteral("  12")), twelves);
    if (answer != ui::ID::No) {
        // After Yes two trucks are "  12", the stored one with 7 and the new one with 8; the
        // descending order puts the new one in front.
        const eng::SqlRows r = m_c->query(QStringLiteral("SELECT \"carno\", \"maxno\", \"name\" FROM \"car\" WHERE \"cno\" = ? ORDER BY \"carno\" DESC"),
                                          {QStringLiteral("  12")});
        QCOMPARE(r.rows.front()[0].toInt(), 8);
        QCOMPARE(r.rows.front()[1].toInt(), 0);
        QCOMPARE(r.rows.front()[2].toString().trimmed(), QStringLiteral("박철민"));
    }
}

// retval by position, and a nine-byte driver whose last character is
// Korean reaching the console's driver box and the queue as 8 bytes,
// the character dropped whole.
void TstCarView::resultAndDriver()
{
    const QString driver = QStringLiteral("ABC김DE이"); // 3 + 2 + 2 + 2 bytes
    QCOMPARE(eng::cp949::width(driver), 9);
    addTrucks({{QStringLiteral("  75"), QStringLiteral("서정훈"), 10.95, 1}, {QStringLiteral(" 812"), driver, 9.5, 2}});
    tst::HostForm host({QStringLiteral("Text22"), QStringLiteral("Text35")});
    Globals &g = m_s->g();
    g.form_chk = &host;
    g.head = 0;
    g.bp1_sele = 1;
    // Row 2 in number order is " 812", after "  75"; Enter in the grid takes it without a search.
    g.car_RECNO = 2;
    const QString r = openCar([](QWidget *w) { QTest::keyClick(tst::child(w, QStringLiteral("Grid1")), Qt::Key_Return); });
    QCOMPARE(r.mid(0, 4), QStringLiteral(" 812"));
    QCOMPARE(r.mid(4, 1), QStringLiteral(" "));
    QCOMPARE(r.mid(5, 6), QStringLiteral("  9.50"));
    QCOMPARE(r.mid(11, 1), QStringLiteral(" "));
    // retval keeps all nine bytes of the name; only the box and the queue get the shortened one.
    QCOMPARE(r.mid(12).trimmed(), driver);
    // ABC, 김 and DE take 3 + 2 + 2 = 7 bytes; 이 would need bytes 8 and 9, so it is left out and
    // byte 8 stays free.
    const QString fitted = QStringLiteral("ABC김DE");
    QCOMPARE(host.box(QStringLiteral("Text35")), fitted);
    const QString queued = m_s->areas().area(QStringLiteral("ch_ip1")).value(u"name").toText();
    QCOMPARE(queued.trimmed(), fitted);
    bool ok = false;
    // Half a Korean character at the end of the queued name would make the decoding report
    // failure.
    eng::cp949::decode(eng::cp949::encode(queued), &ok);
    QVERIFY(ok);
    // The width stays 8 although the name fills only 7 bytes.
    QCOMPARE(eng::cp949::width(consoleDriver(driver)), 8);
}

QTEST_MAIN(TstCarView)
#include "tst_car_view.moc"
