#include "engine/group_by.h"

#include "engine/cp949.h"
#include "engine/error.h"

#include <QHash>
#include <algorithm>

namespace eng {

namespace {

QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return n == s.size() ? s : s.left(n);
}

// A value's part of a group key: equal values give equal parts, and the
// type tag keeps a text "1" apart from the number 1.
void appendKeyPart(QString &key, const Value &v)
{
    key += QChar(0x1);
    switch (v.type()) {
    case Value::Type::Text:
        key += u'C';
        key += trimRight(v.toText());
        break;
    case Value::Type::Number: {
        const double d = v.toNumber();
        key += u'N';
        key += QString::number(d == 0.0 ? 0.0 : d, 'g', 17);
        break;
    }
    case Value::Type::Date:
        key += u'D';
        key += QString::number(v.toDate().isValid() ? v.toDate().toJulianDay() : 0);
        break;
    case Value::Type::DateTime:
        key += u'T';
        key += QString::number(v.toDateTime().isValid() ? v.toDateTime().toMSecsSinceEpoch() : 0);
        break;
    case Value::Type::Logical:
        key += v.toBool() ? u'1' : u'0';
        break;
    }
}

// Bytes that order values as the engine's index did, texts without their
// trailing blanks.
QByteArray orderBytes(const Value &v)
{
    if (v.isText())
        return cp949::encode(trimRight(v.toText()));
    return indexKeyBytes(v);
}

// Rows sorted by the order terms (stable).
std::vector<QVector<Value>> ordered(std::vector<QVector<Value>> rows, const FieldList &fields, const QList<OrderTerm> &order)
{
    if (order.isEmpty())
        return rows;
    QList<int> idx;
    for (const OrderTerm &t : order) {
        const int i = findField(fields, t.field);
        if (i < 0)
            throw EngineError(ErrFieldNotFound, QStringLiteral("정렬할 필드 %1 이(가) 없습니다").arg(t.field), t.field);
        idx << i;
    }
    const size_t terms = size_t(idx.size());
    std::vector<QByteArray> keys(rows.size() * terms);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t t = 0; t < terms; ++t)
            keys[r * terms + t] = orderBytes(rows[r][idx[int(t)]]);
    std::vector<size_t> perm(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        perm[r] = r;
    std::stable_sort(perm.begin(), perm.end(), [&](size_t a, size_t b) {
        for (size_t t = 0; t < terms; ++t) {
            const int c = keys[a * terms + t].compare(keys[b * terms + t]);
            if (c != 0)
                return order[int(t)].descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<QVector<Value>> out;
    out.reserve(rows.size());
    for (size_t r : perm)
        out.push_back(std::move(rows[r]));
    return out;
}

GroupColumn sourceColumn(GroupColumn::Kind kind, const Cursor &source, const QString &field, const QString &as)
{
    const int idx = source.requireField(field);
    GroupColumn c;
    c.kind = kind;
    c.field = source.fields()[idx];
    if (!as.isEmpty())
        c.field.name = as;
    c.value = [idx](const Record &r) { return r.value(idx); };
    return c;
}

} // namespace

GroupColumn groupKey(const Cursor &source, const QString &field, const QString &as)
{
    return sourceColumn(GroupColumn::Kind::Key, source, field, as);
}

GroupColumn groupOne(const Cursor &source, const QString &field, const QString &as)
{
    return sourceColumn(GroupColumn::Kind::One, source, field, as);
}

GroupColumn groupMin(const Cursor &source, const QString &field, const QString &as)
{
    return sourceColumn(GroupColumn::Kind::Min, source, field, as);
}

GroupColumn groupMax(const Cursor &source, const QString &field, const QString &as)
{
    return sourceColumn(GroupColumn::Kind::Max, source, field, as);
}

GroupColumn groupSum(const Cursor &source, const QString &field, const FieldDef &result)
{
    GroupColumn c = sourceColumn(GroupColumn::Kind::Sum, source, field, {});
    c.field = result;
    return c;
}

GroupColumn groupCount(const FieldDef &result)
{
    GroupColumn c;
    c.kind = GroupColumn::Kind::Count;
    c.field = result;
    return c;
}

std::unique_ptr<MemCursor> groupInto(const QString &name, const Cursor &source, const std::vector<GroupColumn> &columns,
                                     const Cursor::Predicate &where, const QList<OrderTerm> &order)
{
    FieldList fields;
    for (const GroupColumn &c : columns) {
        if (findField(fields, c.field.name) >= 0)
            throw EngineError(ErrSyntax, QStringLiteral("결과 %1 에 열 이름 %2 이(가) 두 번 있습니다").arg(name, c.field.name),
                              QStringLiteral("SELECT ... GROUP BY ... INTO CURSOR %1").arg(name));
        if (c.kind != GroupColumn::Kind::Count && !c.value)
            throw EngineError(ErrSyntax, QStringLiteral("결과 %1 의 열 %2 에 값이 없습니다").arg(name, c.field.name),
                              QStringLiteral("SELECT ... GROUP BY ... INTO CURSOR %1").arg(name));
        fields.push_back(c.field);
    }

    // Per group: its values so far (sums as numbers, counts as numbers).
    std::vector<QVector<Value>> groups;
    QHash<QString, int> index;
    const bool hideDeleted = Cursor::deletedHidden();
    const int n = int(columns.size());
    QString key;
    for (int r = 0; r < source.recordCount(); ++r) {
        if (hideDeleted && source.rowDeleted(r))
            continue;
        const Record rec(source, r);
        if (where && !where(rec))
            continue;
        key.clear();
        for (const GroupColumn &c : columns)
            if (c.kind == GroupColumn::Kind::Key)
                appendKeyPart(key, c.value(rec));
        auto it = index.find(key);
        if (it == index.end()) {
            QVector<Value> first(n);
            for (int i = 0; i < n; ++i) {
                const GroupColumn &c = columns[size_t(i)];
                switch (c.kind) {
                case GroupColumn::Kind::Count: first[i] = Value(1.0); break;
                case GroupColumn::Kind::Sum: first[i] = Value(c.value(rec).toNumber()); break;
                default: first[i] = c.value(rec); break;
                }
            }
            index.insert(key, int(groups.size()));
            groups.push_back(std::move(first));
            continue;
        }
        QVector<Value> &g = groups[size_t(*it)];
        for (int i = 0; i < n; ++i) {
            const GroupColumn &c = columns[size_t(i)];
            switch (c.kind) {
            case GroupColumn::Kind::Key:
            case GroupColumn::Kind::One: break;
            case GroupColumn::Kind::Count: g[i] = Value(g[i].toNumber() + 1); break;
            case GroupColumn::Kind::Sum: g[i] = Value(g[i].toNumber() + c.value(rec).toNumber()); break;
            case GroupColumn::Kind::Min:
            case GroupColumn::Kind::Max: {
                const Value v = c.value(rec);
                const int cmp = orderBytes(v).compare(orderBytes(g[i]));
                if (c.kind == GroupColumn::Kind::Min ? cmp < 0 : cmp > 0)
                    g[i] = v;
                break;
            }
            }
        }
    }

    auto out = std::make_unique<MemCursor>(name, fields);
    out->loadRows(ordered(std::move(groups), fields, order));
    return out;
}

void orderRows(MemCursor &result, const QList<OrderTerm> &order)
{
    std::vector<QVector<Value>> rows;
    rows.reserve(size_t(result.recordCount()));
    for (int r = 0; r < result.recordCount(); ++r)
        rows.push_back(result.rowValues(r));
    result.loadRows(ordered(std::move(rows), result.fields(), order));
}

int appendByName(MemCursor &to, const Cursor &from)
{
    QList<int> map;
    for (const FieldDef &f : to.fields())
        map << from.fieldIndex(f.name);
    const bool hideDeleted = Cursor::deletedHidden();
    int added = 0;
    for (int r = 0; r < from.recordCount(); ++r) {
        if (hideDeleted && from.rowDeleted(r))
            continue;
        const Record rec(from, r);
        QVector<Value> v;
        v.reserve(map.size());
        for (int i = 0; i < map.size(); ++i)
            v << (map[i] >= 0 ? rec.value(map[i]) : to.fields()[i].blank());
        to.appendRow(v);
        ++added;
    }
    return added;
}

} // namespace eng
