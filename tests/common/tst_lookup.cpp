// Lookup pop-ups on real browse windows: serch over sites (the typed text is
// compared as text, never as a pattern), look_ger's decision by key code, and
// the name-search box of the site picker.
#include "common/lookup.h"
#include "common/name_search.h"
#include "engine/cursor.h"
#include "engine/work_areas.h"
#include "support/modaldriver.h"
#include "support/uitest.h"
#include "ui/browse.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QTest>

using namespace st;

namespace {

// The code comes first here and in customerFields(), which is what codes() relies on when it reads
// column 0.
eng::FieldList siteFields()
{
    return {{QStringLiteral("D16_CODE"), 'C', 4, 0}, {QStringLiteral("D16_CNAME"), 'C', 30, 0}};
}

eng::FieldList customerFields()
{
    // The numeric third field is the credit limit, which the list shows as its column 2 with a
    // picture.
    return {{QStringLiteral("D11_CODE"), 'C', 6, 0},
            {QStringLiteral("D11_CNAME"), 'C', 30, 0},
            {QStringLiteral("D11_여신액"), 'N', 12, 0}};
}

// "거마" holds the bytes of "타" across its two characters (CP949 C5 B8).
void fillSites(eng::MemCursor &c)
{
    // Sites are appended in code order, so the record number equals the code: "0004" is record 4.
    // nameSearchBox counts on this when it checks the marked row.
    c.appendRow({QStringLiteral("0001"), QStringLiteral("타워건설")});
    c.appendRow({QStringLiteral("0002"), QStringLiteral("거마산업")});
    c.appendRow({QStringLiteral("0003"), QStringLiteral("100% 재생")});
    c.appendRow({QStringLiteral("0004"), QStringLiteral("O'Neil 현장")});
    c.appendRow({QStringLiteral("0005"), QStringLiteral("가나현장")});
    c.appendRow({QStringLiteral("0006"), QStringLiteral("abc현장")});
    // This name and the next differ in letter case alone, so a search that ignored case would list
    // both for "abc".
    c.appendRow({QStringLiteral("0007"), QStringLiteral("ABC현장")});
    c.goTop();
}

// A customer view whose re-query brings a customer another station added.
class CustomerView : public eng::MemCursor {
public:
    CustomerView() : eng::MemCursor(QStringLiteral("im_ger"), customerFields()) {}
    void requery() override
    {
        // Counted so that lookGer can require exactly one re-query for each look_ger call.
        ++requeries;
        if (!added.isEmpty()) {
            appendRow(added);
            // Cleared after the append, so that a second re-query does not add the same customer
            // again.
            added.clear();
        }
        goTop();
    }
    int requeries = 0;
    QVector<eng::Value> added;
};

// Reads the rows in the order shown, with any filter applied. Trimming lets the short codes in the
// test data match whatever width the field has.
QStringList codes(const eng::Cursor &c)
{
    QStringList out;
    for (int row : c.visibleRows())
        out << c.rowValues(row).at(0).toText().trimmed();
    return out;
}

} // namespace

class TstLookup : public QObject {
    Q_OBJECT

    ui::MainWindow *m_main = nullptr;

private slots:
    void initTestCase()
    {
        // One main window serves all tests. It has to be exposed and active before they start,
        // since they send keys and check focus, and serchPlacementAndChoice measures against its
        // client area.
        m_main = new ui::MainWindow;
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main));
    }
    void cleanupTestCase() { delete m_main; }

    void serchText_data();
    void serchText();
    void serchPlacementAndChoice();
    void lookGerDecision_data();
    void lookGerDecision();
    void lookGer_data();
    void lookGer();
    void lookGerFindsCustomersAddedSinceStart();
    void nameSearchBox();
};

