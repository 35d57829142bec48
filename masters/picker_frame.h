#pragma once
// The picker frame: what the truck, customer, site, mix and material
// pickers share. A picker is a modal form over one master view in Grid1, in
// pick mode (cells read-only, the cursor held in the code column) or
// maintain mode (cells edited in place, rows added and deleted); its quit
// button Command1, Esc and Enter in a pick-mode cell hand the remembered row
// over (masters/handover.h) and close it.
//
// Members as the old pickers named them: Grid1, Label1 (subject word and
// "선택" / "관리"), Command1, the caption buttons _command1 "추가",
// _command2 "삭제", _command3 (mode: "수정" in pick mode, "선택" in maintain
// mode), the button dispatch _exe, the key dispatcher gkey_chk and the grid
// look grid_color. The remembered row (car_RECNO, ger_recno, hyu_recno,
// b_recno, now_recno) follows every move the user makes and every search.
//
// Closing releases the picker: in the shipping station its marker file
// ("CAR.$$$", ...) goes and the deferred print steps run when one is
// pending; FORM_chk is enabled; a view whose deleted rows were shown hides
// them again.
#include "data/globals.h"
#include "masters/handover.h"
#include "ui/form.h"
#include "ui/grid.h"

#include <QColor>
#include <functional>
#include <optional>

namespace eng {
class Cursor;
}

namespace ui {
class CaptionButton;
class CommandButton;
class Label;
class TextBox;
} // namespace ui

namespace st {

class Station;

namespace pick {
inline const QColor kCodeColumn{192, 220, 192};
inline const QColor kPickCell{240, 208, 48};
inline const QColor kMaintainCell{128, 255, 128};
inline const QColor kHighlight{0, 255, 255};
inline const QColor kWhite{255, 255, 255};
inline const QColor kRemembered{255, 128, 255}; // customer and site pickers
} // namespace pick

// What gkey_chk does for a picker name: the view it makes current (empty:
// the one selected), the columns it hands grid_color and whether a delete
// re-reads the view. Names are compared exactly ("BHAP", "GER", "HYUN",
// "CAR"); any other name (the material pickers' lower-case names) keeps the
// selected view, paints every visible column and steps one row back after
// a delete.
struct GkeyEntry {
    QString alias;
    int columns = 0; // 0: every visible column
    bool requeryAfterDelete = false;
};
GkeyEntry gkeyEntry(const QString &pickerName);

// A column of a picker's grid: "Column<n>" over field.
ui::GridColumn pickerColumn(int n, const QString &field, const QString &header, int width);
// The trimmed codes of every row of a list that is not deleted, whatever
// its filter shows (new codes follow all of them).
QStringList codesOf(const eng::Cursor &c, const QString &field);

class PickerFrame : public ui::Form {
    Q_OBJECT
public:
    struct Spec {
        QString form{};     // "car": the form's name, and the marker's stem
        QString caption{};  // window caption "차량관리"
        QString keyName{};  // gkey_chk's picker name "CAR"
        QString subject{};  // Label1's subject word "차량"
        QString alias{};    // the picker's view "im_car"
        QString codeField{}; // its code "CNO"
        QString marker{};   // "CAR.$$$" (shipping station); empty: none
        Global<Num> Globals::*remembered = nullptr;
        bool deferredPrint = true;
        bool closeBox = false;
        bool maximizeBox = false;
        bool stayOnTop = false;
    };

    PickerFrame(Station &s, Spec spec, QWidget *parent = nullptr);
    ~PickerFrame() override;

    ui::Grid *Grid1;
    ui::Label *Label1;
    ui::CommandButton *Command1;
    ui::CaptionButton *_command1;
    ui::CaptionButton *_command2;
    ui::CaptionButton *_command3;

    const Spec &spec() const { return m_spec; }
    Station &station() { return m_station; }
    Globals &g();
    eng::Cursor &view();
    bool pickMode();

    // "_command1" add, "_command2" delete (only while _command3 reads
    // "선택"), "_command3" mode flip; "Command1" the hand-over.
    void _exe(const QString &buttonName) override;
    // Enter (13): in pick mode Command1 takes the focus and is clicked;
    // F2 (-1): the mode flip; Del request (7): the delete. True when the
    // key was the picker's.
    bool gkey_chk(int key, int shift, const QString &pickerName, int column);
    // Paints the grid for the mode: _command3's caption, Label1, the first
    // columns columns read-only in pick mode and editable in maintain mode,
    // the cell colours and the highlight of the remembered row.
    void grid_color(int columns, const QString &pickerName);
    // grid_color's look of the mode (captions, read-only, colours) without
    // its step on the remembered row: the pickers' grid set-up.
    void showModeLook(int columns);

