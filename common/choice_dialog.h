#pragma once
// The choice dialog: form1 opens invisible, and half a second later yesno
// builds its rows of buttons from a captions text and shows it; a click on
// a button closes it with "group/button" ("0/2": the second button of the
// first group). No module opens it yet; a screen that wants a run-time
// choice takes it as it is.
#include "ui/form.h"

#include <QList>
#include <QRect>
#include <QStringList>

namespace ui {
class Label;
class Timer;
} // namespace ui

namespace st {

class Station;

// The caption of group r (from 1): the m_leng-byte slice of str1 (CP949
// bytes) that starts right after its second comma, or at its start when it
// holds fewer than two commas, plus m_leng * (r - 1) bytes. Characters are
// counted from the start of str1: one that lies partly outside the slice is
// left out, so a caption never holds half a character.
QString choiceCaption(const QString &str1, int m_leng, int r);

// Where yesno puts everything, in the form's pixels.
struct ChoiceLayout {
    int buttonWidth = 0; // m_leng * 10 + 10
    QSize form;          // (button width + 10) * mcount + 20 by 90 + (y_no - 1) * 27
    QRect message;       // 3, 10, form width - 6, 25
    QList<QRect> groups; // group r at top 50, left (r - 1) * (button width + 10) + 10
    int buttonHeight = 25;
    int buttonStep = 27; // the buttons of a group stand one below the other
    QStringList captions; // per group
};
// y_no 0 (empty) counts as 1.
ChoiceLayout choiceLayout(int mcount, int m_leng, const QString &str1, int y_no);

// A group of buttons (the old class _UserCmdGroup): y_no buttons Command1,
// Command2, ... stacked, green with black text, sized to its buttons. A
// click sets the form's result to "tab index/button" and closes the form.
class UserCmdGroup : public QWidget {
    Q_OBJECT
public:
    UserCmdGroup(const QString &name, int tabIndex, int buttons, const QString &caption, int buttonWidth,
                 QWidget *parent);
    int tabIndex() const { return m_tabIndex; }

private:
    void clicked(int button);
    int m_tabIndex;
};

// The host form form1: opened invisible, without title bar, modal and on
// top; it keeps its arguments and calls yesno from its one-shot timer
// Timer1 (500 ms).
class ChoiceForm : public ui::Form {
    Q_OBJECT
public:
    ChoiceForm(const QString &msg, const QString &msg_chk, int mcount, int m_leng, const QString &str1, int y_no);
    void Init() override;
    ui::Timer *Timer1() const { return m_timer; }

private:
    QString m_msg, m_msgChk, m_str1;
    int m_mcount, m_mleng, m_yno;
    ui::Timer *m_timer;
};

// Builds the dialog on yyes and shows it: black, captioned msg_chk, sized
// and centred as choiceLayout says, the message msg on yellow in "견고딕"
// bold 12, the groups Cr_CmdGrp01, Cr_CmdGrp02, ... with buttons in
// "바탕체" bold 12 (faces that are not installed give the station's Korean
// font). Every button of a group shows its group's caption.
void yesno(ui::Form &yyes, const QString &msg, const QString &msg_chk, int mcount, int m_leng, const QString &str1,
           int y_no);

// Opens form1 modally under the global reference yyes (a value of the
// caller's own in a station that does not create it) and returns its
// result. y_no 0 stands for an empty argument. A dialog without buttons
// could never be closed: mcount below 1, a negative y_no or m_leng is
// refused with ErrInvalidArgument before anything opens.
QString form1(Station &s, const QString &msg, const QString &msg_chk, int mcount, int m_leng, const QString &str1,
              int y_no);

} // namespace st
