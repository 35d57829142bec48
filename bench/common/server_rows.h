#pragma once
// The benchmarks' generator of server rows: schedules and slips as the
// stations store them (texts padded to their column's width, numbers and
// codes spread over their ranges), inserted in batches with bound values;
// and the columns of a busy work day (entities, kinds, plants, statuses and
// completion marks mixed) that the station benchmarks give their rows.
#include "engine/connection.h"
#include "engine/dates.h"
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

// Inserts n rows of table t, row i dated date(i), twenty rows a statement;
// special gives the columns it knows.
inline void insertRowBatches(eng::Connection &c, const eng::TableDef &t, int n, const std::function<QString(int)> &date,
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

// A busy day's schedule i: numbers 1 on, entities "001", "001", none and
// "002" in turn, the four kinds, planned 400 t and up, every 7th completed
// and every 5th waiting. Invalid for the other columns.
inline QVariant busyDaySchedule(const eng::FieldDef &f, int i)
{
    static const char *const entities[] = {"001", "001", "", "002"};
    if (f.name == QLatin1String("CODE"))
        return double(i + 1);
    if (f.name == QStringLiteral("법인코드"))
        return QString::fromLatin1(entities[i % 4]);
    if (f.name == QLatin1String("HON"))
        return double(i % 4);
    if (f.name == QLatin1String("YE"))
        return 400.0 + i;
    if (f.name == QLatin1String("STA_TIME"))
        return QString(i % 7 == 0 ? QStringLiteral("2") : i % 5 == 0 ? QStringLiteral("1") : QString());
    return {};
}

// A busy day's slip i of schedules schedules: its schedule's entity and
// kind, slip number conoBase + i + 1, plants "1" to "4" in turn, some void,
// trip-only and reissued, light loads (a day of them still fits the boxes).
inline QVariant busyDaySlip(const eng::FieldDef &f, int i, int schedules, int conoBase)
{
    const int code = i % schedules;
    if (f.name == QLatin1String("CODE"))
        return double(code + 1);
    if (f.name == QLatin1String("CONO"))
        return double(conoBase + i + 1);
    if (f.name == QLatin1String("HON") || f.name == QStringLiteral("법인코드"))
        return busyDaySchedule(f, code);
    if (f.name == QLatin1String("BNO"))
        return QString(QChar(u'1' + i % 4));
    if (f.name == QLatin1String("CHEK"))
        return double(i % 37 == 0 ? 1 : i % 41 == 0 ? 5 : i % 13 == 0 ? 2 : 0);
    if (f.name == QLatin1String("LUBE"))
        return 1.0 + (i % 40) * 0.05;
    return {};
}

// A busy work day on the server: its schedules and daySlips slips, with
// otherSlips slips of the days before and after it, every table's earlier
// schedules and slips removed first; in one transaction.
inline void fillBusyDays(eng::Connection &c, const eng::Schema &schema, QDate day, int schedules, int daySlips, int otherSlips)
{
    const QString today = eng::dateText(day), before = eng::dateText(day.addDays(-1)), after = eng::dateText(day.addDays(1));
    c.begin();
    c.exec(QStringLiteral("DELETE FROM \"yejung\""));
    c.exec(QStringLiteral("DELETE FROM \"songjang\""));
    insertRowBatches(c, *schema.table(QStringLiteral("YEJUNG")), schedules, [&](int) { return today; }, busyDaySchedule);
    insertRowBatches(
        c, *schema.table(QStringLiteral("SONGJANG")), daySlips + otherSlips,
        [&](int i) { return i < daySlips ? today : i % 2 ? before : after; },
        [schedules](const eng::FieldDef &f, int i) { return busyDaySlip(f, i, schedules, 0); });
    c.commit();
}

} // namespace bench
