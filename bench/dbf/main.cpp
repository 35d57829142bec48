// Table-file benchmark (not a test), in one run:
// - a 5,000-row day file: open + filtered scan + sum in process (target
//   under 10 ms), beside python3-dbf on the same file;
// - 10,000 appends, each written before the call returns, beside python3-dbf;
// - a 100,000-row table: the whole process of open + filtered scan + sum
//   (this program started again as a child) against the sqlite3 shell on the
//   same rows (target within 5 times), and its peak memory above the same
//   process on a one-row table against the file size (target within 1.5
//   times), beside python3-dbf.
//
//   dbf_bench [FOLDER]          the benchmark (FOLDER keeps the files)
//   dbf_bench --scan TABLE      one open + filtered scan + sum (the child)
#include "bench/common/measure.h"
#include "engine/connection.h"
#include "engine/error.h"
#include "engine/expression.h"
#include "engine/local_table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace eng;

namespace {

// Has to select the same rows as kSqlFilter, or the scan and the sqlite3 shell would do different
// work. On the rows of dayRow it passes 13 of every 60, so 1,084 of the 5,000-row day file.
const QString kFilter = QStringLiteral("  ( 법인코드='001' .OR. EMPTY(법인코드) ) .and. hon=0 .and. CHEK <> 1");
const QString kSqlFilter = QStringLiteral("(\"법인코드\" = '001' OR trim(\"법인코드\") = '') AND hon = 0 AND chek <> 1");
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kPyScript = QStringLiteral(TAVO_SOURCE_DIR "/bench/dbf/bench_py.py");

// The order is a contract: dayRow gives its values by position, and makeSqlite pairs field k with
// value k. A field added or moved here needs the same change in dayRow.
FieldList dayFields()
{
    return {{QStringLiteral("DATE"), 'D', 8, 0},      {QStringLiteral("CODE"), 'N', 2, 0},
            {QStringLiteral("SONG_NO"), 'N', 5, 0},   {QStringLiteral("CAR_NO"), 'C', 10, 0},
            {QStringLiteral("GERAE"), 'C', 30, 0},    {QStringLiteral("HYUN"), 'C', 30, 0},
            {QStringLiteral("LUBE"), 'N', 7, 2},      {QStringLiteral("HON"), 'N', 1, 0},
            {QStringLiteral("법인코드"), 'C', 3, 0},  {QStringLiteral("CHEK"), 'N', 1, 0},
            {QStringLiteral("BHAP"), 'C', 85, 0},     {QStringLiteral("TIME"), 'C', 4, 0}};
}

// The row depends on i alone, so the table file and the SQLite file hold the same data without
// being copied from each other. The remainders mix the filter's cases: row 3 has HON 0, entity
// "001" and CHEK 0 and passes, row 9 fails on entity "002", and row 30 fails on CHEK 1.
QVector<Value> dayRow(int i)
{
    return {QDate(2024, 3, 7), i % 60, i % 99999 + 1, QStringLiteral("12가%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
            QStringLiteral("곰달건설 %1").arg(i % 300), QStringLiteral("현장 %1").arg(i % 120), 10.0 + (i % 13) * 0.5,
            i % 3, i % 4 == 0 ? QString() : (i % 4 == 1 ? QStringLiteral("002") : QStringLiteral("001")), i % 10 == 0 ? 1 : 0,
            QStringLiteral("밀입도 아스콘 #78 WC-1"), QStringLiteral("0930")};
}

// A table of the day fields with n rows, appended in blocks.
QString makeTable(const QString &path, int n)
{
    const QString p = LocalTable::create(path, dayFields());
    LocalTable t(p, LocalTable::Mode::Exclusive);
    // Only one block of rows is held in memory at a time. std::min cuts the last block short:
    // 5,000 rows make a single block of 0 to 4999, 100,000 rows make ten.
    for (int from = 0; from < n; from += 10000) {
        MemCursor src(QStringLiteral("src"), dayFields());
        std::vector<QVector<Value>> rows;
        for (int i = from; i < std::min(n, from + 10000); ++i)
            rows.push_back(dayRow(i));
        src.loadRows(rows);
        t.appendFrom(src);
    }
    // The exclusive opening ends here, before the path goes to scanTable, the child processes and
    // the Python script, which open the file themselves.
    t.close();
    return p;
}

// The same rows in an SQLite file, for the sqlite3 shell.
void makeSqlite(const QString &file, int n)
{
    // A folder given on the command line keeps its files, and CREATE TABLE would fail on the table
    // left by an earlier run.
    QFile::remove(file);
    auto c = Connection::openSqlite(file);
    const FieldList f = dayFields();
    QStringList cols, marks;
    for (const FieldDef &d : f) {
        cols << QStringLiteral("\"%1\" %2").arg(d.name.toLower(), d.type == 'N' ? QStringLiteral("NUMERIC") : QStringLiteral("TEXT"));
        marks << QStringLiteral("?");
    }
    c->exec(QStringLiteral("CREATE TABLE day (%1)").arg(cols.join(u',')));
    // One transaction around all the inserts; otherwise SQLite would commit each row on its own,
    // which is far slower for 100,000 rows.
    c->begin();
    const QString sql = QStringLiteral("INSERT INTO day VALUES (%1)").arg(marks.join(u','));
    for (int i = 0; i < n; ++i) {
        const QVector<Value> row = dayRow(i);
        SqlParams p;
        for (int k = 0; k < f.size(); ++k)
            p << toSqlValue(f[k].coerce(row[k]));
        c->exec(sql, p);
    }
    c->commit();
    // Leaves the rows in the one database file, with no write-ahead log beside it for the shell to
    // read. It comes after the commit because SQLite cannot leave WAL mode inside a transaction.
    c->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

struct ScanResult {
    int rows = 0;
    double sum = 0;
};

// The measured work, shared by the in-process runs and the --scan child. The table is opened anew
// on each call, so the cost of opening is part of every figure.
ScanResult scanTable(const QString &path)
{
    LocalTable t(path);
    setFilter(t, kFilter);
    ScanResult r;
    // The field is looked up once, before the scan, so that the loop reads it by index and does no
    // name search per row.
    const int lube = t.requireField(u"LUBE");
    t.scan([&](Cursor &c) {
        r.sum += c.value(lube).toNumber();
        ++r.rows;
    });
    t.close();
    return r;
}

// Sorts its own copy, so the caller's runs stay in order. v must not be empty; nine runs give
// v[4], and an even count gives the upper of the two middle values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Output that is not a JSON object gives an empty one, whose numbers then read as 0.
QJsonObject json(const bench::Child &c)
{
    return QJsonDocument::fromJson(c.out).object();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--scan") {
        try {
            const ScanResult r = scanTable(QString::fromLocal8Bit(argv[2]));
            // The parent splits this line by position: rows, sum, peak memory in MiB. A change of
            // order here needs the same change where oursOut is read.
            std::printf("%d %.2f %.2f\n", r.rows, r.sum, bench::selfPeakMiB());
            return 0;
        } catch (const EngineError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
    }
    const QString self = QString::fromLocal8Bit(argv[0]);
    QTemporaryDir tmp;
    // Without an argument the files go to the temporary folder, which is removed when main
    // returns.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    QDir().mkpath(dir);
    bool met = true;

    // The day file: 5,000 slips; open + filtered scan + sum in process.
    const QString day = makeTable(dir + QStringLiteral("/SO240307.DBF"), 5000);
    std::vector<double> scans;
    ScanResult dayResult;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer clock;
        clock.start();
        dayResult = scanTable(day);
        scans.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("day file (5,000 rows): %d rows pass, sum %.2f; first run %.2f ms\n", dayResult.rows, dayResult.sum, scans.front());
    // The report stands before "&& met" so that it still runs and prints after an earlier target
    // was missed.
    met = bench::reportLimit("day file 5,000 rows: open + scan + sum (median)", median(scans), "ms", 10) && met;
    const bench::Child pyDay = bench::runChild(kPython, {kPyScript, QStringLiteral("scan"), day});
    if (pyDay.ok)
        bench::compare("  beside python3-dbf (in its process)", median(scans), "ms", "python3-dbf", json(pyDay).value(u"ms").toDouble());
    else
        std::printf("python3-dbf reference failed: %s\n", pyDay.err.constData());

    // 10,000 appends, each row and field written before the call returns.
    const FieldList qf{{QStringLiteral("CODE"), 'N', 2, 0}, {QStringLiteral("CAR_NO"), 'C', 10, 0}, {QStringLiteral("LUBE"), 'N', 7, 2},
                       {QStringLiteral("HON"), 'N', 1, 0},  {QStringLiteral("BHAP"), 'C', 85, 0}};
    // The file is created before the clock starts; the time covers opening it, the appends and the
    // close.
    const QString q = LocalTable::create(dir + QStringLiteral("/append.dbf"), qf);
    QElapsedTimer clock;
    clock.start();
    {
        LocalTable t(q);
        const QString bhap(40, QChar(0xAC00));
        for (int i = 0; i < 10000; ++i) {
            t.appendBlank();
            // The numbers 0 to 4 are positions in qf, so they must follow its order.
            t.replace(0, i % 99);
            t.replace(1, QStringLiteral("12가%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
            t.replace(2, 12.5 + i % 7);
            t.replace(3, i % 3);
            t.replace(4, bhap);
        }
        t.close();
    }
    const double appendMs = double(clock.nsecsElapsed()) / 1e6;
    const bench::Child pyAppend = bench::runChild(kPython, {kPyScript, QStringLiteral("append"), dir + QStringLiteral("/py_append")});
    if (pyAppend.ok)
        bench::compare("10,000 appends (5 fields each, written at once)", appendMs, "ms", "python3-dbf", json(pyAppend).value(u"ms").toDouble());

    // 100,000 rows: the whole process against the sqlite3 shell, and the
    // peak memory above the same process on a one-row table.
    const QString big = makeTable(dir + QStringLiteral("/BIG.DBF"), 100000);
    // The one-row run costs the memory of the program and its libraries. Subtracting its peak from
    // that of the big run leaves what the table itself adds.
    const QString one = makeTable(dir + QStringLiteral("/ONE.DBF"), 1);
    const QString lite = dir + QStringLiteral("/big.sqlite");
    makeSqlite(lite, 100000);
    const double fileMiB = double(QFileInfo(big).size()) / (1024.0 * 1024.0);
    // Ours and the shell both get five tries, so their wall times compare on equal terms. The
    // one-row run serves only for its peak memory.
    const bench::Child ours = bench::bestOf(5, self, {QStringLiteral("--scan"), big});
    const bench::Child base = bench::bestOf(3, self, {QStringLiteral("--scan"), one});
    const bench::Child shell = bench::bestOf(5, QStringLiteral("sqlite3"),
                                             {lite, QStringLiteral("SELECT count(*), printf('%.2f', sum(lube)) FROM day WHERE ") + kSqlFilter});
    // Both targets below rest on these two runs, so a failure ends the benchmark with 1. The
    // message is that of the big scan if it failed, else that of the one-row scan.
    if (!ours.ok || !base.ok) {
        std::printf("the scan child failed: %s\n", (ours.ok ? base : ours).err.constData());
        return 1;
    }
    // simplified() drops the line end before the split. value() gives an empty text for a missing
    // field, which becomes 0 as a number.
    const QList<QByteArray> oursOut = ours.out.simplified().split(' ');
    const double oursPeak = oursOut.value(2).toDouble(), basePeak = base.out.simplified().split(' ').value(2).toDouble();
    std::printf("100,000 rows (%.1f MiB): ours %s %s\n", fileMiB, oursOut.value(0).constData(), oursOut.value(1).constData());
    if (shell.ok)
        std::printf("                       sqlite3 shell %s", QByteArray(shell.out).replace('|', ' ').constData());
    else
        std::printf("sqlite3 shell failed: %s\n", shell.err.constData());
    met = bench::report("100,000 rows: process open + scan + sum", ours.wallMs, "ms", "sqlite3 shell process", shell.wallMs, 5) && met;
    // The limit grows with the file: a 20 MiB table would allow 30 MiB above the one-row run.
    met = bench::report("100,000 rows: peak memory above one-row run", oursPeak - basePeak, "MiB", "the file", fileMiB, 1.5) && met;
    std::printf("  (peak %.1f MiB, the same process on a one-row table %.1f MiB)\n", oursPeak, basePeak);
    const bench::Child pyBig = bench::runChild(kPython, {kPyScript, QStringLiteral("scan"), big});
    if (pyBig.ok) {
        bench::compare("  beside python3-dbf: process time", ours.wallMs, "ms", "python3-dbf process", pyBig.wallMs);
        bench::compare("  beside python3-dbf: peak memory", oursPeak, "MiB", "python3-dbf", json(pyBig).value(u"peak_kib").toDouble() / 1024.0);
    }
    std::printf("%s\n", met ? "every target met" : "some targets MISSED");
    // 3 tells a missed target apart from 1, which stands for a scan that failed.
    return met ? 0 : 3;
}
