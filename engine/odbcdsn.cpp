/*
 * Reads the keys of an odbc.ini section and writes and parses connection strings. readDsn obtains
 * the reader function once, asks it for the section's key list and then for each value it keeps;
 * the pairs have the form connectionString takes. That function passes most values through
 * quoteValue, with rules of its own for PWD and DRIVER, and connectionKeys walks the same syntax
 * in the other direction, returning keys alone. Only readDsn reports failure, by throwing
 * EngineError.
 */
#include "engine/odbcdsn.h"

#include "engine/error.h"

#include <QLibrary>

namespace eng::odbc {

namespace {

using GetProfileFn = int (*)(const char *section, const char *entry, const char *defaultValue,
                             char *buffer, int bufferSize, const char *file);

GetProfileFn profileReader()
{
    // Loaded at run time so that the engine links only to Qt.
    static GetProfileFn fn = [] {
        // Version 2 is tried first, then the name without a version. The static is set once per
        // process, so a failed lookup is remembered too. Leaving this scope does not unload the
        // library, which keeps the returned pointer valid.
        QLibrary lib(QStringLiteral("odbcinst"), 2);
        if (!lib.load()) {
            lib.setFileName(QStringLiteral("odbcinst"));
            if (!lib.load())
                return GetProfileFn(nullptr);
        }
        return reinterpret_cast<GetProfileFn>(lib.resolve("SQLGetPrivateProfileString"));
    }();
    return fn;
}

QString readEntry(GetProfileFn fn, const QByteArray &section, const char *entry)
{
    QByteArray buf(8192, '\0');
    const int n = fn(section.constData(), entry, "", buf.data(), buf.size(), "odbc.ini");
    // A missing entry and an empty one look the same to the caller: both give an empty string.
    if (n <= 0)
        return {};
    buf.truncate(n);
    return QString::fromUtf8(buf);
}

} // namespace

KeyValues readDsn(const QString &name)
{
    const QString what = QStringLiteral("ODBC 데이터 원본 %1 읽기").arg(name);
    GetProfileFn fn = profileReader();
    if (!fn)
        throw EngineError(ErrSettings, QStringLiteral("ODBC 설치 라이브러리(odbcinst)를 찾을 수 없습니다"), what);
    const QByteArray section = name.toUtf8();
    // A null entry lists the keys of the section, separated by NULs.
    QByteArray list(16384, '\0');
    const int n = fn(section.constData(), nullptr, "", list.data(), list.size(), "odbc.ini");
    // A section that exists but lists no keys ends here too, with the same error as a missing one.
    if (n <= 0)
        throw EngineError(ErrSettings, QStringLiteral("ODBC 데이터 원본 %1 이(가) 없습니다 (odbc.ini)").arg(name), what);
    KeyValues out;
    // left(n) keeps the unused zero bytes of the buffer out of the split; the empty piece after a
    // final NUL is skipped below.
    for (const QByteArray &k : list.left(n).split('\0')) {
        if (k.isEmpty())
            continue;
        const QString key = QString::fromUtf8(k);
        // UID/PWD from the DSN are left out: the login is a setting and the
        // password comes from the credentials file.
        const QString up = key.toUpper();
        if (up == QLatin1String("PWD") || up == QLatin1String("PASSWORD") || up == QLatin1String("UID")
            || up == QLatin1String("USERNAME"))
            continue;
        // The lookup uses the key's bytes exactly as listed, not key encoded again, so a name that
        // is not valid UTF-8 still finds its entry.
        out.append({key, readEntry(fn, section, k.constData())});
    }
    return out;
}

QString quoteValue(const QString &value)
{
    // The empty test must come before front() and back(), which need at least one character.
    // Blanks inside a value do not count: "a b" stays bare, while "a}b;c" becomes "{a}}b;c}".
    bool need = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) || value.contains(QLatin1Char('}'))
        || value.contains(QLatin1Char('=')) || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!need)
        return value;
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString connectionString(const KeyValues &keys)
{
    QStringList parts;
    for (const auto &kv : keys) {
        const QString up = kv.first.toUpper();
        QString v;
        // Braces are added without looking at the content, so even an empty password is written as
        // {}. The key PASSWORD does not take this branch.
        if (up == QLatin1String("PWD")) {
            v = kv.second;
            v.replace(QLatin1Char('}'), QLatin1String("}}"));
            v = QLatin1Char('{') + v + QLatin1Char('}');
        } else if (up == QLatin1String("DRIVER")) {
            // Driver names with blanks are written in braces by convention.
            v = kv.second.startsWith(QLatin1Char('{')) ? kv.second : quoteValue(kv.second);
            // Catches inner blanks, which quoteValue leaves bare: My Driver becomes {My Driver}.
            // No '}' needs doubling here, since a name holding one has already come back in
            // braces.
            if (kv.second.contains(QLatin1Char(' ')) && !v.startsWith(QLatin1Char('{')))
                v = QLatin1Char('{') + kv.second + QLatin1Char('}');
        } else {
            v = quoteValue(kv.second);
        }
        parts << kv.first + QLatin1Char('=') + v;
    }
    return parts.join(QLatin1Char(';'));
}

QStringList connectionKeys(const QString &connectionString)
{
    QStringList keys;
    const QString &s = connectionString;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        const qsizetype semi = s.indexOf(QLatin1Char(';'), i);
        // In "K1;K2=V" the ';' comes before the '=', so K1 is passed over and the scan resumes at
        // K2.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A part without '=' (or a stray ';'): no key.
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        const QString key = s.mid(i, eq - i).trimmed();
        if (!key.isEmpty())
            keys << key;
        // A brace quotes only as the first non-blank character of the value; in "A=x{;B=1" it is
        // plain text and the ';' ends the value.
        qsizetype j = eq + 1;
        while (j < s.size() && s[j].isSpace())
            ++j;
        if (j < s.size() && s[j] == QLatin1Char('{')) {
            // Up to the closing brace; "}}" is a brace inside the value.
            for (++j; j < s.size(); ++j) {
                if (s[j] != QLatin1Char('}'))
                    continue;
                if (j + 1 < s.size() && s[j + 1] == QLatin1Char('}')) {
                    ++j;
                    continue;
                }
                break;
            }
        }
        // After a braced value j is on the closing brace, so a ';' inside it is not found:
        // "K={a}};b};L=1" gives K and L. With no closing brace j is at the end and the loop stops.
        const qsizetype next = s.indexOf(QLatin1Char(';'), j);
        if (next < 0)
            break;
        i = next + 1;
    }
    return keys;
}

} // namespace eng::odbc