void TstLookup::serchText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("listed");
    // Names sort by their CP949 bytes: digits, then capitals, then small letters, then Hangul. So
    // "100% 재생" leads, "ABC현장" and "O'Neil 현장" come before "abc현장", and "가나현장", "거마산업" and "타워건설"
    // close the list.
    QTest::newRow("empty: every site by name, CP949 order")
        << QString() << QStringList{"0003", "0007", "0004", "0006", "0005", "0002", "0001"};
    QTest::newRow("% is a literal percent") << QStringLiteral("%") << QStringList{"0003"};
    QTest::newRow("a quote neither breaks nor widens") << QStringLiteral("'") << QStringList{"0004"};
    // A search over raw bytes would list "0002" as well, because "거마산업" contains the two bytes of
    // "타" out of step with its characters.
    QTest::newRow("never across two Korean characters") << QStringLiteral("타") << QStringList{"0001"};
    QTest::newRow("case-sensitive") << QStringLiteral("abc") << QStringList{"0006"};
    // The matches were appended as 0004, 0005, 0006, 0007, so the expected order can only come
    // from sorting by name.
    QTest::newRow("substring, ordered by name") << QStringLiteral("현장") << QStringList{"0007", "0004", "0006", "0005"};
    QTest::newRow("underscore is no wildcard") << QStringLiteral("_") << QStringList{};
    QTest::newRow("nothing matches") << QStringLiteral("없는") << QStringList{};
}

void TstLookup::serchText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, listed);
    eng::WorkAreas areas;
    auto sites = std::make_unique<eng::MemCursor>(QStringLiteral("IM_hyun"), siteFields());
    fillSites(*sites);
    // The work areas take over the cursor, so sites is empty after this line and has to be filled
    // before it.
    areas.open(8, std::move(sites), QStringLiteral("IM_hyun"));
    ui::Form form(QStringLiteral("hyun"));
    form.resize(800, 500);
    auto *box = new ui::TextBox(QStringLiteral("현장명"), &form);
    box->move(100, 40);

    tst::ModalDriver d;
    QStringList shown;
    // The handler has to be in place before serch is called: the list opens inside that call,
    // which returns a code only once the window is closed.
    d.on(QStringLiteral("browse"), [&](QWidget *w) {
        shown = codes(*w->findChild<ui::Grid *>()->recordSource());
        tst::closeWindow(w);
    });
    const QString code = serch(areas, text, QStringLiteral("d16_cname"), QStringLiteral("IM_hyun"), &form,
                               QStringLiteral("현장명"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(shown, listed);
    // Closing the list without moving takes its first row. For an empty list value(0) gives an
    // empty string, so the same line also checks that no match returns no code.
    QCOMPARE(code.trimmed(), listed.value(0));
    // The result outlives the window as work area 검색, with its own field names whatever the source
    // calls them, and is left as the current area.
    eng::Cursor &result = areas.area(QStringLiteral("검색"));
    QCOMPARE(codes(result), listed);
    QCOMPARE(result.fields().at(0).name, QStringLiteral("코드"));
    QCOMPARE(result.fields().at(1).name, QStringLiteral("명칭"));
    QCOMPARE(areas.current().name(), result.name());
    QCOMPARE(areas.area(QStringLiteral("IM_hyun")).count(), 7); // the source keeps every row
}

void TstLookup::serchPlacementAndChoice()
{
    eng::WorkAreas areas;
    auto customers = std::make_unique<eng::MemCursor>(QStringLiteral("IM_GER"), customerFields());
    // Appended out of name order on purpose. "건설" lists 나라건설 (100003) and then 한빛건설 (100001), so
    // one Down gives 100001; without sorting it would give 100003.
    customers->appendRow({QStringLiteral("100001"), QStringLiteral("한빛건설"), 0});
    customers->appendRow({QStringLiteral("100002"), QStringLiteral("가람산업"), 0});
    customers->appendRow({QStringLiteral("100003"), QStringLiteral("나라건설"), 0});
    areas.open(7, std::move(customers), QStringLiteral("IM_GER"));
    ui::Form form(QStringLiteral("ger"));
    form.resize(800, 500);
    // The panel makes the box's place the sum of two offsets: 50 + 250 = 300 across and 100 + 100
    // = 200 down. The cell (30, 10) then means 10 pixels across and 20 down for each cell. A
    // position taken from the box alone would miss the panel's share.
    auto *panel = new QWidget(&form);
    panel->move(50, 100);
    auto *box = new ui::TextBox(QStringLiteral("거래처명"), panel);
    box->move(250, 100); // 300, 200 on the form: cell (30, 10)

    tst::ModalDriver d;
    QRect placed;
    QString title, heading1, heading2;
    d.on(QStringLiteral("browse"), [&](QWidget *w) {
        // Position, title and headings are copied while the window is open, since serch has closed
        // it by the time they are compared. The position is turned into client area coordinates to
        // match browseGeometry.
        placed = QRect(m_main->clientArea()->mapFromGlobal(w->pos()), w->size());
        title = w->windowTitle();
        auto *g = w->findChild<ui::Grid *>();
        heading1 = g->gridModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
        heading2 = g->gridModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString();
        QTest::keyClick(g, Qt::Key_Down);
        tst::closeWindow(w);
    });
    const QString code = serch(areas, QStringLiteral("건설"), QStringLiteral("d11_cname"), QStringLiteral("IM_GER"), &form,
                               QStringLiteral("거래처명"));
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(code, QStringLiteral("100001")); // 나라건설, 한빛건설: the second row
    // The cell arithmetic is checked by itself first, then the real window against the same
    // rectangle. If just the second check fails, the fault lies in the placing and not in
    // serchCells.
    QCOMPARE(serchCells({30, 10}), (ui::CellRect{3, 50, 25, 120}));
    QCOMPARE(placed, ui::browseGeometry(ui::CellRect{3, 50, 25, 120}, m_main->clientArea()->size()));
    QCOMPARE(title, QStringLiteral(" 검 색  결  과   "));
    QCOMPARE(heading1, QStringLiteral("코 드"));
    QCOMPARE(heading2, QStringLiteral(" 검색명칭 "));
}

void TstLookup::lookGerDecision_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("opens");
    // The keys are numbered 13 for Enter, -1 for F2 and -4 for F5. For Enter a found code settles
    // the matter, even with a name typed; otherwise a missing code or a name opens the list, and
    // two empty boxes do not.
    QTest::newRow("Enter, code found") << 13 << "100001" << "" << true << false;
    QTest::newRow("Enter, code found, name too") << 13 << "100001" << "가" << true << false;
    QTest::newRow("Enter, code missing") << 13 << "999999" << "" << false << true;
    QTest::newRow("Enter, name") << 13 << "" << "가" << false << true;
    QTest::newRow("Enter, nothing") << 13 << "" << "" << false << false;
    QTest::newRow("F2, nothing") << -1 << "" << "" << false << true;
    QTest::newRow("F5, nothing") << -4 << "" << "" << false << true;
    // found is false although 100001 exists in the other tests: F5 opens the list whatever the
    // code box holds.
    QTest::newRow("F5, code (never looked up)") << -4 << "100001" << "" << false << true;
}

