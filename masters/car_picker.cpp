/*
 * Lists the trucks, finds them by the end of the number or the start of the driver's name,
 * registers new ones and hands the picked one to the form that asked. Truck numbers are kept as
 * text right-aligned in four bytes, so typed ones go through truckNumber() before they are
 * compared whole or stored. Widths are counted in CP949 bytes throughout, since the results are
 * fixed-width texts. gridSetUp() is the common path for opening and adding: it re-reads, orders
 * and returns to the truck in F_CODE. key_chk() makes the hand-over from the remembered row.
 */
#include "masters/car_picker.h"

#include "data/station.h"
#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/numbers.h"
#include "ui/controls.h"
#include "ui/inputmask.h"
#include "ui/messagebox.h"

namespace st {

namespace {

const QColor kRememberedTruck(240, 208, 48);
const QColor kOtherTruck(40, 148, 255);

// Pads in CP949 bytes, not characters: a Hangul syllable takes two, so a three-syllable name in a
// width of 10 gets four blanks. At end of file the field comes out blank at full width, which
// keeps later fields in their columns.
QString fieldText(const eng::Cursor &c, const char16_t *field, int width)
{
    const QString v = c.eof() ? QString() : c.value(QStringView(field)).toText();
    return eng::cp949::decode(eng::cp949::padRight(eng::cp949::encode(v), width));
}

// Asks the field list, not a record, so it works at end of file too.
int fieldWidth(const eng::Cursor &c, const char16_t *field)
{
    return c.fields().at(c.requireField(QStringView(field))).width;
}

} // namespace

// Trimmed before padding, so blanks typed after the digits don't shift them: "7 " becomes "   7".
QString truckNumber(const QString &typed)
{
    return eng::cp949::decode(eng::cp949::padLeft(eng::cp949::encode(typed.trimmed()), 4));
}

// Compares endings, so "34" fits both "1234" and "  34". Empty typed text fits every number.
bool truckNumberEnds(const QString &stored, const QString &typed)
{
    return stored.trimmed().endsWith(typed.trimmed());
}

// Fixed layout: number in bytes 0-3, tare in 5-10, name from 12, with a blank between. A tare of
// 11.5 is written " 11.50". At end of file the tare is zero and the texts are blank.
QString carResult(const eng::Cursor &car)
{
    const double tare = car.eof() ? 0.0 : car.value(u"BINCAR").toNumber();
    return fieldText(car, u"CNO", 4) + QLatin1Char(' ') + eng::STR(tare, 6, 2) + QLatin1Char(' ')
        + fieldText(car, u"NAME", fieldWidth(car, u"NAME"));
}

// The limit of 8 is in bytes, which holds four Hangul syllables.
QString consoleDriver(const QString &name)
{
    return eng::cp949::decode(eng::cp949::fit(name.trimmed(), 8));
}

// Never empty: a blank field gives one blank, and " y" gives "Y".
QString lentMark(const QString &rem)
{
    const QString m = rem.trimmed().toUpper();
    return m.isEmpty() ? QStringLiteral(" ") : m;
}

CarPicker::CarPicker(Station &s, const QString &, QWidget *parent)
    : PickerFrame(s,
                  {.form = QStringLiteral("car"),
                   .caption = QStringLiteral("차량관리"),
                   .keyName = QStringLiteral("CAR"),
                   .subject = QStringLiteral("차량"),
                   .alias = QStringLiteral("im_car"),
                   .codeField = QStringLiteral("CNO"),
                   .marker = QStringLiteral("CAR.$$$"),
                   .remembered = &Globals::car_RECNO},
                  parent)
{
    setPickerSize(700, 540);
    const int y = bandTop();
    addLabel(QStringLiteral("Label2"), QStringLiteral("찾는번호"), 12, y, 60);
    Text1 = addBox(QStringLiteral("Text1"), 74, y, 60, QStringLiteral("9999"));
    addLabel(QStringLiteral("Label3"), QStringLiteral("찾는이름"), 150, y, 60);
    Text2 = addBox(QStringLiteral("Text2"), 212, y, 100);
    addLabel(QStringLiteral("Label4"), QStringLiteral("차량코드"), 12, y + 34, 60);
    Text3 = addBox(QStringLiteral("Text3"), 74, y + 34, 60, QStringLiteral("##99"));
    Text4 = addBox(QStringLiteral("Text4"), 140, y + 34, 100, QStringLiteral("XXXXXXXX"));
    Text5 = addBox(QStringLiteral("Text5"), 246, y + 34, 66, QStringLiteral("999.99"));
    Text5->setValue(eng::Value(0.0));
    addLabel(QStringLiteral("Label5"), QStringLiteral("으로 바꾸기"), 318, y + 34, 80);
    addLabel(QStringLiteral("Label6"), QStringLiteral("※ 타공장차량은 타공장지원차량구분에 'Y'입력해주세요"), 12,
             y + 68, 420);

    onLeave(Text1, [this] { findNumber(); });
    Text2->keyPress = [this](const ui::EngineKey &k) {
        if (!k.is(ui::Key::Enter))
            return false;
        findDriver();
        return true;
    };
    Text3->valid = [this] {
        // The handler returns true whatever the check finds; checkNewNumber() leaves its answer in
        // input_chk and empties the box itself when the number is turned down.
        checkNewNumber();
        return true;
    };
    Grid1->headerClick = [this](int n) { header_click(n); };
    Grid1->keyPress = [this](const ui::EngineKey &k, int column) {
        // Column numbers below 1 have no column to ask for a name; the empty name then fails the
        // cell test and the key is left alone.
        const QString name = column > 0 ? Grid1->column(column).name : QString();
        static const QStringList cells{QStringLiteral("Column1"), QStringLiteral("Column2"), QStringLiteral("Column3"),
                                       QStringLiteral("Column4")};
        if (!cells.contains(name))
            return false;
        if (k.is(ui::Key::Enter) && pickMode()) {
            pressQuit();
            return true;
        }
        if (k.is(ui::Key::F2)) {
            flip();
            return true;
        }
        return false;
    };
}

void CarPicker::Init()
{
    // Load: the view and the truck it stands on.
    station().areas().select(spec().alias);
    // Taken before gridSetUp() re-reads the view. Empty at end of file, which makes gridSetUp()
    // skip its search.
    F_CODE = view().eof() ? QString() : view().value(u"CNO").toText();
    gridSetUp();
    writeMarker();
}

void CarPicker::gridSetUp()
{
    eng::Cursor &car = view();
    car.requery();
    const int cno = car.requireField(u"CNO");
    car.setOrder([cno](const eng::Record &r) { return r.value(cno); }, QStringLiteral("CNO"));
    // Compared untrimmed, as stored: F_CODE must carry its leading blanks, as a CNO read from the
    // view or a truckNumber() result does.
    if (!F_CODE.isEmpty())
        car.locate([&](const eng::Record &r) { return r.value(cno).toText() == F_CODE; });
    auto col = [](int n, const char *field, const QString &header, int width, const QString &mask = {}) {
        ui::GridColumn c = pickerColumn(n, QString::fromLatin1(field), header, width);
        // Only a numeric mask also serves as the display picture; other columns keep an empty one.
        c.picture = ui::isNumericPicture(mask) ? mask : QString();
        c.inputMask = mask;
        return c;
    };
    setPickerColumns({
        col(1, "CNO", QStringLiteral("코드"), 50, QStringLiteral("##99")),
        col(2, "NAME", QStringLiteral("기 사 명"), 80),
        col(6, "BINCAR", QStringLiteral("공차"), 55, QStringLiteral("999.99")),
        col(3, "CELLPHONE", QStringLiteral("기사 휴대폰번호"), 160),
        col(4, "Belong", QStringLiteral("차량소속"), 70),
        col(5, "REM", QStringLiteral("타공장지원"), 85),
        col(7, "carno", QStringLiteral("차량순번"), 50),
        col(8, "maxno", QStringLiteral("벳치수"), 50),
    });
    showModeLook(8);
    if (pickMode()) {
        // In pick mode the picker opens on its remembered row.
        goRememberedRow();
        // The remembered row is looked up at each call, so the colour moves with it.
        setRowBack([this](int recno) { return recno == rememberedRow() ? kRememberedTruck : kOtherTruck; });
        Grid1->refresh();
        Grid1->setFocus();
    } else {
        setRowBack({});
    }
    showMode();
}

void CarPicker::flip()
{
    // Toggled first, so that the two calls below run with the new mode already set.
    g().isediting = !g().isediting.get();
    showMode();
    grid_color(8, spec().keyName);
}

void CarPicker::header_click(int column)
{
    sortByColumn(column, true);
}

// Leaves the cursor ordered by CNO whether or not a truck is found. Empty text goes to the first
// truck and is true unless the set is empty.
bool findTruckNumberEnd(eng::Cursor &trucks, const QString &typed)
{
    const int cno = trucks.requireField(u"CNO");
    trucks.setOrder([cno](const eng::Record &r) { return r.value(cno); }, QStringLiteral("CNO"));
    const QString digits = typed.trimmed();
    if (digits.isEmpty()) {
        trucks.goTop();
        return !trucks.eof();
    }
    return trucks.locate([&](const eng::Record &r) { return truckNumberEnds(r.value(cno).toText(), digits); });
}

// Switches the order to NAME, so the match is the first such driver by name. Only the typed text
// is trimmed, and letter case counts.
bool findDriverStart(eng::Cursor &trucks, const QString &typed)
{
    const int name = trucks.requireField(u"NAME");
    trucks.setOrder([name](const eng::Record &r) { return r.value(name); }, QStringLiteral("NAME"));
    const QString start = typed.trimmed();
    return trucks.locate([&](const eng::Record &r) { return r.value(name).toText().startsWith(start); });
}

void CarPicker::findNumber()
{
    // The result is not needed here: searchDone() runs for a miss as well.
    findTruckNumberEnd(view(), Text1->value());
    searchDone();
}

void CarPicker::findDriver()
{
    findDriverStart(view(), Text2->value());
    searchDone();
}

// Sets input_chk to 1 for an unused number, or for a taken one the user confirms. Answering no
// leaves 0 and empties Text3. A blank box returns at once and leaves input_chk as it was.
void CarPicker::checkNewNumber()
{
    if (Text3->value().trimmed().isEmpty())
        return;
    eng::Cursor &car = view();
    car.requery();
    const int cno = car.requireField(u"CNO");
    car.setOrder([cno](const eng::Record &r) { return r.value(cno); }, QStringLiteral("CNO"));
    // Numbers are stored right-aligned: the typed one is compared as stored,
    // whole (12 is "  12", never the beginning of "1234").
    const QString number = truckNumber(Text3->value());
    const bool found = car.locate([&](const eng::Record &r) { return r.value(cno).toText() == number; });
    refresh();
    if (!found) {
        g().input_chk = 1.0;
        return;
    }
    // Set before the question, so the number counts as refused until the user says yes.
    g().input_chk = 0.0;
    if (ui::messagebox(QStringLiteral("이미 등록된 코드입니다\r새로 등록 하시게습니까?"), ui::MB::YesNo | ui::MB::Question,
                       QStringLiteral("중복확인"))
        == ui::ID::Yes) {
        g().input_chk = 1.0;
    } else {
        Text3->setValue(QString());
    }
}

void CarPicker::addRow()
{
    if (addAllowed(Text3, QStringLiteral("추가할 차량번호 입력해주세요!!!")))
        신규입력();
}

void CarPicker::신규입력()
{
    const QString number = truckNumber(Text3->value());
    // Ten bytes of CP949, room for five Hangul syllables.
    const QString driver = eng::cp949::decode(eng::cp949::fit(Text4->value().trimmed(), 10));
    const double tare = Text5->number();
    eng::Cursor &car = view();
    car.requery();
    // The new carno is one above the highest in the re-read view: 3, 7, 5 give 8, and an empty
    // view gives 1. Gaps are not filled.
    double highest = 0;
    car.scan([&](eng::Cursor &c) { highest = qMax(highest, c.value(u"carno").toNumber()); });
    car.appendBlank();
    car.replace(u"CNO", number);
    car.replace(u"NAME", driver);
    car.replace(u"BINCAR", tare);
    car.replace(u"carno", highest + 1);
    car.replace(u"maxno", 0.0);
    // The re-read sends the new truck.
    F_CODE = number;
    // F_CODE has to be set by now, since this re-reads the view and then searches for that number
    // to stand on the new truck.
    gridSetUp();
    Grid1->setFocus();
    Text3->setValue(QString());
    Text4->setValue(QString());
    Text5->setValue(eng::Value(0.0));
    if (pickMode()) {
        // Replaces the truck colours gridSetUp() has just set, so it must come after that call.
        setRowBack([this](int recno) { return recno == rememberedRow() ? pick::kHighlight : pick::kWhite; });
        car.goTop();
        Grid1->refresh();
    }
    showMode();
}

void CarPicker::key_chk(int)
{
    Station &s = station();
    s.areas().select(spec().alias);
    // The pick is the remembered row, wherever a search or sort has left the cursor. The result,
    // the lent mark and the writes below are read from it, so this comes first.
    goRememberedRow();
    eng::Cursor &car = view();
    retval = carResult(car);
    // The truck panel of the console reads whether the truck is lent.
    g().jiwon_chk = lentMark(car.eof() ? QString() : car.value(u"REM").toText());
    const HandOverPlan plan = handOverPlan(shippingStation(s), PickerKind::Car, handOverFlags(g()));
    // Code and name are copied out before the hand-over, so the writes don't depend on where the
    // cursor stands by then.
    const QString code = car.eof() ? QString() : car.value(u"CNO").toText();
    const QString name = car.eof() ? QString() : car.value(u"NAME").toText();
    const QString driver = consoleDriver(name);
    finishHandOver(plan, [&](PickTarget t) -> PickWrites {
        switch (t) {
        case PickTarget::ConsoleBoxes1: return {{QStringLiteral("Text22"), code}, {QStringLiteral("Text35"), driver}};
        case PickTarget::ConsoleBoxes2: return {{QStringLiteral("Text30"), code}, {QStringLiteral("Text36"), driver}};
        case PickTarget::Queue1:
        case PickTarget::Queue2: return {{QStringLiteral("cno"), code}, {QStringLiteral("name"), driver}};
        case PickTarget::Song3Prt: return {{QStringLiteral("CNO"), code}, {QStringLiteral("NAME"), driver}};
        case PickTarget::SlipBoxes: return {{QStringLiteral("Text7"), code}, {QStringLiteral("Text8"), driver}};
        // Takes the name as stored; the other targets get the one fitted to eight bytes.
        case PickTarget::StatusBoxes: return {{QStringLiteral("Text7"), code}, {QStringLiteral("Text8"), name}};
        default: return {};
        }
    });
}

} // namespace st
