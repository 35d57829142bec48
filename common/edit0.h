#pragma once
// The maintenance launcher edit0 ("Program Edit.") of the shipping station,
// opened by a right-click (or the menu key) on the console's Command8: the
// maintainer picks a kind of file, then a file, and runs it inside the
// running station, edits it, or ends the station for a fresh start; tables
// and report layouts go to the tools DBF_확인 and FRX_확인. While it is
// open the console form (form_name) is disabled; every way out but the end
// of the station enables it again.
//
// Forms and programs are modules compiled into the station
// (common/modules.h): running a file looks its name up, and no file
// content is ever loaded or executed.
#include "ui/form.h"

namespace ui {
class Label;
class OptionGroup;
} // namespace ui

namespace st {

class Station;

class Edit0Form : public ui::Form {
    Q_OBJECT
public:
    explicit Edit0Form(Station &s, QWidget *parent = nullptr);

    void Init() override;

    // PG_EDIT: the kind of file; Optrun1: what to do with the chosen one.
    void PG_EDIT_Click();
    void Optrun1_Click();

    // The file chosen, as Label2 shows it.
    QString chosenPath() const;

private:
    // Closes the launcher and enables the console form again.
    void closeAndEnable();
    void showChoice(const QString &path);
    void hideChoice();

    Station &m_s;
    ui::OptionGroup *m_kinds;
    ui::OptionGroup *m_actions;
    ui::Label *m_chosen;
};

// Opens the launcher modeless (the console's Command8 right-click).
void openEdit0(Station &s);

} // namespace st
