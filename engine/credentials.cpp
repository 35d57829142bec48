/*
 * Reads secrets from a text file that only its owner may access. Both readers go through
 * credentialLines(), which checks the file's mode before opening it and drops blank lines and
 * lines starting with '#', and then take the first line that fits. They differ on a miss:
 * readCredentials() throws, while readCredential() returns an empty Secret.
 */
#include "engine/credentials.h"

#include "engine/error.h"

#include <QFile>
#include <QStringList>
#include <sys/stat.h>

namespace eng {

namespace {

// The lines of a credentials file whose mode lets only its owner read it.
QStringList credentialLines(const QString &path)
{
    const QString what = QStringLiteral("자격 증명 파일 읽기 %1").arg(path);
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        throw EngineError(ErrSettings, QStringLiteral("자격 증명 파일 %1 이(가) 없습니다").arg(path), what);
    // One group or other bit is enough to refuse: 0640 leaves 040 after the mask, while 0600 and
    // 0400 leave 0.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        throw EngineError(ErrSettings,
                          QStringLiteral("자격 증명 파일 %1 의 권한(%2)이 너무 넓습니다. 소유자만 읽을 수 있게 하십시오 (chmod 600 %1)")
                              .arg(path)
                              .arg(QString::number(st.st_mode & 0777, 8)),
                          what);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EngineError(ErrSettings, QStringLiteral("자격 증명 파일 %1 을(를) 읽을 수 없습니다").arg(path), what);
    QStringList lines;
    for (const QString &raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        QString line = raw;
        // Only the '\r' of a CRLF ending goes; the line is trimmed just for the tests below,
        // because blanks can belong to the secret.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        lines << line;
    }
    return lines;
}

// Sets *eq even when the key differs; -1 tells readCredentials() that the line has no '='.
bool isKeyLine(const QString &line, const QString &key, int *eq)
{
    *eq = line.indexOf(QLatin1Char('='));
    return *eq >= 0 && line.left(*eq).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace

Secret readCredentials(const QString &path)
{
    for (const QString &line : credentialLines(path)) {
        int eq = -1;
        if (isKeyLine(line, QStringLiteral("password"), &eq))
            return Secret(line.mid(eq + 1));
        if (eq < 0)
            return Secret(line);
    }
    throw EngineError(ErrSettings, QStringLiteral("자격 증명 파일 %1 에 password= 줄이 없습니다").arg(path),
                      QStringLiteral("자격 증명 파일 읽기 %1").arg(path));
}

Secret readCredential(const QString &path, const QString &key)
{
    for (const QString &line : credentialLines(path)) {
        int eq = -1;
        if (isKeyLine(line, key, &eq))
            return Secret(line.mid(eq + 1));
    }
    return Secret();
}

} // namespace eng
