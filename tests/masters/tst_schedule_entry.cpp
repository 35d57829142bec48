// The schedule-entry panel yej_input1 and the purchase-order dialogs in the
// running stations on a demo folder, by keyboard: Check4 and OPT of both
// main forms, a new schedule by codes, an order-based schedule taken from
// 민수주문서, a change while the console books a slip, deletions, a
// schedule deleted elsewhere, the public-order check, the pickers' hand-over
// globals, and the order dialogs' own actions. Another station on the demo's
// databases is plain SQL.
#include "app/startup.h"
#include "common/main_form_base.h"
#include "data/station.h"
#include "engine/viewcursor.h"
#include "masters/handover.h"
#include "masters/order_dialog.h"
#include "masters/picker_call.h"
#include "masters/schedule.h"
#include "masters/schedule_entry.h"
#include "picker_test.h"
#include "support/modaldriver.h"
#include "support/sql_peer.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/mainwindow.h"
#include "ui/timer.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

using namespace st;
namespace ID = ui::ID;

namespace {

const QString kDay = QStringLiteral("2024.03.07");
const QString kYesNo = QStringLiteral("아니오 예");

// Another station on one of the demo's databases.
class Other : public tst::SqlPeer {
public:
    using SqlPeer::SqlPeer;
    // A field of the work day's schedule of that number.
    QVariant schedule(int code, const QString &field)
    {
        return value(QStringLiteral("SELECT \"%1\" FROM yejung WHERE date = ? AND code = ?").arg(field), {kDay, code});
    }
};

// A station opened on the demo day, its main form and panel ready.
struct Opened {
    explicit Opened(StationKind kind = StationKind::Shipping)
        : f({.kind = kind})
        , shipping(f.file(QStringLiteral("data/shipping.sqlite")), QStringLiteral("other-shipping"))
        , sales(f.file(QStringLiteral("data/sales.sqlite")), QStringLiteral("other-sales"))
    {
        openMainForm(f.station());
        form = dynamic_cast<MainFormBase *>(f.g().mirox.get().data());
        panel = form ? dynamic_cast<ScheduleEntryPanel *>(form->yej_input1()) : nullptr;
        ready = panel && QTest::qWaitForWindowActive(f.station().window());
    }
    ui::TextBox *box(const char *name) const { return panel->box(QLatin1String(name)); }
    QString text(const char *name) const { return box(name)->value().trimmed(); }
    // Ticks Check4 by keyboard.
    void check4()
    {
        ui::CheckBox *c = form->Check4();
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Space);
    }
    // Types into a box and leaves it with Enter.
    void enter(const char *name, const QString &typed)
    {
        ui::TextBox *b = box(name);
        b->setFocus();
        b->selectAll();
        tst::typeText(b, typed);
        QTest::keyClick(b, Qt::Key_Return);
    }
    void press(const char *button) { tst::clickWidget(panel->findChild<QWidget *>(QLatin1String(button))); }
    eng::Cursor &yejung() { return f.station().areas().area(QStringLiteral("chul_yejung")); }

    tst::StationFixture f;
    Other shipping, sales;
    MainFormBase *form = nullptr;
    ScheduleEntryPanel *panel = nullptr;
    bool ready = false;
};

// What a picker saw of the hand-over globals when it was opened.
struct PickerCall {
    QString name, argument;
    double head = -1;
    QString formChk;
    bool isEditing = true;
    QString lookCode;
};

// A picker as the hand-over has it: it records the call, leaves its record
// set on the row of pick (a code) and, with HEAD 5, writes into the
// panel's boxes and resets HEAD.
class FakePickers {
public:
    FakePickers(Station &s, QString pick) : m_pick(std::move(pick))
    {
        m_previous = setPickerOpener([this, &s](Station &, const QString &name, const QString &arg) {
            Globals &g = s.g();
            calls << PickerCall{name, arg, g.head.isSet() ? g.head.get() : -1,
                                g.form_chk.get().isSet() ? g.form_chk.get()->objectName() : QString(), g.isediting.get(),
                                g.look_code.get()};
            const QString alias = name == QLatin1String("ger")    ? QStringLiteral("im_ger")
                                : name == QLatin1String("hyun")   ? QStringLiteral("im_hyun")
                                                                  : QStringLiteral("im_baehap");
            const QString field = name == QLatin1String("ger")    ? QStringLiteral("D11_CODE")
                                : name == QLatin1String("hyun")   ? QStringLiteral("D16_CODE")
                                                                  : QStringLiteral("D14_CODE");
            eng::Cursor &c = s.areas().area(alias);
            c.locate([&](const eng::Record &r) { return r.value(field).toText().trimmed() == m_pick; });
            if (g.head.get() == 5 && name == QLatin1String("ger")) {
                const QStringList missed = writePick(s, PickTarget::PanelBoxes,
                                                     {{QStringLiteral("TEXT18"), c.value(u"D11_CODE")},
                                                      {QStringLiteral("TEXT19"), c.value(u"D11_CNAME")},
                                                      {QStringLiteral("TEXT33"), c.value(u"D11_TEL")},
                                                      {QStringLiteral("TEXT34"), c.value(u"D11_REMK")}});
                if (!missed.isEmpty())
                    qWarning() << "missed" << missed;
                g.head = 0.0;
            }
            return QString();
        });
    }
    ~FakePickers() { setPickerOpener(m_previous); }
    QList<PickerCall> calls;

private:
    QString m_pick;
    PickerOpener m_previous;
};

} // namespace

class TstScheduleEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newScheduleByCodes();
    void orderBasedSchedule();
    void statusStation();
    void changeWhileTheConsoleBooks();
    void deletions();
    void changeOfAScheduleDeletedElsewhere();
    void publicOrderCheck();
    void nameFragments_data();
    void nameFragments();
    void realPickers();
    void pickerHandOver_data();
    void pickerHandOver();
    void orderDialogCorrection();
    void orderDialogActions();
};

// Check4, Enter on the proposed number, a customer, a site and a mix code
// each with Enter, a quantity, 등록, Yes, No: the schedule with the proposed
// number is on the server and schedule entry is off again.
void TstScheduleEntry::newScheduleByCodes()
{
    Opened o;
    QVERIFY(o.ready);
    Globals &g = o.f.g();
    QVERIFY(o.form->Check4()->isVisible() && o.form->OPT()->isVisible());
    QCOMPARE(o.form->OPT()->value(), 3);
    QVERIFY(!o.panel->isVisible());
    o.check4();
    QVERIFY(o.panel->isVisible());
    QCOMPARE(g.work.get(), 0.0);
    QCOMPARE(o.box("Text17")->number(), 13.0); // the day's highest is 12
    QCOMPARE(QApplication::focusWidget(), o.box("Text17"));
    QCOMPARE(o.box("Text1")->value(), QStringLiteral("예정 입력"));

    QTest::keyClick(o.box("Text17"), Qt::Key_Return); // not a schedule: new mode
    QCOMPARE(QApplication::focusWidget(), o.box("Text18"));
    o.enter("Text18", QStringLiteral("100001"));
    QCOMPARE(o.text("Text19"), QStringLiteral("(주)한빛건설"));
    QCOMPARE(QApplication::focusWidget(), o.box("Text20"));
    o.enter("Text20", QStringLiteral("0001"));
    QCOMPARE(o.text("Text21"), QStringLiteral("동탄2신도시 도로포장"));
    QCOMPARE(o.text("Text35"), QStringLiteral("010-4432-1187"));
    QCOMPARE(o.form->messageField(QStringLiteral("Text27"))->value(), QStringLiteral("주문번호 지움"));
    o.enter("Text24", QStringLiteral("0002"));
    QVERIFY(o.text("Text25").startsWith(QStringLiteral("WC-2 밀입도 표층")));
    o.enter("Text26", QStringLiteral("150"));
    o.enter("Text27", QStringLiteral("0930"));
    const QString png = tst::savePng(o.f.station().window(), QStringLiteral("yej_input-shipping"));

    o.f.boxes().expect(QStringLiteral("예정 등록 합니까?"), kYesNo, ID::Yes);
    o.f.boxes().expect(QStringLiteral("예정 작업을 계속합니까?"), kYesNo, ID::No);
    o.press("Command2");
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(o.shipping.schedule(13, QStringLiteral("scode")).toString().trimmed(), QStringLiteral("100001"));
    QCOMPARE(o.shipping.schedule(13, QStringLiteral("hcode")).toString().trimmed(), QStringLiteral("0001"));
    QCOMPARE(o.shipping.schedule(13, QStringLiteral("bcode")).toString().trimmed(), QStringLiteral("0002"));
    QCOMPARE(o.shipping.schedule(13, QStringLiteral("ye")).toDouble(), 150.0);
    QCOMPARE(o.shipping.schedule(13, QStringLiteral("jan")).toDouble(), 150.0);
    QCOMPARE(o.shipping.schedule(13, QStringLiteral("f_time")).toString().trimmed(), QStringLiteral("0930"));
    QCOMPARE(o.shipping.schedule(13, QStringLiteral("order_no")).toString().trimmed(), QString());
    QCOMPARE(o.shipping.schedule(13, QStringLiteral("법인코드")).toString(), QStringLiteral("001"));
    // No: entry is off, the saved schedule current.
    QCOMPARE(o.form->Check4()->value(), 0);
    QVERIFY(!o.panel->isVisible());
    QCOMPARE(g.work.get(), 1.0);
    QCOMPARE(g.ccode.get(), 13.0);
    QVERIFY(!png.isEmpty());
}

