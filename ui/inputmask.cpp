#include "ui/inputmask.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace ui {

namespace {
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
    if (mask.isEmpty() || mask.count(QLatin1Char('.')) > 1)
        return false;
    for (const QChar c : mask)
        if (c != u'9' && c != u'#' && c != u',' && c != u'.')
            return false;
    return true;
}

bool typingNumber(const QString &text)
{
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

} // namespace ui
