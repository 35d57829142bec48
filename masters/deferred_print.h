#pragma once
// The shipping station's deferred steps prt_chk (plant 1) and prt_chk2
// (plant 2): a slip print or next-truck step that had to wait while a
// picker or a schedule-grid key handler was busy runs when it ends. Nothing
// asks for one yet (prt_flag, prt_flag2, 다음차1 and 다음차2 stay 0); the
// console installs the steps once it has them, until then they do nothing.
#include <functional>

namespace st {

class Station;

struct DeferredPrint {
    std::function<void(Station &)> prt_chk;
    std::function<void(Station &)> prt_chk2;
};

// Installs the console's steps (empty members: nothing).
void setDeferredPrint(DeferredPrint steps);

// After a schedule-grid key handler: both steps.
void runDeferredPrint(Station &s);

// When a picker closes in the shipping station: prt_chk when prt_flag or
// 다음차1 is 1, prt_chk2 when prt_flag2 or 다음차2 is 1.
void runPendingDeferredPrint(Station &s);

} // namespace st
