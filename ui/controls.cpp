/*
 * Gives Qt's widgets named events that a form fills with handlers, and runs these under guarded()
 * with a name made of control and event. In TextBox, typing sets m_dirty; Enter or Tab runs
 * checkEntry() and then the valid handler; losing the focus stores an accepted entry in the bound
 * cursor field and clears the flag. Key handlers are asked before the control acts and can keep
 * the key from it. The functions at the end convert colours and run the colour and file dialogs.
 */
#include "ui/controls.h"

#include "engine/clock.h"
#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/dates.h"
#include "engine/numbers.h"
#include "ui/focusguard.h"
#include "ui/form.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

#include <utility>

#include <QButtonGroup>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>

namespace ui {

namespace {
// Builds the name under which guarded() runs a handler: a control named txtNo and the event Valid
// give "txtNo.Valid".
QString programOf(const QObject *control, const char *event)
{
    return control->objectName() + QLatin1Char('.') + QLatin1String(event);
}

} // namespace

// An unset handler costs nothing: guarded() is not entered for it.
void runEvent(const QObject *control, const char *event, const Handler &h)
{
    if (h)
        guarded(programOf(control, event), h);
}

// True means that the key is used up and the control must not act on it. Without a handler, or for
// a key that engineKey() does not translate, the control keeps its usual behaviour.
bool dispatchKeyPress(const KeyHandler &h, const QObject *control, const QKeyEvent &e)
{
    if (!h)
        return false;
    const auto k = engineKey(e);
    if (!k)
        return false;
    bool kept = false;
    const bool ok = guarded(programOf(control, "KeyPress"), [&] { kept = h(*k); });
    // A handler that failed has ended its operation: the key goes no further.
    return kept || !ok;
}

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(const QString &name, QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(name);
    FocusGuard::ensureInstalled();
    // textEdited comes from the operator's editing and not from setText, so a value set by the
    // program does not mark the box as changed.
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_dirty = true;
        runEvent(this, "InteractiveChange", interactiveChange);
    });
}

void TextBox::setMask(const QString &mask)
{
    m_mask = InputMask(mask);
    applyMask();
    // A positional mask reshapes the text already shown. A number picture is applied later, when
    // setValue formats a number.
    if (positionalMask())
        setText(m_mask.fit(text()));
}

// For a bound box the field's type decides. An unbound box, or one whose field the cursor does not
// have, goes by the last value it was given.
bool TextBox::isNumeric() const
{
    if (m_cursor) {
        const int f = m_cursor->fieldIndex(m_field);
        if (f >= 0)
            return m_cursor->fields().at(f).valueType() == eng::Value::Type::Number;
    }
    return m_showsNumber;
}

QDate TextBox::date() const
{
    return eng::parseDateText(text());
}

// A number picture on a numeric box is a format for the whole value, not a row of typing
// positions. The same picture on a text box does count as positions.
bool TextBox::positionalMask() const
{
    return !m_mask.isEmpty() && !(isNumeric() && isNumericPicture(m_mask.text()));
}

// The answer of positionalMask() depends on the mask, the binding and the kind of value shown, so
// this has to run again after a change to one of them. 32767 is QLineEdit's own default length.
void TextBox::applyMask()
{
    setMaxLength(positionalMask() ? m_mask.length() : 32767);
}

void TextBox::setValue(const QString &v)
{
    setText(positionalMask() ? m_mask.fit(v) : v);
    // A box that only shows its value shows it from the start.
    if (isReadOnly() || !isEnabled())
        setCursorPosition(0);
    // What the program puts in is not an entry, so leaving the box will neither check it nor write
    // it back.
    m_dirty = false;
}

void TextBox::setValue(const eng::Value &v)
{
    // An unbound box has no field to tell its type, so it remembers the value's. entry() later
    // reads the typed text as a number or date by these two flags.
    if (!m_cursor) {
        m_showsNumber = v.isNumber();
        m_showsDate = v.type() == eng::Value::Type::Date;
        applyMask();
    }
    QString t;
    // -1 stands for no field, since 0 is a real number of decimals.
    int decimals = -1;
    if (m_cursor) {
        const int f = m_cursor->fieldIndex(m_field);
        if (f >= 0)
            decimals = m_cursor->fields().at(f).decimals;
    }
    switch (v.type()) {
    // Fixed-width text fields are padded with blanks, which would otherwise stand behind the caret
    // and count as typed text.
    case eng::Value::Type::Text: t = eng::trimRight(v.toText()); break;
    case eng::Value::Type::Number:
        // The box's own picture goes before the field's decimals, and a number with neither is
        // shown in its general form.
        if (!m_mask.isEmpty())
            t = eng::picture(v.toNumber(), m_mask.text());
        else
            t = decimals >= 0 ? eng::fixed(v.toNumber(), decimals) : v.toDisplay();
        break;
    case eng::Value::Type::Date: t = eng::dateText(v.toDate()); break;
    default: t = v.toDisplay(); break;
    }
    setValue(t);
}

