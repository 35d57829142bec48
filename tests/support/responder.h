#pragma once
// Scripted message-box answers: each expected box (text and title, in
// order) gets its answer; any other box is a problem that fails the test.
// Installed while the object lives.
#include "ui/messagebox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tst {

class MessageBoxResponder {
public:
    struct Box {
        QString text;
        int style = 0;
        QString title;
    };

    MessageBoxResponder();
    ~MessageBoxResponder();
    MessageBoxResponder(const MessageBoxResponder &) = delete;
    MessageBoxResponder &operator=(const MessageBoxResponder &) = delete;

    // The next box must show exactly this text (CR as the program wrote it)
    // and title; it is answered with answer.
    MessageBoxResponder &expect(const QString &text, const QString &title, int answer);
    // The next box's text must contain part.
    MessageBoxResponder &expectContaining(const QString &part, const QString &title, int answer);
    // Runs while the last expected box is open (before it is answered), e.g.
    // to let a timer tick arrive meanwhile.
    MessageBoxResponder &whileOpen(std::function<void()> f);

    const QList<Box> &seen() const { return m_seen; }
    const QStringList &problems() const { return m_problems; }
    int pending() const { return int(m_expected.size()); }
    // No problem and every expected box answered.
    bool ok() const { return m_problems.isEmpty() && m_expected.isEmpty(); }
    QString report() const;

private:
    struct Expected {
        QString text;
        bool partial = false;
        QString title;
        int answer = 0;
        std::function<void()> whileOpen;
    };
    int answer(const QString &text, int style, const QString &title);

    QList<Expected> m_expected;
    QList<Box> m_seen;
    QStringList m_problems;
    ui::MessageBoxHook m_previous;
};

} // namespace tst