void TstLookup::lookGerDecision()
{
    QFETCH(int, key);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(bool, opens);
    // Tests the decision alone, with no cursor or window; lookGer below runs it as part of the
    // whole call.
    QCOMPARE(lookGerOpensList(key, code, name, found), opens);
}

void TstLookup::lookGer_data()
{
    QTest::addColumn<QString>("mg");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("chosen");
    // The whole list in name order: 가람%, 가람산업, 나라공사, 다온, 한빛건설. Where a class is given in mg, the
    // listed codes are those that begin with it.
    const QStringList all{"100004", "100002", "200001", "600001", "100001"}; // "가람%" before "가람산업": 0x25 < 0xBB
    // No window opens, yet the result still holds every customer; the code just decides which row
    // it stands on.
    QTest::newRow("Enter, existing code: taken at once") << "" << "200001" << "" << 13 << false << all << "200001";
    QTest::newRow("Enter, missing code: the class's list") << "1" << "999999" << "" << 13 << true
                                                           << QStringList{"100004", "100002", "100001"} << "100004";
    // 100001 exists but belongs to class 1. Within class 2 it counts as missing, so the list opens
    // and its first row is taken.
    QTest::newRow("Enter, code of another class: list") << "2" << "100001" << "" << 13 << true << QStringList{"200001"}
                                                        << "200001";
    QTest::newRow("name fragment: list even for one match") << "" << "" << "나라" << 13 << true << QStringList{"200001"}
                                                            << "200001";
    QTest::newRow("% in the fragment is literal") << "" << "" << "%" << 13 << true << QStringList{"100004"} << "100004";
    QTest::newRow("F2: every customer") << "" << "" << "" << -1 << true << all << "100004";
    QTest::newRow("F5, class 6") << "6" << "" << "" << -4 << true << QStringList{"600001"} << "600001";
    // An Enter without input still ends on a customer, the first by name, although nothing was
    // shown to choose from.
    QTest::newRow("Enter on empty boxes: no list, first by name") << "" << "" << "" << 13 << false << all << "100004";
    QTest::newRow("no match: empty list, nothing chosen") << "" << "" << "없다" << 13 << true << QStringList{} << "";
}

