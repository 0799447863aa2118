#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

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

// The whole part of a number from another process, when it fits a signed 64-bit integer;
// absent for an infinity, a not-a-number and anything out of range, whose conversion would be
// undefined.
inline std::optional<std::int64_t> truncatedInt64(double value) {
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (!std::isfinite(value) || value >= limit || value < -limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace pelm
