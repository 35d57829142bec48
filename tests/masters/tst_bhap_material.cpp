// The mix picker and the aggregate, binder and admixture pickers on the
// real stations over a demo folder: the console's mix cell, the pick's
// rebuilt mix text and result, the add past the end of the list; the
// material pick by HEAD, station and recpos, the material add and its
// failure, and the console's aggregate and binder openers.
#include "app/startup.h"
#include "common/main_form_base.h"
#include "engine/connection.h"
#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/viewcursor.h"
#include "masters/mix_text.h"
#include "picker_test.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QHeaderView>
#include <QTest>

using namespace st;

namespace {

const QString kShipped = QStringLiteral("출하량이 있는 것은 변경이 안됩니다.");

QString openAs(tst::StationFixture &f, const QString &name, tst::ModalDriver::Action inside, const QString &argument = {})
{
    return tst::openPickerAs(f.station(), name, std::move(inside), argument);
}

MainFormBase *mainForm(tst::StationFixture &f)
{
    return tst::openedMainForm(f.station());
}

// The demo folder before the station opens it.
void onServer(tst::StationFixture &f, const QString &db, const QString &sql)
{
    tst::onDemoServer(f.folder(), db, sql);
}

} // namespace

class TstBhapMaterial : public QObject {
    Q_OBJECT
private slots:
    void consoleMixCell();
    void mixPick_data();
    void mixPick();
    void mixAddPastTheEnd();
    void materialPick_data();
    void materialPick();
    void materialAdd();
    void consoleMaterialOpeners();
};

// Enter in the mix cell: refused for a schedule with a shipped quantity;
// on one without, the mix picker opens on no row (the mix code is looked
// for among the names); Esc picks the first mix, rebuilds its text and
// writes nothing into the schedule.
void TstBhapMaterial::consoleMixCell()
{
    tst::StationFixture::Options o;
    o.open = false;
    tst::StationFixture f(o);
    onServer(f, QStringLiteral("sales"), QStringLiteral("UPDATE \"ztlm140\" SET \"type\" = 'stale' WHERE \"d14_code\" = '0001'"));
    f.restart(true);
    MainFormBase *console = mainForm(f);
    QVERIFY(console);
    ui::Grid *grid = console->Grid3();
    grid->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->column(grid->activeColumn()).field, QStringLiteral("BHAP"));
    eng::Cursor &y = f.station().areas().area(QStringLiteral("chul_yejung"));
    QVERIFY(y.value(u"CH").toNumber() > 0);
    f.boxes().expect(kShipped, QStringLiteral("확인"), ui::ID::OK);
    tst::ModalDriver none; // no picker may open
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QVERIFY2(none.ok(), qPrintable(none.report()));

    while (y.value(u"CODE").toNumber() != 6.0 && !y.eof())
        QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(y.value(u"CH").toNumber(), 0.0);
    const QString bcode = y.value(u"BCODE").toText(), bhap = y.value(u"BHAP").toText();
    QByteArray marker;
    bool onNoRow = false;
    QString title;
    const QString typeBefore = f.station().areas().area(QStringLiteral("im_baehap")).value(u"TYPE").toText();
    tst::ModalDriver d;
    d.on(QStringLiteral("bhap"), tst::inPicker([&](QWidget *w) {
        marker = tst::fileBytes(f.file(QStringLiteral("BAEHAP.$$$")));
        onNoRow = f.station().areas().area(QStringLiteral("im_baehap")).eof();
        title = tst::child<ui::Label>(w, QStringLiteral("Label1"))->text();
        tst::savePng(w, QStringLiteral("picker-bhap"));
        QTest::keyClick(w, Qt::Key_Escape);
    }));
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(marker, QByteArray("Ye_R"));
    QVERIFY(onNoRow);
    QCOMPARE(title, QStringLiteral("배합 선택"));
    QVERIFY(!QFile::exists(f.file(QStringLiteral("BAEHAP.$$$"))));
    QCOMPARE(y.value(u"CODE").toNumber(), 6.0);
    QCOMPARE(y.value(u"BCODE").toText(), bcode);
    QCOMPARE(y.value(u"BHAP").toText(), bhap);
    QCOMPARE(f.g().head.get(), 0.0);
    eng::Cursor &mix = f.station().areas().area(QStringLiteral("im_baehap"));
    QCOMPARE(f.station().areas().selected(), 6);
    QCOMPARE(mix.value(u"D14_CODE").toText().trimmed(), QStringLiteral("0001"));
    QVERIFY(typeBefore != mix.value(u"TYPE").toText());
    QCOMPARE(mix.value(u"TYPE").toText(), mixText(mix));
    dynamic_cast<eng::ViewCursor &>(mix).send();
    auto sales = eng::Connection::openSqlite(f.file(QStringLiteral("data/sales.sqlite")));
    QCOMPARE(sales->scalar(QStringLiteral("SELECT \"type\" FROM \"ztlm140\" WHERE \"d14_code\" = '0001'")).toString(),
             mixText(mix));
    QCOMPARE(f.g().HHONHWA.get().trimmed(), QStringLiteral("석회석분"));
    QVERIFY(f.boxes().ok());
}

