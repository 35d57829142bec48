/*
 * Draws a material's batch weight at random within its tolerance and fits it to the rounding unit.
 * F_RAND computes the deviated amount, scaled turns it and the unit into whole numbers over one
 * power of ten, and modSignOfU takes the remainder there. decimalMod gives that remainder alone.
 */
#include "batchrec/f_rand.h"

#include "engine/error.h"
#include "engine/numbers.h"

#include <cmath>

namespace st::batchrec {

namespace {

constexpr int kMaxDecimals = 9;

// The fewest decimals that write v exactly (as the engine's 15 digits read it).
int decimalsOf(double v)
{
    for (int k = 0; k < kMaxDecimals; ++k)
        if (eng::roundHalfAway(v, k) == v)
            return k;
    return kMaxDecimals;
}

struct Scaled {
    qint64 x, u;
    double scale;
};

Scaled scaled(double x, double u)
{
    // The finer value sets the scale: 1.25 and 0.05 become 125 and 5.
    const int k = std::max(decimalsOf(x), decimalsOf(u));
    const double s = std::pow(10.0, k);
    return {std::llround(x * s), std::llround(u * s), s};
}

qint64 modSignOfU(qint64 x, qint64 u)
{
    qint64 r = x % u;
    if (r != 0 && ((r < 0) != (u < 0)))
        r += u;
    return r;
}

} // namespace

double decimalMod(double x, double u)
{
    if (u == 0)
        throw eng::EngineError(eng::ErrNumericOverflow, QStringLiteral("나머지를 0 으로 나눌 수 없습니다"), QStringLiteral("MOD"));
    const Scaled s = scaled(x, u);
    return double(modSignOfU(s.x, s.u)) / s.scale;
}

double F_RAND(double a, double v, double t, double u, int n, RandomSource &random)
{
    if (!(u > 0))
        throw eng::EngineError(eng::ErrNumericOverflow, QStringLiteral("끝자리수 %1 은(는) 0 보다 커야 합니다").arg(u),
                               QStringLiteral("F_RAND"));
    const double U = random.next();
    // One draw sets both direction and size: 0.4567 gives 456, even, so up.
    const bool up = qint64(std::floor(U * 1000)) % 2 == 0;
    const double x = eng::roundHalfAway(a * v * (up ? 1 + t * U / 100 : 1 - t * U / 100), n);
    const Scaled s = scaled(x, u);
    const qint64 r = modSignOfU(s.x, s.u);
    // For x 12.3 and u 0.5, 123 and 5 leave 3: up gives 12.5, down 12.0.
    if (up)
        return a == 0 ? 0.0 : double(s.x + s.u - r) / s.scale;
    return double(s.x - r) / s.scale;
}

} // namespace st::batchrec
