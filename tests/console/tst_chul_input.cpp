// The production-entry panel chul_input: its rules as tables (the proposal,
// the plant digit, the mortar rows), and the panel on a test host form in
// the shipping station on a demo folder, driven by keyboard: truck,
// schedule, quantities, time, plant digit, mix, mortar and the keypad's
// plus; the queue rows, the server copy, the slip and the rows that leave.
#include "console/chul_input.h"
#include "console/chul_input_rules.h"
#include "console/panel_server.h"
#include "console/production_queue.h"
#include "console/slip_issue.h"
#include "data/local_layouts.h"
#include "masters/picker_call.h"
#include "data/station.h"
#include "engine/connection.h"
#include "engine/cursor.h"
#include "engine/local_table.h"
#include "engine/numbers.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace st;

namespace {

const QString kDay = QStringLiteral("2024.03.07");

// A host form as a plant that carries the panel would offer it: a message
// line, a status caption, both queues and the schedule grid.
class HostForm : public ui::Form, public ChulInputHost {
public:
    explicit HostForm(Station &s)
        : ui::Form(QStringLiteral("chul_host"))
    {
        resize(800, 420);
        m_text8 = new ui::TextBox(QStringLiteral("text8"), this);
        m_text8->setGeometry(10, 380, 780, 26);
        m_text8->setReadOnly(true);
        m_label27 = new ui::Label(QStringLiteral("label27"), QString(), this);
        m_label27->setGeometry(10, 350, 300, 24);
        auto queueGrid = [&](const QString &name, int area, int x) {
            auto *g = new ui::Grid(name, this);
            g->setRecordSource(&s.areas().area(area));
            g->setColumns({{.name = QStringLiteral("Column1"), .header = QStringLiteral("No"), .field = QStringLiteral("code"), .width = 40},
                           {.name = QStringLiteral("Column2"), .header = QStringLiteral("차No"), .field = QStringLiteral("cno"), .width = 60},
                           {.name = QStringLiteral("Column3"), .header = QStringLiteral("생산"), .field = QStringLiteral("lube"), .width = 60},
                           {.name = QStringLiteral("Column4"), .header = QStringLiteral("인쇄"), .field = QStringLiteral("s_lube"), .width = 60}});
            g->setGeometry(x, 10, 250, 180);
            return g;
        };
        m_grid1 = queueGrid(QStringLiteral("grid1"), 1, 10);
        m_grid5 = queueGrid(QStringLiteral("grid5"), 2, 270);
        m_grid3 = new ui::Grid(QStringLiteral("grid3"), this);
        m_grid3->setRecordSource(&s.areas().area(QStringLiteral("chul_yejung")));
        m_grid3->setColumns({{.name = QStringLiteral("Column1"), .header = QStringLiteral("종류"), .field = QStringLiteral("HON"), .width = 40},
                             {.name = QStringLiteral("Column2"), .header = QStringLiteral("No"), .field = QStringLiteral("CODE"), .width = 40},
                             {.name = QStringLiteral("Column3"), .header = QStringLiteral("거래처"), .field = QStringLiteral("SAHO"), .width = 170}});
        m_grid3->setGeometry(530, 10, 260, 180);
        panel = new ChulInputPanel(s, *this, this);
        panel->move(20, 196);
    }
    ui::Form *form() override { return this; }
    ui::TextBox *text8() override { return m_text8; }
    ui::Label *label27() override { return m_label27; }
    ui::Grid *grid1() override { return m_grid1; }
    ui::Grid *grid5() override { return m_grid5; }
    ui::Grid *grid3() override { return m_grid3; }
    TruckList *car_review1() override { return nullptr; }
    void tot_yejung() override { ++totals; }
    void DATA_SEND() override { ++sends; }
    void refresh() override { ui::Form::refresh(); }

