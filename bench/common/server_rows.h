#pragma once
// The benchmarks' generator of server rows: schedules and slips as the
// stations store them (texts padded to their column's width, numbers and
// codes spread over their ranges), inserted in batches with bound values.
// A benchmark may give some columns values of its own (special).
#include "engine/connection.h"
#include "engine/field.h"
#include "engine/schema.h"
#include "engine/value.h"

#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <functional>

namespace bench {

// A value of column f for row i, or an invalid QVariant for the default.
using Special = std::function<QVariant(const eng::FieldDef &f, int i)>;

// The default value of column f for row i on date: CODE runs 1 to 99 (the
// numbers of one work day), other numbers over their width, SAHO and HYUN
// as Korean names, other texts as letters.
inline QVariant rowValue(const eng::FieldDef &f, int i, const QString &date)
{
    if (f.type == 'D')
        return date;
    if (f.type == 'N')
        return f.name == QLatin1String("CODE") ? double(i % 99 + 1)
                                               : double((i * 7) % (f.width - f.decimals > 2 ? 90 : 9)) + (f.decimals ? 0.25 : 0.0);
    const QString t = f.name == QLatin1String("SAHO") || f.name == QLatin1String("HYUN")
        ? QStringLiteral("거래처 %1 현장").arg(i % 700)
        : QString(QLatin1Char(char('A' + i % 26))).repeated(std::min(f.width, 4));
    return f.coerce(eng::Value(t)).toText();
}

// Inserts n rows of table t, row i dated date(i), twenty rows a statement.
inline void insertRows(eng::Connection &c, const eng::TableDef &t, int n, const std::function<QString(int)> &date,
                       const Special &special = {})
{
    QStringList cols, marks;
    for (const eng::FieldDef &f : t.columns) {
        cols << eng::sqlName(f.name);
        marks << QStringLiteral("?");
    }
    const QString row = QStringLiteral("(%1)").arg(marks.join(u','));
    constexpr int kBatch = 20;
    for (int from = 0; from < n; from += kBatch) {
        const int k = std::min(kBatch, n - from);
        QStringList rows;
        eng::SqlParams p;
        for (int i = from; i < from + k; ++i) {
            rows << row;
            for (const eng::FieldDef &f : t.columns) {
                QVariant v = special ? special(f, i) : QVariant();
                p << (v.isValid() ? v : rowValue(f, i, date(i)));
            }
        }
        c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(eng::sqlName(t.name), cols.join(u','), rows.join(u',')), p);
    }
}

} // namespace bench
