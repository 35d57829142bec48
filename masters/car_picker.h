#pragma once
// The truck picker car ("차량관리") over the truck view 차량 (im_car, work
// area 5): the trucks with their drivers, tares and the lent-truck mark. It
// returns its pick as retval (bytes 1-4 the number, 6-11 the tare, from 13
// the driver) in every case; in the shipping station a pick also goes into
// the console's truck and driver boxes of the addressed plant and into the
// current row of that plant's production queue (or, during a slip edit,
// into SONG3_PRT and the slip dialog's boxes); in the status station into
// FORM_chk.Text7 and Text8.
#include "masters/picker_frame.h"

namespace st {

// The truck number as stored: the trimmed number right-aligned in 4.
QString truckNumber(const QString &typed);
// Whether a stored number ends with the trimmed typed digits (the code
// search; an empty text matches every truck).
bool truckNumberEnds(const QString &stored, const QString &typed);
// The searches of a truck list (the picker's, the water-truck list's) over
// its CNO and NAME: ordered by the number, the first row whose number ends
// with the trimmed digits (the first row for an empty text); ordered by the
// driver, the first row whose driver begins with the trimmed text. False,
// the pointer past the end, when none does.
bool findTruckNumberEnd(eng::Cursor &trucks, const QString &typed);
bool findDriverStart(eng::Cursor &trucks, const QString &typed);
// retval of the row the view stands on: CNO, a blank, BINCAR as STR(6, 2),
// a blank, NAME as stored; past the end a blank number, "  0.00" and a
// blank name.
QString carResult(const eng::Cursor &car);
// The driver as the shipping station hands it over: trimmed and fitted
// into 8 bytes (a Korean character that does not fit is dropped whole).
QString consoleDriver(const QString &name);
// jiwon_chk of a truck: its REM trimmed and upper-cased, one blank when empty.
QString lentMark(const QString &rem);

class CarPicker : public PickerFrame {
    Q_OBJECT
public:
    // argument: accepted and not used.
    CarPicker(Station &s, const QString &argument = {}, QWidget *parent = nullptr);

    ui::TextBox *Text1; // code search "찾는번호"
    ui::TextBox *Text2; // driver search "찾는이름"
    ui::TextBox *Text3; // new truck number "차량코드"
    ui::TextBox *Text4; // new driver
    ui::TextBox *Text5; // new tare
    QString F_CODE;

    void Init() override;
    // The hand-over (Command1 and Esc call it with 13).
    void key_chk(int key);
    // Header sort of every column: the clicked header red.
    void header_click(int column);
    // Text1 left: the first truck in number order ending with the digits.
    void findNumber();
    // Text2 Enter: the first truck in name order whose driver begins so.
    void findDriver();
    // Text3 left: a number already stored asks whether to add it again.
    void checkNewNumber();
    void 신규입력();

protected:
    void handOver() override { key_chk(ui::Key::Enter); }
    void addRow() override;

private:
    void gridSetUp();
    void flip();
};

} // namespace st
