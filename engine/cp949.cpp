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
} // namespace

// Opening an ICU converter by name costs far more than converting a field,
// so each thread keeps one encoder and one decoder for its calls.
QByteArray encode(const QString &text, bool *ok)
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
        const auto t = static_cast<unsigned char>(bytes[++i]);
        if (!((t >= 0x41 && t <= 0x5A) || (t >= 0x61 && t <= 0x7A) || (t >= 0x81 && t <= 0xFE)))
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
