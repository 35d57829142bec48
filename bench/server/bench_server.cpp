// A full work day of 99 schedules and 3,000 slips (and as many on the day
// before): requery() of the views 예정 and 송장 against the same SELECT run
// directly on the connection, on SQLite and, when the cluster of
// scripts/test is up (TAVO_PG_*), on PostgreSQL through ODBC.
// Targets: under 200 ms each and at most 1.5 times the raw query. The raw
// query is timed twice: streamed (values read and dropped) and kept
// (Connection::query, rows kept in memory as a view keeps them, each run
// replacing the rows of the run before, as a re-query does). On
// PostgreSQL the view fetches each row as one packed JSON text; the plain
// column SELECT of the same rows is timed too, and is the baseline there.
//
//   bench_server [runs]
#include "engine/connection.h"
#include "engine/container.h"
#include "engine/credentials.h"
#include "engine/schema.h"
#include "engine/viewcursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace eng;

namespace {

const QString kDay = QStringLiteral("2024.03.07");
const QString kDayBefore = QStringLiteral("2024.03.06");

// A work day holds at most 99 schedules: its numbers are unique (1 to 99).
constexpr int kSchedulesPerDay = 99;

void fill(Connection &c, const Container &ct, const QString &day, int schedules, int slips)
{
    auto insert = [&](const QString &table, int n, const std::function<QVariant(const FieldDef &, int)> &value) {
        const TableDef *t = ct.schema().table(table);
        QStringList cols, marks;
        for (const FieldDef &f : t->columns) {
            cols << sqlName(f.name);
            marks << QStringLiteral("?");
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(sqlName(table), cols.join(u','), marks.join(u','));
        for (int i = 0; i < n; ++i) {
            SqlParams p;
            for (const FieldDef &f : t->columns)
                p << value(f, i);
            c.exec(sql, p);
        }
    };
    auto value = [&](const FieldDef &f, int i) -> QVariant {
        if (f.type == 'D')
            return day;
        if (f.type == 'N')
            return f.name == QLatin1String("CODE") ? double(i % 99 + 1) : double((i * 7) % (f.width - f.decimals > 2 ? 90 : 9)) + (f.decimals ? 0.25 : 0.0);
        // Texts as the stations store them: padded to the column's width.
        QString t = f.name == QLatin1String("SAHO") || f.name == QLatin1String("HYUN")
            ? QStringLiteral("거래처 %1 현장").arg(i)
            : QString(QLatin1Char(char('A' + i % 26))).repeated(std::min(f.width, 4));
        return f.coerce(Value(t)).toText();
    };
    c.begin();
    insert(QStringLiteral("YEJUNG"), schedules, value);
    insert(QStringLiteral("SONGJANG"), slips, value);
    c.commit();
}

double rawQuery(Connection &c, const QString &sql, const SqlParams &params)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q = c.run(sql, params);
    const int n = q.record().count();
    qint64 sink = 0;
    while (q.next())
        for (int i = 0; i < n; ++i)
            sink += q.value(i).isNull() ? 0 : 1;
    const double ms = t.nsecsElapsed() / 1e6;
    if (sink < 0)
        std::puts("");
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs the query and keeps its rows in place of the previous result, as a
// re-query replaces the rows of a view (the old rows are freed in the time).
double keptQuery(Connection &c, const QString &sql, const SqlParams &params, SqlRows &previous)
{
    QElapsedTimer t;
    t.start();
    previous = c.query(sql, params);
    return t.nsecsElapsed() / 1e6;
}

bool bench(const char *backend, Connection &c, const Container &ct, int runs)
{
    bool ok = true;
    for (const QString &name : {QStringLiteral("예정"), QStringLiteral("송장")}) {
        ViewCursor v(ct.requireView(name), c, [](const QString &) { return Value(kDay); });
        v.open();
        std::vector<double> stream, kept, plain, view;
        SqlRows keptRows, plainRows;
        const bool packed = v.selectSql() != v.plainSelectSql();
        for (int i = 0; i < runs; ++i) {
            stream.push_back(rawQuery(c, v.selectSql(), v.lastParameters()));
            kept.push_back(keptQuery(c, v.selectSql(), v.lastParameters(), keptRows));
            if (packed)
                plain.push_back(keptQuery(c, v.plainSelectSql(), v.lastParameters(), plainRows));
            QElapsedTimer t;
            t.start();
            v.requery();
            view.push_back(t.nsecsElapsed() / 1e6);
        }
        const double s = median(stream), k = median(kept), w = median(view);
        const double base = packed ? median(plain) : k;
        const bool hit = w < 200.0 && w <= 1.5 * base;
        ok = ok && hit;
        std::printf("%-10s %-4s rows %5d | same SELECT: streamed %6.1f ms, kept %6.1f ms", backend, qPrintable(name),
                    v.recordCount(), s, k);
        if (packed)
            std::printf(" | plain column SELECT kept %6.1f ms", median(plain));
        std::printf(" | requery %6.1f ms | ratio %.2f (vs streamed %.2f) %s\n", w, w / base, w / s, hit ? "ok" : "MISSED");
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const Container ct = Container::load(QStringLiteral(TAVO_SOURCE_DIR "/install/container.json"));
    bool ok = true;
    try {
        QTemporaryDir dir;
        auto lite = Connection::openSqlite(dir.filePath(QStringLiteral("shipping.sqlite")), QStringLiteral("tavo출하_A"));
        ct.schema().create(*lite, QStringLiteral("shipping"));
        fill(*lite, ct, kDay, kSchedulesPerDay, 3000);
        fill(*lite, ct, kDayBefore, kSchedulesPerDay, 3000);
        ok = bench("sqlite", *lite, ct, runs) && ok;

        if (!qEnvironmentVariableIsEmpty("TAVO_PG_SHIPPING_DSN")) {
            DataSourceSettings d;
            d.kind = DataSourceSettings::Kind::Odbc;
            d.name = d.dsn = qEnvironmentVariable("TAVO_PG_SHIPPING_DSN");
            auto pg = Connection::open(d, qEnvironmentVariable("TAVO_PG_LOGIN"), readCredentials(qEnvironmentVariable("TAVO_PG_CREDENTIALS")));
            pg->exec(QStringLiteral("DELETE FROM \"yejung\""));
            pg->exec(QStringLiteral("DELETE FROM \"songjang\""));
            fill(*pg, ct, kDay, kSchedulesPerDay, 3000);
            fill(*pg, ct, kDayBefore, kSchedulesPerDay, 3000);
            pg->exec(QStringLiteral("ANALYZE"));
            ok = bench("postgresql", *pg, ct, runs) && ok;
            pg->exec(QStringLiteral("DELETE FROM \"yejung\""));
            pg->exec(QStringLiteral("DELETE FROM \"songjang\""));
        } else {
            std::printf("postgresql: not configured (run under scripts/test or export TAVO_PG_*)\n");
        }
    } catch (const EngineError &e) {
        std::fprintf(stderr, "bench_server: %s\n", qPrintable(e.message()));
        return 1;
    }
    return ok ? 0 : 3;
}
