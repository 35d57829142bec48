/*
 * Edits a line edit position by position against a mask, and tests whether text still reads as a
 * number. typeMasked() brings the text to the mask's length with fit(), finds a position with
 * nextEditable() or previousEditable(), asks accepts() and transform(), and writes one character
 * back. An InputMask holds only the mask string; text and cursor live in the line edit. Numbers
 * take a separate path: keepsNumber() builds the text a key would leave and hands it to
 * typingNumber().
 */
#include "ui/inputmask.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace ui {

namespace {
// Keep this list equal to the cases in accepts(): a character missing here counts as a literal,
// which typing skips.
bool isMaskChar(QChar m)
{
    switch (m.unicode()) {
    case '9': case '#': case 'X': case 'A': case 'N': case '!': return true;
    }
    return false;
}
} // namespace

bool InputMask::isLiteral(int pos) const
{
    return pos >= 0 && pos < length() && !isMaskChar(m_mask.at(pos));
}

bool InputMask::accepts(int pos, QChar c) const
{
    if (pos < 0 || pos >= length())
        return false;
    const QChar m = m_mask.at(pos);
    switch (m.unicode()) {
    case '9': return c.isDigit() || c == u'+' || c == u'-';
    case '#': return c.isDigit() || c == u' ' || c == u'+' || c == u'-';
    case 'X': case '!': return c.isPrint();
    case 'A': return c.isLetter();
    case 'N': return c.isLetterOrNumber();
    }
    return c == m;
}

QChar InputMask::transform(int pos, QChar c) const
{
    if (pos >= 0 && pos < length() && m_mask.at(pos) == u'!')
        return c.toUpper();
    return c;
}

QString InputMask::blank() const
{
    QString s(length(), QLatin1Char(' '));
    for (int i = 0; i < length(); ++i)
        if (isLiteral(i))
            s[i] = m_mask.at(i);
    return s;
}

QString InputMask::fit(const QString &value) const
{
    QString s = blank();
    // Characters are matched by index, not shifted past literals: with "99.99", "12345" becomes
    // "12.45", the 3 being lost under the point.
    for (int i = 0; i < length() && i < value.size(); ++i)
        if (!isLiteral(i) && accepts(i, value.at(i)))
            s[i] = transform(i, value.at(i));
    return s;
}

int InputMask::nextEditable(int pos) const
{
    while (pos < length() && isLiteral(pos))
        ++pos;
    return pos;
}

int InputMask::previousEditable(int pos) const
{
    while (pos >= 0 && isLiteral(pos))
        --pos;
    return pos;
}

bool isNumericPicture(const QString &mask)
{
    // "9999.99.99" fails here for its second point; "699999" fails in the loop, since 6 is a
    // literal.
    if (mask.isEmpty() || mask.count(QLatin1Char('.')) > 1)
        return false;
    for (const QChar c : mask)
        if (c != u'9' && c != u'#' && c != u',' && c != u'.')
            return false;
    return true;
}

bool typingNumber(const QString &text)
{
    // Digits are optional, so "", "-" and "1." pass on the way to a number, while "1-" and "1.2.3"
    // do not.
    static const QRegularExpression re(QStringLiteral(R"(^\s*[+-]?[\d,]*(\.\d*)?\s*$)"));
    return re.match(text).hasMatch();
}

bool keepsNumber(const QLineEdit &edit, const QKeyEvent &e)
{
    const QString s = e.text();
    if (s.isEmpty() || !s.at(0).isPrint() || (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return true;
    QString t = edit.text();
    if (edit.hasSelectedText())
        t.replace(edit.selectionStart(), int(edit.selectedText().size()), s);
    else
        t.insert(edit.cursorPosition(), s);
    return typingNumber(t);
}

bool typeMasked(QLineEdit &edit, const InputMask &mask, const QKeyEvent &e, bool *changed)
{
    *changed = false;
    QString t = edit.text();
    if (t.size() != mask.length())
        t = mask.fit(t);
    // Typing over a selection starts at its start.
    const int pos = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    auto put = [&](int at, QChar c, int cursorAfter) {
        t[at] = c;
        // setText() moves the cursor to the end, so the cursor has to be set after it.
        edit.setText(t);
        edit.setCursorPosition(cursorAfter);
        *changed = true;
    };
    if (e.key() == Qt::Key_Backspace) {
        // In "99.99" with the cursor at 3, the search starts at 2, skips the point and blanks
        // position 1.
        const int p = mask.previousEditable(pos - 1);
        if (p >= 0)
            put(p, u' ', p);
        return true;
    }
    if (e.key() == Qt::Key_Delete) {
        const int p = mask.nextEditable(pos);
        if (p < mask.length())
            put(p, u' ', pos);
        return true;
    }
    // Tested before the text below, because a paste key brings no printable text and would be
    // returned as not the mask's.
    if (e.matches(QKeySequence::Paste))
        return true;
    const QString s = e.text();
    if (s.isEmpty() || !s.at(0).isPrint() || (e.modifiers() & Qt::ControlModifier))
        return false;
    // In "99.99" with the cursor at 1, a digit goes to 1 and the cursor jumps over the point to 3.
    const int p = mask.nextEditable(pos);
    if (p < mask.length() && mask.accepts(p, s.at(0)))
        put(p, mask.transform(p, s.at(0)), mask.nextEditable(p + 1));
    return true; // a refused character is not typed
}

} // namespace ui
