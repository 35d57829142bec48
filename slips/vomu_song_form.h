#pragma once
// The slip dialog vomu_song ("송장관리(발행)"): record 1 of song3_prt in
// bound boxes, the lookups of customer, site, truck and mix, and the print
// button. Hand-made mode prints the buffer as often as asked and writes no
// server table; corrected mode writes the corrected slip back
// (slip_dialog_rules.h) before it prints, then closes. The dialog is the
// pickers' return target (FORM_chk) from its opening on.
#include "engine/value.h"
#include "slips/open.h"
#include "ui/form.h"

class QFrame;

namespace ui {
class Label;
class TextBox;
} // namespace ui

namespace eng {
class Cursor;
} // namespace eng

namespace st {

class VomuSongForm : public ui::Form {
    Q_OBJECT
public:
    VomuSongForm(Station &s, SlipDialogMode mode, qint64 slipId = 0, QWidget *parent = nullptr);

    void Init() override;
    void Destroy() override;
    void escape() override;
    bool queryUnload() override { return false; } // the close box does nothing
    void _exe(const QString &buttonName) override;

    ui::TextBox *box(const char *name) const;
    // Whether a corrected slip was stored.
    bool stored() const { return m_stored; }

    void Command2_Click();
    void Command2_RightClick();
    void Command1_Click();

    // The lookups, as the boxes run them.
    void customerLookup(bool openAtOnce);
    void siteLookup(bool openAtOnce);
    void truckLookup();
    void truckPickerAt();
    void mixLookup();

private:
    eng::Cursor &buffer();
    void put(QStringView field, const eng::Value &v);
    void showKind();
    void showCompany();
    void showTotalWeight();
    void takeCustomer(eng::Cursor &ger);
    void takeSite(eng::Cursor &hyun);
    void takeTruck(const eng::Cursor &car);

    Station &m_s;
    SlipDialogMode m_mode;
    qint64 m_slipId;
    bool m_stored = false;
    QString m_closedAs; // "수정" or "임의"
    QFrame *m_marks = nullptr;
};

} // namespace st
