#include "pelmkit/ui/design/PelmMediaEmblemShades.h"

#include <cstdint>

namespace pelm {
namespace {

struct ShadeRule {
    std::uint32_t firstWhenLight;
    std::uint32_t secondWhenLight;
    double firstWeight;
    double secondWeight;
};

constexpr ShadeRule norvashRule{0x5F86C2, 0x426296, 0.60, 0.42};
constexpr ShadeRule ebbrinRule{0x7090C4, 0x7E9CCE, 0.44, 0.56};

// Channel by channel w times the colour plus (1 - w) times the flat ground; opaque.
PelmRgba blendTowardsGround(const PelmRgba& colour, double weight) {
    const PelmRgba& ground = PelmEmblemTone::flatGround;
    return {weight * colour.red + (1 - weight) * ground.red,
            weight * colour.green + (1 - weight) * ground.green,
            weight * colour.blue + (1 - weight) * ground.blue, 1};
}

PelmMediaEmblemShades flatShades(const ShadeRule& rule, const PelmRgba& primary) {
    if (luma(primary) > 0.72) {
        return {hexColor(rule.firstWhenLight), hexColor(rule.secondWhenLight)};
    }
    return {blendTowardsGround(primary, rule.firstWeight),
            blendTowardsGround(primary, rule.secondWeight)};
}

}  // namespace

double luma(const PelmRgba& colour) {
    return 0.299 * colour.red + 0.587 * colour.green + 0.114 * colour.blue;
}

std::optional<PelmMediaEmblemShades> PelmMediaEmblemShades::forRow(PelmAppIdentity row,
                                                                   const PelmEmblemTone& tone) {
    if (row == PelmAppIdentity::norvash) {
        if (tone.isWhiteGlass) {
            return PelmMediaEmblemShades{tone.mid(), tone.primaryAlpha(0.28)};
        }
        return flatShades(norvashRule, tone.primaryColor);
    }
    if (row == PelmAppIdentity::ebbrin) {
        if (tone.isWhiteGlass) {
            return PelmMediaEmblemShades{tone.mid(), tone.mid()};
        }
        return flatShades(ebbrinRule, tone.primaryColor);
    }
    return std::nullopt;
}

}  // namespace pelm
