/*
 * Builds one row of day and month figures per truck and driver from a single query, and adds such
 * rows up into totals. truckMonthSql, truckMonthParams and truckMonthFields are tied together by
 * position, so a new or moved column has to be carried through them together. reloadTruckMonth
 * sets the date range, redefines two views over the same range, then calls truckMonthRows, which
 * runs the query itself and does not read those views.
 */
#include "status/truck_month.h"

#include "data/station.h"
#include "engine/container.h"
#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/datasources.h"
#include "engine/error.h"
#include "engine/numbers.h"

#include <QHash>
#include <algorithm>

namespace st {

namespace {
eng::FieldDef tons(const char16_t *name) { return {QString::fromUtf16(name), 'N', 10, 2}; }
eng::FieldDef trips(const char16_t *name) { return {QString::fromUtf16(name), 'N', 6, 0}; }

// A day filled in a date text column: it starts with a digit of its year
// (the empty date is blanks and points, or nothing).
QString filled(const QString &column)
{
    return QStringLiteral("SUBSTR(%1, 1, 1) BETWEEN '0' AND '9'").arg(column);
}
} // namespace

eng::FieldList truckMonthFields()
{
    // The order is that of the query's select list: two keys, then fourteen figures.
    return {{QStringLiteral("CNO"), 'C', 4, 0}, {QStringLiteral("NAME"), 'C', 10, 0},
            tons(u"출하량"),    trips(u"회전수"),    tons(u"회차량"),    trips(u"회차수"),
            tons(u"총출하량"),  trips(u"총회전수"),  tons(u"삭제량"),    trips(u"삭제수"),
            tons(u"월_출하량"), trips(u"월_회전수"), trips(u"일Km이상"), trips(u"월Km이상"),
            trips(u"일물차"),   trips(u"월물차")};
}

QStringList truckMonthFigures()
{
    QStringList out;
    const eng::FieldList f = truckMonthFields();
    for (int i = 2; i < f.size(); ++i)
        out << f[i].name;
    return out;
}

QString truckMonthSql()
{
    // The slips grouped by truck and driver, then the water-truck runs
    // grouped the same way (their rows are added to the truck's in code).
    // Parameters: the day once for every day column, the range twice for
    // the slips, the day and the range for the runs.
    const QString ydate = filled(QStringLiteral("YDATE"));
    // A slip's day is YDATE when that is filled and DATE otherwise. Each use of this text puts one
    // more question mark into the query.
    const QString onDay = QStringLiteral("(CASE WHEN %1 THEN YDATE ELSE DATE END) = ? AND ").arg(ydate);
    const QString counted = QStringLiteral("CHEK <> 1 AND CHEK <> 5"), ret = QStringLiteral("CHEK = 1 AND TRIM(CHEK_CONT) = '회차'");
    const QString del = QStringLiteral("CHEK = 1 AND TRIM(CHEK_CONT) <> '회차'");
    // With load the matching slips' LUBE is summed; without it each matching slip adds 1.
    auto sum = [](const QString &when, bool load) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(when, load ? QStringLiteral("LUBE") : QStringLiteral("1"));
    };
    // The parentheses around the OR matter: AND binds tighter, so without them returns of the
    // whole range would count as the day's. The month columns carry no date test because the WHERE
    // clause has already cut the rows to the range. The two closing zeros hold the places of the
    // run counts, which the second SELECT fills.
    const QStringList slips = {
        sum(onDay + counted, true),
        sum(onDay + counted, false),
        sum(onDay + ret, true),
        sum(onDay + ret, false),
        sum(onDay + QStringLiteral("(%1 OR %2)").arg(counted, ret), true),
        sum(onDay + QStringLiteral("(%1 OR %2)").arg(counted, ret), false),
        sum(onDay + del, true),
        sum(onDay + del, false),
        sum(counted, true),
        sum(counted, false),
        sum(onDay + counted + QStringLiteral(" AND HON = 1"), false),
        sum(counted + QStringLiteral(" AND HON = 1"), false),
        QStringLiteral("0"),
        QStringLiteral("0"),
    };
    return QStringLiteral("SELECT CNO, NAME, %1 FROM SONGJANG "
                          "WHERE ((%2 AND YDATE >= ? AND YDATE <= ?) OR (NOT %2 AND DATE >= ? AND DATE <= ?)) "
                          "AND NOT (CODE = 0 AND TRIM(SCODE || SAHO || HCODE || HYUN) = '') GROUP BY CNO, NAME "
                          "UNION ALL "
                          "SELECT CNO, NAME, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, SUM(CASE WHEN WDATE = ? THEN 1 ELSE 0 END), COUNT(*) "
                          "FROM WATOR WHERE WDATE >= ? AND WDATE <= ? AND CHEK <> 1 AND CHEK <> 5 GROUP BY CNO, NAME")
        .arg(slips.join(QStringLiteral(", ")), ydate);
}