// Unreadable text gives 0 just as a typed 0 does. entry() is the one that tells them apart.
double TextBox::number() const
{
    double n = 0;
    return eng::readEntryNumber(text(), &n) ? n : 0;
}

// The cursor is not owned and must stay alive while the box is bound. The mask comes before the
// refresh, because the new field's type can change what the mask means. With a null cursor the box
// becomes unbound and keeps its present text.
void TextBox::bindField(eng::Cursor *c, const QString &field)
{
    m_cursor = c;
    m_field = field;
    applyMask();
    refresh();
}

void TextBox::setImeMode(int mode)
{
    m_imeMode = mode;
    setInputMethodHints(mode == 2 ? Qt::ImhPreferLatin : Qt::ImhNone);
}

// Goes through setValue, so text typed but not yet stored is replaced by the field's value and
// m_dirty is cleared.
void TextBox::refresh()
{
    if (!m_cursor)
        return;
    guarded(programOf(this, "Refresh"), [this] { setValue(m_cursor->value(m_field)); });
}

// Reads the typed text as a value, or as a refusal with its reason, and changes nothing in the
// box. The bound field's rules come first, then those for a number or a date of an unbound box;
// other text is taken as it stands.
eng::Entry TextBox::entry() const
{
    if (m_cursor) {
        const int f = m_cursor->fieldIndex(m_field);
        if (f >= 0)
            return eng::fieldFromEntry(m_cursor->fields().at(f), text());
    }
    if (isNumeric()) {
        // A number of no field: as typed (a double), and only what its
        // picture can show.
        eng::Entry e = eng::fieldFromEntry({.name = objectName(), .type = 'B'}, text());
        // A number can be readable and still too large for the picture. It is refused here, as it
        // could not be shown again after storing.
        if (e.accepted() && !m_mask.isEmpty() && eng::pictureEx(e.value.toNumber(), m_mask.text()).overflow)
            e = {eng::Value(), QStringLiteral("%1 은(는) %2 에 들어가지 않습니다.").arg(text().trimmed(), m_mask.text())};
        return e;
    }
    if (showsDate())
        return eng::fieldFromEntry({.name = objectName(), .type = 'D', .width = 8}, text());
    return {eng::Value(text()), {}};
}

// Tells whether leaving the box can be refused: by a valid handler, or by entry() for changed
// text. Plain text of an unbound box is accepted as typed and needs no check.
bool TextBox::checksLeave() const
{
    return valid || (m_dirty && (m_cursor || isNumeric() || showsDate()));
}

// Unchanged text passes without a check, so a value that came from the table does not hold the
// operator in the box. After a refusal the text and m_dirty stay, and the next attempt to leave
// checks again.
bool TextBox::checkEntry()
{
    if (!m_dirty)
        return true;
    const eng::Entry e = entry();
    if (e.accepted())
        return true;
    entryRefused(programOf(this, "Valid"), e.refusal);
    return false;
}

// Writes a changed entry to the field, or shows it formatted in an unbound box. False means that
// the entry was refused and is still in the box; true includes the case of nothing to store.
bool TextBox::storeIfAccepted()
{
    if (!m_dirty)
        return true;
    const eng::Entry e = entry();
    if (!e.accepted())
        return false; // kept as typed: the check says why when the box is left
    // Cleared before the write, so a call that comes back here meanwhile finds nothing to store.
    // If the write fails, the refresh below puts back what the field holds.
    m_dirty = false;
    if (m_cursor) {
        guarded(programOf(this, "ControlSource"), [&] { m_cursor->replace(m_cursor->requireField(m_field), e.value); });
        refresh();
    } else if (e.value.isNumber() || showsDate()) {
        setValue(e.value); // shown in its picture, a date as yyyy.mm.dd
    }
    return true;
}

