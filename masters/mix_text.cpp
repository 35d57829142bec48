/*
 * Builds fixed-width mix texts by fitting each part in CP949 bytes before joining, so every part
 * starts at a known byte.
 */
#include "masters/mix_text.h"

#include "engine/cp949.h"
#include "engine/cursor.h"

namespace st {

QByteArray mixTextBytes(const QString &name, const QString &size, const QString &mate, const QString &filler)
{
    using eng::cp949::fit;
    return fit(name, 20) + fit(size, 5) + fit(mate, 30) + fit(filler, 30);
}

QString mixText(const QString &name, const QString &size, const QString &mate, const QString &filler)
{
    return eng::cp949::decode(mixTextBytes(name, size, mate, filler));
}

QString mixText(const eng::Cursor &mix)
{
    // At the end of the list all parts are empty, which gives 85 blanks.
    auto part = [&](const char16_t *f) { return mix.eof() ? QString() : mix.value(QStringView(f)).toText(); };
    return mixText(part(u"D14_NAME"), part(u"MISIZE"), part(u"MIMATE"), part(u"HONHWA"));
}

QString mixResult(const QString &code, const QString &text)
{
    // Fitting the text again keeps the total at 5 + 1 + 85 = 91 bytes.
    return eng::cp949::decode(eng::cp949::fit(code, 5) + ' ' + eng::cp949::fit(text, kMixTextBytes));
}

QString blankMixResult()
{
    return QString(kMixResultBytes, QLatin1Char(' '));
}

} // namespace st
