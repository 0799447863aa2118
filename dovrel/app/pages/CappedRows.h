#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

namespace dovrel {

// The first `cap` rows of a list and how many were left out; the pages cap long lists of
// differences and records instead of drawing hundreds of rows.
template <typename T>
struct CappedRows {
    std::span<const T> rows;
    std::size_t overflow = 0;

    static CappedRows of(std::span<const T> all, std::size_t cap) {
        const auto shown = std::min(all.size(), cap);
        return {all.first(shown), all.size() - shown};
    }
};

}  // namespace dovrel
