// The console's weight and temperature panels beside the input row: the
// weight panel Caredit1 (gross, net, tare), the temperature panel
// ondoedit1 (proposed temperature, batch count), the tare capture Text18,
// the sensor's last text Text5 and the readings ondo1; and the truck
// search 차번호찾기 that fills them.
#include "console/input_rules.h"
#include "console/mirox_form.h"
#include "data/station.h"
#include "engine/cursor.h"
#include "engine/numbers.h"
#include "engine/select_into.h"
#include "masters/car_picker.h"
#include "masters/picker_call.h"
#include "ui/browse.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QFrame>
#include <QHeaderView>
#include <QSet>

namespace st {

namespace {

QFrame *panel(const QString &name, const QRect &at, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(at);
    f->hide();
    return f;
}

// A caption and its box inside a panel, from x on.
ui::TextBox *captioned(QWidget *parent, const char *name, const QString &caption, int x, int captionWidth,
                       int boxWidth, const QString &mask)
{
    auto *l = new ui::Label(QStringLiteral("Label_%1").arg(QLatin1String(name)), caption, parent);
    l->setGeometry(x, 2, captionWidth, 20);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *b = new ui::TextBox(QLatin1String(name), parent);
    b->setGeometry(x + captionWidth + 2, 1, boxWidth, 22);
    b->setMask(mask);
    b->setValue(eng::Value(0.0));
    return b;
}

} // namespace

ui::TextBox *MiroxForm::panelBox(QWidget *panel, const char *name)
{
    return panel->findChild<ui::TextBox *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

void MiroxForm::buildPanels()
{
    // The weight panel on the input row's second line, the temperature
    // panel after the truck button.
    m_caredit1 = panel(QStringLiteral("Caredit1"), QRect(666, 440, 342, 24), this);
    ui::TextBox *gross = captioned(m_caredit1, "Text1", QStringLiteral("총량"), 0, 34, 70, QStringLiteral("99.99"));
    ui::TextBox *net = captioned(m_caredit1, "Text2", QStringLiteral("중량"), 108, 34, 70, QStringLiteral("99.99"));
    ui::TextBox *tare = captioned(m_caredit1, "Text3", QStringLiteral("공차"), 216, 34, 70, QStringLiteral("99.99"));
    gross->lostFocus = [gross, net, tare] { net->setValue(eng::Value(netWeight(gross->number(), tare->number()))); };
    net->lostFocus = [gross, net, tare] { gross->setValue(eng::Value(grossWeight(net->number(), tare->number()))); };

    m_ondoedit1 = panel(QStringLiteral("ondoedit1"), QRect(852, 412, 156, 24), this);
    ui::TextBox *temperature = captioned(m_ondoedit1, "Text1", QStringLiteral("온도"), 0, 30, 40, QStringLiteral("999"));
    ui::TextBox *batches = captioned(m_ondoedit1, "Text2", QStringLiteral("벳치수"), 72, 44, 34, QStringLiteral("99"));
    batches->setEnabled(false);
    temperature->gotFocus = [this] { proposeTemperature(); };

    // The tare capture under the shipper box.
    auto *cap = new ui::Label(QStringLiteral("Label23"), QStringLiteral("공차 입력"), this);
    cap->setGeometry(830, 604, 58, 24);
    cap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *text18 = new ui::TextBox(QStringLiteral("Text18"), this);
    text18->setGeometry(892, 604, 50, 24);
    text18->setMask(QStringLiteral("9999"));
    text18->valid = [this] { return Text18_Valid(); };
    auto *unit = new ui::Label(QStringLiteral("Label25"), QStringLiteral("차번호"), this);
    unit->setGeometry(946, 604, 50, 24);

    // The readings since the start beside the queue list, the last
    // sensor text under them.
    auto *title = new ui::Label(QStringLiteral("Label39"), QStringLiteral("온도 현황"), this);
    title->setGeometry(540, 472, 108, 20);
    title->setAlignment(Qt::AlignCenter);
    auto *grid = new ui::Grid(QStringLiteral("ondo1"), this);
    grid->setGeometry(540, 494, 108, 160);
    grid->setReadOnly(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->verticalHeader()->setDefaultSectionSize(16);
    grid->verticalHeader()->hide();
    if (eng::Cursor *ondo = station().areas().find(QStringLiteral("ondo"))) {
        grid->setRecordSource(ondo);
        auto col = [](int n, const char *header, const char *field, int width) {
            return ui::GridColumn{.name = QStringLiteral("Column%1").arg(n), .header = QString::fromUtf8(header),
                                  .field = QLatin1String(field), .width = width, .picture = QStringLiteral("9999")};
        };
        grid->setColumns({col(1, "No", "no", 28), col(2, "온도", "ondo", 30), col(3, "평균", "aver", 30)});
    }
    auto *last = new ui::TextBox(QStringLiteral("Text5"), this);
    last->setGeometry(540, 656, 108, 24);
}

void MiroxForm::weightPanel(double tare)
{
    const double scale = box(QStringLiteral("Text88"))->number();
    panelBox(m_caredit1, "Text3")->setValue(eng::Value(tare));
    panelBox(m_caredit1, "Text1")->setValue(eng::Value(scale));
    panelBox(m_caredit1, "Text2")->setValue(eng::Value(netWeight(scale, tare)));
}

// The proposal on the band of the input row's mix: the first mix whose
// code begins with the row's mix code. No mix: the box keeps its value.
void MiroxForm::proposeTemperature()
{
    if (!m_slips.temperature)
        return;
    eng::Cursor *mix = station().areas().find(QStringLiteral("im_baehap"));
    if (!mix)
        return;
    mix->requery();
    const QString code = box(QStringLiteral("Text16"))->value().trimmed();
    const int f = mix->requireField(u"D14_CODE");
    const bool found = mix->locate([&](const eng::Record &r) { return r.value(f).toText().trimmed().startsWith(code); });
    if (found) {
        const double t = m_slips.temperature(mix->value(u"MINONDO1").toNumber(), mix->value(u"MAXONDO1").toNumber());
        panelBox(m_ondoedit1, "Text1")->setValue(eng::Value(t));
    }
    station().areas().select(QStringLiteral("chul_yejung"));
}

// Leaving the tare capture: the first truck whose number begins with the
// box's text takes the scale weight as its tare. Without a weight on the
// scale (Text88 is never read from the indicator) no tare is written.
bool MiroxForm::Text18_Valid()
{
    ui::TextBox *text18 = box(QStringLiteral("Text18"));
    const QString typed = text18->value().trimmed();
    if (typed.isEmpty())
        return true;
    eng::Cursor &car = area(QStringLiteral("im_car"));
    const int cno = car.requireField(u"CNO");
    if (!car.locate([&](const eng::Record &r) { return r.value(cno).toText().trimmed().startsWith(typed); })) {
        ui::messagebox(QStringLiteral("차번호가 없습니다."));
        return true;
    }
    const double scale = box(QStringLiteral("Text88"))->number();
    if (scale <= 0) {
        ui::messagebox(QStringLiteral("저울 중량이 없습니다."));
        return true;
    }
    car.replace(u"BINCAR", eng::Value(scale));
    ui::messagebox(typed + QStringLiteral("번 공차중량이") + eng::STR(scale, 6, 2) + QStringLiteral("Ton 으로 입력 되었습니다."),
                   ui::MB::OK | ui::MB::Question, QStringLiteral("공차중량 입력확인"));
    text18->setValue(QString());
    return true;
}

void MiroxForm::Command7_RightClick()
{
    ui::TextBox *text18 = box(QStringLiteral("Text18"));
    text18->show();
    text18->setValue(QString());
    text18->setFocus();
}

void MiroxForm::차번호찾기(int bp호기, const QString &look_code, const QString &tname1, const QString &tname2,
                             const QString &tname3, ui::Form *formname, const QString &tname4)
{
    Q_UNUSED(bp호기)
    Globals &g = station().g();
    eng::Cursor &car = area(QStringLiteral("im_car"));
    const QString text = look_code.trimmed();
    const TruckMatches m = searchTrucks(car, text);
    QString result;
    double batches = 0;
    // The matching trucks in number order, in a result of their own: the
    // shared truck area keeps its order and filter.
    auto matches = [&] {
        const QSet<int> keep(m.recnos.begin(), m.recnos.end());
        auto out = eng::selectInto(QStringLiteral("차량선택"), car, QStringList{QStringLiteral("CNO"), QStringLiteral("NAME"),
                                   QStringLiteral("BINCAR"), QStringLiteral("CARNO"), QStringLiteral("MAXNO")},
                                   [keep](const eng::Record &r) { return keep.contains(r.recno()); },
                                   [](const eng::Record &r) { return r.value(u"CNO"); });
        out->goTop();
        return out;
    };
    switch (m.kind) {
    case TruckSearchCase::Picker: {
        car.goTop();
        g.now_recno = double(car.eof() ? 0 : car.recno());
        g.head = 10.0;
        g.form_chk = formname;
        g.isediting = false;
        result = callPicker(station(), QStringLiteral("car"), text);
        const TruckPick pick = readTruckResult(result);
        if (!car.eof() && car.value(u"CNO").toText().trimmed() == pick.cno.trimmed())
            batches = car.value(u"MAXNO").toNumber();
        break;
    }
    case TruckSearchCase::Choice: {
        auto list = matches();
        ui::BrowseWindow window(*list, QStringLiteral("> 차 량 선 택  <"),
                                {{.field = QStringLiteral("CNO"), .chars = 6, .heading = QStringLiteral("차No")},
                                 {.field = QStringLiteral("NAME"), .chars = 10, .heading = QStringLiteral(" 이  름 ")},
                                 {.field = QStringLiteral("BINCAR"), .chars = 8, .heading = QStringLiteral(" 공차 ")},
                                 {.field = QStringLiteral("CARNO"), .chars = 6, .heading = QStringLiteral("순번")}},
                                ui::CellRect{18, 5, 35, 45});
        window.setObjectName(QStringLiteral("차량선택"));
        window.browse();
        if (list->eof())
            list->goTop();
        result = carResult(*list);
        batches = list->value(u"MAXNO").toNumber();
        break;
    }
    case TruckSearchCase::Unregistered:
        result = unregisteredTruck(text);
        break;
    case TruckSearchCase::One: {
        auto one = matches();
        result = carResult(*one);
        batches = one->value(u"MAXNO").toNumber();
        break;
    }
    }
    if (result.isEmpty())
        return; // the picker was left without a truck
    const TruckPick pick = readTruckResult(result);
    ui::Form *target = formname ? formname : this;
    target->control<ui::TextBox>(tname1)->setValue(pick.cno);
    target->control<ui::TextBox>(tname3)->setValue(eng::Value(pick.tare));
    target->control<ui::TextBox>(tname2)->setValue(pick.driver);
    if (!tname4.isEmpty())
        target->control<ui::TextBox>(tname4)->setValue(eng::Value(batches));
    weightPanel(pick.tare);
    panelBox(m_ondoedit1, "Text2")->setValue(eng::Value(batches));
    ui::Form::refresh();
}

} // namespace st