// Order mode: customer 100001, Enter in the site box opens 민수주문서 on
// that customer's orders; taking one fills the panel; the save stores the
// order number.
void TstScheduleEntry::orderBasedSchedule()
{
    Opened o;
    QVERIFY(o.ready);
    o.check4();
    o.form->OPT()->button(1)->click();
    QVERIFY(!o.box("Text24")->isEnabled());
    QTest::keyClick(o.box("Text17"), Qt::Key_Return);
    o.enter("Text18", QStringLiteral("100001"));
    tst::ModalDriver d;
    QString dialogPng;
    QStringList listed;
    d.on(QStringLiteral("민수주문서"), [&](QWidget *w) {
        auto *dlg = static_cast<OrderDialog *>(w);
        eng::Cursor *c = dlg->Grid1()->recordSource();
        for (int r = 0; r < dlg->Grid1()->gridModel()->rowCount(); ++r)
            listed << eng::Record(*c, dlg->Grid1()->gridModel()->physicalRow(r)).value(u"D17_ORDER").toText().trimmed();
        dialogPng = tst::savePng(dlg, QStringLiteral("order-dialog-private"));
        dlg->Grid1()->setFocus();
        dlg->Grid1()->setActiveColumn(2);
        QTest::keyClick(dlg->Grid1(), Qt::Key_Return); // Enter on the customer name takes it
    });
    o.f.boxes().expect(QStringLiteral("100001"), QString(), ID::OK); // the dialog's opening box
    QCOMPARE(QApplication::focusWidget(), o.box("Text20"));
    QTest::keyClick(o.box("Text20"), Qt::Key_Return);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(listed, (QStringList{QStringLiteral("1240216001"), QStringLiteral("1240216002")})); // 100001's, WC-1 first
    QCOMPARE(o.text("Text39"), QStringLiteral("1240216001"));
    QCOMPARE(o.text("Text20"), QStringLiteral("0001"));
    QCOMPARE(o.text("Text24"), QStringLiteral("0001"));
    QVERIFY(o.text("Text25").startsWith(QStringLiteral("WC-1 밀입도 표층"))); // the mix text, resolved
    QCOMPARE(o.text("Text35"), QStringLiteral("010-4432-1187"));
    QCOMPARE(o.form->focusWidget(), o.box("Text21"));
    QVERIFY(!dialogPng.isEmpty());
    // The view gets its whole list back.
    QVERIFY(!o.f.station().areas().area(QStringLiteral("k17a")).hasFilter());

    o.enter("Text26", QStringLiteral("80"));
    o.f.boxes().expect(QStringLiteral("예정 등록 합니까?"), kYesNo, ID::Yes);
    o.f.boxes().expect(QStringLiteral("예정 작업을 계속합니까?"), kYesNo, ID::No);
    o.press("Command2");
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(o.shipping.schedule(13, QStringLiteral("order_no")).toString().trimmed(), QStringLiteral("1240216001"));
    QCOMPARE(o.shipping.schedule(13, QStringLiteral("ye")).toDouble(), 80.0);

    // An order-based save without an order is refused.
    o.check4();
    o.form->OPT()->button(1)->click();
    QTest::keyClick(o.box("Text17"), Qt::Key_Return);
    o.f.boxes().expect(QStringLiteral("※ 주문 번호 오류 ※ - 현장명을 다시 검색하여 주시기 바랍니다."), QString(), ID::OK);
    o.press("Command2");
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QVERIFY(o.shipping.schedule(14, QStringLiteral("code")).isNull());
}

