#pragma once
// Key codes as the desktop engine reported them to KeyPress handlers, and the
// shift state (1 Shift, 2 Ctrl, 4 Alt). Handlers compare with the named codes
// through EngineKey::is(), which never takes a Ctrl+letter for the named key
// that shares its number (Ctrl+V is 22 like Ins, Ctrl+G 7 like Del, Ctrl+M 13
// like Enter): a paste must never restore a slip.
#include <QChar>
#include <QString>
#include <Qt>
#include <optional>

class QKeyEvent;

namespace ui {

namespace Key {
constexpr int Enter = 13, Esc = 27, Tab = 9, BackTab = 15, Backspace = 127, Ins = 22, Del = 7,
              Home = 1, End = 6, PgUp = 18, PgDn = 3, Up = 5, Down = 24, Left = 19, Right = 4,
              F1 = 28, F2 = -1, F3 = -2, F4 = -3, F5 = -4, F6 = -5, F7 = -6, F8 = -7, F9 = -8,
              F10 = -9, F11 = 133, F12 = 134, CtrlP = 16, CtrlEnter = 10, CtrlIns = 146,
              CtrlDel = 147;
}

namespace Shift {
constexpr int None = 0, ShiftKey = 1, Ctrl = 2, Alt = 4;
}

struct EngineKey {
    int code = 0;          // nKeyCode
    int shift = 0;         // nShiftAltCtrl
    QChar ctrlLetter;      // 'A'..'Z' for Ctrl+letter keys, null otherwise
    QString text;          // the typed text, if any

    // True for the named key itself, never for a Ctrl+letter of the same code
    // (Ctrl+P, itself a Ctrl+letter key, is its own name).
    bool is(int named) const
    {
        return code == named && (ctrlLetter.isNull() || (named == Key::CtrlP && ctrlLetter == u'P'));
    }
};

int shiftState(Qt::KeyboardModifiers m);

// The engine's code of a key press; nullopt for a lone modifier or a key the
// engine did not report.
std::optional<EngineKey> engineKey(int qtKey, Qt::KeyboardModifiers mods, const QString &text);
std::optional<EngineKey> engineKey(const QKeyEvent &e);

} // namespace ui
