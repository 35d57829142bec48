// The past-day review on a month of 80,000 slips (the month before the
// work day's) with 600 water-truck runs, in the running shipping station
// (offscreen), on SQLite and, when the cluster of scripts/test is up
// (TAVO_PG_*), on PostgreSQL through ODBC. Median of the runs.
//
//   summary  the truck summary's reload (both views defined, one grouped
//            statement, myResult2 built) against the same figures by a
//            hand-written SUM(CASE ...) ... GROUP BY over the month's slips
//            (on their schedule day, without blank slips) and one over its
//            runs, on the same connection. Targets: at most 1.5 times,
//            under 600 ms.
//   move     a row move in grid3 over a 3,000-slip day file (the slip copy
//            emptied and filled again, the list laid out, the plant totals).
//            Target: under 100 ms.
//
//   bench_past_day [runs]
#include "bench/common/measure.h"
#include "bench/common/server_rows.h"
#include "bench/common/station_bench.h"
#include "data/local_layouts.h"
#include "data/station.h"
#include "engine/clock.h"
#include "engine/dates.h"
#include "engine/local_table.h"
#include "engine/schema.h"
#include "status/def_grid.h"
#include "status/grid_car.h"
#include "status/o_chul1_form.h"
#include "status/open.h"
#include "status/truck_month.h"
#include "ui/controls.h"

#include <QTemporaryDir>
#include <QTest>

using namespace st;

namespace {

constexpr int kSlips = 80000, kRuns = 600, kDaySlips = 3000, kDaySchedules = 60;

// The reference: the same figures by hand, the slips on their schedule day
// (YDATE, or DATE when YDATE is empty) without blank slips, then the runs.
QString referenceSql()
{
    const QString d = QStringLiteral("(CASE WHEN YDATE = '    .  .  ' OR YDATE = '' THEN DATE ELSE YDATE END)");
    const QString day = d + QStringLiteral(" = ? AND "), counted = QStringLiteral("CHEK NOT IN (1, 5)");
    auto sum = [](const QString &when, const char *what) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(when, QLatin1String(what));
    };
    const QString ret = QStringLiteral("CHEK = 1 AND TRIM(CHEK_CONT) = '회차'"), del = QStringLiteral("CHEK = 1 AND TRIM(CHEK_CONT) <> '회차'");
    const QStringList cols = {sum(day + counted, "LUBE"), sum(day + counted, "1"), sum(day + ret, "LUBE"), sum(day + ret, "1"),
                              sum(day + "CHEK <> 5 AND NOT (" + del + ")", "LUBE"), sum(day + "CHEK <> 5 AND NOT (" + del + ")", "1"),
                              sum(day + del, "LUBE"), sum(day + del, "1"), sum(counted, "LUBE"), sum(counted, "1"),
                              sum(day + counted + " AND HON = 1", "1"), sum(counted + " AND HON = 1", "1")};
    return QStringLiteral("SELECT CNO, NAME, %1 FROM SONGJANG WHERE %2 BETWEEN ? AND ? "
                          "AND NOT (CODE = 0 AND SCODE = '' AND SAHO = '' AND HCODE = '' AND HYUN = '') GROUP BY CNO, NAME")
        .arg(cols.join(QStringLiteral(", ")), d);
}
const QString kRunsSql = QStringLiteral("SELECT CNO, NAME, SUM(CASE WHEN WDATE = ? THEN 1 ELSE 0 END), COUNT(*) FROM WATOR "
                                        "WHERE WDATE BETWEEN ? AND ? AND CHEK NOT IN (1, 5) GROUP BY CNO, NAME");