    ChulInputPanel *panel = nullptr;
    int totals = 0, sends = 0;

private:
    ui::TextBox *m_text8;
    ui::Label *m_label27;
    ui::Grid *m_grid1, *m_grid5, *m_grid3;
};

struct Host {
    Host()
    {
        // On the station's main window, as a main form stands there.
        ui::MainWindow *window = f.station().window();
        window->show();
        form = new HostForm(f.station());
        form->showModeless();
        ready = QTest::qWaitForWindowActive(window) && form->isVisible();
    }
    ~Host() { form->release(); }
    eng::Cursor &queue(int plant) { return f.station().areas().area(plant); }
    eng::Connection &server() { return *f.station().nhnd(); }
    eng::Cursor &yejung() { return f.station().areas().area(QStringLiteral("chul_yejung")); }
    QWidget *at(const char *name) { return form->panel->control(QLatin1String(name)); }
    QString text(const char *name) { return form->panel->box(QLatin1String(name))->value().trimmed(); }
    QString said() { return form->text8()->value(); }
    // A schedule of the work day of that kind with at least 6 t left, its number.
    int scheduleWithRoom(int hon = 0)
    {
        eng::Cursor &y = yejung();
        for (y.goTop(); !y.eof(); y.skip())
            if (y.value(u"JAN").toNumber() >= 6 && y.value(u"HON").toNumber() == hon)
                return int(y.value(u"CODE").toNumber());
        return 0;
    }
    // Fills queue rows up to row (exclusive) with stand-in orders.
    void occupyUntil(int plant, int row)
    {
        eng::Cursor &q = queue(plant);
        for (int r = 1; r < row; ++r) {
            q.go(r);
            if (q.value(u"code").toNumber() == 0)
                q.replace(u"code", eng::Value(99.0));
        }
    }
    int copies(int plant)
    {
        return server().scalar(QStringLiteral("SELECT COUNT(*) FROM \"ch_ip%1\"").arg(plant)).toInt();
    }
    int slips(int code)
    {
        return server().scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\" WHERE \"date\" = ? AND \"code\" = ?"), {kDay, double(code)}).toInt();
    }
    // The road of an entry by keyboard: truck, schedule, (mortar), quantities,
    // time, plant digit, production mix; ends in the mix box.
    void enter(const QString &truck, int code, const QString &digit, const QString &ratio = {}, const QString &mortar = {},
               const QString &time = QStringLiteral("0930"))
    {
        form->panel->start();
        tst::typeInto(form->panel, QStringLiteral("Text60"), truck);
        QWidget *combo = at("Combo1");
        QVERIFY2(combo->hasFocus(), qPrintable(f.boxes().report() + said()));
        tst::typeText(combo, QString::number(code));
        QTest::keyClick(combo, Qt::Key_Tab);
        QVERIFY(at("Text67")->hasFocus());
        if (!ratio.isEmpty()) {
            QTest::keyClick(at("Text67"), Qt::Key_F4);
            QVERIFY(at("Combo2")->hasFocus());
            auto *c2 = static_cast<QComboBox *>(at("Combo2"));
            c2->setCurrentIndex(c2->findText(ratio));
            QTest::keyClick(c2, Qt::Key_Tab);
            QVERIFY(at("Text6")->hasFocus());
            tst::typeInto(form->panel, QStringLiteral("Text6"), mortar);
            QVERIFY(at("Text67")->hasFocus());
        }
        QTest::keyClick(at("Text67"), Qt::Key_Tab);
        QVERIFY(at("Text68")->hasFocus());
        QTest::keyClick(at("Text68"), Qt::Key_Tab);
        QVERIFY(at("Text69")->hasFocus());
        tst::typeInto(form->panel, QStringLiteral("Text69"), time);
        QVERIFY(at("Text70")->hasFocus());
        tst::typeInto(form->panel, QStringLiteral("Text70"), digit);
        QVERIFY(at("Text1")->hasFocus());
    }
    void plus() { QTest::keyClick(at("Text1"), Qt::Key_Plus, Qt::KeypadModifier); }

    tst::StationFixture f;
    HostForm *form = nullptr;
    bool ready = false;
};

} // namespace

class TstChulInput : public QObject {
    Q_OBJECT
private slots:
    void proposal_data();
    void proposal();
    void plantDigit_data();
    void plantDigit();
    void mortarRows();
    void linkOffIssuesAndRowsLeave_data();
    void linkOffIssuesAndRowsLeave();
    void linkOnRow3SendsAndOrderStays();
    void linkOnRow4SendsNothingButAsks();
    void slipWithoutProductionIssuedWithoutAsking();
    void failedServerCopyIsSaid();
    void refusedIssueKeepsTheOrder();
    void refusals();
    void pickersWithTheirHandOver();
    void look();
};

