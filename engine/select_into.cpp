/*
 * Builds a result in stages: column names become field-and-getter pairs, a pass over the source
 * collects the record numbers to keep, those numbers are sorted, and only then are values copied
 * into a new MemCursor. The overload taking names resolves them through selectColumns and passes
 * on to the one taking SelectColumn, where the work is done. The WorkAreas overload runs that
 * first and touches the areas only once the result is complete.
 */
#include "engine/select_into.h"

#include "engine/error.h"
#include "engine/work_areas.h"

#include <QRegularExpression>
#include <algorithm>

namespace eng {

std::vector<SelectColumn> selectColumns(const Cursor &source, const QStringList &columns)
{
    std::vector<SelectColumn> out;
    auto add = [&](int idx, const QString &as) {
        SelectColumn c;
        c.field = source.fields()[idx];
        if (!as.isEmpty())
            c.field.name = as;
        // The index is captured by value because the getter outlives this call. It is a position
        // in the source's field list, so the getter fits only records with that layout.
        c.value = [idx](const Record &r) { return r.value(idx); };
        out.push_back(std::move(c));
    };
    static const QRegularExpression asRe(QStringLiteral("^\\s*(\\S+)\\s+AS\\s+(\\S+)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &col : columns) {
        const QString t = col.trimmed();
        if (t == QLatin1String("*")) {
            for (int i = 0; i < source.fieldCount(); ++i)
                add(i, {});
            continue;
        }
        QString field = t, as;
        const auto m = asRe.match(t);
        // "a.CODE AS NO" gives field "a.CODE" and name "NO"; the prefix is then cut, so CODE is
        // looked up and the result column is called NO.
        if (m.hasMatch()) {
            field = m.captured(1);
            as = m.captured(2);
        }
        const int dot = field.indexOf(QLatin1Char('.'));
        if (dot > 0)
            field = field.mid(dot + 1); // alias.field of the source itself
        add(source.requireField(field), as);
    }
    if (columns.isEmpty())
        for (int i = 0; i < source.fieldCount(); ++i)
            add(i, {});
    return out;
}

std::unique_ptr<MemCursor> selectInto(const QString &name, const Cursor &source, const std::vector<SelectColumn> &columns,
                                      const Cursor::Predicate &where, const Cursor::KeyFn &order, bool descending)
{
    FieldList fields;
    for (const SelectColumn &c : columns) {
        // Asking for "*" and also "CODE" ends here when the source has CODE, unless the second is
        // renamed with AS.
        if (findField(fields, c.field.name) >= 0)
            throw EngineError(ErrSyntax, QStringLiteral("결과 %1 에 열 이름 %2 이(가) 두 번 있습니다").arg(name, c.field.name),
                              QStringLiteral("SELECT ... INTO CURSOR %1").arg(name));
        fields.push_back(c.field);
    }
    std::vector<int> rows;
    const bool hideDeleted = source.hidesDeleted();
    for (int r = 0; r < source.recordCount(); ++r) {
        if (hideDeleted && source.rowDeleted(r))
            continue;
        if (where && !where(Record(source, r)))
            continue;
        rows.push_back(r);
    }
    if (order) {
        // Indexed by record number, not by place in rows, so the comparison can look keys up while
        // rows is being reordered. Each key is computed once, and skipped records keep an empty
        // one.
        std::vector<QByteArray> keys(size_t(source.recordCount()));
        for (int r : rows)
            keys[size_t(r)] = indexKeyBytes(order(Record(source, r)));
        // Descending swaps the operands instead of reversing the result, which keeps ties in
        // record order: keys 5, 7, 5 in records 0, 1, 2 give 1, 0, 2.
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return descending ? keys[size_t(b)] < keys[size_t(a)] : keys[size_t(a)] < keys[size_t(b)];
        });
    }
    std::vector<QVector<Value>> values;
    values.reserve(rows.size());
    for (int r : rows) {
        const Record rec(source, r);
        QVector<Value> v;
        v.reserve(int(columns.size()));
        for (const SelectColumn &c : columns)
            v.push_back(c.value(rec));
        values.push_back(std::move(v));
    }
    auto out = std::make_unique<MemCursor>(name, fields);
    out->loadRows(values);
    return out;
}

std::unique_ptr<MemCursor> selectInto(const QString &name, const Cursor &source, const QStringList &columns,
                                      const Cursor::Predicate &where, const Cursor::KeyFn &order, bool descending)
{
    return selectInto(name, source, selectColumns(source, columns), where, order, descending);
}

MemCursor &selectInto(WorkAreas &areas, const QString &name, const Cursor &source, const QStringList &columns,
                      const Cursor::Predicate &where, const Cursor::KeyFn &order, bool descending)
{
    auto result = selectInto(name, source, columns, where, order, descending);
    // Taken before the move below empties the pointer; the object itself stays where it is.
    MemCursor &ref = *result;
    int area = areas.number(name);
    // Opening the result in the source's own area would replace the cursor the caller passed in.
    if (area && areas.find(area) == &source)
        throw EngineError(ErrFileInUse, QStringLiteral("결과 %1 이(가) 원본과 같은 이름입니다").arg(name),
                          QStringLiteral("SELECT ... INTO CURSOR %1").arg(name));
    area = areas.open(area ? area : areas.nextFree(), std::move(result), name);
    areas.select(area);
    return ref;
}

} // namespace eng
