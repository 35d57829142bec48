/*
 * Builds the text slip as a page of CP949 bytes and delivers it. print_data picks the buffer's
 * work area, has textSlipPage lay out its current record, saves the page to REPORT.txt and then
 * sends the same bytes to LPT1. Widths count bytes, not characters, so texts are encoded before
 * they are cut or padded.
 */
#include "console/text_slip.h"

#include "data/station.h"
#include "devices/lpt1.h"
#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/error.h"
#include "engine/fileio.h"
#include "engine/numbers.h"
#include "engine/settings.h"

#include <QDir>
#include <QSaveFile>

namespace st {

namespace {

const QByteArray kOff("\x1bW0");
const QByteArray kOn("\x1bW1");

QByteArray W(const QByteArray &x) { return kOn + x + kOff; }
QByteArray blanks(int n) { return QByteArray(n, ' '); }
QByteArray enc(const QString &s) { return eng::cp949::encode(s); }

QByteArray field(const eng::Cursor &c, QStringView name) { return enc(c.value(name).toText()); }

// Bytes pos (from 1) to pos + len - 1 in whole characters: a double-byte
// character cut at either end gives a blank in its place, so the text keeps
// its width and never holds half a character.
QByteArray wholeChars(const QByteArray &bytes, int pos, int len)
{
    QByteArray out;
    const int from = pos - 1, to = from + len; // [from, to)
    // The walk starts at the first byte even for a later pos, because only from there can a lead
    // byte be told from a trail byte.
    for (int i = 0; i < bytes.size() && i < to;) {
        const bool pair = eng::cp949::isLeadByte(uchar(bytes[i])) && i + 1 < bytes.size()
                       && eng::cp949::isTrailByte(uchar(bytes[i + 1]));
        const int n = pair ? 2 : 1;
        // Two double-byte characters cut to bytes 1-3 give the first one whole, then one blank for
        // the half of the second. Bytes past the end of the text are not filled.
        if (i >= from && i + n <= to)
            out += bytes.mid(i, n);
        else if (i + n > from)
            out += blanks(std::min(i + n, to) - std::max(i, from));
        i += n;
    }
    return out;
}

// Padding before the cut keeps what follows a short text in its column.
QByteArray first(const QByteArray &bytes, int n) { return eng::cp949::padRight(bytes, n).left(n); }

QByteArray right(const eng::Cursor &c, QStringView name, int w) { return enc(eng::STR(c.value(name).toNumber(), w)); }

} // namespace

double leadingNumber(const QByteArray &bytes)
{
    int i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    int j = i;
    while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9')
        ++j;
    // A sign or a decimal point ends the number: "24.5" gives 24 and "-5" gives 0.
    return j > i ? bytes.mid(i, j - i).toDouble() : 0.0;
}

bool textSlipMarks(const QByteArray &bhap)
{
    // mid counts from 0. "25-180-12" reads 180 and 12 and gets no marks, "25-150-12" does; a text
    // too short to hold a strength reads 0 and is marked too.
    const double s = leadingNumber(bhap.mid(3, 3));
    const double p = leadingNumber(bhap.mid(7, 2));
    return s < 180 || p == 10;
}

QByteArray textSlipPage(const eng::Cursor &b, const eng::Cursor &hoching)
{
    const QByteArray bhap = field(b, u"bhap");
    const bool marks = textSlipMarks(bhap);
    const QByteArray mark1 = marks ? QByteArray("XXXXXX") : blanks(4);
    const QByteArray mark2 = marks ? enc(QStringLiteral("비매품")) : blanks(4);
    const QByteArray hyun = eng::cp949::trimBlanks(field(b, u"hyun"));
    // hyun and s_hyun share 30 bytes: a hyun of 12 leaves 18 for s_hyun, and one of 30 or more
    // prints whole without it.
    const int rest = 30 - int(hyun.size());
    const QByteArray site = hyun + "-" + (rest > 0 ? first(field(b, u"s_hyun"), rest) : QByteArray());
    const QDate d = b.value(u"date").toDate();
    const QByteArray time = field(b, u"time");
    const QByteArray hTel = field(b, u"h_tel");
    const QByteArray phone = eng::cp949::trimBlanks(hTel).isEmpty() ? field(b, u"s_tel") : hTel;
    const QByteArray simen = field(b, u"simen");
    auto qty = [&](QStringView name) { return enc(eng::picture(b.value(name).toNumber(), QStringLiteral("9,999.9"))); };
    auto h = [&](QStringView name) { return enc(hoching.value(name).toText()); };

    // Lines left unset still give their LF below, so each text stays at its height on the form.
    QList<QByteArray> lines(kTextSlipLines);
    lines[0] = kOff + W(mark1);
    lines[1] = kOff + W(mark2) + blanks(38) + W(right(b, u"code", 2) + "-" + right(b, u"nuge1", 3));
    lines[3] = kOff + blanks(39) + W(enc(eng::STR(d.year(), 4))) + blanks(2) + W(enc(eng::STR(d.month(), 2))) + blanks(2)
             + W(enc(eng::STR(d.day(), 2)));
    lines[5] = kOff + W(first(field(b, u"saho"), 30));
    lines[7] = kOff + blanks(27) + W(site);
    lines[9] = kOff + blanks(30) + W(field(b, u"cno")) + blanks(6) + W(field(b, u"name"));
    // Hours are the first two bytes and minutes the last two, so "0930" and "09:30" print alike.
    lines[11] = kOff + blanks(35) + W(wholeChars(time, 1, 2)) + blanks(11) + W(wholeChars(time, std::max(1, int(time.size()) - 1), 2));
    lines[14] = kOff + blanks(20) + W(qty(u"lube")) + blanks(12) + W(qty(u"nuge2"));
    // A mix text starting with two blanks prints the mortar words, 12 bytes like the gol field
    // they replace. The mix parts are reordered: "25-210-12" prints 210MPa, 12㎝, 25㎜.
    lines[18] = kOff + blanks(5) + (bhap.startsWith("  ") ? enc(QStringLiteral("   몰  탈   ")) : first(field(b, u"gol"), 12))
              + kOff + blanks(2) + wholeChars(bhap, 4, 3) + "MPa" + kOff + blanks(3) + wholeChars(bhap, 8, 2)
              + enc(QStringLiteral("㎝")) + kOff + blanks(6) + wholeChars(bhap, 1, 2) + enc(QStringLiteral("㎜")) + kOff
              + blanks(7) + first(simen, 12);
    // The last 10 bytes of simen, whose first 12 are on the line above; 22 bytes split exactly,
    // the second part starting at 13. The max keeps the start at 1 for short texts.
    lines[19] = kOff + blanks(51) + wholeChars(simen, std::max(1, int(simen.size()) - 9), 10);
    lines[22] = kOff + blanks(5) + enc(QStringLiteral("시멘트: ")) + h(u"시멘c") + enc(QStringLiteral("   굵은골재: ")) + h(u"골재c");
    lines[23] = kOff + blanks(5) + enc(QStringLiteral("잔골재: ")) + h(u"잔골c") + enc(QStringLiteral("   혼 화 제: ")) + h(u"혼화c");
    lines[24] = kOff + blanks(5) + enc(QStringLiteral("기  타: ")) + eng::cp949::trimBlanks(h(u"기타")) + kOff;
    lines[27] = kOff + blanks(47) + W(h(u"출하자"));
    lines[35] = kOff + blanks(3) + enc(QStringLiteral("(A밧차")) + field(b, u"f_carno") + enc(QStringLiteral("호 다음)   ")) + phone;
    QByteArray page;
    for (const QByteArray &l : lines)
        page += l + '\n';
    return page;
}

void print_data(Station &s, const QString &which)
{
    const QString alias = which == QLatin1String("2")   ? QStringLiteral("song2_prt")
                          : which == QLatin1String("3") ? QStringLiteral("song3_prt")
                                                        : QStringLiteral("song_prt");
    eng::Cursor &buffer = s.areas().area(alias);
    eng::Cursor &hoching = s.areas().area(QStringLiteral("hoching"));
    // Only a buffer at its end is moved, so a record the caller has positioned is the one printed;
    // hoching always goes to its first.
    if (buffer.eof())
        buffer.goTop();
    hoching.goTop();
    const QByteArray page = textSlipPage(buffer, hoching);
    const QString path = s.path(QStringLiteral("REPORT.txt"));
    // QSaveFile replaces the old REPORT.txt only at commit, so a failed write leaves that one
    // intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(page) != page.size() || !f.commit())
        throw eng::EngineError(eng::ErrFileAccess, QStringLiteral("%1 을(를) 쓸 수 없습니다").arg(QDir::toNativeSeparators(path)),
                               QStringLiteral("print_data REPORT.txt"));
    // Checked after the save, so without settings the page is still in REPORT.txt and only the
    // LPT1 step is lost.
    if (!s.settings())
        throw eng::EngineError(eng::ErrSettings, QStringLiteral("설치 설정이 없어 LPT1 을 알 수 없습니다"), QStringLiteral("COPY FILE REPORT.txt TO LPT1"));
    dev::writeLpt1(*s.settings(), page);
}

} // namespace st
