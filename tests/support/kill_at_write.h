#pragma once
// A process killed as it writes: runs an operation in a forked child that
// is traced with ptrace and stopped as it enters its k-th call that changes
// a file (pwrite, write past the standard streams, ftruncate, rename); the
// test then kills it there (or lets it go on) and looks at what was stored.
#include <functional>

namespace tst {

// Runs op in a child process that is stopped as it enters its k-th call
// that changes a file; atStop runs then, and the child is killed (atStop
// returns true) or goes on. True when op ended (before its k-th change or
// after going on) with its exit code stored in *exitCode. With onlySyscall
// the k-th call of that number is the stop instead.
bool runStoppedAtWrite(int k, const std::function<void()> &op, const std::function<bool()> &atStop, int *exitCode = nullptr,
                       long onlySyscall = -1);

// Whether this machine lets a process trace its child (a sandbox may not).
bool canTrace();

// The child killed as it enters its k-th change of a file; true when op
// ended before it.
bool runKilledAtWrite(int k, const std::function<void()> &op);
// The same with prepare run in the child before it is traced (its writes do
// not count); exit code 2 when prepare threw.
bool runKilledAtWrite(int k, const std::function<void()> &prepare, const std::function<void()> &op, int *exitCode);

} // namespace tst
