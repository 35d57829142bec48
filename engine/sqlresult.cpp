/*
 * Runs a query once and copies its rows into an in-memory cursor. Without a field list, two passes
 * over the fetched rows choose each column's type and size; the rows are then converted to Values
 * by those fields. The choice rests on the data returned, so the same statement can give other
 * field types when its rows differ.
 */
#include "engine/sqlresult.h"

#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/numbers.h"

#include <QMetaType>
#include <cmath>

namespace eng {

namespace {

class ResultCursor : public MemCursor {
public:
    ResultCursor(const QString &name, FieldList f, std::vector<QVector<Value>> values)
        : MemCursor(name, std::move(f))
    {
        setRows(std::move(values));
    }
};

// Goes by the type the driver delivered, not by content: a text "12" is no number, and neither is
// a bool.
bool isNumberType(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

int decimalsOf(double v)
{
    for (int d = 0; d < 6; ++d)
        if (std::fabs(roundHalfAway(v, d) - v) < 1e-9)
            return d;
    return 6;
}

} // namespace

std::unique_ptr<MemCursor> selectToCursor(Connection &c, const QString &name, const QString &sql,
                                          const SqlParams &params, const FieldList &fields)
{
    const SqlRows r = c.query(sql, params);
    const int n = int(r.columns.size());
    FieldList f = fields;
    if (f.isEmpty()) {
        for (int i = 0; i < n; ++i) {
            FieldDef d;
            d.name = r.columns[i];
            // An empty result therefore gives C 1, while a column of NULLs alone stays a number, N
            // 20 with no decimals.
            bool number = !r.rows.empty();
            int width = 1, decimals = 0;
            for (const auto &row : r.rows) {
                const QVariant &v = row[i];
                if (v.isNull())
                    continue;
                // One value of another type turns the whole column into text.
                if (!isNumberType(v))
                    number = false;
            }
            // A second pass, because whether to measure decimals or width is known only once every
            // row has been seen.
            for (const auto &row : r.rows) {
                const QVariant &v = row[i];
                if (v.isNull())
                    continue;
                if (number)
                    decimals = std::max(decimals, decimalsOf(v.toDouble()));
                else
                    width = std::max(width, cp949::width(v.toString()));
            }
            if (number) {
                d.type = 'N';
                d.width = 20;
                d.decimals = decimals;
            } else {
                // Width is in CP949 bytes, not characters: 254 still gives C 254, 255 gives M with
                // width 10.
                d.type = width > 254 ? 'M' : 'C';
                d.width = width > 254 ? 10 : width;
            }
            f.append(d);
        }
    }
    std::vector<QVector<Value>> values;
    values.reserve(r.rows.size());
    for (const auto &row : r.rows) {
        QVector<Value> out(f.size());
        for (int i = 0; i < f.size(); ++i) {
            // Fields match columns by position, not by name. Fields beyond the last column are
            // blank; surplus columns are dropped.
            const QVariant v = i < n ? row[i] : QVariant();
            const FieldDef &fd = f[i];
            if (v.isNull()) {
                out[i] = fd.blank();
                continue;
            }
            switch (fd.valueType()) {
            case Value::Type::Number: out[i] = fd.coerce(Value(v.toDouble())); break;
            case Value::Type::Date: out[i] = Value(parseDateText(v.toString())); break;
            case Value::Type::Logical: out[i] = Value(v.toInt() != 0); break;
            default: out[i] = fd.coerce(Value(v.toString())); break;
            }
        }
        values.push_back(std::move(out));
    }
    return std::make_unique<ResultCursor>(name, f, std::move(values));
}

} // namespace eng