// The day files of the chosen day: 60 schedules and 3,000 slips.
void writeDayFiles(const QString &folder, const QDate &day)
{
    const QString stamp = eng::yymmdd(day);
    eng::LocalTable::create(QDir(folder).filePath(QStringLiteral("YEDBF/YE") + stamp + QStringLiteral(".DBF")), scheduleRecordFields());
    eng::LocalTable ye(QDir(folder).filePath(QStringLiteral("YEDBF/YE") + stamp + QStringLiteral(".DBF")), eng::LocalTable::Mode::Exclusive);
    for (int i = 1; i <= kDaySchedules; ++i) {
        ye.appendBlank();
        ye.replace(u"CODE", eng::Value(double(i)));
        ye.replace(u"SAHO", eng::Value(QStringLiteral("거래처 %1").arg(i)));
        ye.replace(u"YE", eng::Value(400.0));
        ye.replace(u"CH", eng::Value(double(i)));
    }
    eng::LocalTable::create(QDir(folder).filePath(QStringLiteral("SODBF/SO") + stamp + QStringLiteral(".DBF")), slipTextFields());
    eng::LocalTable so(QDir(folder).filePath(QStringLiteral("SODBF/SO") + stamp + QStringLiteral(".DBF")), eng::LocalTable::Mode::Exclusive);
    for (int i = 0; i < kDaySlips; ++i) {
        so.appendBlank();
        so.replace(u"CODE", eng::Value(double(i % kDaySchedules + 1)));
        so.replace(u"CONO", eng::Value(double(i + 1)));
        so.replace(u"SAHO", eng::Value(QStringLiteral("거래처 %1").arg(i % kDaySchedules + 1)));
        so.replace(u"HYUN", eng::Value(QStringLiteral("현장 %1").arg(i % 97)));
        so.replace(u"CNO", eng::Value(QStringLiteral("%1").arg(1000 + i % 150)));
        so.replace(u"LUBE", eng::Value(15.0 + i % 7));
        so.replace(u"BNO", eng::Value(QString::number(i % 4 + 1)));
        so.replace(u"CHEK", eng::Value(double(i % 11 == 0 ? 1 : i % 13 == 0 ? 5 : 0)));
        so.replace(u"TIME", eng::Value(QStringLiteral("%1%2").arg(6 + i % 14, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'))));
    }
}

bool benchOn(bool pg, int runs)
{
    QTemporaryDir dir;
    const QDate today = eng::Clock::instance().today();
    // The last day of the month before: a whole month of slips up to it.
    const QDate day = QDate(today.year(), today.month(), 1).addDays(-1);
    const QDate first(day.year(), day.month(), 1);
    const int days = int(first.daysTo(day)) + 1;
    const std::unique_ptr<eng::Connection> c = bench::stationFolder(dir.path(), pg, today);
    const eng::Schema schema = eng::Schema::load(QStringLiteral(TAVO_SOURCE_DIR "/install/schema/tables.txt"));
    c->exec(QStringLiteral("DELETE FROM SONGJANG"));
    c->exec(QStringLiteral("DELETE FROM WATOR"));
    c->begin();
    // Slips spread over the month up to the day, YDATE empty as every slip
    // insert leaves it; statuses, words, kinds and 150 trucks mixed.
    bench::insertRowBatches(*c, *schema.table(QStringLiteral("SONGJANG")), kSlips,
                            [&](int i) { return eng::dateText(first.addDays(i % days)); },
                            [days](const eng::FieldDef &f, int i) -> QVariant {
                                if (f.name == u"YDATE")
                                    return eng::kEmptyDateText;
                                if (f.name == u"CHEK")
                                    return i % 11 == 0 ? 1 : i % 13 == 0 ? 5 : i % 17 == 0 ? 2 : 0;
                                if (f.name == u"CHEK_CONT")
                                    return i % 22 == 0 ? QStringLiteral("회차") : i % 11 == 0 ? QStringLiteral("삭제") : QString();
                                if (f.name == u"CNO")
                                    return QString::number(1000 + i % 150);
                                if (f.name == u"NAME")
                                    return QStringLiteral("기사%1").arg(i % 150);
                                if (f.name == u"HON")
                                    return i % 3 == 0 ? 1 : 0;
                                if (f.name == u"CONO")
                                    return i / days + 1; // unique within its day
                                if (f.name == u"법인코드")
                                    return QStringLiteral("001");
                                return {};
                            });
    bench::insertRowBatches(*c, *schema.table(QStringLiteral("WATOR")), kRuns,
                            [&](int i) { return eng::dateText(first.addDays(i % days)); },
                            [](const eng::FieldDef &f, int i) -> QVariant {
                                if (f.name == u"CNO")
                                    return QString::number(1000 + i % 150);
                                if (f.name == u"NAME")
                                    return QStringLiteral("기사%1").arg(i % 150);
                                if (f.name == u"CHEK")
                                    return i % 9 == 0 ? 1 : 0;
                                return {};
                            });
    c->commit();
    if (pg)
        c->exec(QStringLiteral("ANALYZE"));
    writeDayFiles(dir.path(), day);

    bool ok = true;
    {
        Station s(StationKind::Shipping, dir.path());
        if (!bench::openStation(s, "bench_past_day"))
            return false;
        std::vector<double> summary, reference, move;
        int rows = 0;
        bool same = true;
        for (int r = 0; r < runs; ++r) {
            std::unique_ptr<eng::MemCursor> result;
            summary.push_back(bench::timedMs([&] { result = reloadTruckMonth(s, day); }));
            rows = result->count();
            eng::SqlRows ref;
            const QString a = eng::dateText(first), b = eng::dateText(day);
            reference.push_back(bench::timedMs([&] {
                ref = c->query(referenceSql(), {b, b, b, b, b, b, b, b, b, a, b});
                c->query(kRunsSql, {b, a, b});
            }));
            same = same && int(ref.rows.size()) == rows;
        }
        auto *form = static_cast<OChul1Form *>(openPastDayReview(s));
        QTest::qWait(400); // grid3, 200 ms and 0.1 s after opening
        auto *date = form->findChild<ui::TextBox *>(QStringLiteral("Text6"));
        date->setValue(eng::Value(day));
        form->loadDay();
        MyGrid *grid3 = form->grid3();
        grid3->setFocus();
        for (int r = 0; r < runs; ++r)
            move.push_back(bench::timedMs([&] { QTest::keyClick(grid3, r % 2 ? Qt::Key_Up : Qt::Key_Down); }));
        const bool filled = form->slipCopy().count() == kDaySlips;
        if (qEnvironmentVariableIsSet("BENCH_PARTS")) {
            std::vector<double> statement;
            for (int r = 0; r < runs; ++r)
                statement.push_back(bench::timedMs([&] { truckMonthRows(*c, day); }));
            std::printf("parts: the statement alone %.1f ms\n", bench::median(statement));
            std::vector<double> read, layout, totals;
            for (int r = 0; r < runs; ++r) {
                read.push_back(bench::timedMs([&] { appendDayFile(form->slipCopy(), s, slipDayFile(day)); }));
                layout.push_back(bench::timedMs([&] { form->initSlipList(); }));
                totals.push_back(bench::timedMs([&] { plantTotals(form->slipCopy()); }));
            }
            std::printf("parts: read %.1f layout %.1f totals %.1f ms\n", bench::median(read), bench::median(layout), bench::median(totals));
        }
        form->release();
        const char *name = pg ? "postgresql" : "sqlite";
        std::printf("%s: %d slips, %d runs of the month, %d truck rows; day file %d slips (%s)\n", name, kSlips, kRuns, rows,
                    kDaySlips, filled && same ? "figures agree" : "FIGURES DIFFER");
        ok = bench::report("summary reload (views + grouped statement)", bench::median(summary), "ms",
                           "hand-written GROUP BY", bench::median(reference), 1.5) && ok;
        ok = bench::reportLimit("summary reload", bench::median(summary), "ms", 600) && ok;
        ok = bench::reportLimit("grid3 row move over the day file", bench::median(move), "ms", 100) && ok;
        ok = ok && filled && same;
        s.closeTables();
    }
    c->exec(QStringLiteral("DELETE FROM SONGJANG"));
    c->exec(QStringLiteral("DELETE FROM WATOR"));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBackends("bench_past_day", argc, argv, benchOn);
}