void TstChulInput::proposal_data()
{
    QTest::addColumn<double>("jan");
    QTest::addColumn<double>("tons");
    QTest::addColumn<bool>("stop");
    QTest::newRow("7.5") << 7.5 << 6.0 << false;
    QTest::newRow("6") << 6.0 << 6.0 << false;
    QTest::newRow("2.3") << 2.3 << 2.3 << false;
    QTest::newRow("0") << 0.0 << 0.0 << true;
    QTest::newRow("-1") << -1.0 << 0.0 << true;
}

void TstChulInput::proposal()
{
    QFETCH(double, jan);
    QFETCH(double, tons);
    QFETCH(bool, stop);
    const PanelProposal p = panelProposal(jan);
    QCOMPARE(p.tons, tons);
    QCOMPARE(p.stop, stop);
    if (stop)
        QCOMPARE(remainderQuestion(jan), QStringLiteral("잔량을 확인해주세요 (") + eng::STR(jan, 6, 2) + QStringLiteral(" )"));
}

void TstChulInput::plantDigit_data()
{
    QTest::addColumn<QString>("digit");
    QTest::addColumn<int>("plant");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("3") << "3" << 1;
    QTest::newRow("4") << "4" << 2;
    QTest::newRow("0") << "0" << 2;
}

void TstChulInput::plantDigit()
{
    QFETCH(QString, digit);
    QFETCH(int, plant);
    QCOMPARE(panelPlant(digit), plant);
}

// Ratio 2 with 1.00 t of mortar on a 6.00 t proposal: the order 5.00 / 6.00,
// the mortar row 1.00 / 0.00 behind it; row 10 has no room behind it.
void TstChulInput::mortarRows()
{
    tst::StationFixture::Options o;
    o.open = false;
    tst::StationFixture f(o);
    eng::LocalTable q(f.file(QStringLiteral("MADBF/ch_ip2")));
    PanelOrder order;
    order.cno = QStringLiteral("3521");
    order.code = 3;
    order.saho = QStringLiteral("거래처");
    order.lube = 5.0;
    order.s_lube = 6.0;
    order.time = QStringLiteral("0930");
    order.bno = QStringLiteral("4");
    order.moltal = QStringLiteral("2");
    order.m_bcode = QStringLiteral("0009");
    order.m_bhap = QStringLiteral("몰탈 1:2");
    order.m_lube = 1.0;
    order.hon = 0;
    order.bhap = QStringLiteral("WC-1");
    order.bincar = 11.42;
    QVERIFY(writePanelOrder(q, 2, order).isEmpty());
    q.go(2);
    QCOMPARE(q.value(u"lube").toNumber(), 5.0);
    QCOMPARE(q.value(u"s_lube").toNumber(), 6.0);
    QCOMPARE(q.value(u"bno").toText(), QStringLiteral("4"));
    QCOMPARE(q.value(u"time").toText(), QStringLiteral("0930"));
    QCOMPARE(q.value(u"sotime").toText(), QStringLiteral("0930"));
    QCOMPARE(q.value(u"type").toText().trimmed(), QStringLiteral("WC-1"));
    QCOMPARE(q.value(u"bincar").toNumber(), 11.42);
    q.go(3);
    QCOMPARE(q.value(u"code").toNumber(), 3.0);
    QCOMPARE(q.value(u"cno").toText().trimmed(), QString());
    QCOMPARE(q.value(u"lube").toNumber(), 1.0);
    QCOMPARE(q.value(u"s_lube").toNumber(), 0.0);
    QCOMPARE(q.value(u"t_bcode").toText().trimmed(), QStringLiteral("0009"));
    QCOMPARE(q.value(u"bno").toText(), QStringLiteral("4"));
    // Row 10 with mortar: refused, nothing written.
    q.go(10);
    const QVector<eng::Value> before = q.rowValues(q.currentRow());
    QCOMPARE(writePanelOrder(q, 10, order), kPanelMortarRow10);
    q.go(10);
    QCOMPARE(q.rowValues(q.currentRow()), before);
    order.moltal = QStringLiteral("0");
    QVERIFY(writePanelOrder(q, 10, order).isEmpty());
}