// On the status station the panel works the same; entry stops the refresh
// timers, the save reports in Text5, cancel ends entry.
void TstScheduleEntry::statusStation()
{
    Opened o(StationKind::Status);
    QVERIFY(o.ready);
    Globals &g = o.f.g();
    auto *tmr = o.form->findChild<ui::Timer *>(QStringLiteral("TmrYejung"));
    QVERIFY(tmr && tmr->running());
    o.check4();
    QVERIFY(o.panel->isVisible());
    QVERIFY(!tmr->running());
    QCOMPARE(g.work.get(), 1.0);
    QCOMPARE(o.form->txtWorkDate()->value(), kDay + QStringLiteral(" 예정작업중"));
    QCOMPARE(o.box("Text17")->number(), 13.0);
    QTest::keyClick(o.box("Text17"), Qt::Key_Return);
    o.enter("Text18", QStringLiteral("100005"));
    o.enter("Text20", QStringLiteral("0005"));
    o.enter("Text24", QStringLiteral("0001"));
    o.enter("Text26", QStringLiteral("40"));
    o.box("Text16")->setValue(QString());
    o.box("Text16")->setFocus();
    QCOMPARE(o.box("Text16")->value(), QStringLiteral("0")); // an empty kind is 0 on entry
    tst::savePng(o.f.station().window(), QStringLiteral("yej_input-status"));
    o.f.boxes().expect(QStringLiteral("예정 등록 합니까?"), kYesNo, ID::Yes);
    o.f.boxes().expect(QStringLiteral("예정 작업을 계속합니까?"), kYesNo, ID::Yes);
    o.press("Command2");
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(o.form->messageField(QStringLiteral("Text5"))->value(), QStringLiteral("예정등록작업 완료"));
    QCOMPARE(o.shipping.schedule(13, QStringLiteral("saho")).toString().trimmed(), QStringLiteral("우진종합건설"));
    // Yes: the next number, the boxes empty.
    QVERIFY(o.panel->isVisible());
    QCOMPARE(o.box("Text17")->number(), 14.0);
    QCOMPARE(o.text("Text18"), QString());
    QVERIFY(!tmr->running());

    o.press("Command4");
    QVERIFY(!o.panel->isVisible());
    QCOMPARE(o.form->Check4()->value(), 0);
    QVERIFY(tmr->running());
    QCOMPARE(g.work.get(), 0.0);
    QCOMPARE(o.form->txtWorkDate()->value(), kDay + QStringLiteral(" 자료보기"));
    QCOMPARE(o.form->messageField(QStringLiteral("Text5"))->value(), QStringLiteral("예정 작업이 끝났습니다."));
}

// A change loaded by its number while the console books a 20.00 t slip on
// it: CH keeps the slip and JAN = YE - CH; the product kind is checked.
void TstScheduleEntry::changeWhileTheConsoleBooks()
{
    Opened o;
    QVERIFY(o.ready);
    o.check4();
    o.box("Text17")->selectAll();
    tst::typeText(o.box("Text17"), QStringLiteral("12"));
    QTest::keyClick(o.box("Text17"), Qt::Key_Return);
    QCOMPARE(o.box("Text1")->value(), QStringLiteral("예정 수정"));
    QCOMPARE(o.text("Text18"), QStringLiteral("100003"));
    QCOMPARE(o.box("Text26")->number(), 150.0);
    QCOMPARE(o.form->OPT()->value(), 3);
    o.enter("Text26", QStringLiteral("160"));
    o.enter("Text16", QStringLiteral("4"));
    o.f.boxes().expect(QStringLiteral("종류는 0:아스콘(KS) 1:아스콘(재생) 2:폐기물 3:자재 중에서 입력하세요."), QStringLiteral("확인"), ID::OK);
    o.press("Command2");
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    o.enter("Text16", QStringLiteral("0"));
    o.enter("Text29", QStringLiteral("2"));
    o.f.boxes().expect(QStringLiteral("송장은 0:자사 1:타사 중에서 입력하세요."), QStringLiteral("확인"), ID::OK);
    o.press("Command2");
    o.enter("Text29", QStringLiteral("0"));
    QVERIFY(o.shipping.exec(QStringLiteral("UPDATE yejung SET ch = ch + 20, nuge = nuge + 1, jan = ye - ch - 20 WHERE date = ? AND code = 12"), {kDay}));
    o.f.boxes().expect(QStringLiteral("수정 등록 합니까?"), kYesNo, ID::Yes);
    o.f.boxes().expect(QStringLiteral("예정 작업을 계속합니까?"), kYesNo, ID::No);
    o.press("Command2");
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(o.shipping.schedule(12, QStringLiteral("ye")).toDouble(), 160.0);
    QCOMPARE(o.shipping.schedule(12, QStringLiteral("ch")).toDouble(), 20.0);
    QCOMPARE(o.shipping.schedule(12, QStringLiteral("jan")).toDouble(), 140.0);
    QCOMPARE(o.shipping.schedule(12, QStringLiteral("nuge")).toInt(), 1);
    QCOMPARE(o.shipping.schedule(12, QStringLiteral("hon")).toInt(), 0);
}

