#pragma once
// Input masks as the engine wrote them: '9' a digit or sign, '#' a digit,
// blank or sign, 'X' any character, 'A' a letter, 'N' a letter or digit,
// '!' any character turned upper case; every other character stands as it
// is ("699999": a fixed leading 6 and five digits; "9999.99.99 자료보기").
// Positions count characters.
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace ui {

class InputMask {
public:
    InputMask() = default;
    explicit InputMask(const QString &mask) : m_mask(mask) {}

    bool isEmpty() const { return m_mask.isEmpty(); }
    int length() const { return int(m_mask.size()); }
    const QString &text() const { return m_mask; }

    bool isLiteral(int pos) const;
    // Whether c may stand at pos; transform() gives what is stored.
    bool accepts(int pos, QChar c) const;
    QChar transform(int pos, QChar c) const;
    // The text before anything is typed: literals in place, blanks elsewhere.
    QString blank() const;
    // Puts a value into the mask's form: literals forced, other positions
    // taken from value where accepted, blank otherwise.
    QString fit(const QString &value) const;
    // Next and previous typeable positions (length() / -1 when none).
    int nextEditable(int pos) const;
    int previousEditable(int pos) const;

private:
    QString m_mask;
};

// A mask made of digit positions, thousands marks and one point ("999.99",
// "9,999", "###"): a picture to show a number in, not a pattern to fill.
bool isNumericPicture(const QString &mask);

// Whether text is a number being typed into a numeric box or cell: a sign
// at the start, digits, one point; the thousands marks of a picture may
// stand in it already.
bool typingNumber(const QString &text);
// Whether the key, typed into edit over its selection, keeps a number
// being typed there (keys that type nothing always do).
bool keepsNumber(const QLineEdit &edit, const QKeyEvent &e);

// Types the key into edit by the mask's positions: a character overwrites
// the next typeable position from the text cursor or the selection's start
// (literals skipped) when
// the mask takes it there, Backspace and Del blank a position; any other
// printable character and a paste are not typed. True when the key was the
// mask's (typed or refused); *changed tells whether the text changed.
bool typeMasked(QLineEdit &edit, const InputMask &mask, const QKeyEvent &e, bool *changed);

} // namespace ui
