#pragma once
// F_RAND: the weight of one material in one batch, drawn within its
// tolerance and rounded to its unit. Rounding and the remainder x mod u are
// taken in exact decimals, so 1.25 mod 0.05 is 0 (in binary it is not).
#include "batchrec/random_source.h"

namespace st::batchrec {

// x mod u with the sign of u, for decimal values as written (x and u with
// up to nine decimals).
double decimalMod(double x, double u);

// a: amount per m3, v: batch volume, t: tolerance in %, u: rounding unit
// (above 0; the run refuses others before it draws), n: decimals. Draws one
// U: when the whole part of U * 1000 is even the weight goes up to the next
// multiple of u above a * v * (1 + t * U / 100) rounded to n decimals (a full
// unit more on a multiple; 0 when a is 0), else down to the multiple of u at
// or below a * v * (1 - t * U / 100) rounded likewise.
double F_RAND(double a, double v, double t, double u, int n, RandomSource &random);

} // namespace st::batchrec
