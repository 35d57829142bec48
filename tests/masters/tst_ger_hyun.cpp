// The customer and site pickers and the carrier pop-up on the real
// stations over a demo folder: the console's Enter on an empty customer
// cell through to the server row, the status form's header double-click,
// the customer code proposal, the site list of one customer, site codes in
// use, the staff cell's refused send and the carrier list's F1.
#include "app/startup.h"
#include "common/main_form_base.h"
#include "engine/connection.h"
#include "engine/cursor.h"
#include "masters/carrier_popup.h"
#include "picker_test.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTimer>

using namespace st;

namespace {


QString openAs(tst::StationFixture &f, const QString &name, tst::ModalDriver::Action inside, const QString &argument = {})
{
    return tst::openPickerAs(f.station(), name, std::move(inside), argument);
}

MainFormBase *mainForm(tst::StationFixture &f)
{
    return tst::openedMainForm(f.station());
}

int serverCount(tst::StationFixture &f, const QString &sql, const QVariantList &params = {})
{
    auto *c = f.station().data()->connection(QStringLiteral("sales")).isOpen()
                  ? &f.station().data()->connection(QStringLiteral("sales"))
                  : nullptr;
    return c ? c->scalar(sql, eng::SqlParams(params.begin(), params.end())).toInt() : -1;
}

} // namespace

class TstGerHyun : public QObject {
    Q_OBJECT
private slots:
    void consoleEnterOnEmptyCustomer();
    void statusHeaderMaintains();
    void closeBox();
    void newCustomerCode();
    void siteListOfOneCustomer();
    void siteCodeInUse();
    void staffCellRefusedSend();
    void carriers();
    void firstCarrier();
};

