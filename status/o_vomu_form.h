#pragma once
// The past-period review o_vomu ("송장관리"): the schedules and slips of a
// range of days, copied into two local snapshots (status/past_review.h) and
// shown read-only in Grid3 and Grid1, with the schedule totals and the
// shipping rate. Modeless over the status form, which stays usable; it
// writes nothing to the servers.
#include "engine/field.h"
#include "status/past_review.h"
#include "ui/form.h"

#include <optional>

namespace eng {
class Cursor;
} // namespace eng

namespace ui {
class CommandButton;
class Grid;
class TextBox;
} // namespace ui

namespace st {

class Station;

class OVomuForm : public ui::Form {
    Q_OBJECT
public:
    explicit OVomuForm(Station &s, QWidget *parent = nullptr);

    void Init() override;
    void Destroy() override;
    void escape() override;
    void _exe(const QString &buttonName) override;

    // Reads the range YY1 .. DD2 into the schedule snapshot, shows the
    // totals and binds Grid3; song_ini does the same for the slips and
    // Grid1. A failing server read goes to Err_chk and keeps the snapshot
    // shown; a snapshot table in use elsewhere gets a notice and stays.
    void grid_ini();
    void song_ini();

    ui::Grid *Grid3() const { return m_grid3; }
    ui::Grid *Grid1() const { return m_grid1; }

private:
    void build();
    void buildDateBoxes();
    void buildTotals();
    void bindGrid3(eng::Cursor &schedules);
    void bindGrid1(eng::Cursor &slips);
    // Leaving a first-day box (1 year, 2 month, 3 day): its value into the
    // matching last-day box. Leaving a last-day box: the range read again.
    void firstDayLeft(int part);
    void lastDayLeft();
    ReviewRange typedRange() const;
    void showRange(const ReviewRange &r);
    // The range's days into S_DATE and E_DATE.
    void setRangeDates();
    bool replaceSnapshot(const SnapshotSpec &spec, const eng::FieldList &fields, const eng::Cursor &rows);
    void showTotals();

    eng::Cursor *slips() const; // the slip snapshot Grid1 shows (nullptr before a reading)
    void grid1Moved();
    void grid1HeaderClick(int column);
    void markColumn(int column, bool marked);
    void copyRow();
    // The pickers of the cells: a bare pick (FORM_chk this form, HEAD 10,
    // isEditing false, both slip modes 0) after which the station's
    // hand-over globals are as they were.
    void lookUp(const QString &picker, const QString &lookCode);
    void slipLookUp(int column);
    void scheduleLookUp(int column);
    void askClose(const QString &text);

    Station &m_s;
    ui::TextBox *m_first[3];
    ui::TextBox *m_last[3];
    ui::Grid *m_grid3;
    ui::Grid *m_grid1;
    ui::TextBox *m_planned, *m_shipped, *m_remainder, *m_rate, *m_message;
    std::optional<ReviewRange> m_refused; // the impossible range last noticed
    bool m_closing = false; // a closing question is open or was answered Yes
};

} // namespace st
