#pragma once
// What both main forms (the console mirox and the status form vomu) share:
// the members shared code calls on "the main form", the schedule grid over
// chul_yejung, the work-day box, the message fields and the quit question.
// The consoles and the status form build their own screens on top of it.
#include "common/main_form.h"
#include "ui/form.h"

namespace ui {
class CheckBox;
class Grid;
class OptionGroup;
class TextBox;
}

namespace st {

class CompanySelector;
class Station;

class MainFormBase : public ui::Form, public MainForm {
    Q_OBJECT
public:
    MainFormBase(Station &s, const QString &name, QWidget *parent = nullptr);

    ui::Form *form() override { return this; }
    ui::Grid *Grid3() override { return m_grid; }
    ui::TextBox *txtWorkDate() override { return m_workDate; }
    QWidget *car_review1() override { return m_carReview; }
    QWidget *yej_input1() override;
    ui::CheckBox *Check4() override { return m_check4; }
    ui::OptionGroup *OPT() override { return m_opt; }

    // Reloads the schedule grid: entity filter, re-query, order by
    // completion mark and schedule number.
    void 그리드_ini() override;
    // Day totals; the full totals come with the console and status screens.
    void tot_yejung() override {}

    // End of the form's own start: closes the splash.
    void Init() override;

protected:
    // Asks the quit question; on Yes ends the event loop and releases the
    // form. closeTables: the quit button also closes all tables first. A
    // second Esc while the question is open or after Yes asks nothing.
    void askQuit(const QString &text, int style, bool closeTables);
    Station &station() { return m_station; }
    CompanySelector *companySelector() const { return m_company; }
    // The work-day box text: the day followed by the mode word.
    void showWorkDay(const QString &modeWord);

private:
    Station &m_station;
    ui::Grid *m_grid;
    ui::TextBox *m_workDate;
    QWidget *m_carReview;
    ui::CheckBox *m_check4;
    ui::OptionGroup *m_opt;
    CompanySelector *m_company;
    bool m_asking = false; // a quit question is open or was answered Yes
};

} // namespace st