// Keyboard to the customer cell of the first schedule (no customer), Enter:
// the customer picker; "100003" in the code search, Enter, Enter: the
// schedule row holds the customer, and after the quit the server row.
void TstGerHyun::consoleEnterOnEmptyCustomer()
{
    tst::StationFixture::Options o;
    o.open = false;
    tst::StationFixture f(o);
    // A demo folder whose first schedule has no customer yet.
    tst::onDemoServer(f.folder(), QStringLiteral("shipping"),
                      QStringLiteral("UPDATE \"yejung\" SET \"scode\" = '', \"saho\" = '', \"s_tel\" = '', \"s_ger\" = '' WHERE \"code\" = 1"));
    f.restart(true);
    MainFormBase *console = mainForm(f);
    QVERIFY(console);
    ui::Grid *grid = console->Grid3();
    grid->setFocus(); // the console starts in the customer cell
    QCOMPARE(grid->column(grid->activeColumn()).field, QStringLiteral("SAHO"));
    QByteArray marker;
    QString title;
    tst::ModalDriver d;
    d.on(QStringLiteral("ger"), tst::inPicker([&](QWidget *w) {
        marker = tst::fileBytes(f.file(QStringLiteral("GER.$$$")));
        title = tst::child<ui::Label>(w, QStringLiteral("Label1"))->text();
        tst::savePng(w, QStringLiteral("picker-ger"));
        QWidget *t1 = tst::child(w, QStringLiteral("Text1"));
        t1->setFocus(Qt::TabFocusReason);
        tst::typeText(t1, QStringLiteral("100003"));
        QTest::keyClick(t1, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(marker, QByteArray("Ye_R"));
    QCOMPARE(title, QStringLiteral("거래처 선택"));
    eng::Cursor &y = f.station().areas().area(QStringLiteral("chul_yejung"));
    QCOMPARE(int(f.g().recpos.get()), y.recno());
    QCOMPARE(y.value(u"CODE").toNumber(), 1.0);
    QCOMPARE(y.value(u"SCODE").toText(), QStringLiteral("100003"));
    QCOMPARE(y.value(u"SAHO").toText().trimmed(), QStringLiteral("동아포장(주)"));
    QCOMPARE(y.value(u"S_TEL").toText().trimmed(), QStringLiteral("031-8059-2270"));
    QVERIFY(!QFile::exists(f.file(QStringLiteral("GER.$$$"))));
    QCOMPARE(grid->gridModel()->data(grid->gridModel()->index(0, grid->columnNumber(QStringLiteral("Column3")) - 1),
                                     Qt::DisplayRole).toString(),
             QStringLiteral("동아포장(주)"));

    // Esc and Yes on the console: the station ends and sends the row.
    // The picker's window has gone; the console may not be active again yet.
    if (QWidget *w = console->focusWidget())
        w->clearFocus();
    f.boxes().expect(QStringLiteral("레미콘 출하 관리 프로그램 1.0\r을 모두 종료하시겠습니까?"), QStringLiteral("종료 확인"),
                     ui::ID::Yes);
    // The station's event loop, which the quit ends.
    QTimer::singleShot(0, console, [console] { QTest::keyClick(console, Qt::Key_Escape); });
    QCOMPARE(f.station().window()->runEventLoop(), 0);
    shutdown(f.station());
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    auto c = eng::Connection::openSqlite(f.file(QStringLiteral("data/shipping.sqlite")));
    const eng::SqlRows r = c->query(
        QStringLiteral("SELECT \"scode\", \"saho\", \"s_tel\", \"s_ger\" FROM \"yejung\" WHERE \"code\" = 1 AND \"date\" = ?"),
        {f.demo().workDay});
    QCOMPARE(r.rows.size(), size_t(1));
    QCOMPARE(r.rows[0][0].toString().trimmed(), QStringLiteral("100003"));
    QCOMPARE(r.rows[0][1].toString().trimmed(), QStringLiteral("동아포장(주)"));
    QCOMPARE(r.rows[0][2].toString().trimmed(), QStringLiteral("031-8059-2270"));
    QCOMPARE(r.rows[0][3].toString().trimmed(), QString());
}

// On the status form a header double-click opens the customer picker in
// maintain mode; it writes nothing.
void TstGerHyun::statusHeaderMaintains()
{
    tst::StationFixture::Options o;
    o.kind = StationKind::Status;
    tst::StationFixture f(o);
    MainFormBase *vomu = mainForm(f);
    QVERIFY(vomu);
    eng::Cursor &y = f.station().areas().area(QStringLiteral("chul_yejung"));
    const QString before = y.value(u"SCODE").toText();
    QString title, mode;
    tst::ModalDriver d;
    d.on(QStringLiteral("ger"), tst::inPicker([&](QWidget *w) {
        title = tst::child<ui::Label>(w, QStringLiteral("Label1"))->text();
        mode = tst::child<ui::CaptionButton>(w, QStringLiteral("_command3"))->caption();
        QTest::keyClick(w, Qt::Key_Escape);
    }));
    Q_EMIT vomu->Grid3()->horizontalHeader()->sectionDoubleClicked(1); // 거래처
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(title, QStringLiteral("거래처 관리"));
    QCOMPARE(mode, QStringLiteral("선택"));
    QCOMPARE(f.g().head.get(), 0.0);
    QVERIFY(!f.g().isediting.get());
    QCOMPARE(y.value(u"SCODE").toText(), before);
    QVERIFY(!QFile::exists(f.file(QStringLiteral("GER.$$$"))));
    QVERIFY(vomu->isEnabled());
}

// The close box ends the customer picker without a hand-over and without
// the release steps: the marker file stays, HEAD and isEditing keep their
// values, FORM_chk is enabled.
void TstGerHyun::closeBox()
{
    tst::StationFixture f;
    tst::HostForm host({QStringLiteral("Text18")});
    host.setEnabled(false);
    Globals &g = f.g();
    g.form_chk = &host;
    g.head = 0;
    g.isediting = true;
    eng::Cursor &y = f.station().areas().area(QStringLiteral("chul_yejung"));
    const QString before = y.value(u"SCODE").toText();
    openAs(f, QStringLiteral("ger"), [](QWidget *w) { tst::closeWindow(w); });
    QCOMPARE(tst::fileBytes(f.file(QStringLiteral("GER.$$$"))), QByteArray("Ye_R"));
    QCOMPARE(g.head.get(), 0.0);
    QVERIFY(g.isediting.get());
    QVERIFY(host.isEnabled());
    QCOMPARE(y.value(u"SCODE").toText(), before);
    QVERIFY(!g.ed_name.get().isSet());
}

// Typing a class digit and leaving the code box proposes the class's next
// code; the add leaves the class digit, and a second add needs a proposal.
void TstGerHyun::newCustomerCode()
{
    tst::StationFixture f;
    f.g().head = 10;
    f.g().isediting = true;
    f.boxes()
        .expect(QStringLiteral("추가할 거래처 입력해주세요!!!"), QString(), ui::ID::OK);
    QString proposed, afterAdd;
    openAs(f, QStringLiteral("ger"), [&](QWidget *w) {
        tst::typeAndTab(w, QStringLiteral("Text3"), QStringLiteral("1"));
        proposed = tst::child<ui::TextBox>(w, QStringLiteral("Text3"))->value();
        tst::typeAndTab(w, QStringLiteral("Text4"), QStringLiteral("새한건설"));
        tst::press(w, QStringLiteral("_command1"));
        afterAdd = tst::child<ui::TextBox>(w, QStringLiteral("Text3"))->value();
        tst::child<ui::TextBox>(w, QStringLiteral("Text4"))->setValue(QStringLiteral("또다른"));
        tst::press(w, QStringLiteral("_command1")); // the box holds only "1": refused
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(proposed, QStringLiteral("100006"));
    QCOMPARE(afterAdd, QStringLiteral("1"));
    QCOMPARE(serverCount(f, QStringLiteral("SELECT COUNT(*) FROM \"ztlm110\" WHERE \"d11_code\" = ? AND TRIM(\"d11_cname\") = ?"),
                         {QStringLiteral("100006"), QStringLiteral("새한건설")}),
             1);
    QCOMPARE(serverCount(f, QStringLiteral("SELECT COUNT(*) FROM \"ztlm110\" WHERE \"d11_code\" = ?"), {QStringLiteral("1")}), 0);
}

// Opened for 100001: only its sites, a new site gets 100001 and the next
// code of all sites; a remembered row of another customer's site is never
// handed over (the listed row is, or nothing); after the close im_hyun
// lists every site again.
void TstGerHyun::siteListOfOneCustomer()
{
    tst::StationFixture f;
    eng::Cursor &hyun = f.station().areas().area(QStringLiteral("im_hyun"));
    const int all = hyun.count();
    auto recnoOf = [&](const char *code) {
        for (int r = 0; r < hyun.recordCount(); ++r)
            if (hyun.rowValues(r).at(hyun.requireField(u"D16_CODE")).toText() == QLatin1String(code))
                return r + 1;
        return 0;
    };
    Globals &g = f.g();
    g.head = 10;
    g.isediting = true;
    QStringList listed;
    QString proposal;
    openAs(
        f, QStringLiteral("hyun"),
        [&](QWidget *w) {
            hyun.scan([&](eng::Cursor &c) { listed << c.value(u"D16_CODE").toText(); });
            tst::typeAndTab(w, QStringLiteral("Text4"), QStringLiteral("동탄 물류센터"));
            tst::child(w, QStringLiteral("Text3"))->setFocus(Qt::TabFocusReason);
            QTest::keyClick(tst::child(w, QStringLiteral("Text3")), Qt::Key_Tab); // empty: proposes
            proposal = tst::child<ui::TextBox>(w, QStringLiteral("Text3"))->value();
            tst::press(w, QStringLiteral("_command1"));
            tst::savePng(w, QStringLiteral("picker-hyun"));
            QTest::keyClick(w, Qt::Key_Escape);
        },
        QStringLiteral("100001"));
    QCOMPARE(listed, QStringList{QStringLiteral("0001")});
    QCOMPARE(proposal, QStringLiteral("0009"));
    QCOMPARE(serverCount(f, QStringLiteral("SELECT COUNT(*) FROM \"ztlm165\" WHERE \"d16_code\" = '0009' AND \"d11_code\" = '100001' AND TRIM(\"d16_cname\") = ?"),
                         {QStringLiteral("동탄 물류센터")}),
             1);
    QCOMPARE(hyun.count(), all + 1);
    QVERIFY(!hyun.hasFilter());
    QCOMPARE(g.sFor_GerCode.get(), QString());

    // HEAD 0: the remembered row names site 0006 (another customer's).
    eng::Cursor &y = f.station().areas().area(QStringLiteral("chul_yejung"));
    g.recpos = 2;
    y.go(2);
    const QString before = y.value(u"HCODE").toText();
    auto pickWith = [&](bool listedRowToo) {
        g.head = 0;
        g.isediting = false;
        openAs(
            f, QStringLiteral("hyun"),
            [&](QWidget *w) {
                if (!listedRowToo) // a search that finds nothing: no listed row
                    tst::typeAndTab(w, QStringLiteral("Text1"), QStringLiteral("99"));
                g.hyu_recno = double(recnoOf("0006"));
                QTest::keyClick(w, Qt::Key_Escape);
            },
            QStringLiteral("100001"));
    };
    pickWith(false);
    y.go(2);
    QCOMPARE(y.value(u"HCODE").toText(), before);
    pickWith(true);
    y.go(2);
    QCOMPARE(y.value(u"HCODE").toText().trimmed(), hyun.value(u"D16_CODE").toText().trimmed());
    QCOMPARE(hyun.value(u"D11_CODE").toText(), QStringLiteral("100001"));
    QVERIFY(!hyun.hasFilter());
}

// A code in use is refused at the add, also when another picker left
// INPUT_CHK at 1.
void TstGerHyun::siteCodeInUse()
{
    tst::StationFixture f;
    f.g().head = 10;
    f.g().isediting = true;
    f.boxes()
        .expect(QStringLiteral("이미 등록된 코드입니다"), QString(), ui::ID::OK)
        .expect(QStringLiteral("추가할 현장 입력해주세요!!!"), QString(), ui::ID::OK);
    openAs(f, QStringLiteral("hyun"), [&](QWidget *w) {
        tst::child<ui::TextBox>(w, QStringLiteral("Text3"))->setValue(QStringLiteral("0003"));
        f.g().input_chk = 1.0;
        tst::typeAndTab(w, QStringLiteral("Text4"), QStringLiteral("중복 현장"));
        tst::press(w, QStringLiteral("_command1"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(serverCount(f, QStringLiteral("SELECT COUNT(*) FROM \"ztlm165\" WHERE \"d16_code\" = '0003'")), 1);
}

// The staff cell sends the site view at once; a send the server refuses
// (another station changed the row) reaches Err_chk.
void TstGerHyun::staffCellRefusedSend()
{
    tst::StationFixture f;
    f.g().head = 10;
    f.g().isediting = true;
    f.g().hyu_recno = 1;
    f.boxes().expectContaining(QStringLiteral("다른 곳에서 먼저 바꾼"), ui::kErrChkTitle, ui::ID::Yes);
    openAs(f, QStringLiteral("hyun"), [&](QWidget *w) {
        eng::Cursor &hyun = f.station().areas().area(QStringLiteral("im_hyun"));
        hyun.goTop();
        const QString code = hyun.value(u"D16_CODE").toText();
        f.station().data()->connection(QStringLiteral("sales")).exec(
            QStringLiteral("UPDATE \"ztlm165\" SET \"d16_15name\" = '다른사람' WHERE \"d16_code\" = ?"), {code});
        hyun.replace(u"D15_CODE", QStringLiteral("S02"));
        auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
        grid->refresh();
        grid->setActiveColumn(5);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

// F1 twice gives consecutive codes; Esc writes the carrier under the
// cursor into Text10 and Text9; after the close F1 adds nothing.
void TstGerHyun::carriers()
{
    tst::StationFixture f;
    tst::HostForm host({QStringLiteral("Text10"), QStringLiteral("Text9")});
    eng::Cursor &ger = f.station().areas().area(QStringLiteral("im_ger"));
    QStringList added;
    tst::ModalDriver d;
    d.on(QStringLiteral("browse"), [&](QWidget *w) {
        auto *grid = tst::child<ui::Grid>(w, QStringLiteral("browse"));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F1);
        added << ger.value(u"D11_CODE").toText();
        QTest::keyClick(grid, Qt::Key_F1);
        added << ger.value(u"D11_CODE").toText();
        tst::savePng(w, QStringLiteral("carrier-popup"));
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    ui::guarded(QStringLiteral("test"), [&] { 운반회사(f.station(), &host); });
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(added, (QStringList{QStringLiteral("600004"), QStringLiteral("600005")}));
    QCOMPARE(host.box(QStringLiteral("Text10")), QStringLiteral("600005"));
    QCOMPARE(host.box(QStringLiteral("Text9")), QString());
    const int rows = ger.recordCount();
    QTest::keyClick(host.findChild<QWidget *>(QStringLiteral("Text10")), Qt::Key_F1);
    QCOMPARE(ger.recordCount(), rows);

    // Closed at once on a carrier: that carrier.
    d.on(QStringLiteral("browse"), [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    ui::guarded(QStringLiteral("test"), [&] { 운반회사(f.station(), &host); });
    QCOMPARE(host.box(QStringLiteral("Text10")), QStringLiteral("600001"));
    QCOMPARE(host.box(QStringLiteral("Text9")), QStringLiteral("우리운수(주)"));
    QVERIFY(f.boxes().ok());
}

// With no carrier at all the list closed at once picks nothing (no other
// customer); F1 makes the first carrier 600001.
void TstGerHyun::firstCarrier()
{
    tst::StationFixture f;
    f.station().data()->connection(QStringLiteral("sales")).exec(QStringLiteral("DELETE FROM \"ztlm110\" WHERE \"d11_code\" LIKE '6%'"));
    tst::HostForm host({QStringLiteral("Text10"), QStringLiteral("Text9")});
    host.findChild<ui::TextBox *>(QStringLiteral("Text10"))->setValue(QStringLiteral("600009"));
    tst::ModalDriver d;
    d.on(QStringLiteral("browse"), [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    ui::guarded(QStringLiteral("test"), [&] { 운반회사(f.station(), &host); });
    QCOMPARE(host.box(QStringLiteral("Text10")), QString());
    QCOMPARE(host.box(QStringLiteral("Text9")), QString());
    d.on(QStringLiteral("browse"), [&](QWidget *w) {
        auto *grid = tst::child<ui::Grid>(w, QStringLiteral("browse"));
        QTest::keyClick(grid, Qt::Key_F1);
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    ui::guarded(QStringLiteral("test"), [&] { 운반회사(f.station(), &host); });
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(host.box(QStringLiteral("Text10")), QStringLiteral("600001"));
}

QTEST_MAIN(TstGerHyun)
#include "tst_ger_hyun.moc"
