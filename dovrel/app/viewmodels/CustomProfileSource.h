#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace dovrel {

// Which tweaks a new custom profile captures. The raw value is also the id.
enum class CustomProfileSource { modifiedTweaks, favoriteTweaks, allLiveCoreTweaks };

const std::array<CustomProfileSource, 3>& allCustomProfileSources();
// "modifiedTweaks", "favoriteTweaks", "allLiveCoreTweaks".
std::string_view rawValue(CustomProfileSource source);
// Exact and case-sensitive.
std::optional<CustomProfileSource> customProfileSourceFromRaw(std::string_view raw);

}  // namespace dovrel
