#pragma once
// The controls of the forms. Event members are plain std::function members
// named after the engine's events; each runs under the guard with the program
// name "<objectName>.<Event>". KeyPress handlers get the engine's key code and
// shift state and return true to keep the key from the control (NODEFAULT).
#include "engine/cursor.h"
#include "engine/field_input.h"
#include "engine/value.h"
#include "ui/focusguard.h"
#include "ui/inputmask.h"
#include "ui/keys.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <functional>

class QButtonGroup;
class QRadioButton;

namespace eng {
class Cursor;
}

namespace ui {

using KeyHandler = std::function<bool(const EngineKey &)>;
using Handler = std::function<void()>;

// Runs a KeyPress handler for a key event under the guard; true when the
// handler kept the key.
bool dispatchKeyPress(const KeyHandler &h, const QObject *control, const QKeyEvent &e);
void runEvent(const QObject *control, const char *event, const Handler &h);

// Text box. Valid runs before a focus-changing key (Tab, Shift+Tab, Enter)
// or a mouse press on another control takes the focus away; refusing keeps
// the focus and swallows the key or press. When refuses the focus on entry.
// Enter moves on to the next control.
//
// Typed entry: a box bound to a field (or given a number) checks what was
// typed before Valid, with the field's conversion (engine/field_input.h): a
// text that is no value of the field is refused with a message box saying
// why, nothing is stored and the focus stays. A numeric box (bound to a
// number, or showing one) takes what is typed as a number (digits, one
// point, a sign) and shows it in its picture (the mask, when it is a
// numeric picture such as "999.99" or "9,999") once it is left; its mask
// never fills by position. An unbound box last given a date takes dates in
// the same way (yyyy.mm.dd, also with - or /, or the empty date). A box bound
// to a text field takes at most the field's CP949 width: a key, paste or
// input-method text that would pass it types only the whole characters that
// fit. A read-only or disabled box shows a value given to it from its start.
class TextBox : public QLineEdit, public LeaveCheck {
    Q_OBJECT
public:
    explicit TextBox(const QString &name, QWidget *parent = nullptr);

    std::function<bool()> valid;
    std::function<bool()> when;
    Handler gotFocus, lostFocus, click, dblClick, interactiveChange, rightClick;
    KeyHandler keyPress;

    // The engine's mask ("699999"); an empty text removes it.
    void setMask(const QString &mask);
    const InputMask &mask() const { return m_mask; }

    QString value() const { return text(); }
    void setValue(const QString &v);
    void setValue(const eng::Value &v);
    // The number the box holds as typed or shown in its picture ("1,234.5"
    // is 1234.5); 0 for a text that is no number.
    double number() const;
    // Whether the box takes numbers (bound to a numeric field, or last given
    // a number by setValue).
    bool isNumeric() const;
    // Whether an unbound box takes dates (last given a date by setValue).
    bool showsDate() const { return !m_cursor && m_showsDate; }
    // The date the box holds; invalid for the empty date or a text that is
    // no date.
    QDate date() const;

    // Binds the box to a field of a cursor: refresh() shows the current
    // row's value, leaving the box after a change stores it.
    void bindField(eng::Cursor *c, const QString &field);
    void refresh();

    // The Korean input-mode switch of the old boxes (IMEMode 1 on, 2 off):
    // only a hint to the input method here.
    void setImeMode(int mode);
    int imeMode() const { return m_imeMode; }

    // For the focus filter: runs KeyPress and, for focus keys, the entry
    // check and Valid. True when the key must not reach the box.
    bool filterKey(QKeyEvent *e);
    // Runs the entry check, then Valid (true when there is none).
    bool runValid();

    // LeaveCheck
    bool checksLeave() const override;
    bool mayLeave() override { return runValid(); }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    // Click: a left button released over the box (not the release that
    // ends a double-click).
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    bool typeMasked(QKeyEvent *e);
    // The CP949 width of the bound text field; 0 when there is no limit.
    int byteLimit() const;
    // The part of text that fits into the box over its selection under the
    // byte limit (whole characters).
    QString fitting(const QString &text) const;
    // What was typed as the value it stands for (the bound field's, or a
    // number's); refused with the reason otherwise.
    eng::Entry entry() const;
    // The entry check: true when nothing was typed or it reads; otherwise a
    // message box says why and it is false.
    bool checkEntry();
    bool storeIfAccepted();
    void applyMask();
    bool positionalMask() const;

    InputMask m_mask;
    eng::CursorRef m_cursor;
    QString m_field;
    bool m_dirty = false;
    bool m_showsNumber = false;
    bool m_showsDate = false;
    bool m_inKey = false;
    bool m_doublePressed = false;
    int m_imeMode = 0;
};

class EditBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit EditBox(const QString &name, QWidget *parent = nullptr);
    QString value() const { return toPlainText(); }
    void setValue(const QString &v) { setPlainText(v); }
    KeyHandler keyPress;
    Handler lostFocus;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString &name, const QString &caption = {}, QWidget *parent = nullptr);
    Handler click, dblClick, rightClick;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
};

