#include "engine/cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <memory>

namespace eng::cp949 {

namespace {
// Qt's ICU backend names Microsoft's table "windows-949"; the name "CP949"
// would give a different IBM table.
constexpr const char *kCodec = "windows-949";


bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool isAscii(const QByteArray &bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// A byte escape at i: a low surrogate of the escape range that does not end
// a surrogate pair.
bool escapeAt(const QString &text, qsizetype i)
{
    return isByteEscape(text[i]) && !(i > 0 && text[i - 1].isHighSurrogate());
}

// Opening an ICU converter by name costs far more than converting a field,
// so each thread keeps one encoder and one decoder for its calls.
QByteArray convert(const QString &text, bool *ok)
{
    if (isAscii(text)) {
        if (ok)
            *ok = true;
        return text.toLatin1();
    }
    // Qt's ICU converters keep an error through resetState(), and a moved-to
    // converter stops reporting errors: a converter that saw an error is
    // destroyed and the text converted again by a fresh one.
    thread_local std::unique_ptr<QStringEncoder> enc;
    if (!enc)
        enc = std::make_unique<QStringEncoder>(kCodec, QStringConverter::Flag::Stateless);
    QByteArray out = enc->encode(text);
    bool good = !enc->hasError() && enc->isValid();
    if (!good) {
        enc = std::make_unique<QStringEncoder>(kCodec, QStringConverter::Flag::Stateless);
        out = enc->encode(text);
        good = !enc->hasError() && enc->isValid();
        enc.reset();
    }
    if (ok)
        *ok = good;
    return out;
}
} // namespace

bool hasByteEscape(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (escapeAt(text, i))
            return true;
    return false;
}

QByteArray encode(const QString &text, bool *ok)
{
    if (isAscii(text)) {
        if (ok)
            *ok = true;
        return text.toLatin1();
    }
    if (!hasByteEscape(text))
        return convert(text, ok);
    QByteArray out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!escapeAt(text, i))
            continue;
        out += convert(text.mid(start, i - start), nullptr);
        out += char(text[i].unicode() - 0xDC00);
        start = i + 1;
    }
    out += convert(text.mid(start), nullptr);
    if (ok)
        *ok = false;
    return out;
}

namespace {
// Structural check: every lead byte has a trail byte of the CP949 ranges and
// no byte stands where CP949 has nothing (0x80, 0xFF). The converter alone
// lets a lone lead byte at the end pass.
bool wellFormed(const QByteArray &bytes)
{
    const int n = int(bytes.size());
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            continue;
        if (!isLeadByte(b) || i + 1 >= n)
            return false;
        if (!isTrailByte(static_cast<unsigned char>(bytes[++i])))
            return false;
    }
    return true;
}
} // namespace

QString decode(const QByteArray &bytes, bool *ok)
{
    if (isAscii(bytes)) {
        if (ok)
            *ok = true;
        return QString::fromLatin1(bytes);
    }
    thread_local std::unique_ptr<QStringDecoder> dec;
    if (!dec)
        dec = std::make_unique<QStringDecoder>(kCodec, QStringConverter::Flag::Stateless);
    QString out = dec->decode(bytes);
    bool converted = !dec->hasError() && dec->isValid();
    if (!converted) {
        // See encode(): never let an error outlive its call.
        dec = std::make_unique<QStringDecoder>(kCodec, QStringConverter::Flag::Stateless);
        out = dec->decode(bytes);
        converted = !dec->hasError() && dec->isValid();
        dec.reset();
    }
    bool good = converted && wellFormed(bytes);
    if (good && out.contains(QChar(0xFFFD)))
        good = false;
    if (ok)
        *ok = good;
    return out;
}

