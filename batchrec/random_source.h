#pragma once
// The uniform random numbers of the batch computation. The run takes them
// from an injected source, so tests fix every draw; production draws from
// std::mt19937_64 (the same sequence in every standard library, unlike the
// library's distributions) as U = (x >> 11) * 2^-53, in [0, 1). A run is
// seeded once; the seed is logged with plant and day, so a printout can be
// made again draw for draw.
#include <QtGlobal>
#include <random>

namespace st::batchrec {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // The next U in [0, 1).
    virtual double next() = 0;
};

class Mt64Random : public RandomSource {
public:
    explicit Mt64Random(quint64 seed) : m_engine(seed) {}
    double next() override { return double(m_engine() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 m_engine;
};

// A seed nobody chose (std::random_device, 64 bits).
quint64 freshSeed();

} // namespace st::batchrec
