#pragma once
// The demo's batch-record data: for both plant folders the settings (print
// conditions, tolerances and units, the mapping row and moisture bands, a
// batch split for every load of the demo's day), the mix-design table with a
// design per demo mix (series "0", codes 1-8), and plant 1's day file of the
// day before the work day, completed from that day's slips as the day import
// and the day-slip list complete it.
#include "demo/demo_folder.h"

namespace st::demo {

void makeBatchRecordData(const QString &folder, const DemoFolder &made);

} // namespace st::demo
