#pragma once
// The recycled-asphalt marks form hoching: the four marking texts of the
// settings record HOCHING (work area 9) that every recycled slip carries.
// Each box is bound to its field and stores what is typed when it is left;
// the exit button (and Esc, while no box holds the focus) closes the form.
// The form that opened it (FORM_chk) is disabled while it is open; closing
// ends both slip-dialog modes and enables it again.
#include "ui/form.h"

namespace st {

class Station;

class HochingForm : public ui::Form {
    Q_OBJECT
public:
    explicit HochingForm(Station &s, QWidget *parent = nullptr);
    void Init() override;
    void Destroy() override;
    void escape() override;
    bool queryUnload() override { return false; } // the close box does nothing
    void _exe(const QString &buttonName) override;

private:
    void Command1_Click();
    Station &m_station;
};

// Command3 and F6 of the console: FORM_chk = host, then the form modally
// under lsong_name.
void openHoching(Station &s, ui::Form *host);

} // namespace st
