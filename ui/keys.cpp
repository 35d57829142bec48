/*
 * Turns a Qt key press into the code and shift state that handlers compare. engineKey() tries the
 * sources in a fixed order: named keys, F1 to F10, Ctrl+letters, the typed text, and last the Qt
 * key number itself. The first that fits decides the code, so moving a step changes what a key
 * reports.
 */
#include "ui/keys.h"

#include <QKeyEvent>

namespace ui {

// The bits add up: Shift and Ctrl held together give 3.
int shiftState(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= Shift::ShiftKey;
    if (m & Qt::ControlModifier)
        s |= Shift::Ctrl;
    if (m & Qt::AltModifier)
        s |= Shift::Alt;
    return s;
}

namespace {

// F1..F10 plain, Shift, Ctrl, Alt.
int functionKey(int n, int shift)
{
    // Alt wins over Ctrl, and Ctrl over Shift, when several are held. For F2 (n = 2) the codes are
    // 105 with Alt, 95 with Ctrl, 85 with Shift and -1 plain.
    if (shift & Shift::Alt)
        return 103 + n;
    if (shift & Shift::Ctrl)
        return 93 + n;
    if (shift & Shift::ShiftKey)
        return 83 + n;
    return n == 1 ? Key::F1 : -(n - 1);
}

int f11f12(int base, int shift) // base 133 (F11) or 134 (F12)
{
    // The two keys interleave, hence steps of two: F11 gives 133, 135, 137, 139 and F12 gives 134,
    // 136, 138, 140.
    if (shift & Shift::Alt)
        return base + 6;
    if (shift & Shift::Ctrl)
        return base + 4;
    if (shift & Shift::ShiftKey)
        return base + 2;
    return base;
}

} // namespace

std::optional<EngineKey> engineKey(int k, Qt::KeyboardModifiers mods, const QString &text)
{
    EngineKey e;
    e.shift = shiftState(mods);
    e.text = text;
    const bool ctrl = e.shift & Shift::Ctrl;
    switch (k) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta:
    case Qt::Key_AltGr: case Qt::Key_CapsLock: case Qt::Key_NumLock:
    case Qt::Key_Hangul: case Qt::Key_Hangul_Hanja:
        return std::nullopt;
    case Qt::Key_Return: case Qt::Key_Enter: e.code = ctrl ? Key::CtrlEnter : Key::Enter; return e;
    case Qt::Key_Escape: e.code = Key::Esc; return e;
    case Qt::Key_Tab: e.code = (e.shift & Shift::ShiftKey) ? Key::BackTab : Key::Tab; return e;
    case Qt::Key_Backtab: e.code = Key::BackTab; return e;
    case Qt::Key_Backspace: e.code = Key::Backspace; return e;
    case Qt::Key_Insert: e.code = ctrl ? Key::CtrlIns : Key::Ins; return e;
    case Qt::Key_Delete: e.code = ctrl ? Key::CtrlDel : Key::Del; return e;
    case Qt::Key_Home: e.code = Key::Home; return e;
    case Qt::Key_End: e.code = Key::End; return e;
    case Qt::Key_PageUp: e.code = Key::PgUp; return e;
    case Qt::Key_PageDown: e.code = Key::PgDn; return e;
    case Qt::Key_Up: e.code = Key::Up; return e;
    case Qt::Key_Down: e.code = Key::Down; return e;
    case Qt::Key_Left: e.code = Key::Left; return e;
    case Qt::Key_Right: e.code = Key::Right; return e;
    case Qt::Key_F11: e.code = f11f12(Key::F11, e.shift); return e;
    case Qt::Key_F12: e.code = f11f12(Key::F12, e.shift); return e;
    default: break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F10) {
        e.code = functionKey(k - Qt::Key_F1 + 1, e.shift);
        return e;
    }
    // Ctrl+V gives 86 - 65 + 1 = 22, the number of Ins; ctrlLetter is what lets EngineKey::is()
    // tell them apart. This must come before the fallback below, which would report the plain
    // letter.
    if (ctrl && k >= Qt::Key_A && k <= Qt::Key_Z) {
        e.ctrlLetter = QChar(char16_t(k));
        e.code = k - Qt::Key_A + 1;
        return e;
    }
    // Only the first UTF-16 unit makes the code, while e.text keeps the whole text.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        e.code = int(text.at(0).unicode());
        return e;
    }
    // Reached when the press brought no printable text. Qt numbers letter keys by their capitals,
    // so Key_A becomes 97, or 65 with Shift. Qt's special keys lie above 0xFFFF and drop out here.
    if (k > 0 && k < 0x10000 && QChar(char16_t(k)).isPrint()) {
        e.code = QChar(char16_t(k)).toLower().unicode();
        if (e.shift & Shift::ShiftKey)
            e.code = QChar(char16_t(k)).unicode();
        return e;
    }
    return std::nullopt;
}

std::optional<EngineKey> engineKey(const QKeyEvent &ev)
{
    return engineKey(ev.key(), ev.modifiers(), ev.text());
}

} // namespace ui
