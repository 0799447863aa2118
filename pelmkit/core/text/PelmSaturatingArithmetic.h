#pragma once

#include <cstdint>
#include <limits>

namespace pelm {

// Sums of byte counts that come from other processes' files: an overflow stops at the end of
// the range instead of wrapping around to a number of the other sign.
inline std::int64_t saturatingAdd(std::int64_t left, std::int64_t right) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(left, right, &sum)) {
        return right > 0 ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

}  // namespace pelm
