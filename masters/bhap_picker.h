#pragma once
// The mix-design picker bhap ("배합관리") over the mix view 배합 (im_baehap,
// work area 6). It writes into no caller's row, box or buffer: it returns
// the mix code, a blank and the 85-byte mix text as retval, rebuilds the
// picked mix's TYPE from its parts (stored only when it changed) and leaves
// im_baehap selected on the pick, with HHONHWA its filler kind.
#include "masters/picker_frame.h"

namespace st {

class BhapPicker : public PickerFrame {
    Q_OBJECT
public:
    // sType: a name fragment to position on (empty: LOOK_CODE, codes that
    // begin with it).
    BhapPicker(Station &s, const QString &sType = {}, QWidget *parent = nullptr);

    ui::TextBox *Text1; // code "찾는번호?"
    ui::TextBox *Text2; // "찾는규격?" (no action)
    QString F_CODE;
    QString sType;

    void Init() override;
    // Text1 left: the first code in code order that begins with the text.
    void seekCode();
    // The pick: the first mix whose code begins with Text1, its text
    // rebuilt; retval.
    void pick();
    void 신규입력();

protected:
    void handOver() override { pick(); }
    void addRow() override { 신규입력(); }
    void rowChanged(int column) override;

private:
    void gridSetUp();
    void orderByCode();
};

} // namespace st