// The entry check comes first, so the valid handler does not run on text that makes no value. A
// nested call, made while a message or the handler is still running, gets true and starts no
// second check.
bool TextBox::runValid()
{
    if (m_inKey)
        return true;
    m_inKey = true;
    bool ok = checkEntry();
    if (ok && valid) {
        // Stays false when the handler fails before answering, and the result of guarded() is
        // required as well, so a failed check keeps the operator in the box.
        bool answer = false;
        ok = guarded(programOf(this, "Valid"), [&] { answer = valid(); }) && answer;
    }
    m_inKey = false;
    return ok;
}

// True means that the key is used up. The order is the form's key handler, then the check for
// Enter and Tab, then the move. While a check is running, keys pass through untouched.
bool TextBox::filterKey(QKeyEvent *e)
{
    if (m_inKey)
        return false;
    if (dispatchKeyPress(keyPress, this, *e))
        return true;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int k = e->key();
    const bool enter = (k == Qt::Key_Return || k == Qt::Key_Enter) && !ctrl;
    const bool tab = (k == Qt::Key_Tab || k == Qt::Key_Backtab) && !ctrl;
    if (!enter && !tab)
        return false;
    // Swallowing the key is what holds the focus in the box after a failed check.
    if (!runValid())
        return true;
    if (enter) {
        // Enter moves on, as Tab does.
        focusNextChild();
        return true;
    }
    // Tab and Backtab are left to Qt, which moves the focus in the right direction.
    return false;
}

bool TextBox::typeMasked(QKeyEvent *e)
{
    bool changed = false;
    // A masked key is edited outside QLineEdit's own key handling, so the changed flag and the
    // event are raised here from what the function reports.
    const bool handled = ui::typeMasked(*this, m_mask, *e, &changed);
    if (changed) {
        m_dirty = true;
        runEvent(this, "InteractiveChange", interactiveChange);
    }
    return handled;
}

// 0 means no limit: an unbound box, an unknown field or a type other than 'C'. The limit counts
// CP949 bytes, not characters.
int TextBox::byteLimit() const
{
    if (!m_cursor)
        return 0;
    const int f = m_cursor->fieldIndex(m_field);
    if (f < 0)
        return 0;
    const eng::FieldDef &d = m_cursor->fields().at(f);
    return d.type == 'C' ? d.width : 0; // fixed-width text
}

// Returns as much of the typed text as the field still has room for. With 10 bytes and four Hangul
// syllables present, 2 bytes are left: of two more syllables the first fits and the second would
// bring the room to -2, so the result is one.
QString TextBox::fitting(const QString &typed) const
{
    const int limit = byteLimit();
    if (limit <= 0)
        return typed;
    QString rest = text();
    // Typing replaces the selection, so its bytes count as free.
    if (hasSelectedText())
        rest.remove(selectionStart(), int(selectedText().size()));
    int room = limit - eng::cp949::width(rest);
    QString out;
    for (int i = 0; i < typed.size(); ++i) {
        // A surrogate pair is one character.
        const int n = typed.at(i).isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
        const QString ch = typed.mid(i, n);
        room -= eng::cp949::width(ch);
        // Stops at the first character that does not fit. Skipping it and taking a narrower one
        // behind it would change the text.
        if (room < 0)
            break;
        out += ch;
        i += n - 1;
    }
    return out;
}

// One of three filters applies: positions of a mask, characters of a number, or the byte width of
// a text field. What passes goes on to QLineEdit.
void TextBox::keyPressEvent(QKeyEvent *e)
{
    if (positionalMask()) {
        if (typeMasked(e))
            return;
    } else if (isNumeric() && !keepsNumber(*this, *e)) {
        return; // a character that makes no number is not typed
    } else if (byteLimit() > 0) {
        // A paste comes as one key without its text, so it is cut to the room left and inserted
        // here. In a read-only box it does nothing.
        if (e->matches(QKeySequence::Paste)) {
            if (!isReadOnly())
                insert(fitting(QGuiApplication::clipboard()->text()));
            return;
        }
        // The test for a printable character lets Backspace and the arrow keys through even when
        // the field is full.
        const QString t = e->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier) && fitting(t) != t)
            return; // past the field's width
    }
    QLineEdit::keyPressEvent(e);
}

