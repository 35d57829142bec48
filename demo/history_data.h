#pragma once
// Past days of the demo folder (tavo-demo make --history DAYS): the days
// before the work day, each with its schedules, slips of every status (void
// and return trips, reissues, corrections, plant swaps, trip-only), both
// plants, both corporate entities and rows without one, all product kinds,
// a night truck past midnight on some days, and water-truck runs (one of
// them void, one for a schedule without slips). Made from the sample master
// data already in the databases, with a fixed generator: the same work day
// and count give the same rows.
#include <QDate>
#include <QString>

namespace st::demo {

struct HistoryCounts {
    int days = 0;
    int schedules = 0;
    int slips = 0;
    int runs = 0;
};

// Adds the days workDay - days .. workDay - 1 to the folder's databases
// (stations.ini), leaving out a day that holds schedules already. Throws
// eng::EngineError when a database cannot be written.
HistoryCounts fillHistory(const QString &folder, const QString &schemaText, QDate workDay, int days);

} // namespace st::demo
