#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace dovrel {

// The catalog page's status filter; identified by its raw value.
enum class TweakStatusFilter { all, modifiedOnly, differsFromRecommended };

const std::array<TweakStatusFilter, 3>& allTweakStatusFilters();
std::string_view rawValue(TweakStatusFilter filter);
// Exact, case-sensitive; nothing for any other text.
std::optional<TweakStatusFilter> tweakStatusFilterFromRaw(std::string_view raw);

}  // namespace dovrel
