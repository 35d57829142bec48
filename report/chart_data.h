#pragma once
// The chart object's data text: two lines, each cell introduced by a TAB.
// Line 1 holds the categories (the first cell is empty), line 2 one unnamed
// series of values; lines end with CR LF. Labels arrive as stored, with the
// field's trailing blanks.
#include <QByteArray>
#include <QList>
#include <QStringList>

namespace rpt {

struct ChartData {
    QStringList labels;   // trailing blanks removed
    QList<double> values; // one per label; missing or unreadable cells give 0
    bool operator==(const ChartData &) const = default;
};

enum class ChartKind { Columns, Bars }; // vertical columns or horizontal bars

ChartData parseChartText(const QString &text);
// The same for the CP949 bytes the report screen sends.
ChartData parseChartBytes(const QByteArray &cp949Text);
// Builds the two lines from label and value texts (values written as the
// caller formatted them, e.g. chartValue(v, 7, 2)). Labels go through
// chartLabel.
QString buildChartText(const QStringList &labels, const QStringList &valueTexts);

// A label as the data text takes it: a TAB, CR or LF inside it would shift
// the categories, so each becomes a blank; anything else stays as stored.
QString chartLabel(QString label);
// A value right-aligned in width characters with decimals (rounded half
// away from zero); a value wider than width is written in full, never cut or
// starred, since the chart reads the number back.
QString chartValue(double v, int width, int decimals);

// "BAR" gives bars, anything else (also empty) columns.
ChartKind chartKindFromPicture(const QString &picture);

} // namespace rpt
