#pragma once
// The queue-slot popup b_change (placed by a host as b_change1): the source
// slot with "번을" in Text2, the target slot in Combo1 (" 1" to "20"),
// "으로", and the buttons "옮기기", "삭제" and "취  소", which hand their
// names to the host form's _exe (the shipping console moves or deletes the
// queue row, console/queue_slots.h). The popup only collects the choice.
#include <QWidget>

namespace ui {
class CaptionButton;
class ComboBox;
class TextBox;
} // namespace ui

namespace st {

class Station;

// Where an arrow key typed in a box of the popup sends the focus: the
// control's name, empty to leave the key to the box and the form's order. From the target box (Combo1) right and down go to "옮기기"
// (_command1), up and left to "삭제" (_command2); from "삭제" right and
// down go to the target box, up and left to "옮기기". Only while the last
// key was that arrow key and _lastkey_chk is true.
QString popupFocusAfter(const QString &control, int lastKey, bool lastkeyChk);

// The target list: the numbers 1 to 20 right-aligned in two characters.
QStringList popupTargetItems();

class QueuePopup : public QWidget {
    Q_OBJECT
public:
    QueuePopup(Station &s, QWidget *parent);

    // What a host writes: the source slot and "번을".
    void setSource(int slot);

    ui::TextBox *Text2() const { return m_source; }
    ui::ComboBox *Combo1() const { return m_target; }
    ui::CaptionButton *button(int n) const; // _command1 .. _command3

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Station &m_s;
    ui::TextBox *m_source;
    ui::ComboBox *m_target;
    ui::TextBox *m_with;
    ui::CaptionButton *m_buttons[3] = {};
};

} // namespace st
