/*
 * Turns two draws into a rounded temperature and holds the one replaceable source of draws.
 */
#include "console/temperature_proposal.h"

#include "engine/numbers.h"

#include <random>

namespace st {

namespace {

UniformSource defaultSource()
{
    // The top 53 bits scaled by 2^-53 stay below 1.
    return [engine = std::mt19937_64(std::random_device{}())]() mutable { return double(engine() >> 11) * 0x1.0p-53; };
}

UniformSource &source()
{
    static UniformSource s = defaultSource();
    return s;
}

} // namespace

double temperatureProposal(double min, double max, const UniformSource &draw)
{
    const double half = (max - min) / 2;
    const double r1 = draw();
    const double r2 = draw();
    const bool upper = int(r1 * 10) % 3 == 0;
    // Band 10 to 20, r1 0.35, r2 0.4: the digit 3 picks the upper half, 10 + 5 * 1.4 = 17.
    return eng::roundHalfAway(min + half * (upper ? 1 + r2 : 1 - r2), 0);
}

void setTemperatureSource(UniformSource s)
{
    source() = s ? std::move(s) : defaultSource();
}

const UniformSource &temperatureSource()
{
    return source();
}

} // namespace st
