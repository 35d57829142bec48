#pragma once
// The purchase-order dialogs 민수주문서 (private orders, K17A, work area 19
// k17a) and 관수주문서 (public orders, K18A, work area 20 k18a): one form,
// told apart by the table of their differences (orderDialogKind). They list
// the current customer's orders, let the dispatcher correct an order's
// customer, site and mix, delete an order, create a new numbered one, and
// hand the chosen order to the schedule-entry panel of FORM_chk (HEAD 5).
#include "ui/form.h"

#include <QDate>
#include <QStringList>

namespace ui {
class Grid;
class TextBox;
struct EngineKey;
} // namespace ui

namespace eng {
class Cursor;
class ViewCursor;
} // namespace eng

namespace st {

class Station;

enum class OrderKind { Private, Public };

// What tells the twins apart.
struct OrderDialogKind {
    OrderKind kind;
    QString formName;      // the form's name
    QString title;         // the title label
    QString alias;         // the order view's work area
    QString numberField;   // the order number
    QStringList newDates;  // the dates a new order gets today
    QString insertProgram; // the server-insert program of a new order
    QString nameSearch;    // the field Text2 searches
    bool takingMovesSchedules; // taking an order moves chul_yejung to its last row
};
const OrderDialogKind &orderDialogKind(OrderKind kind);
// The dialog for a customer code: public for a code beginning with "2".
OrderKind orderKindFor(const QString &customerCode);

inline const QString kNoOrder = QStringLiteral("데이타가 없습니다!!!");

class OrderDialog : public ui::Form {
    Q_OBJECT
public:
    OrderDialog(Station &s, OrderKind kind, QWidget *parent = nullptr);

    const OrderDialogKind &kind() const { return m_kind; }
    ui::Grid *Grid1() const { return m_grid; }

    // Opening: the customer's code in a box, the list of that customer's
    // orders, then LOOK_CODE's first order current.
    void Init() override;
    void Destroy() override;
    void escape() override;
    void _exe(const QString &buttonName) override;

    // The grid as on opening: the view re-queried, only the orders of the
    // customer im_ger stands on, by site and mix name, the first current.
    void listOrders();
    // The exit button: hands the current order to the panel.
    void takeOrder();
    void deleteOrder();
    void newOrder();

private:
    eng::ViewCursor &orders() const;
    void highlight();
    void grid1DblClick(int col);
    bool grid1Key(const ui::EngineKey &k, int col);
    void Text1_Valid();
    void Text2_Enter();
    // Opens a picker for a correction and copies the picked row's fields
    // into the current order.
    void correct(const QString &picker, const QString &fromAlias, const QStringList &from, const QStringList &to);

    Station &m_s;
    const OrderDialogKind &m_kind;
    ui::Grid *m_grid;
    ui::TextBox *m_text1;
    ui::TextBox *m_text2;
    QString m_customer; // the customer the list holds
};

// Opens the dialog for the customer code (HEAD, FORM_chk and isEditing as
// the opener set them); returns when it is closed.
void openOrderDialog(Station &s, OrderKind kind);

} // namespace st