void TextBox::inputMethodEvent(QInputMethodEvent *e)
{
    // Composed Hangul arrives as a commit string and not as key presses, so the width limit has to
    // be applied here too. The range to be replaced is passed on unchanged.
    if (byteLimit() > 0 && !e->commitString().isEmpty()) {
        const QString fit = fitting(e->commitString());
        if (fit != e->commitString())
            e->setCommitString(fit, e->replacementStart(), e->replacementLength());
    }
    QLineEdit::inputMethodEvent(e);
}

void TextBox::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (when) {
        // Starts as true, so a handler that fails before answering leaves the operator in the box.
        bool ok = true;
        guarded(programOf(this, "When"), [&] { ok = when(); });
        if (!ok) {
            QPointer<TextBox> self(this);
            // The focus is moved on after this event has finished, since moving it inside a focus
            // event would nest focus changes. By then the box may be gone or the focus elsewhere,
            // hence both tests. GotFocus does not run for a refused box.
            QTimer::singleShot(0, this, [self] {
                if (self && self->hasFocus())
                    self->focusNextChild();
            });
            return;
        }
    }
    runEvent(this, "GotFocus", gotFocus);
}

void TextBox::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Stored before LostFocus runs, so that handler finds the new value in the field. A refused
    // entry stays in the box as typed.
    storeIfAccepted();
    runEvent(this, "LostFocus", lostFocus);
}

void TextBox::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
    // Qt sends press, release, double-click, release. The flag makes the second release no Click,
    // so a double-click gives one Click and one DblClick. A release outside the box does not count
    // either.
    const bool ofDouble = std::exchange(m_doublePressed, false);
    if (e->button() == Qt::LeftButton && !ofDouble && rect().contains(e->position().toPoint()))
        runEvent(this, "Click", click);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_doublePressed = true;
    QLineEdit::mouseDoubleClickEvent(e);
    runEvent(this, "DblClick", dblClick);
}

void TextBox::contextMenuEvent(QContextMenuEvent *e)
{
    // A right-click handler takes the place of QLineEdit's own menu.
    if (rightClick)
        runEvent(this, "RightClick", rightClick);
    else
        QLineEdit::contextMenuEvent(e);
}

// ---------------------------------------------------------------- others

EditBox::EditBox(const QString &name, QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(name);
}

void EditBox::keyPressEvent(QKeyEvent *e)
{
    if (!dispatchKeyPress(keyPress, this, *e))
        QPlainTextEdit::keyPressEvent(e);
}

void EditBox::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    runEvent(this, "LostFocus", lostFocus);
}

Label::Label(const QString &name, const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setObjectName(name);
}

// Click comes at the press here, while a TextBox gives it at the release.
void Label::mousePressEvent(QMouseEvent *e)
{
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        runEvent(this, "Click", click);
    else if (e->button() == Qt::RightButton)
        runEvent(this, "RightClick", rightClick);
}

void Label::mouseDoubleClickEvent(QMouseEvent *e)
{
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        runEvent(this, "DblClick", dblClick);
}

Image::Image(const QString &name, QWidget *parent)
    : Label(name, {}, parent)
{
    setScaledContents(true);
}

bool Image::setPicture(const QString &file)
{
    // Loaded into a local pixmap first, so an unreadable file leaves the old picture standing.
    QPixmap p;
    if (!p.load(file))
        return false;
    setPixmap(p);
    return true;
}

ComboBox::ComboBox(const QString &name, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(name);
    // activated comes from the operator's choice and not from setCurrentIndex. ListChoice is left
    // out when the value moved by key or wheel on the closed box.
    connect(this, &QComboBox::activated, this, [this] {
        runEvent(this, "InteractiveChange", interactiveChange);
        if (!m_closedMove)
            runEvent(this, "ListChoice", listChoice);
    });
}

void ComboBox::keyPressEvent(QKeyEvent *e)
{
    if (dispatchKeyPress(keyPress, this, *e))
        return;
    // Keys reach the box itself only while its list is closed (the open
    // list has keys of its own).
    m_closedMove = true;
    QComboBox::keyPressEvent(e);
    m_closedMove = false;
}

void ComboBox::wheelEvent(QWheelEvent *e)
{
    // The wheel changes the value without the list being opened, so it is marked like a key on the
    // closed box.
    m_closedMove = true;
    QComboBox::wheelEvent(e);
    m_closedMove = false;
}