// Deleting: a shipped schedule stays; an unshipped one goes after the
// question; one the console booked since the view was read stays too; one
// the entity filter hides is not found.
void TstScheduleEntry::deletions()
{
    Opened o;
    QVERIFY(o.ready);
    o.check4();
    auto number = [&](int code) {
        o.box("Text17")->setFocus();
        o.box("Text17")->selectAll();
        tst::typeText(o.box("Text17"), QString::number(code));
    };
    number(1); // shipped
    o.f.boxes().expect(kScheduleShippedNoDelete, QStringLiteral("확인"), ID::OK);
    o.press("Command3");
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QVERIFY(!o.shipping.schedule(1, QStringLiteral("code")).isNull());

    number(12);
    o.f.boxes().expect(QStringLiteral("예정(12)을 삭제합니까?\r\r예정 번호를 필히 확인하세요."), QStringLiteral("예정삭제확인"), ID::Yes);
    o.press("Command3");
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QVERIFY(o.shipping.schedule(12, QStringLiteral("code")).isNull());
    QCOMPARE(o.form->focusWidget(), o.box("Text17"));

    // The console books on 8 while the question is open.
    number(8);
    o.f.boxes()
        .expect(QStringLiteral("예정( 8)을 삭제합니까?\r\r예정 번호를 필히 확인하세요."), QStringLiteral("예정삭제확인"), ID::Yes)
        .whileOpen([&] { o.shipping.exec(QStringLiteral("UPDATE yejung SET ch = 20 WHERE date = ? AND code = 8"), {kDay}); });
    o.f.boxes().expect(kScheduleShippedNoDelete, QStringLiteral("확인"), ID::OK);
    o.press("Command3");
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(o.shipping.schedule(8, QStringLiteral("ch")).toDouble(), 20.0);
    // Another entity's schedule is not this selection's to delete.
    number(11);
    o.press("Command3");
    QVERIFY(!o.shipping.schedule(11, QStringLiteral("code")).isNull());
}

// The status station loads schedule 6; another station deletes it; the
// save says so and shows no success.
void TstScheduleEntry::changeOfAScheduleDeletedElsewhere()
{
    Opened o(StationKind::Status);
    QVERIFY(o.ready);
    o.check4();
    o.box("Text17")->selectAll();
    tst::typeText(o.box("Text17"), QStringLiteral("6"));
    QTest::keyClick(o.box("Text17"), Qt::Key_Return);
    QCOMPARE(o.box("Text1")->value(), QStringLiteral("예정 수정"));
    o.enter("Text26", QStringLiteral("90"));
    QVERIFY(o.shipping.exec(QStringLiteral("DELETE FROM yejung WHERE date = ? AND code = 6"), {kDay}));
    o.form->setMessage(QStringLiteral("Text5"), QString());
    o.f.boxes().expect(QStringLiteral("수정 등록 합니까?"), kYesNo, ID::Yes);
    o.f.boxes().expectContaining(QStringLiteral("예정 6 번은 더 이상 없습니다"), QStringLiteral("확인"), ID::OK);
    o.press("Command2");
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(o.form->messageField(QStringLiteral("Text5"))->value(), QString());
    QVERIFY(o.shipping.schedule(6, QStringLiteral("code")).isNull());
    QCOMPARE(o.box("Text26")->number(), 90.0); // what was typed stays
}

// A public customer's order: the quantity beyond what the order still
// allows (350 ordered, 59.50 shipped on an earlier day) is questioned; No
// puts the allowed quantity into the box.
void TstScheduleEntry::publicOrderCheck()
{
    Opened o;
    QVERIFY(o.ready);
    o.check4();
    o.form->OPT()->button(1)->click();
    QTest::keyClick(o.box("Text17"), Qt::Key_Return);
    o.enter("Text18", QStringLiteral("200001"));
    tst::ModalDriver d;
    d.on(QStringLiteral("관수주문서"), [&](QWidget *w) {
        tst::savePng(w, QStringLiteral("order-dialog-public"));
        tst::clickWidget(w->findChild<QWidget *>(QStringLiteral("Command1")));
    });
    o.f.boxes().expect(QStringLiteral("200001"), QString(), ID::OK);
    QTest::keyClick(o.box("Text20"), Qt::Key_F2);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(o.text("Text39"), QStringLiteral("2240206001"));
    // The order view stands elsewhere: the check finds Text39's order.
    o.f.station().areas().area(QStringLiteral("k18a")).goBottom();
    o.f.boxes().expect(QStringLiteral("관수 주문서의 누계 출하량이 주문량을 초과 합니다.\r\r예정량을 [ 291 ㎥ ] 이하로 하여야 합니다.\r\r"
                                      "주문량을 초과하시겠습니까?"),
                       QStringLiteral("관수"), ID::No);
    o.enter("Text26", QStringLiteral("300"));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(o.box("Text26")->number(), 290.5);
    o.enter("Text26", QStringLiteral("200")); // within: no question
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
}

