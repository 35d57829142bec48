/*
 * Lays out batch lines and totals as fixed-width CP949 bytes in one growing buffer that bytes()
 * hands out. A run calls batchLine for each batch of a delivery, then truckTotal, and dateTotal
 * last if wanted. The page check sits in batchLine alone, so totals stay on the page of their last
 * batch even past kan lines.
 */
#include "batchrec/printout.h"

#include "batchrec/mark.h"
#include "engine/cp949.h"
#include "engine/numbers.h"

namespace st::batchrec {

namespace {

const QByteArray kLf = "\n";
const QByteArray kPageBreak = "\f\r\n";

QByteArray num(double v, int width, int decimals = 0) { return eng::STR(v, width, decimals).toLatin1(); }
QByteArray blanks(int n) { return QByteArray(n, ' '); }
QByteArray text(const QString &s) { return eng::cp949::encode(s); }

// The last four characters of the trimmed truck number, right-aligned;
// four blanks for none.
QByteArray truckField(const QString &cno)
{
    // Width is measured in CP949, where a Hangul letter takes two places. Characters leave from
    // the front until four places or fewer remain: "가345" is 5 wide, loses its first letter and
    // prints as " 345".
    QString t = cno.trimmed();
    while (eng::cp949::width(t) > 4)
        t.remove(0, 1);
    return eng::cp949::padLeft(text(t), 4);
}

// Plant 2 writes a volume by value: two decimals when the hundredths are
// not 0, one when the tenths are not, else none (4.25, 4.5, 6).
int valueDecimals(double v)
{
    // Rounding to hundredths comes first, so noise further down asks for no decimals: 5.998
    // becomes 6.00, equals both coarser roundings and prints as 6.
    const double r = eng::roundHalfAway(v, 2);
    if (eng::roundHalfAway(r, 1) != r)
        return 2;
    if (eng::roundHalfAway(r, 0) != r)
        return 1;
    return 0;
}

} // namespace

PrintoutWriter::PrintoutWriter(int plant, QDate day, int kan)
    : m_plant(plant)
    , m_day(day)
    , m_kan(kan)
{
}

QByteArray PrintoutWriter::headerLine(QDate day)
{
    return "Print date : " + day.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + blanks(4) + text(kComputedMark);
}

QByteArray PrintoutWriter::rule() { return QByteArray(152, '-'); }

void PrintoutWriter::line(const QByteArray &bytes)
{
    m_out += bytes;
    m_out += kLf;
    ++m_lines;
}

QByteArray PrintoutWriter::m3Text(double m3, int width) const
{
    return num(m3, width, m_plant == 1 ? 2 : valueDecimals(m3));
}

void PrintoutWriter::batchLine(const BatchLine &b)
{
    // The check runs before the line is written. Setting the count to 0 triggers the header below,
    // whose four lines make this batch the fifth line of its page.
    if (m_lines >= m_kan) {
        m_out += kPageBreak;
        m_lines = 0;
    }
    if (m_lines == 0) {
        line(headerLine(m_day));
        line(rule());
        line(text(QStringLiteral("TIME   B.NO  C.NO  S.NO               ㎥  골재1  골재2  모래1  모래2  시멘1  시멘2  시멘3    물1    물2  약품1  약품2  약품3"
                                 "   M.G1   M.G2   M.S1   M.S2")));
        line(rule());
    }
    QByteArray l = text(b.time).left(5).leftJustified(5, ' ');
    // Formatted ten wide and then cut to the last four places, so batch 12345 prints as 2345 and
    // the columns after it do not shift.
    l += blanks(2) + num(b.number, 10).right(4);
    l += blanks(2) + truckField(b.truck);
    // Plant 1's code prints as it stands, without padding; plant 2's goes through VAL, so "0012"
    // prints as "  12".
    l += blanks(2) + (m_plant == 1 ? text(b.mixCode) : num(eng::VAL(b.mixCode), 4));
    l += blanks(3) + text(b.type);
    l += blanks(1) + num(b.volume, 4, 2);
    for (int m : {G1, G2, S1, S2, C1, C2})
        l += blanks(3) + num(b.w[size_t(m)], 4);
    l += blanks(1) + num(b.w[C3], 6, 1);
    for (int m : {W1, W2})
        l += blanks(3) + num(b.w[size_t(m)], 4);
    for (int m : {A1, A2, A3})
        l += blanks(2) + num(b.w[size_t(m)], 5, 2);
    for (double mo : {b.moisG1, b.moisG2, b.moisS1, b.moisS2})
        l += blanks(3) + num(mo, 4, 1);
    line(l);
    ++m_dayBatches;
}

void PrintoutWriter::truckTotal(int batches, double m3, const Weights &s)
{
    QByteArray l = "* TOTAL *" + blanks(7) + num(batches, 4) + text(QStringLiteral("회")) + blanks(14);
    l += m3Text(m3, 4);
    l += blanks(2) + num(s[G1], 5);
    for (int m : {G2, S1, S2, C1, C2})
        l += blanks(3) + num(s[size_t(m)], 4);
    l += blanks(1) + num(s[C3], 6, 1);
    for (int m : {W1, W2})
        l += blanks(3) + num(s[size_t(m)], 4);
    for (int m : {A1, A2, A3})
        l += blanks(2) + num(s[size_t(m)], 5, 2);
    line(l);
    line(rule());
}

void PrintoutWriter::dateTotal(int batches, const DayTotals &d)
{
    // Neighbouring materials alternate between the two lines, which leaves room for day sums 10 or
    // 12 wide where a batch column has 4 to 6.
    QByteArray l1 = "* DATE TOTAL *" + blanks(2) + num(batches, 4) + text(QStringLiteral("회")) + blanks(11);
    l1 += m3Text(d.m3, 7);
    for (int m : {G2, S2, C2, W1})
        l1 += blanks(4) + num(d.w[size_t(m)], 10);
    for (int m : {A1, A3})
        l1 += blanks(2) + num(d.w[size_t(m)], 12, 2);
    QByteArray l2 = blanks(37) + num(d.w[G1], 10);
    for (int m : {S1, C1})
        l2 += blanks(4) + num(d.w[size_t(m)], 10);
    l2 += blanks(2) + num(d.w[C3], 12, 1);
    l2 += blanks(4) + num(d.w[W2], 10);
    l2 += blanks(2) + num(d.w[A2], 12, 2);
    line(l1);
    line(l2);
    // The page ends with the day; the last rule ends with its LF like
    // every other line.
    m_out += '\f';
    // Appended without line(), so this rule is not counted. With the count at 0, a following batch
    // starts with a header and no second page break.
    m_out += rule() + kLf;
    m_lines = 0;
}

} // namespace st::batchrec
