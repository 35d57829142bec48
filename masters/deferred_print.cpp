/*
 * Keeps one pair of callbacks for the whole program and runs them either outright or only when
 * their flags are 1; a step not installed is skipped.
 */
#include "masters/deferred_print.h"

#include "data/station.h"

namespace st {

namespace {

DeferredPrint &steps()
{
    static DeferredPrint s;
    return s;
}

// A global that does not exist or is unset counts as not 1.
bool one(const Global<Num> &g)
{
    return g.exists() && g.isSet() && g.get() == 1.0;
}

} // namespace

void setDeferredPrint(DeferredPrint s)
{
    steps() = std::move(s);
}

void runDeferredPrint(Station &s)
{
    if (steps().prt_chk)
        steps().prt_chk(s);
    if (steps().prt_chk2)
        steps().prt_chk2(s);
}

void runPendingDeferredPrint(Station &s)
{
    const Globals &g = s.g();
    if ((one(g.prt_flag) || one(g.다음차1)) && steps().prt_chk)
        steps().prt_chk(s);
    if ((one(g.prt_flag2) || one(g.다음차2)) && steps().prt_chk2)
        steps().prt_chk2(s);
}

} // namespace st
