/*
 * Reads the chart's two-line text into labels and values, and builds such text from lists. The
 * labels decide the length when reading: surplus values are dropped.
 */
#include "report/chart_data.h"

#include "engine/cp949.h"
#include "engine/numbers.h"

namespace rpt {

namespace {

// Cells of one line: the text after each TAB.
QStringList cells(QString line)
{
    while (line.endsWith(u'\r') || line.endsWith(u'\n'))
        line.chop(1);
    // The split of an empty line still gives one part, so there is a first one to remove. A line
    // of TAB, A, TAB, B gives A and B.
    QStringList parts = line.split(u'\t');
    // Whatever stands before the first TAB is the empty corner cell.
    parts.removeFirst();
    return parts;
}

} // namespace

ChartData parseChartText(const QString &text)
{
    ChartData d;
    QString t = text;
    // CR LF goes first; replacing the single CR first would make two line ends, and the values
    // would be looked for on an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    const QStringList lines = t.split(u'\n');
    if (lines.isEmpty())
        return d;
    for (QString l : cells(lines.value(0))) {
        while (l.endsWith(u' '))
            l.chop(1);
        d.labels << l;
    }
    const QStringList vals = lines.size() > 1 ? cells(lines.at(1)) : QStringList();
    for (int i = 0; i < d.labels.size(); ++i)
        d.values << (i < vals.size() ? eng::VAL(vals.at(i)) : 0.0);
    return d;
}

ChartData parseChartBytes(const QByteArray &cp949Text)
{
    return parseChartText(eng::cp949::decode(cp949Text));
}

QString buildChartText(const QStringList &labels, const QStringList &valueTexts)
{
    QString out;
    for (const QString &l : labels)
        out += u'\t' + chartLabel(l);
    out += QStringLiteral("\r\n");
    // Value texts go in unchanged, so a TAB inside one would shift the values after it.
    for (const QString &v : valueTexts)
        out += u'\t' + v;
    out += QStringLiteral("\r\n");
    return out;
}

QString chartLabel(QString label)
{
    for (QChar &c : label)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return label;
}

QString chartValue(double v, int width, int decimals)
{
    const double r = eng::roundHalfAway(v, decimals);
    // A small negative such as -0.001 at two decimals can round to minus zero; the test replaces
    // it so that no "-0.00" is written.
    return QString::number(r == 0.0 ? 0.0 : r, 'f', decimals).rightJustified(width, u' ');
}

ChartKind chartKindFromPicture(const QString &picture)
{
    return picture.trimmed().compare(u"BAR", Qt::CaseInsensitive) == 0 ? ChartKind::Bars : ChartKind::Columns;
}

} // namespace rpt
