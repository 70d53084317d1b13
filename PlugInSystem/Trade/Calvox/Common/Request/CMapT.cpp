/*
 * Picks a hash bucket count from a fixed ascending table by binary search.
 */
#include "Common/Request/CMapT.h"

#include <algorithm>
#include <array>

namespace {

// Primes spaced so that a map sized for its expected entries keeps short chains.
constexpr std::array<unsigned, 53> kBucketPrimes = {
    5,        11,       23,       53,       101,      211,      503,      1009,     2011,     5003,     10007,
    20011,    30011,    40009,    50021,    60013,    70001,    80021,    90001,    100003,   200003,   300007,
    400009,   500009,   600011,   700001,   800011,   900001,   1000003,  2000003,  3000017,  4000037,  5000011,
    6000011,  7000003,  8000009,  9000011,  10000019, 12500003, 15000017, 17500013, 20000003, 25000009, 30000001,
    35000011, 40000003, 45000017, 50000017, 60000011, 70000027, 80000023, 90000049, 100000007};

}  // namespace

unsigned HashTableSizeFor(std::size_t n) noexcept
{
    // The search needs the table in ascending order. A count of 53 stays 53, 54 goes up to 101,
    // and 0 gives 5, so the result can serve as a modulus.
    const auto it = std::lower_bound(kBucketPrimes.begin(), kBucketPrimes.end(), n,
                                     [](unsigned prime, std::size_t wanted) { return prime < wanted; });
    // Past the last entry there is nothing to dereference, so larger counts share 100000007
    // buckets.
    return it != kBucketPrimes.end() ? *it : kBucketPrimes.back();
}