void ComboBox::focusOutEvent(QFocusEvent *e)
{
    QComboBox::focusOutEvent(e);
    // The box's own list opening does not leave the box.
    if (e->reason() != Qt::PopupFocusReason)
        runEvent(this, "LostFocus", lostFocus);
}

ListBox::ListBox(const QString &name, QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(name);
}

void ListBox::keyPressEvent(QKeyEvent *e)
{
    if (!dispatchKeyPress(keyPress, this, *e))
        QListWidget::keyPressEvent(e);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    QListWidget::mouseDoubleClickEvent(e);
    runEvent(this, "DblClick", dblClick);
}

void ListBox::mouseReleaseEvent(QMouseEvent *e)
{
    // The base class goes first, so the handlers see the row just clicked as the current one.
    QListWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton)
        runEvent(this, "Click", click);
    else if (e->button() == Qt::RightButton)
        runEvent(this, "RightClick", rightClick);
}

OptionGroup::OptionGroup(const QString &name, const QStringList &captions, Qt::Orientation o,
                         QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(name);
    auto *lay = new QBoxLayout(o == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    lay->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], this);
        b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        // Button ids start at 1, which leaves 0 free for "nothing chosen" in value().
        m_group->addButton(b, i + 1);
        lay->addWidget(b);
    }
    // idClicked follows a click and not setChecked, so setValue() does not run the handler.
    connect(m_group, &QButtonGroup::idClicked, this, [this] { runEvent(this, "Click", click); });
}

int OptionGroup::value() const
{
    const int id = m_group->checkedId();
    return id < 0 ? 0 : id;
}

// A number without a button, such as 0, clears the choice.
void OptionGroup::setValue(int v)
{
    if (QAbstractButton *b = m_group->button(v)) {
        b->setChecked(true);
    } else if (QAbstractButton *c = m_group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for that one step.
        m_group->setExclusive(false);
        c->setChecked(false);
        m_group->setExclusive(true);
    }
}

QRadioButton *OptionGroup::button(int n) const
{
    return qobject_cast<QRadioButton *>(m_group->button(n));
}

// Draws the options as raised push buttons with the round mark hidden, and filters their keys.
// Switching off removes both the filter and the style.
void OptionGroup::setGraphical(bool on)
{
    m_graphical = on;
    for (QAbstractButton *b : m_group->buttons()) {
        if (on)
            b->installEventFilter(this);
        else
            b->removeEventFilter(this);
    }
    setStyleSheet(on ? QStringLiteral("QRadioButton { border: 2px outset #c0c0c0; background: #e8e8e8; padding: 4px; }"
                                      "QRadioButton:focus { border-color: #3070d0; }"
                                      "QRadioButton:checked { border-style: inset; background: #c8c8c8; }"
                                      "QRadioButton::indicator { width: 0px; height: 0px; }")
                     : QString());
}

// Arrow keys move the focus alone, where a plain radio button would also become checked; Enter
// then chooses the focused one. Other keys, and keys with a modifier, go on unchanged.
bool OptionGroup::eventFilter(QObject *o, QEvent *e)
{
    if (!m_graphical || e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto *b = qobject_cast<QAbstractButton *>(o);
    const auto *k = static_cast<QKeyEvent *>(e);
    const QList<QAbstractButton *> buttons = m_group->buttons();
    const int i = buttons.indexOf(b);
    if (i < 0 || k->modifiers() != Qt::NoModifier)
        return QWidget::eventFilter(o, e);
    int step = 0;
    switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        b->click();
        return true;
    default:
        return QWidget::eventFilter(o, e);
    }
    // The next shown button, wrapping round.
    for (int n = 1; n <= buttons.size(); ++n) {
        // Adding the size n times keeps the index from going negative: from button 0 of 3 with
        // step -1, the first try is (0 - 1 + 3) % 3 = 2. The last try is the button itself, so the
        // loop ends even when no other can take the focus.
        QAbstractButton *next = buttons[(i + step * n + buttons.size() * n) % buttons.size()];
        if (next->isVisibleTo(this) && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // The key is used up even if the focus did not move, so that the radio button does not act on
    // the arrow itself.
    return true;
}

CheckBox::CheckBox(const QString &name, const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent)
{
    setObjectName(name);
    connect(this, &QCheckBox::clicked, this, [this] { runEvent(this, "Click", click); });
}

void CheckBox::keyPressEvent(QKeyEvent *e)
{
    if (!dispatchKeyPress(keyPress, this, *e))
        QCheckBox::keyPressEvent(e);
}

void CheckBox::focusInEvent(QFocusEvent *e)
{
    QCheckBox::focusInEvent(e);
    runEvent(this, "GotFocus", gotFocus);
}

void CheckBox::focusOutEvent(QFocusEvent *e)
{
    QCheckBox::focusOutEvent(e);
    runEvent(this, "LostFocus", lostFocus);
}

Spinner::Spinner(const QString &name, QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setObjectName(name);
    setDecimals(0);
    // With tracking off, a number being typed is reported when it is finished and not after each
    // digit.
    setKeyboardTracking(false);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] {
        // A step is reported as UpClick or DownClick by stepBy() instead.
        if (!m_stepping)
            runEvent(this, "InteractiveChange", interactiveChange);
    });
}