// A name fragment in the customer or mix box lists the names holding it
// (compared in code: a quote or a % matches only itself); the row the list
// is closed on is taken; nothing found opens the picker.
void TstScheduleEntry::nameFragments_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed"); // empty: the picker opens
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("code"); // the box's code afterwards
    QTest::newRow("customers") << "Text18" << "건설" << QStringList{"100001", "100005", "200001"} << 1 << "100005";
    QTest::newRow("one customer") << "Text18" << "도로과" << QStringList{"200002"} << 0 << "200002";
    QTest::newRow("a percent sign is no wildcard") << "Text18" << "%" << QStringList() << 0 << "100004";
    QTest::newRow("a quote") << "Text18" << "'" << QStringList() << 0 << "100004";
    QTest::newRow("mixes") << "Text24" << "표층" << QStringList{"0001", "0002", "0004", "0005"} << 2 << "0004";
    QTest::newRow("no mix") << "Text24" << "_" << QStringList() << 0 << "0003";
}
void TstScheduleEntry::nameFragments()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    QFETCH(int, downs);
    QFETCH(QString, code);
    Opened o;
    QVERIFY(o.ready);
    o.check4();
    QTest::keyClick(o.box("Text17"), Qt::Key_Return);
    FakePickers pickers(o.f.station(), box == QLatin1String("Text18") ? QStringLiteral("100004") : QStringLiteral("0003"));
    tst::ModalDriver d;
    QStringList shown;
    QString title;
    if (!listed.isEmpty())
        d.on(QStringLiteral("browse"), [&](QWidget *w) {
            title = w->windowTitle();
            auto *grid = w->findChild<ui::Grid *>();
            for (int r = 0; r < grid->gridModel()->rowCount(); ++r)
                shown << eng::Record(*grid->recordSource(), grid->gridModel()->physicalRow(r)).value(0).toText().trimmed();
            grid->setFocus();
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(grid, Qt::Key_Down);
            tst::closeWindow(w);
        });
    ui::TextBox *b = o.panel->box(box);
    b->setFocus();
    tst::typeText(b, typed);
    QTest::keyClick(b, Qt::Key_F5);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(shown, listed);
    QCOMPARE(pickers.calls.size(), listed.isEmpty() ? 1 : 0);
    if (!listed.isEmpty())
        QCOMPARE(title, box == QLatin1String("Text18") ? QStringLiteral("> 거 래 회 사  <") : QStringLiteral("> 규격자료  <"));
    QCOMPARE(o.panel->box(box)->value().trimmed(), code);
    if (box == QLatin1String("Text18"))
        QCOMPARE(o.f.station().areas().area(QStringLiteral("im_ger")).value(u"D11_CODE").toText().trimmed(), code);
}

