// Table-file benchmark: open + filtered scan + sum of a 5,000-row day file,
// 10,000 appends (each written before the call returns), and the same work
// with python3-dbf on the same files for a reference.
#include "engine/expression.h"
#include "engine/local_table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace eng;

namespace {

FieldList dayFields()
{
    return {{QStringLiteral("DATE"), 'D', 8, 0},      {QStringLiteral("CODE"), 'N', 2, 0},
            {QStringLiteral("SONG_NO"), 'N', 5, 0},   {QStringLiteral("CAR_NO"), 'C', 10, 0},
            {QStringLiteral("GERAE"), 'C', 30, 0},    {QStringLiteral("HYUN"), 'C', 30, 0},
            {QStringLiteral("LUBE"), 'N', 7, 2},      {QStringLiteral("HON"), 'N', 1, 0},
            {QStringLiteral("법인코드"), 'C', 3, 0},  {QStringLiteral("CHEK"), 'N', 1, 0},
            {QStringLiteral("BHAP"), 'C', 85, 0},     {QStringLiteral("TIME"), 'C', 4, 0}};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir tmp;
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    QDir().mkpath(dir);
    const QString day = dir + QStringLiteral("/SO240307.DBF");

    // The day file: 5,000 slips in one go.
    LocalTable::create(day, dayFields());
    {
        MemCursor src(QStringLiteral("src"), dayFields());
        std::vector<QVector<Value>> rows;
        for (int i = 0; i < 5000; ++i)
            rows.push_back({QDate(2024, 3, 7), i % 60, i + 1, QStringLiteral("12가%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                            QStringLiteral("곰달건설 %1").arg(i % 300), QStringLiteral("현장 %1").arg(i % 120), 10.0 + (i % 13) * 0.5,
                            i % 3, i % 4 == 0 ? QString() : (i % 4 == 1 ? QStringLiteral("002") : QStringLiteral("001")), i % 10 == 0 ? 1 : 0,
                            QStringLiteral("밀입도 아스콘 #78 WC-1"), QStringLiteral("0930")});
        src.loadRows(rows);
        LocalTable t(day, LocalTable::Mode::Exclusive);
        t.appendFrom(src);
    }

    // Open + filtered scan + sum, as the day totals do it.
    std::vector<double> scans;
    double sum = 0;
    int n = 0;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer clock;
        clock.start();
        LocalTable t(day);
        setFilter(t, QStringLiteral("  ( 법인코드='001' .OR. EMPTY(법인코드) ) .and. hon=0 .and. CHEK <> 1"));
        sum = 0;
        n = 0;
        const int lube = t.requireField(u"LUBE");
        t.scan([&](Cursor &c) {
            sum += c.value(lube).toNumber();
            ++n;
        });
        t.close();
        scans.push_back(double(clock.nsecsElapsed()) / 1e6);
    }

    // 10,000 appends, each row and field written before the call returns.
    const FieldList qf{{QStringLiteral("CODE"), 'N', 2, 0}, {QStringLiteral("CAR_NO"), 'C', 10, 0}, {QStringLiteral("LUBE"), 'N', 7, 2},
                       {QStringLiteral("HON"), 'N', 1, 0},  {QStringLiteral("BHAP"), 'C', 85, 0}};
    const QString q = LocalTable::create(dir + QStringLiteral("/append.dbf"), qf);
    QElapsedTimer clock;
    clock.start();
    {
        LocalTable t(q);
        const QString bhap(40, QChar(0xAC00));
        for (int i = 0; i < 10000; ++i) {
            t.appendBlank();
            t.replace(0, i % 99);
            t.replace(1, QStringLiteral("12가%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
            t.replace(2, 12.5 + i % 7);
            t.replace(3, i % 3);
            t.replace(4, bhap);
        }
        t.close();
    }
    const double appendMs = double(clock.nsecsElapsed()) / 1e6;

    std::printf("day file (5,000 rows): open + filtered scan + sum: median %.2f ms (first %.2f ms), %d rows, sum %.2f\n",
                median(scans), scans.front(), n, sum);
    std::printf("10,000 appends (shared, 5 fields each, written at once): %.1f ms\n", appendMs);

    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral(TAVO_SOURCE_DIR "/bench/dbf/bench_py.py"), day, dir + QStringLiteral("/py_append")});
    if (py.waitForFinished(600000) && py.exitCode() == 0) {
        const QJsonObject o = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
        const double pScan = o.value(QLatin1String("scan_ms")).toDouble();
        const double pAppend = o.value(QLatin1String("append_ms")).toDouble();
        std::printf("python3-dbf: scan + sum %.1f ms (%d rows, sum %.2f), 10,000 appends %.1f ms\n", pScan,
                    o.value(QLatin1String("rows")).toInt(), o.value(QLatin1String("sum")).toDouble(), pAppend);
        std::printf("ratio python3-dbf / ours: scan %.1fx, appends %.1fx\n", pScan / median(scans), pAppend / appendMs);
    } else {
        std::printf("python3-dbf reference failed: %s\n", py.readAllStandardError().constData());
    }
    return 0;
}
