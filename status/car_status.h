#pragma once
// The status panel car_status and the counts panel car_edit: one truck's
// row of the work day on the truck server, loaded when the panel is made
// for the truck number in the host's text100, saved into the standby
// panel's view (which sends it to CarWork). car_status edits status and
// standby order; car_edit also the truck, driver and day counts, the change
// of the day total carried into the later days of the month. Save and
// cancel hide the panel; a host shows it by making it visible.
#include "status/truck_standby.h"

#include <QPointer>
#include <QWidget>

#include "engine/cursor.h"

namespace ui {
class CommandButton;
class Label;
class OptionGroup;
class TextBox;
} // namespace ui

namespace st {

class Station;

class CarTruckPanel : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Status, Counts };
    // view: the standby panel's view (nullptr, or gone with its panel:
    // nothing to show, and a save finds no truck);
    // text100: the host's truck box.
    CarTruckPanel(Station &s, Kind kind, eng::Cursor *view, ui::TextBox *text100, QWidget *parent);

    Kind kind() const { return m_kind; }
    // What the boxes hold now.
    TruckRowEntry entry() const;

    void Command1_Click(); // "수정저장"
    void Command2_Click(); // "취 소"

    ui::TextBox *box(int n) const; // Text1 .. Text6
    ui::OptionGroup *Optiongroup1() const { return m_option; }
    ui::CommandButton *Command1() const { return m_save; }
    ui::CommandButton *Command2() const { return m_cancel; }

private:
    void load();
    QString hostTruck() const;

    Station &m_s;
    Kind m_kind;
    eng::CursorRef m_view; // the standby panel's: gone when that panel is
    QPointer<ui::TextBox> m_text100;
    ui::TextBox *m_boxes[6] = {};
    ui::OptionGroup *m_option;
    ui::CommandButton *m_save;
    ui::CommandButton *m_cancel;
};

} // namespace st
