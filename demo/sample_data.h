#pragma once
// Sample data of the demo folder: the master data of both databases and the
// work day's schedules with their slips.
#include "demo/demo_folder.h"

#include <QDate>
#include <QList>
#include <QString>

namespace st::demo {

// The texts of the settings row HOCHING; the sample slips carry the same
// shipper and (product kind 1) recycled marks.
struct HochingTexts {
    QString shipper, remark, mixOld, mixNew, recycleQty, mixRecycle;
};
HochingTexts hochingTexts();

// --- console: orders waiting in the plant-1 queue on the full day ---
// Written into the first rows of MADBF\ch_ip1 (queueFields() names), so
// the console's queue list shows work in progress.
struct QueueOrder {
    int code = 0; // schedule
    QString cno, name, saho, hyun, bcode, type, uCode, uName;
    double bincar = 0, lube = 0, sLube = 0;
    int hon = 0;
};
QList<QueueOrder> sampleQueueOrders();
// --- end console ---

// Creates the schema on the folder's data sources (stations.ini) and fills
// them. full: also the schedules and slips of day. Fills out.schedules and
// out.slipCount.
void fillDatabases(const QString &folder, const QString &schemaText, QDate day, bool full, DemoFolder &out);

} // namespace st::demo
