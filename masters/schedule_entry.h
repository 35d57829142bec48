#pragma once
// The schedule-entry panel yej_input: the boxes in which the work day's
// schedules are entered, changed and deleted, on each main form under the
// name yej_input1, hidden until the host's Check4 "예정작업" is ticked. It
// gives the host's Check4 and OPT their click (what the host does for the
// panel: masters/ knows the schedule record, common/ does not).
//
// Entering the number box starts a new schedule; leaving it with the number
// of a schedule the view shows loads that schedule for a change. Customer,
// site and mix are looked up by code or name fragment (fragments compared in
// code), or picked in the pickers and, in order mode (OPT 1), taken from a
// purchase order of the order dialogs. What the save writes is decided in
// masters/schedule_save.h.
#include "engine/value.h"
#include "masters/handover.h"
#include "masters/schedule_save.h"
#include "ui/browse.h"

#include <QFrame>
#include <QList>
#include <QHash>
#include <QString>

namespace ui {
class CommandButton;
class TextBox;
struct EngineKey;
} // namespace ui

namespace eng {
class Cursor;
class ViewCursor;
} // namespace eng

namespace st {

class MainForm;
class Station;

class ScheduleEntryPanel : public QFrame, public PickReceiver {
    Q_OBJECT
public:
    // Placed on host's form as yej_input1 (hidden); takes over the click
    // of host's Check4 and OPT.
    ScheduleEntryPanel(Station &s, MainForm &host);

    // The boxes by name (TEXT18 and Text18 are one box); nullptr when the
    // panel has none of that name.
    ui::TextBox *box(const QString &name) const;
    // The hand-over target of the pickers and order dialogs (HEAD 5,
    // PickTarget::PanelBoxes): puts the value into the box, its text
    // without trailing blanks; false when the panel has no box of that name.
    bool receivePick(const QString &box, const eng::Value &value) override;

    // Whether a schedule is loaded for a change ("예정 수정").
    bool changeMode() const;

    // The host's Check4 click: schedule entry on (the panel shown, a new
    // schedule with the proposed number) or off.
    void Check4_Click();
    // The host's OPT click: order mode locks the mix boxes.
    void OPT_Click();

    // Steps of the panel, as its boxes and buttons run them.
    void Text17_GotFocus();  // 1: a new schedule, the boxes cleared
    void Text17_Valid();     // 2: load the schedule of the number
    void customerLookup(int key);
    void siteLookup(int key);
    void mixLookup(int key);
    void Text26_Valid();     // 6: the public-order check
    void Command2_Click();   // 7: save
    void Command3_Click();   // 8: delete
    void Command4_Click();   // 9: cancel

private:
    ui::TextBox *addBox(const QString &name, const QRect &at, const QString &caption = {}, int captionWidth = 0);
    void wireLookup(ui::TextBox *b, void (ScheduleEntryPanel::*lookup)(int), bool alwaysOnLeave);
    eng::ViewCursor &yejung() const;
    eng::Cursor &area(const QString &alias) const;
    int optValue() const;
    bool orderMode() const { return optValue() == 1; }
    // HEAD 5 (or head), FORM_chk the main form, isEditing false: the
    // hand-over before every picker and dialog the panel opens.
    void handOver(double head = 5);
    void setMode(bool change);
    void clearBoxes();
    void loadFrom(const eng::Cursor &yejung);
    ScheduleFields typedFields() const;
    void proposeNumber();
    void takeCustomer(const eng::Cursor &from);
    // A customer or mix typed into its box: a code (numeric value above 0)
    // finds the first row whose code begins with it, a name fragment lists
    // the rows whose name holds it. Returns the record set the lookup ended
    // on (the view or the list), nullptr when nothing was found (an empty
    // box finds nothing): the picker opens then.
    struct TypedLookup {
        QString codeField, nameField, listName, title;
        QList<ui::BrowseColumn> columns; // the list's fields and headings
        QString box;                     // the list stands beside it
    };
    const eng::Cursor *findTyped(eng::Cursor &view, const TypedLookup &lookup, const QString &typed);
    void openOrders();
    void endEntry();

    Station &m_s;
    MainForm &m_host;
    QHash<QString, ui::TextBox *> m_boxes; // by upper-case name
    ui::TextBox *m_caption;                // Text1: the mode
    QString m_customerTag;                 // Text18's Tag: the code last looked up or loaded
    bool m_enter = false;                  // Enter started the box's leaving
    bool m_focusPlaced = false;            // the lookup moved the focus on itself
    // The schedule loaded for a change: its id and its fields as loaded.
    qint64 m_loadedId = 0;
    ScheduleFields m_loaded;
};

} // namespace st
