#pragma once
// The truck server of the standby panels and 대기차량집계: nhndtruck,
// opened on first use. A station whose settings name no truck server says
// so once per run and the callers then do nothing.
namespace eng {
class Connection;
}

namespace st {

class Station;

// The truck server's connection, or nullptr when none is configured (the
// first such call of the run shows kNoTruckServer). Throws as opening a
// connection does.
eng::Connection *truckServerOrNotice(Station &s);

} // namespace st