void TstLookup::lookGer()
{
    QFETCH(QString, mg);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(bool, opens);
    QFETCH(QStringList, listed);
    QFETCH(QString, chosen);
    eng::WorkAreas areas;
    auto view = std::make_unique<CustomerView>();
    // Taken before the view is moved into the work areas, so that the test can still reach the
    // re-query counter and the source's position.
    CustomerView &im_ger = *view;
    view->appendRow({QStringLiteral("100001"), QStringLiteral("한빛건설"), 12345678});
    view->appendRow({QStringLiteral("100002"), QStringLiteral("가람산업"), 500});
    view->appendRow({QStringLiteral("200001"), QStringLiteral("나라공사"), 0});
    view->appendRow({QStringLiteral("600001"), QStringLiteral("다온"), 1000});
    view->appendRow({QStringLiteral("100004"), QStringLiteral("가람%"), 0});
    areas.open(7, std::move(view), QStringLiteral("im_ger"));

    tst::ModalDriver d;
    QStringList shown;
    QString title;
    // Registered only for rows that expect a list. For the others no handler exists, so a window
    // that opens anyway is reported by the driver.
    if (opens)
        d.on(QStringLiteral("browse"), [&](QWidget *w) {
            shown = codes(*w->findChild<ui::Grid *>()->recordSource());
            title = w->windowTitle();
            tst::closeWindow(w);
        });
    look_ger(areas, mg, code, name, key);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    eng::Cursor &result = areas.area(QStringLiteral("Ger_Search"));
    QCOMPARE(codes(result), listed);
    if (opens) {
        QCOMPARE(shown, listed);
        QCOMPARE(title, QStringLiteral(" > 거래처 자료  < "));
    }
    // One re-query on each path, whether a list opens or not: this is what brings in customers
    // added by other stations.
    QCOMPARE(im_ger.requeries, 1);
    QCOMPARE(areas.current().name(), result.name());
    // The result and the customer view have to end on the same customer, as callers may read
    // either one. With nothing chosen the view is left at its end, so no stale customer stays
    // current.
    QCOMPARE(result.value(u"D11_CODE").toText().trimmed(), chosen);
    if (chosen.isEmpty())
        QVERIFY(im_ger.eof());
    else
        QCOMPARE(im_ger.value(u"D11_CODE").toText().trimmed(), chosen);
}

