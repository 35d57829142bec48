// The plant-1 slip issue on a full day: 99 schedules and 3,000 slips of the
// work day among 6,000 of the days around it, on SQLite and, when the
// cluster of scripts/test is up (TAVO_PG_*), on PostgreSQL. Median of 11
// runs each.
//
//   issue   the Yes of "송장 인쇄 하시겠습니까?" to the finished PDF:
//           song_prt on a queue row (refusal checks, the journal, the unit
//           of work, the queue row, the views read again, the print buffer,
//           SONG100 to a PDF, the console's totals and truck list), against
//           the same by hand on the station's connection: the transaction
//           with the lock, the booking and the slip INSERT, the number read
//           back, the schedule row and the day's slips selected, the truck
//           list's slips and figures per truck, and runReport to a PDF. Targets: at most 1.5 times the hand's, under 500 ms
//           (SQLite) and 800 ms (PostgreSQL).
//
//   bench_slip [runs]
#include "bench/common/measure.h"
#include "bench/common/server_rows.h"
#include "bench/common/station_bench.h"
#include "console/slip_issue.h"
#include "data/report_print.h"
#include "engine/clock.h"
#include "engine/cursor.h"
#include "engine/dates.h"
#include "engine/viewcursor.h"
#include "masters/schedule.h"
#include "report/report.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

using namespace st;

namespace {

constexpr int kSchedules = 99;
constexpr int kDaySlips = 3000;
constexpr int kOtherSlips = 6000;

using bench::median;
using bench::timedMs;

// Queue row 1: a 20 t load for schedule 1 as registered, not issued.
void queueRow(Station &s)
{
    eng::Cursor &y = s.areas().area(QStringLiteral("chul_yejung"));
    y.goTop();
    y.locate([](const eng::Record &r) { return r.value(u"CODE").toNumber() == 1; });
    eng::Cursor &q = s.areas().area(1);
    q.go(1);
    const QList<QPair<const char16_t *, eng::Value>> fields{
        {u"code", 1.0},           {u"cno", QStringLiteral("1234")}, {u"name", QStringLiteral("김기사")},
        {u"bincar", 12.1},        {u"saho", y.value(u"SAHO")},       {u"hyun", y.value(u"HYUN")},
        {u"bcode", y.value(u"BCODE")}, {u"s_lube", 20.0},            {u"lube", 20.0},
        {u"time", QStringLiteral("-")}, {u"bno", QStringLiteral("1")}, {u"hon", y.value(u"HON")},
        {u"s_prt", 0.0},          {u"cono", 0.0}};
    for (const auto &[f, v] : fields)
        q.replace(f, v);
    s.g().sj1_prt.ref()[0] = eng::Value(false);
    s.g().ip_pos = 1.0;
}

struct Result {
    double issue = 0, byHand = 0;
    bool pdfs = true;
};

Result run(Station &s, int runs, const QString &pdfFolder)
{
    auto &song = dynamic_cast<eng::ViewCursor &>(s.areas().area(QStringLiteral("chul_song")));
    auto &yejung = dynamic_cast<eng::ViewCursor &>(s.areas().area(QStringLiteral("chul_yejung")));
    eng::Connection &c = song.connection();
    const QString day = s.g().yydate.get();
    std::vector<double> issue, byHand;
    Result out;
    for (int i = 0; i < runs; ++i) {
        queueRow(s);
        SlipOutcome o;
        issue.push_back(timedMs([&] { o = song_prt(s); }));
        out.pdfs = out.pdfs && o && QFileInfo::exists(o.pdfPath);

        const qint64 id = yejung.currentId();
        const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const eng::ServerStatement book = bookLoadStatement(id, 20.0, QStringLiteral("0930"), QStringLiteral("1234"));
        const eng::ServerStatement insert = slipInsertStatement(
            {{QStringLiteral("CODE"), eng::Value(1.0)}, {QStringLiteral("HON"), eng::Value(0.0)},
             {QStringLiteral("DATE"), eng::Value(eng::parseDateText(day))}, {QStringLiteral("CNO"), eng::Value(QStringLiteral("1234"))},
             {QStringLiteral("LUBE"), eng::Value(20.0)}, {QStringLiteral("ISSUE_KEY"), eng::Value(key)}},
            day, 0, QStringLiteral("001"), id);
        const eng::Cursor &buffer = s.areas().area(QStringLiteral("song_prt"));
        const eng::BasicContext context = stationContext(s);
        byHand.push_back(timedMs([&] {
            c.begin();
            if (c.kind() == eng::Connection::Kind::Odbc)
                c.exec(QStringLiteral("LOCK TABLE \"songjang\" IN SHARE ROW EXCLUSIVE MODE"));
            c.exec(book.sql, book.params);
            c.exec(insert.sql, insert.params);
            c.commit();
            c.scalar(QStringLiteral("SELECT \"cono\" FROM \"songjang\" WHERE \"issue_key\" = ?"), {key});
            c.query(QStringLiteral("SELECT * FROM \"yejung\" WHERE \"id\" = ?"), {id});
            c.query(song.plainSelectSql(), song.lastParameters());
            // The truck list's refresh after the issue: the slips again and
            // their figures per truck.
            c.query(song.plainSelectSql(), song.lastParameters());
            c.query(bench::slipsByTruckSql(), {day});
            rpt::ReportRequest r;
            r.programDir = s.folder();
            r.layout = QStringLiteral("print\\SONG100");
            r.rows = rpt::RowSource::FirstRecord;
            r.station = &context;
            r.destination = rpt::Destination::Pdf;
            r.pdfPath = QStringLiteral("%1/hand-%2.pdf").arg(pdfFolder).arg(i);
            rpt::runReport(r, buffer);
        }));
    }
    out.issue = median(issue);
    out.byHand = median(byHand);
    return out;
}

bool benchOn(bool pg, int runs)
{
    QTemporaryDir dir;
    const QDate today = eng::Clock::instance().today();
    const std::unique_ptr<eng::Connection> c = bench::stationFolder(dir.path(), pg, today);
    bench::fillBusyDays(*c, eng::Schema::load(QStringLiteral(TAVO_SOURCE_DIR "/install/schema/tables.txt")), today, kSchedules,
                        kDaySlips, kOtherSlips);
    if (pg)
        c->exec(QStringLiteral("ANALYZE"));
    bool ok = false;
    {
        Station s(StationKind::Shipping, dir.path());
        if (!bench::openStation(s, "bench_slip"))
            return false;
        s.g().송장인쇄 = 1.0;
        const Result r = run(s, runs, dir.filePath(QStringLiteral("pdf")));
        const char *backend = pg ? "postgresql" : "sqlite";
        const QByteArray what = QByteArray(backend) + " 송장 인쇄 Yes to PDF";
        ok = bench::report(what.constData(), r.issue, "ms", "same statements + runReport", r.byHand, 1.5);
        ok = bench::reportLimit(what.constData(), r.issue, "ms", pg ? 800 : 500) && ok;
        std::printf("%s slips %s (%d slips of the day, %d schedules)\n", backend, r.pdfs ? "issued and printed" : "NOT ALL PRINTED",
                    kDaySlips, kSchedules);
        ok = ok && r.pdfs;
        s.closeTables();
    }
    if (pg) {
        c->exec(QStringLiteral("DELETE FROM \"yejung\""));
        c->exec(QStringLiteral("DELETE FROM \"songjang\""));
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBackends("bench_slip", argc, argv, benchOn);
}
