#pragma once
// The production-entry panel chul_input: an older way to register one
// truck load into a plant's production queue from boxes of its own, copy
// the order to the shipping database (CH_IP1/CH_IP2), send the plant's
// batch data and issue the slip (song_prt, song2_prt). No form of the
// system places it; a host form carries it as chul_input1 and offers the
// members of ChulInputHost. The decisions without a window are in
// console/chul_input_rules.h and console/panel_server.h.
//
// Keyboard road: truck (Text60, Tab), schedule (Combo1: its number, Tab),
// production (Text67; F4 the mortar ratio Combo2 and quantity Text6), slip
// quantity (Text68), time (Text69), plant digit (Text70; Del cancels),
// production mix (Text1; the keypad's plus registers at once), the register
// button Command2 ("등록"), Command1 ("취소").
#include <QFrame>
#include <QHash>
#include <QString>

namespace ui {
class CheckBox;
class ComboBox;
class CommandButton;
class Form;
class Grid;
class Label;
class TextBox;
} // namespace ui

namespace st {

class Station;
class TruckList;
struct PanelOrder;

// What the panel needs of the form that hosts it.
class ChulInputHost {
public:
    virtual ~ChulInputHost() = default;
    // The host form: FORM_chk of the pickers the panel opens.
    virtual ui::Form *form() = 0;
    // The message line: every prompt and result of the panel.
    virtual ui::TextBox *text8() = 0;
    // The plant status caption.
    virtual ui::Label *label27() = 0;
    // The displays of the plant-1 and plant-2 queues (nullptr: none).
    virtual ui::Grid *grid1() = 0;
    virtual ui::Grid *grid5() = 0;
    // The schedule grid: the focus returns to its customer column 3 (after
    // a cancel by Del, its code column 2).
    virtual ui::Grid *grid3() = 0;
    // The day's truck list (nullptr: the host has none; the trips screen
    // of a found truck is skipped then).
    virtual TruckList *car_review1() = 0;
    virtual void tot_yejung() = 0;
    // The panel dispatch (the plant-1 frame of the first three rows).
    virtual void DATA_SEND() = 0;
    virtual void refresh() = 0;
};

class ChulInputPanel : public QFrame {
    Q_OBJECT
public:
    // Hidden on host's form under the name chul_input1.
    ChulInputPanel(Station &s, ChulInputHost &host, QWidget *parent);

    // A box of the panel by name (Text60, Combo1 ...): nullptr when none.
    QWidget *control(const QString &name) const;
    ui::TextBox *box(const QString &name) const;

    // Shows the panel and starts an entry in the truck box.
    void start();

    // The steps of the panel's boxes and buttons.
    void Text60_GotFocus();  // 1
    void Text60_Valid();     // 2
    void Combo1_GotFocus();  // 3
    void Combo1_Valid();
    void Text67_GotFocus();  // 4
    void Text68_GotFocus();  // 5
    void Text69_GotFocus();  // 6
    void Text70_GotFocus();  // 7
    void Text1_GotFocus();   // 8
    bool Text1_Valid();
    void Combo2_GotFocus();  // 9
    void Combo2_Valid();
    void Command2_GotFocus(); // 10
    void Command2_Click();   // 11
    void Command1_Click();   // 12

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    ui::TextBox *addBox(const QString &name, const QRect &at, bool input);
    ui::Label *addCaption(const QString &name, const QString &text, const QRect &at);
    void say(const QString &text);
    QString plantDigit() const;
    void defaults(const QString &digit);
    void cancel(const QString &digit, int gridColumn);
    void focusGrid(int column);
    bool findScheduleOfBox();
    double mortar() const;
    void setQuantity(ui::TextBox *b, double tons);
    PanelOrder order() const;
    bool issue(int plant);

    Station &m_s;
    ChulInputHost &m_host;
    QHash<QString, QWidget *> m_controls;
    ui::ComboBox *m_combo1 = nullptr;
    ui::ComboBox *m_combo2 = nullptr;
    ui::CheckBox *m_check1 = nullptr;
    ui::CheckBox *m_check2 = nullptr;
    ui::CommandButton *m_register = nullptr;
    ui::CommandButton *m_cancel = nullptr;
    double m_bincar = 0;
};

} // namespace st