// The pickers themselves: the customer picker hands its pick to the panel
// (HEAD 5), the site picker for the customer in the box writes nothing and
// the panel takes the picked site (HEAD 1), the mix picker leaves its view
// on the mix.
void TstScheduleEntry::realPickers()
{
    Opened o;
    QVERIFY(o.ready);
    o.check4();
    QTest::keyClick(o.box("Text17"), Qt::Key_Return);
    tst::ModalDriver d;
    using tst::inPicker;
    auto codeAndEnter = [](const QString &code) {
        return [code](QWidget *w) {
            auto *t1 = w->findChild<QWidget *>(QStringLiteral("Text1"));
            t1->setFocus(Qt::TabFocusReason);
            tst::typeText(t1, code);
            QTest::keyClick(t1, Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
    };
    d.on(QStringLiteral("ger"), inPicker(codeAndEnter(QStringLiteral("100004"))));
    QTest::keyClick(o.box("Text18"), Qt::Key_F2);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(o.text("Text18"), QStringLiteral("100004"));
    QCOMPARE(o.text("Text19"), QStringLiteral("서해개발(주)"));
    QCOMPARE(o.text("Text33"), QStringLiteral("031-683-3309"));
    QCOMPARE(o.text("Text34"), QStringLiteral("선입금"));
    QCOMPARE(o.f.g().head.get(), 0.0);

    d.on(QStringLiteral("hyun"), inPicker(codeAndEnter(QStringLiteral("0004"))));
    QTest::keyClick(o.box("Text20"), Qt::Key_F2);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(o.text("Text20"), QStringLiteral("0004")); // 100004's one site
    QCOMPARE(o.text("Text21"), QStringLiteral("평택항 물류부지 포장"));
    QCOMPARE(o.text("Text35"), QStringLiteral("010-5512-8870"));

    d.on(QStringLiteral("bhap"), inPicker(codeAndEnter(QStringLiteral("0003"))));
    QTest::keyClick(o.box("Text24"), Qt::Key_F2);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QCOMPARE(o.text("Text24"), QStringLiteral("0003"));
    QVERIFY(o.text("Text25").startsWith(QStringLiteral("BB-1 기층")));
}

// Every picker the panel opens gets HEAD 5 (the shipping-only site lookup
// HEAD 1), FORM_chk the main form and isEditing false; a customer picked
// with HEAD 5 arrives through the panel's target interface.
void TstScheduleEntry::pickerHandOver_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<double>("head");
    QTest::addColumn<QString>("argument");
    QTest::newRow("F2 in the customer box") << "Text18" << "" << int(Qt::Key_F2) << "ger" << 5.0 << "";
    QTest::newRow("Enter in an empty customer box") << "Text18" << "" << int(Qt::Key_Return) << "ger" << 5.0 << "";
    QTest::newRow("a code nobody has") << "Text18" << "199999" << int(Qt::Key_F5) << "ger" << 5.0 << "";
    QTest::newRow("F2 in the site box") << "Text20" << "" << int(Qt::Key_F2) << "hyun" << 1.0 << "100002";
    QTest::newRow("a site of another customer") << "Text20" << "0001" << int(Qt::Key_Return) << "hyun" << 1.0 << "100002";
    QTest::newRow("F2 in the mix box") << "Text24" << "" << int(Qt::Key_F2) << "bhap" << 5.0 << "";
    QTest::newRow("a name no mix has") << "Text24" << "없는규격" << int(Qt::Key_Return) << "bhap" << 5.0 << "";
}
void TstScheduleEntry::pickerHandOver()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, picker);
    QFETCH(double, head);
    QFETCH(QString, argument);
    Opened o;
    QVERIFY(o.ready);
    o.check4();
    QTest::keyClick(o.box("Text17"), Qt::Key_Return);
    if (box != QLatin1String("Text18")) {
        o.enter("Text18", QStringLiteral("100002"));
        o.f.g().head = 0.0;
    }
    FakePickers pickers(o.f.station(), picker == QLatin1String("ger") ? QStringLiteral("100004")
                                       : picker == QLatin1String("hyun") ? QStringLiteral("0002")
                                                                         : QStringLiteral("0003"));
    ui::TextBox *b = o.panel->box(box);
    b->setFocus();
    b->selectAll();
    if (!typed.isEmpty())
        tst::typeText(b, typed);
    QTest::keyClick(b, Qt::Key(key));
    QCOMPARE(pickers.calls.size(), 1);
    const PickerCall &c = pickers.calls.first();
    QCOMPARE(c.name, picker);
    QCOMPARE(c.head, head);
    QCOMPARE(c.formChk, QStringLiteral("mirox"));
    QCOMPARE(c.isEditing, false);
    QCOMPARE(c.argument, argument);
    if (picker == QLatin1String("ger")) {
        QCOMPARE(o.text("Text18"), QStringLiteral("100004"));
        QCOMPARE(o.text("Text19"), QStringLiteral("서해개발(주)"));
        QCOMPARE(o.text("Text33"), QStringLiteral("031-683-3309")); // written by the picker only
        QCOMPARE(o.f.g().head.get(), 0.0);
    } else if (picker == QLatin1String("hyun")) {
        QCOMPARE(o.text("Text20"), QStringLiteral("0002"));
        QCOMPARE(o.text("Text21"), QStringLiteral("봉담 산업단지 진입로"));
        QCOMPARE(o.text("Text18"), QStringLiteral("100002"));
    } else {
        QCOMPARE(o.text("Text24"), QStringLiteral("0003"));
        QVERIFY(o.text("Text25").startsWith(QStringLiteral("BB-1 기층")));
    }
}

// A correction in 민수주문서 opens the picker with HEAD 1 (the dialog reads
// the picked row), then HEAD is 5 again: taking the order afterwards still
// fills the panel.
void TstScheduleEntry::orderDialogCorrection()
{
    Opened o;
    QVERIFY(o.ready);
    o.check4();
    o.form->OPT()->button(1)->click();
    QTest::keyClick(o.box("Text17"), Qt::Key_Return);
    o.enter("Text18", QStringLiteral("100002"));
    FakePickers pickers(o.f.station(), QStringLiteral("0005"));
    tst::ModalDriver d;
    d.on(QStringLiteral("민수주문서"), [&](QWidget *w) {
        auto *dlg = static_cast<OrderDialog *>(w);
        ui::Grid *grid = dlg->Grid1();
        grid->setActiveColumn(4);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
        tst::clickWidget(w->findChild<QWidget *>(QStringLiteral("Command1")));
    });
    o.f.boxes().expect(QStringLiteral("100002"), QString(), ID::OK);
    QTest::keyClick(o.box("Text20"), Qt::Key_F2);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(pickers.calls.size(), 1); // the order's mix is found by its code
    QCOMPARE(pickers.calls.first().name, QStringLiteral("hyun"));
    QCOMPARE(pickers.calls.first().head, 1.0);
    QCOMPARE(o.sales.value(QStringLiteral("SELECT d16_code FROM k17a WHERE d17_order = '1240224001'")).toString().trimmed(),
             QStringLiteral("0005"));
    QCOMPARE(o.text("Text20"), QStringLiteral("0005"));
    QCOMPARE(o.text("Text21"), QStringLiteral("향남 공장 주차장"));
    QCOMPARE(o.text("Text39"), QStringLiteral("1240224001"));
}

