#pragma once
// The batch printout RE<yymmdd>.TXT as bytes: CP949 text, every line ended
// by LF alone, a page break FF CR LF, rules of 152 "-". Each page starts with
// a four-line header whose first line carries the mark of a computed record
// ("Print date : yyyy-mm-dd", four blanks, kComputedMark); then one line per
// batch, a truck total and a rule after each delivery, and on request the
// two-line date total, FF and a last rule.
#include "batchrec/batch_input.h"

#include <QByteArray>
#include <QDate>

namespace st::batchrec {

// One batch line's values.
struct BatchLine {
    QString time;      // "HH:MM"
    int number = 0;    // batch number
    QString truck;     // trimmed truck number (its last four characters print)
    QString mixCode;   // plant 1: the trimmed code text; plant 2: the code number
    QString type;      // "25-24-150"
    double volume = 0; // m3
    Weights w{};
    double moisG1 = 0, moisG2 = 0, moisS1 = 0, moisS2 = 0;
};

class PrintoutWriter {
public:
    PrintoutWriter(int plant, QDate day, int kan);

    // The page check (a break once kan lines stand on the page, the header
    // on a fresh page), then the line.
    void batchLine(const BatchLine &line);
    // After a delivery's last batch: its batch count, m3 and sums, and a rule.
    void truckTotal(int batches, double m3, const Weights &sums);
    // The end of a run on request: the day's totals in two lines, FF, rule.
    void dateTotal(int batches, const DayTotals &day);

    const QByteArray &bytes() const { return m_out; }
    int linesOnPage() const { return m_lines; }
    int dayBatches() const { return m_dayBatches; }

    // The header's first line and the rule, for tests and the mark check.
    static QByteArray headerLine(QDate day);
    static QByteArray rule();

private:
    void line(const QByteArray &bytes);
    QByteArray m3Text(double m3, int width) const;

    int m_plant;
    QDate m_day;
    int m_kan;
    int m_lines = 0;
    int m_dayBatches = 0;
    QByteArray m_out;
};

} // namespace st::batchrec