// Link off, Yes: the slip issues and the order leaves the queue, with its
// mortar row too; the server holds the copy of the order (not of the
// mortar row); plant digit 4 goes to plant 2 with bno "4"; a recycled
// schedule's slip issues (the row carries the schedule's kind).
void TstChulInput::linkOffIssuesAndRowsLeave_data()
{
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<int>("hon");
    QTest::newRow("plant 1") << "1" << "" << 0;
    QTest::newRow("plant 1, a recycled schedule") << "1" << "" << 1;
    QTest::newRow("plant 1 with mortar") << "3" << "2" << 0;
    QTest::newRow("plant 2 with mortar") << "4" << "2" << 0;
}

void TstChulInput::linkOffIssuesAndRowsLeave()
{
    QFETCH(QString, digit);
    QFETCH(QString, ratio);
    QFETCH(int, hon);
    Host h;
    QVERIFY(h.ready);
    const int plant = panelPlant(digit);
    const int code = h.scheduleWithRoom(hon);
    QVERIFY(code > 0);
    const int row = firstFreeRow(h.queue(plant));
    const int slipsBefore = h.slips(code), copiesBefore = h.copies(plant);
    eng::Cursor &q = h.queue(plant);
    q.go(row + 2);
    const double behind = q.value(u"code").toNumber();
    h.enter(QStringLiteral("3521"), code, digit, ratio, QStringLiteral("1.00"));
    QCOMPARE(h.text("Text61").trimmed(), QStringLiteral("김영수"));
    QCOMPARE(h.text("Text67"), ratio.isEmpty() ? QStringLiteral("6.00") : QStringLiteral("5.00"));
    QCOMPARE(h.text("Text68"), QStringLiteral("6.00"));
    if (!ratio.isEmpty())
        QCOMPARE(h.text("Text10"), QStringLiteral("0009"));
    h.f.boxes().expect(QStringLiteral("송장을 인쇄 합니까?"), QStringLiteral("아니오 예"), ui::ID::Yes);
    h.plus();
    QVERIFY2(h.f.boxes().ok(), qPrintable(h.f.boxes().report()));
    QCOMPARE(h.said(), QStringLiteral("%1 호기 송장인쇄").arg(plant));
    QCOMPARE(h.slips(code), slipsBefore + 1);
    QVERIFY(h.form->panel->isHidden());
    QCOMPARE(h.form->totals, 1);
    QCOMPARE(h.text("Text24"), QString::number(row + (plant == 2 ? 10 : 0)));
    // The slip carries the panel's slip quantity, time and plant digit.
    const eng::SqlRows slip = h.server().query(
        QStringLiteral("SELECT \"lube\", \"time\", \"bno\", \"cno\" FROM \"songjang\" WHERE \"date\" = ? AND \"code\" = ? ORDER BY \"id\" DESC"),
        {kDay, double(code)});
    QCOMPARE(slip.rows[0][0].toDouble(), 6.0);
    QCOMPARE(slip.rows[0][1].toString(), QStringLiteral("0930"));
    QCOMPARE(slip.rows[0][2].toString(), digit);
    QCOMPARE(slip.rows[0][3].toString().trimmed(), QStringLiteral("3521"));
    // The rows left: what stood behind them moved up into the order's row.
    q.go(row);
    QCOMPARE(q.value(u"code").toNumber(), ratio.isEmpty() ? 0.0 : behind);
    // The server copy of the order only.
    QCOMPARE(h.copies(plant), copiesBefore + 1);
    const eng::SqlRows copy = h.server().query(
        QStringLiteral("SELECT \"code\", \"slmp\", \"bno\", \"cno\", \"lube\", \"s_lube\" FROM \"ch_ip%1\" ORDER BY \"id\" DESC").arg(plant));
    QCOMPARE(copy.rows[0][0].toInt(), code);
    QCOMPARE(copy.rows[0][1].toInt(), row);
    QCOMPARE(copy.rows[0][2].toString(), digit);
    QCOMPARE(copy.rows[0][3].toString().trimmed(), QStringLiteral("3521"));
    QCOMPARE(copy.rows[0][4].toDouble(), ratio.isEmpty() ? 6.0 : 5.0);
    QCOMPARE(copy.rows[0][5].toDouble(), 6.0);
    QCOMPARE(h.form->sends, 0);
}