// Image: the picture stretched to the control's size.
class Image : public Label {
    Q_OBJECT
public:
    explicit Image(const QString &name, QWidget *parent = nullptr);
    bool setPicture(const QString &file); // false when the file cannot be read
};

// Combo box. interactiveChange runs whenever the operator changes the
// value, also by an arrow key or the wheel on the closed box; listChoice
// only when an entry is chosen in the open list (Enter or a click there),
// for boxes whose entries are commands.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(const QString &name, QWidget *parent = nullptr);
    QString value() const { return currentText(); }
    Handler interactiveChange, lostFocus, listChoice;
    KeyHandler keyPress;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool m_closedMove = false; // a key or the wheel is moving the closed box
};

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(const QString &name, QWidget *parent = nullptr);
    // 1-based index of the current item, 0 for none.
    int listIndex() const { return currentRow() + 1; }
    void setListIndex(int i) { setCurrentRow(i - 1); }
    Handler click, dblClick, rightClick;
    KeyHandler keyPress;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
};

// Option group: buttons numbered from 1; value() is the chosen one (0 none).
class OptionGroup : public QWidget {
    Q_OBJECT
public:
    OptionGroup(const QString &name, const QStringList &captions, Qt::Orientation o = Qt::Vertical,
                QWidget *parent = nullptr);
    int value() const;
    void setValue(int v);
    QRadioButton *button(int n) const; // object names Option1, Option2, ...
    Handler click;

    // Graphical option buttons: drawn as push buttons (the chosen one
    // pressed); the arrow keys only move the focus between them, and Enter or
    // Space chooses the focused one, so choosing by keyboard fires click once
    // and never on the way to the wanted button.
    void setGraphical(bool on);
    bool graphical() const { return m_graphical; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QButtonGroup *m_group;
    bool m_graphical = false;
};

// Check box with the engine's 0/1 value.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(const QString &name, const QString &caption, QWidget *parent = nullptr);
    int value() const { return isChecked() ? 1 : 0; }
    void setValue(int v) { setChecked(v != 0); }
    Handler click, gotFocus, lostFocus;
    KeyHandler keyPress;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};

class Spinner : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit Spinner(const QString &name, QWidget *parent = nullptr);
    // A value typed and taken (Enter, or the box left); the arrows fire
    // upClick and downClick instead, once each step.
    Handler interactiveChange, upClick, downClick;
    KeyHandler keyPress;

    // The up arrow (button or key) goes one step down and the down arrow one
    // step up (a position box whose up arrow goes one row back).
    void setArrowsReversed(bool on) { m_reversed = on; }
    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    // Reversed arrows: the up arrow is usable at the top of the range.
    StepEnabled stepEnabled() const override;

private:
    bool m_reversed = false;
    bool m_stepping = false;
};

// Captioned command button: a click calls the host form's _exe with the
// button's own name, or its own click handler when it has one. rightClick
// runs on a right-click and on the keyboard's context menu (the menu key or
// Shift+F10 while the button has the focus).
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    CommandButton(const QString &name, const QString &caption, QWidget *parent = nullptr);
    Handler click, rightClick;
    KeyHandler keyPress;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void clicked_();
};

// The captioned button class of the pickers and table tools: its caption
// is the child label "Label2"; a click calls the host form's _exe with the
// button's own name ("_command1").
class CaptionButton : public CommandButton {
    Q_OBJECT
public:
    CaptionButton(const QString &name, const QString &caption, QWidget *parent = nullptr);
    QString caption() const;
    void setCaption(const QString &c);
    Label *Label2() const { return m_label; }

private:
    Label *m_label;
};

// Month calendar: set to today, reports year, month and day of the pick.
class MonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthCalendar(const QString &name, QWidget *parent = nullptr);
    void setToday(); // today of the station clock
    int year() const { return selectedDate().year(); }
    int month() const { return selectedDate().month(); }
    int day() const { return selectedDate().day(); }
    Handler click, dblClick;
};

// Colours as the engine numbered them: R + G*256 + B*65536.
constexpr int rgb(int r, int g, int b) { return r + g * 256 + b * 65536; }
QColor toQColor(int engineRgb);
int fromQColor(const QColor &c);

// Colour dialog (object name "getcolor"): the colour picked, -1 when cancelled.
int getColor(int initial = -1, QWidget *parent = nullptr);

// File dialogs (object names "getfile", "putfile"). filter: extensions as
// the engine gave them ("prg;txt") or a Qt filter text. start: the folder
// to start in, or a file path whose file is proposed. An empty text when
// cancelled. They never change the working directory.
// The captions of the file-name box, of the open or save button and of the
// cancel button (empty: the dialog's own).
struct FileDialogTexts {
    QString fileNameLabel{};
    QString acceptLabel{};
    QString rejectLabel{};
};
QString getFile(const QString &filter, const QString &start = {}, const QString &title = {},
                QWidget *parent = nullptr, const FileDialogTexts &texts = {});
QString putFile(const QString &filter, const QString &start = {}, const QString &title = {},
                QWidget *parent = nullptr, const FileDialogTexts &texts = {});
QString fileFilterText(const QString &filter);

} // namespace ui