// In a reversed box the up button lowers the value, but the event still names the direction
// pressed. m_stepping is cleared before the handlers, so a value they set counts as an ordinary
// change.
void Spinner::stepBy(int steps)
{
    m_stepping = true;
    QDoubleSpinBox::stepBy(m_reversed ? -steps : steps);
    m_stepping = false;
    if (steps > 0)
        runEvent(this, "UpClick", upClick);
    else if (steps < 0)
        runEvent(this, "DownClick", downClick);
}

// Qt greys the buttons by this answer. At the maximum the base class offers down alone; in a
// reversed box it is the up button that lowers, so the two flags change places.
QAbstractSpinBox::StepEnabled Spinner::stepEnabled() const
{
    const StepEnabled e = QDoubleSpinBox::stepEnabled();
    if (!m_reversed)
        return e;
    StepEnabled out;
    if (e & StepUpEnabled)
        out |= StepDownEnabled;
    if (e & StepDownEnabled)
        out |= StepUpEnabled;
    return out;
}

void Spinner::keyPressEvent(QKeyEvent *e)
{
    if (!dispatchKeyPress(keyPress, this, *e))
        QDoubleSpinBox::keyPressEvent(e);
}

CommandButton::CommandButton(const QString &name, const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setObjectName(name);
    // In a dialog an auto-default button would otherwise be pressed by Enter typed in another
    // control.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &CommandButton::clicked_);
}

// A button with its own click handler runs that. One without hands its name to the form's _exe, so
// a form can serve many buttons in one place. A button outside a form does nothing.
void CommandButton::clicked_()
{
    if (click) {
        runEvent(this, "Click", click);
        return;
    }
    if (Form *f = formOf(this)) {
        const QString name = objectName();
        // The guarded step holds a copy of the name and a watched pointer to the form, so it does
        // not depend on the button and does nothing if the form is gone.
        QPointer<Form> form(f);
        guarded(f->objectName() + QStringLiteral("._exe"), [form, name] {
            if (form)
                form->_exe(name);
        });
    }
}

void CommandButton::keyPressEvent(QKeyEvent *e)
{
    if (dispatchKeyPress(keyPress, this, *e))
        return;
    // The keyboard's context menu: the menu key, or Shift+F10.
    if (rightClick
        && ((e->key() == Qt::Key_Menu && e->modifiers() == Qt::NoModifier)
            || (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier))) {
        runEvent(this, "RightClick", rightClick);
        return;
    }
    // Enter on a focused button presses it, as Space does.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // Shows the button pressed for a moment and then emits clicked, so Enter takes the same
        // path as the mouse.
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(e);
}

void CommandButton::contextMenuEvent(QContextMenuEvent *e)
{
    // A context menu the window system makes of the menu key follows the key
    // itself, which keyPressEvent took already.
    if (rightClick) {
        if (e->reason() != QContextMenuEvent::Keyboard)
            runEvent(this, "RightClick", rightClick);
    } else {
        QPushButton::contextMenuEvent(e);
    }
}

// The caption lives in a child label and the button's own text stays empty, so it must be read and
// set through caption() and setCaption().
CaptionButton::CaptionButton(const QString &name, const QString &caption, QWidget *parent)
    : CommandButton(name, QString(), parent)
    , m_label(new Label(QStringLiteral("Label2"), caption, this))
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    m_label->setAlignment(Qt::AlignCenter);
    // Clicks on the caption are the button's.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    lay->addWidget(m_label);
}

QString CaptionButton::caption() const
{
    return m_label->text();
}

void CaptionButton::setCaption(const QString &c)
{
    m_label->setText(c);
}