// Link on, the order in row 3: the host's dispatch runs, the status caption
// says the plant waits, Yes issues the slip and the order stays queued.
void TstChulInput::linkOnRow3SendsAndOrderStays()
{
    Host h;
    QVERIFY(h.ready);
    h.f.g().bp1_on = 1.0;
    h.occupyUntil(1, 3);
    const int code = h.scheduleWithRoom();
    const int slipsBefore = h.slips(code);
    h.enter(QStringLiteral("3521"), code, QStringLiteral("1"));
    h.f.boxes().expect(QStringLiteral("송장을 인쇄 합니까?"), QStringLiteral("아니오 예"), ui::ID::Yes);
    h.plus();
    QVERIFY2(h.f.boxes().ok(), qPrintable(h.f.boxes().report()));
    QCOMPARE(h.form->sends, 1);
    QCOMPARE(h.f.g().bp1_sele(), 1.0);
    QCOMPARE(h.form->label27()->text(), QStringLiteral("  1호기 생산 대기중!! "));
    QCOMPARE(h.said(), QStringLiteral("1 호기 송장인쇄"));
    QCOMPARE(h.slips(code), slipsBefore + 1);
    h.queue(1).go(3);
    QCOMPARE(h.queue(1).value(u"code").toNumber(), double(code));
    QCOMPARE(h.queue(1).value(u"s_prt").toNumber(), 1.0);
}

// Link on, the order in row 4: no dispatch, the question still comes; No
// keeps the order.
void TstChulInput::linkOnRow4SendsNothingButAsks()
{
    Host h;
    QVERIFY(h.ready);
    h.f.g().bp1_on = 1.0;
    h.occupyUntil(1, 4);
    const int code = h.scheduleWithRoom();
    const int slipsBefore = h.slips(code);
    h.enter(QStringLiteral("3521"), code, QStringLiteral("1"));
    h.f.boxes().expect(QStringLiteral("송장을 인쇄 합니까?"), QStringLiteral("아니오 예"), ui::ID::No);
    h.plus();
    QVERIFY2(h.f.boxes().ok(), qPrintable(h.f.boxes().report()));
    QCOMPARE(h.form->sends, 0);
    QCOMPARE(h.said(), QStringLiteral("1 호기 송장인쇄안함!"));
    QCOMPARE(h.slips(code), slipsBefore);
    h.queue(1).go(4);
    QCOMPARE(h.queue(1).value(u"code").toNumber(), double(code));
    QVERIFY(h.form->grid3()->hasFocus());
}

// Link on, production 0 and slip 6.00: the slip without a question, the row
// gone.
void TstChulInput::slipWithoutProductionIssuedWithoutAsking()
{
    Host h;
    QVERIFY(h.ready);
    h.f.g().bp1_on = 1.0;
    const int code = h.scheduleWithRoom();
    const int row = firstFreeRow(h.queue(1));
    const int slipsBefore = h.slips(code);
    h.form->panel->start();
    tst::typeInto(h.form->panel, QStringLiteral("Text60"), QStringLiteral("3521"));
    tst::typeText(h.at("Combo1"), QString::number(code));
    QTest::keyClick(h.at("Combo1"), Qt::Key_Tab);
    tst::typeInto(h.form->panel, QStringLiteral("Text67"), QStringLiteral("0"));
    QCOMPARE(h.text("Text68"), QStringLiteral("0.00"));
    tst::typeInto(h.form->panel, QStringLiteral("Text68"), QStringLiteral("6"));
    QTest::keyClick(h.at("Text69"), Qt::Key_Tab);
    QTest::keyClick(h.at("Text70"), Qt::Key_Tab);
    QVERIFY(h.at("Text1")->hasFocus());
    h.plus();
    QVERIFY2(h.f.boxes().ok(), qPrintable(h.f.boxes().report()));
    QCOMPARE(h.slips(code), slipsBefore + 1);
    QCOMPARE(h.said(), QStringLiteral("1 호기 송장인쇄"));
    h.queue(1).go(row);
    QCOMPARE(h.queue(1).value(u"code").toNumber(), 0.0);
}

