#pragma once
// What shared code calls on "the main form" (the global reference mirox):
// both main forms implement it under the same member names. The toolkit
// knows none of these: they are the system's own.
#include <QString>

class QWidget;

namespace ui {
class CheckBox;
class Form;
class Grid;
class OptionGroup;
class TextBox;
} // namespace ui

namespace st {

// The truck list car_review1 as shared code reaches it: its grid's
// init() rebuilds the list from the day's slips (car_review1.grid2.init()),
// setVisible() shows or hides the list. status/ builds the panel; both main
// forms place it through status/open.h.
class TruckListGrid {
public:
    virtual ~TruckListGrid() = default;
    virtual void init() = 0;
    virtual void setVisible(bool on) = 0;
};

class TruckList {
public:
    virtual ~TruckList() = default;
    virtual TruckListGrid &grid2() = 0;
    // The panel on its host.
    virtual QWidget *widget() = 0;
};

// A host of the company selector: it reloads what it shows under the chosen
// entity. A host that has nothing to reload says so with NoGridIniHost.
class GridIniHost {
public:
    virtual ~GridIniHost() = default;
    virtual void 그리드_ini() = 0;
};

// For a host without a schedule grid (the daily-report screen): the call
// does nothing.
class NoGridIniHost : public GridIniHost {
public:
    void 그리드_ini() override {}
};

class MainForm : public GridIniHost {
public:
    // The form itself (enabled, refresh, release, controls by name).
    virtual ui::Form *form() = 0;
    bool enabled() const;
    void setEnabled(bool on);
    void refresh();

    // Day totals (the console's also rebuilds the truck list; callers of the
    // status form's rebuild it themselves).
    virtual void tot_yejung() = 0;
    // The schedule grid, the work-day box and the truck list.
    virtual ui::Grid *Grid3() = 0;
    virtual ui::TextBox *txtWorkDate() = 0;
    // The truck list (nullptr until the form placed it).
    virtual TruckList *car_review1() = 0;
    // car_review1.grid2.init(): rebuilds the truck list from the day's
    // slips (nothing before the form placed it).
    virtual void rebuildTruckList();
    // The schedule-entry panel on the main form (nullptr until the form
    // placed it).
    virtual QWidget *yej_input1() = 0;
    // Schedule entry's switch "예정작업" and its mode group (1 "주문서 예정",
    // 2 hidden, 3 "출하 단독 예정"); both shown only when yyejung is "Y".
    // The panel gives them their click.
    virtual ui::CheckBox *Check4() = 0;
    virtual ui::OptionGroup *OPT() = 0;
    // What a station does of its own when schedule entry starts and ends
    // (the status form stops its refresh timers meanwhile); the console has
    // nothing to do.
    virtual void scheduleEntryStarting() {}
    virtual void scheduleEntryEnded() {}

    // A message field of the main form by name ("Text5", "Text27"); throws
    // ErrMemberNotFound when the form has none of that name.
    ui::TextBox *messageField(const QString &name);
    void setMessage(const QString &field, const QString &text);

private:
    const ui::Form *constForm() const { return const_cast<MainForm *>(this)->form(); }
};

// The main-form members of a form held in a form reference (mirox);
// throws ErrMemberNotFound when the form is no main form.
MainForm &mainFormOf(ui::Form *f);

} // namespace st
