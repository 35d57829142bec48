#pragma once
// The batch-record module as the status station's menu opens it. The
// module's other screens (the day import, the day-slip list, the basic
// settings) open from the main screen's buttons.
namespace st {
class Station;
}

namespace st::batchrec {

// Opens the main screen of plant (1 or 2), SUPER1 or SUPER2, modeless and
// centred under super_name; HOGI becomes the plant. The caller (the status
// menu) has set work, vomu and START_DATE. While a main screen is open it
// is brought to the front instead.
void openBatchRecord(Station &st, int plant);

} // namespace st::batchrec
