/*
 * Joins two std::random_device draws into the halves of one seed.
 */
#include "batchrec/random_source.h"

namespace st::batchrec {

quint64 freshSeed()
{
    std::random_device rd;
    return (quint64(rd()) << 32) ^ quint64(rd());
}

} // namespace st::batchrec
