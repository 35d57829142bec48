/*
 * Turns a table's fields and rows into what a grid needs: column widths, sort keys, row positions,
 * and the shifting of records behind an insert. One field list feeds two orderings: toolSortKey
 * and writeSortIndex build on the joined text of toolSortKeyText, while positionList compares the
 * values field by field. Rows are zero-based while they index the cursor and one-based once they
 * leave as record numbers. No state is kept between calls, and insertBlankAt alone changes the
 * table it is given.
 */
#include "common/dbf_tool_rules.h"

#include "engine/cp949.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "engine/numbers.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace st {

int toolColumnWidth(const eng::FieldDef &f)
{
    const int w = f.type == 'D' ? 10 : f.width;
    const int name = eng::cp949::width(f.name);
    // The two cases meet with a step. For a six-byte name, a width of 5 gives 7 * 6 + 3 = 45
    // pixels, while a width of 6 gives 7 * 7 + 3 = 52.
    return w >= name ? 7 * (w + 1) + 3 : 7 * name + 3;
}

QString columnWidthNotice(const QList<QPair<QString, int>> &columns)
{
    QStringList lines;
    for (const auto &[name, width] : columns) {
        QString n = name;
        while (eng::cp949::width(n) < 10)
            n += QLatin1Char('_');
        lines << n + QLatin1Char(':') + QStringLiteral("%1").arg(width, 3);
    }
    return lines.join(QLatin1Char('\r'));
}

namespace {

QList<int> fieldIndexes(const eng::Cursor &table, const QStringList &fields)
{
    QList<int> out;
    for (const QString &f : fields)
        out << table.requireField(f);
    return out;
}

QString keyPart(const eng::FieldDef &f, const eng::Value &v)
{
    switch (f.type) {
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
    case 'B':
        // No decimals reach the key: 1.2 and 1.4 give the same text, so the joined key cannot
        // order them, while positionList still tells them apart.
        return eng::STR(v.toNumber(), 10, 0);
    case 'D':
        return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("        ");
    case 'T':
        return v.toDateTime().isValid() ? v.toDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))
                                        : QString(14, QLatin1Char(' '));
    case 'L':
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case 'M':
    case 'G':
        return {};
    default:
        return v.toText();
    }
}

bool isNumeric(const eng::FieldDef &f)
{
    return f.valueType() == eng::Value::Type::Number;
}

} // namespace

QString toolSortKeyText(const eng::Record &r, const QStringList &fields)
{
    const eng::Cursor &c = r.cursor();
    QString key;
    for (int i : fieldIndexes(c, fields))
        key += keyPart(c.fields()[i], r.value(i));
    return key;
}

eng::Cursor::KeyFn toolSortKey(const eng::Cursor &table, const QStringList &fields)
{
    if (fields.isEmpty())
        return {};
    const QList<int> idx = fieldIndexes(table, fields);
    if (idx.size() == 1 && !isNumeric(table.fields()[idx[0]])) {
        const int i = idx[0];
        return [i](const eng::Record &r) { return r.value(i); };
    }
    return [fields](const eng::Record &r) { return eng::Value(toolSortKeyText(r, fields)); };
}

void writeSortIndex(const QString &path, const eng::Cursor &ordered, const QStringList &fields)
{
    const std::vector<int> rows = ordered.visibleRows();
    QStringList keys;
    // Starts at 1 so that KEY still gets a valid width when no row is visible or when all keys are
    // empty, as with memo fields alone.
    int width = 1;
    for (int row : rows) {
        keys << toolSortKeyText(eng::Record(ordered, row), fields);
        width = std::max(width, eng::cp949::width(keys.last()));
    }
    eng::LocalTable::create(path, {{QStringLiteral("RECNO"), 'N', 10, 0}, {QStringLiteral("KEY"), 'C', std::min(width, 254), 0}});
    eng::LocalTable index(path, eng::LocalTable::Mode::Exclusive);
    for (size_t i = 0; i < rows.size(); ++i) {
        index.appendBlank();
        index.replace(0, eng::Value(rows[i] + 1));
        index.replace(1, eng::Value(keys[qsizetype(i)]));
    }
    index.close();
}

std::vector<int> positionList(const eng::Cursor &table, const QStringList &fields)
{
    // Visible rows in record order, then a stable sort by the values.
    std::vector<int> rows;
    for (int r = 0; r < table.recordCount(); ++r)
        if (table.rowVisible(r))
            rows.push_back(r);
    if (!fields.isEmpty()) {
        const QList<int> idx = fieldIndexes(table, fields);
        std::vector<std::vector<QByteArray>> keys(size_t(table.recordCount()));
        for (int r : rows)
            for (int i : idx)
                keys[size_t(r)].push_back(eng::indexKeyBytes(table.valueAt(r, i)));
        // The keys are found by zero-based row, not by place in the list, so the sort must finish
        // before the rows are raised to record numbers below.
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    }
    for (int &r : rows)
        ++r;
    return rows;
}

int positionOf(const std::vector<int> &list, int recno)
{
    const auto it = std::find(list.begin(), list.end(), recno);
    return it == list.end() ? 0 : int(it - list.begin()) + 1;
}

int insertBlankAt(eng::Cursor &table, int p)
{
    const int before = table.recordCount();
    table.appendBlank();
    // Without an earlier record there is nothing to move, and the clamp below would get an upper
    // bound of 0 under its lower bound of 1, which std::clamp does not allow.
    if (before == 0)
        return table.recno();
    p = std::clamp(p, 1, before);
    // Works from the bottom up so that each record is read before it is overwritten. With 3
    // records and p = 2, record 3 goes to 4, then 2 to 3, and record 2 is left to be blanked.
    for (int i = before; i >= p; --i) {
        const QVector<eng::Value> values = table.rowValues(i - 1);
        const bool deleted = table.rowDeleted(i - 1);
        table.go(i + 1);
        for (int f = 0; f < table.fieldCount(); ++f)
            table.replace(f, values[f]);
        if (deleted != table.isDeleted())
            deleted ? table.deleteRecord() : table.recall();
    }
    table.go(p);
    for (int f = 0; f < table.fieldCount(); ++f)
        table.replace(f, table.fields()[f].blank());
    // Record p still carries the deletion mark of the record that moved down, so the new blank one
    // would start out deleted.
    if (table.isDeleted())
        table.recall();
    return p;
}

bool sameTableFile(const QString &a, const QString &b)
{
    auto resolved = [](const QString &path) {
        const QFileInfo fi(eng::LocalTable::tablePath(path));
        if (fi.exists())
            return fi.canonicalFilePath();
        // A new file: its folder as it really is, and the name given.
        const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
        return (dir.isEmpty() ? fi.absolutePath() : dir) + QLatin1Char('/') + fi.fileName();
    };
    return resolved(a).compare(resolved(b), Qt::CaseInsensitive) == 0;
}

} // namespace st