    // The remembered row, and the move a hand-over makes to it: lowered to
    // the row count, the view not moved when 0.
    int rememberedRow();
    void setRememberedRow(int recno);
    void rememberCurrentRow();
    void goRememberedRow();

    // Esc hands over, as the quit button does.
    void escape() override;
    // Command1 takes the focus and is clicked.
    void pressQuit();

protected:
    // The picker's own steps.
    virtual void handOver() = 0;
    // The add button after its caption step: the add check and 신규입력.
    virtual void addRow() {}
    // Grid1's row change: the remembered row, the code column and, in pick
    // mode, the cursor back in the code column.
    virtual void rowChanged(int column);

    // Lays the columns out with the frame's look: the code column's colour,
    // the row colour of rowBack, the header colour of sorted headers.
    void setPickerColumns(QList<ui::GridColumn> columns);
    // Columns that stay read-only in both modes (1-based).
    void setAlwaysReadOnly(QList<int> columns) { m_alwaysReadOnly = std::move(columns); }
    // The row colour of a record number (invalid: the column's own).
    void setRowBack(std::function<QColor(int recno)> f);
    // Label1 as the subject word and the mode word.
    void showMode();
    // The selection colour of the mode.
    void showCellColour();

    // Orders the view by column n's source, keeping the current row
    // (found again by its code unless the code is empty). headerRed: the
    // clicked header red, the others black.
    void sortByColumn(int n, bool headerRed = false);
    // The code of the current row, trimmed.
    QString currentCode();
    // Finds the row whose code is code (nothing when code is empty).
    void locateCode(const QString &code);

    // Runs fn when box is left: by Enter or Tab (the key is the picker's:
    // fn gives the grid the focus itself) or by a click elsewhere.
    void onLeave(ui::TextBox *box, std::function<void()> fn);
    // After a search moved the pointer: refresh, the grid takes the focus
    // and the remembered row the row reached.
    void searchDone();
    // The code search: the first row (in the view's order) whose trimmed
    // code begins with the trimmed text (past the end when none), then
    // searchDone.
    void seekCodeBeginning(const QString &typed);
    // The add button's check: a code in the box that INPUT_CHK says is
    // free (checkInputChk), else the refusal and the focus in the box.
    bool addAllowed(ui::TextBox *codeBox, const QString &refusal, bool checkInputChk = true);

    // The deleted-rows switch (a double-click on Label1): the view's deleted
    // rows and the grid's mark column shown or hidden together.
    void enableDeletedRowsSwitch();
    void toggleDeletedRows();

    // The hand-over's end: the targets written, isEditing false, HEAD as
    // planned, the picker released; then what could not be written is
    // reported (the release steps have run by then).
    void finishHandOver(const HandOverPlan &plan, const std::function<PickWrites(PickTarget)> &writes);
    // Closes without writing (HEAD 10): isEditing false, HEAD 0.
    void closeMaintenance();
    // The hand-over's first steps: its plan; HEAD 10 closes at once
    // (nullopt). Otherwise the picker's view is selected and, with
    // toRememberedRow, on the remembered row.
    std::optional<HandOverPlan> beginHandOver(PickerKind kind, bool toRememberedRow = true);

    // Layout helpers.
    ui::TextBox *addBox(const QString &name, int x, int y, int w, const QString &mask = {});
    ui::Label *addLabel(const QString &name, const QString &text, int x, int y, int w);

    void setPickerSize(int w, int h);
    // The top of the band under the grid where a picker puts its boxes.
    int bandTop() const;
    // The shipping station's marker file (from the picker's Init).
    void writeMarker();

    void Destroy() override;
    bool queryUnload() override;
    void resizeEvent(QResizeEvent *e) override;

    bool m_closedByBox = false;

    // The first columns read-only in pick mode, editable in maintain mode
    // (those named always read-only stay so).
    void applyReadOnly(int columns);

private:
    void releaseSteps();
    void deleteRow(const GkeyEntry &e);

    Station &m_station;
    Spec m_spec;
    QList<int> m_alwaysReadOnly;
    std::function<QColor(int)> m_rowBack;
    bool m_deletedShown = false;
    bool m_markerWritten = false;
};

// Writes the four bytes "Ye_R" of a picker's marker file into the program
// folder, and removes it (both do nothing for an empty name).
void writePickerMarker(const QString &folder, const QString &name);
void removePickerMarker(const QString &folder, const QString &name);

} // namespace st