QString decodeKeepingBytes(const QByteArray &bytes)
{
    bool ok = true;
    const QString whole = decode(bytes, &ok);
    if (ok)
        return whole;
    // Character by character: a pair the table maps is its character, any
    // other byte of 0x80 and above its escape.
    QString out;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += QChar(b);
            ++i;
            continue;
        }
        if (isLeadByte(b) && i + 1 < n && isTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
            bool pairOk = true;
            const QString c = decode(bytes.mid(i, 2), &pairOk);
            if (pairOk && c.size() == 1) {
                out += c;
                i += 2;
                continue;
            }
        }
        out += byteEscape(b);
        ++i;
    }
    return out;
}

QString rejoin(const QString &text)
{
    if (!hasByteEscape(text))
        return text;
    // The bytes of every run of escapes and CP949 characters are read again;
    // a character CP949 cannot hold ends a run and stays as it is.
    QString out;
    QByteArray run;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            run += char(c.unicode());
            continue;
        }
        if (escapeAt(text, i)) {
            run += char(c.unicode() - 0xDC00);
            continue;
        }
        const qsizetype len = (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        bool ok = true;
        const QByteArray b = convert(text.mid(i, len), &ok);
        if (ok) {
            run += b;
        } else {
            out += decodeKeepingBytes(run);
            run.clear();
            out += text.mid(i, len);
        }
        i += len - 1;
    }
    out += decodeKeepingBytes(run);
    return out;
}

int width(const QString &text)
{
    // Fast path: pure ASCII counts one byte per character.
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    return ascii ? int(text.size()) : int(encode(text).size());
}

QByteArray cut(const QByteArray &bytes, int n)
{
    if (n <= 0)
        return {};
    if (bytes.size() <= n) {
        // Even a short input may end in a lone lead byte; keep it as it is:
        // it is what the caller gave us.
        return bytes;
    }
    int i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int len = (isLeadByte(b) && i + 1 < bytes.size()) ? 2 : 1;
        if (i + len > n)
            break;
        i += len;
    }
    return bytes.left(i);
}

QByteArray padRight(const QByteArray &bytes, int n)
{
    QByteArray out = cut(bytes, n);
    if (out.size() < n)
        out.append(QByteArray(n - out.size(), ' '));
    return out;
}

QByteArray padLeft(const QByteArray &bytes, int n)
{
    QByteArray out = cut(bytes, n);
    if (out.size() < n)
        out.prepend(QByteArray(n - out.size(), ' '));
    return out;
}

QByteArray trimBlanks(const QByteArray &bytes)
{
    int b = 0, e = int(bytes.size());
    while (b < e && bytes[b] == ' ')
        ++b;
    while (e > b && bytes[e - 1] == ' ')
        --e;
    return bytes.mid(b, e - b);
}

QByteArray frameCut(const QByteArray &bytes, int n)
{
    if (n <= 0)
        return {};
    QByteArray head = bytes.left(n);
    if (head.size() == n && static_cast<unsigned char>(head[n - 1]) >= 127) {
        // Count the single-byte characters of the n bytes read as CP949; a
        // lone lead byte at the end is a character that is not single-byte.
        int singles = 0;
        for (int i = 0; i < n;) {
            const auto b = static_cast<unsigned char>(head[i]);
            if (isLeadByte(b)) {
                i += 2;
            } else {
                if (b <= 127)
                    ++singles;
                i += 1;
            }
        }
        // The n bytes end inside a double-byte character exactly when
        // n minus that count is odd.
        if ((n - singles) % 2 != 0)
            head.chop(1);
    }
    QByteArray out = trimBlanks(head);
    out.append(QByteArray(n - out.size(), ' '));
    return out;
}

QByteArray fit(const QString &text, int n)
{
    return padRight(encode(text), n);
}

QByteArray substr(const QByteArray &bytes, int pos, int len)
{
    if (pos < 1)
        pos = 1;
    if (pos > bytes.size())
        return {};
    return len < 0 ? bytes.mid(pos - 1) : bytes.mid(pos - 1, len);
}

int compare(const QString &a, const QString &b)
{
    const QByteArray x = encode(a), y = encode(b);
    // QByteArray compares as unsigned bytes.
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace eng::cp949
