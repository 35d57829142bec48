#pragma once
// The delivery temperature the console proposes inside a band MIN to MAX:
// half = (MAX - MIN) / 2; with a chance of 4 in 10 (the whole part of
// r1 * 10 leaves remainder 0 divided by 3) MIN + half * (1 + r2), else
// MIN + half * (1 - r2); rounded to a whole number. The draws come from a
// source tests can fix.
#include <functional>

namespace st {

using UniformSource = std::function<double()>; // the next draw in [0, 1)

double temperatureProposal(double min, double max, const UniformSource &draw);

// The source the console's dialogs draw from (default: a generator seeded
// once per run); an empty function restores the default.
void setTemperatureSource(UniformSource s);
const UniformSource &temperatureSource();

} // namespace st
