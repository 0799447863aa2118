#pragma once

#include "pelmkit/ui/design/PelmRgba.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pelm {

// The named accent palettes: one bright accent and three dark ground colours each. The raw value
// of a case is its name.
enum class PelmProductPalette : std::uint8_t {
    deepViolet,
    deepCrimson,
    deepAmber,
    deepEmerald,
    deepCobalt,
    deepIndigo,
    deepAbyss,
    deepCoral,
    deepCyan,
};

struct PelmGroundStops {
    PelmRgba topLeft;
    PelmRgba middle;
    PelmRgba bottomRight;
    friend constexpr bool operator==(const PelmGroundStops&, const PelmGroundStops&) = default;
};

struct PelmRgbStop {
    double r = 0;
    double g = 0;
    double b = 0;
    friend constexpr bool operator==(const PelmRgbStop&, const PelmRgbStop&) = default;
};

// One palette as written in the design: the ground as #RRGGBB and, separately, as the rounded
// component triples the gradient painters were tuned with. The two sets differ in the third
// decimal (0.275 against 70/255) and neither is derived from the other.
struct PelmProductPaletteRow {
    std::string_view raw;
    std::uint32_t accent;
    std::array<std::uint32_t, 3> ground;
    std::array<PelmRgbStop, 3> rgbStops;
};

inline constexpr std::size_t productPaletteCount = 9;

// The single source of every palette colour, in declaration order.
inline constexpr std::array<PelmProductPaletteRow, productPaletteCount> productPaletteTable{{
    {"deepViolet",
     0xA98BFF,
     {0x462A7D, 0x311F59, 0x1D133B},
     {{{0.275, 0.165, 0.49}, {0.192, 0.122, 0.349}, {0.114, 0.075, 0.231}}}},
    {"deepCrimson",
     0xFF6B9D,
     {0x7A2248, 0x4A1634, 0x240D1D},
     {{{0.478, 0.133, 0.282}, {0.29, 0.086, 0.204}, {0.141, 0.051, 0.114}}}},
    {"deepAmber",
     0xFFA95C,
     {0x783C1E, 0x4A2515, 0x24130C},
     {{{0.471, 0.235, 0.118}, {0.29, 0.145, 0.082}, {0.141, 0.075, 0.047}}}},
    {"deepEmerald",
     0x47E6C1,
     {0x156256, 0x103F3D, 0x0B2124},
     {{{0.082, 0.384, 0.337}, {0.063, 0.247, 0.239}, {0.043, 0.129, 0.141}}}},
    {"deepCobalt",
     0x5CC4FF,
     {0x1D4E89, 0x16335E, 0x0D1C38},
     {{{0.114, 0.306, 0.537}, {0.086, 0.2, 0.369}, {0.051, 0.11, 0.22}}}},
    {"deepIndigo",
     0x7CA4FF,
     {0x24347A, 0x182356, 0x0D1433},
     {{{0.141, 0.204, 0.478}, {0.094, 0.137, 0.337}, {0.051, 0.078, 0.2}}}},
    {"deepAbyss",
     0x66D9EF,
     {0x1F4A5C, 0x153445, 0x0C1F2B},
     {{{0.122, 0.29, 0.361}, {0.082, 0.204, 0.271}, {0.047, 0.122, 0.169}}}},
    {"deepCoral",
     0xF472D0,
     {0x6E1F63, 0x471645, 0x240B26},
     {{{0.431, 0.122, 0.388}, {0.278, 0.086, 0.271}, {0.141, 0.043, 0.149}}}},
    {"deepCyan",
     0x38E8FF,
     {0x0D5668, 0x0B3A4A, 0x07202B},
     {{{0.051, 0.337, 0.408}, {0.043, 0.227, 0.29}, {0.027, 0.125, 0.169}}}},
}};

constexpr const PelmProductPaletteRow& paletteRow(PelmProductPalette palette) {
    return productPaletteTable.at(static_cast<std::size_t>(palette));
}

constexpr PelmRgba accentColor(PelmProductPalette palette) {
    return hexColor(paletteRow(palette).accent);
}
constexpr PelmGroundStops groundStops(PelmProductPalette palette) {
    const auto& ground = paletteRow(palette).ground;
    return {hexColor(ground[0]), hexColor(ground[1]), hexColor(ground[2])};
}
constexpr const std::array<PelmRgbStop, 3>& rgbStops(PelmProductPalette palette) {
    return paletteRow(palette).rgbStops;
}
constexpr std::string_view rawValue(PelmProductPalette palette) {
    return paletteRow(palette).raw;
}

const std::array<PelmProductPalette, productPaletteCount>& allProductPalettes();
// Exactly one of the nine names, letter case included.
std::optional<PelmProductPalette> productPaletteFromRawValue(std::string_view raw);

// One JSON string, the raw value; reading anything else throws nlohmann::json::other_error.
void to_json(nlohmann::json& json, PelmProductPalette palette);
void from_json(const nlohmann::json& json, PelmProductPalette& palette);

}  // namespace pelm
