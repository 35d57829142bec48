// dbf_file in each station: the globals it sets, as a table of before and
// after, and the names a station does not create staying invisible.
#include "common/dbf_file.h"
#include "data/station.h"
#include "engine/clock.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace st;

Q_DECLARE_METATYPE(st::StationKind)

namespace {
const QString kNone = QStringLiteral("<none>");

// What code reading the global by name sees.
QString shown(const Globals &g, const QString &name)
{
    return g.find(name) ? g.lookup(name).toDisplay() : kNone;
}
} // namespace

class TstDbfFile : public QObject {
    Q_OBJECT
private slots:
    void globals_data();
    void globals();
};

void TstDbfFile::globals_data()
{
    QTest::addColumn<StationKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The station starts on 7 March, dbf_file runs on the 9th.
    const struct {
        const char *name;
        const char *ship[2];
        const char *stat[2];
    } rows[] = {
        {"prt_chk", {".F.", "1"}, {"1", "1"}},
        {"path_sodbf", {".F.", "SODBF\\"}, {"SODBF\\", "SODBF\\"}},
        {"o_date", {"<none>", "<none>"}, {"2024.03.07", "2024.03.09"}},
        {"panno", {".F.", "1"}, {"1", "1"}},
        {"lcymd", {"<none>", "<none>"}, {".F.", "240309"}},
        {"lcyjfname", {".F.", "YE240309.DBF"}, {".F.", "YE240309.DBF"}},
        {"lcsjfname", {".F.", "SO240309.DBF"}, {".F.", "SO240309.DBF"}},
    };
    for (const auto &r : rows) {
        QTest::addRow("shipping %s", r.name) << StationKind::Shipping << r.name << r.ship[0] << r.ship[1];
        QTest::addRow("status %s", r.name) << StationKind::Status << r.name << r.stat[0] << r.stat[1];
    }
}

void TstDbfFile::globals()
{
    QFETCH(StationKind, kind);
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(QString, after);
    eng::TestClock clock(QDateTime(QDate(2024, 3, 7), QTime(8, 0)));
    eng::Clock::install(&clock);
    const auto restore = qScopeGuard([] { eng::Clock::install(nullptr); });
    QTemporaryDir dir;
    Station s(kind, dir.path());
    QCOMPARE(shown(s.g(), name), before);
    clock.set(QDateTime(QDate(2024, 3, 9), QTime(8, 0)));
    dbf_file(s);
    QCOMPARE(shown(s.g(), name), after);
}

QTEST_GUILESS_MAIN(TstDbfFile)
#include "tst_dbf_file.moc"