MonthCalendar::MonthCalendar(const QString &name, QWidget *parent)
    : QCalendarWidget(parent)
{
    setObjectName(name);
    // Month and weekday names as the dispatchers read them.
    setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    connect(this, &QCalendarWidget::clicked, this, [this] { runEvent(this, "Click", click); });
    // activated comes from a double-click and from Enter on a date, so both run DblClick.
    connect(this, &QCalendarWidget::activated, this, [this] { runEvent(this, "DblClick", dblClick); });
}

void MonthCalendar::setToday()
{
    // Takes the day from the station clock, which can differ from the computer's date. No Click
    // follows, as the operator did not click.
    setSelectedDate(eng::Clock::instance().today());
}

QColor toQColor(int v)
{
    // Red is in the lowest byte and blue in the third: 255 is pure red and 16711680 (0xFF0000)
    // pure blue.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

int fromQColor(const QColor &c)
{
    return rgb(c.red(), c.green(), c.blue());
}

// A negative initial value starts the dialog at white. -1 stands for cancelled, which cannot be
// mistaken for a colour, as black is 0. The termination check runs on both sides of the dialog,
// because the station may end while it is open.
int getColor(int initial, QWidget *parent)
{
    checkNotTerminating();
    QColorDialog d(initial >= 0 ? toQColor(initial) : QColor(Qt::white), parent);
    d.setObjectName(QStringLiteral("getcolor"));
    d.setOption(QColorDialog::DontUseNativeDialog);
    const int r = d.exec();
    checkNotTerminating();
    return r == QDialog::Accepted && d.selectedColor().isValid() ? fromQColor(d.selectedColor()) : -1;
}

// Turns a list of extensions into Qt's form: "dbf;*.txt" gives "DBF (*.dbf);;TXT (*.txt);;* (*)".
// Text with a parenthesis is taken as already in that form.
QString fileFilterText(const QString &filter)
{
    if (filter.contains(u'('))
        return filter;
    QStringList parts;
    for (QString ext : filter.split(QRegularExpression(QStringLiteral("[;,|]")), Qt::SkipEmptyParts)) {
        ext = ext.trimmed();
        if (ext.startsWith(QLatin1String("*.")))
            ext = ext.mid(2);
        if (!ext.isEmpty())
            parts << QStringLiteral("%1 (*.%2)").arg(ext.toUpper(), ext);
    }
    // Added last, so the first extension given is preselected and an empty filter still shows the
    // files.
    parts << QStringLiteral("* (*)");
    return parts.join(QLatin1String(";;"));
}

namespace {
// Serves both opening and saving. The result is the chosen path, or an empty string when the
// dialog was cancelled.
QString fileDialog(bool save, const QString &filter, const QString &start, const QString &title, QWidget *parent,
                   const FileDialogTexts &texts)
{
    checkNotTerminating();
    const QFileInfo proposed(start);
    // A start that is not an existing folder counts as a proposed file, even when it does not
    // exist yet: "out/list.txt" opens the folder out with list.txt filled in.
    const bool file = !start.isEmpty() && !proposed.isDir();
    QFileDialog d(parent, title, file ? proposed.absolutePath() : start, fileFilterText(filter));
    d.setObjectName(save ? QStringLiteral("putfile") : QStringLiteral("getfile"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a new file, while opening requires one that exists.
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (file)
        d.selectFile(proposed.fileName());
    if (!texts.fileNameLabel.isEmpty())
        d.setLabelText(QFileDialog::FileName, texts.fileNameLabel);
    if (!texts.acceptLabel.isEmpty())
        d.setLabelText(QFileDialog::Accept, texts.acceptLabel);
    if (!texts.rejectLabel.isEmpty())
        d.setLabelText(QFileDialog::Reject, texts.rejectLabel);
    const int r = d.exec();
    checkNotTerminating();
    const QStringList files = d.selectedFiles();
    return r == QDialog::Accepted && !files.isEmpty() ? files.first() : QString();
}
} // namespace

QString getFile(const QString &filter, const QString &start, const QString &title, QWidget *parent,
                const FileDialogTexts &texts)
{
    return fileDialog(false, filter, start, title, parent, texts);
}

QString putFile(const QString &filter, const QString &start, const QString &title, QWidget *parent,
                const FileDialogTexts &texts)
{
    return fileDialog(true, filter, start, title, parent, texts);
}

} // namespace ui
