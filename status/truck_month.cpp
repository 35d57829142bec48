#include "status/truck_month.h"

#include "data/station.h"
#include "engine/container.h"
#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/datasources.h"
#include "engine/error.h"
#include "engine/numbers.h"

#include <algorithm>

namespace st {

namespace {
eng::FieldDef tons(const char16_t *name) { return {QString::fromUtf16(name), 'N', 10, 2}; }
eng::FieldDef trips(const char16_t *name) { return {QString::fromUtf16(name), 'N', 6, 0}; }

// A day filled in a date text column: digits left once blanks and points go.
QString filled(const QString &column)
{
    return QStringLiteral("REPLACE(REPLACE(%1, ' ', ''), '.', '') <> ''").arg(column);
}
} // namespace

eng::FieldList truckMonthFields()
{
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
    // One row per slip or run: its truck, load, kind of trip (c counted,
    // r return trip, d deletion, o no column, w water run), product kind
    // and whether it lies on the chosen day. Parameters: the day, then the
    // range twice for the slips and once for the runs.
    const QString day = QStringLiteral("CASE WHEN %1 THEN YDATE ELSE DATE END").arg(filled(QStringLiteral("YDATE")));
    const QString rows =
        QStringLiteral(
            "SELECT CNO AS cno, NAME AS name, LUBE AS lube, HON AS hon, "
            "CASE WHEN CHEK = 1 AND TRIM(CHEK_CONT) = '회차' THEN 'r' WHEN CHEK = 1 THEN 'd' "
            "WHEN CHEK = 5 THEN 'o' ELSE 'c' END AS k, "
            "CASE WHEN %1 = ? THEN 1 ELSE 0 END AS today "
            "FROM SONGJANG WHERE ((%2 AND YDATE >= ? AND YDATE <= ?) OR (NOT %2 AND DATE >= ? AND DATE <= ?)) "
            "AND NOT (CODE = 0 AND TRIM(SCODE) = '' AND TRIM(SAHO) = '' AND TRIM(HCODE) = '' AND TRIM(HYUN) = '') "
            "UNION ALL "
            "SELECT CNO, NAME, 0, 0, 'w', CASE WHEN WDATE = ? THEN 1 ELSE 0 END "
            "FROM WATOR WHERE WDATE >= ? AND WDATE <= ? AND CHEK <> 1 AND CHEK <> 5")
            .arg(day, filled(QStringLiteral("YDATE")));
    auto sum = [](const QString &when, bool load) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(when, load ? QStringLiteral("lube") : QStringLiteral("1"));
    };
    const QString d = QStringLiteral("today = 1 AND ");
    const QStringList figures = {
        sum(d + QStringLiteral("k = 'c'"), true),
        sum(d + QStringLiteral("k = 'c'"), false),
        sum(d + QStringLiteral("k = 'r'"), true),
        sum(d + QStringLiteral("k = 'r'"), false),
        sum(d + QStringLiteral("k IN ('c', 'r')"), true),
        sum(d + QStringLiteral("k IN ('c', 'r')"), false),
        sum(d + QStringLiteral("k = 'd'"), true),
        sum(d + QStringLiteral("k = 'd'"), false),
        sum(QStringLiteral("k = 'c'"), true),
        sum(QStringLiteral("k = 'c'"), false),
        sum(d + QStringLiteral("k = 'c' AND hon = 1"), false),
        sum(QStringLiteral("k = 'c' AND hon = 1"), false),
        sum(d + QStringLiteral("k = 'w'"), false),
        sum(QStringLiteral("k = 'w'"), false),
    };
    return QStringLiteral("SELECT cno, name, %1 FROM (%2) t GROUP BY cno, name ORDER BY cno, name")
        .arg(figures.join(QStringLiteral(", ")), rows);
}

eng::SqlParams truckMonthParams(const QDate &first, const QDate &day)
{
    const QString a = eng::dateText(first), b = eng::dateText(day);
    return {b, a, b, a, b, b, a, b};
}

std::unique_ptr<eng::MemCursor> truckMonthRows(eng::Connection &c, const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    const eng::SqlRows rows = c.query(truckMonthSql(), truckMonthParams(first, day));
    const eng::FieldList fields = truckMonthFields();
    auto out = std::make_unique<eng::MemCursor>(QStringLiteral("myResult2"), fields);
    std::vector<QVector<eng::Value>> data;
    data.reserve(rows.rows.size());
    for (const QVector<QVariant> &r : rows.rows) {
        QVector<eng::Value> v;
        v.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant q = r.value(i);
            if (fields[i].type == 'C')
                v << eng::Value(eng::trimRight(q.toString()));
            else
                v << eng::Value(eng::roundHalfAway(q.toDouble(), fields[i].decimals));
        }
        data.push_back(std::move(v));
    }
    // Drivers of one truck in CP949 byte order, as the old stations sorted names.
    std::stable_sort(data.begin(), data.end(), [](const QVector<eng::Value> &a, const QVector<eng::Value> &b) {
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
    if (!data)
        throw eng::EngineError(eng::ErrConnectionInvalid, QStringLiteral("서버 연결이 없습니다 (chul)"),
                               QStringLiteral("임시송장1"));
    eng::Container &c = data->container();
    const QDate first(day.year(), day.month(), 1);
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
    QList<double> sums(fields.size(), 0.0);
    rows.eachRow([&](const eng::Record &r) {
        for (int i = 0; i < fields.size(); ++i)
            sums[i] += r.value(fields[i]).toNumber();
    });
    for (double &v : sums)
        v = eng::roundHalfAway(v, 2);
    return sums;
}

} // namespace st
