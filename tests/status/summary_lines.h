#pragma once
// What the report summaries' tests share: result rows and SQL rows as lines
// of texts to compare (texts trimmed, numbers with two decimals, dates as
// yyyy.mm.dd), and the SQL of the entity-and-product condition.
#include "engine/connection.h"
#include "engine/cursor.h"
#include "engine/dates.h"
#include "engine/schema.h"

#include <QStringList>
#include <QVariant>
#include <algorithm>

namespace tst {

using Line = QStringList;

inline QString sqlCol(const char *name)
{
    return eng::sqlName(QString::fromUtf8(name));
}

inline QString cell(const QVariant &v, bool number)
{
    return number ? QString::number(v.toDouble(), 'f', 2) : v.toString().trimmed();
}

inline QList<Line> resultLines(const eng::Cursor &c, const QStringList &fields)
{
    QList<Line> out;
    for (int r = 0; r < c.recordCount(); ++r) {
        Line l;
        for (const QString &f : fields) {
            const eng::Value v = eng::Record(c, r).value(f);
            l << (v.isNumber()                             ? QString::number(v.toNumber(), 'f', 2)
                  : v.type() == eng::Value::Type::Date ? eng::dateText(v.toDate())
                                                        : v.toText().trimmed());
        }
        out << l;
    }
    return out;
}

// The rows of a query; column i is a number when numeric says so (past its
// end: restNumeric).
inline QList<Line> sqlLines(eng::Connection &c, const QString &sql, const eng::SqlParams &params, const QList<bool> &numeric,
                            bool restNumeric = false)
{
    QList<Line> out;
    for (const QVector<QVariant> &r : c.query(sql, params).rows) {
        Line l;
        for (int i = 0; i < r.size(); ++i)
            l << cell(r[i], numeric.value(i, restNumeric));
        out << l;
    }
    return out;
}

inline QList<Line> sorted(QList<Line> l)
{
    std::sort(l.begin(), l.end());
    return l;
}

// 법인구분_swhere 2 in SQL: company_jong, then jepum_jong.
inline QString entitySql(double company)
{
    const QString e = sqlCol("법인코드");
    if (company == 1)
        return QStringLiteral("(%1 = '001' OR TRIM(%1) = '')").arg(e);
    if (company == 2)
        return QStringLiteral("%1 = '002'").arg(e);
    return QStringLiteral("TRIM(%1) <> ''").arg(e);
}

inline QString productSql(double jepum)
{
    if (jepum == 1)
        return QStringLiteral("hon = 0");
    if (jepum == 2)
        return QStringLiteral("hon = 1");
    if (jepum == 3)
        return QStringLiteral("hon = 2");
    return QStringLiteral("hon < 3");
}

} // namespace tst