// The dialog's own actions: searches, a new numbered order (not listed:
// it has no customer), deleting an order, Esc, and a customer without
// orders.
void TstScheduleEntry::orderDialogActions()
{
    Opened o;
    QVERIFY(o.ready);
    Globals &g = o.f.g();
    eng::Cursor &ger = o.f.station().areas().area(QStringLiteral("im_ger"));
    ger.locate([](const eng::Record &r) { return r.value(u"D11_CODE").toText().trimmed() == QLatin1String("100001"); });
    g.head = 5.0;
    g.form_chk = ui::FormRef<ui::Form>(o.form);
    g.look_code = QStringLiteral("100001");
    tst::ModalDriver d;
    QStringList failed;
    auto check = [&](bool ok, const QString &what) {
        if (!ok)
            failed << what;
    };
    d.on(QStringLiteral("민수주문서"), [&](QWidget *w) {
        auto *dlg = static_cast<OrderDialog *>(w);
        eng::Cursor *c = dlg->Grid1()->recordSource();
        auto current = [&] { return c->eof() ? QString() : c->value(u"D17_ORDER").toText().trimmed(); };
        auto *t2 = w->findChild<ui::TextBox *>(QStringLiteral("Text2"));
        t2->setFocus();
        tst::typeText(t2, QStringLiteral("없는"));
        QTest::keyClick(t2, Qt::Key_Return);
        check(c->eof(), QStringLiteral("no site named so: no order current"));
        t2->setFocus();
        t2->selectAll();
        tst::typeText(t2, QStringLiteral("동탄"));
        QTest::keyClick(t2, Qt::Key_Return);
        check(current() == QLatin1String("1240216001"), QStringLiteral("Text2 finds the site: ") + current());
        check(dlg->focusWidget() == dlg->Grid1(), QStringLiteral("the grid focused"));

        // A new order: numbered after the day's highest over both tables.
        o.f.boxes().expect(QStringLiteral("100001"), QString(), ID::OK);
        tst::clickWidget(w->findChild<QWidget *>(QStringLiteral("Command3")));
        check(dlg->Grid1()->gridModel()->rowCount() == 2, QStringLiteral("the new order is not listed"));

        // Delete the second listed order.
        c->goTop();
        c->skip();
        o.f.boxes().expect(QStringLiteral("자료를 지움니까?"), QStringLiteral("삭제"), ID::Yes);
        tst::clickWidget(w->findChild<QWidget *>(QStringLiteral("Command2")));
        check(dlg->Grid1()->gridModel()->rowCount() == 1, QStringLiteral("one order left"));

        // Esc: the view holds an order of LOOK_CODE, so the dialog closes.
        dlg->Grid1()->setFocus();
        QTest::keyClick(dlg->Grid1(), Qt::Key_Escape);
    });
    o.f.boxes().expect(QStringLiteral("100001"), QString(), ID::OK);
    openOrderDialog(o.f.station(), OrderKind::Private);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QStringLiteral("; "))));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
    QCOMPARE(g.isediting.get(), false);
    const QString today = QDate(2024, 3, 7).toString(QStringLiteral("yyMMdd"));
    QCOMPARE(o.sales.value(QStringLiteral("SELECT COUNT(*) FROM k17a WHERE d17_order = ? AND date = ? AND TRIM(d11_code) = ''"),
                           {QStringLiteral("1") + today + QStringLiteral("001"), kDay})
                 .toInt(),
             1);
    QVERIFY(o.sales.value(QStringLiteral("SELECT COUNT(*) FROM k17a WHERE d17_order = '1240216002'")).toInt() == 0);
    QCOMPARE(o.text("Text39"), QString()); // Esc copies nothing

    // A customer without orders: taking says so and copies nothing.
    ger.locate([](const eng::Record &r) { return r.value(u"D11_CODE").toText().trimmed() == QLatin1String("100005"); });
    g.look_code = QStringLiteral("100005");
    d.on(QStringLiteral("민수주문서"), [&](QWidget *w) { tst::clickWidget(w->findChild<QWidget *>(QStringLiteral("Command1"))); });
    o.f.boxes().expect(QStringLiteral("100005"), QString(), ID::OK);
    o.f.boxes().expect(kNoOrder, QString(), ID::OK);
    openOrderDialog(o.f.station(), OrderKind::Private);
    QVERIFY2(d.ok(), qPrintable(d.report()));
    QVERIFY2(o.f.boxes().ok(), qPrintable(o.f.boxes().report()));
}

QTEST_MAIN(TstScheduleEntry)
#include "tst_schedule_entry.moc"