// The server refuses the copy: said in the message line, the local order
// stays.
void TstChulInput::failedServerCopyIsSaid()
{
    Host h;
    QVERIFY(h.ready);
    h.server().exec(QStringLiteral("DROP TABLE \"ch_ip1\""));
    const int code = h.scheduleWithRoom();
    const int row = firstFreeRow(h.queue(1));
    h.enter(QStringLiteral("3521"), code, QStringLiteral("1"));
    h.f.boxes().expect(QStringLiteral("송장을 인쇄 합니까?"), QStringLiteral("아니오 예"), ui::ID::No);
    h.plus();
    QVERIFY2(h.f.boxes().ok(), qPrintable(h.f.boxes().report()));
    QVERIFY2(h.said().startsWith(kQueueCopyFailed), qPrintable(h.said()));
    h.queue(1).go(row);
    QCOMPARE(h.queue(1).value(u"code").toNumber(), double(code));
}

// Link off, Yes, but the issue refuses (the slip layout is missing): the
// order and its mortar row stay in the queue, the refusal is said.
void TstChulInput::refusedIssueKeepsTheOrder()
{
    Host h;
    QVERIFY(h.ready);
    h.f.g().송장인쇄 = 1.0;
    for (const QString &f : QDir(h.f.file(QStringLiteral("print"))).entryList({QStringLiteral("SONG1*")}))
        QFile::remove(h.f.file(QStringLiteral("print/") + f));
    const int code = h.scheduleWithRoom();
    const int row = firstFreeRow(h.queue(1));
    const int slipsBefore = h.slips(code);
    h.enter(QStringLiteral("3521"), code, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1.00"));
    h.f.boxes().expect(QStringLiteral("송장을 인쇄 합니까?"), QStringLiteral("아니오 예"), ui::ID::Yes);
    h.plus();
    QVERIFY2(h.f.boxes().ok(), qPrintable(h.f.boxes().report()));
    QVERIFY2(h.said().contains(QLatin1String("print\\SONG1")), qPrintable(h.said()));
    QCOMPARE(h.slips(code), slipsBefore);
    h.queue(1).go(row);
    QCOMPARE(h.queue(1).value(u"code").toNumber(), double(code));
    QCOMPARE(h.queue(1).value(u"cno").toText().trimmed(), QStringLiteral("3521"));
    h.queue(1).go(row + 1);
    QCOMPARE(h.queue(1).value(u"code").toNumber(), double(code));
    QCOMPARE(h.queue(1).value(u"lube").toNumber(), 1.0);
}

// A full queue, mortar behind row 10, a lent truck without its kind: said
// or boxed, nothing written here or on the server.
void TstChulInput::refusals()
{
    Host h;
    QVERIFY(h.ready);
    const int code = h.scheduleWithRoom();
    auto stores = [&] {
        return QStringList{QString::number(h.copies(1)), QString::number(h.copies(2))};
    };
    // Row 10 is the first free one and the order has mortar.
    h.occupyUntil(1, 10);
    const QStringList before = stores();
    h.enter(QStringLiteral("3521"), code, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1.00"));
    h.plus();
    QCOMPARE(h.said(), kPanelMortarRow10);
    QCOMPARE(stores(), before);
    h.queue(1).go(10);
    QCOMPARE(h.queue(1).value(u"code").toNumber(), 0.0);
    // Full.
    h.occupyUntil(1, 11);
    h.enter(QStringLiteral("3521"), code, QStringLiteral("1"));
    h.plus();
    QCOMPARE(h.said(), QStringLiteral("1호기 더이상 입력이 안됨니다. 생산이 끝날때까지 기다리세요."));
    QCOMPARE(h.copies(1), before[0].toInt());
    // A lent truck: the support boxes show, and without a tick the box.
    eng::Cursor &car = h.f.station().areas().area(5);
    car.goTop();
    QVERIFY(car.locate([](const eng::Record &r) { return r.value(u"CNO").toText().trimmed() == QLatin1String("4087"); }));
    car.replace(u"REM", eng::Value(QStringLiteral("y")));
    h.enter(QStringLiteral("4087"), code, QStringLiteral("4"));
    QVERIFY(h.at("Check1")->isVisible() && h.at("Check2")->isVisible());
    h.f.boxes().expect(kPanelLentKind, QStringLiteral("확인"), ui::ID::OK);
    h.plus();
    QVERIFY2(h.f.boxes().ok(), qPrintable(h.f.boxes().report()));
    QCOMPARE(h.copies(2), before[1].toInt());
    // Del in the plant digit cancels.
    h.form->panel->start();
    h.at("Text70")->setFocus();
    QTest::keyClick(h.at("Text70"), Qt::Key_Delete);
    QCOMPARE(h.said(), QStringLiteral("등록작업 취소"));
    QVERIFY(h.form->panel->isHidden());
}

// A truck text that several trucks end with, a mix code the mix master
// lacks, the general mortar ratio "9": the pickers, each with HEAD 10,
// isEditing false and the host as FORM_chk, and their results in the boxes.
void TstChulInput::pickersWithTheirHandOver()
{
    Host h;
    QVERIFY(h.ready);
    struct Call {
        QString name, argument, lookCode;
        double head = 0, carRecno = 0;
        bool editing = true;
        ui::Form *formChk = nullptr;
    };
    QList<Call> calls;
    Globals &g = h.f.g();
    const PickerOpener before = setPickerOpener([&](Station &, const QString &name, const QString &argument) {
        calls << Call{name, argument, g.look_code(), g.head(), g.car_RECNO.isSet() ? g.car_RECNO() : 0.0, g.isediting(),
                      g.form_chk.get().data()};
        if (name == QLatin1String("car"))
            return QStringLiteral("7777  11.20 박기사");
        return QStringLiteral("0003  BB-1 기층"); // the code in its 5 bytes, a blank, the text
    });
    eng::Cursor &car = h.f.station().areas().area(5);
    int first = 0, matches = 0;
    for (car.goTop(); !car.eof(); car.skip())
        if (car.value(u"CNO").toText().trimmed().endsWith(u'2')) {
            ++matches;
            if (!first)
                first = car.recno();
        }
    QVERIFY(matches >= 2);
    h.form->panel->start();
    tst::typeInto(h.form->panel, QStringLiteral("Text60"), QStringLiteral("2"));
    QCOMPARE(h.text("Text60"), QStringLiteral("7777"));
    QCOMPARE(h.text("Text61"), QStringLiteral("박기사"));
    tst::typeText(h.at("Combo1"), QString::number(h.scheduleWithRoom()));
    QTest::keyClick(h.at("Combo1"), Qt::Key_Tab);
    QTest::keyClick(h.at("Text67"), Qt::Key_F4);
    auto *c2 = static_cast<QComboBox *>(h.at("Combo2"));
    c2->setCurrentIndex(c2->findText(QStringLiteral("9")));
    QTest::keyClick(c2, Qt::Key_Tab);
    QCOMPARE(h.text("Text10"), QStringLiteral("0003"));
    tst::typeInto(h.form->panel, QStringLiteral("Text1"), QStringLiteral("9999"));
    QCOMPARE(h.text("Text1"), QStringLiteral("0003"));
    QCOMPARE(h.text("Text2"), QStringLiteral("BB-1 기층"));
    setPickerOpener(before);
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0].name, QStringLiteral("car"));
    QCOMPARE(calls[0].lookCode, QStringLiteral("2"));
    QCOMPARE(calls[0].carRecno, double(first));
    QCOMPARE(calls[1].name, QStringLiteral("bhap"));
    QCOMPARE(calls[1].argument, QStringLiteral("9"));
    QCOMPARE(calls[2].argument, QStringLiteral("9999"));
    for (const Call &c : calls) {
        QCOMPARE(c.head, 10.0);
        QVERIFY(!c.editing);
        QCOMPARE(c.formChk, static_cast<ui::Form *>(h.form));
    }
}

// The panel on its host, mid-entry with mortar, for a look.
void TstChulInput::look()
{
    Host h;
    QVERIFY(h.ready);
    const int code = h.scheduleWithRoom();
    h.enter(QStringLiteral("3521"), code, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1.00"));
    QCOMPARE(static_cast<ui::TextBox *>(h.at("Text1"))->palette().color(QPalette::Base), QColor(255, 255, 0));
    QCOMPARE(static_cast<ui::TextBox *>(h.at("Text60"))->palette().color(QPalette::Base), QColor(255, 255, 255));
    QVERIFY(!tst::savePng(h.form, QStringLiteral("chul_input")).isEmpty());
}

QTEST_MAIN(TstChulInput)
#include "tst_chul_input.moc"
