#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pelm {

// The platform's symbol names the views use, each mapped to the glyph of the Material Icons
// font (Debian's fonts-material-design-icons-iconfont) that draws the nearest picture. Views name
// symbols as the design does ("checkmark.circle.fill"); only this table knows the font.
struct PelmSymbolTable {
    PelmSymbolTable() = delete;

    static constexpr std::string_view fontFamily = "Material Icons";

    struct Entry {
        std::string_view name;
        char32_t codePoint;
    };

    static std::span<const Entry> entries();
    static std::optional<char32_t> codePoint(std::string_view name);
};

}  // namespace pelm
