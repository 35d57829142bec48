#pragma once
// The customer picker ger ("거래처 관리") over the customer view 거래
// (im_ger, work area 7): code, name, telephone and remark. A customer's
// code tells its class by its first digit (1 private, 2 public, 6
// carriers); new codes follow the highest of their class. The pick goes
// into the schedule row recpos (HEAD 0, shipping station), the
// schedule-entry panel (HEAD 5) or, during a slip edit, into SONG3_PRT and
// the slip dialog's boxes. Its close box ends it without a hand-over.
#include "masters/picker_frame.h"

namespace st {

class NameSearchBox;

class GerPicker : public PickerFrame {
    Q_OBJECT
public:
    explicit GerPicker(Station &s, QWidget *parent = nullptr);

    ui::TextBox *Text1; // code search "찾는번호?"
    NameSearchBox *거래처명1; // name search "찾는업체?"
    ui::TextBox *Text3; // new code "거래처코드"
    ui::TextBox *Text4; // new name
    QString F_CODE;

    void Init() override;
    // Text1 left: the first customer whose code begins with the digits.
    void findCode();
    // Text3 left: the next code of the class typed, checked.
    void newCodeRule();
    void 신규입력();

protected:
    void handOver() override;
    void addRow() override;
    void _exe(const QString &buttonName) override;

private:
    void gridSetUp();
};

} // namespace st