void TstBhapMaterial::mixPick_data()
{
    QTest::addColumn<double>("head");
    QTest::addColumn<QString>("typed"); // into Text1
    QTest::addColumn<QString>("code");  // of the result, empty: 91 blanks
    QTest::addColumn<double>("headAfter");
    QTest::newRow("HEAD 5 stays 5") << 5.0 << "" << "0001" << 5.0;
    QTest::newRow("HEAD 10 becomes 0") << 10.0 << "0004" << "0004" << 0.0;
    QTest::newRow("HEAD 1, a code that begins none") << 1.0 << "9" << "" << 1.0;
}

// The pick: the first mix whose code begins with the code box, its result;
// no caller's box is written whatever HEAD says.
void TstBhapMaterial::mixPick()
{
    QFETCH(double, head);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(double, headAfter);
    tst::StationFixture f;
    tst::HostForm host({QStringLiteral("Text2"), QStringLiteral("Text3")}, {QStringLiteral("Text24"), QStringLiteral("Text25")});
    Globals &g = f.g();
    g.form_chk = &host;
    g.head = head;
    g.수정발행 = 1;
    const QString r = openAs(f, QStringLiteral("bhap"), [&](QWidget *w) {
        tst::typeAndTab(w, QStringLiteral("Text1"), typed);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QCOMPARE(eng::cp949::width(r), 91);
    if (code.isEmpty()) {
        QCOMPARE(r, blankMixResult());
    } else {
        QCOMPARE(r.left(5).trimmed(), code);
        eng::Cursor &mix = f.station().areas().area(QStringLiteral("im_baehap"));
        QCOMPARE(eng::cp949::substr(eng::cp949::encode(r), 7), eng::cp949::encode(mixText(mix)));
    }
    QCOMPARE(g.head.get(), headAfter);
    QVERIFY(!g.isediting.get());
    for (const char *b : {"Text2", "Text3", "Text24", "Text25"})
        QCOMPARE(host.box(QString::fromLatin1(b)), QString());
}

// Mixes present and the pointer past the end (the name fragment matched
// nothing): the add makes the highest + 1, not a second 0001.
void TstBhapMaterial::mixAddPastTheEnd()
{
    tst::StationFixture f;
    f.g().head = 10;
    f.g().isediting = true;
    bool pastTheEnd = false;
    openAs(
        f, QStringLiteral("bhap"),
        [&](QWidget *w) {
            pastTheEnd = f.station().areas().area(QStringLiteral("im_baehap")).eof();
            tst::press(w, QStringLiteral("_command1"));
            QTest::keyClick(w, Qt::Key_Escape);
        },
        QStringLiteral("없는 규격"));
    QVERIFY(pastTheEnd);
    auto sales = eng::Connection::openSqlite(f.file(QStringLiteral("data/sales.sqlite")));
    QCOMPARE(sales->scalar(QStringLiteral("SELECT COUNT(*) FROM \"ztlm140\" WHERE TRIM(\"d14_code\") = '0009'")).toInt(), 1);
    QCOMPARE(sales->scalar(QStringLiteral("SELECT COUNT(*) FROM \"ztlm140\" WHERE TRIM(\"d14_code\") = '0001'")).toInt(), 1);
}

void TstBhapMaterial::materialPick_data()
{
    QTest::addColumn<bool>("shipping");
    QTest::addColumn<double>("head");
    QTest::addColumn<int>("recpos");
    QTest::addColumn<int>("written"); // schedule record written, 0: none
    QTest::addColumn<bool>("panel");
    QTest::addColumn<double>("headAfter");
    QTest::addColumn<bool>("globals");
    QTest::newRow("ship 0 inside") << true << 0.0 << 3 << 3 << false << 0.0 << true;
    QTest::newRow("ship 0 recpos 0: where the view stands") << true << 0.0 << 0 << 4 << false << 0.0 << true;
    QTest::newRow("ship 0 past the end: the last") << true << 0.0 << 99 << 12 << false << 0.0 << true;
    QTest::newRow("ship 5: the panel") << true << 5.0 << 3 << 0 << true << 0.0 << true;
    QTest::newRow("ship 10: nothing") << true << 10.0 << 3 << 0 << false << 0.0 << false;
    QTest::newRow("ship 1: globals only") << true << 1.0 << 3 << 0 << false << 1.0 << true;
    QTest::newRow("status 0: nothing written") << false << 0.0 << 3 << 0 << false << 0.0 << true;
    QTest::newRow("status 5: the panel") << false << 5.0 << 3 << 0 << true << 0.0 << true;
}

// The aggregate picker's pick takes the row the user moved to (NOW_RECNO),
// never the row LOOK_CODE found: by HEAD and station into the schedule row
// recpos (lowered to the row count; where the view stands when 0) or the
// panel.
void TstBhapMaterial::materialPick()
{
    QFETCH(bool, shipping);
    QFETCH(double, head);
    QFETCH(int, recpos);
    QFETCH(int, written);
    QFETCH(bool, panel);
    QFETCH(double, headAfter);
    QFETCH(bool, globals);
    tst::StationFixture::Options o;
    o.kind = shipping ? StationKind::Shipping : StationKind::Status;
    tst::StationFixture f(o);
    tst::HostForm host({}, {QStringLiteral("TEXT22")});
    Globals &g = f.g();
    g.form_chk = &host;
    g.head = head;
    g.recpos = recpos;
    g.look_code = QStringLiteral("02");
    eng::Cursor &y = f.station().areas().area(QStringLiteral("chul_yejung"));
    y.go(4);
    QStringList before;
    for (int r = 1; r <= y.recordCount(); ++r) {
        y.go(r);
        before << y.value(u"GNO").toText() + y.value(u"GOL").toText();
    }
    y.go(4);
    QString title;
    openAs(f, QStringLiteral("gol"), [&](QWidget *w) {
        title = tst::child<ui::Label>(w, QStringLiteral("Label1"))->text();
        auto *grid = tst::child<ui::Grid>(w, QStringLiteral("Grid1"));
        grid->setFocus();
        for (int i = 0; i < 3; ++i) // from the first row to "04"
            QTest::keyClick(grid, Qt::Key_Down);
        tst::savePng(w, QStringLiteral("picker-gol"));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    QCOMPARE(title, QStringLiteral("골재 선택"));
    for (int r = 1; r <= y.recordCount(); ++r) {
        y.go(r);
        const QString now = y.value(u"GNO").toText() + y.value(u"GOL").toText();
        if (r == written) {
            QCOMPARE(y.value(u"GNO").toText(), QStringLiteral("04"));
            QCOMPARE(y.value(u"GOL").toText().trimmed(), QStringLiteral("순환골재 13mm"));
        } else {
            QCOMPARE(now, before[r - 1]);
        }
    }
    QCOMPARE(host.box(QStringLiteral("TEXT22")), panel ? QStringLiteral("순환골재 13mm") : QString());
    QCOMPARE(g.head.get(), headAfter);
    QCOMPARE(g.ggno.isSet(), globals);
    if (globals) {
        QCOMPARE(g.ggno.get().toText(), QStringLiteral("04"));
        QCOMPARE(g.GGERAE.get().trimmed(), QStringLiteral("순환골재 13mm"));
    }
    QVERIFY(!g.isediting.get());
    QVERIFY(f.boxes().ok());
}

// A typed 5 is added as 05 and the next code proposed; with the shipping
// connection handle no longer above 0 the add says why and the boxes keep
// what was typed.
void TstBhapMaterial::materialAdd()
{
    tst::StationFixture f;
    f.g().head = 10;
    f.g().isediting = true;
    f.boxes().expectContaining(QStringLiteral("추가하지 못했습니다."), QStringLiteral("확인"), ui::ID::OK);
    QString proposed, codeKept, nameKept;
    openAs(f, QStringLiteral("gol"), [&](QWidget *w) {
        tst::typeAndTab(w, QStringLiteral("Text3"), QStringLiteral("5"));
        tst::typeAndTab(w, QStringLiteral("Text4"), QStringLiteral("쇄석 25mm"));
        tst::press(w, QStringLiteral("_command1"));
        proposed = tst::child<ui::TextBox>(w, QStringLiteral("Text3"))->value();
        f.station().setConnected(false, true); // nhnd no longer above 0
        tst::typeAndTab(w, QStringLiteral("Text4"), QStringLiteral("강모래 굵은"));
        tst::press(w, QStringLiteral("_command1"));
        codeKept = tst::child<ui::TextBox>(w, QStringLiteral("Text3"))->value();
        nameKept = tst::child<ui::TextBox>(w, QStringLiteral("Text4"))->value();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
    QCOMPARE(proposed, QStringLiteral("06"));
    QCOMPARE(codeKept, QStringLiteral("06"));
    QCOMPARE(nameKept, QStringLiteral("강모래 굵은"));
    auto c = eng::Connection::openSqlite(f.file(QStringLiteral("data/shipping.sqlite")));
    QCOMPARE(c->scalar(QStringLiteral("SELECT TRIM(\"gol\") FROM \"goljae\" WHERE \"gno\" = '05'")).toString(),
             QStringLiteral("쇄석 25mm"));
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM \"goljae\" WHERE \"gno\" = '06'")).toInt(), 0);
}

// The console's aggregate and binder columns: Enter opens the picker only
// while the code is empty, a double-click only while work is 0, the
// header double-click maintains with the cell as LOOK_CODE.
void TstBhapMaterial::consoleMaterialOpeners()
{
    tst::StationFixture::Options o;
    o.open = false;
    tst::StationFixture f(o);
    onServer(f, QStringLiteral("shipping"), QStringLiteral("UPDATE \"yejung\" SET \"gno\" = '', \"gol\" = '' WHERE \"code\" = 6"));
    f.restart(true);
    MainFormBase *console = mainForm(f);
    QVERIFY(console);
    ui::Grid *grid = console->Grid3();
    // Schedule entry (work 0) shows the aggregate (Column6) and binder
    // (Column7) columns.
    f.g().work = 0.0;
    console->그리드_ini();
    const int aggregate = grid->columnNumber(QStringLiteral("Column6")), binder = grid->columnNumber(QStringLiteral("Column7"));
    eng::Cursor &y = f.station().areas().area(QStringLiteral("chul_yejung"));
    grid->setFocus();
    while (y.value(u"CODE").toNumber() != 6.0 && !y.eof())
        QTest::keyClick(grid, Qt::Key_Down);
    grid->setActiveColumn(aggregate);
    QCOMPARE(grid->column(grid->activeColumn()).field, QStringLiteral("GOL"));

    // Enter with GNO empty: the aggregate picker for this row.
    QString look = QStringLiteral("?");
    {
        tst::ModalDriver d;
        d.on(QStringLiteral("gol"), tst::inPicker([&](QWidget *w) {
            look = f.g().look_code.get();
            QTest::keyClick(tst::child(w, QStringLiteral("Grid1")), Qt::Key_Return);
        }));
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY2(d.ok(), qPrintable(d.report()));
    }
    QCOMPARE(look, QString());
    QCOMPARE(y.value(u"CODE").toNumber(), 6.0);
    QCOMPARE(y.value(u"GNO").toText(), QStringLiteral("01"));
    QVERIFY(!f.g().binsong1.get());
    {
        tst::ModalDriver none; // GNO set now: Enter opens nothing
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY2(none.ok(), qPrintable(none.report()));
        f.g().work = 1;
        grid->setActiveColumn(aggregate);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                           grid->visualRect(grid->currentIndex()).center()); // work is 1
        QVERIFY2(none.ok(), qPrintable(none.report()));
    }
    {
        f.g().work = 0;
        tst::ModalDriver d;
        d.on(QStringLiteral("gol"), tst::inPicker([&](QWidget *w) {
            look = f.g().look_code.get();
            QTest::keyClick(w, Qt::Key_Escape);
        }));
        grid->setActiveColumn(aggregate);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QCOMPARE(look, QStringLiteral("01"));
    }
    {
        QString title;
        bool editing = false;
        tst::ModalDriver d;
        d.on(QStringLiteral("siment"), tst::inPicker([&](QWidget *w) {
            look = f.g().look_code.get();
            editing = f.g().isediting.get();
            title = tst::child<ui::Label>(w, QStringLiteral("Label1"))->text();
            tst::savePng(w, QStringLiteral("picker-siment"));
            QTest::keyClick(w, Qt::Key_Escape);
        }));
        Q_EMIT grid->horizontalHeader()->sectionDoubleClicked(binder - 1);
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QCOMPARE(title, QStringLiteral("시멘트 관리"));
        QVERIFY(editing);
        QCOMPARE(look, QStringLiteral("01")); // the binder cell shows the binder's code
        QCOMPARE(f.g().head.get(), 0.0);
    }
    QVERIFY2(f.boxes().ok(), qPrintable(f.boxes().report()));
}

QTEST_MAIN(TstBhapMaterial)
#include "tst_bhap_material.moc"
