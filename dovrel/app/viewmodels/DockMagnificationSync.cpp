#include "dovrel/app/viewmodels/DockMagnificationSync.h"

#include "dovrel/core/catalog/TweakCatalog.h"

#include <algorithm>

namespace dovrel {

namespace {

constexpr std::int64_t kDefaultIconSize = 48;
constexpr std::int64_t kDefaultZoomSize = 64;

// Whether the zoom size would not rise above the icon size; one that is not an integer counts as
// the macOS default.
bool zoomSizeTooSmall(std::int64_t iconSize, const TweakValue& zoomSize) {
    const bool isInteger = zoomSize.kind() == TweakValue::Kind::integer;
    return iconSize >= (isInteger ? *zoomSize.intValue() : kDefaultZoomSize);
}

// A live integer as the rules may do arithmetic with it: inside the tweak's slider range, so that
// a hand-written extreme (a Dock size near the 64-bit limit) cannot overflow the sums below.
std::int64_t clampedToRange(std::int64_t value, const TweakDescriptor& tweak) {
    if (!tweak.numericRange) {
        return value;
    }
    const auto lowest = static_cast<std::int64_t>(tweak.numericRange->min);
    const auto highest = static_cast<std::int64_t>(tweak.numericRange->max);
    return std::clamp(value, lowest, highest);
}

}  // namespace

std::optional<DockMagnificationSync> dockMagnificationSync(const std::string& tweakId,
                                                           const TweakValue& value,
                                                           const TweakCatalogState& state) {
    const auto* magnification = TweakCatalog::tweak("dock.magnification");
    const auto* iconSizeTweak = TweakCatalog::tweak("dock.tilesize");
    const auto* zoomSizeTweak = TweakCatalog::tweak(DockMagnificationSync::kZoomSizeTweakId);
    if (!magnification || !iconSizeTweak || !zoomSizeTweak) {
        return std::nullopt;
    }
    const auto zoomSize = state.effectiveValue(*zoomSizeTweak);
    if (tweakId == magnification->id && value == TweakValue::makeBool(true)) {
        const auto live = state.effectiveValue(*iconSizeTweak);
        const auto iconSize = live.kind() == TweakValue::Kind::integer
                                  ? clampedToRange(*live.intValue(), *iconSizeTweak)
                                  : kDefaultIconSize;
        if (!zoomSizeTooSmall(iconSize, zoomSize)) {
            return std::nullopt;
        }
        const auto zoom = iconSize >= 96 ? 128 : std::max<std::int64_t>(iconSize + 32, 96);
        return DockMagnificationSync{
            zoom, " (zoom size auto-set to " + std::to_string(zoom) + " px)",
            " (büyütme boyutu otomatik " + std::to_string(zoom) + " px yapıldı)"};
    }
    if (tweakId == iconSizeTweak->id && value.kind() == TweakValue::Kind::integer) {
        const auto iconSize = *value.intValue();
        if (state.effectiveValue(*magnification) != TweakValue::makeBool(true) || iconSize > 127 ||
            !zoomSizeTooSmall(iconSize, zoomSize)) {
            return std::nullopt;
        }
        const auto zoom = std::min<std::int64_t>(iconSize, 100) + 28;
        return DockMagnificationSync{
            zoom, " (zoom size synced to " + std::to_string(zoom) + " px)",
            " (büyütme boyutu " + std::to_string(zoom) + " px olarak eşlendi)"};
    }
    return std::nullopt;
}

}  // namespace dovrel