eng::SqlParams truckMonthParams(const QDate &first, const QDate &day)
{
    // Bound by position: b for the day columns, a and b for each half of the OR, then b, a, b for
    // the runs, sixteen values in all. For 2024.03.15, a is 2024.03.01. Another day column needs
    // another b in front.
    const QString a = eng::dateText(first), b = eng::dateText(day);
    // Nine day columns of the slips.
    return {b, b, b, b, b, b, b, b, b, a, b, a, b, b, a, b};
}

std::unique_ptr<eng::MemCursor> truckMonthRows(eng::Connection &c, const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    const eng::SqlRows rows = c.query(truckMonthSql(), truckMonthParams(first, day));
    const eng::FieldList fields = truckMonthFields();
    auto out = std::make_unique<eng::MemCursor>(QStringLiteral("myResult2"), fields);
    std::vector<QVector<eng::Value>> data;
    data.reserve(rows.rows.size());
    QHash<QString, size_t> truckRow; // truck and driver -> row of data
    for (const QVector<QVariant> &r : rows.rows) {
        const QString cno = eng::trimRight(r.value(0).toString()), name = eng::trimRight(r.value(1).toString());
        const QString key = cno + QChar(0) + name;
        auto it = truckRow.constFind(key);
        if (it == truckRow.constEnd()) {
            QVector<eng::Value> v{eng::Value(cno), eng::Value(name)};
            for (int i = 2; i < fields.size(); ++i)
                v << eng::Value(0.0);
            // data.size() is read before push_back, so it is the index of the row about to be
            // added.
            it = truckRow.insert(key, data.size());
            data.push_back(std::move(v));
        }
        QVector<eng::Value> &v = data[*it];
        // A truck can come twice, from slips and from runs; each result holds zeros where the
        // other has figures, so adding joins them. Rounding at each step keeps binary fractions
        // from piling up.
        for (int i = 2; i < fields.size(); ++i)
            v[i] = eng::Value(eng::roundHalfAway(v[i].toNumber() + r.value(i).toDouble(), fields[i].decimals));
    }
    // Drivers of one truck in CP949 byte order, as the old stations sorted names.
    std::stable_sort(data.begin(), data.end(), [](const QVector<eng::Value> &a, const QVector<eng::Value> &b) {
        // A non-zero compare of the numbers settles the order; names decide only between equal
        // numbers.
        if (const int c = eng::cp949::compare(a[0].toText(), b[0].toText()))
            return c < 0;
        return eng::cp949::lessThan(a[1].toText(), b[1].toText());
    });
    out->loadRows(data);
    out->goTop();
    return out;
}

std::unique_ptr<eng::MemCursor> reloadTruckMonth(Station &s, const QDate &day)
{
    eng::DataSources *data = s.data();
    // Checked before the globals change, so a missing connection leaves the old range standing.
    if (!data)
        throw eng::EngineError(eng::ErrConnectionInvalid, QStringLiteral("서버 연결이 없습니다 (chul)"),
                               QStringLiteral("임시송장1"));
    eng::Container &c = data->container();
    const QDate first(day.year(), day.month(), 1);
    // s_date and e_date are the parameter names in the view filters below.
    s.g().s_date = first;
    s.g().e_date = day;
    const QString slips = QStringLiteral("((%1 AND YDATE >= ?s_date AND YDATE <= ?e_date) OR (NOT %1 AND DATE >= ?s_date "
                                         "AND DATE <= ?e_date))")
                              .arg(filled(QStringLiteral("YDATE")));
    eng::ViewDef song = c.tableView(QStringLiteral("임시송장1"), QStringLiteral("chul"), QStringLiteral("SONGJANG"), slips);
    song.updatable = false;
    c.defineView(song);
    eng::ViewDef runs = c.tableView(QStringLiteral("임시물차"), QStringLiteral("chul"), QStringLiteral("WATOR"),
                                    QStringLiteral("WDATE >= ?s_date AND WDATE <= ?e_date"));
    runs.updatable = false;
    c.defineView(runs);
    return truckMonthRows(data->namedConnection(QStringLiteral("chul")), day);
}

QList<double> truckMonthTotals(const eng::Cursor &rows)
{
    QList<int> fields;
    for (const QString &f : truckMonthFigures())
        fields << rows.requireField(f);
    // One sum per figure, in the order of truckMonthFigures; an empty list gives zeros.
    QList<double> sums(fields.size(), 0.0);
    rows.eachRow([&](const eng::Record &r) {
        for (int i = 0; i < fields.size(); ++i)
            sums[i] += r.value(fields[i]).toNumber();
    });
    // Rounded once after summing; the counts are whole numbers and do not change.
    for (double &v : sums)
        v = eng::roundHalfAway(v, 2);
    return sums;
}

} // namespace st
