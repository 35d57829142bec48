#pragma once
// The server password, read from the installation's credentials file. The
// file must be readable by its owner only (mode 0600 or stricter): a looser
// mode is refused, so the password never sits in a file others can read.
//
// Format: one line "password=<the password>"; everything after the first
// '=' up to the end of the line is the password, blanks included. A file of
// a single line without '=' is the password itself.
#include <QString>

namespace eng {

class Secret {
public:
    Secret() = default;
    explicit Secret(QString s) : m_text(std::move(s)) {}
    bool isEmpty() const { return m_text.isEmpty(); }
    // Only the connection layer asks for the text.
    const QString &reveal() const { return m_text; }
    // Overwrites the text held here and empties it (a secret kept only for
    // one call).
    void wipe()
    {
        m_text.fill(QChar(0));
        m_text.clear();
    }

private:
    QString m_text;
};

// Throws EngineError(ErrSettings) for a missing or unreadable file or a
// mode that lets group or others read it; the message never holds the
// password.
Secret readCredentials(const QString &path);

// Another secret of the same file, on its own line "<key>=<secret>" (the
// archive key: "archive=..."). Empty when the file has no such line; the
// file is checked as above.
Secret readCredential(const QString &path, const QString &key);

} // namespace eng