void TstLookup::lookGerFindsCustomersAddedSinceStart()
{
    eng::WorkAreas areas;
    auto view = std::make_unique<CustomerView>();
    CustomerView &im_ger = *view;
    view->appendRow({QStringLiteral("100001"), QStringLiteral("한빛건설"), 12345678});
    // Not a row yet: 100009 appears only when the view is re-queried. If look_ger searched first
    // and re-queried afterwards, the code would be missing and a list would open.
    view->added = {QStringLiteral("100009"), QStringLiteral("새거래처"), 0};
    areas.open(7, std::move(view), QStringLiteral("im_ger"));

    look_ger(areas, QStringLiteral("1"), QStringLiteral("100009"), QString(), 13); // no list: found
    QCOMPARE(im_ger.value(u"D11_CODE").toText(), QStringLiteral("100009"));

    // The credit limit in the list: picture 999,999,999, right-aligned.
    tst::ModalDriver d;
    QString limit;
    d.on(QStringLiteral("browse"), [&](QWidget *w) {
        auto *g = w->findChild<ui::Grid *>();
        const QModelIndex i = g->gridModel()->index(0, 2);
        limit = g->gridModel()->data(i, Qt::DisplayRole).toString();
        QVERIFY(g->gridModel()->data(i, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        tst::closeWindow(w);
    });
    look_ger(areas, QString(), QString(), QStringLiteral("한빛"), 13);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    // The picture is 11 characters wide, nine digits and two commas. 12,345,678 fills ten of them,
    // which leaves one blank in front.
    QCOMPARE(limit, QStringLiteral(" 12,345,678"));
}

void TstLookup::nameSearchBox()
{
    eng::WorkAreas areas;
    auto sites = std::make_unique<eng::MemCursor>(QStringLiteral("IM_hyun"), siteFields());
    fillSites(*sites);
    eng::MemCursor &im_hyun = *sites;
    areas.open(8, std::move(sites), QStringLiteral("IM_hyun"));

    auto *form = new ui::Form(QStringLiteral("hyun"));
    form->resize(800, 500);
    auto *box = new NameSearchBox(NameSearchBox::Kind::Site, areas, form);
    box->move(20, 20);
    auto *grid = new ui::Grid(QStringLiteral("GRID1"), form);
    grid->move(20, 80);
    // The grid shows the same cursor the box searches, so the row the box finds is the row the
    // grid stands on.
    grid->setRecordSource(&im_hyun);
    ui::GridColumn col;
    col.name = QStringLiteral("Column1");
    col.field = QStringLiteral("D16_CODE");
    grid->setColumns({col});
    QList<int> marks;
    // Collects the record numbers the box reports, so the checks below can tell no call from one
    // call with the right row.
    box->rowMarked = [&](int recno) { marks << recno; };
    form->showModeless();
    QVERIFY(form->isVisible());
    QCOMPARE(box->objectName(), QStringLiteral("현장명"));
    QCOMPARE(box->imeMode(), 1);

    // Enter on an empty box: nothing (an unexpected browse window would fail).
    {
        // Each step has a driver of its own, so a handler from one step cannot answer a window
        // opened in the next.
        tst::ModalDriver d;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QVERIFY(marks.isEmpty());
    }
    // A Hangul fragment, the second row of the list chosen.
    {
        tst::ModalDriver d;
        d.on(QStringLiteral("browse"), [&](QWidget *w) {
            QTest::keyClick(w->findChild<ui::Grid *>(), Qt::Key_Down);
            tst::closeWindow(w);
        });
        box->setFocus();
        // The blanks around the fragment are not part of the search. The list is 0007, 0004, 0006,
        // 0005, and one Down picks 0004.
        tst::typeText(box, QStringLiteral(" 현장 "));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QCOMPARE(im_hyun.value(u"D16_CODE").toText(), QStringLiteral("0004")); // ABC현장, O'Neil 현장, ...
        // Exactly one report, with record number 4 in the site cursor and not 2, the row's place
        // in the list.
        QCOMPARE(marks, QList<int>{4});
        QCOMPARE(box->lastMark(), 4);
        QCOMPARE(grid->window()->focusWidget(), grid); // the window's focus, also while inactive
    }
    // Nothing matches: no row marked, the focus on the grid.
    {
        tst::ModalDriver d;
        d.on(QStringLiteral("browse"), tst::act::close());
        box->setFocus();
        // setText replaces the text left from the step before; typing would add to whatever is
        // still in the box.
        box->setText(QStringLiteral("없는현장"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY2(d.ok(), qPrintable(d.report()));
        QVERIFY(im_hyun.eof());
        // With seven sites the mark becomes 8, one past the last record, so it matches no row and
        // the earlier mark on record 4 is gone.
        QCOMPARE(box->lastMark(), im_hyun.recordCount() + 1);
        QCOMPARE(grid->window()->focusWidget(), grid); // the window's focus, also while inactive
    }
    form->release();
}

// The widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TstLookup)
#include "tst_lookup.moc"
