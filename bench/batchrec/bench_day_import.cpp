// The batch-record day import at size: SONGJANG with 80,000 slips over a
// year, 3,000 of them (both plants, a tenth with mortar) on the chosen day,
// on SQLite. The import (view 슈퍼, the mapping, SUPPAN written) against a
// hand-written SELECT with the same filter fetched with QSqlQuery and
// appended to the same table: at most 3x, and under 1 s.
// Usage: bench_day_import
#include "server/serverfixture.h"

#include "batchrec/day_import.h"
#include "data/local_layouts.h"
#include "engine/dates.h"
#include "engine/local_table.h"
#include "engine/viewcursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

using namespace st::batchrec;

// Fills a SQLite database with slips, then runs the import and the hand-written query in turn for
// three rounds, keeping the fastest time of each. Both write to the same SUPPAN table, so the
// second has to empty it first. The exit code is 0 only when the time limit and the ratio are both
// met.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // Declared before the connection and the table, so it is destroyed after them and the folder
    // is removed last.
    QTemporaryDir tmp;
    auto c = eng::Connection::openSqlite(tmp.filePath(QStringLiteral("shipping.sqlite")));
    tst::schema().create(*c, QStringLiteral("shipping"));
    const QDate day(2024, 3, 6);
    // One transaction for all the inserts; otherwise SQLite would commit each row by itself, and
    // filling would take far longer.
    c->begin();
    for (int i = 0; i < 80000; ++i) {
        const bool onDay = i < 3000;
        // Offsets of 0 to 364 end one day before the chosen day, so the other slips stay off it.
        const QDate d = onDay ? day : QDate(2023, 3, 7).addDays(i % 365);
        if (!onDay && d == day)
            continue;
        // The remainders mix the cases: i = 10 has mortar, plant number "3" and chek 0, while i =
        // 0 has chek 1. Mortar falls on even i, so those slips carry bno "1" or "3".
        c->exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"time\", \"bcode\", \"bhap\", \"lube\", \"mollube\", "
                               "\"m_bcode\", \"m_bhap\", \"cno\", \"bno\", \"chek\", \"scode\", \"saho\") "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {eng::dateText(d), QStringLiteral("%1").arg(600 + i % 1200, 4, 10, QLatin1Char('0')),
                 QStringLiteral("1101"), QStringLiteral("WC-1 밀입도 표층 13mm"), 6.0 + (i % 5), i % 10 == 0 ? 0.5 : 0.0,
                 QStringLiteral("2101"), QStringLiteral("몰탈"), QString::number(1000 + i % 900), QString::number(1 + i % 4),
                 double(i % 7 == 0 ? 1 : 0), QStringLiteral("C%1").arg(i % 50), QStringLiteral("거래처")});
    }
    c->commit();

    const QString suppanPath = tmp.filePath(QStringLiteral("SUPPAN.DBF"));
    eng::LocalTable::create(suppanPath, st::suppanFields());
    eng::LocalTable suppan(suppanPath, eng::LocalTable::Mode::Exclusive);
    eng::Container container = tst::container();
    container.defineView(dayViewDef(container));
    const ImportOptions o{.plant = 1, .day = day, .sx = QStringLiteral("1")};

    QElapsedTimer t;
    qint64 importMs = 0, directMs = 0;
    int rows = 0, directRows = 0;
    for (int i = 0; i < 3; ++i) {
        t.start();
        // Built anew in each round, so its setup is part of the import's time. Whatever parameter
        // the view asks for, the answer is the day.
        eng::ViewCursor v(container.requireView(QStringLiteral("슈퍼")), *c,
                          [&](const QString &) { return eng::Value(day); });
        v.open();
        const DayImport d = importDay(v, o);
        writeImport(suppan, d, o);
        const qint64 e = t.elapsed();
        importMs = i == 0 ? e : std::min(importMs, e);
        rows = int(d.rows.size());

        t.start();
        // Clears the rows the import has just written, which would otherwise stay ahead of these;
        // the clearing is timed too.
        suppan.zap();
        // Of the day's 3,000 slips, the 1,500 with even i have bno 1 or 3; 215 of those are
        // multiples of 14 and have chek 1, which leaves 1,285.
        QSqlQuery q = c->run(QStringLiteral("SELECT \"time\", \"bcode\", \"lube\", \"cno\", \"bhap\", \"scode\", \"saho\", "
                                            "\"hcode\", \"hyun\", \"bno\" FROM \"songjang\" WHERE \"date\" = ? "
                                            "AND \"chek\" NOT IN (1, 5) AND \"bno\" IN ('1', '3')"),
                             {eng::dateText(day)});
        directRows = 0;
        // Same order as the columns of the SELECT, since one index serves both; index 2, LUBE, is
        // the only number.
        const char16_t *fields[] = {u"TIME", u"BCODE", u"LUBE", u"CNO", u"BHAP", u"SCODE", u"SAHO", u"HCODE", u"HYUN", u"BNO"};
        while (q.next()) {
            suppan.appendBlank();
            suppan.replace(u"NO", eng::Value(++directRows));
            suppan.replace(u"DATE", eng::Value(day));
            for (int f = 0; f < 10; ++f)
                suppan.replace(fields[f], f == 2 ? eng::Value(q.value(f).toDouble()) : eng::Value(q.value(f).toString()));
        }
        const qint64 dd = t.elapsed();
        directMs = i == 0 ? dd : std::min(directMs, dd);
    }
    // A direct time of 0 ms gives ratio 0 instead of a division by zero, and the time limit alone
    // then decides.
    const double ratio = directMs > 0 ? double(importMs) / double(directMs) : 0.0;
    out << "day import: " << rows << " SUPPAN rows (" << directRows << " slips) in " << importMs
        << " ms (target < 1000 ms); a hand-written SELECT and append " << directMs << " ms; ratio "
        << QString::number(ratio, 'f', 2) << " (target <= 3)\n";
    return importMs < 1000 && ratio <= 3.0 ? 0 : 1;
}
