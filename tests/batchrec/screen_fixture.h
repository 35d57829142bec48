#pragma once
// The station the batch-record screen tests run on.
#include "data/station.h"
#include "support/station_fixture.h"
#include "ui/mainwindow.h"

#include <memory>

namespace tst {

// The status station on a demo folder, opened up to db_open, its window
// shown; the demo's batch day as the day to print.
inline std::unique_ptr<StationFixture> batchStatusStation()
{
    auto f = std::make_unique<StationFixture>(StationFixture::Options{.kind = st::StationKind::Status});
    f->station().window()->show();
    f->g().start_date = f->demo().batchDay;
    return f;
}

} // namespace tst
