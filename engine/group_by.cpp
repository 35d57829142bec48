/*
 * Builds in-memory results from a single pass over a cursor's rows. groupInto() and selectRows()
 * check columns and order terms first, collect values through forEachRow(), bring computed ones
 * into field form, sort if asked and hand the rows to a Result. groupInto() folds rows with the
 * same key text into one running row, while selectRows() keeps a row for each source row it reads.
 * Sort keys on result columns are taken after coercion, so the order follows the values the result
 * holds. appendByName() uses the same row loop to extend an existing cursor.
 */
#include "engine/group_by.h"

#include "engine/cp949.h"
#include "engine/error.h"

#include <QHash>
#include <algorithm>

namespace eng {

namespace {

// A value's part of a group key: equal values give equal parts, and the
// type tag keeps a text "1" apart from the number 1.
void appendKeyPart(QString &key, const Value &v)
{
    // The mark starts a new part, so neighbouring texts do not run together: "AB" and "C" give a
    // different key from "A" and "BC".
    key += QChar(0x1);
    switch (v.type()) {
    case Value::Type::Text:
        key += u'C';
        key += trimRight(v.toText());
        break;
    case Value::Type::Number: {
        const double d = v.toNumber();
        key += u'N';
        // 17 significant digits keep different doubles apart. Negative zero equals zero but would
        // print as "-0", so it is replaced to keep both in one group.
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
        // The digit serves as both tag and value; the other types start with a letter.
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

// A result whose rows are made here, already in their fields' form.
class Result : public MemCursor {
public:
    using MemCursor::MemCursor;
    void take(std::vector<QVector<Value>> rows) { setRows(std::move(rows)); }
};

QString statement(const QString &name)
{
    return QStringLiteral("SELECT ... INTO CURSOR %1").arg(name);
}

FieldList resultFields(const QString &name, const std::vector<GroupColumn> &columns)
{
    FieldList fields;
    for (const GroupColumn &c : columns) {
        // findField() ignores case, so "Qty" and "QTY" count as the same column name.
        if (findField(fields, c.field.name) >= 0)
            throw EngineError(ErrSyntax, QStringLiteral("결과 %1 에 열 이름 %2 이(가) 두 번 있습니다").arg(name, c.field.name),
                              statement(name));
        // The row loops call value without testing it, so this check must come before them. Count
        // columns are the exception because they never call it.
        if (c.kind != GroupColumn::Kind::Count && !c.value)
            throw EngineError(ErrSyntax, QStringLiteral("결과 %1 의 열 %2 에 값이 없습니다").arg(name, c.field.name),
                              statement(name));
        fields.push_back(c.field);
    }
    return fields;
}

// The rows of source the result reads.
template <class F>
void forEachRow(const Cursor &source, const Cursor::Predicate &where, F &&body)
{
    // Read once, so the whole pass treats deleted rows alike.
    const bool hideDeleted = Cursor::deletedHidden();
    for (int r = 0; r < source.recordCount(); ++r) {
        if (hideDeleted && source.rowDeleted(r))
            continue;
        const Record rec(source, r);
        if (!where || where(rec))
            body(rec);
    }
}

// Brings the values that were not copied from a source field into their
// field's form.
void coerceComputed(std::vector<QVector<Value>> &rows, const std::vector<GroupColumn> &columns)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        // Copied values are skipped because they already have their field's form. For the others
        // coerce() may throw, for example when a total is too wide for its result field, and then
        // no result is made.
        if (columns[i].asStored)
            continue;
        for (QVector<Value> &r : rows)
            r[int(i)] = columns[i].field.coerce(r[int(i)]);
    }
}

// The rows sorted by their keys (per row, one per order term), stable.
std::vector<QVector<Value>> ordered(std::vector<QVector<Value>> rows, const std::vector<QByteArray> &keys, int terms,
                                    const QList<OrderTerm> &order)
{
    // Row numbers are sorted instead of rows, since the keys stay in place and are found by row
    // number. Keys lie flat, row after row: with 2 terms, row 3 has its keys at positions 6 and 7.
    std::vector<size_t> perm(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        perm[r] = r;
    const size_t t = size_t(terms);
    std::stable_sort(perm.begin(), perm.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < t; ++k) {
            const int c = keys[a * t + k].compare(keys[b * t + k]);
            // The first term that differs decides. Descending reverses the comparison and not the
            // finished list, so rows with equal keys keep their earlier order in both directions.
            if (c != 0)
                return order[int(k)].descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<QVector<Value>> out;
    out.reserve(rows.size());
    // perm holds each row number once, so no row is moved from twice.
    for (size_t r : perm)
        out.push_back(std::move(rows[r]));
    return out;
}

// Where an order term takes its value: a result column, or else a source
// field (selectRows).
struct TermSource {
    int column = -1;
    int sourceField = -1;
};

QList<TermSource> termSources(const QString &name, const FieldList &result, const Cursor *source, const QList<OrderTerm> &order)
{
    QList<TermSource> out;
    for (const OrderTerm &t : order) {
        TermSource s;
        // A result column wins over a source field of the same name. groupInto() passes no source,
        // because a group has no single source row to take a field from; its terms must name
        // result columns.
        s.column = findField(result, t.field);
        if (s.column < 0 && source)
            s.sourceField = source->fieldIndex(t.field);
        if (s.column < 0 && s.sourceField < 0)
            throw EngineError(ErrFieldNotFound, QStringLiteral("정렬할 필드 %1 이(가) 결과 %2 에 없습니다").arg(t.field, name),
                              statement(name));
        out << s;
    }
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
    // Captures the field's position, not the cursor, and reads from whichever record it is given.
    // The position belongs to this source's field layout, so the column must be used with that
    // layout.
    c.value = [idx](const Record &r) { return r.value(idx); };
    c.asStored = true;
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
    // The total takes the result field's name, type and width in place of the source's. Clearing
    // asStored sends it through coerce(), which rounds it and checks that it fits.
    c.field = result;
    c.asStored = false;
    return c;
}

GroupColumn groupCount(const FieldDef &result)
{
    GroupColumn c;
    c.kind = GroupColumn::Kind::Count;
    c.field = result;
    return c;
}

GroupColumn computedColumn(const FieldDef &result, Cursor::KeyFn value)
{
    return GroupColumn{GroupColumn::Kind::One, result, std::move(value), false};
}

std::unique_ptr<MemCursor> groupInto(const QString &name, const Cursor &source, const std::vector<GroupColumn> &columns,
                                     const Cursor::Predicate &where, const QList<OrderTerm> &order)
{
    // Columns and order terms are checked before any row is read, so a bad name fails even when
    // the source is empty.
    const FieldList fields = resultFields(name, columns);
    const QList<TermSource> terms = termSources(name, fields, nullptr, order);

    // Per group: its values so far (sums and counts as numbers).
    std::vector<QVector<Value>> groups;
    // Maps a key text to a position in groups. Positions stay valid when the vector grows, which
    // pointers to its rows would not.
    QHash<QString, int> index;
    const int n = int(columns.size());
    QString key;
    forEachRow(source, where, [&](const Record &rec) {
        key.clear();
        // Without Key columns the key stays empty and all rows that pass fall into one group. If
        // no row passes, there is no group and the result is empty, even for a Count.
        for (const GroupColumn &c : columns)
            if (c.kind == GroupColumn::Kind::Key)
                appendKeyPart(key, c.value(rec));
        const auto it = index.constFind(key);
        if (it == index.constEnd()) {
            // The first row seeds the group: Count starts at 1, Sum at the row's number, and Key,
            // One, Min and Max at the row's own value.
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
            return;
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
                // Compares by the same bytes as sorting does, so for texts "10" is smaller than
                // "9". The comparison is strict: among values that compare equal, the earliest one
                // stays.
                const int cmp = orderBytes(v).compare(orderBytes(g[i]));
                if (c.kind == GroupColumn::Kind::Min ? cmp < 0 : cmp > 0)
                    g[i] = v;
                break;
            }
            }
        }
    });
    // Must run after the last row, so that sums are rounded once as totals, and before the sort
    // keys are made. With two decimals, totals of 10.001 and 10.004 both become 10.00 and tie.
    coerceComputed(groups, columns);
    if (!terms.isEmpty()) {
        std::vector<QByteArray> keys;
        keys.reserve(groups.size() * size_t(terms.size()));
        for (const QVector<Value> &g : groups)
            for (const TermSource &t : terms)
                keys.push_back(orderBytes(g[t.column]));
        groups = ordered(std::move(groups), keys, int(terms.size()), order);
    }
    auto out = std::make_unique<Result>(name, fields);
    out->take(std::move(groups));
    return out;
}

std::unique_ptr<MemCursor> selectRows(const QString &name, const Cursor &source, const std::vector<GroupColumn> &columns,
                                      const Cursor::Predicate &where, const QList<OrderTerm> &order)
{
    const FieldList fields = resultFields(name, columns);
    const QList<TermSource> terms = termSources(name, fields, &source, order);
    std::vector<QVector<Value>> rows;
    std::vector<QByteArray> sourceKeys; // per row, the terms on source fields
    forEachRow(source, where, [&](const Record &rec) {
        QVector<Value> v;
        v.reserve(int(columns.size()));
        for (const GroupColumn &c : columns)
            v.push_back(c.kind == GroupColumn::Kind::Count ? Value(1.0) : c.value(rec));
        rows.push_back(std::move(v));
        // Keys on source fields have to be taken during the pass, because the result row does not
        // keep those fields.
        for (const TermSource &t : terms)
            if (t.column < 0)
                sourceKeys.push_back(orderBytes(rec.value(t.sourceField)));
    });
    coerceComputed(rows, columns);
    if (!terms.isEmpty()) {
        // sourceKeys holds only the terms on source fields, so its stride is perRow and not the
        // number of terms. With one result term and two source terms, row 3 starts at position 6.
        const qsizetype perRow = std::count_if(terms.begin(), terms.end(), [](const TermSource &t) { return t.column < 0; });
        std::vector<QByteArray> keys;
        keys.reserve(rows.size() * size_t(terms.size()));
        for (size_t r = 0; r < rows.size(); ++r) {
            // Restarts for each row and advances only on source terms, which matches the order in
            // which the pass stored them.
            qsizetype k = 0;
            for (const TermSource &t : terms)
                keys.push_back(t.column >= 0 ? orderBytes(rows[r][t.column]) : sourceKeys[r * size_t(perRow) + size_t(k++)]);
        }
        rows = ordered(std::move(rows), keys, int(terms.size()), order);
    }
    auto out = std::make_unique<Result>(name, fields);
    out->take(std::move(rows));
    return out;
}

int appendByName(MemCursor &to, const Cursor &from, const Cursor::Predicate &where)
{
    // For each target field, the position of the source field with that name, or -1 if there is
    // none. Looking names up once saves doing it per row.
    QList<int> map;
    for (const FieldDef &f : to.fields())
        map << from.fieldIndex(f.name);
    int added = 0;
    forEachRow(from, where, [&](const Record &rec) {
        QVector<Value> v;
        v.reserve(map.size());
        // Values are placed in the target's field order, whatever order the source has. A field
        // without a counterpart gets its own blank, so the row has a value for each target field.
        for (int i = 0; i < map.size(); ++i)
            v << (map[i] >= 0 ? rec.value(map[i]) : to.fields()[i].blank());
        to.appendRow(v);
        ++added;
    });
    return added;
}

} // namespace eng
