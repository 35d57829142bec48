#pragma once
// What the batch-record main screen (SUPER1/SUPER2) does as it loads, before
// its controls are set up: the configuration file config.su<plant> and ETC
// into the share globals (PSHA_D, PDef_dir, PCOM_NAME, PSHA_NAME,
// mmdes_chk), the plant's tables in their work areas (tables already open
// there stay open), HAB emptied under sole use, BATCH in BM3 order, and the
// mix-design table shared in area 53.
#include "batchrec/config_su.h"

#include <QString>
#include <functional>
#include <optional>

namespace st {
class Station;
}

namespace st::batchrec {

// The shipping PC's computer name when ETC.com_name is blank.
inline const QString kDefaultComputerName = QStringLiteral("SHIPPING");

struct ScreenLoad {
    ShareConfig share;              // found false: the file could not be read
    bool habEmptied = false;        // false: another user held HAB (Err_chk said so)
    std::optional<QString> noMixes; // the mix-design table is missing: why
};

// The loading steps, each under its own guard: a failure goes to Err_chk
// and, when the operator goes on, the next step runs. configMissing runs
// when the configuration file cannot be read, before ETC is read. When
// another user holds HAB its sole use is refused through Err_chk and HAB is
// opened shared, not emptied.
ScreenLoad loadBatchRecordScreen(Station &st, int plant, const std::function<void()> &configMissing);

} // namespace st::batchrec
