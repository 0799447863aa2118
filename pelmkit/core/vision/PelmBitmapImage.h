#pragma once

#include <cstdint>
#include <vector>

namespace pelm {

// A decoded bitmap: 8-bit RGBA pixels, rows from the top, no padding between rows.
struct PelmBitmapImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool isValid() const {
        return width > 0 && height > 0 &&
               rgba.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }

    friend bool operator==(const PelmBitmapImage&, const PelmBitmapImage&) = default;
};

}  // namespace pelm
