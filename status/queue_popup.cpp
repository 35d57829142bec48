/*
 * A small strip that shows a source slot, takes a target number and offers buttons to move, delete
 * or cancel. The buttons get no action here; button() hands them out, and setSource writes the
 * slot into the text. eventFilter steers the arrow keys by asking popupFocusAfter, which works on
 * control names alone and touches no widget. The station's _lastkey_chk links the two: without it
 * the arrows keep their usual meaning.
 */
#include "status/queue_popup.h"

#include "data/station.h"
#include "ui/controls.h"
#include "ui/keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace st {

namespace {

bool isArrow(int key)
{
    return key == ui::Key::Up || key == ui::Key::Down || key == ui::Key::Left || key == ui::Key::Right;
}

bool forward(int key)
{
    return key == ui::Key::Right || key == ui::Key::Down;
}

} // namespace

// Treats Combo1, _command1 and _command2 as a ring: Right or Down on _command2 returns to Combo1,
// and Left or Up on Combo1 goes to _command2. An empty result means the rule does not apply and
// the key takes its normal course, as it does for _command1, which has no rule of its own.
QString popupFocusAfter(const QString &control, int lastKey, bool lastkeyChk)
{
    if (!lastkeyChk || !isArrow(lastKey))
        return {};
    if (control == QLatin1String("Combo1"))
        return forward(lastKey) ? QStringLiteral("_command1") : QStringLiteral("_command2");
    if (control == QLatin1String("_command2"))
        return forward(lastKey) ? QStringLiteral("Combo1") : QStringLiteral("_command1");
    return {};
}

QStringList popupTargetItems()
{
    QStringList items;
    for (int n = 1; n <= 20; ++n)
        items << QStringLiteral("%1").arg(n, 2);
    return items;
}

QueuePopup::QueuePopup(Station &s, QWidget *parent)
    : QWidget(parent)
    , m_s(s)
{
    setObjectName(QStringLiteral("b_change"));
    setAutoFillBackground(true);
    resize(330, 40);
    m_source = new ui::TextBox(QStringLiteral("Text2"), this);
    m_source->setGeometry(6, 8, 56, 24);
    m_source->setEnabled(false);
    m_source->setValue(QStringLiteral("0번을"));
    m_target = new ui::ComboBox(QStringLiteral("Combo1"), this);
    m_target->setGeometry(66, 8, 48, 24);
    m_target->setEditable(true);
    m_target->addItems(popupTargetItems());
    // Qt selects the first item when an empty combo box is filled; this clears it, so that no
    // target is preset.
    m_target->setCurrentIndex(-1);
    // Limits length and characters, not the range: 0 or 99 can be typed although the list ends at
    // 20.
    m_target->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ 0-9]{0,2}")), m_target));
    m_with = new ui::TextBox(QStringLiteral("Text3"), this);
    m_with->setGeometry(118, 8, 36, 24);
    m_with->setEnabled(false);
    m_with->setValue(QStringLiteral("으로"));
    const QString captions[3] = {QStringLiteral("옮기기"), QStringLiteral("삭제"), QStringLiteral("취  소")};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new ui::CaptionButton(QStringLiteral("_command%1").arg(i + 1), captions[i], this);
        m_buttons[i]->setGeometry(158 + i * 56, 8, 54, 24);
    }
    QWidget::setTabOrder(m_target, m_buttons[0]);
    QWidget::setTabOrder(m_buttons[0], m_buttons[1]);
    QWidget::setTabOrder(m_buttons[1], m_buttons[2]);
    // An editable combo box contains a line edit, and both are watched so that either one counts
    // as the target box. eventFilter takes any other watched object for _command2, so watching a
    // further control means changing it too.
    for (QObject *o : {static_cast<QObject *>(m_target), static_cast<QObject *>(m_target->lineEdit()),
                       static_cast<QObject *>(m_buttons[1])})
        o->installEventFilter(this);
}

void QueuePopup::setSource(int slot)
{
    m_source->setValue(QString::number(slot) + QStringLiteral("번을"));
}

ui::CaptionButton *QueuePopup::button(int n) const
{
    // Counts from 1 like the button names; any other number gives nullptr.
    return n >= 1 && n <= 3 ? m_buttons[n - 1] : nullptr;
}

bool QueuePopup::eventFilter(QObject *o, QEvent *e)
{
    const bool target = o == m_target || o == m_target->lineEdit();
    if (e->type() == QEvent::FocusIn && target) {
        // The popup shows itself when its target box is reached.
        show();
        raise();
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto k = ui::engineKey(*static_cast<QKeyEvent *>(e));
    // A Ctrl letter is let through even if its code equals that of an arrow.
    if (!k || !k->ctrlLetter.isNull() || !isArrow(k->code))
        return false;
    if (target)
        m_s.g()._lastkey_chk = true;
    // The arrow leaves the box for where the rule sends it; other keys
    // (Tab among them) follow the form's own order.
    const QString next = popupFocusAfter(target ? QStringLiteral("Combo1") : QStringLiteral("_command2"), k->code,
                                         m_s.g()._lastkey_chk.get());
    if (next.isEmpty())
        return false;
    if (next == QLatin1String("Combo1"))
        m_target->setFocus(Qt::TabFocusReason);
    else
        findChild<QWidget *>(next)->setFocus(Qt::TabFocusReason);
    // Consumes the key; otherwise Up or Down would also change the combo box's selection.
    return true;
}

} // namespace st
