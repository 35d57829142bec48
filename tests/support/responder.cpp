/*
 * Takes over the message-box hook and answers each box from a queue of expectations. Each box is
 * recorded, then compared with the front entry; a mismatch is noted and still gets an answer, so
 * the code under test goes on. The test reads the outcome from ok() or report() afterwards.
 */
#include "support/responder.h"

namespace tst {

MessageBoxResponder::MessageBoxResponder()
{
    // The hook holds this object's address. Nested responders must be destroyed in reverse order,
    // so that each puts back the hook it found.
    m_previous = ui::setMessageBoxHook(
        [this](const QString &text, int style, const QString &title) { return answer(text, style, title); });
}

MessageBoxResponder::~MessageBoxResponder()
{
    ui::setMessageBoxHook(std::move(m_previous));
}

MessageBoxResponder &MessageBoxResponder::expect(const QString &text, const QString &title, int a)
{
    m_expected.append({text, false, title, a, {}});
    return *this;
}

MessageBoxResponder &MessageBoxResponder::expectContaining(const QString &part, const QString &title, int a)
{
    m_expected.append({part, true, title, a, {}});
    return *this;
}

MessageBoxResponder &MessageBoxResponder::whileOpen(std::function<void()> f)
{
    // Applies to the entry added last; with none queued, f is dropped.
    if (!m_expected.isEmpty())
        m_expected.last().whileOpen = std::move(f);
    return *this;
}

int MessageBoxResponder::answer(const QString &text, int style, const QString &title)
{
    m_seen.append({text, style, title});
    // Carriage returns show as |, so a text of two lines stays on one line of the report.
    auto unexpected = [&](const QString &why) {
        m_problems << QStringLiteral("unexpected box [%1] \"%2\" (%3)")
                          .arg(title, QString(text).replace(QLatin1Char('\r'), QLatin1Char('|')), why);
        // Go on without ending anything: Esc's answer, else the first button.
        const int esc = ui::escapeAnswer(style);
        return esc ? esc : ui::buttonAnswers(style).first();
    };
    if (m_expected.isEmpty())
        return unexpected(QStringLiteral("none expected"));
    // The entry is used up even on a mismatch: with A and B expected, showing B first spends A,
    // and the next box is compared with B. Taking it before whileOpen runs also lets a box opened
    // there meet the next entry.
    const Expected e = m_expected.takeFirst();
    const bool textOk = e.partial ? text.contains(e.text) : text == e.text;
    if (!textOk || title != e.title)
        return unexpected(QStringLiteral("expected [%1] \"%2\"")
                              .arg(e.title, QString(e.text).replace(QLatin1Char('\r'), QLatin1Char('|'))));
    // An answer that no button gives is noted but still returned; a timeout is exempt, as no
    // button stands for it.
    if (e.answer != ui::kTimedOut && !ui::buttonAnswers(style).contains(e.answer))
        m_problems << QStringLiteral("answer %1 is not a button of style %2").arg(e.answer).arg(style);
    if (e.whileOpen)
        e.whileOpen();
    return e.answer;
}

QString MessageBoxResponder::report() const
{
    QStringList r = m_problems;
    for (const Expected &e : m_expected)
        r << QStringLiteral("box never shown: [%1] \"%2\"").arg(e.title, e.text);
    return r.join(QLatin1Char('\n'));
}

} // namespace tst
