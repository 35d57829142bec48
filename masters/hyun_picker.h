#pragma once
// The site picker hyun ("현장명관리") over the site view 현장 (im_hyun,
// work area 8). Opened with a customer code it lists and adds only that
// customer's sites (a predicate on D11_CODE, lifted again when it closes).
// Each row shows its customer's name, looked up in im_ger without moving
// it. In maintain mode the customer-code cell looks customers up
// (look_ger) and the staff-code cell the sales staff (sales).
#include "masters/picker_frame.h"

#include <QHash>

namespace st {

class NameSearchBox;

// What the customer-code cell takes a typed text for: a value above 0 of 5
// or 6 characters is a customer code, anything else a name fragment.
struct CustomerCellInput {
    QString code;
    QString name;
};
CustomerCellInput customerCellInput(const QString &typed);

class HyunPicker : public PickerFrame {
    Q_OBJECT
public:
    // argument: a customer code (empty: every site).
    HyunPicker(Station &s, const QString &argument = {}, QWidget *parent = nullptr);

    ui::TextBox *Text1;            // code search "찾는번호?"
    NameSearchBox *현장명1;         // name search "찾는업체?"
    ui::TextBox *Text3;            // new site code "현장코드"
    ui::TextBox *Text4;            // new site name
    ui::TextBox *txt거래처코드;     // the customer the list is limited to (hidden)
    QString F_CODE;

    void Init() override;
    // Text1 left: the first site (in the current order) whose code begins so.
    void findCode();
    // Text3 left: a typed code checked against every site; an empty box
    // gets the next code.
    void newCodeRule();
    void 신규입력();
    // The customer-code cell (Enter, F2, F5) and the staff-code cell.
    void customerCell(int key);
    void staffCell(int key);

protected:
    void handOver() override;
    void addRow() override;
    void Destroy() override;

private:
    void gridSetUp();
    void readCustomerNames();
    // Every site's code, whatever customer the list is limited to.
    QStringList allCodes();
    QString limit() const;

    QHash<QString, QString> m_customerNames;
};

} // namespace st
