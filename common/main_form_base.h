#pragma once
// What both main forms (the console mirox and the status form vomu) share:
// the members shared code calls on "the main form", the schedule grid
// Grid3, the work-day box, the message fields, the company selector and the
// quit question. Each form lays out, loads and totals its grid itself
// (그리드_ini, tot_yejung) and builds its own screen on top of it.
#include "common/main_form.h"
#include "ui/form.h"

#include <memory>

namespace ui {
class CheckBox;
class Grid;
class OptionGroup;
class TextBox;
struct EngineKey;
} // namespace ui

namespace st {

class CompanySelector;
class Station;

// The schedule grid's picker openers: header double-clicks, Enter and
// double-clicks in its cells. masters/ provides them (common/ opens no
// picker); the main forms install them.
class ScheduleGridEvents {
public:
    virtual ~ScheduleGridEvents() = default;
    virtual void headerDblClick(int column) = 0;
    // True when the key was the opener's.
    virtual bool keyPress(const ui::EngineKey &key, int column) = 0;
    virtual void dblClick(int column) = 0;
};

class MainFormBase : public ui::Form, public MainForm {
    Q_OBJECT
public:
    MainFormBase(Station &s, const QString &name, QWidget *parent = nullptr);

    ui::Form *form() override { return this; }
    ui::Grid *Grid3() override { return m_grid; }
    ui::TextBox *txtWorkDate() override { return m_workDate; }
    TruckList *car_review1() override { return m_carReview; }
    QWidget *yej_input1() override;
    ui::CheckBox *Check4() override { return m_check4; }
    ui::OptionGroup *OPT() override { return m_opt; }

    // A disabled box that shows a value (totals, message lines): its text
    // stays readable.
    static ui::TextBox *shownBox(const QString &name, const QRect &at, QWidget *parent,
                                 Qt::Alignment align = Qt::AlignRight);

    // Places the truck list (status/open.h builds it); the form owns it.
    void setTruckList(TruckList *list) { m_carReview = list; }

    // Installs the schedule grid's picker openers.
    void setGridEvents(std::unique_ptr<ScheduleGridEvents> events);

protected:
    // Asks the quit question; on Yes ends the event loop and releases the
    // form. closeTables: the quit button also closes all tables first. A
    // second Esc while the question is open or after Yes asks nothing.
    void askQuit(const QString &text, int style, bool closeTables);
    Station &station() { return m_station; }
    // The schedule grid's picker openers (nullptr until installed).
    ScheduleGridEvents *gridEvents() const { return m_gridEvents.get(); }
    CompanySelector *companySelector() const { return m_company; }
    // The work-day box text: the day followed by the mode word.
    void showWorkDay(const QString &modeWord);

private:
    Station &m_station;
    ui::Grid *m_grid;
    ui::TextBox *m_workDate;
    TruckList *m_carReview = nullptr;
    ui::CheckBox *m_check4;
    ui::OptionGroup *m_opt;
    CompanySelector *m_company;
    std::unique_ptr<ScheduleGridEvents> m_gridEvents;
    bool m_asking = false; // a quit question is open or was answered Yes
};

} // namespace st
